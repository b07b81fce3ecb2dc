// Posts, comments and likes sent by one account reach the circles of its friends on the
// loopback peer, and move the post's mark on so that readers pull it again.
#include <gtest/gtest.h>

#include "engine/gable/gable_message.h"
#include "engine/main/engine_ins.h"
#include "tests/engine/cate/msg/msg_peer_fixture.h"

namespace {

class MsgCirclePostTest : public MsgPeerTest {
protected:
    void SetUp() override {
        MsgPeerTest::SetUp();
        stranger = accounts->Add_Account("rivo2026", "tide2026");
        circles->Seed({stranger});
        circles->Set_Friends([this](uint64_t a, uint64_t b) {
            return (a == velto && b == marlo) || (a == marlo && b == velto);
        });
    }

    // Sends a friends-zone post (kind 1) or a comment on `related` (kind 2); the server's code.
    Answer Send(uint32_t kind, uint64_t related, const std::string& text, uint64_t id) {
        CDriveTLV t = Text_To(velto, text, id);
        t.AddInt(kTagMsg_Circle, kind);
        t.AddInt(kTagMsg_Zone, 0);
        if (related) t.AddLargeInt(kTagMsg_Related, related);
        return Cmd(_Cmd_Msg_Set_Letter, velto, &t);
    }
    bool Marked(uint64_t reader, uint64_t post) {
        for (const auto& m : circles->Marks(CPeerMsgCircle::Circle_Of(reader, 0, 0, false)))
            if (Rec64(std::string(m.begin(), m.end()), 0) == post) return true;
        return false;
    }
    uint64_t Mark_Update(uint64_t reader, uint64_t post) {
        for (const auto& m : circles->Marks(CPeerMsgCircle::Circle_Of(reader, 0, 0, false))) {
            std::string s(m.begin(), m.end());
            if (Rec64(s, 0) == post) return Rec64(s, 8) >> 12;  // usec bits, then seconds
        }
        return 0;
    }

    uint64_t stranger = 0;
};

TEST_F(MsgCirclePostTest, APostReachesFriendsCirclesAndItsCommentsAndLikesMoveItsMarkOn) {
    Login_And_Open("velto2026", velto);
    Answer post = Send(1, 0, "湖边第一条", 1'700'000'000'000'001ull);
    ASSERT_EQ(post.status, 0u);
    const uint64_t code = post.Tlv().SeekLargeInt(kTagMsg_Code);
    ASSERT_NE(code, 0u);
    auto kept = circles->Posts(velto);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(Rec64(std::string(kept[0].begin(), kept[0].end()), 0), code);
    EXPECT_TRUE(Marked(velto, code));
    EXPECT_TRUE(Marked(marlo, code));
    EXPECT_FALSE(Marked(stranger, code));

    const uint64_t before = Mark_Update(marlo, code);
    ASSERT_EQ(Send(2, code, "好大的鱼", 1'700'000'000'000'002ull).status, 0u);
    CDriveTLV like;
    like.AddLargeInt(kTagMsg_SendId, 1'700'000'000'000'003ull);
    like.AddChar(kTagMsg_ActKind, 2);
    like.AddLargeInt(kTagMsg_MsgCode, code);
    like.AddInt(kTagMsg_Count, 1);
    like.AddInt(kTagMsg_Zone, 0);
    like.AddLargeInt(kTagMsg_Relate, velto);
    ASSERT_EQ(Cmd(_Cmd_Msg_Set_Rank_Action, velto, &like).status, 0u);
    // The comment and the like moved the post's mark on, so readers pull it again.
    EXPECT_NE(Mark_Update(marlo, code), before);
    EXPECT_EQ(circles->Posts(velto).size(), 2u);

    auto likes = circles->Actions(velto);
    ASSERT_EQ(likes.size(), 1u);
    EXPECT_EQ(Rec64(std::string(likes[0].begin(), likes[0].end()), 0), code);
}

TEST_F(MsgCirclePostTest, CommentsOnUnknownPostsAndPullsAndCommentsOfAStrangersPostsAreRefused) {
    Login_And_Open("velto2026", velto);
    EXPECT_NE(Send(2, 1'700'000'123ull, "无主评论", 1'700'000'000'000'010ull).status, 0u);
    EXPECT_TRUE(circles->Posts(velto).empty());
    // A post of an account velto is no friend of cannot be commented on.
    std::vector<uint8_t> rec(kCessage_Head);
    const uint64_t theirs = 1'700'000'200ull, flag = 1ull << 6;
    std::memcpy(rec.data(), &theirs, 8);
    std::memcpy(rec.data() + 8, &flag, 8);
    std::memcpy(rec.data() + 24, &stranger, 8);
    std::memcpy(rec.data() + 40, &stranger, 8);
    circles->Add_Post(stranger, rec);
    EXPECT_EQ(Send(2, theirs, "路过", 1'700'000'000'000'011ull).status, 80u);
    EXPECT_EQ(circles->Posts(stranger).size(), 1u);
    // Nor pulled.
    CDriveTLV pull;
    pull.AddLargeInt(kTagMsg_Account, theirs);
    pull.AddLargeInt(kTagMsg_Relate, stranger);
    pull.AddInt(kTagMsg_Zone, 0);
    EXPECT_EQ(Cmd(_Cmd_Msg_Get_Code, velto, &pull).status, 80u);
}

}  // namespace
