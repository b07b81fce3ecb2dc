// What the player module asks of the friend, room, photo and home modules: note names, room
// nicknames, pictures and the residences of a role download.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/cate/friend/friend_main.h"
#include "engine/cate/home/home_main.h"
#include "engine/cate/photo/photo_main.h"
#include "engine/cate/room/room_main.h"
#include "engine/grive/grive_player.h"
#include "engine/grive/grive_shared.h"
#include "tests/engine/cate/player/player_fixture.h"
#include "tests/peer/peer_photo.h"

namespace {

class PlayerLinkTest : public PlayerTest {
protected:
    void SetUp() override {
        Friend_Install();
        Room_Install();
        Photo_Install();
        Home_Install();
        PlayerTest::SetUp();
        photos = std::make_unique<CPeerPhoto>(peer);
        photos->Seed({User()});
        peer.On(_Ins_Friend_Get_Note, [this](const PeerRequest& r) {
            PeerReply rep;
            uint64_t code = CDriveTLV(r.body).SeekLargeInt(_Tag_Friend);
            uint8_t note[64] = {};
            std::memcpy(note, &code, 8);
            std::string name = code == User(2) ? "老同学" : "";
            std::memcpy(note + 32, name.data(), name.size());
            rep.body.AddTLV(_Tag_Friend, note, sizeof note);
            return rep;
        });
    }
    void TearDown() override {
        PlayerTest::TearDown();
        for (uint32_t n : {0x0Fu, 0x0Au, 0x09u, 0x1Cu}) Engine_Register_Cate(n, nullptr);
    }
    GTDUser* Befriend(uint64_t code) {
        CEngLooper* l = Open_User();
        EXPECT_TRUE(l && l->m_pUser);
        uint8_t rec[64] = {};
        std::memcpy(rec, &code, 8);
        EXPECT_NE(l->m_pUser->Insert_Friend(code, rec, 64, 1), 0);
        return l->m_pUser;
    }
    Answer Name(uint64_t player, uint64_t context, uint32_t show, uint32_t mode) {
        CDriveTLV ask;
        ask.AddLargeInt(_Tag_Code, player);
        ask.AddLargeInt(_Tag_From, context);
        ask.AddInt(_Tag_Mode, show);
        ask.AddInt(_Tag_Get_Type, mode);
        return Cmd(_Cmd_Player_Get_Pame, User(), &ask);
    }
    static std::string Text(const Answer& a, uint16_t tag) {
        CDriveTLV t = a.Tlv();
        return t.SeekTLV(tag) ? t.SeekString(tag) : "<none>";
    }
    static std::string Value(CDriveTLV t, uint16_t tag) {
        uint32_t n = 0;
        const unsigned char* v = t.SeekData(tag, &n);
        return v ? std::string(reinterpret_cast<const char*>(v), n) : std::string();
    }

