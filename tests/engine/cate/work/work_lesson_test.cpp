// Score subjects and study through the peer: the subject cache, statistics named by their
// subjects, the subjects a user may award points in, and the incremental study lists.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/engine/cate/work/work_fixture.h"

namespace {

constexpr uint16_t kTagLesson = 647;

class WorkLessonTest : public WorkTest {
protected:
    Answer Lessons(uint64_t user, uint8_t mode, uint32_t code = 0) {
        CDriveTLV t;
        t.AddChar(kTagWork_Get_Type, mode);
        t.AddLargeInt(kTagWork_Code, company);
        t.AddChar(kTagWork_Mode, 1);
        t.AddInt(kTagLesson, code);
        return Cmd(_Cmd_Work_Ins_Lesson, user, &t);
    }
    Answer Statistics(uint8_t kind, uint64_t employee, uint32_t lesson) {
        CDriveTLV t;
        t.AddLargeInt(kTagWork_Code, company);
        t.AddChar(kTagWork_Mode, kind);
        t.AddLargeInt(kTagWork_Worker, employee);
        t.AddInt(kTagLesson, lesson);
        return Cmd(_Cmd_Work_Ins_Statistics, velto, &t);
    }
    // The subject codes an award-rights answer offers.
    std::vector<uint64_t> Offered(const Answer& a) {
        std::vector<uint64_t> out;
        for (const std::string& e : All(a, kTagWork_Item))
            out.push_back(Nested(e).SeekLargeInt(kTagWork_Type));
        std::sort(out.begin(), out.end());
        return out;
    }
    Answer Study(uint32_t mode, uint8_t type, std::vector<Answer>* partial = nullptr) {
        CDriveTLV t;
        t.AddInt(kTagWork_Get_Type, mode);
        t.AddLargeInt(kTagWork_Entity, company);
        t.AddLargeInt(kTagWork_Link, kPaper);
        t.AddChar(kTagWork_Type, type);
        return Cmd(_Cmd_Work_Study_List, velto, &t, partial);
    }
    static constexpr uint64_t kPaper = 0x5100;
};

TEST_F(WorkLessonTest, SubjectsAreCachedFromTheServerAndAnsweredAsBlocks) {
    EXPECT_EQ(Lessons(velto, kWork_Local).status, uint32_t{kStatusNoData});
    Answer server = Lessons(velto, kWork_Server);
    ASSERT_EQ(server.status, 0u);
    EXPECT_EQ(All(server, kTagWork_Item).size(), 2u);
    Answer local = Lessons(velto, kWork_Fallback);
    ASSERT_EQ(local.status, 0u);
    EXPECT_EQ(Sent(_Ins_Work_Ins_Lesson).size(), 1u);
    std::vector<std::string> blocks = All(local, kTagWork_Item);
    ASSERT_EQ(blocks.size(), 2u);
    std::vector<uint8_t> expect = CPeerWork::Lesson_Block({300, 2u << 2, {}, "捕捞"});
    EXPECT_TRUE(std::find(blocks.begin(), blocks.end(),
                          std::string(expect.begin(), expect.end())) != blocks.end());
    Answer one = Lessons(velto, kWork_Local, 32);
    ASSERT_EQ(All(one, kTagWork_Item).size(), 1u);
    EXPECT_EQ(Get64(All(one, kTagWork_Item)[0]), 32u);
}

TEST_F(WorkLessonTest, SettingASubjectIsTheOwnersAndAFailureIsNoSuccess) {
    CDriveTLV t;
    t.AddChar(kTagWork_Get_Type, kWork_Server);
    t.AddLargeInt(kTagWork_Code, company);
    t.AddChar(kTagWork_Mode, 0);
    t.AddString(kTagWork_Name, "织网");
    uint64_t checkers[2] = {marlo, 0};
    t.AddTLV(kTagWork_Worker, checkers, sizeof checkers);
    EXPECT_EQ(Cmd(_Cmd_Work_Ins_Lesson, marlo, &t).status, uint32_t{CPeerWork::kNot_Member});
    Answer a = Cmd(_Cmd_Work_Ins_Lesson, velto, &t);
    ASSERT_EQ(a.status, 0u);
    ASSERT_EQ(All(a, kTagWork_Item).size(), 1u);
    CDriveTLV sent = Sent(_Ins_Work_Ins_Lesson).back().body;
    EXPECT_EQ(Value(sent, kTagWork_Worker).size(), 16u);
    EXPECT_EQ(Get64(Value(sent, kTagWork_Worker)), marlo);
    EXPECT_EQ(Lessons(velto, kWork_Local, 301).status, 0u);
}

TEST_F(WorkLessonTest, FirstStatisticsFetchTheSubjectsAndNameTheBlocks) {
    work->Add_Stat(company, {marlo, 300, 100, 12, 5, 4, 1});
    work->Add_Stat(company, {marlo, 77, 100, 3, 3, 3, 3});
    Answer a = Statistics(1, marlo, 0);
    ASSERT_EQ(a.status, 0u);
    EXPECT_EQ(Sent(_Ins_Work_Ins_Lesson).size(), 1u);
    std::vector<std::string> items = All(a, kTagWork_Item);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_STREQ(Value(Nested(items[0]), kTagWork_Name).c_str(), "捕捞");
    EXPECT_EQ(Value(Nested(items[0]), 712).size(), 32u);
    EXPECT_STREQ(Value(Nested(items[1]), kTagWork_Name).c_str(), "");
    EXPECT_FALSE(a.Tlv().SeekTLV(kTagWork_From_Server));
    // The full list is cached now: the next statistics go straight to the server.
    Answer b = Statistics(2, 0, 300);
    ASSERT_EQ(b.status, 0u);
    EXPECT_EQ(All(b, kTagWork_Item).size(), 1u);
    EXPECT_EQ(Sent(_Ins_Work_Ins_Lesson).size(), 1u);
    EXPECT_EQ(Sent(_Ins_Work_Ins_Statistics).back().nParam, 2u);
}

TEST_F(WorkLessonTest, AFailedSubjectDownloadEndsTheStatistics) {
    Reply(_Ins_Work_Ins_Lesson, 500);
    Answer a = Statistics(1, marlo, 0);
    EXPECT_EQ(a.status, 500u);
    EXPECT_TRUE(a.body.empty());
    EXPECT_TRUE(Sent(_Ins_Work_Ins_Statistics).empty());
}

TEST_F(WorkLessonTest, AwardRightsFollowCheckersPositionAndSystemCodes) {
    work->Add_Lesson(company, {400, 2, {marlo, 22}, "巡网"});
    work->Add_Lesson(company, {401, 3u << 2, {}, "修船"});
    work->Add_Lesson(company, {402, 1u << 18, {}, "保密"});
    work->Add_Lesson(company, {10, 0, {}, "系统"});
    work->Add_Lesson(company, {40, 0, {}, "表彰"});
    Login_Download(velto);
    Login_Download(marlo);
    CDriveTLV t;
    t.AddLargeInt(kTagWork_Code, company);
    // velto owns the company (position 7), marlo is a worker (position 1) and a checker.
    Answer owner = Cmd(_Cmd_Work_Diary_LessonPower, velto, &t);
    ASSERT_EQ(owner.status, 0u);
    EXPECT_EQ(Offered(owner), (std::vector<uint64_t>{32, 300, 401}));
    EXPECT_EQ(owner.Tlv().SeekChar(644), 1u);
    Answer worker = Cmd(_Cmd_Work_Diary_LessonPower, marlo, &t);
    ASSERT_EQ(worker.status, 0u);
    EXPECT_EQ(Offered(worker), (std::vector<uint64_t>{400}));
    EXPECT_STREQ(Value(Nested(All(worker, kTagWork_Item)[0]), kTagWork_Name).c_str(), "巡网");
    EXPECT_EQ(worker.Tlv().SeekChar(644), 1u);
}

TEST_F(WorkLessonTest, StudyListsAreStoredAndFetchedFromTheLastStamp) {
    work->Add_Study(company, {marlo, kPaper, 1, 1000});
    EXPECT_EQ(Study(kWork_Local, 1).status, uint32_t{kStatusNoData});
    Answer first = Study(kWork_Server, 1);
    ASSERT_EQ(first.status, 0u);
    EXPECT_EQ(first.Tlv().SeekChar(kTagWork_From_Server), 1u);
    EXPECT_EQ(CDriveTLV(Sent(_Ins_Work_Study_List).back().body).SeekInt(kTagWork_Time), 0u);
    work->Add_Study(company, {velto, kPaper, 1, 1200});
    ASSERT_EQ(Study(kWork_Server, 1).status, 0u);
    EXPECT_EQ(CDriveTLV(Sent(_Ins_Work_Study_List).back().body).SeekInt(kTagWork_Time), 1000u);
    EXPECT_FALSE(CDriveTLV(Sent(_Ins_Work_Study_List).back().body).SeekTLV(kTagWork_Entity));
    Answer local = Study(kWork_Local, 1);
    ASSERT_EQ(local.status, 0u);
    EXPECT_EQ(local.Tlv().SeekInt(kTagWork_Count), 2u);
    std::vector<uint64_t> players;
    for (const std::string& b : All(local, kTagWork_Item)) players.push_back(Get64(b));
    std::sort(players.begin(), players.end());
    EXPECT_EQ(players, (std::vector<uint64_t>{velto, marlo}));
    // Another list type has its own stamp and records.
    EXPECT_EQ(Study(kWork_Local, 4).status, uint32_t{kStatusNoData});
}

TEST_F(WorkLessonTest, NotStudiedListsAreNeverLocal) {
    work->Add_Study(company, {marlo, kPaper, 1, 1000});
    EXPECT_EQ(Study(kWork_Local, 2).status, uint32_t{kStatusNoData});
    EXPECT_TRUE(Sent(_Ins_Work_Study_List).empty());
    Answer a = Study(kWork_Fallback, 2);
    ASSERT_EQ(a.status, 0u);
    // The server's codes, then each again as an 8-byte code.
    std::vector<std::string> codes = All(a, kTagWork_Code);
    ASSERT_EQ(codes.size(), 2u);
    EXPECT_EQ(Get64(codes[1]), velto);
    EXPECT_EQ(codes[1].size(), 8u);
    EXPECT_EQ(a.Tlv().SeekChar(kTagWork_From_Server), 1u);
}

TEST_F(WorkLessonTest, AStudyListOfAStrangerFailsWithTheServerMark) {
    Login_Download(velto);
    CDriveTLV t;
    t.AddInt(kTagWork_Get_Type, kWork_Server);
    t.AddLargeInt(kTagWork_Entity, company);
    t.AddChar(kTagWork_Type, 1);
    Answer a = Cmd(_Cmd_Work_Study_List, User(9), &t);
    EXPECT_EQ(a.status, uint32_t{CPeerWork::kNot_Member});
    EXPECT_EQ(a.Tlv().SeekChar(kTagWork_From_Server), 1u);
    EXPECT_FALSE(a.Tlv().SeekTLV(kTagWork_Count));
}

TEST_F(WorkLessonTest, StudyAnswersLeaveOnlyThroughTheDirectTable) {
    CDriveTLV t;
    t.AddLargeInt(kTagWork_Entity, company);
    t.AddLargeInt(747, kPaper);
    EXPECT_EQ(Cmd(_Cmd_Work_Study_Answer, velto, &t).status, uint32_t{kStatusNotSupport});
    Answer direct = Cmd(_Cmd_Work_Study_Answer | kServerBit, velto, &t);
    EXPECT_EQ(direct.status, 0u);
    EXPECT_TRUE(direct.body.empty());
    EXPECT_EQ(Only(_Ins_Work_Study_Answer).nCode, company);
    Answer submit = Cmd(_Cmd_Work_Study_Submit, velto, &t);
    EXPECT_EQ(submit.status, 0u);
    EXPECT_EQ(submit.Tlv().SeekInt(kTagWork_Time), 2u);
    EXPECT_EQ(Cmd(_Cmd_Work_Diary_LessonPower | kServerBit, velto, &t).status,
              uint32_t{kStatusNotSupport});
}

}  // namespace
