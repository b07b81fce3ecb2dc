// A circle's branch tree and staff: paged downloads, answers by mode from the stored tables,
// and the branch-level reads.
#include <gtest/gtest.h>

#include "tests/engine/cate/work/work_fixture.h"

namespace {

class WorkBranchTest : public WorkTest {
protected:
    static std::vector<uint64_t> Numbers(const std::vector<std::string>& bodies) {
        std::vector<uint64_t> out;
        for (const std::string& b : bodies) out.push_back(Get64(b));
        return out;
    }
    Answer Branch_And_Workers(uint32_t mode, uint32_t branch, bool workers) {
        CDriveTLV t;
        t.AddInt(kTagWork_Mode_Alt, mode);
        t.AddLargeInt(kTagWork_Company, company);
        t.AddInt(kTagWork_Access, branch);
        if (workers) t.AddChar(kTagWork_With_Workers, 1);
        return Cmd(_Cmd_Work_GetBranchAndWorker, velto, &t);
    }
    Answer Branch_Name(uint8_t mode, uint64_t branch) {
        CDriveTLV t;
        t.AddChar(kTagWork_Access, mode);
        t.AddLargeInt(kTagWork_Company, company);
        t.AddLargeInt(kTagWork_Branch_Alt, branch);
        return Cmd(_Cmd_Work_Contacts, velto, &t);
    }
};

TEST_F(WorkBranchTest, EmployeePagesChainAndEachAnswerHoldsAllPagesSoFar) {
    for (uint32_t i = 0; i < 1003; ++i)
        work->Add_Employee(company, {Code(0, 100 + i), 3, 1, "渔工"});
    work->Set_Stamp(company, 4242);
    std::vector<Answer> partial;
    Answer a = Download(velto, kWork_Server, kDown_Employees, 0, &partial);
    ASSERT_EQ(a.status, 0u);
    ASSERT_EQ(partial.size(), 1u);
    EXPECT_EQ(partial[0].status, uint32_t{kStatusLocal});
    EXPECT_EQ(All(partial[0], kTagWork_Employee).size(), 1000u);
    EXPECT_EQ(All(a, kTagWork_Employee).size(), 1005u);
    EXPECT_EQ(a.Tlv().SeekInt(kTagWork_First_Count), 1005u);
    auto pages = Sent(_Ins_Work_Ins_PlayerDownload);
    ASSERT_EQ(pages.size(), 2u);
    for (uint32_t i = 0; i < 2; ++i) {
        CDriveTLV b(pages[i].body);
        EXPECT_EQ(b.SeekInt(kTagWork_Start), 1000 * i);
        EXPECT_EQ(b.SeekInt(kTagWork_Count), i ? 1000u : 0u);
    }
    // Every page was stored; the stamp goes with the next download.
    EXPECT_EQ(All(Download(velto, kWork_Local, kDown_Employees), kTagWork_Employee).size(), 1005u);
    Download(velto, kWork_Server, kDown_Employees, 2);
    EXPECT_EQ(CDriveTLV(Sent(_Ins_Work_Ins_PlayerDownload).back().body).SeekInt(kTagWork_Time),
              4242u);
}

TEST_F(WorkBranchTest, ModesAnswerFromTheTablesTheServerOrBoth) {
    EXPECT_EQ(Download(velto, kWork_Local, kDown_Branches).status, uint32_t{kStatusNoData});
    std::vector<Answer> partial;
    Answer both = Download(velto, kWork_Both, kDown_Branches, 0, &partial);
    ASSERT_EQ(partial.size(), 1u);
    EXPECT_EQ(partial[0].status, uint32_t{kStatusLocal});
    EXPECT_TRUE(All(partial[0], kTagWork_Branch).empty());
    EXPECT_EQ(Numbers(All(both, kTagWork_Branch)), (std::vector<uint64_t>{1, 2, 3}));
    EXPECT_EQ(both.Tlv().SeekChar(kTagWork_From_Server), 1);
    // The tree is stored: mode 4 answers it alone.
    Answer local = Download(velto, kWork_Fallback, kDown_Branches);
    EXPECT_EQ(local.status, 0u);
    EXPECT_EQ(Numbers(All(local, kTagWork_Branch)), (std::vector<uint64_t>{1, 2, 3}));
    EXPECT_EQ(local.Tlv().SeekChar(kTagWork_From_Server), 0);
    EXPECT_EQ(Sent(_Ins_Work_Ins_PlayerDownload).size(), 1u);
}

TEST_F(WorkBranchTest, OneEmployeeComesWithHisBranch) {
    for (uint32_t mode : {kWork_Server, kWork_Local}) {
        CDriveTLV t;
        t.AddInt(kTagWork_Get_Type, mode);
        t.AddInt(kTagWork_Mode, kDown_One_Employee);
        t.AddLargeInt(kTagWork_Company, company);
        t.AddLargeInt(kTagWork_Employee, marlo);
        Answer a = Cmd(_Cmd_Entity_Work_PlayerDownload, velto, &t);
        ASSERT_EQ(a.status, 0u) << mode;
        EXPECT_EQ(Numbers(All(a, kTagWork_Employee)), std::vector<uint64_t>{marlo});
        EXPECT_EQ(Numbers(All(a, kTagWork_Branch)), std::vector<uint64_t>{3});
    }
}

TEST_F(WorkBranchTest, ShortBodiesAreStoredPadded) {
    CDriveTLV body;
    uint8_t worker[40] = {};
    TD_Put64(worker, marlo);
    TD_Put32(worker + 24, 3);
    body.AddTLV(kTagWork_Employee, worker, sizeof worker);
    Reply(_Ins_Work_Ins_PlayerDownload, 0, body);
    ASSERT_EQ(Download(velto, kWork_Server, kDown_Employees).status, 0u);
    auto stored = All(Download(velto, kWork_Local, kDown_Employees), kTagWork_Employee);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0], std::string(reinterpret_cast<char*>(worker), 40) + std::string(56, '\0'));
}

