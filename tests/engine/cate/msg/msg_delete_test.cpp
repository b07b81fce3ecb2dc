// Deleting, revoking, clearing and trimming messages through the engine and the peer.
#include <gtest/gtest.h>

#include <set>

#include "engine/grive/grive_message.h"
#include "engine/grive/grive_msgproc.h"
#include "engine/main/engine_ins.h"
#include "engine/main/engine_looper.h"
#include "tests/engine/cate/msg/msg_peer_fixture.h"

namespace {

class MsgDeleteTest : public MsgPeerTest {
protected:
    // Sends a text to marlo and waits until it is stored as sent; its server code.
    uint64_t Send_Text(const std::string& text, uint64_t id) {
        CDriveTLV t = Text_To(marlo, text, id);
        Answer a = Cmd(_Cmd_Msg_Set_Letter, velto, &t);
        EXPECT_EQ(a.status, 0u);
        uint64_t code = a.Tlv().SeekLargeInt(kTagMsg_Code);
        EXPECT_TRUE(Wait_Event(kNotify_Chat, [&](const MsgEvent& e) {
            auto r = e.Records();
            return !r.empty() && Rec64(r[0], 0) == code &&
                   Rec_Ext(r[0]).SeekInt(kTagMsg_MsgStatus) == kMsgSent;
        }));
        return code;
    }
    Answer Delete(uint64_t code, uint64_t conversation, const std::map<uint16_t, uint8_t>& opts) {
        CDriveTLV t;
        t.AddLargeInt(kTagMsg_MsgCode, code);
        t.AddLargeInt(kTagMsg_Targets, conversation);
        t.AddChar(kTagMsg_Circle, 0);
        for (auto [tag, v] : opts) t.AddChar(tag, v);
        return Cmd(_Cmd_Msg_Del_Msg, velto, &t);
    }
    // Stored chat records of a conversation: {messages, history-gap placeholders}, counted on
    // the looper's thread behind whatever it still has to store.
    std::pair<int, int> Stored(uint64_t conversation) {
        std::pair<int, int> n{0, 0};
        EXPECT_TRUE(On_Looper(velto, [&](GTDMessage& store) {
            Gable_Message* t = store.Load_Table(0, conversation);
            if (!t) return;
            t->Set_Cache_Code(conversation);
            for (uint8_t* r = t->Seek_First(0); r; r = t->Seek_Next()) {
                if (t->Cur().nFrom != conversation) continue;
                ++(t->Cur().nClass == MsgClassDummy ? n.second : n.first);
            }
        }));
        return n;
    }
    // Empty dialog headers (kind 21) sent for a conversation, by their flag word.
    int Empty_Dialogs(uint64_t conversation, uint32_t flag) {
        int n = 0;
        for (const MsgEvent& e : Channel_Events(kNotify_Dialog)) {
            std::string d = e.Records().empty() ? std::string() : e.Records()[0];
            if (d.size() == 32 && Rec64(d, 0) == conversation &&
                static_cast<uint32_t>(Rec64(d, 8)) == flag)
                ++n;
        }
        return n;
    }
    // Waits until the pulls have brought `n` texts from marlo.
    bool Received(size_t n) {
        auto done = [&] {
            std::set<std::string> got;
            for (const MsgEvent& e : Channel_Events(kNotify_History))
                for (const std::string& r : e.Records())
                    if (Rec64(r, 24) == marlo && Rec_Text(r).rfind("old", 0) == 0)
                        got.insert(Rec_Text(r));
            return got.size() >= n;
        };
        // The pushes and pulls need no timer: give a loaded machine real time first.
        return Real_Wait_For(done, std::chrono::seconds(15)) || Advance_Until(*clock, done);
    }
};

TEST_F(MsgDeleteTest, ARevokedTextLeavesTheServerAndStaysAsItsNotice) {
    Login_And_Open("velto2026", velto);
    uint64_t code = Send_Text("oops", 1'700'000'000'000'001ull);
    ASSERT_EQ(messages->Count(velto, marlo), 1u);
    ASSERT_EQ(Delete(code, marlo, {{kTagMsg_Mode, 1}}).status, 0u);
    EXPECT_EQ(messages->Count(velto, marlo), 0u);
    MsgEvent e;
    ASSERT_TRUE(Wait_Event(
        kNotify_Chat,
        [&](const MsgEvent& ev) {
            auto r = ev.Records();
            return !r.empty() && Rec64(r[0], 0) == code && (Rec64(r[0], 8) >> 56) == MsgTypeDelete;
        },
        &e));
    std::string notice = e.Records()[0];
    EXPECT_EQ(Rec_Text(notice), "您撤回了一条消息");
    EXPECT_FALSE(Rec64(notice, 8) & kFlagMedia);
    EXPECT_EQ(Stored(marlo).first, 1);

    // A revoke the server refuses changes nothing here.
    EXPECT_EQ(Delete(code + 1, marlo, {{kTagMsg_Mode, 1}}).status, kStatusFailed);
    EXPECT_EQ(Stored(marlo).first, 1);
}

TEST_F(MsgDeleteTest, LocalDeletesNeverAskTheServerAndKeepTheDialogTrue) {
    Login_And_Open("velto2026", velto);
    uint64_t first = Send_Text("first", 1'700'000'000'000'001ull);
    uint64_t second = Send_Text("second", 1'700'000'000'000'002ull);
    struct Case {
        const char* name;
        uint64_t code;
        std::map<uint16_t, uint8_t> opts;
        uint32_t status;
        int left;
    };
    const Case cases[] = {
        {"an unknown revoke mode is refused", second, {{kTagMsg_Mode, 2}}, kStatusFailed, 2},
        {"the newest goes; the one before it stands in the dialog",
         second,
         {{kTagMsg_Flag, 1}},
         0,
         1},
        {"the last one goes; the dialog is emptied", first, {{kTagMsg_Mode, 0}}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Delete(c.code, marlo, c.opts).status, c.status);
        EXPECT_EQ(Stored(marlo).first, c.left);
    }
    EXPECT_EQ(peer.Count_Ins(_Ins_Msg_Delete_Message), 0);
    EXPECT_EQ(messages->Count(velto, marlo), 2u);
    EXPECT_EQ(Empty_Dialogs(marlo, 0x201), 1);
}

TEST_F(MsgDeleteTest, ClearingHidesEachVisibleDialogOnceAndEmptiesTheChats) {
    Login_And_Open("velto2026", velto);
    Send_Text("hello", 1'700'000'000'000'001ull);
    ASSERT_EQ(Cmd(_Cmd_Msg_Clear, velto).status, 0u);
    ASSERT_EQ(Cmd(_Cmd_Msg_Clear, velto).status, 0u);
    int cleared = 0;
    for (const MsgEvent& e : Channel_Events(kNotify_Dialog_Deleted))
        if (e.Tlv().SeekLargeInt(_Tag_Code) == marlo) ++cleared;
    EXPECT_EQ(cleared, 1);
    EXPECT_EQ(Stored(marlo).first, 0);
}

TEST_F(MsgDeleteTest, DeletingATargetTakesItsChatsAndEveryCircle) {
    Login_And_Open("velto2026", velto);
    Send_Text("one", 1'700'000'000'000'001ull);
    Send_Text("two", 1'700'000'000'000'002ull);
    CDriveTLV t;
    t.AddLargeInt(kTagMsg_Conversation, marlo);
    t.AddInt(kTagMsg_Zone, 0xFFFFFFFFu);
    Answer a = Cmd(_Cmd_Msg_Del_Target, velto, &t);
    EXPECT_EQ(a.status, 0u);
    EXPECT_EQ(a.Tlv().SeekInt(kTagMsg_Count), 2u);
    EXPECT_EQ(Stored(marlo).first, 0);
    EXPECT_EQ(messages->Count(velto, marlo), 2u);  // the server's copies stay
}

TEST_F(MsgDeleteTest, TrimmingDeletesOnlyOldMessagesBeyondTheKeptNumber) {
    Login_And_Open("velto2026", velto);
    // A second apart, so each trimming run's placeholder has a second of its own.
    // Each text is pulled before the clock moves on: a pull still running when the wall clock
    // jumps would take the later time as seen and pass over the next announcement.
    for (int i = 0; i < 25; ++i) {
        messages->Deliver(marlo, velto, "old" + std::to_string(i));
        ASSERT_TRUE(Received(size_t(i) + 1));
        clock->setWallNow(clock->wallNow() + std::chrono::seconds(1));
    }
    // Two days later 25 more arrive; only the first 25 are older than a day.
    clock->setWallNow(clock->wallNow() + std::chrono::hours(48));
    for (int i = 0; i < 25; ++i) messages->Deliver(marlo, velto, "old-new" + std::to_string(i));
    ASSERT_TRUE(Received(50));
    ASSERT_EQ(Stored(marlo), std::make_pair(50, 0));

    auto trim = [&](uint32_t keep) {
        CDriveTLV t;
        t.AddInt(kTagMsg_Count, keep);
        t.AddLargeInt(kTagMsg_Targets, marlo);
        return Cmd(_Cmd_Msg_Msg_Obsolete, velto, &t).status;
    };
    EXPECT_EQ(trim(60), 0u);
    EXPECT_EQ(Stored(marlo), std::make_pair(50, 0));
    EXPECT_EQ(trim(30), 0u);
    EXPECT_EQ(Stored(marlo), std::make_pair(30, 1));
    // Keeping fewer takes only what is older than a day; the new placeholder reaches further
    // back than the old one, which goes with the trimmed messages.
    EXPECT_EQ(trim(10), 0u);
    EXPECT_EQ(Stored(marlo), std::make_pair(25, 1));
}

TEST_F(MsgDeleteTest, SendBoxCommandsAnswerOnAnEmptyBoxAndRefuseAMissingEntry) {
    Login_And_Open("velto2026", velto);
    CDriveTLV count;
    count.AddInt(kTagMsg_Zone, 0);
    Answer c = Cmd(_Cmd_Msg_Count_SendBox, velto, &count);
    EXPECT_EQ(c.status, 0u);
    EXPECT_EQ(c.Tlv().SeekInt(kTagMsg_Count), 0u);
    CDriveTLV load;
    load.AddInt(kTagMsg_Count, 10);
    EXPECT_EQ(Cmd(_Cmd_Msg_Load_SendBox, velto, &load).status, 0u);
    CDriveTLV one;
    one.AddChar(kTagMsg_Flag, 2);
    one.AddLargeInt(kTagMsg_SendId, 42);
    EXPECT_EQ(Cmd(_Cmd_Msg_Del_SendBox, velto, &one).status, kStatusFailed);
    CDriveTLV other;
    other.AddChar(kTagMsg_Flag, 7);
    EXPECT_EQ(Cmd(_Cmd_Msg_Del_SendBox, velto, &other).status, 0u);
}

}  // namespace
