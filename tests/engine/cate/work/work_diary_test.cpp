// Diaries through the peer: a department's day kept per member in the day store and
// downloaded from the last download on, and a member's history.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>

#include "share/drive/drive_clock.h"
#include "tests/engine/cate/work/work_fixture.h"

namespace {

class WorkDiaryTest : public WorkTest {
protected:
    void SetUp() override {
        setenv("TZ", "Asia/Shanghai", 1);
        tzset();
        WorkTest::SetUp();
    }
    Answer Today() {
        CDriveTLV t;
        t.AddLargeInt(kTagWork_Code, company);
        t.AddInt(kTagWork_Branch_Alt, 3);
        return Cmd(_Cmd_Work_Diary_Today, velto, &t);
    }
    // The members whose days an answer holds, in order.
    std::vector<uint64_t> Writers(const Answer& a) {
        std::vector<uint64_t> out;
        for (const std::string& d : All(a, kTagWork_Item))
            out.push_back(Get64(Value(Nested(d), 809)));
        return out;
    }
    uint32_t now = Drive_Now_Sec();
};

TEST_F(WorkDiaryTest, MembersWhoWroteInTheSameSecondBothKeepTheirDay) {
    uint64_t third = Code(0, 40);
    work->Add_Diary_Day(company, 3, CPeerWork::Diary_Day(marlo, now, "清点了渔网"));
    work->Add_Diary_Day(company, 3, CPeerWork::Diary_Day(third, now, "修补了船舱"));
    Answer a = Today();
    ASSERT_EQ(a.status, 0u);
    std::vector<uint64_t> writers = Writers(a);
    std::sort(writers.begin(), writers.end());
    EXPECT_EQ(writers, (std::vector<uint64_t>{marlo, third}));
    std::string entry = Value(Nested(All(a, kTagWork_Item)[0]), 688);
    EXPECT_FALSE(Value(Nested(entry), 712).empty());
    EXPECT_EQ(CDriveTLV(Only(_Ins_Work_Diary_Today).body).SeekInt(kTagWork_Start), 0u);
}

TEST_F(WorkDiaryTest, TheNextDownloadStartsAtTheLastAndStoredDaysStay) {
    work->Add_Diary_Day(company, 3, CPeerWork::Diary_Day(marlo, now, "清点了渔网"));
    Answer first = Today();
    uint32_t t = first.Tlv().SeekInt(kTagWork_Time);
    ASSERT_NE(t, 0u);
    clock->advance(std::chrono::seconds(60));
    uint64_t third = Code(0, 40);
    work->Add_Diary_Day(company, 3, CPeerWork::Diary_Day(third, now + 60, "修补了船舱"));
    Answer second = Today();
    EXPECT_EQ(CDriveTLV(Sent(_Ins_Work_Diary_Today).back().body).SeekInt(kTagWork_Start), t);
    EXPECT_EQ(Writers(second), (std::vector<uint64_t>{marlo, third}));
    // A member's stored day, and none for someone who wrote nothing.
    CDriveTLV more;
    more.AddLargeInt(kTagWork_Company, company);
    more.AddInt(kTagWork_Branch_Alt, 3);
    more.AddLargeInt(kTagWork_Employee, marlo);
    more.AddInt(kTagWork_Time, now);
    Answer mine = Cmd(_Cmd_Work_MoreBranchPer, velto, &more);
    EXPECT_EQ(mine.status, 0u);
    EXPECT_EQ(All(mine, kTagWork_Item).size(), 1u);
    more.DeleteTag(kTagWork_Employee);
    more.AddLargeInt(kTagWork_Employee, velto);
    EXPECT_EQ(Cmd(_Cmd_Work_MoreBranchPer, velto, &more).status, uint32_t{kStatusNoData});
}

TEST_F(WorkDiaryTest, HistoryAnswersTheMembersDaysAndSkipsBrokenOnes) {
    work->Add_Diary_Day(company, 3, CPeerWork::Diary_Day(marlo, now, "清点了渔网"));
    work->Add_Diary_Day(
        company, 3,
        std::string(64, 0).replace(0, 8, std::string(reinterpret_cast<const char*>(&marlo), 8)));
    CDriveTLV t;
    t.AddLargeInt(kTagWork_Code, company);
    t.AddLargeInt(kTagWork_Employee, marlo);
    Answer a = Cmd(_Cmd_Work_Diary_History, velto, &t);
    ASSERT_EQ(a.status, 0u);
    ASSERT_EQ(All(a, kTagWork_Item).size(), 1u);
    EXPECT_EQ(Nested(All(a, kTagWork_Item)[0]).SeekTLV(693), 0);
}

TEST_F(WorkDiaryTest, EntriesNameTheirSubjectAndTheReadersRightOnIt) {
    Login_Download(velto);
    Login_Download(marlo);
    work->Add_Diary_Day(company, 3, CPeerWork::Diary_Day(marlo, now, "捕了三网", 300));
    auto entry = [&](uint64_t user) {
        CDriveTLV t;
        t.AddLargeInt(kTagWork_Code, company);
        t.AddInt(kTagWork_Branch_Alt, 3);
        Answer a = Cmd(_Cmd_Work_Diary_Today, user, &t);
        EXPECT_EQ(a.status, 0u);
        std::vector<std::string> days = All(a, kTagWork_Item);
        return days.empty() ? CDriveTLV() : Nested(Value(Nested(days[0]), 688));
    };
    // The subjects are fetched before the day, so the first answer already names them.
    CDriveTLV owner = entry(velto);
    EXPECT_STREQ(Value(owner, kTagWork_Name).c_str(), "捕捞");
    EXPECT_EQ(owner.SeekChar(679), 1u);
    EXPECT_EQ(Sent(_Ins_Work_Ins_Lesson).size(), 1u);
    // A worker below the subject's level may not award in it.
    EXPECT_EQ(entry(marlo).SeekChar(679), 0u);
}

TEST_F(WorkDiaryTest, AFailedSubjectRefreshEndsTheDiaryCommand) {
    Reply(_Ins_Work_Ins_Lesson, 500);
    CDriveTLV t;
    t.AddLargeInt(kTagWork_Code, company);
    t.AddLargeInt(kTagWork_Employee, marlo);
    EXPECT_EQ(Cmd(_Cmd_Work_Diary_History, velto, &t).status, 500u);
    EXPECT_TRUE(Sent(_Ins_Work_Diary_History).empty());
}

}  // namespace
