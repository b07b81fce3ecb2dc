// The cupboard food game: the dishes kept on the device and what the requests carry.
#include <gtest/gtest.h>

#include "tests/engine/cate/player/player_fixture.h"

namespace {

using PlayerFoodTest = PlayerTest;

CDriveTLV Dishes(uint32_t mode, bool all) {
    CDriveTLV t;
    t.AddInt(_Tag_Mode, 1);
    t.AddInt(_Tag_Get_Type, mode);
    if (all) t.AddInt(_Tag_Access, 1);
    return t;
}

std::string Dish(uint32_t number, uint32_t grams) {
    std::string d(8, '\0');
    std::memcpy(d.data(), &number, 4);
    std::memcpy(d.data() + 4, &grams, 4);
    return d;
}

TEST_F(PlayerFoodTest, DishesComeFromTheServerOnceAndAreListedByTheirFish) {
    CDriveTLV server;
    for (auto [n, g] : {std::pair{5u, 30u}, std::pair{9u, 19u}, std::pair{12u, 20u}})
        server.AddTLV(_Tag_Data, Dish(n, g).data(), 8);
    server.AddTLV(_Tag_Data, "abc", 3);
    Reply(_Ins_Collect_Food_Cookie, 0, server);

    CDriveTLV first = Dishes(4, false);
    Answer a = Cmd(_Cmd_Player_Food_Cookie, User(), &first);
    ASSERT_EQ(a.status, 0u);
    EXPECT_EQ(a.Tlv().CountTag(_Tag_Data), 2u);
    EXPECT_EQ(Only(_Ins_Collect_Food_Cookie).nParam, 1u);

    // Now the device has dishes with fish: no second request.
    Answer again = Cmd(_Cmd_Player_Food_Cookie, User(), &first);
    EXPECT_EQ(again.Tlv().CountTag(_Tag_Data), 2u);
    EXPECT_EQ(Sent(_Ins_Collect_Food_Cookie).size(), 1u);
    CDriveTLV all = Dishes(1, true);
    EXPECT_EQ(Cmd(_Cmd_Player_Food_Cookie, User(), &all).Tlv().CountTag(_Tag_Data), 3u);
}

TEST_F(PlayerFoodTest, RequestsCarryTheirTagsAndTheSendStampsItsMessage) {
    Reply(_Ins_Collect_Food_Face, 0);
    CDriveTLV face;
    face.AddLargeInt(2048, Code(5, 1));
    EXPECT_EQ(Cmd(_Cmd_Player_Food_Face, User(), &face).status, 0u);
    PeerRequest r = Only(_Ins_Collect_Food_Face);
    EXPECT_EQ(Tags(r.body), (std::vector<uint16_t>{2048, _Tag_Type, 33815}));
    EXPECT_EQ(r.body.SeekLargeInt(33815), uint64_t{Drive_Now_Sec()} * 1000000);

    Reply(_Ins_Collect_Food_Steal, 0);
    EXPECT_EQ(Cmd(_Cmd_Player_Food_Steal, User()).status, 0u);
    EXPECT_EQ(Tags(Only(_Ins_Collect_Food_Steal).body),
              (std::vector<uint16_t>{339, _Tag_Code, 820, _Tag_Token, _Tag_Entity, 804}));

    EXPECT_EQ(Cmd(_Cmd_Player_Collect_Hello, User()).status, 0x10068u);
    EXPECT_TRUE(Sent(_Ins_Collect_Set_Greet).empty());
}

}  // namespace
