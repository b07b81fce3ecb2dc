// Several answers to one list request fold into one list by identity code.
#include "client/contacts/friends/TDXListMerge.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Rec {
    uint64_t code;
    std::string name;
};
using P = std::shared_ptr<Rec>;
P rec(uint64_t c, std::string n) {
    return std::make_shared<Rec>(Rec{c, std::move(n)});
}
uint64_t codeOf(const Rec& r) {
    return r.code;
}
std::string names(const std::vector<P>& l) {
    std::string s;
    for (auto& r : l) s += r->name + ",";
    return s;
}

TEST(TDXListMerge, TheServersAnswerAfterTheDevicesShowsNewAndRenamedRecords) {
    std::vector<P> list;
    // The device's answer, then the server's with a renamed friend and a new one.
    EXPECT_TRUE(TDXListMerge::merge(list, std::vector<P>{rec(1, "a"), rec(2, "b")}, codeOf,
                                    TDXListMerge::Known::Replace));
    EXPECT_TRUE(TDXListMerge::merge(list, std::vector<P>{rec(2, "B"), rec(3, "c"), rec(3, "c2")},
                                    codeOf, TDXListMerge::Known::Replace));
    EXPECT_EQ(names(list), "a,B,c2,");
    // Groups keep what they first showed.
    std::vector<P> groups{rec(7, "first")};
    EXPECT_FALSE(TDXListMerge::merge(groups, std::vector<P>{rec(7, "again")}, codeOf,
                                     TDXListMerge::Known::Keep));
    EXPECT_EQ(names(groups), "first,");
}

TEST(TDXListMerge, OnlyIntermediateStatusesAnnounceMoreAnswers) {
    TDXDataError e;
    for (auto [status, final] : std::vector<std::pair<int32_t, bool>>{{0, true},
                                                                      {0x10065, false},
                                                                      {0x10000, false},
                                                                      {0x10066, true},
                                                                      {-1, true},
                                                                      {5, true}}) {
        e.errStatus = status;
        EXPECT_EQ(TDXListMerge::isFinalAnswer(e), final) << std::hex << status;
    }
}

}  // namespace
