// Display names from the name cards of the shared player store.
#include <gtest/gtest.h>

#include "engine/grive/grive_media.h"
#include "engine/grive/grive_player.h"
#include "engine/grive/grive_shared.h"
#include "tests/engine/cate/player/player_fixture.h"

namespace {

using PlayerNameTest = PlayerTest;

TEST_F(PlayerNameTest, ShowTypesPickTheNoteOfAFriendElseTheNickname) {
    CEngLooper* l = Open_User();
    ASSERT_TRUE(l && l->m_pUser);
    uint64_t mate = User(2), stranger = User(3);
    uint8_t rec[64] = {};
    std::memcpy(rec, &mate, 8);
    ASSERT_NE(l->m_pUser->Insert_Friend(mate, rec, 64, 1), 0);
    GTDPlayer* cards = GTD_Player();
    cards->Set_Pame(1, mate, mate, "大鱼", "签名", "dy");
    cards->Set_Pame(1, mate, User(), "老同学", "", "lt");
    cards->Set_Pame(1, stranger, stranger, "路人", "", "lr");
    cards->Set_Pame(1, stranger, User(), "不是朋友", "", "");

    struct Case {
        uint64_t player;
        uint64_t context;
        uint32_t show;
        const char* name;
    };
    for (Case c : {Case{mate, mate, 0, "大鱼"}, Case{mate, 0, 1, "老同学"},
                   Case{mate, 0, 4, "老同学"}, Case{stranger, stranger, 4, "路人"},
                   Case{stranger, 0, 1, nullptr}, Case{mate, 0, 7, nullptr}}) {
        CDriveTLV ask;
        ask.AddLargeInt(_Tag_Code, c.player);
        ask.AddLargeInt(_Tag_From, c.context);
        ask.AddInt(_Tag_Mode, c.show);
        ask.AddInt(_Tag_Get_Type, 1);
        Answer a = Cmd(_Cmd_Player_Get_Pame, User(), &ask);
        EXPECT_EQ(a.status, 0u) << c.show;
        CDriveTLV got = a.Tlv();
        if (c.name)
            EXPECT_STREQ(got.SeekString(_Tag_NickName), c.name) << c.show;
        else
            EXPECT_FALSE(got.SeekTLV(_Tag_NickName)) << c.show;
    }

    // Without a card the nickname is the public module's, which this engine lacks.
    CDriveTLV unknown;
    unknown.AddLargeInt(_Tag_Code, User(9));
    unknown.AddLargeInt(_Tag_From, User(9));
    EXPECT_EQ(Cmd(_Cmd_Player_Get_Pame, User(), &unknown).status, 0x10067u);

    // The friends' notes as one cached-name set.
    CDriveTLV cached;
    cached.AddInt(_Tag_Access, 6);
    cached.AddInt(_Tag_Names, 2);
    CDriveTLV notes = Cmd(_Cmd_Get_PlayerInfo, User(), &cached).Tlv();
    ASSERT_EQ(notes.CountTag(_Tag_Friend), 1u);
    uint32_t len = 0;
    const unsigned char* v = notes.SeekData(_Tag_Friend, &len);
    ASSERT_EQ(len, 48u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(v + 8)), "老同学");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(v + 40)), "lt");
}

TEST_F(PlayerNameTest, PicturesOnTheDeviceAnswerWithoutTheirHeader) {
    ASSERT_NE(Open_User(), nullptr);
    CTDCode picture(User(2));
    picture.SetType(30);
    picture.SetNumber(1);
    std::string stored = std::string("\xF0\x01\x00\x00\x03\x00\x00\x00", 8) + "pic";
    ASSERT_TRUE(GTD_Photo()->Set_Photo(picture.GetData(), 1, stored.data(),
                                       static_cast<int32_t>(stored.size())));
    CDriveTLV ask;
    ask.AddInt(_Tag_Access, 1);
    ask.AddInt(_Tag_Get_Type, 4);
    ask.AddLargeInt(_Tag_Account, User(2));
    ask.AddChar(_Tag_Media, 1);
    Answer a = Cmd(_Cmd_Get_PlayerInfo, User(), &ask);
    EXPECT_EQ(a.status, 0u);
    EXPECT_EQ(Value(a.Tlv(), _Tag_Media), "pic");
    // The full size is not on the device, and downloading it needs the photo module.
    ask.AddChar(_Tag_Raw, 1);
    EXPECT_EQ(Cmd(_Cmd_Get_PlayerInfo, User(), &ask).status, 0x10067u);
}

}  // namespace
