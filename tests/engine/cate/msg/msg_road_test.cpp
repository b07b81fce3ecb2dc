#include <gtest/gtest.h>

#include "share/drive/drive_crypto.h"
#include "tests/engine/cate/msg/msg_peer_fixture.h"

namespace {

using MsgRoadTest = MsgPeerTest;

uint32_t Status_Of(const std::string& rec) {
    return Rec_Ext(rec).SeekInt(kTagMsg_MsgStatus);
}

TEST_F(MsgRoadTest, AnAnnouncedMessageIsPulledAndReachesTheChannel) {
    // Sent while the heartbeat is not known yet: the first heartbeat answer announces it.
    messages->Deliver(marlo, velto, "first");
    Login_And_Open("velto2026", velto);
    auto has = [&](const std::string& text) {
        return [text, this](const MsgEvent& e) {
            for (const std::string& r : e.Records())
                if (Rec_Text(r) == text && Rec64(r, 24) == marlo) return true;
            return false;
        };
    };
    MsgEvent e;
    ASSERT_TRUE(Wait_Event(kNotify_History, has("first"), &e));
    CDriveTLV t = e.Tlv();
    EXPECT_EQ(t.SeekLargeInt(_Tag_Code), velto);
    std::string rec = e.Records().front();
    EXPECT_EQ(Rec64(rec, 40), marlo);  // stored under the conversation, not under the user
    EXPECT_EQ(Status_Of(rec), kMsgReceived);
    EXPECT_EQ(Rec64(rec, 48), 0u);  // another person's send identifier is not kept

    // Later messages are pushed to the heartbeat's socket as they arrive.
    int pushes = messages->Pushes();
    messages->Deliver(marlo, velto, "second");
    EXPECT_GT(messages->Pushes(), pushes);
    // No timer is involved: moving the clock would only age the pull's resends.
    ASSERT_TRUE(Wait_Event(kNotify_History, has("second"), nullptr, true));
}

TEST_F(MsgRoadTest, ASentTextIsEchoedAsSendingThenStoredAsSent) {
    Login_And_Open("velto2026", velto);
    const uint64_t id = 1'700'000'000'123'456ull;
    CDriveTLV t = Text_To(marlo, "hello marlo", id);
    Answer a = Cmd(_Cmd_Msg_Set_Letter, velto, &t);
    EXPECT_EQ(a.status, 0u);
    uint64_t serverCode = a.Tlv().SeekLargeInt(kTagMsg_Code);
    EXPECT_NE(serverCode, 0u);
    EXPECT_EQ(messages->Count(velto, marlo), 1u);

    ASSERT_TRUE(Wait_Event(kNotify_Chat, [&](const MsgEvent& e) {
        auto r = e.Records();
        return !r.empty() && Status_Of(r[0]) == kMsgSent;
    }));
    std::vector<MsgEvent> chat = Channel_Events(kNotify_Chat);
    ASSERT_GE(chat.size(), 2u);
    std::string echo = chat[0].Records().at(0), sent = chat.back().Records().at(0);
    EXPECT_EQ(Status_Of(echo), kMsgSending);
    EXPECT_TRUE(Rec64(echo, 8) & kFlagLocal);
    EXPECT_EQ(Rec64(echo, 48), id);
    EXPECT_EQ(Rec_Text(echo), "hello marlo");
    EXPECT_EQ(Rec64(sent, 0), serverCode);
    EXPECT_FALSE(Rec64(sent, 8) & kFlagLocalBits);
    EXPECT_EQ(Rec64(sent, 48), id);
}

TEST_F(MsgRoadTest, ASendThatCannotGoOutIsStoredFailedAndAnsweredWithAFailure) {
    Login_And_Open("velto2026", velto);
    CTDCode system(velto);
    system.SetType(31);  // no request exists for a system sender
    CTDCode stranger(velto);
    stranger.SetSerial(999);  // an account the service does not know
    struct Case {
        uint64_t to;
        uint32_t status;
    } cases[] = {{system.GetData(), kStatusFailed}, {stranger.GetData(), 80}};
    uint64_t id = 1'700'000'100'000'000ull;
    for (const Case& c : cases) {
        CDriveTLV t = Text_To(c.to, "nobody", ++id);
        EXPECT_EQ(Cmd(_Cmd_Msg_Set_Letter, velto, &t).status, c.status);
        ASSERT_TRUE(Wait_Event(kNotify_Chat,
                               [&](const MsgEvent& e) {
                                   auto r = e.Records();
                                   return !r.empty() && Rec64(r[0], 48) == id &&
                                          Status_Of(r[0]) == kMsgFailed &&
                                          (Rec64(r[0], 8) & kFlagLocal);
                               }))
            << std::hex << c.to;
    }
}

// A picture: digest of its normal data, a small thumbnail, a normal part of three chunks.
struct Picture {
    std::vector<uint8_t> thumb = std::vector<uint8_t>(900, 0x11);
    std::vector<uint8_t> normal;
    CPeerMsg::Digest digest{};
    std::string md5;
    Picture() {
        normal.resize(150'000);
        for (size_t i = 0; i < normal.size(); ++i) normal[i] = static_cast<uint8_t>(i * 7 + 3);
        CTDCrypto c;
        c.MD5(normal.data(), static_cast<unsigned>(normal.size()), digest.data());
        static const char* hex = "0123456789ABCDEF";  // upper case is accepted as well
        for (uint8_t b : digest) md5 += {hex[b >> 4], hex[b & 15]};
    }
    void Add_To(CDriveTLV& t, const std::string& md5Text) const {
        t.AddString(kTagMsg_Md5, md5Text.c_str());
        t.AddTLV(kTagMsg_Thumb, thumb.data(), static_cast<uint32_t>(thumb.size()));
        t.AddTLV(kTagMsg_Normal, normal.data(), static_cast<uint32_t>(normal.size()));
        t.AddInt(kTagMsg_MediaClass, 1);
        t.AddInt(kTagMsg_Width, 64);
        t.AddInt(kTagMsg_Height, 48);
    }
};

TEST_F(MsgRoadTest, APictureIsUploadedPartByPartThenSentAndCanBeDownloadedAgain) {
    Login_And_Open("velto2026", velto);
    Picture pic;
    CDriveTLV t = Text_To(marlo, "", 1'700'000'200'000'000ull);
    pic.Add_To(t, pic.md5);
    EXPECT_EQ(Cmd(_Cmd_Msg_Set_Letter, velto, &t).status, 0u);
    // Sent only once both parts are on the server.
    MsgEvent sent;
    ASSERT_TRUE(Wait_Event(
        kNotify_Chat,
        [&](const MsgEvent& e) {
            auto r = e.Records();
            return !r.empty() && Status_Of(r[0]) == kMsgSent;
        },
        &sent));
    std::vector<uint8_t> got;
    ASSERT_TRUE(messages->Part(pic.digest, 0, got));
    EXPECT_EQ(got, pic.thumb);
    ASSERT_TRUE(messages->Part(pic.digest, 1, got));
    EXPECT_EQ(got, pic.normal);
    EXPECT_EQ(messages->Uploads(), 1 + 3);
    std::string rec = sent.Records().at(0);
    EXPECT_EQ((Rec64(rec, 8) & kFlagProgress) >> kProgressShift, 100u);
    uint32_t n = 0;
    CDriveTLV ext = Rec_Ext(rec);
    const unsigned char* tag = ext.SeekData(kTagMsg_Media, &n);
    ASSERT_EQ(n, 32u);
    std::vector<uint8_t> mediaTag(tag, tag + 32);
    std::vector<MsgEvent> progress = Channel_Events(kNotify_Media_Progress);
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back().Tlv().SeekInt(kTagMsg_Percent), 100u);

    // With the local copy gone the normal part comes back from the server, checked.
    ASSERT_EQ(GTD_Reset_Media(), 1);
    CDriveTLV get;
    get.AddTLV(kTagMsg_Media, mediaTag.data(), 32);
    get.AddChar(kTagMsg_Part, 1);
    EXPECT_EQ(Cmd(_Cmd_Msg_Get_Media, velto, &get).status, 0u);
    ASSERT_TRUE(Wait_Event(
        kNotify_Media_Progress,
        [](const MsgEvent& e) {
            CDriveTLV x = e.Tlv();
            return x.SeekInt(kTagMsg_Part) == 1 && x.SeekInt(kTagMsg_Percent) == 100;
        },
        nullptr, true));
    Answer local = Cmd(_Cmd_Msg_Get_Media, velto, &get);
    ASSERT_EQ(local.status, 1u);
    CDriveTLV body = local.Tlv();
    const unsigned char* v = body.SeekData(kTagMsg_Record, &n);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(v, v + n), pic.normal);
}

TEST_F(MsgRoadTest, APictureWithoutAUsableDigestIsRefused) {
    Login_And_Open("velto2026", velto);
    Picture pic;
    const std::string cases[] = {"", pic.md5.substr(0, 31), pic.md5 + "0", "zz" + pic.md5.substr(2),
                                 "../../" + pic.md5.substr(6)};
    uint64_t id = 1'700'000'300'000'000ull;
    for (const std::string& md5 : cases) {
        CDriveTLV t = Text_To(marlo, "", ++id);
        pic.Add_To(t, md5);
        EXPECT_EQ(Cmd(_Cmd_Msg_Set_Letter, velto, &t).status, kStatusNoMediaTag) << md5;
    }
    EXPECT_EQ(messages->Count(velto, marlo), 0u);
    EXPECT_TRUE(Channel_Events(kNotify_Chat).empty());
    EXPECT_EQ(messages->Uploads(), 0);
}

}  // namespace
