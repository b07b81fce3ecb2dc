#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "engine/bridge/TDEngineNames.h"
#include "tests/engine/grive/message_fixture.h"

namespace {

constexpr uint64_t kFriend = 0x77;
constexpr uint64_t kStranger = 0x99;
constexpr uint64_t kPost = 5000;  // seconds 5000
constexpr uint64_t kPage = 0x40;

class MessageCircleTest : public MessageStoreTest {
protected:
    void SetUp() override {
        MessageStoreTest::SetUp();
        uint8_t f[64] = {};
        std::memcpy(f, &kFriend, 8);
        host_->User()->Insert_Friend(kFriend, f, 0, 1);
    }
    // A followed friends-circle post with its body.
    void Follow_Post() {
        Cecord_Cycle_Mark m = Mark(kPost, 0, 1, kPage);
        m.nFlag |= 2;
        store_->Deal_Mark(&m, sizeof m, 0, 1);
        Record_Cessage h{};
        h.nCode = kPost;
        h.nFlag = Circle_Flag(1, 0);
        h.nSender = kUser;
        h.nFrom = kPage;
        auto p = Packet(h, kMsg_Status_Server, "the post");
        store_->Load_Table(1, kPage)->Insert_Cessage(reinterpret_cast<Record_Cessage*>(p.data()),
                                                     p.size());
    }
    std::vector<uint8_t> Comment(uint32_t sec, uint64_t nSender) {
        Record_Cessage h{};
        h.nCode = Msg_Code(sec);
        h.nFlag = Circle_Flag(3, 0);
        h.nSender = nSender;
        h.nLinker = kPost;
        h.nFrom = kPage;
        auto p = Packet(h, kMsg_Status_Server, "a comment");
        store_->Load_Table(3, kPage)->Insert_Cessage(reinterpret_cast<Record_Cessage*>(p.data()),
                                                     p.size());
        return p;
    }
    static Record_AessageEx Like(uint64_t nSender, uint32_t sec,
                                 uint32_t nStatus = kMsg_Status_Server) {
        Record_AessageEx a{};
        a.nCode = kPost;
        a.nFlag = (1u << 1) | (1u << 12);  // kind 1, counter 1
        a.nSender = nSender;
        a.nActCode = Msg_Code(sec);
        a.nStatus = nStatus;
        a.nFrom = kPage;
        return a;
    }
    uint32_t Actions() {
        uint32_t n = 0;
        store_->Action_Table()->Set_Cache_Code(kPage);
        store_->Action_Table()->Select_Aessage(kPost, 1, [&](uint8_t, uint8_t*, uint32_t) {
            ++n;
            return 0;
        });
        return n;
    }
    Record_AessageEx Action(uint64_t nAct) {
        store_->Action_Table()->Set_Cache_Code(kPage);
        Record_AessageEx a{};
        if (store_->Action_Table()->SelectEx(kPost, nAct, 1)) a = store_->Action_Table()->Cur();
        return a;
    }
};

TEST_F(MessageCircleTest, OthersItemsOnFollowedPostsAreRecordedAfterTheUsersOwnFirstOne) {
    Follow_Post();
    auto own = Comment(6000, kUser);
    EXPECT_EQ(store_->RelatedSelf_Process(own.data(), own.size(), 3, 0), 0);
    auto before = Comment(5500, kFriend);
    EXPECT_EQ(store_->RelatedSelf_Process(before.data(), before.size(), 3, 0), 0);
    auto after = Comment(6500, kFriend);
    ASSERT_EQ(store_->RelatedSelf_Process(after.data(), after.size(), 3, 0), 1);
    ASSERT_EQ(host_->Kinds(), std::vector<uint32_t>{kNotify_Setting});
    CDriveTLV t = host_->events[0].Tlv();
    EXPECT_EQ(t.SeekInt(_Tag_Eg_Key), kSetting_Related_Unread);
    EXPECT_EQ(t.SeekInt(_Tag_Zone), 0u);
    EXPECT_EQ(t.SeekLargeInt(_Tag_Relate), kFriend);
    EXPECT_EQ(t.SeekInt(_Tag_Count), 1u);

    // A post the user does not follow, and an unknown cycle, are left out.
    Cecord_Cycle_Mark m = Mark(kPost + 1, 0, 1, kPage);
    store_->Deal_Mark(&m, sizeof m, 0, 1);
    Record_Cessage h;
    std::memcpy(&h, after.data(), sizeof h);
    h.nLinker = kPost + 1;
    EXPECT_EQ(store_->RelatedSelf_Process(reinterpret_cast<uint8_t*>(&h), sizeof h, 3, 0), 0);
    h.nFlag = Circle_Flag(3, 4);
    EXPECT_EQ(store_->RelatedSelf_Process(reinterpret_cast<uint8_t*>(&h), sizeof h, 3, 0), 0);
}

TEST_F(MessageCircleTest, QueriesCountUnreadItemsMarkThemReadAndDropDanglingOnes) {
    Follow_Post();
    for (uint32_t s : {6001u, 6002u, 6003u}) {
        auto c = Comment(s, kFriend);
        ASSERT_EQ(store_->RelatedSelf_Process(c.data(), c.size(), 3, 0), 1);
    }
    CDriveTLV unread;
    store_->Get_RelatedSelf_Unread(&unread, 0, 0);
    EXPECT_EQ(unread.SeekInt(_Tag_Count), 3u);

    CDriveTLV page;
    ASSERT_EQ(store_->Select_Rank_Relate_Self(&page, 0, ~0ull >> 1, 0, 1), 1);
    auto items = Records(page);
    ASSERT_EQ(items.size(), 1u);
    CDriveTLV item(items[0].data(), static_cast<int>(items[0].size()));
    EXPECT_EQ(item.SeekChar(_Tag_Rank), 3);
    EXPECT_EQ(item.SeekChar(_Tag_Type), 3);
    EXPECT_STREQ(item.SeekString(_Tag_SubmitText), "the post");
    CDriveTLV none;
    store_->Get_RelatedSelf_Unread(&none, 0, 0);
    EXPECT_EQ(none.SeekInt(_Tag_Count), 0u);  // every passed record is read now

    // A comment that went away takes its record with it.
    store_->Load_Table(3, kPage)->Delete_Cessage(Msg_Code(6003), kPost, 3);
    CDriveTLV again;
    store_->Select_Rank_Relate_Self(&again, 0, ~0ull >> 1, 0, 5);
    EXPECT_EQ(Records(again).size(), 2u);
    EXPECT_EQ(store_->Related_Table(0)->Get_Count(), 2u);
}

TEST_F(MessageCircleTest, ActionsFromTheServerAreCheckedDeduplicatedAndMerged) {
    Follow_Post();
    Record_AessageEx stranger = Like(kStranger, 6000);
    EXPECT_EQ(store_->Asg_Process(&stranger, 64, 1, 1), 0);
    EXPECT_EQ(Actions(), 0u);

    Record_AessageEx a = Like(kFriend, 6000);
    ASSERT_EQ(store_->Asg_Process(&a, 64, 1, 1), 1);
    ASSERT_EQ(host_->pushes.size(), 1u);
    Record_AessageEx dup = Like(kFriend, 6000);
    log_.clear();
    EXPECT_EQ(store_->Asg_Process(&dup, 64, 1, 1), 0);
    EXPECT_TRUE(Logged("收到了重复的动作消息"));
    EXPECT_EQ(Actions(), 1u);

    Record_AessageEx again = Like(kFriend, 7000);
    ASSERT_EQ(store_->Asg_Process(&again, 64, 1, 1), 1);
    EXPECT_EQ(Actions(), 1u);
    EXPECT_EQ(Action(Msg_Code(7000)).Counter(), 2u);
    Record_AessageEx older = Like(kFriend, 6500);
    EXPECT_EQ(store_->Asg_Process(&older, 64, 1, 1), 0);
    EXPECT_EQ(older.Counter(), 2u);
    EXPECT_EQ(Actions(), 1u);

    // The client hears of stored actions as kind 53, with the action nested under 651.
    std::vector<uint32_t> k = host_->Kinds();
    ASSERT_FALSE(k.empty());
    EXPECT_EQ(std::count(k.begin(), k.end(), kNotify_Action), 2);
    for (const Recorded& r : host_->events) {
        if (r.nWhat != kNotify_Action) continue;
        CDriveTLV outer = r.Tlv();
        uint32_t n = 0;
        const uint8_t* v = outer.SeekData(_Tag_Data, &n);
        ASSERT_NE(v, nullptr);
        CDriveTLV inner(v, static_cast<int>(n));
        EXPECT_EQ(inner.SeekLargeInt(_Tag_From), kPage);
        EXPECT_EQ(inner.SeekInt(_Tag_Count), 1u);
        ASSERT_NE(inner.SeekData(_Tag_Data, &n), nullptr);
        EXPECT_GE(n, 64u);
    }
}

TEST_F(MessageCircleTest, AnOwnActionGoesFromSendBoxToStoredOnceWhicheverSideArrivesFirst) {
    Follow_Post();
    const uint64_t sendId = 6100ull * 1000000 + 7;
    const uint64_t local = 6100ull | (7ull << 32);
    Record_AessageEx mine = Like(kUser, 6100, kMsg_Status_Sending);
    mine.nActCode = local;
    mine.nSendID = sendId;
    mine.nWord32 = 1u << 16;  // pending
    ASSERT_EQ(store_->Asg_Process(&mine, 64, 0, 1), 1);
    EXPECT_EQ(store_->SendBox_Table()->Get_Count(), 1u);
    EXPECT_EQ(Actions(), 1u);

    // The server's copy replaces the echo and the send box entry.
    Record_AessageEx server = Like(kUser, 6101);
    server.nSendID = sendId;
    ASSERT_EQ(store_->Asg_Process(&server, 64, 1, 0), 1);
    EXPECT_EQ(store_->SendBox_Table()->Get_Count(), 0u);
    EXPECT_EQ(Actions(), 1u);
    EXPECT_EQ(Action(Msg_Code(6101)).nStatus, kMsg_Status_Server);

    // The late send completion stores nothing.
    Record_AessageEx done = Like(kUser, 6101, kMsg_Status_Sent);
    done.nSendID = sendId;
    EXPECT_EQ(store_->Asg_Process(&done, 64, 0, 1), 0);
    EXPECT_EQ(Actions(), 1u);
}

TEST_F(MessageCircleTest, TheSendBoxAnswersPagesAndDeletesOnlyTheUsersOwnItems) {
    Follow_Post();
    Record_AessageEx other = Like(kFriend, 6000);
    store_->Asg_Process(&other, 64, 1, 0);
    for (uint32_t i = 1; i <= 3; ++i) {
        Record_AessageEx mine = Like(kUser, 6100 + i, kMsg_Status_Sending);
        mine.nSendID = (6100ull + i) * 1000000;
        mine.nActCode = 6100 + i;
        mine.nWord32 = 1u << 16;
        // The last one hangs on a post that is gone.
        if (i == 3) mine.nCode = kPost + 9;
        store_->Asg_Process(&mine, 64, 0, 0);
    }
    CDriveTLV page;
    ASSERT_EQ(store_->Select_SendBox(&page, 0, 1, 2, 0, 0), 2u);
    EXPECT_EQ(page.SeekInt(_Tag_Count), 2u);
    auto els = Records(page);
    ASSERT_EQ(els.size(), 2u);
    CDriveTLV el(els[0].data(), static_cast<int>(els[0].size()));
    uint32_t n = 0;
    EXPECT_NE(el.SeekData(_Tag_P1, &n), nullptr);
    EXPECT_EQ(n, sizeof(Cecord_SendBox));
    EXPECT_NE(el.SeekData(_Tag_P2, &n), nullptr);
    EXPECT_NE(el.SeekData(_Tag_P4, &n), nullptr);
    CDriveTLV all;
    EXPECT_EQ(store_->Select_SendBox(&all, 0, 1, 10, 0, 0), 2u);  // the orphan is skipped

    EXPECT_EQ(store_->DeleteAll_SendBox(0, 0), 0);
    EXPECT_EQ(store_->SendBox_Table()->Get_Count(), 0u);
    EXPECT_EQ(Actions(), 1u);
    EXPECT_EQ(Action(Msg_Code(6000)).nSender, kFriend);
    Cecord_SendBox missing{};
    missing.nSendID = 1;
    EXPECT_EQ(store_->Delete_Msg(&missing), 0);
}

TEST_F(MessageCircleTest, DeletingAnOwnPostFromTheSendBoxTakesItsMarkAndBody) {
    GTDUser* u = host_->User();
    const uint64_t sendId = 7000ull * 1000000 + 5;
    const uint64_t local = 7000ull | (5ull << 32);
    struct Case {
        uint32_t cycle;
        bool hasWaves;
    } cases[] = {{0, false}, {1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cycle);
        Record_Cessage h{};
        h.nCode = local;
        h.nFlag = Circle_Flag(1, c.cycle);
        h.nSender = kUser;
        h.nFrom = kPage;
        h.nSendID = sendId;
        auto p = Packet(h, kMsg_Status_Sending);
        store_->Deal_Msg_Mark(p.data(), p.size(), 0);
        store_->Load_Table(1, kPage)->Insert_Cessage(reinterpret_cast<Record_Cessage*>(p.data()),
                                                     p.size());
        Cecord_Wave w{};
        w.nCode = local;
        if (c.hasWaves) u->Insert_Wave(&w);
        Cecord_SendBox e{};
        e.nSendID = sendId;
        e.nFlag = (1u << 1) | (c.cycle << 9);
        e.nSender = kUser;
        e.nFrom = kPage;
        e.nRelated = local;
        ASSERT_EQ(store_->SendBox_Table()->Insert_SendBox(&e, sizeof e), 1);

        EXPECT_EQ(store_->Delete_Msg(&e), 1);
        EXPECT_EQ(store_->SendBox_Table()->Get_Count(), 0u);
        if (c.cycle == 1) {
            Cecord_Tide td{};
            td.nCode = local;
            EXPECT_EQ(store_->Tide_Table()->Get_Tide_Mark(&td), 0);
            EXPECT_EQ(u->Select_Wave(&w, nullptr), 0u);
            // A show-circle post goes with its waves; its body is left to the server's deletion.
            EXPECT_NE(store_->Load_Table(1, kPage)->GetCessage(local, local, 0), nullptr);
        } else {
            Cecord_Cycle_Mark m{};
            m.nCode = local;
            EXPECT_EQ(store_->Load_Mark_Table(0, 0, 0)->Get_Mark(&m), 0);
            EXPECT_EQ(store_->Load_Table(1, kPage)->GetCessage(local, local, 0), nullptr);
        }
        EXPECT_EQ(store_->Delete_Msg(&e), 0);
    }
}

}  // namespace
