// The local rule a user-visible ID passes before the server is asked about it.
#include "client/contacts/players/ui/TDXPlayerIdRule.h"

#include <gtest/gtest.h>

namespace {

TEST(TDXPlayerIdRule, RefusesWithTheTextOfTheFirstFault) {
    struct Case {
        const char* id;
        const char* refusal;  // nullptr: passes
    } cases[] = {
        {"abc", "号长度为4~20位"},
        {"abcdefghijklmnopqrstu", "号长度为4~20位"},
        {"abcdefghijklmnopqrst", nullptr},
        {"1abc", "号必须以英文开头"},
        {"_abc", "号必须以英文开头"},
        {"a_-+", nullptr},
        {"Ab12", nullptr},
        {"a bc", "号不能有非法字符"},
        {"ab中文", "号不可包含中文字符"},
        {"中文ab", "号必须以英文开头"},
        {"abé1", "号不能有非法字符"},
        {"ab😀", "号不能有非法字符"},
    };
    for (const auto& c : cases) {
        auto r = TDXPlayerIdRule::refusal(c.id, "号");
        if (c.refusal)
            EXPECT_EQ(r.value_or("passes"), c.refusal) << c.id;
        else
            EXPECT_FALSE(r) << c.id << ": " << *r;
    }
}

}  // namespace
