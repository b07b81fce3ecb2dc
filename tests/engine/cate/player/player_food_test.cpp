// The cupboard food game: the dishes kept on the device and what the requests carry.
#include <gtest/gtest.h>

#include "engine/cate/weel/weel_main.h"
#include "share/drive/drive_bytes.h"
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

// With the basket module on the looper, foodie fish show in the chat through it, with codes
// that stay apart within one second.
class PlayerFoodChatTest : public PlayerTest {
protected:
    void SetUp() override {
        Weel_Install();
        PlayerTest::SetUp();
    }
    void TearDown() override {
        PlayerTest::TearDown();
        Engine_Register_Cate(16, nullptr);
    }
    struct Shown {
        uint32_t kind = 0;
        uint64_t code = 0, room = 0;
        CDriveTLV ext;
    };
    std::vector<Shown> Shown_Msgs() {
        std::vector<Shown> out;
        for (auto& e : Events()) {
            if (e.kind != kNotify_Chat) continue;
            CDriveTLV t(reinterpret_cast<const unsigned char*>(e.body.data()),
                        static_cast<int>(e.body.size()));
            uint32_t n = 0;
            const unsigned char* r = t.SeekData(_Tag_Data, &n);
            if (!r || n < 56) continue;
            Shown s;
            s.kind = static_cast<uint32_t>(TD_Get64(r + 8) >> 56);
            s.room = TD_Get64(r + 40);
            s.code = TD_Get64(r + 48);
            s.ext.SetData(r + 56, n - 56);
            out.push_back(s);
        }
        return out;
    }
    static constexpr uint16_t kState = 0x8904, kMerchant = 50;
};

TEST_F(PlayerFoodChatTest, SentFoodieFishShowsPendingThenSentOrFailed) {
    CDriveTLV answer;
    answer.AddLargeInt(kMerchant, 4242);
    Reply(_Ins_Collect_Food_Face, 0, answer);
    CDriveTLV face;
    face.AddLargeInt(2048, Code(5, 1));
    face.AddShort(662, 3);
    // The manual clock stands still: both are sent in the same second.
    ASSERT_EQ(Cmd(_Cmd_Player_Food_Face, User(), &face).status, 0u);
    Reply(_Ins_Collect_Food_Face, 0x205);
    ASSERT_EQ(Cmd(_Cmd_Player_Food_Face, User(), &face).status, 0x205u);

    auto sent = Sent(_Ins_Collect_Food_Face);
    ASSERT_EQ(sent.size(), 2u);
    uint64_t first = sent[0].body.SeekLargeInt(33815), second = sent[1].body.SeekLargeInt(33815);
    EXPECT_EQ(first, uint64_t{Drive_Now_Sec()} * 1000000);
    EXPECT_GT(second, first);

    auto shown = Shown_Msgs();
    ASSERT_EQ(shown.size(), 4u) << "pending and outcome of each";
    const uint32_t states[] = {256, 4096, 256, 0};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(shown[i].kind, 45u);
        EXPECT_EQ(shown[i].code, i < 2 ? first : second);
        EXPECT_EQ(shown[i].room, Code(5, 1));
        if (states[i]) {
            EXPECT_EQ(shown[i].ext.SeekInt(kState), states[i]) << i;
        }
    }
    EXPECT_EQ(shown[1].ext.SeekLargeInt(kMerchant), 4242u);
    EXPECT_NE(shown[3].ext.SeekInt(kState), 4096u) << "a refused send shows as failed";
}

TEST_F(PlayerFoodChatTest, GrabShowsOnlyWhenItSucceeds) {
    CDriveTLV rob;
    rob.AddLargeInt(_Tag_Code, Code(5, 2));
    rob.AddLargeInt(2048, Code(5, 1));
    rob.AddShort(662, 2);
    rob.AddLargeInt(_Tag_Link, 777);
    Reply(_Ins_Collect_Food_Rob, 0x20A);
    EXPECT_EQ(Cmd(_Cmd_Player_Food_Rob, User(), &rob).status, 0x20Au);
    EXPECT_TRUE(Shown_Msgs().empty());

    Reply(_Ins_Collect_Food_Rob, 0);
    EXPECT_EQ(Cmd(_Cmd_Player_Food_Rob, User(), &rob).status, 0u);
    auto shown = Shown_Msgs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, 46u);
    EXPECT_EQ(shown[0].ext.SeekInt(kState), 4096u);
    EXPECT_EQ(shown[0].code, Sent(_Ins_Collect_Food_Rob).back().body.SeekLargeInt(33815));
}

}  // namespace
