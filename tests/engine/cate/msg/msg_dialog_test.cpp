// Session operations of the message list on the device: the list thrown over the channel, a
// pin toggled and pushed, its time read back, the unread mark cleared, a session deleted.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/grive/grive_public.h"
#include "engine/grive/grive_shared.h"
#include "engine/main/engine_looper.h"
#include "share/drive/drive_lock.h"
#include "tests/engine/cate/msg/msg_peer_fixture.h"

namespace {

using MsgDialogTest = MsgPeerTest;

// A session event's dialog record: target code at 0, info word at 16, pin time at 20.
struct Dialog {
    uint64_t code = 0;
    uint32_t unread = 0, top = 0;
};
Dialog Dialog_Of(const MsgEvent& e) {
    Dialog d;
    const auto records = e.Records();
    if (records.empty()) return d;
    const std::string& r = records.front();
    if (r.size() < 32) return d;
    d.code = Rec64(r, 0);
    uint32_t info = 0, top = 0;
    std::memcpy(&info, r.data() + 16, 4);
    std::memcpy(&top, r.data() + 20, 4);
    d.unread = (info >> 5) & 0x7F;
    d.top = top;
    return d;
}

CDriveTLV Opr(uint8_t opr, uint64_t target) {
    CDriveTLV t;
    t.AddChar(_Tag_Part, opr);
    t.AddLargeInt(_Tag_User, target);
    return t;
}

TEST_F(MsgDialogTest, SessionsAreListedPinnedClearedAndDeleted) {
    messages->Deliver(marlo, velto, "hello");
    Login_And_Open("velto2026", velto);
    auto ofMarlo = [&](const MsgEvent& e) { return Dialog_Of(e).code == marlo; };
    ASSERT_TRUE(Wait_Event(kNotify_Dialog, ofMarlo));
    const size_t before = Channel_Events(kNotify_Dialog).size();

    // The list: answered, then each stored session of level 0 as its own event.
    CDriveTLV list;
    list.AddInt(_Tag_Level, 0);
    EXPECT_EQ(Cmd(_Cmd_Msg_Operator_Dialog, velto, &list).status, 0u);
    ASSERT_TRUE(Wait_Event(kNotify_Dialog, ofMarlo, nullptr, true));
    ASSERT_TRUE(Real_Wait_For([&] { return Channel_Events(kNotify_Dialog).size() > before; },
                              std::chrono::seconds(5)));
    EXPECT_NE(Dialog_Of(Channel_Events(kNotify_Dialog).back()).unread, 0u);

    // Pin: pushed with a pin time, which reads back; a second toggle unpins.
    CDriveTLV pin = Opr(1, marlo);
    EXPECT_EQ(Cmd(_Cmd_Msg_Operator_Dialog, velto, &pin).status, 0u);
    ASSERT_TRUE(Wait_Event(
        kNotify_Dialog, [&](const MsgEvent& e) { return ofMarlo(e) && Dialog_Of(e).top != 0; },
        nullptr, true));
    CDriveTLV ask = Opr(6, marlo);
    Answer a = Cmd(_Cmd_Msg_Operator_Dialog, velto, &ask);
    EXPECT_NE(a.Tlv().SeekInt(_Tag_Time), 0u);
    EXPECT_EQ(Cmd(_Cmd_Msg_Operator_Dialog, velto, &pin).status, 0u);
    a = Cmd(_Cmd_Msg_Operator_Dialog, velto, &ask);
    EXPECT_EQ(a.Tlv().SeekInt(_Tag_Time), 0u);

    // Clear the unread mark: the next listing shows it cleared.
    CDriveTLV read = Opr(3, marlo);
    EXPECT_EQ(Cmd(_Cmd_Msg_Operator_Dialog, velto, &read).status, 0u);
    const size_t seen = Channel_Events(kNotify_Dialog).size();
    EXPECT_EQ(Cmd(_Cmd_Msg_Operator_Dialog, velto, &list).status, 0u);
    ASSERT_TRUE(Real_Wait_For([&] { return Channel_Events(kNotify_Dialog).size() > seen; },
                              std::chrono::seconds(5)));
    EXPECT_EQ(Dialog_Of(Channel_Events(kNotify_Dialog).back()).unread, 0u);

    // Delete: the deletion is announced and the list no longer holds it.
    CDriveTLV del = Opr(128, marlo);
    EXPECT_EQ(Cmd(_Cmd_Msg_Operator_Dialog, velto, &del).status, 0u);
    ASSERT_TRUE(Wait_Event(
        kNotify_Dialog_Deleted,
        [&](const MsgEvent& e) {
            auto r = e.Records();
            if (r.empty()) return false;
            CDriveTLV inner(reinterpret_cast<const unsigned char*>(r[0].data()),
                            static_cast<int>(r[0].size()));
            return inner.SeekLargeInt(_Tag_Code) == marlo;
        },
        nullptr, true));
    const size_t after = Channel_Events(kNotify_Dialog).size();
    EXPECT_EQ(Cmd(_Cmd_Msg_Operator_Dialog, velto, &list).status, 0u);
    EXPECT_EQ(Channel_Events(kNotify_Dialog).size(), after);
}

// The working record names `vice` as its first vice account; `hidden` says its related
// accounts are not served.
void Set_Vice(uint64_t vice, bool hidden) {
    GTDPublic* pub = GTD_Public();
    ASSERT_NE(pub, nullptr);
    CTDAutoLock g(pub->Mutex(0));
    Cecord_Account* w = pub->Account()->Select_Working();
    ASSERT_NE(w, nullptr);
    Cecord_Account rec = *w;
    std::memcpy(rec.aData, &vice, 8);
    rec.nHidden = hidden ? (rec.nHidden | 1u) : (rec.nHidden & ~1u);
    ASSERT_NE(pub->Account()->Update_Working(&rec), 0);
}

// Only the list of entry 0, and only while the working record serves related accounts, has
// each of them send its summary; the related account's looper sends it, in order.
TEST_F(MsgDialogTest, TheMainListAsksEachServedRelatedAccountForItsSummary) {
    Login_And_Open("velto2026", velto);
    ASSERT_NE(CEngLooper::Open_Looper(nullptr, marlo), nullptr);
    ASSERT_TRUE(On_Looper(marlo, [&](GTDMessage&) {
        CEngLooper* other = CEngLooper::Find_Looper(marlo);
        other->m_nRelate = 1;      // its messages are announced
        other->m_nRelateMark = 1;  // and it has new ones
    }));
    auto summaries = [&] {
        int n = 0;
        for (const MsgEvent& e : Channel_Events(kNotify_Dialog)) {
            CDriveTLV t = e.Tlv();
            n += t.SeekLargeInt(_Tag_Code) == marlo && t.SeekLargeInt(_Tag_User) == marlo &&
                 t.SeekInt(_Tag_Class) == 255;
        }
        return n;
    };
    CDriveTLV main, other_entry;
    main.AddInt(_Tag_Level, 0);
    other_entry.AddInt(_Tag_Level, 2);

    Set_Vice(marlo, true);
    EXPECT_EQ(Cmd(_Cmd_Msg_Operator_Dialog, velto, &main).status, 0u);
    Set_Vice(marlo, false);
    EXPECT_EQ(Cmd(_Cmd_Msg_Operator_Dialog, velto, &other_entry).status, 0u);
    EXPECT_EQ(Cmd(_Cmd_Msg_Operator_Dialog, velto, &main).status, 0u);
    ASSERT_TRUE(Real_Wait_For([&] { return summaries() >= 1; }, std::chrono::seconds(5)));
    // The other account's looper works in order: an earlier request would have come first.
    EXPECT_EQ(summaries(), 1);
}

}  // namespace
