// Circle items: deleting a post with everything on it, revokes of sub items, deleting a
// target's posts, and the feed and detail built from the marks.
#include <gtest/gtest.h>

#include "engine/bridge/TDEngineNames.h"
#include "engine/gable/gable_tide.h"
#include "tests/engine/grive/msgproc_fixture.h"

namespace {

class CycleTest : public MsgProcTest {
protected:
    void SetUp() override {
        MsgProcTest::SetUp();
        for (uint64_t f : {kPeer, kPeer2}) {
            Cecord_Friend r{};
            r.nCode = f;
            ASSERT_EQ(1, user_->Insert_Friend(f, reinterpret_cast<const uint8_t*>(&r), 0, 1));
        }
    }
    static Csg Post(uint32_t s, uint64_t page, uint32_t cycle = 0, uint8_t type = 32) {
        return Csg(Msg_Code(s), 100, type, kPeer, page).Rank(1).Cycle(cycle).Status(16);
    }
    static Csg Item(uint32_t s, uint32_t rank, uint64_t post, uint64_t page,
                    uint64_t sender = kPeer, uint8_t type = 32) {
        return Csg(Msg_Code(s), 100, type, sender, page)
            .Rank(rank)
            .Linker(post)
            .Cycle(0)
            .Status(16);
    }
    void Mark(uint64_t code, uint64_t page, uint32_t cycle = 0) {
        Cecord_Cycle_Mark m{};
        m.nCode = code;
        m.nFlag = (cycle & 7) << 2;
        m.nSecond = static_cast<uint32_t>(code);
        m.nRecvTime = m.nUpdateTime = Gable_Code_Us(code);
        m.nOrderTime = 1;
        m.nFrom = page;
        ASSERT_EQ(1, store_->Deal_Mark(&m, sizeof m, 0, 1));
    }
    bool Has_Mark(uint64_t code, uint32_t cycle = 0, uint64_t from = 0) {
        Cecord_Cycle_Mark m{};
        m.nCode = code;
        Gable_Cycle_Mark* t = store_->Load_Mark_Table(cycle, 0, from);
        return t && t->Get_Mark(&m);
    }
    void Like(uint64_t post, uint64_t page, uint64_t sender, uint32_t s) {
        Record_AessageEx a{};
        a.nCode = post;
        a.nFlag = 2 | (1u << 12);
        a.nSender = sender;
        a.nActCode = Msg_Code(s);
        a.nStatus = 16;
        a.nFrom = page;
        store_->Action_Table()->Set_Cache_Code(page);
        store_->Action_Table()->Insert_Aessage(&a, sizeof a);
    }
    // Records stored under `key` in circle table `i` (0 posts, 1 sub items, 2 comments).
    int Count(int i, uint64_t key, uint64_t page) {
        Gable_Message* t = store_->Circle_Table(i);
        t->Set_Cache_Code(page);
        int n = 0;
        t->Select_Cessage(1, key, i == 0 ? 0 : 2, [&](uint8_t stage, uint8_t* d, uint32_t) {
            if (stage == 0 && Read_U64(d) == key) ++n;
            return 0;
        });
        return n;
    }
    int Likes(uint64_t post, uint64_t page) {
        int n = 0;
        store_->Action_Table()->Set_Cache_Code(page);
        store_->Action_Table()->Select_Aessage(post, 1, [&](uint8_t, uint8_t*, uint32_t) {
            ++n;
            return 0;
        });
        return n;
    }
    static uint64_t Read_U64(const uint8_t* p) {
        uint64_t v;
        std::memcpy(&v, p, 8);
        return v;
    }
    std::unique_ptr<TDMsg> Proc(const Csg& c) {
        Bytes b = c.Build();
        return std::unique_ptr<TDMsg>(store_->New_Msg(b.data(), static_cast<uint32_t>(b.size())));
    }
    // A post of `page` with two pictures, three comments and a like, and its mark.
    uint64_t Full_Post(uint32_t s, uint64_t page) {
        Csg p = Post(s, page);
        EXPECT_EQ(1u, Recv(p));
        for (uint32_t i = 1; i <= 2; ++i) EXPECT_EQ(1u, Recv(Item(s + i, 2, p.h.nCode, page)));
        for (uint32_t i = 3; i <= 5; ++i) EXPECT_EQ(1u, Recv(Item(s + i, 3, p.h.nCode, page)));
        Like(p.h.nCode, page, kPeer2, s + 6);
        Mark(p.h.nCode, page);
        return p.h.nCode;
    }
};

TEST_F(CycleTest, DeletingAPostTakesEverythingOnIt) {
    const uint64_t post = Full_Post(100, kPeer), other = Full_Post(200, kPeer);
    ASSERT_EQ(2, Count(1, post, kPeer));
    ASSERT_EQ(3, Count(2, post, kPeer));
    ASSERT_EQ(1, Likes(post, kPeer));

    EXPECT_EQ(1u, Proc(Post(100, kPeer))->deleteMsg(0));
    EXPECT_EQ(0, Count(0, post, kPeer));
    EXPECT_EQ(0, Count(1, post, kPeer));
    EXPECT_EQ(0, Count(2, post, kPeer));
    EXPECT_EQ(0, Likes(post, kPeer));
    EXPECT_FALSE(Has_Mark(post));
    // Another post of the page keeps its items.
    EXPECT_EQ(2, Count(1, other, kPeer));
    EXPECT_EQ(1, Likes(other, kPeer));

    EXPECT_EQ(1u, Proc(Post(200, kPeer))->deleteMsg(1));
    EXPECT_EQ(0, Count(0, other, kPeer));
    EXPECT_TRUE(Has_Mark(other));
}

TEST_F(CycleTest, ShowCirclePostsHideBehindTheirTide) {
    auto tide = [&](uint64_t code, uint32_t flags) {
        Cecord_Tide t{};
        t.nCode = t.nCodeCopy = t.nContent = code;
        t.nFlag = flags;
        t.nTimeWord = 2;
        t.nSecond = static_cast<uint32_t>(code);
        t.nFrom = kPeer;
        ASSERT_EQ(1, store_->Deal_Tide(&t, 0, 1));
    };
    auto state = [&](uint64_t code) {
        Cecord_Tide t{};
        t.nCode = code;
        store_->Tide_Table()->Get_Tide_Mark(&t);
        return t.Del();
    };
    Csg normal = Post(300, kPeer, 1);
    ASSERT_EQ(1u, Recv(normal));
    tide(normal.h.nCode, 0);
    EXPECT_EQ(1u, Proc(normal)->deleteMsg(0));
    EXPECT_EQ(2u, state(normal.h.nCode));
    EXPECT_EQ(1, Count(0, normal.h.nCode, kPeer));

    Csg typeOne = Post(301, kPeer, 1, 1);
    ASSERT_EQ(1u, Recv(typeOne));
    tide(typeOne.h.nCode, 3u << 2);
    EXPECT_EQ(1u, Proc(typeOne)->deleteMsg(0));
    EXPECT_EQ(0, Count(0, typeOne.h.nCode, kPeer));
    EXPECT_EQ(3u, state(typeOne.h.nCode));
}

TEST_F(CycleTest, DeletionNoticeRemovesThePostAndItself) {
    const uint64_t post = Full_Post(100, kPeer);
    Csg notice = Post(150, kPeer, 0, MsgTypeDelete).Large(_Tag_Code, post);
    Recv(notice);
    EXPECT_EQ(0, Count(0, post, kPeer));
    EXPECT_EQ(0, Count(1, post, kPeer));
    EXPECT_EQ(0, Likes(post, kPeer));
    EXPECT_FALSE(Has_Mark(post));
    EXPECT_EQ(0, Count(0, notice.h.nCode, kPeer));
}

TEST_F(CycleTest, DeletionNoticeOfAnotherSenderIsIgnored) {
    const uint64_t post = Full_Post(100, kPeer);
    Csg notice = Csg(Msg_Code(150), 100, MsgTypeDelete, kPeer2, kPeer)
                     .Rank(1)
                     .Large(_Tag_Code, post)
                     .Status(16);
    EXPECT_EQ(1u, Recv(notice));
    EXPECT_EQ(1, Count(0, post, kPeer));
    EXPECT_EQ(2, Count(1, post, kPeer));
    EXPECT_TRUE(Has_Mark(post));
}

TEST_F(CycleTest, RevokedCommentOfAnotherGoesToTheMessagingModule) {
    const uint64_t post = Full_Post(100, kPeer);
    Csg revoke =
        Item(160, 3, post, kPeer, kPeer2, MsgTypeDelete).Large(0x840E, Msg_Code(104)).Flag(1u << 8);
    EXPECT_EQ(1u, Recv(revoke));
    ASSERT_EQ((std::vector<uint32_t>{_Cmd_Msg_Del_Msg}), Cmds());
    CDriveTLV t(host_.cmds[0].tlv.data(), static_cast<int>(host_.cmds[0].tlv.size()));
    EXPECT_EQ(Msg_Code(104), t.SeekLargeInt(_Tag_Msg_Main));
    EXPECT_EQ(kPeer, t.SeekLargeInt(_Tag_From));
    EXPECT_EQ(3u, t.SeekInt(_Tag_Msg_Delete));
    EXPECT_EQ(0, t.SeekChar(_Tag_P1));
    EXPECT_EQ(post, t.SeekLargeInt(_Tag_Linker));
    EXPECT_EQ(0u, t.SeekInt(_Tag_Zone));
    EXPECT_EQ(32, t.SeekChar(_Tag_Type));
    EXPECT_EQ(revoke.h.nCode, t.SeekLargeInt(_Tag_MsgCode));
    EXPECT_EQ(1u, t.SeekLargeInt(_Tag_Barb));
    EXPECT_EQ(3 + 1, Count(2, post, kPeer));  // the notice is stored among the comments

    // Comments from a stranger in the friends circle are not stored at all.
    const uint64_t stranger = (uint64_t{1} << 40) | 0x9000;
    EXPECT_EQ(0u, Recv(Item(170, 3, post, kPeer, stranger)));
}

TEST_F(CycleTest, TargetDeletionInTheWorkCircleChecksTheEntity) {
    const uint64_t entity = Room_Code(7, 4), otherEntity = Room_Code(8, 4);
    Csg mine = Post(400, kPeer, 2).Large(0x840D, entity),
        foreign = Post(401, kPeer, 2).Large(0x840D, otherEntity);
    ASSERT_EQ(1u, Recv(mine));
    ASSERT_EQ(1u, Recv(foreign));
    ASSERT_EQ(1u, Recv(Item(402, 3, mine.h.nCode, kPeer)));
    for (uint64_t c : {mine.h.nCode, foreign.h.nCode}) {
        Cecord_Cycle_Mark m{};
        m.nCode = c;
        m.nFlag = 2u << 2;
        m.nSecond = static_cast<uint32_t>(c);
        m.nOrderTime = 1;
        m.nFrom = kPeer;
        ASSERT_EQ(1, store_->Deal_Mark(&m, sizeof m, 0, 1));
    }
    Csg head(0, 0, 0, 0, entity);
    head.Rank(1).Cycle(2);
    // A target without marks of its own: nothing goes.
    EXPECT_EQ(0u, static_cast<TDMsgCycle*>(Proc(head).get())->targetMsgDelete());
    EXPECT_EQ(1, Count(2, mine.h.nCode, kPeer));

    // Target kPeer holds marks for all three work posts; only its own entity's post goes.
    Csg byPage(0, 0, 0, 0, kPeer);
    byPage.Rank(1).Cycle(2);
    Csg mine2 = Post(500, kPeer, 2).Large(0x840D, kPeer);
    ASSERT_EQ(1u, Recv(mine2));
    Cecord_Cycle_Mark m{};
    m.nCode = mine2.h.nCode;
    m.nFlag = 2u << 2;
    m.nSecond = 500;
    m.nOrderTime = 1;
    m.nFrom = kPeer;
    ASSERT_EQ(1, store_->Deal_Mark(&m, sizeof m, 0, 1));
    EXPECT_EQ(1u, static_cast<TDMsgCycle*>(Proc(byPage).get())->targetMsgDelete());
    EXPECT_EQ(0, Count(0, mine2.h.nCode, kPeer));
    EXPECT_EQ(1, Count(0, mine.h.nCode, kPeer));
    EXPECT_EQ(1, Count(0, foreign.h.nCode, kPeer));
}

TEST_F(CycleTest, OwnPostEchoWaitsInTheSendBoxUntilTheServerCopy) {
    const uint64_t sendID = 800ull * 1000000 + 9;
    Csg echo = Csg(Gable_Local_Code(sendID), 100, 32, kUser, kPeer)
                   .Rank(1)
                   .Cycle(0)
                   .SendID(sendID)
                   .Flag(1u << 9)
                   .Status(256);
    ASSERT_EQ(1u, Send(echo));
    EXPECT_TRUE(store_->SendBox_Table()->Get_Record(sendID));
    EXPECT_EQ(1, Count(0, echo.h.nCode, kPeer));
    // The client hears of the circle item as kind 52.
    ASSERT_EQ(1u, Events(kNotify_Circle).size());
    CDriveTLV note(Events(kNotify_Circle)[0].data(),
                   static_cast<int>(Events(kNotify_Circle)[0].size()));
    EXPECT_EQ(kPeer, note.SeekLargeInt(_Tag_From));
    EXPECT_EQ(1u, note.SeekInt(_Tag_Count));

    Csg server =
        Csg(Msg_Code(805), 100, 32, kUser, kPeer).Rank(1).Cycle(0).SendID(sendID).Status(16);
    EXPECT_EQ(1u, Recv(server));
    EXPECT_EQ(0, Count(0, echo.h.nCode, kPeer));
    EXPECT_EQ(1, Count(0, server.h.nCode, kPeer));
    EXPECT_FALSE(store_->SendBox_Table()->Get_Record(sendID));
}

TEST_F(CycleTest, ItemsOfOthersOnAFollowedPostBecomeRelatedToTheUser) {
    Csg post = Post(900, kPeer);
    ASSERT_EQ(1u, Recv(post));
    Cecord_Cycle_Mark m{};
    m.nCode = post.h.nCode;
    m.nFlag = 2;  // noted: the user follows the post
    m.nSecond = 900;
    m.nOrderTime = 1;
    m.nFrom = kPeer;
    ASSERT_EQ(1, store_->Deal_Mark(&m, sizeof m, 0, 1));
    Csg gift = Csg(Msg_Code(901), 16, 32, kPeer2, kPeer).Rank(3).Linker(post.h.nCode).Status(16);
    Csg pet = Csg(Msg_Code(902), 100, 36, kPeer2, kPeer).Rank(3).Linker(post.h.nCode).Status(16);
    Csg plain = Item(903, 3, post.h.nCode, kPeer, kPeer2);
    for (const Csg* c : {&gift, &pet, &plain}) ASSERT_EQ(1u, Recv(*c));
    Gable_RelatedSelf* related = store_->Related_Table(0);
    EXPECT_TRUE(related->Get_Record(gift.h.nCode));
    EXPECT_TRUE(related->Get_Record(pet.h.nCode));
    EXPECT_FALSE(related->Get_Record(plain.h.nCode));
}

// The elements (TLV) of the feed page the client received.
std::vector<CDriveTLV> Feed_Elements(const Bytes& page) {
    CDriveTLV t(page.data(), static_cast<int>(page.size()));
    std::vector<CDriveTLV> out;
    for (int ok = t.SeekTLV(_Tag_Data); ok; ok = t.NextTLV())
        if (t.GetTag() == _Tag_Data)
            out.emplace_back(t.GetValue(), static_cast<int>(t.GetTagLen()));
    return out;
}

int Count_Tag(CDriveTLV& elem, uint16_t tag) {
    uint32_t n = 0;
    const unsigned char* v = elem.SeekData(tag, &n);
    if (!elem.SeekTLV(tag)) return -1;
    CDriveTLV list(v, static_cast<int>(n));
    return static_cast<int>(list.CountTag(_Tag_Data));
}

TEST_F(CycleTest, FeedPageHoldsPostsWithTheirItems) {
    const uint64_t post = Full_Post(100, kPeer);
    ASSERT_EQ(1u,
              Recv(Item(110, 3, post, kPeer, kPeer, MsgTypeDelete).Large(0x840E, Msg_Code(104))));
    Mark(Msg_Code(90), kPeer2);  // a mark whose post never arrived
    Csg head(0, 0, 0, 0, 0);
    head.Rank(1).Cycle(0);
    Clear();
    EXPECT_EQ(2u, Proc(head)->loadMsg(Gable_Code_Us(Msg_Code(1000)), 0, 10));
    ASSERT_EQ(1u, Events(kNotify_Feed).size());
    Bytes page = Events(kNotify_Feed)[0];
    CDriveTLV t(page.data(), static_cast<int>(page.size()));
    EXPECT_EQ(2u, t.SeekInt(_Tag_Count));
    EXPECT_EQ(2, t.SeekChar(_Tag_Flag));
    auto elems = Feed_Elements(page);
    ASSERT_EQ(2u, elems.size());
    uint32_t n = 0;
    const unsigned char* v = elems[0].SeekData(_Tag_P2, &n);
    ASSERT_NE(nullptr, v);
    EXPECT_EQ(post, Head_Of(Bytes(v, v + n)).nCode);
    EXPECT_EQ(2 + 3, Count_Tag(elems[0], 0x2E1));  // the revoked comment is left out
    EXPECT_EQ(1, Count_Tag(elems[0], 0x2E2));
    EXPECT_FALSE(elems[1].SeekTLV(_Tag_P2));
    EXPECT_TRUE(elems[1].SeekTLV(_Tag_P1));
    EXPECT_TRUE(Logged("消息没有，mark有，但时间一样"));

    // The detail shows the revoked comment too, and whether the owner is a friend.
    CDriveTLV out;
    static_cast<TDMsgCycle*>(Proc(head).get())->GetMsgDetail(&out, post);
    auto detail = Feed_Elements(Tlv_Bytes(out));
    ASSERT_EQ(1u, detail.size());
    EXPECT_EQ(2 + 4, Count_Tag(detail[0], 0x2E1));
    EXPECT_EQ(1u, detail[0].SeekInt(_Tag_Flag));

    // Nothing in range: nothing is sent.
    Clear();
    EXPECT_EQ(0u, Proc(head)->loadMsg(Gable_Code_Us(Msg_Code(50)), 0, 10));
    EXPECT_TRUE(host_.events.empty());
}

TEST_F(CycleTest, UnrankedTideShowsItsWaves) {
    Cecord_Tide t{};
    t.nCode = t.nCodeCopy = Msg_Code(700);
    t.nSecond = 700;
    t.nFrom = kPeer;
    ASSERT_EQ(1, store_->Deal_Tide(&t, 0, 1));
    for (uint8_t k : {1, 2}) {
        Cecord_Wave w{};
        w.nCode = t.nCode;
        w.aData[0] = k;
        user_->Insert_Wave(&w);
    }
    Cecord_Wave other{};
    other.nCode = Msg_Code(701);
    user_->Insert_Wave(&other);

    Csg head(0, 0, 0, 0, 0);
    head.Rank(1).Cycle(1);
    EXPECT_EQ(1u, Proc(head)->loadMsg(0, 2, 10));
    auto elems = Feed_Elements(Events(kNotify_Feed)[0]);
    ASSERT_EQ(1u, elems.size());
    EXPECT_EQ(2, Count_Tag(elems[0], 0x2E1));
    EXPECT_FALSE(elems[0].SeekTLV(_Tag_P2));
}

}  // namespace
