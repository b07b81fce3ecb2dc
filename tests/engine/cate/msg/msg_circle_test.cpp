#include <gtest/gtest.h>

#include "engine/gable/gable_message.h"
#include "engine/grive/grive_message.h"
#include "engine/main/engine_ins.h"
#include "engine/main/engine_looper.h"
#include "tests/engine/cate/msg/msg_peer_fixture.h"

namespace {

class MsgCircleTest : public MsgPeerTest {
protected:
    // The action of an event 53.
    static Record_AessageEx Action_Of(const MsgEvent& e) {
        Record_AessageEx a{};
        std::string outer = e.Records().empty() ? std::string() : e.Records().front();
        CDriveTLV t(reinterpret_cast<const unsigned char*>(outer.data()),
                    static_cast<int>(outer.size()));
        uint32_t n = 0;
        if (const unsigned char* v = t.SeekData(kTagMsg_Record, &n); v && n >= sizeof a)
            std::memcpy(&a, v, sizeof a);
        return a;
    }
    bool Wait_Action(uint64_t sendId, uint32_t status, Record_AessageEx* out = nullptr) {
        MsgEvent e;
        bool ok = Wait_Event(
            kNotify_Action,
            [&](const MsgEvent& ev) {
                Record_AessageEx a = Action_Of(ev);
                return a.nSendID == sendId && a.nStatus == status;
            },
            &e);
        if (ok && out) *out = Action_Of(e);
        return ok;
    }

    static CDriveTLV Like(uint64_t owner, uint64_t post, uint64_t sendId, uint32_t kind = 2,
                          uint32_t count = 1) {
        CDriveTLV t;
        t.AddLargeInt(kTagMsg_SendId, sendId);
        t.AddChar(kTagMsg_ActKind, static_cast<uint8_t>(kind));
        t.AddLargeInt(kTagMsg_MsgCode, post);
        t.AddInt(kTagMsg_Count, count);
        t.AddInt(kTagMsg_Zone, 2);
        t.AddChar(kTagMsg_Barb, 1);
        t.AddLargeInt(kTagMsg_Relate, owner);
        return t;
    }