TEST_F(WorkBranchTest, FailedDownloadStoresNothingAndLeavesNoMark) {
    Reply(_Ins_Work_Ins_PlayerDownload, 503);
    EXPECT_EQ(Download(velto, kWork_Server, kDown_Employees | kDown_Branches).status, 503u);
    EXPECT_EQ(Download(velto, kWork_Local, kDown_Branches).status, uint32_t{kStatusNoData});
}

TEST_F(WorkBranchTest, BranchLevelReadsTopLevelForBranchZero) {
    for (uint32_t mode : {kWork_Server, kWork_Local}) {
        Answer a = Branch_And_Workers(mode, 0, false);
        EXPECT_EQ(a.status, 0u);
        EXPECT_EQ(Numbers(All(a, kTagWork_Branch_Alt)), std::vector<uint64_t>{1}) << mode;
    }
    Answer sub = Branch_And_Workers(kWork_Server, 1, true);
    ASSERT_EQ(sub.status, 0u);
    EXPECT_EQ(Numbers(All(sub, kTagWork_Branch_Alt)), (std::vector<uint64_t>{2, 3}));
    EXPECT_TRUE(All(sub, kTagWork_Employee).empty());
    Answer staff = Branch_And_Workers(kWork_Server, 3, true);
    EXPECT_EQ(Numbers(All(staff, kTagWork_Employee)), std::vector<uint64_t>{marlo});
    EXPECT_EQ(Numbers(All(Branch_And_Workers(kWork_Local, 3, true), kTagWork_Employee)),
              std::vector<uint64_t>{marlo});
}

TEST_F(WorkBranchTest, BranchNameFromTheServerAndTheTables) {
    Answer unknown = Branch_Name(kWork_Server, 9);
    EXPECT_EQ(unknown.status, 0u);
    EXPECT_TRUE(All(unknown, kTagWork_Name).empty());
    EXPECT_EQ(Branch_Name(kWork_Local, 9).status, uint32_t{kStatusNoData});
    auto name = All(Branch_Name(kWork_Local, 2), kTagWork_Name);
    ASSERT_EQ(name.size(), 1u);
    EXPECT_EQ(name[0].size(), 64u);
    EXPECT_STREQ(name[0].c_str(), "捕捞部");
}

}  // namespace
