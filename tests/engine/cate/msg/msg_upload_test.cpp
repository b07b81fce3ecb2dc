// The picture upload the message module offers other modules, driven by the residence
// circle's notices against the peer's media store.
#include <gtest/gtest.h>

#include "engine/cate/home/home_main.h"
#include "share/drive/drive_crypto.h"
#include "tests/engine/cate/msg/msg_peer_fixture.h"
#include "tests/peer/peer_home.h"

namespace {

class MsgUploadTest : public MsgPeerTest {
protected:
    void SetUp() override {
        Home_Install();
        MsgPeerTest::SetUp();
        home = std::make_unique<CPeerHome>(peer, kServer);
        ASSERT_EQ(Login("velto2026", "tide2026").status, 0u);
        home->Seed({velto});
    }
    void TearDown() override {
        MsgPeerTest::TearDown();
        home.reset();
        Engine_Register_Cate(28, nullptr);
    }

    struct Picture {
        std::vector<uint8_t> thumb, normal;
        CPeerMsg::Digest digest{};
        std::string md5;
    };
    // A picture named by the digest of its normal bytes.
    static Picture Make_Picture(size_t thumbLen, size_t normalLen, uint8_t seed) {
        Picture p;
        for (size_t i = 0; i < thumbLen; ++i) p.thumb.push_back(static_cast<uint8_t>(seed + i));
        for (size_t i = 0; i < normalLen; ++i)
            p.normal.push_back(static_cast<uint8_t>(seed * 7 + i * 13));
        CTDCrypto c;
        c.MD5_Begin();
        c.MD5_Update(p.normal.data(), static_cast<uint32_t>(p.normal.size()));
        c.MD5_End(p.digest.data());
        p.md5 = Msg_Md5_Name(p.digest.data());
        return p;
    }
    Answer Notice_With(const Picture& p) {
        CDriveTLV pic;
        pic.AddString(kTagMsg_Md5, p.md5.c_str());
        pic.AddTLV(kTagMsg_Thumb, p.thumb.data(), static_cast<uint32_t>(p.thumb.size()));
        if (!p.normal.empty())
            pic.AddTLV(kTagMsg_Normal, p.normal.data(), static_cast<uint32_t>(p.normal.size()));
        pic.AddInt(kTagMsg_MediaClass, 1);
        CDriveTLV msg;
        msg.AddLargeInt(_Tag_Account, home->Land());
        msg.AddInt(_Tag_Mode, 1);
        msg.AddChar(_Tag_Type, 1);
        msg.AddString(839, "停水通知");
        msg.AddTLV(_Tag_Msg_Media, pic.GetBuf(), pic.GetLen());
        return Cmd(_Cmd_Home_Resident_SetMsg, velto, &msg);
    }

    std::unique_ptr<CPeerHome> home;
};

TEST_F(MsgUploadTest, NoticePicturesGoUpChunkByChunkAndOnlyOnce) {
    struct Case {
        const char* name;
        Picture pic;
        int chunks;  // chunk requests this notice costs
    };
    Picture big = Make_Picture(300, 150000, 3);
    const Case cases[] = {
        {"thumbnail and a small normal part", Make_Picture(40, 1000, 1), 2},
        // 150,000 bytes: 0-65,536, 65,536-131,072, 131,072-150,000 after the thumbnail.
        {"normal part of three chunks", big, 4},
        {"the server already holds both parts", big, 0},
    };
    size_t published = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int before = messages->Uploads();
        ASSERT_EQ(Notice_With(c.pic).status, 0u);
        EXPECT_EQ(messages->Uploads() - before, c.chunks);
        std::vector<uint8_t> held;
        ASSERT_TRUE(messages->Part(c.pic.digest, 0, held));
        EXPECT_EQ(held, c.pic.thumb);
        ASSERT_TRUE(messages->Part(c.pic.digest, 1, held));
        EXPECT_EQ(held, c.pic.normal);
        // The notice names the picture by the record the upload was made under.
        auto sent = home->Published();
        ASSERT_EQ(sent.size(), ++published);
        uint32_t n = 0;
        const unsigned char* v = sent.back().SeekData(_Tag_Msg_Media, &n);
        CDriveTLV prepared(v, static_cast<int>(n));
        EXPECT_EQ(std::string(prepared.SeekString(kTagMsg_Md5)), c.pic.md5);
        v = prepared.SeekData(_Tag_Msg_Media, &n);
        ASSERT_EQ(n, 32u);
        uint8_t d[16];
        Msg_Tag_Digest(v, d);
        EXPECT_EQ(0, std::memcmp(d, c.pic.digest.data(), 16));
    }
}

TEST_F(MsgUploadTest, RefusedChunkFailsTheNoticeAndNothingIsPublished) {
    peer.On(_Ins_Chat_Set_Append, [](const PeerRequest&) { return PeerReply::Status(500); });
    EXPECT_EQ(Notice_With(Make_Picture(40, 70000, 9)).status, kStatusPhotoFailed);
    EXPECT_EQ(peer.Count_Ins(_Ins_Chat_Set_Append), 1);
    EXPECT_TRUE(home->Published().empty());
}

}  // namespace
