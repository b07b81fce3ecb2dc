#include "engine/grive/grive_user.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>

#include "engine/bridge/TDEngineNames.h"
#include "tests/engine/grive/grive_fixture.h"

namespace {

class UserStoreTest : public StoreTest {};

TEST_F(UserStoreTest, OpensItsCellsAndKeepsRecordsAcrossReopen) {
    EXPECT_EQ(GTDUser_Open(nullptr, 0), nullptr);
    GTDUser* u = GTDUser_Open(nullptr, 1);
    ASSERT_NE(u, nullptr);
    for (const char* n : {"User0", "User1", "User2", "User3"})
        EXPECT_TRUE(std::filesystem::exists(root_ + "/tidemar2.0/data/user0000000000000001/" +
                                            std::string(n) + "_table.dat"))
            << n;
    uint64_t v = 42;
    EXPECT_EQ(u->Set_Setting(8196, 0, &v, 8), 0);
    EXPECT_EQ(u->Set_Setting(8202, 9, "text", 5), 0);
    uint8_t friend_[64] = {};
    uint64_t fc = 77;
    std::memcpy(friend_, &fc, 8);
    EXPECT_EQ(u->Insert_Friend(fc, friend_, 0, 1), 1);
    Cecord_Payment_BankCard card{};
    card.nOwner = 1;
    Gable_Copy_Str(card.sNumber, sizeof card.sNumber, "6222000011112222");
    EXPECT_EQ(u->Insert_Payment_BankCard(0, 1, reinterpret_cast<uint8_t*>(&card)), 1);
    uint8_t blob[56] = {1, 2, 3};
    uint8_t back[56] = {9};
    EXPECT_EQ(u->Get_Gata56(back), 0);
    EXPECT_EQ(back[0], 9);
    EXPECT_EQ(u->Set_Gata56(blob), 1);
    GTDUser_Close(u);

    u = GTDUser_Open(nullptr, 1);
    EXPECT_EQ(u->Select_Setting(8196), 42u);
    log_.clear();
    EXPECT_EQ(u->Select_Setting(8202), 0u);  // stored as kind 1
    EXPECT_FALSE(Logged("没有这个key"));
    EXPECT_EQ(u->Select_Setting(5), 0u);
    EXPECT_TRUE(Logged("没有这个key"));
    EXPECT_NE(u->Get_Friend(fc), nullptr);
    CDriveTLV tlv;
    EXPECT_EQ(u->Select_Payment_BankCard(&tlv), 1u);
    EXPECT_EQ(u->Get_Gata56(back), 1);
    EXPECT_EQ(std::memcmp(back, blob, 56), 0);
    EXPECT_EQ(u->Get_GataList(nullptr), 0);
    EXPECT_EQ(u->Set_GataList("abc", 3), 1);
    EXPECT_EQ(u->Get_GataList(nullptr), 1);
    GTDUser_Close(u);
}

TEST_F(UserStoreTest, TeamFriendsRequestAddsOnlyFriends) {
    std::unique_ptr<GTDUser> u(GTDUser_Open(nullptr, 2));
    uint8_t f[64] = {};
    for (uint64_t c : {11ull, 12ull}) {
        std::memcpy(f, &c, 8);
        ASSERT_EQ(u->Insert_Friend(c, f, 0, 1), 1);
    }
    Record_Friend_Team team{};
    team.nCode = 500;
    ASSERT_EQ(u->Insert_Team(&team, 0), 1);
    CDriveTLV req;
    req.AddInt(_Tag_Mode, 1);
    for (uint64_t c : {11ull, 99ull, 12ull}) req.AddLargeInt(_Tag_Friend, c);
    EXPECT_EQ(u->Set_Team_Friends(&req), 1);
    CDriveTLV out;
    ASSERT_EQ(u->Get_Team_TLV(500, &out), 1);
    uint32_t n = 0;
    const unsigned char* v = out.SeekData(_Tag_Friend_Team, &n);
    CDriveTLV t(v, static_cast<int>(n));
    EXPECT_EQ(t.CountTag(_Tag_Member), 2u);
}

}  // namespace
