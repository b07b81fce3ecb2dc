// Inspection targets through the peer: claims, and the report cache that stands for the
// company's current set for a few minutes.
#include <gtest/gtest.h>

#include <chrono>

#include "tests/engine/cate/work/work_fixture.h"

namespace {

class WorkTargetTest : public WorkTest {
protected:
    Answer Report(uint32_t mode, uint32_t type, uint32_t refresh = 0,
                  std::vector<Answer>* partial = nullptr) {
        CDriveTLV t;
        t.AddLargeInt(kTagWork_Entity, company);
        t.AddInt(kTagWork_Mode, 129);
        t.AddInt(kTagWork_Type, type);
        t.AddInt(kTagWork_Get_Type, mode);
        if (refresh) t.AddInt(761, refresh);
        return Cmd(_Cmd_Work_Task_TargetReport_DownLoad, velto, &t, partial);
    }
    std::vector<uint64_t> Codes(const Answer& a) {
        std::vector<uint64_t> out;
        for (const std::string& v : All(a, kTagWork_Item)) out.push_back(Get64(v));
        return out;
    }
};

TEST_F(WorkTargetTest, ReportsReplaceTheCachedSetOfTheirType) {
    uint64_t a = work->Seed_Target(company, 121000000, 31000000, 1);
    uint64_t b = work->Seed_Target(company, 121000500, 31000500, 1);
    uint64_t other = work->Seed_Target(company, 121001000, 31001000, 2);
    Answer first = Report(kWork_Fallback, 1);
    EXPECT_EQ(first.Tlv().SeekTLV(kTagWork_Count), 0);
    EXPECT_EQ(Codes(first), (std::vector<uint64_t>{a, b}));
    ASSERT_EQ(Report(kWork_Server, 2).status, 0u);
    // The cache answers alone now.
    Answer cached = Report(kWork_Fallback, 1);
    EXPECT_EQ(Codes(cached), (std::vector<uint64_t>{a, b}));
    EXPECT_EQ(cached.Tlv().SeekInt(kTagWork_Count), 2u);
    EXPECT_EQ(Sent(_Ins_Work_Task_TargetReport).size(), 2u);
    // A target removed on the server leaves the cached set with the next report.
    work->Remove_Target(company, a);
    std::vector<Answer> partial;
    Answer both = Report(kWork_Both, 1, 0, &partial);
    ASSERT_EQ(partial.size(), 1u);
    EXPECT_EQ(Codes(partial[0]), (std::vector<uint64_t>{a, b}));
    EXPECT_EQ(Codes(both), std::vector<uint64_t>{b})
        << both.status << " tags " << Tags(both.Tlv()).size() << " partial " << partial[0].status;
    for (auto& r : Sent(_Ins_Work_Task_TargetReport)) {
        std::cerr << "param " << r.nParam << "\n";
    }
    EXPECT_EQ(Codes(Report(kWork_Local, 1)), std::vector<uint64_t>{b});
    EXPECT_EQ(Codes(Report(kWork_Local, 2)), std::vector<uint64_t>{other});
    // A refresh empties the company's cache.
    EXPECT_EQ(Report(kWork_Local, 1, 1).Tlv().SeekInt(kTagWork_Count), 0u);
    EXPECT_TRUE(Codes(Report(kWork_Local, 2)).empty());
}

TEST_F(WorkTargetTest, TheCacheIsThrownAwayAfterFiveMinutesAndAClaimRemovesItsTarget) {
    uint64_t a = work->Seed_Target(company, 121000000, 31000000, 1);
    uint64_t b = work->Seed_Target(company, 121000500, 31000500, 1);
    ASSERT_EQ(Report(kWork_Server, 1).status, 0u);
    CDriveTLV claim;
    claim.AddLargeInt(kTagWork_Entity, company);
    claim.AddInt(kTagWork_Mode, 0);
    claim.AddLargeInt(kTagWork_Code, a);
    claim.AddInt(kTagWork_Lng, 121000000);
    claim.AddInt(kTagWork_Lat, 31000000);
    claim.AddInt(kTagWork_Time,
                 TD_Get32(All(Report(kWork_Local, 1), kTagWork_Item)[0].data() + 48));
    EXPECT_EQ(Cmd(_Cmd_Work_Ins_Target, velto, &claim).status, 0u);
    EXPECT_EQ(Codes(Report(kWork_Local, 1)), std::vector<uint64_t>{b});
    clock->advance(std::chrono::seconds(299));
    EXPECT_EQ(Cmd(_Cmd_Work_Timer_ClearWrkTgtData, velto).status, 0u);
    EXPECT_EQ(Codes(Report(kWork_Local, 1)), std::vector<uint64_t>{b});
    clock->advance(std::chrono::seconds(1));
    EXPECT_EQ(Cmd(_Cmd_Work_Timer_ClearWrkTgtData, velto).status, 0u);
    EXPECT_TRUE(Codes(Report(kWork_Local, 1)).empty());
}

}  // namespace
