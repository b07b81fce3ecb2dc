// Daily summaries through the peer, the summary ranking a work message stores, and the
// department's assessment ranking.
#include <gtest/gtest.h>

#include "tests/engine/cate/work/work_fixture.h"

namespace {

class WorkSummaryTest : public WorkTest {
protected:
    static std::vector<uint64_t> Numbers(const Answer& a) {
        std::vector<uint64_t> out;
        for (const std::string& e : All(a, kTagWork_Item)) out.push_back(Get64(e));
        return out;
    }
    Answer Merit(uint64_t user, uint32_t op, CDriveTLV t) {
        t.AddLargeInt(kTagWork_Company, company);
        t.AddInt(kTagWork_Mode, op);
        return Cmd(_Cmd_Entity_Work_Merit, user, &t);
    }
    // A ranking value of a company with `n` entries whose codes start at `first`.
    static CDriveTLV Ranking(uint64_t code, uint32_t n, uint64_t first) {
        uint8_t v[176] = {};
        TD_Put64(v, code);
        for (uint32_t i = 0; i < n; ++i) {
            TD_Put64(v + 16 + 16 * i, first + i);
            TD_Put64(v + 24 + 16 * i, (uint64_t{2} << 61) | (100 - i));
        }
        CDriveTLV t;
        t.AddTLV(kTagWork_Item, v, sizeof v);
        return t;
    }
};

TEST_F(WorkSummaryTest, SummariesAreWrittenLikedAndDownloaded) {
    CDriveTLV text;
    text.AddString(kTagWork_Text, "今天捕了三网");
    text.AddChar(kTagWork_Type, 1);
    Answer sent = Merit(velto, 1, text);
    ASSERT_EQ(sent.status, 0u);
    uint64_t code = sent.Tlv().SeekLargeInt(kTagWork_Summary);
    CDriveTLV like;
    like.AddLargeInt(kTagWork_Worker, velto);
    like.AddLargeInt(kTagWork_Summary, code);
    EXPECT_EQ(Merit(marlo, 2, like).status, 0u);
    EXPECT_EQ(work->Summaries(company).at(0).likes, 1u);
    // A download asks the server and answers what it sent, whatever the mode beyond local.
    for (uint32_t mode : {kWork_Server, kWork_Both, kWork_Fallback}) {
        CDriveTLV down;
        down.AddInt(kTagWork_Get_Type, mode);
        Answer a = Merit(marlo, 4, down);
        ASSERT_EQ(a.status, 0u) << mode;
        auto items = All(a, kTagWork_Item);
        ASSERT_EQ(items.size(), 1u);
        EXPECT_STREQ(Nested(items[0]).SeekString(kTagWork_Text), "今天捕了三网");
    }
    CDriveTLV local;
    local.AddInt(kTagWork_Get_Type, kWork_Local);
    EXPECT_EQ(Merit(marlo, 4, local).status, uint32_t{kStatusNoData});
    EXPECT_EQ(Sent(_Ins_Work_Ins_Merit).size(), 5u);
}

TEST_F(WorkSummaryTest, HistoryReachesItsInstructionFromTheCommandTable) {
    CDriveTLV text;
    text.AddString(kTagWork_Text, "");
    Merit(marlo, 1, text);
    CDriveTLV t;
    t.AddLargeInt(kTagWork_Code, company);
    t.AddLargeInt(kTagWork_Worker, marlo);
    for (uint32_t cmd : {uint32_t{_Cmd_Work_History}, _Cmd_Work_History | kServerBit}) {
        Answer a = Cmd(cmd, velto, &t);
        EXPECT_EQ(a.status, 0u);
        EXPECT_EQ(All(a, kTagWork_Item).size(), 1u);
    }
    EXPECT_EQ(Sent(_Ins_Work_Ins_Achieve).size(), 2u);
}

TEST_F(WorkSummaryTest, StoredRankingAnswersItsFirstThreeAndIsReplaced) {
    CDriveTLV ask;
    ask.AddLargeInt(kTagWork_Company, company);
    EXPECT_TRUE(Cmd(_Cmd_Work_MeritRank, velto, &ask).body.empty());
    CDriveTLV two = Ranking(company, 2, 50);
    ASSERT_EQ(Cmd(_Cmd_Work_GetScoreRankData, velto, &two).status, 0u);
    std::string top = Value(Cmd(_Cmd_Work_MeritRank, velto, &ask).Tlv(), kTagWork_Rank);
    ASSERT_EQ(top.size(), 48u);
    EXPECT_EQ(Get64(top), 50u);
    EXPECT_EQ(Get64(top, 8) & kWork_Score_Mask, 100u);
    EXPECT_EQ(Get64(top, 32), 0u);
    CDriveTLV ten = Ranking(company, 10, 70);
    ASSERT_EQ(Cmd(_Cmd_Work_GetScoreRankData, velto, &ten).status, 0u);
    top = Value(Cmd(_Cmd_Work_MeritRank, velto, &ask).Tlv(), kTagWork_Rank);
    EXPECT_EQ(Get64(top, 32), 72u);
}

TEST_F(WorkSummaryTest, AssessmentRankingIsCutIntoWholeEntries) {
    CDriveTLV t;
    t.AddLargeInt(kTagWork_Code, company);
    t.AddInt(kTagWork_Mode, 1);
    Answer peerRank = Cmd(_Cmd_Work_Vote_Rank, velto, &t);
    ASSERT_EQ(peerRank.status, 0u);
    EXPECT_EQ(Numbers(peerRank), (std::vector<uint64_t>{velto, marlo}));
    std::string odd(50, '\x01');
    CDriveTLV body;
    body.AddTLV(kTagWork_Item, odd.data(), 50);
    Reply(_Ins_Work_Vote_Rank, 0, body);
    auto items = All(Cmd(_Cmd_Work_Vote_Rank, velto, &t), kTagWork_Item);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1].size(), 24u);
}

}  // namespace
