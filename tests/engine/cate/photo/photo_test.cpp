// The photo module through the engine, against the loopback peer.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/cate/photo/photo_main.h"
#include "engine/cate/public/public_main.h"
#include "engine/grive/grive_media.h"
#include "engine/grive/grive_player.h"
#include "tests/engine/cate/account/user_fixture.h"
#include "tests/peer/peer_photo.h"
#include "tests/peer/peer_public.h"

namespace {

constexpr uint32_t kEntity = 2;

class PhotoTest : public AccountUserTest {
protected:
    void SetUp() override {
        Public_Install();
        Photo_Install();
        AccountUserTest::SetUp();
        photos = std::make_unique<CPeerPhoto>(peer);
        publicData = std::make_unique<CPeerPublic>(peer);
    }
    void TearDown() override {
        AccountUserTest::TearDown();
        Engine_Register_Cate(0, nullptr);
        Engine_Register_Cate(9, nullptr);
    }
    static uint64_t Photo(uint64_t element, uint32_t sub, uint32_t index, uint32_t kind) {
        CTDPhotoCode c(element & 0x7FFFFF800003FFFFull);
        c.SetSub(sub);
        c.SetIndex(index);
        c.SetKind(kind);
        c.SetType(30);
        return c.GetData();
    }
    // The avatar of an element, by get mode, with its name and sign when `card`.
    static CDriveTLV Avatar_Ask(uint64_t element, uint32_t mode, bool card) {
        CDriveTLV t;
        t.AddLargeInt(_Tag_Account, element);
        t.AddInt(_Tag_Get_Type, mode);
        t.AddInt(_Tag_Eg_Key, 256);
        t.AddChar(_Tag_Thumb, 1);
        if (card) t.AddChar(_Tag_Text, 1);
        return t;
    }
    Answer Avatar(uint64_t element, uint32_t mode, bool card = false,
                  std::vector<Answer>* partial = nullptr) {
        CDriveTLV t = Avatar_Ask(element, mode, card);
        return Cmd(_Cmd_Acct_Player_Get_System, User(1), &t, partial);
    }
    std::unique_ptr<CPeerPhoto> photos;
    std::unique_ptr<CPeerPublic> publicData;
};

// The name card and brief an upload writes are those of the element it names, not the user's.
TEST_F(PhotoTest, UploadKeepsPicturesAndCardOfTheElementItNames) {
    uint64_t user = User(1), shop = Code(kEntity, 77);
    GTDPublic* pub = GTD_Public();
    Cecord_Data_eBrief brief{};
    brief.nCode = shop;
    ASSERT_TRUE(pub->Insert_eBrief(&brief));
    const std::string thumb = "PNG-thumb";
    CDriveTLV up;
    up.AddLargeInt(_Tag_Account, shop);
    up.AddInt(_Tag_Eg_Key, 256);
    up.AddString(_Tag_NickName, std::string(60, 'n').c_str());
    up.AddString(_Tag_Sign, "开张");
    up.AddInt(_Tag_Type, 2);
    up.AddTLV(_Tag_Thumb, thumb.data(), static_cast<uint32_t>(thumb.size()));
    Answer a = Cmd(_Cmd_Acct_Player_Set_System, user, &up);
    ASSERT_EQ(a.status, 0u);
    uint64_t code = a.Tlv().SeekLargeInt(_Tag_Upload);
    EXPECT_EQ(code, Photo(shop, 0, 1, 0));

    PeerRequest r = Only(_Ins_Photo_Set_System);
    EXPECT_EQ(r.body.SeekInt(kPhoto_Tag_RawLen), 0u);
    EXPECT_EQ(r.body.SeekInt(kPhoto_Tag_MediaLen), 0u);
    std::string sent = Value(r.body, _Tag_Thumb);
    ASSERT_EQ(sent.size(), thumb.size() + 8);
    uint16_t type = 0;
    uint32_t len = 0;
    std::memcpy(&type, sent.data(), 2);
    std::memcpy(&len, sent.data() + 4, 4);
    EXPECT_EQ(type, 496);
    EXPECT_EQ(sent[2], 2);  // size class
    EXPECT_EQ(sent[3], 0);  // not an original
    EXPECT_EQ(len, thumb.size());
    EXPECT_EQ(GTD_Photo()->Get_Photo(code, 0, nullptr), thumb.size() + 8);

    Answer mine = Avatar(user, 1, true);
    EXPECT_FALSE(mine.Tlv().SeekTLV(_Tag_NickName));
    Answer theirs = Avatar(shop, 1, true);
    EXPECT_EQ(theirs.status, 0u);
    EXPECT_EQ(Value(theirs.Tlv(), _Tag_Thumb), thumb);
    EXPECT_STREQ(theirs.Tlv().SeekString(_Tag_NickName), std::string(51, 'n').c_str());
    EXPECT_STREQ(theirs.Tlv().SeekString(_Tag_Sign), "开张");
    Cecord_Data_eBrief renamed{};
    ASSERT_TRUE(pub->Find_eBrief(1, shop, reinterpret_cast<uint8_t*>(&renamed)));
    EXPECT_STREQ(reinterpret_cast<const char*>(renamed.aData + 12), std::string(51, 'n').c_str());
}

TEST_F(PhotoTest, UploadWhosePicturesCannotBeKeptFails) {
    // A server that keeps the pictures under no code leaves nothing to store them under.
    Reply(_Ins_Photo_Set_System, 0);
    CDriveTLV up;
    up.AddLargeInt(_Tag_Account, User(1));
    up.AddInt(_Tag_Eg_Key, 256);
    up.AddTLV(_Tag_Thumb, "x", 1);
    EXPECT_EQ(Cmd(_Cmd_Acct_Player_Set_System, User(1), &up).status, kPhoto_Upload_Failed);
    // Without pictures there is nothing to keep: an upload of a name alone succeeds.
    CDriveTLV name;
    name.AddLargeInt(_Tag_Account, User(1));
    name.AddInt(_Tag_Eg_Key, 256);
    name.AddString(_Tag_NickName, "鲈鱼");
    EXPECT_EQ(Cmd(_Cmd_Acct_Player_Set_System, User(1), &name).status, 0u);
}

TEST_F(PhotoTest, AvatarAnswersLocallyOrFromTheServerByGetMode) {
    uint64_t friendCode = Code(0, 42);
    photos->Seed({friendCode});
    // Nothing stored: the default mode asks the server, which stores what it sends.
    Answer first = Avatar(friendCode, 0);
    ASSERT_EQ(first.status, 0u);
    EXPECT_EQ(first.Tlv().SeekChar(_Tag_From_Server), 1);
    std::vector<uint8_t> drawn = photos->Picture(Photo(friendCode, 0, 1, 0), 0);
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(Value(first.Tlv(), _Tag_Thumb), std::string(drawn.begin(), drawn.end()));
    // Stored now: answered locally, no second request.
    Answer again = Avatar(friendCode, 0);
    EXPECT_EQ(Value(again.Tlv(), _Tag_Thumb), Value(first.Tlv(), _Tag_Thumb));
    EXPECT_FALSE(again.Tlv().SeekTLV(_Tag_From_Server));
    EXPECT_EQ(Sent(_Ins_Photo_Get_System).size(), 1u);
    // Mode 3: the local picture at once, then the server's.
    std::vector<Answer> partial;
    Answer last = Avatar(friendCode, 3, false, &partial);
    ASSERT_EQ(partial.size(), 1u);
    EXPECT_EQ(partial[0].status, kStatusLocal);
    EXPECT_TRUE(partial[0].Tlv().SeekTLV(_Tag_Thumb));
    EXPECT_EQ(last.status, 0u);
    EXPECT_EQ(last.Tlv().SeekChar(_Tag_From_Server), 1);
}

// A request that cannot leave ends the command with 0x10066, never with the local answer.
TEST_F(PhotoTest, UnsendableServerPartEndsWithNotSent) {
    uint64_t nowhere = Code(0, 42, 0);
    std::vector<Answer> partial;
    Answer a = Avatar(nowhere, 3, false, &partial);
    EXPECT_TRUE(partial.empty());
    EXPECT_EQ(a.status, kStatusNotSent);
}

TEST_F(PhotoTest, PhotoCodeFollowsRoomsAndPhotoCodesInTagFive) {
    CTDRoomCode room(Code(5, 9));
    room.SetRoomType(3);
    room.SetNumber(7);
    uint64_t photo = Photo(Code(0, 11), 4, 5, 6);
    struct Case {
        uint64_t element;
        bool given;  // the command names sub 3 and index 9 itself
        uint64_t expected;
    } cases[] = {
        {room.GetData(), false, Photo(room.GetData(), 2, 7, 2)},
        {photo, true, photo},
        {Code(0, 12), false, Photo(Code(0, 12), 0, 1, 0)},
        {Code(0, 12), true, Photo(Code(0, 12), 3, 9, 0)},
    };
    for (const Case& c : cases) {
        CDriveTLV t = Avatar_Ask(c.element, 2, false);
        if (c.given) {
            t.AddChar(kPhoto_Tag_Sub, 3);
            t.AddChar(kPhoto_Tag_Index, 9);
        }
        Cmd(_Cmd_Acct_Player_Get_System, User(1), &t);
    }
    auto sent = Sent(_Ins_Photo_Get_System);
    ASSERT_EQ(sent.size(), 4u);
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(sent[i].nCode, cases[i].expected) << i;
}

TEST_F(PhotoTest, StartPhotoAnswersWhatIsStoredThenRefreshes) {
    uint64_t issuer = Code(2, 500);
    photos->Set_Start_Photo(issuer);
    CDriveTLV ask;
    ask.AddLargeInt(_Tag_Account, issuer);
    ask.AddInt(_Tag_Eg_Key, 256);
    ask.AddChar(_Tag_Start, 0);
    ask.AddChar(_Tag_Media, 1);
    Answer first = Cmd(_Cmd_Get_Start_Photo, User(1), &ask);
    EXPECT_EQ(first.status, 0u);
    EXPECT_FALSE(first.Tlv().SeekTLV(_Tag_Media));
    uint64_t code = Photo(issuer, 0, 1, 0);
    ASSERT_TRUE(peer.Wait_For([&] { return GTD_Photo()->Get_Start_Photo_Mark(code) == 1; }));
    Answer second = Cmd(_Cmd_Get_Start_Photo, User(1), &ask);
    std::vector<uint8_t> advert = photos->Picture(issuer & 0x7FFFFF800003FFFFull, 1);
    EXPECT_EQ(Value(second.Tlv(), _Tag_Media), std::string(advert.begin(), advert.end()));
    // The refresh sent the stored mark along.
    ASSERT_TRUE(peer.Wait_For([&] { return Sent(_Ins_Photo_Get_System).size() == 2; }));
    auto sent = Sent(_Ins_Photo_Get_System);
    EXPECT_EQ(sent[0].body.SeekInt(_Tag_Time), 0u);
    EXPECT_EQ(sent[1].body.SeekInt(_Tag_Time), 1u);
}

TEST_F(PhotoTest, DeleteLocallyOrOnTheServer) {
    uint64_t element = Code(0, 31);
    uint64_t code = Photo(element, 0, 1, 0);
    auto store = [&] { ASSERT_TRUE(GTD_Photo()->Set_Photo(code, 0, "12345678x", 9)); };
    CDriveTLV del;
    del.AddLargeInt(_Tag_Account, element);
    del.AddInt(_Tag_Eg_Key, 256);
    store();
    CDriveTLV local = del;
    local.AddInt(_Tag_Get_Type, 1);
    EXPECT_EQ(Cmd(_Cmd_Acct_Player_Set_Del, User(1), &local).status, 0u);
    EXPECT_EQ(GTD_Photo()->Get_Photo(code, 0, nullptr), 0u);
    EXPECT_TRUE(Sent(_Ins_Photo_Set_Del).empty());

    store();
    Reply(_Ins_Photo_Set_Del, 9);
    EXPECT_EQ(Cmd(_Cmd_Acct_Player_Set_Del, User(1), &del).status, 9u);
    EXPECT_EQ(GTD_Photo()->Get_Photo(code, 0, nullptr), 9u);
    Reply(_Ins_Photo_Set_Del, 0);
    EXPECT_EQ(Cmd(_Cmd_Acct_Player_Set_Del, User(1), &del).status, 0u);
    EXPECT_EQ(GTD_Photo()->Get_Photo(code, 0, nullptr), 0u);
    EXPECT_EQ(Sent(_Ins_Photo_Set_Del).back().nCode, code);
}

TEST_F(PhotoTest, UnhandledCodesAnswerNotSupported) {
    EXPECT_EQ(Cmd(0x908, User(1)).status, kStatusNotSupport);
    EXPECT_EQ(Cmd(_Cmd_Get_Start_Photo | kServerBit, User(1)).status, kStatusNotSupport);
}

// A push-posted download renames the friend everywhere and tells the client.
TEST_F(PhotoTest, NameChangeDownloadUpdatesBriefAndRaisesEvent) {
    uint64_t friendCode = Code(0, 43);
    Cecord_Data_Brief brief{};
    brief.nCode = friendCode;
    ASSERT_TRUE(GTD_Public()->Insert_Brief(&brief));
    PeerReply named;
    named.body.AddString(_Tag_NickName, "新名字");
    peer.On(Ins(_Ins_Photo_Get_System), [named](const PeerRequest&) { return named; });
    CDriveTLV cmd;
    ASSERT_TRUE(Photo_Push_Command(nullptr, 0, nullptr, &cmd) == false);
    std::vector<uint8_t> push(56, 0);
    push[14] = 22;
    push[15] = 32;
    std::memcpy(push.data() + 24, &friendCode, 8);
    CDriveTLV body;
    body.AddChar(_Tag_Flag, 2);
    push.insert(push.end(), body.GetBuf(), body.GetBuf() + body.GetLen());
    ASSERT_TRUE(Photo_Push_Command(push.data(), static_cast<uint32_t>(push.size()), nullptr, &cmd));
    EXPECT_EQ(Cmd(_Cmd_Acct_Player_Get_System, User(1), &cmd).status, 0u);
    EXPECT_EQ(GTD_Public()->Get_Brief_Name(friendCode), "新名字");
    ASSERT_TRUE(Wait([&] { return Has_Event(kPhoto_Event_Names); }));
    for (const Event& e : Events()) {
        if (e.kind != kPhoto_Event_Names) continue;
        CDriveTLV t(reinterpret_cast<const unsigned char*>(e.body.data()),
                    static_cast<int>(e.body.size()));
        EXPECT_EQ(t.SeekLargeInt(_Tag_Friend), friendCode);
        EXPECT_STREQ(t.SeekString(_Tag_NickName), "新名字");
    }
}

TEST(PhotoPush, SubtypesBecomeDownloadsOfTheirPictures) {
    struct Case {
        uint8_t type, subtype;
        int flag;  // tag 660 of the body, -1 none
        uint32_t len;
        bool posted;
        uint32_t key;
        bool text, thumb, raw;
    } cases[] = {
        {22, 32, 1, 0, true, 256, false, true, true},
        {22, 32, 2, 0, true, 256, true, false, false},
        {22, 32, 3, 0, true, 256, true, true, true},
        {22, 32, 0, 0, false, 0, false, false, false},
        {22, 32, -1, 0, false, 0, false, false, false},
        {22, 33, -1, 0, true, 512, false, true, false},
        {22, 38, -1, 0, true, 1536, false, true, false},
        {22, 35, -1, 0, true, 256, false, false, false},
        {22, 36, 1, 0, false, 0, false, false, false},
        {21, 33, -1, 0, false, 0, false, false, false},
        // Shorter than its header: dropped, whatever it claims.
        {22, 33, -1, 40, false, 0, false, false, false},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> push(56, 0);
        push[14] = c.type;
        push[15] = c.subtype;
        uint64_t element = 0x1234;
        std::memcpy(push.data() + 24, &element, 8);
        if (c.flag >= 0) {
            CDriveTLV body;
            body.AddChar(_Tag_Flag, static_cast<uint8_t>(c.flag));
            push.insert(push.end(), body.GetBuf(), body.GetBuf() + body.GetLen());
        }
        if (c.len) push.resize(c.len);
        CDriveTLV out;
        uint64_t got = 0;
        bool posted =
            Photo_Push_Command(push.data(), static_cast<uint32_t>(push.size()), &got, &out);
        SCOPED_TRACE(testing::Message() << int(c.type) << "/" << int(c.subtype) << "/" << c.flag);
        ASSERT_EQ(posted, c.posted);
        if (!posted) continue;
        EXPECT_EQ(out.SeekLargeInt(_Tag_Account), element);
        EXPECT_EQ(out.SeekInt(_Tag_Get_Type), 2u);
        EXPECT_EQ(out.SeekInt(_Tag_Eg_Key), c.key);
        EXPECT_EQ(out.SeekTLV(_Tag_Text) != 0, c.text);
        EXPECT_EQ(out.SeekTLV(_Tag_Thumb) != 0, c.thumb);
        EXPECT_EQ(out.SeekTLV(_Tag_Raw) != 0, c.raw);
    }
}

}  // namespace
