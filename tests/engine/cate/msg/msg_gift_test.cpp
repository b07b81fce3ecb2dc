#include <gtest/gtest.h>

#include "engine/cate/friend/friend_main.h"
#include "engine/main/engine_ins.h"
#include "tests/engine/cate/msg/msg_peer_fixture.h"

namespace {

class MsgGiftTest : public MsgPeerTest {
protected:
    void SetUp() override {
        Friend_Install();
        MsgPeerTest::SetUp();
    }
    void TearDown() override {
        MsgPeerTest::TearDown();
        Engine_Register_Cate(15, nullptr);
    }
    // The contact-time refreshes the friends module sent, by the friend named.
    std::vector<uint64_t> Refreshed() {
        constexpr uint32_t kProtection = 7u << 21;
        std::vector<uint64_t> out;
        for (const PeerRequest& r : peer.Requests())
            if ((r.nIns & ~kProtection) == (_Ins_Friend_UpdateTime & ~kProtection))
                out.push_back(CDriveTLV(r.body).SeekLargeInt(_Tag_Friend));
        return out;
    }
};

TEST_F(MsgGiftTest, AFishGiftThatCannotGoOutIsStoredFailedWithTheCommandThatGaveIt) {
    Login_And_Open("velto2026", velto);
    const uint64_t id = 1'700'000'800'000'000ull;
    CDriveTLV t;
    t.AddLargeInt(kTagMsg_Targets, marlo);
    t.AddTLV(kTagMsg_Receivers, &marlo, 8);
    t.AddLargeInt(kTagMsg_SendId, id);
    t.AddInt(kTagMsg_Kind, 16);
    t.AddInt(kTagMsg_Part, 32);
    Answer a = Cmd(_Cmd_Msg_Send_Fish, velto, &t);
    EXPECT_EQ(a.status, kStatusFailed);

    MsgEvent e;
    ASSERT_TRUE(Wait_Event(
        kNotify_Chat,
        [&](const MsgEvent& ev) {
            auto r = ev.Records();
            return !r.empty() && Rec_Ext(r[0]).SeekInt(kTagMsg_MsgStatus) == kMsgFailed;
        },
        &e));
    std::string rec = e.Records().at(0);
    EXPECT_EQ(Rec64(rec, 48), id);
    EXPECT_EQ(Rec64(rec, 40), marlo);
    EXPECT_EQ((Rec64(rec, 8) >> 48) & 0xFF, 16u);
    EXPECT_TRUE(Rec64(rec, 8) & kFlagLocal);
    CDriveTLV ext = Rec_Ext(rec);
    EXPECT_EQ(ext.SeekInt(kTagMsg_Size), 20u);  // defaults the command lacked
    EXPECT_EQ(ext.SeekInt(kTagMsg_Flag), 1u);
    EXPECT_EQ(ext.SeekLargeInt(kTagMsg_Private), marlo);
}

TEST_F(MsgGiftTest, ASentChatMessageRefreshesTheContactTimeOfWhomItWentTo) {
    Login_And_Open("velto2026", velto);
    CDriveTLV t = Text_To(marlo, "hi", 1'700'000'900'000'000ull);
    ASSERT_EQ(Cmd(_Cmd_Msg_Set_Letter, velto, &t).status, 0u);
    ASSERT_TRUE(Advance_Until(*clock, [&] { return !Refreshed().empty(); }));
    EXPECT_EQ(Refreshed(), std::vector<uint64_t>{marlo});

    // A refused send refreshes nobody.
    CTDCode stranger(marlo);
    stranger.SetSerial(999);
    CDriveTLV lost = Text_To(stranger.GetData(), "lost", 1'700'000'900'000'001ull);
    EXPECT_NE(Cmd(_Cmd_Msg_Set_Letter, velto, &lost).status, 0u);
    CDriveTLV screen;
    screen.AddInt(kTagMsg_Screen, 1);
    Cmd(_Cmd_On_WhichDlg, velto, &screen);
    EXPECT_EQ(Refreshed(), std::vector<uint64_t>{marlo});
}

}  // namespace
