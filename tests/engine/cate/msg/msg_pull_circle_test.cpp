#include <gtest/gtest.h>

#include <future>

#include "engine/cate/room/room_main.h"
#include "engine/gable/gable_message.h"
#include "engine/grive/grive_message.h"
#include "engine/grive/grive_user.h"
#include "engine/main/engine_ins.h"
#include "engine/main/engine_looper.h"
#include "tests/engine/cate/msg/msg_peer_fixture.h"
#include "tests/peer/peer_room.h"

namespace {

constexpr uint32_t kInsMask = ~(7u << 21);

class MsgPullCircleTest : public MsgPeerTest {
protected:
    uint32_t Last_Param(uint32_t ins) {
        auto all = peer.Requests();
        for (auto it = all.rbegin(); it != all.rend(); ++it)
            if ((it->nIns & kInsMask) == (ins & kInsMask)) return it->nParam;
        ADD_FAILURE() << "no request " << std::hex << ins;
        return ~0u;
    }
    // A circle record of marlo's work circle: a post (kind 1) or a comment on `related`.
    std::vector<uint8_t> Circle_Rec(uint32_t sec, uint32_t kind, uint64_t related,
                                    const char* text) {
        CDriveTLV ext;
        ext.AddString(kTagMsg_Text, text);
        std::vector<uint8_t> rec(kCessage_Head);
        uint64_t code = sec,
                 flag = (uint64_t{kind} << 6) | (2ull << 19) | (32ull << 56) | (1ull << 48);
        std::memcpy(rec.data(), &code, 8);
        std::memcpy(rec.data() + 8, &flag, 8);
        std::memcpy(rec.data() + 24, &marlo, 8);
        std::memcpy(rec.data() + 32, &related, 8);
        std::memcpy(rec.data() + 40, &marlo, 8);
        rec.insert(rec.end(), ext.GetBuf(), ext.GetBuf() + ext.GetLen());
        return rec;
    }
    std::vector<uint8_t> Action_Rec(uint64_t post, uint32_t sec, uint64_t sendId) {
        std::vector<uint8_t> a(40);
        uint64_t word = (2ull << 1) | (1ull << 11) | (2ull << 61), code = sec;
        std::memcpy(a.data(), &post, 8);
        std::memcpy(a.data() + 8, &word, 8);
        std::memcpy(a.data() + 16, &code, 8);
        std::memcpy(a.data() + 24, &marlo, 8);
        std::memcpy(a.data() + 32, &sendId, 8);
        return a;
    }
    Answer Pull_Post(uint64_t post, uint32_t type) {
        CDriveTLV t;
        t.AddLargeInt(kTagMsg_Account, post);
        t.AddLargeInt(kTagMsg_Relate, marlo);
        t.AddInt(kTagMsg_Zone, type);
        t.AddChar(kTagMsg_Hand, 9);
        return Cmd(_Cmd_Msg_Get_Code, velto, &t);
    }
    static std::vector<std::string> Items(const MsgEvent& e) {
        std::vector<std::string> out;
        std::string v = e.Records().at(0);
        CDriveTLV list(reinterpret_cast<const unsigned char*>(v.data()),
                       static_cast<int>(v.size()));
        for (int ok = list.SeekTLV(kTagMsg_Record); ok; ok = list.NextTLV()) {
            uint32_t n = 0;
            const unsigned char* r = list.GetData(&n);
            out.emplace_back(reinterpret_cast<const char*>(r), n);
        }
        return out;
    }
    static CDriveTLV Body(const MsgEvent& e) {
        std::string v = e.Records().at(0);
        return CDriveTLV(reinterpret_cast<const unsigned char*>(v.data()),
                         static_cast<int>(v.size()));
    }
    Cecord_Cycle_Mark Seed_Mark(uint32_t postSec) {
        CPeerMsgCircle::Item m{};
        uint64_t code = postSec;
        uint32_t update = postSec + 10;
        std::memcpy(m.data(), &code, 8);
        std::memcpy(m.data() + 12, &update, 4);
        std::memcpy(m.data() + 24, &marlo, 8);
        circles->Add_Mark(marlo, m);
        CDriveTLV t;
        t.AddLargeInt(kTagMsg_Targets, marlo);
        Cmd(_Cmd_Msg_Get_Rank_Mark, velto, &t);
        Cecord_Cycle_Mark out{};
        out.nCode = code;
        return out;
    }
};

TEST_F(MsgPullCircleTest, AOnePostAnswerComesMainPostFirstThenInTimeOrderWithItsActions) {
    Login_And_Open("velto2026", velto);
    const uint32_t t = 1'700'000'000;
    const uint64_t post = t;
    circles->Add_Post(marlo, Circle_Rec(t + 2, 2, post, "later comment"));
    circles->Add_Post(marlo, Circle_Rec(t + 1, 2, post, "first comment"));
    circles->Add_Post(marlo, Circle_Rec(t, 1, 0, "the post"));
    circles->Add_Post_Action(marlo, Action_Rec(post, t + 5, 77));
    circles->Add_Post_Action(marlo, Action_Rec(post, t + 4, 0));
    EXPECT_EQ(Pull_Post(post, 2).status, 0u);
    // The post was not stored: the server is asked to send it.
    EXPECT_EQ(Last_Param(_Ins_Msg_Get_Code), 3u);

    MsgEvent feed, actions;
    ASSERT_TRUE(Wait_Event(
        kNotify_Feed, [](const MsgEvent& e) { return Body(e).SeekInt(kTagMsg_Flag) == 0; }, &feed));
    std::vector<std::string> texts;
    for (const std::string& r : Items(feed)) texts.push_back(Rec_Text(r));
    EXPECT_EQ(texts, (std::vector<std::string>{"the post", "first comment", "later comment"}));
    EXPECT_EQ(Body(feed).SeekInt(kTagMsg_Zone), 2u);
    EXPECT_EQ(Body(feed).SeekChar(kTagMsg_Hand), 9u);

    ASSERT_TRUE(Wait_Event(
        kNotify_Feed, [](const MsgEvent& e) { return Body(e).SeekInt(kTagMsg_Flag) == 1; },
        &actions));
    auto acts = Items(actions);
    ASSERT_EQ(acts.size(), 2u);
    Record_AessageEx a0{}, a1{};
    std::memcpy(&a0, acts[0].data(), sizeof a0);
    std::memcpy(&a1, acts[1].data(), sizeof a1);
    EXPECT_EQ(static_cast<uint32_t>(a0.nActCode), t + 4);
    EXPECT_EQ(static_cast<uint32_t>(a1.nActCode), t + 5);
    EXPECT_EQ(a1.nSendID, 0u);  // another person's send identifier is not kept
    EXPECT_EQ(a0.nStatus, kMsgReceived);
    EXPECT_EQ(a0.Counter(), 1u);
    EXPECT_EQ(a0.nFrom, marlo);

    // Stored now, the post is no longer asked for.
    Pull_Post(post, 2);
    EXPECT_EQ(Last_Param(_Ins_Msg_Get_Code), 2u);
}

TEST_F(MsgPullCircleTest, APostsMarkFollowsItsPullAndGoesWhenNothingIsLeftOfIt) {
    Login_And_Open("velto2026", velto);
    const uint32_t t = 1'700'000'000;
    Cecord_Cycle_Mark kept = Seed_Mark(t);
    Cecord_Cycle_Mark gone = Seed_Mark(t + 100);
    circles->Add_Post(marlo, Circle_Rec(t, 1, 0, "still here"));
    circles->Add_Post(marlo, Circle_Rec(t + 3, 2, t, "a comment"));

    Pull_Post(kept.nCode, 7);
    MsgEvent e;
    auto mark_of = [](const MsgEvent& ev) {
        Cecord_Cycle_Mark m{};
        auto r = ev.Records();
        if (!r.empty() && r[0].size() >= sizeof m) std::memcpy(&m, r[0].data(), sizeof m);
        return m;
    };
    ASSERT_TRUE(Wait_Event(
        kNotify_Mark,
        [&](const MsgEvent& ev) {
            return mark_of(ev).nCode == kept.nCode && mark_of(ev).nRecvTime;
        },
        &e));
    EXPECT_EQ(mark_of(e).nRecvTime, (uint64_t{t} + 3) * 1000000);
    EXPECT_EQ(mark_of(e).nUpdateTime, mark_of(e).nRecvTime);
    EXPECT_EQ(mark_of(e).Del(), 0u);

    Pull_Post(gone.nCode, 7);
    ASSERT_TRUE(Wait_Event(
        kNotify_Mark,
        [&](const MsgEvent& ev) { return mark_of(ev).nCode == gone.nCode && mark_of(ev).Del(); },
        &e));
    EXPECT_EQ(mark_of(e).Del(), 1u);
    EXPECT_TRUE(On_Looper(velto, [&](GTDMessage& store) {
        Cecord_Cycle_Mark probe{};
        probe.nCode = gone.nCode;
        EXPECT_FALSE(store.Load_Mark_Table(kCycle_Rank, 0, marlo)->Get_Mark(&probe));
        probe.nCode = kept.nCode;
        EXPECT_TRUE(store.Load_Mark_Table(kCycle_Rank, 0, marlo)->Get_Mark(&probe));
    }));
}

// Trimming a circle clears only fetched posts, oldest first, beyond the number kept: the post
// goes and its mark is reset to not fetched, so the post can be fetched again by its code.
TEST_F(MsgPullCircleTest, TrimmingACircleClearsOnlyFetchedPostsBeyondTheKeptNumber) {
    Login_And_Open("velto2026", velto);
    const uint32_t t = 1'700'000'000;
    const uint64_t codes[] = {t, t + 100, t + 200};
    for (uint64_t c : codes) Seed_Mark(static_cast<uint32_t>(c));
    // The two older posts are fetched; the newest stays a mark only.
    for (int i = 0; i < 2; ++i) {
        circles->Add_Post(marlo, Circle_Rec(static_cast<uint32_t>(codes[i]), 1, 0, "post"));
        Pull_Post(codes[i], 7);
    }
    auto mark = [&](uint64_t code) {
        Cecord_Cycle_Mark m{};
        m.nCode = code;
        bool found = false;
        EXPECT_TRUE(On_Looper(velto, [&](GTDMessage& store) {
            found = store.Load_Mark_Table(kCycle_Rank, 0, marlo)->Get_Mark(&m) != 0;
        }));
        EXPECT_TRUE(found) << code;
        return m;
    };
    auto fetched = [&](uint64_t code) {
        Cecord_Cycle_Mark m = mark(code);
        return m.nUpdateTime != kMark_No_Message && m.nRecvTime == m.nUpdateTime;
    };
    ASSERT_TRUE(Advance_Until(*clock, [&] { return fetched(codes[0]) && fetched(codes[1]); }));
    ASSERT_FALSE(fetched(codes[2]));
    auto trim = [&](uint32_t keep) {
        CDriveTLV c;
        c.AddInt(kTagMsg_Count, keep);
        c.AddLargeInt(kTagMsg_Targets, marlo);
        c.AddInt(kTagMsg_Zone, 7);
        return Cmd(_Cmd_Msg_Msg_Obsolete, velto, &c).status;
    };
    auto stored = [&](uint64_t code) {
        Pull_Post(code, 7);
        return Last_Param(_Ins_Msg_Get_Code) == 2u;  // a stored post is not asked for
    };

    EXPECT_EQ(trim(3), 0u);  // no more marks than kept
    EXPECT_TRUE(fetched(codes[0]));
    EXPECT_EQ(trim(2), 0u);  // one beyond the kept number: the oldest fetched post
    Cecord_Cycle_Mark reset = mark(codes[0]);
    EXPECT_EQ(reset.nRecvTime, 0u);
    EXPECT_EQ(reset.nUpdateTime, kMark_No_Message);
    EXPECT_TRUE(fetched(codes[1]));
    EXPECT_TRUE(stored(codes[1]));
    EXPECT_FALSE(stored(codes[0]));

    EXPECT_EQ(trim(0), 0u);  // the unfetched mark is left as it is
    EXPECT_FALSE(stored(codes[1]));
    EXPECT_FALSE(fetched(codes[2]));
}

class MsgRoomPullTest : public MsgPeerTest {
protected:
    void SetUp() override {
        Room_Install();
        MsgPeerTest::SetUp();
        rooms = std::make_unique<CPeerRoom>(peer, kServer);
        room = rooms->Seed({velto, marlo});
        messages->Set_Room_Members([this](uint64_t r) { return rooms->Members(r); });
    }
    void TearDown() override {
        MsgPeerTest::TearDown();
        Engine_Register_Cate(10, nullptr);
        rooms.reset();
    }
    // Reads the group table on the looper's own thread, where its writers run.
    bool Knows_Room(uint64_t r) {
        CEngLooper* looper = CEngLooper::Find_Looper(velto);
        if (!looper) return false;
        auto known = std::make_shared<std::promise<bool>>();
        std::future<bool> answer = known->get_future();
        const uint64_t code = velto;
        CEngLooper::Answer_To_Looper(
            0, 0,
            [known, code, r](uint32_t, CEngRetPacket*, void*) mutable {
                CEngLooper* l = CEngLooper::Find_Looper(code);
                GTDUser* user = l ? l->m_pUser : nullptr;
                known->set_value(user && user->Get_Group(&r));
                CEngRspData none;
                none.m_bPost = 0;
                return none;
            },
            code, looper->Generation(), 0, nullptr, 0);
        if (answer.wait_for(std::chrono::seconds(10)) != std::future_status::ready) return false;
        return answer.get();
    }
    int Index_Of(uint32_t ins, const std::function<bool(const PeerRequest&)>& pred) {
        auto all = peer.Requests();
        for (size_t i = 0; i < all.size(); ++i)
            if ((all[i].nIns & kInsMask) == (ins & kInsMask) && pred(all[i]))
                return static_cast<int>(i);
        return -1;
    }
    std::unique_ptr<CPeerRoom> rooms;
    uint64_t room = 0;
};

TEST_F(MsgRoomPullTest, ARoomTheUserDoesNotKnowIsListedBeforeItsMessagesArePulled) {
    Login_And_Open("velto2026", velto);
    // The login lists the rooms there are; a room made after that is not known. Small clock
    // steps give a loaded machine more real time within the same timers.
    ASSERT_TRUE(Advance_Until(
        *clock, [&] { return Knows_Room(room); }, std::chrono::milliseconds(250)));
    room = rooms->Seed({velto, marlo}, "new room");
    ASSERT_FALSE(Knows_Room(room));
    messages->Deliver_Room(marlo, room, "room news");
    ASSERT_TRUE(Wait_Event(kNotify_History, [](const MsgEvent& e) {
        for (const std::string& r : e.Records())
            if (Rec_Text(r) == "room news") return true;
        return false;
    }));
    EXPECT_TRUE(Knows_Room(room));
    int listed = Index_Of(_Ins_Chat_Room_List, [&](const PeerRequest& r) {
        return r.nParam == 1 && CDriveTLV(r.body).SeekLargeInt(_Tag_Room) == room;
    });
    int pulled = Index_Of(_Ins_Room_Ins_Msg, [&](const PeerRequest& r) { return r.nCode == room; });
    ASSERT_GE(listed, 0);
    EXPECT_LT(listed, pulled);
}

TEST_F(MsgRoomPullTest, ARoomWhoseSendsAreRefusedIsDroppedLocally) {
    Login_And_Open("velto2026", velto);
    // Small clock steps give a loaded machine more real time within the same timers.
    ASSERT_TRUE(Advance_Until(
        *clock, [&] { return Knows_Room(room); }, std::chrono::milliseconds(250)));
    messages->Set_Room_Members([](uint64_t) { return std::vector<uint64_t>{}; });
    CDriveTLV t = Text_To(room, "anyone?", 1'700'001'000'000'000ull);
    EXPECT_EQ(Cmd(_Cmd_Msg_Set_Letter, velto, &t).status, uint32_t{kStatusRoomLeft});
    EXPECT_FALSE(Knows_Room(room));
}

}  // namespace