    std::unique_ptr<CPeerPhoto> photos;
};

// A friend's note is downloaded through the friend module (mode 2), read from the device
// (mode 1), and refreshed from the server only when the device has one (mode 3); a note of
// another context is kept for that context as well.
TEST_F(PlayerLinkTest, NoteNamesComeThroughTheFriendModule) {
    uint64_t mate = User(2);
    Befriend(mate);
    Answer a = Name(mate, 0, 4, 3);
    EXPECT_EQ(a.status, 0x10067u) << "no note on the device: the nickname, without a public module";
    EXPECT_TRUE(Sent(_Ins_Friend_Get_Note).empty());
    a = Name(mate, 0, 4, 2);
    ASSERT_EQ(a.status, 0u);
    EXPECT_EQ(Text(a, _Tag_NickName), "老同学");
    EXPECT_EQ(Sent(_Ins_Friend_Get_Note).size(), 1u);
    a = Name(mate, 0, 4, 1);
    EXPECT_EQ(Text(a, _Tag_NickName), "老同学");
    EXPECT_EQ(Text(a, _Tag_Spell), "#") << "a stored card without spelling gets #";
    EXPECT_EQ(Text(Name(mate, 0, 4, 3), _Tag_NickName), "老同学");
    EXPECT_EQ(Sent(_Ins_Friend_Get_Note).size(), 2u);

    // Show type 1 in another context downloads it for that context.
    uint64_t room = Code(5, 40);
    a = Name(mate, room, 1, 2);
    ASSERT_EQ(a.status, 0u);
    EXPECT_EQ(Text(a, _Tag_NickName), "老同学");
    EXPECT_EQ(Sent(_Ins_Friend_Get_Note).size(), 3u);
    EXPECT_EQ(Text(Name(mate, room, 1, 1), _Tag_NickName), "老同学");

    // A server failure is answered as it is and stores nothing.
    peer.On(_Ins_Friend_Get_Note, [](const PeerRequest&) { return PeerReply::Status(1536); });
    EXPECT_EQ(Name(mate, Code(5, 41), 1, 2).status, 1536u);
    EXPECT_EQ(Text(Name(mate, Code(5, 41), 1, 1), _Tag_NickName), "<none>");
}

// In a room the member's room nickname comes first; without one a friend shows the note name
// and nobody else a name of the room's.
TEST_F(PlayerLinkTest, RoomNicknameComesBeforeTheNoteName) {
    uint64_t owner = User(2), mate = User(3), room = Code(5, 42);
    GTDUser* user = Befriend(mate);
    for (auto [code, name] : {std::pair{owner, "塘主"}, std::pair{mate, ""}}) {
        Cecord_Rember m{};
        m.nMember = code;
        m.nWord = static_cast<uint32_t>((room >> 26) & 0xFF) << 6;
        std::strcpy(m.sName, name);
        ASSERT_EQ(user->Insert_Rember(&room, &m), 1);
    }
    GTD_Player()->Set_Pame(1, mate, User(), "钓友", "", "dy");

    Answer a = Name(owner, room, 2, 1);
    ASSERT_EQ(a.status, 0u);
    EXPECT_EQ(Text(a, _Tag_NickName), "塘主");
    EXPECT_NE(Text(a, _Tag_Spell), "<none>");
    EXPECT_EQ(Text(Name(owner, room, 3, 1), _Tag_NickName), "塘主");
    EXPECT_EQ(Text(Name(mate, room, 2, 1), _Tag_NickName), "<none>");
    EXPECT_EQ(Text(Name(mate, room, 3, 1), _Tag_NickName), "钓友");
    EXPECT_EQ(Text(Name(User(4), room, 3, 1), _Tag_NickName), "<none>") << "not a member";
    EXPECT_TRUE(Sent(_Ins_Friend_Get_Note).empty());

    // The cached names of the room members: only those with a room nickname.
    Record_Group g{};
    g.nCode = room;
    ASSERT_EQ(user->Insert_Group(&g), 1);
    CDriveTLV cached;
    cached.AddInt(_Tag_Access, 6);
    cached.AddInt(_Tag_Names, 4);
    CDriveTLV members = Cmd(_Cmd_Get_PlayerInfo, User(), &cached).Tlv();
    ASSERT_EQ(members.CountTag(_Tag_Room_Members), 1u);
    uint32_t n = 0;
    const unsigned char* v = members.SeekData(_Tag_Room_Members, &n);
    ASSERT_GE(n, 48u);
    EXPECT_EQ(std::memcmp(v, &owner, 8), 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(v + 16), "塘主");
}

// A picture is downloaded by the photo module and then read from the device; a picture set
// is uploaded once, with one picture header, and answers the new picture's code.
TEST_F(PlayerLinkTest, PicturesGoThroughThePhotoModule) {
    ASSERT_NE(Open_User(), nullptr);
    CDriveTLV ask;
    ask.AddInt(_Tag_Access, 1);
    ask.AddInt(_Tag_Get_Type, 2);
    ask.AddLargeInt(_Tag_Account, User());
    ask.AddChar(_Tag_Media, 1);
    Answer a = Cmd(_Cmd_Get_PlayerInfo, User(), &ask);
    ASSERT_EQ(a.status, 0u);
    std::string picture = Value(a.Tlv(), _Tag_Media);
    EXPECT_FALSE(picture.empty());
    size_t downloads = Sent(_Ins_Photo_Get_System).size();
    ask.DeleteTag(_Tag_Get_Type);
    ask.AddInt(_Tag_Get_Type, 4);
    a = Cmd(_Cmd_Get_PlayerInfo, User(), &ask);
    EXPECT_EQ(Value(a.Tlv(), _Tag_Media), picture);
    EXPECT_EQ(Sent(_Ins_Photo_Get_System).size(), downloads) << "answered from the device";

    std::string drawn = "new-picture-bytes";
    CDriveTLV set;
    set.AddInt(_Tag_Part, 1);
    set.AddLargeInt(_Tag_Account, User());
    set.AddTLV(_Tag_Media, drawn.data(), static_cast<uint32_t>(drawn.size()));
    set.AddString(_Tag_NickName, "新名字");
    a = Cmd(_Cmd_Set_PlayerInfo, User(), &set);
    ASSERT_EQ(a.status, 0u);
    uint64_t code = a.Tlv().SeekLargeInt(_Tag_Upload);
    ASSERT_NE(code, 0u);
    auto kept = photos->Picture(code, 1);
    EXPECT_EQ(std::string(kept.begin(), kept.end()), drawn);
    CDriveTLV body(Sent(_Ins_Photo_Set_System).back().body);
    EXPECT_EQ(Value(body, _Tag_Media).size(), drawn.size() + 8);
}

// Residences of a role download reach the home module's stored list.
TEST_F(PlayerLinkTest, ResidencesOfARoleDownloadReachTheHomeModule) {
    Player_Install();  // the module's own receivers, not the fixture's recorders
    uint64_t land = Code(4, 12), other = Code(4, 13);
    CPeerPlayer::Profile p = players->Get_Profile(User());
    p.roles = {Role(User(), 0x61u << 16, 0, land), Role(User(), 1u << 16, 0, other)};
    players->Set_Profile(User(), p);
    ASSERT_EQ(Cmd(_Cmd_Player_Get_PlayerEntityRole, User()).status, 0u);
    auto* home = dynamic_cast<CHomeMain*>(CEngLooper::Find_Looper(User())->Get_Cate(0x1C00));
    ASSERT_NE(home, nullptr);
    Home_Lands lands;
    home->GetManageLands(lands, false);
    ASSERT_EQ(lands.size(), 2u);
    EXPECT_EQ(lands[land].nFlag, 18u);
    EXPECT_EQ(lands[other].nFlag, 10u);
}

}  // namespace
