#include <gtest/gtest.h>

#include <cstring>

#include "engine/bridge/TDEngineNames.h"
#include "share/drive/drive_clock.h"
#include "tests/engine/grive/message_fixture.h"

namespace {

constexpr uint64_t kDialogAck = 1ull << 48;
constexpr uint64_t kNumberAck = 1ull << 49;
constexpr uint64_t kQuiet = 1ull << 62;

class MessageAckTest : public MessageStoreTest {
protected:
    int Ack(uint64_t nCode, uint64_t nMs, uint64_t nBits, uint32_t nSub = 0) {
        uint8_t a[16];
        uint64_t w = nMs | nBits | (uint64_t{nSub} << 53);
        std::memcpy(a, &nCode, 8);
        std::memcpy(a + 8, &w, 8);
        return store_->Deal_Ack_Logic(a, sizeof a);
    }
};

TEST_F(MessageAckTest, EventsCarryTheirDataUnderTheRecordTag) {
    const char data[] = "payload";
    EXPECT_EQ(store_->Msg_Notify(50, data, sizeof data, 3), 1);
    EXPECT_EQ(store_->Msg_Notify(21, nullptr, 0, 3), 1);
    ASSERT_EQ(host_->Kinds(), (std::vector<uint32_t>{50, 21}));
    CDriveTLV t = host_->events[0].Tlv();
    uint32_t n = 0;
    const uint8_t* v = t.SeekData(_Tag_Data, &n);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(v), n), std::string(data, sizeof data));
    EXPECT_EQ(t.SeekChar(_Tag_Mark), 3);
    EXPECT_TRUE(host_->events[1].tlv.empty());
}

TEST_F(MessageAckTest, ARelatedAccountIsToldOnceOfNewDialogsUntilItIsShown) {
    host_->active = false;
    const char d[] = "dialog";
    EXPECT_EQ(store_->Msg_Notify(50, d, sizeof d, 0), 0);  // only dialogs pass
    ASSERT_EQ(store_->Msg_Notify(21, d, sizeof d, 0), 1);
    ASSERT_EQ(host_->events.size(), 1u);
    CDriveTLV t = host_->events[0].Tlv();
    EXPECT_EQ(t.SeekLargeInt(_Tag_User), kUser);
    EXPECT_EQ(t.SeekInt(_Tag_Class), 255u);
    EXPECT_EQ(t.SeekInt(_Tag_Relate_Mark), 1u);
    EXPECT_FALSE(t.SeekTLV(_Tag_Data));
    EXPECT_EQ(host_->User()->Select_Setting(kSetting_Relate_Mark), 1u);
    EXPECT_EQ(store_->Msg_Notify(21, d, sizeof d, 0), 0);  // already told
    EXPECT_EQ(store_->Msg_Notify(21, nullptr, 0, 0), 1);   // the list still shows the flag
    host_->mark = 0;                                       // the client switched to it
    EXPECT_EQ(store_->Msg_Notify(21, nullptr, 0, 0), 0);
    host_->relate = false;
    EXPECT_EQ(store_->Msg_Notify(21, d, sizeof d, 0), 0);
    EXPECT_EQ(host_->events.size(), 2u);
}

TEST_F(MessageAckTest, ADialogAcknowledgementUpdatesTheDialogAndPullsItsMessagesOnce) {
    const uint64_t peer = Code_Of(0, 77);
    ASSERT_EQ(Ack(peer, 4000, kDialogAck), 1);
    ASSERT_EQ(host_->Kinds(), std::vector<uint32_t>{kNotify_Dialog_Ack});
    ASSERT_EQ(host_->Cmds(), std::vector<uint32_t>{_Cmd_Msg_Get_Task});
    CDriveTLV t = host_->posts[0].Tlv();
    EXPECT_EQ(t.SeekLargeInt(_Tag_User), peer);
    EXPECT_EQ(t.SeekLargeInt(_Tag_Begin), 4000000u);
    EXPECT_EQ(t.SeekLargeInt(_Tag_End), ~0ull);

    log_.clear();
    EXPECT_EQ(Ack(peer, 4000, kDialogAck), 0);
    EXPECT_TRUE(Logged("无变化的抛弃此ack"));
    EXPECT_EQ(host_->posts.size(), 1u);

    // A quiet item pulls without telling the client, unless it is about the user.
    host_->events.clear();
    EXPECT_EQ(Ack(peer, 5000, kDialogAck | kQuiet), 1);
    EXPECT_TRUE(host_->events.empty());
    EXPECT_EQ(host_->posts.size(), 2u);
    EXPECT_EQ(Ack(kUser, 5000, kDialogAck | kQuiet), 1);
    EXPECT_EQ(host_->Kinds(), std::vector<uint32_t>{kNotify_Dialog_Ack});
}

