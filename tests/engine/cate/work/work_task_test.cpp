// Tasks through the peer: the list and its cache, asking to join, points for the chosen
// receivers and the clean-ups of cached work data.
#include <gtest/gtest.h>

#include "share/drive/drive_clock.h"
#include "tests/engine/cate/work/work_fixture.h"

namespace {

class WorkTaskTest : public WorkTest {
protected:
    Answer List(uint64_t user, uint32_t mode, uint32_t op, uint64_t task = 0,
                std::vector<Answer>* partial = nullptr) {
        CDriveTLV t;
        t.AddInt(kTagWork_Get_Type, mode);
        t.AddLargeInt(kTagWork_Entity, company);
        t.AddInt(kTagWork_Mode, op);
        if (op == 1) t.AddChar(_Tag_P2, 1);
        if (op == 768) {
            uint64_t pair[2] = {velto, task};
            t.AddTLV(kTagWork_Item, pair, sizeof pair);
        }
        if (task) t.AddLargeInt(kTagWork_Link, task);
        return Cmd(_Cmd_Work_Task_List, user, &t, partial);
    }
    std::vector<uint64_t> Tasks(const Answer& a) {
        std::vector<uint64_t> out;
        for (const std::string& e : All(a, _Tag_P1))
            out.push_back(Get64(Value(Nested(e), kTagWork_Item), 24));
        return out;
    }
    // Receivers of a task as cached: player code and whether he was rewarded.
    std::vector<std::pair<uint64_t, bool>> Receivers(uint64_t task) {
        std::vector<std::pair<uint64_t, bool>> out;
        for (const std::string& p : All(List(velto, kWork_Local, 256, task), _Tag_P2))
            out.emplace_back(Get64(p), (Get64(p, 8) >> 40) & 1);
        return out;
    }
    uint32_t now = Drive_Now_Sec();
};

TEST_F(WorkTaskTest, ListAnswersTheCacheFirstThenTheServersListWhichIsKept) {
    uint64_t task = work->Seed_Task(company, velto, "巡查航道", now + 86400);
    std::vector<Answer> partial;
    Answer a = List(marlo, 0, 1, 0, &partial);
    ASSERT_EQ(partial.size(), 1u);
    EXPECT_EQ(partial[0].status, uint32_t{kStatusLocal});
    EXPECT_EQ(partial[0].Tlv().SeekInt(kTagWork_Count), 0u);
    EXPECT_EQ(a.status, 0u);
    EXPECT_EQ(a.Tlv().SeekChar(kTagWork_From_Server), 1);
    EXPECT_EQ(Tasks(a), std::vector<uint64_t>{task});
    Answer cached = List(marlo, kWork_Fallback, 1);
    EXPECT_EQ(Tasks(cached), std::vector<uint64_t>{task});
    EXPECT_STREQ(
        Nested(Value(Nested(All(cached, _Tag_P1)[0]), kTagWork_Desc)).SeekString(kTagWork_Name),
        "巡查航道");
    EXPECT_EQ(Sent(_Ins_Work_Task_List).size(), 1u);
}

TEST_F(WorkTaskTest, AskingToJoinMarksTheCachedTaskApplied) {
    uint64_t task = work->Seed_Task(company, velto, "巡查航道", now + 86400);
    ASSERT_EQ(List(marlo, kWork_Server, 768, task).status, 0u);
    EXPECT_EQ(List(marlo, kWork_Local, 768, task).Tlv().SeekInt(kTagWork_Flag), 0u);
    CDriveTLV ask;
    ask.AddLargeInt(kTagWork_Entity, company);
    ask.AddLargeInt(kTagWork_Worker, velto);
    ask.AddLargeInt(kTagWork_Link, task);
    EXPECT_EQ(Cmd(_Cmd_Work_Task_Ask, marlo, &ask).status, 0u);
    Answer after = List(marlo, kWork_Local, 768, task);
    EXPECT_EQ(after.Tlv().SeekInt(kTagWork_Flag), 1u);
    EXPECT_EQ(All(after, _Tag_P4).size(), 1u);
    // Asking again is refused and changes nothing more.
    EXPECT_EQ(Cmd(_Cmd_Work_Task_Ask, marlo, &ask).status, uint32_t{CPeerWork::kNot_Member});
}

TEST_F(WorkTaskTest, PointsMarkEveryReceiverOfThePackedList) {
    uint64_t a = Code(0, 31), b = Code(0, 32), c = Code(0, 33);
    for (uint64_t m : {a, b, c}) work->Add_Employee(company, {m, 3, 1, "渔工"});
    uint64_t task = work->Seed_Task(company, velto, "清点渔获", now + 86400, {a, b, c, marlo});
    ASSERT_EQ(List(velto, kWork_Server, 256, task).status, 0u);
    CDriveTLV score;
    score.AddLargeInt(kTagWork_Entity, company);
    score.AddLargeInt(kTagWork_Link, task);
    uint64_t packed[3] = {a, b, c};
    score.AddTLV(kTagWork_Code, packed, sizeof packed);
    ASSERT_EQ(Cmd(_Cmd_Work_Task_Score, velto, &score).status, 0u);
    for (uint64_t m : {a, b, c}) EXPECT_EQ(work->Points(company, task, m), 1u);
    auto cached = Receivers(task);
    ASSERT_EQ(cached.size(), 4u);
    for (const auto& [who, rewarded] : cached) EXPECT_EQ(rewarded, who != marlo) << who;
    // A refused award marks nobody.
    score.DeleteTag(kTagWork_Code);
    score.AddLargeInt(kTagWork_Code, marlo);
    EXPECT_EQ(Cmd(_Cmd_Work_Task_Score, marlo, &score).status, uint32_t{CPeerWork::kNot_Member});
    for (const auto& [who, rewarded] : Receivers(task)) EXPECT_EQ(rewarded, who != marlo);
}

TEST_F(WorkTaskTest, CleanUpDeletesOldTasksButNeverOnesAheadOfNow) {
    uint64_t old = work->Seed_Task(company, velto, "旧", now - 2592000);
    uint64_t recent = work->Seed_Task(company, velto, "近", now - 2591000);
    uint64_t ahead = work->Seed_Task(company, velto, "未来", now + 5000000);
    ASSERT_EQ(List(velto, kWork_Server, 1).status, 0u);
    ASSERT_EQ(Cmd(_Cmd_Work_Timer_ClearTaskData, velto).status, 0u);
    EXPECT_EQ(Tasks(List(velto, kWork_Local, 1)), (std::vector<uint64_t>{recent, ahead}));
    (void)old;
    EXPECT_EQ(Cmd(_Cmd_Work_Timer_ClearData, velto).status, 0u);
}

}  // namespace
