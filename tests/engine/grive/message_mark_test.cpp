#include <gtest/gtest.h>

#include <cstring>

#include "engine/bridge/TDEngineNames.h"
#include "tests/engine/grive/message_fixture.h"

namespace {

class MessageMarkTest : public MessageStoreTest {
protected:
    Cecord_Cycle_Mark Stored(uint32_t nCycle, uint64_t nCode, int32_t nHook = 0,
                             uint64_t nFrom = 0) {
        Cecord_Cycle_Mark m{};
        m.nCode = nCode;
        Gable_Cycle_Mark* t = store_->Load_Mark_Table(nCycle, nHook, nFrom);
        if (!t || !t->Get_Mark(&m)) m.nCode = 0;
        return m;
    }
    static Cecord_Cycle_Mark Event_Mark(const Recorded& r) {
        CDriveTLV t = r.Tlv();
        uint32_t n = 0;
        const uint8_t* v = t.SeekData(_Tag_Data, &n);
        Cecord_Cycle_Mark m{};
        if (v && n == sizeof m) std::memcpy(&m, v, sizeof m);
        return m;
    }
};

TEST_F(MessageMarkTest, ServerMarksMergeOnlyWhenNewer) {
    Cecord_Cycle_Mark m = Mark(Msg_Code(100), 0, 5);
    m.nFlag |= 2;  // noted
    ASSERT_EQ(store_->Deal_Mark(&m, sizeof m, 1, 1), 1);
    Cecord_Cycle_Mark same = Mark(Msg_Code(100), 0, 5);
    host_->events.clear();
    EXPECT_EQ(store_->Deal_Mark(&same, sizeof same, 1, 1), 0);
    EXPECT_TRUE(host_->events.empty());
    Cecord_Cycle_Mark newer = Mark(Msg_Code(100), 0, 6);
    newer.nRecvTime = 0;
    ASSERT_EQ(store_->Deal_Mark(&newer, sizeof newer, 1, 1), 1);
    Cecord_Cycle_Mark s = Stored(0, Msg_Code(100));
    EXPECT_TRUE(s.Note());
    EXPECT_EQ(s.nOrderTime, 6u);
    EXPECT_EQ(s.nRecvTime, m.nRecvTime);
    EXPECT_EQ(host_->Kinds(), std::vector<uint32_t>{kNotify_Mark});
    Cecord_Cycle_Mark shortMark = Mark(Msg_Code(101), 0, 1);
    EXPECT_EQ(store_->Deal_Mark(&shortMark, 40, 1, 1), 0);
    EXPECT_EQ(Stored(0, Msg_Code(101)).nCode, 0u);
}

TEST_F(MessageMarkTest, DeletedMarksRemoveKnownPostsAndAreDroppedOtherwise) {
    const uint64_t work = Code_Of(2, 1);
    Cecord_Cycle_Mark gone = Mark(Msg_Code(200), 2, 9, work);
    gone.nFlag |= 1u << 8;
    EXPECT_EQ(store_->Deal_Mark(&gone, sizeof gone, 1, 1), 0);
    EXPECT_TRUE(host_->posts.empty());

    Cecord_Cycle_Mark m = Mark(Msg_Code(200), 2, 1, work);
    store_->Deal_Mark(&m, sizeof m, 0, 1);
    ASSERT_EQ(store_->Deal_Mark(&gone, sizeof gone, 1, 1), 1);
    EXPECT_EQ(Stored(2, Msg_Code(200)).nCode, 0u);
    ASSERT_EQ(host_->Cmds(), std::vector<uint32_t>{_Cmd_Msg_Del_Msg});
    CDriveTLV t = host_->posts[0].Tlv();
    EXPECT_EQ(t.SeekLargeInt(_Tag_Msg_Main), Msg_Code(200));
    EXPECT_EQ(t.SeekLargeInt(_Tag_From), work);
    EXPECT_EQ(t.SeekInt(_Tag_Msg_Delete), 1u);
    EXPECT_EQ(t.SeekInt(_Tag_Zone), 2u);
    EXPECT_EQ(t.SeekInt(_Tag_Mark), 1u);
}

TEST_F(MessageMarkTest, ARankingMarkOnAFriendsPostStaysAFriendsMark) {
    Cecord_Cycle_Mark m = Mark(Msg_Code(300), 0, 1);
    store_->Deal_Mark(&m, sizeof m, 0, 1);
    Cecord_Cycle_Mark rank = Mark(Msg_Code(300), 7, 2);
    ASSERT_EQ(store_->Deal_Mark(&rank, sizeof rank, 1, 1), 1);
    EXPECT_EQ(Stored(0, Msg_Code(300)).Cycle(), 0u);
    ASSERT_EQ(host_->events.size(), 1u);
    EXPECT_EQ(Event_Mark(host_->events[0]).Cycle(), 7u);
}

TEST_F(MessageMarkTest, PagesTakeMarksOnTheAskedSideAndStampThem) {
    for (uint32_t s = 1; s <= 6; ++s) {
        Cecord_Cycle_Mark m = Mark(Msg_Code(1000 * s), 0, 1);
        store_->Deal_Mark(&m, sizeof m, 0, 1);
    }
    Cecord_Cycle_Mark hidden = Mark(Msg_Code(6500), 0, 1);
    hidden.nFlag |= 2u << 8;
    store_->Deal_Mark(&hidden, sizeof hidden, 0, 1);
    CDriveTLV a;
    const uint64_t from = 2000ull * 1000000;
    ASSERT_EQ(store_->Select_Mark(&a, 0, 0, 0, from, 1, 3, 0), 3u);
    auto got = Records(a);
    ASSERT_EQ(got.size(), 3u);
    for (auto& r : got) {
        Cecord_Cycle_Mark m;
        std::memcpy(&m, r.data(), sizeof m);
        EXPECT_GT(m.Time_Us(), from);
        EXPECT_EQ(m.Del(), 0u);
        EXPECT_GT(Stored(0, m.nCode).nShown, 1000000u);
    }
    CDriveTLV older;
    EXPECT_EQ(store_->Select_Mark(&older, 0, 0, 0, from, 0, 10, 0), 1u);
    // Another circle's query sees none of them.
    CDriveTLV work;
    EXPECT_EQ(store_->Select_Mark(&work, 2, 0, 0, 0, 1, 10, 0), 0u);
}

TEST_F(MessageMarkTest, CleanUpKeepsTheNewestMarks) {
    for (uint32_t s = 1; s <= 5; ++s) {
        Cecord_Cycle_Mark m = Mark(Msg_Code(100 * s), 0, 1);
        store_->Deal_Mark(&m, sizeof m, 0, 1);
    }
    CDriveTLV none;
    EXPECT_EQ(store_->Select_Mark_For_Clear(&none, 5, 0, 0, 0, ~0ull), 0u);
    CDriveTLV a;
    ASSERT_EQ(store_->Select_Mark_For_Clear(&a, 2, 0, 0, 0, ~0ull), 3u);
    std::vector<uint64_t> codes;
    for (auto& r : Records(a)) {
        Cecord_Cycle_Mark m;
        std::memcpy(&m, r.data(), sizeof m);
        codes.push_back(m.nCode);
    }
    EXPECT_EQ(codes, (std::vector<uint64_t>{Msg_Code(100), Msg_Code(200), Msg_Code(300)}));
    // Marks shown after the age limit stay.
    CDriveTLV b;
    EXPECT_EQ(store_->Select_Mark_For_Clear(&b, 2, 0, 0, 0, 250), 2u);
}

TEST_F(MessageMarkTest, AnOwnPostShowsUnderItsSendIdUntilTheServerCopyIsSaved) {
    const uint64_t sendId = 1700000000ull * 1000000 + 123;
    const uint64_t local = 1700000000ull | (123ull << 32);
    Record_Cessage h{};
    h.nCode = local;
    h.nFlag = Circle_Flag(1, 0);
    h.nSender = kUser;
    h.nFrom = 5;
    h.nSendID = sendId;
    auto sending = Packet(h, kMsg_Status_Sending);
    store_->Deal_Msg_Mark(sending.data(), sending.size(), 0);
    Cecord_Cycle_Mark s = Stored(0, local);
    ASSERT_EQ(s.nCode, local);
    EXPECT_TRUE(s.Note());

    h.nCode = Msg_Code(1700000005);
    auto sent = Packet(h, kMsg_Status_Server);
    store_->Deal_Msg_Mark(sent.data(), sent.size(), 0);
    EXPECT_EQ(Stored(0, local).nCode, 0u);
    EXPECT_EQ(Stored(0, h.nCode).nCode, h.nCode);
    EXPECT_EQ(host_->Kinds(), (std::vector<uint32_t>{kNotify_Mark, kNotify_Mark}));
}

TEST_F(MessageMarkTest, TidesMergeByTimeAndDeletionsReachTheirContent) {
    GTDUser* u = host_->User();
    Cecord_Tide td{};
    td.nCode = td.nCodeCopy = Msg_Code(400);
    td.nSecond = 400;
    td.nFrom = 3;
    ASSERT_EQ(store_->Deal_Tide(&td, 1, 1), 1);
    EXPECT_EQ(store_->Deal_Tide(&td, 1, 1), 0);  // not newer
    Cecord_Wave w{};
    w.nCode = td.nCode;
    u->Insert_Wave(&w);
    Cecord_Tide del = td;
    del.nFlag = 1u << 2;
    ASSERT_EQ(store_->Deal_Tide(&del, 1, 1), 1);
    EXPECT_EQ(u->Select_Wave(&w, nullptr), 0u);  // no content: its waves go
    EXPECT_TRUE(host_->posts.empty());

    td.nTimeWord = 2;  // with content
    td.nContent = Msg_Code(401);
    store_->Deal_Tide(&td, 0, 1);
    del.nTimeWord = 2;
    del.nContent = td.nContent;
    ASSERT_EQ(store_->Deal_Tide(&del, 0, 1), 1);
    ASSERT_EQ(host_->Cmds(), std::vector<uint32_t>{_Cmd_Msg_Del_Msg});
    CDriveTLV t = host_->posts[0].Tlv();
    EXPECT_EQ(t.SeekLargeInt(_Tag_Msg_Main), td.nContent);
    EXPECT_EQ(t.SeekInt(_Tag_Zone), 1u);
    EXPECT_EQ(t.SeekChar(_Tag_Type), 1);

    EXPECT_EQ(host_->Kinds(), (std::vector<uint32_t>{kNotify_Tide, kNotify_Tide}));
    CDriveTLV page;
    EXPECT_EQ(store_->Select_Tide(&page, 1, 0, 0, 1, 5), 0u);
}

TEST_F(MessageMarkTest, MarksOfOneOwnerCanBeHiddenAndListedTogether) {
    const uint64_t a = Code_Of(2, 1), b = Code_Of(2, 2);
    for (uint32_t s = 1; s <= 4; ++s) {
        Cecord_Cycle_Mark m = Mark(Msg_Code(100 * s), 2, 1, s % 2 ? a : b);
        store_->Deal_Mark(&m, sizeof m, 0, 1);
    }
    EXPECT_EQ(store_->Update_Mark_DelStatus(2, 1, a), 1);
    EXPECT_EQ(store_->Update_Mark_DelStatus(1, 1, a), 0);  // show-circle marks are tides
    CDriveTLV page;
    EXPECT_EQ(store_->Select_Mark(&page, 2, 0, 0, 0, 1, 10, 0), 2u);
    CDriveTLV owned;
    ASSERT_EQ(store_->Select_DeleteMark_Friend(&owned, 2, 0, a), 2u);
    for (auto& r : Records(owned)) {
        Cecord_Cycle_Mark m;
        std::memcpy(&m, r.data(), sizeof m);
        EXPECT_EQ(m.nFrom, a);
        EXPECT_EQ(m.Del(), 1u);
    }
}

TEST_F(MessageMarkTest, TidePagesAndCleanUpFollowTheirTimes) {
    auto tide = [&](uint32_t sec, bool content) {
        Cecord_Tide td{};
        td.nCode = td.nCodeCopy = Msg_Code(sec);
        td.nSecond = sec;
        td.nTimeWord = content ? 2 : 0;
        td.nContent = content ? Msg_Code(sec) : 0;
        ASSERT_EQ(store_->Deal_Tide(&td, 0, 1), 1);
    };
    tide(100, true);
    tide(200, false);
    tide(300, true);
    tide(400, true);
    CDriveTLV newest;
    ASSERT_EQ(store_->Select_Tide(&newest, 1, 0, 1000ull * 1000000, 0, 2), 2u);
    Cecord_Tide first;
    std::memcpy(&first, Records(newest)[0].data(), sizeof first);
    EXPECT_EQ(first.nCode, Msg_Code(400));
    CDriveTLV later;
    EXPECT_EQ(store_->Select_Tide(&later, 1, 0, 250ull * 1000000, 1, 10), 2u);

    // Oldest first, tides without content passed over, and never past the age limit.
    CDriveTLV clear;
    ASSERT_EQ(store_->Select_Tide_For_Clear(&clear, 1, 1, 0, 0, 350), 2u);
    std::vector<uint64_t> codes;
    for (auto& r : Records(clear)) {
        Cecord_Tide td;
        std::memcpy(&td, r.data(), sizeof td);
        codes.push_back(td.nCode);
    }
    EXPECT_EQ(codes, (std::vector<uint64_t>{Msg_Code(100), Msg_Code(300)}));
    CDriveTLV young;
    EXPECT_EQ(store_->Select_Tide_For_Clear(&young, 1, 1, 0, 0, 150), 1u);
    CDriveTLV kept;
    EXPECT_EQ(store_->Select_Tide_For_Clear(&kept, 4, 1, 0, 0, 1000), 0u);
}

}  // namespace