TEST_F(MessageAckTest, NumberAcknowledgementsSetRedDotsAndPullMarks) {
    const uint64_t tides = Code_Of(31, 17);
    ASSERT_EQ(Ack(tides, 900, kNumberAck), 1);
    ASSERT_EQ(host_->Kinds(), std::vector<uint32_t>{kNotify_Setting});
    CDriveTLV s = host_->events[0].Tlv();
    EXPECT_EQ(s.SeekInt(_Tag_Eg_Key), kSetting_Show_Tide);
    EXPECT_EQ(s.SeekLargeInt(_Tag_Eg_Value), 1u);
    ASSERT_EQ(host_->Cmds(), std::vector<uint32_t>{_Cmd_Msg_Get_Rank_Mark});
    CDriveTLV p = host_->posts[0].Tlv();
    EXPECT_EQ(p.SeekLargeInt(_Tag_From), tides);
    EXPECT_EQ(p.SeekInt(_Tag_Zone), 1u);
    EXPECT_EQ(p.SeekInt(_Tag_Count), 10u);  // nothing stored yet: ask for a first page
    EXPECT_FALSE(p.SeekTLV(_Tag_Barb));

    // The same time again writes nothing new.
    EXPECT_EQ(store_->Set_Ack_Setting(kSetting_Show_Tide, 1, 900), 0);
    EXPECT_EQ(host_->events.size(), 1u);

    // Rooms only count when the setting moved; a stored mark means no first page.
    Cecord_Cycle_Mark m = Mark(Msg_Code(10), 6, 1, Code_Of(5, 2));
    store_->Deal_Mark(&m, sizeof m, 0, 1);
    EXPECT_EQ(Ack(Code_Of(5, 2), 50, kNumberAck), 1);
    EXPECT_EQ(Ack(Code_Of(5, 2), 50, kNumberAck), 0);
    ASSERT_EQ(host_->posts.size(), 2u);
    CDriveTLV r = host_->posts[1].Tlv();
    EXPECT_EQ(r.SeekInt(_Tag_Zone), 6u);
    EXPECT_FALSE(r.SeekTLV(_Tag_Count));

    // The hook circle is named by its flag.
    host_->posts.clear();
    EXPECT_EQ(Ack(Code_Of(31, 19), 60, kNumberAck), 1);
    ASSERT_FALSE(host_->posts.empty());
    CDriveTLV h = host_->posts.back().Tlv();
    EXPECT_EQ(h.SeekChar(_Tag_Barb), 1);
    EXPECT_FALSE(h.SeekTLV(_Tag_Zone));
}

TEST_F(MessageAckTest, SystemItemsAreHandledAtOnce) {
    EXPECT_EQ(Ack(Code_Of(31, 24), 1, 0, 1), 1);
    EXPECT_EQ(Ack(Code_Of(31, 16), 1, 0, 3), 1);
    EXPECT_EQ(Ack(Code_Of(31, 4), 1, 0, 7), 1);
    ASSERT_EQ(host_->Kinds(), (std::vector<uint32_t>{kNotify_System_Ack, kNotify_Setting}));
    EXPECT_EQ(host_->events[0].Tlv().SeekCharArray(_Tag_Data) != nullptr, true);
    EXPECT_EQ(host_->User()->Select_Setting(kSetting_Flag_8242), 1u);
    EXPECT_TRUE(host_->posts.empty());
    uint8_t shortItem[8] = {};
    EXPECT_EQ(store_->Deal_Ack_Logic(shortItem, sizeof shortItem), 0);
    EXPECT_EQ(store_->Deal_Ack_Logic(nullptr, 16), 0);
}

TEST_F(MessageAckTest, OtherTerminalLoginIsKeptAndToldAgainAtEntry) {
    ASSERT_EQ(store_->Set_Setting_Cmd(1, 1700000000), 1);
    ASSERT_EQ(host_->Kinds(), (std::vector<uint32_t>{kNotify_Login_Flag, kNotify_Dialog}));
    EXPECT_EQ(host_->events[0].Tlv().SeekChar(_Tag_Status), 1);
    const uint8_t* d = store_->Dialog_Table()->Get_Dialog(kUser);
    ASSERT_NE(d, nullptr);
    EXPECT_NE(reinterpret_cast<const Cecord_Dialog*>(d)->nTop, 0u);
    host_->events.clear();
    store_->Post_Setting_Cmd();
    ASSERT_EQ(host_->Kinds(), std::vector<uint32_t>{kNotify_Login_Flag});
    EXPECT_EQ(host_->events[0].Tlv().SeekChar(_Tag_Status), 1);
}

TEST_F(MessageAckTest, TheCleanUpGateOpensOncePerCodeAndUtcDay) {
    GTDUser* u = host_->User();
    EXPECT_EQ(GTDMessage::Check_Day_Change(kUser, u), 1);
    EXPECT_EQ(GTDMessage::Check_Day_Change(kUser, u), 0);
    EXPECT_EQ(GTDMessage::Check_Day_Change(kUser + 1, nullptr), 1);
    Drive_Clock_Advance_Ms(24ull * 3600 * 1000);
    EXPECT_EQ(GTDMessage::Check_Day_Change(kUser, u), 1);
    EXPECT_EQ(GTDMessage::Check_Day_Change(kUser, u), 0);
    EXPECT_NE(u->Select_Setting(kSetting_Clean_Day), 0u);
}

TEST_F(MessageAckTest, MessageTasksAreHandedOutOnceUntilOneFails) {
    CDriveTLV a;
    EXPECT_EQ(store_->Select_Msg_Task(&a), 0u);
    store_->Insert_MsgTask(11, 1, 2);
    store_->Insert_MsgTask(12, 3, 4);
    store_->Insert_MsgTask(11, 9, 9);  // already there
    ASSERT_EQ(store_->Select_Msg_Task(&a), 2u);
    auto got = Records(a);
    ASSERT_EQ(got.size(), 2u);
    Cecord_Msg_Task t;
    std::memcpy(&t, got[0].data(), sizeof t);
    EXPECT_EQ(t.nCode, 11u);
    EXPECT_EQ(t.nValueA, 1u);
    CDriveTLV b;
    EXPECT_EQ(store_->Select_Msg_Task(&b), 0u);
    EXPECT_EQ(store_->Failed_Msg_Task(12), 1);
    CDriveTLV c;
    ASSERT_EQ(store_->Select_Msg_Task(&c), 1u);
    std::memcpy(&t, Records(c)[0].data(), sizeof t);
    EXPECT_EQ(t.nCode, 12u);
    EXPECT_EQ(store_->Delete_MsgTask(12), 1);
    EXPECT_EQ(store_->Delete_MsgTask(12), 0);
}

}  // namespace
