// The peer's seals and charm show, through the engine: a stamp needs a held seal, covers only a
// lower seal and stays on one day of a friend's week; the seal detail and the show answer the
// peer's figures.
#include <gtest/gtest.h>

#include "tests/engine/cate/friend/friend_fixture.h"

namespace {

using FriendSealPeerTest = FriendEngineTest;

CDriveTLV Stamp(uint64_t code, uint8_t type, uint8_t day) {
    CDriveTLV t;
    t.AddLargeInt(_Tag_Friend, code);
    t.AddChar(_Tag_Type, type);
    t.AddChar(friend_tag::Seal_Day, day);
    return t;
}

TEST_F(FriendSealPeerTest, StampsNeedAHeldHigherSealOnOneDayOfTheWeek) {
    ASSERT_EQ(Friend_List(2).status, 0u);
    friends->Set_Seal_Counts(velto, {1, 0, 1, 0, 0, 0, 0, 1});
    struct Case {
        uint8_t type, day;
        bool ok;
    };
    const Case cases[] = {
        {2, 3, false},  // none held
        {3, 3, true},   // starfish on Wednesday
        {1, 3, false},  // a lower seal does not cover it
        {8, 4, false},  // another day of the same friend's week
        {8, 3, true},   // the top seal covers it
        {8, 3, false},  // nothing covers the top seal (and none is left)
    };
    for (const Case& c : cases) {
        CDriveTLV t = Stamp(marlo, c.type, c.day);
        EXPECT_EQ(Cmd(_Cmd_Friend_Send_Seal, velto, &t).status == 0, c.ok)
            << int(c.type) << " on " << int(c.day);
    }
    EXPECT_EQ(friends->Seal_On(marlo, 3).from, velto);
    EXPECT_EQ(friends->Seal_On(marlo, 3).type, 8);
    EXPECT_EQ(friends->Seal_On(marlo, 4).type, 0);
    EXPECT_EQ(friends->Seals_Of(marlo), (std::array<uint8_t, 7>{0, 0, 8, 0, 0, 0, 0}));
}

TEST_F(FriendSealPeerTest, SealDetailAndShowAnswerThePeersFigures) {
    friends->Seed_Charms(velto, marlo);
    CDriveTLV ask;
    ask.AddInt(_Tag_Get_Type, 2);
    ask.AddInt(_Tag_Mode, 7);
    Answer a = Cmd(_Cmd_Friend_Seal_Detail, velto, &ask);
    ASSERT_EQ(a.status, 0u);
    CDriveTLV t = a.Tlv();
    std::vector<uint64_t> days;
    for (int ok = t.SeekTLV(_Tag_Seal); ok; ok = t.NextTLV()) days.push_back(t.GetLargeInt());
    EXPECT_EQ(days, (std::vector<uint64_t>{0, marlo, 0, 0, 0, 0, 0}));
    std::vector<uint32_t> seals;
    for (int ok = t.SeekTLV(1287); ok; ok = t.NextTLV()) seals.push_back(t.GetInt());
    EXPECT_EQ(seals, (std::vector<uint32_t>{3, 2, 2, 1, 1, 1, 0, 1}));

    CDriveTLV show;
    show.AddLargeInt(_Tag_Player, velto);
    auto shown = Elements(Cmd(_Cmd_Friend_Symbol_Public, velto, &show), friend_tag::Score_Received);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].SeekShort(friend_tag::Symbol_Type), 0x350u);
    EXPECT_EQ(shown[0].SeekShort(friend_tag::Symbol_Received), 1u);
    EXPECT_EQ(shown[1].SeekShort(friend_tag::Symbol_Type), 0x384u);
    EXPECT_EQ(shown[1].SeekShort(friend_tag::Symbol_Received), 3u);
}

}  // namespace