    static constexpr uint64_t kPost = 1'700'000'000ull | (123ull << 32);
};

TEST_F(MsgCircleTest, AnActionIsPendingAtOnceThenSentWithTheServersCode) {
    Login_And_Open("velto2026", velto);
    const uint64_t id = 1'700'000'500'000'007ull;
    // A count beyond 21 bits keeps only its low bits on the wire.
    CDriveTLV t = Like(marlo, kPost, id, 2, (1u << 21) + 5);
    Answer a = Cmd(_Cmd_Msg_Set_Rank_Action, velto, &t);
    EXPECT_EQ(a.status, 0u);

    Record_AessageEx pending{}, sent{};
    ASSERT_TRUE(Wait_Action(id, kMsgSending, &pending));
    EXPECT_EQ(pending.Pending(), 1u);
    EXPECT_EQ(pending.nActCode, Gable_Local_Code(id));
    ASSERT_TRUE(Wait_Action(id, kMsgSent, &sent));
    EXPECT_EQ(sent.nCode, kPost);
    EXPECT_EQ(sent.nSender, velto);
    EXPECT_EQ(sent.Kind(), 2u);
    EXPECT_NE(sent.nActCode, Gable_Local_Code(id));  // the server's code
    EXPECT_NE(sent.nActCode, 0u);

    auto kept = circles->Actions(marlo);
    ASSERT_EQ(kept.size(), 1u);
    uint64_t word = Rec64(std::string(kept[0].begin(), kept[0].end()), 8);
    EXPECT_EQ((word >> 1) & 0x7F, 2u);
    EXPECT_EQ((word >> 11) & 0x1FFFFF, 5u);
    EXPECT_EQ(word >> 61, 2u);        // zone
    EXPECT_EQ((word >> 60) & 1, 1u);  // hook circle
    EXPECT_EQ(word & ~((0x7Full << 1) | (0x1FFFFFull << 11) | (0xFull << 60)), 0u);
    EXPECT_EQ(Rec64(std::string(kept[0].begin(), kept[0].end()), 24), velto);
    EXPECT_EQ(Rec64(std::string(kept[0].begin(), kept[0].end()), 32), id);
}

TEST_F(MsgCircleTest, ARefusedActionStaysFailedUntilItsResendUpdatesTheSameEntry) {
    Login_And_Open("velto2026", velto);
    const uint64_t id = 1'700'000'600'000'001ull;
    circles->Refuse_Actions(80);
    CDriveTLV t = Like(marlo, kPost, id);
    EXPECT_EQ(Cmd(_Cmd_Msg_Set_Rank_Action, velto, &t).status, 80u);
    Record_AessageEx failed{};
    ASSERT_TRUE(Wait_Action(id, kMsgFailed, &failed));
    EXPECT_EQ(failed.Pending(), 1u);
    EXPECT_TRUE(On_Looper(
        velto, [&](GTDMessage& store) { EXPECT_TRUE(store.SendBox_Table()->Get_Record(id)); }));

    circles->Refuse_Actions(0);
    CDriveTLV again;
    again.AddLargeInt(kTagMsg_SendId, id);
    again.AddLargeInt(kTagMsg_Relate, marlo);
    again.AddLargeInt(kTagMsg_MsgCode, kPost);
    EXPECT_EQ(Cmd(_Cmd_Msg_Resend_Rank_Action, velto, &again).status, 0u);
    ASSERT_TRUE(Wait_Action(id, kMsgSent));
    auto kept = circles->Actions(marlo);
    ASSERT_EQ(kept.size(), 1u);  // the refused one was not kept
    std::string rec(kept[0].begin(), kept[0].end());
    EXPECT_EQ(Rec64(rec, 32), id);  // the same send identifier
    uint64_t word = Rec64(rec, 8);
    EXPECT_EQ((word >> 1) & 0x7F, 2u);  // kind, zone and hook rebuilt from the send box
    EXPECT_EQ(word >> 61, 2u);
    EXPECT_EQ((word >> 60) & 1, 1u);
    EXPECT_TRUE(On_Looper(
        velto, [&](GTDMessage& store) { EXPECT_FALSE(store.SendBox_Table()->Get_Record(id)); }));

    // A resend of an action the send box does not hold sends nothing.
    int before = Count(_Ins_Chat_Set_Rank_Action);
    again.DeleteTag(kTagMsg_SendId);
    again.AddLargeInt(kTagMsg_SendId, id + 1);
    EXPECT_EQ(Cmd(_Cmd_Msg_Resend_Rank_Action, velto, &again).status, 0u);
    EXPECT_EQ(Count(_Ins_Chat_Set_Rank_Action), before);
}

TEST_F(MsgCircleTest, AGiftToAFriendGoesWithItsAccountAndWithoutOneIsNotSent) {
    Login_And_Open("velto2026", velto);
    const uint64_t id = 1'700'000'700'000'000ull;
    CDriveTLV none = Like(marlo, kPost, id, 1);
    EXPECT_EQ(Cmd(_Cmd_Msg_Set_Rank_Action, velto, &none).status, 0u);
    EXPECT_EQ(Count(_Ins_Gift_Ins_Friend), 0);
    ASSERT_TRUE(Wait_Action(id, kMsgSending));

    CDriveTLV gift = Like(marlo, kPost, id + 1, 1);
    gift.AddLargeInt(kTagMsg_Account, marlo);
    EXPECT_EQ(Cmd(_Cmd_Msg_Set_Rank_Action, velto, &gift).status, 0u);
    CDriveTLV body(Last(_Ins_Gift_Ins_Friend).body);
    EXPECT_EQ(body.SeekLargeInt(kTagMsg_Account), marlo);
    EXPECT_EQ(body.SeekLargeInt(kTagMsg_Relate), marlo);
    Record_AessageEx sent{};
    ASSERT_TRUE(Wait_Action(id + 1, kMsgSent, &sent));
    EXPECT_EQ(sent.nTarget, marlo);
}

}  // namespace
