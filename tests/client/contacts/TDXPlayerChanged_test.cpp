#include "client/contacts/TDXPlayerChanged.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using Dic = std::map<std::string, std::any>;

TEST(TDXPlayerChangedTest, ActsOnlyOnObjectsOfTheRightType) {
    const struct {
        const char* name;
        std::any object;
        TDXPlayerChanged::Action action;
    } cases[] = {
        {"deleted", Dic{{"code", uint64_t(7)}, {"delete", true}}, TDXPlayerChanged::kDelete},
        {"delete false", Dic{{"code", uint64_t(7)}, {"delete", false}}, TDXPlayerChanged::kReload},
        {"delete as text", Dic{{"code", uint64_t(7)}, {"delete", std::string("true")}},
         TDXPlayerChanged::kReload},
        {"note", Dic{{"code", uint64_t(7)}, {"noteName", std::string("阿海")}},
         TDXPlayerChanged::kNoteName},
        {"note not a string", Dic{{"code", uint64_t(7)}, {"noteName", 5}},
         TDXPlayerChanged::kReload},
        {"black", Dic{{"code", uint64_t(7)}, {"black", true}}, TDXPlayerChanged::kReload},
        {"no code", Dic{{"delete", true}}, TDXPlayerChanged::kReload},
        {"own account code", uint64_t(0x1000000001), TDXPlayerChanged::kReload},
        {"nothing", std::any(), TDXPlayerChanged::kReload},
        {"a text", std::string("7"), TDXPlayerChanged::kReload},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TDXPlayerChanged::read(c.object).action, c.action);
    }
    auto note = TDXPlayerChanged::read(Dic{{"code", int64_t(9)}, {"noteName", std::string("")}});
    EXPECT_EQ(note.code, 9u);
    EXPECT_EQ(note.noteName, "");

    pf::Notification n{TDXPlayerChanged::kName,
                       nullptr,
                       {{"object", Dic{{"code", uint64_t(3)}, {"delete", true}}}}};
    EXPECT_EQ(TDXPlayerChanged::read(n).action, TDXPlayerChanged::kDelete);
    EXPECT_EQ(TDXPlayerChanged::read(n).code, 3u);
}

}  // namespace
