#include <gtest/gtest.h>

#include "engine/gable/gable_message.h"
#include "engine/main/engine_ins.h"
#include "tests/engine/cate/msg/msg_peer_fixture.h"

namespace {

class MsgHistoryTest : public MsgPeerTest {
protected:
    int Pulls() {
        constexpr uint32_t kProtection = 7u << 21;
        int n = 0;
        for (const PeerRequest& r : peer.Requests()) {
            uint32_t ins = r.nIns & ~kProtection;
            if (ins == (_Ins_Msg_Get_Owner & ~kProtection) ||
                ins == (_Ins_Msg_Get_Guest & ~kProtection))
                ++n;
        }
        return n;
    }
    // Logs velto in and has three texts from marlo pulled and stored, one by one.
    void Three_From_Marlo() {
        Login_And_Open("velto2026", velto);
        for (const char* s : {"one", "two", "three"}) {
            std::string text = s;
            messages->Deliver(marlo, velto, text);
            ASSERT_TRUE(Wait_Event(
                kNotify_History,
                [&](const MsgEvent& e) {
                    for (const std::string& r : e.Records())
                        if (Rec_Text(r) == text) return true;
                    return false;
                },
                nullptr, true));
        }
    }
    // A command on the same looper: whatever an earlier one posted has run before it answers.
    void Barrier() {
        CDriveTLV t;
        t.AddInt(kTagMsg_Screen, 1);
        Cmd(_Cmd_On_WhichDlg, velto, &t);
    }
    Answer Dialog(uint64_t conv, uint8_t mode, uint32_t entry = 0) {
        CDriveTLV t;
        t.AddLargeInt(kTagMsg_Conversation, conv);
        t.AddChar(kTagMsg_DlgMode, mode);
        t.AddInt(kTagMsg_Percent, entry);
        return Cmd(_Cmd_Msg_Operator_Dialog, velto, &t);
    }
    static Cecord_Dialog Head_Of(const MsgEvent& e) {
        Cecord_Dialog h{};
        auto r = e.Records();
        if (!r.empty() && r[0].size() >= sizeof h) std::memcpy(&h, r[0].data(), sizeof h);
        return h;
    }
};

TEST_F(MsgHistoryTest, OpeningAConversationLoadsItsHistoryAndPullsOnlyWhenOpenedOnTheNewest) {
    Three_From_Marlo();
    Answer missing = Cmd(_Cmd_Msg_Select_Target, velto);
    EXPECT_EQ(missing.status, kStatusNoMediaTag);

    int pulls = Pulls();
    CDriveTLV newest;
    newest.AddLargeInt(kTagMsg_Conversation, marlo);
    Answer a = Cmd(_Cmd_Msg_Select_Target, velto, &newest);
    EXPECT_EQ(a.status, 0u);
    EXPECT_EQ(a.Tlv().SeekInt(kTagMsg_Count), 3u);
    ASSERT_TRUE(Advance_Until(*clock, [&] { return Pulls() > pulls; }));

    Barrier();
    pulls = Pulls();
    CDriveTLV older = newest;
    older.AddInt(kTagMsg_Time, 2'000'000'000u);
    older.AddInt(kTagMsg_Count, 2);
    a = Cmd(_Cmd_Msg_Select_Target, velto, &older);
    EXPECT_EQ(a.Tlv().SeekInt(kTagMsg_Count), 2u);
    Barrier();
    EXPECT_EQ(Pulls(), pulls);
}

TEST_F(MsgHistoryTest, PinningTogglesAndIsReportedAndDeletingTakesTheMessagesWithIt) {
    Three_From_Marlo();
    ASSERT_EQ(Dialog(marlo, 1).status, 0u);
    MsgEvent pinned;
    ASSERT_TRUE(Wait_Event(
        kNotify_Dialog,
        [&](const MsgEvent& e) { return Head_Of(e).nCode == marlo && Head_Of(e).nTop; }, &pinned));
    Answer top = Dialog(marlo, 6);
    EXPECT_EQ(top.Tlv().SeekInt(kTagMsg_Time), Head_Of(pinned).nTop);
    Dialog(marlo, 1);
    EXPECT_EQ(Dialog(marlo, 6).Tlv().SeekInt(kTagMsg_Time), 0u);

    // Asking the pin time of a conversation without dialog makes an empty one.
    CTDCode nobody(marlo);
    nobody.SetSerial(4242);
    Answer fresh = Dialog(nobody.GetData(), 6);
    EXPECT_EQ(fresh.status, 0u);
    EXPECT_TRUE(fresh.Tlv().SeekTLV(kTagMsg_Time));
    EXPECT_EQ(fresh.Tlv().SeekInt(kTagMsg_Time), 0u);

    EXPECT_EQ(Dialog(marlo, 0x80).status, 0u);
    CDriveTLV open;
    open.AddLargeInt(kTagMsg_Conversation, marlo);
    open.AddInt(kTagMsg_Time, 2'000'000'000u);
    EXPECT_EQ(Cmd(_Cmd_Msg_Select_Target, velto, &open).Tlv().SeekInt(kTagMsg_Count), 0u);
}

TEST_F(MsgHistoryTest, TheListOfAnEntrySendsItsDialogsAsOtherEntryEvents) {
    Three_From_Marlo();
    ASSERT_EQ(Dialog(marlo, 0, 2).status, 0u);
    ASSERT_EQ(Dialog(0, 0, 2).status, 0u);
    MsgEvent e;
    ASSERT_TRUE(Wait_Event(
        kNotify_Dialog_Other, [&](const MsgEvent& ev) { return Head_Of(ev).nCode == marlo; }, &e));
    EXPECT_EQ(Head_Of(e).Class(), 2u);
}

TEST_F(MsgHistoryTest, AnExtensionEditReplacesOnlyTheNamedTags) {
    Three_From_Marlo();
    // The stored copy of the first text, as the pull delivered it.
    std::string stored;
    for (const MsgEvent& e : Channel_Events(kNotify_History))
        for (const std::string& r : e.Records())
            if (Rec_Text(r) == "one") stored = r;
    ASSERT_FALSE(stored.empty());
    uint64_t code = Rec64(stored, 0);

    CDriveTLV values;
    values.AddString(kTagMsg_Text, "edited");
    values.AddInt(kTagMsg_MsgStatus, 0x1234);
    CDriveTLV t;
    t.AddInt(kTagMsg_TableKind, 0);
    t.AddLargeInt(kTagMsg_Conversation, marlo);
    t.AddLargeInt(kTagMsg_Code, code);
    t.AddLargeInt(kTagMsg_Related, 0);
    t.AddShort(kTagMsg_EgKey, kTagMsg_Text);
    t.AddShort(kTagMsg_EgKey, 0x7777);  // not among the values: left alone
    t.AddTLV(kTagMsg_Ext, values.GetBuf(), values.GetLen());
    Cmd(_Cmd_Msg_Update, velto, &t);

    CDriveTLV read;
    read.AddLargeInt(kTagMsg_Account, marlo);
    read.AddLargeInt(kTagMsg_Code, code);
    Answer a = Cmd(_Cmd_Msg_Read, velto, &read);
    uint32_t n = 0;
    CDriveTLV answer = a.Tlv();
    const unsigned char* v = answer.SeekData(kTagMsg_Record, &n);
    ASSERT_TRUE(v);
    std::string rec(reinterpret_cast<const char*>(v), n);
    EXPECT_EQ(Rec_Text(rec), "edited");
    EXPECT_EQ(Rec_Ext(rec).SeekInt(kTagMsg_MsgStatus), kMsgReceived);
}

TEST_F(MsgHistoryTest, ADialogRecordIsStoredOnlyWhenOneIsGiven) {
    Three_From_Marlo();
    EXPECT_EQ(Cmd(_Cmd_Msg_Update_Dialog, velto).status, kStatusFailed);
    Cecord_Dialog h{};
    h.nCode = marlo;
    h.nTop = 1234;
    CDriveTLV t;
    t.AddTLV(kTagMsg_Record, &h, sizeof h);
    t.AddChar(kTagMsg_Flag, 1);
    EXPECT_EQ(Cmd(_Cmd_Msg_Update_Dialog, velto, &t).status, 0u);
    EXPECT_EQ(Dialog(marlo, 6).Tlv().SeekInt(kTagMsg_Time), 1234u);
}

TEST_F(MsgHistoryTest, AHistoryGapIsPulledAndItsOutcomeReported) {
    Three_From_Marlo();
    const uint64_t gap = 1'600'000'000ull;
    CDriveTLV t;
    t.AddLargeInt(kTagMsg_Code, gap);
    t.AddLargeInt(kTagMsg_Conversation, marlo);
    t.AddLargeInt(kTagMsg_Begin, 0);
    t.AddLargeInt(kTagMsg_End, 0);
    Cmd(_Cmd_Msg_Get_Dummy, velto, &t);
    MsgEvent e;
    ASSERT_TRUE(Wait_Event(
        kNotify_Msg_Status, [&](const MsgEvent& ev) { return ev.Tlv().SeekTLV(kTagMsg_Record); },
        &e));
    std::string body = e.Records().at(0);
    CDriveTLV status(reinterpret_cast<const unsigned char*>(body.data()),
                     static_cast<int>(body.size()));
    EXPECT_EQ(status.SeekLargeInt(kTagMsg_Code), gap);
    EXPECT_EQ(status.SeekInt(kTagMsg_Status), 0u);
}

}  // namespace
