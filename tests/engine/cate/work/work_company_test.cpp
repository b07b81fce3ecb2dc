// The user's work circles: the download after login, the stored list and its answers, the
// kind of a circle, membership changes and leaving.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/engine/cate/work/work_fixture.h"

namespace {

class WorkCompanyTest : public WorkTest {
protected:
    // The user (or another member) joined `code`, as a work message reports it.
    void Joined(uint64_t user, uint64_t code, uint64_t member) {
        CDriveTLV t;
        t.AddInt(kTagWork_Access, 0);
        t.AddLargeInt(kTagWork_Company, code);
        t.AddLargeInt(kTagWork_Member, member);
        ASSERT_EQ(Cmd(_Cmd_Work_Down_CompanyData, user, &t).status, 0u);
    }
    uint64_t Org(uint32_t n) { return Code(kWork_Code_Organisation, 100 + n); }
    std::vector<Event> Notices() {
        std::vector<Event> out;
        for (const Event& e : Events())
            if (e.kind == kWork_Notify_Kind) out.push_back(e);
        return out;
    }
};

TEST_F(WorkCompanyTest, LoginDownloadStoresTheCompaniesAndFetchesTheirTreeAndStaff) {
    EXPECT_EQ(Company_List(velto, kWork_Local, 0).status, uint32_t{kStatusNoData});
    Login_Download(velto);
    EXPECT_EQ(Companies(Company_List(velto, kWork_Local, 0)), std::vector<uint64_t>{company});
    auto downloads = Sent(_Ins_Work_Ins_PlayerDownload);
    ASSERT_EQ(downloads.size(), 2u);
    std::vector<uint32_t> kinds{downloads[0].nParam, downloads[1].nParam};
    std::sort(kinds.begin(), kinds.end());
    EXPECT_EQ(kinds, (std::vector<uint32_t>{kDown_Branches, kDown_Employees}));
    EXPECT_EQ(downloads[0].nCode, company);
    // Marks are written: a second login downloads nothing more.
    ASSERT_EQ(Cmd(_Cmd_Work_DownLoad, velto).status, 0u);
    Download(velto, kWork_Local, kDown_Branches);
    EXPECT_EQ(Sent(_Ins_Work_Ins_PlayerDownload).size(), 2u);
}

TEST_F(WorkCompanyTest, MergingFillsEmptySlotsFirstAndKeepsEveryCodeOnce) {
    std::vector<uint64_t> codes;
    for (uint32_t i = 1; i <= 11; ++i) {
        codes.push_back(Org(i));
        Joined(velto, Org(i), velto);
    }
    Joined(velto, Org(3), velto);
    EXPECT_EQ(Companies(Company_List(velto, kWork_Local, 0)), codes);
    // Leaving empties a slot in the middle; the next circle takes it.
    CDriveTLV leave;
    leave.AddInt(kTagWork_Filter, 2);
    leave.AddLargeInt(kTagWork_Company, Org(4));
    leave.AddLargeInt(kTagWork_Employee, velto);
    ASSERT_EQ(Cmd(_Cmd_Work_DeleteCompanyData, velto, &leave).status, 0u);
    Joined(velto, Org(12), velto);
    codes[3] = Org(12);
    EXPECT_EQ(Companies(Company_List(velto, kWork_Local, 0)), codes);
}

TEST_F(WorkCompanyTest, ServerListMarksRolesAndAnswersByFilter) {
    // Velto owns the seeded company; marlo only works there.
    for (uint64_t user : {velto, marlo}) {
        std::vector<Answer> partial;
        Answer a = Company_List(user, kWork_Both, 1, &partial);
        ASSERT_EQ(a.status, 0u);
        ASSERT_EQ(partial.size(), 1u);
        EXPECT_EQ(partial[0].status, uint32_t{kStatusLocal});
        EXPECT_EQ(a.Tlv().SeekChar(kTagWork_From_Server), 1);
        bool listed = false;
        for (const std::string& item : All(a, kTagWork_Item)) {
            CDriveTLV e = Nested(item);
            if (e.SeekLargeInt(kTagWork_Company) != company) continue;
            listed = true;
            EXPECT_EQ(e.SeekInt(kTagWork_Right), 2u);
            EXPECT_EQ(e.SeekChar(kTagWork_Type), 1);
        }
        EXPECT_EQ(listed, user == velto);
    }
    // The list is stored: filter 2 answers the circles the user is a member of.
    EXPECT_EQ(Companies(Company_List(marlo, kWork_Local, 2)), std::vector<uint64_t>{company});
}

TEST_F(WorkCompanyTest, PersonalCirclesAnswerTheirRightByWhose) {
    Joined(velto, velto, velto);
    Joined(velto, marlo, velto);
    auto items = All(Company_List(velto, kWork_Local, 1), kTagWork_Item);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(Nested(items[0]).SeekInt(kTagWork_Right), 1u);
    EXPECT_EQ(Nested(items[1]).SeekInt(kTagWork_Right), 3u);
}

TEST_F(WorkCompanyTest, KindOfACircleByCodeType) {
    for (uint32_t mode : {kWork_Local, kWork_Server}) {
        CDriveTLV t;
        t.AddChar(kTagWork_Access, static_cast<uint8_t>(mode));
        t.AddLargeInt(kTagWork_Company, marlo);
        Answer a = Cmd(_Cmd_Work_CompayiesType, velto, &t);
        EXPECT_EQ(a.status, 0u);
        EXPECT_EQ(a.Tlv().SeekChar(kTagWork_Type), 1);
        CDriveTLV bad;
        bad.AddChar(kTagWork_Access, static_cast<uint8_t>(mode));
        bad.AddLargeInt(kTagWork_Company, Code(5, 9));
        EXPECT_EQ(Cmd(_Cmd_Work_CompayiesType, velto, &bad).status,
                  uint32_t{kStatusWorkNotCompany});
    }
    CDriveTLV none;
    none.AddChar(kTagWork_Access, kWork_Local);
    none.AddLargeInt(kTagWork_Company, company);
    EXPECT_EQ(Cmd(_Cmd_Work_CompayiesType, velto, &none).status, uint32_t{kStatusNoData});
}

TEST_F(WorkCompanyTest, LeavingRemovesTheCircleItsStaffAndMarksAndTellsTheClient) {
    Login_Download(velto);
    CDriveTLV leave;
    leave.AddInt(kTagWork_Filter, 2);
    leave.AddLargeInt(kTagWork_Company, company);
    leave.AddLargeInt(kTagWork_Employee, velto);
    ASSERT_EQ(Cmd(_Cmd_Work_DeleteCompanyData, velto, &leave).status, 0u);
    EXPECT_TRUE(Companies(Company_List(velto, kWork_Local, 0)).empty());
    EXPECT_EQ(Download(velto, kWork_Local, kDown_Employees).status, uint32_t{kStatusNoData});
    auto notices = Notices();
    ASSERT_EQ(notices.size(), 1u);
    CDriveTLV n = Nested(notices[0].body);
    EXPECT_EQ(n.SeekInt(kTagWork_Notice), uint32_t{kNotice_Left});
    EXPECT_EQ(n.SeekLargeInt(kTagWork_Company), company);
    // Without marks the next login downloads the circle again.
    ASSERT_EQ(Cmd(_Cmd_Work_DownLoad, velto).status, 0u);
    EXPECT_TRUE(peer.Wait_For([&] { return Sent(_Ins_Work_Ins_PlayerDownload).size() == 4; }));
}

TEST_F(WorkCompanyTest, AnotherMemberLeavingDeletesOnlyHisRecord) {
    Login_Download(velto);
    CDriveTLV leave;
    leave.AddInt(kTagWork_Filter, 2);
    leave.AddLargeInt(kTagWork_Company, company);
    leave.AddLargeInt(kTagWork_Employee, marlo);
    ASSERT_EQ(Cmd(_Cmd_Work_DeleteCompanyData, velto, &leave).status, 0u);
    Answer a = Download(velto, kWork_Local, kDown_Employees);
    auto staff = All(a, kTagWork_Employee);
    ASSERT_EQ(staff.size(), 1u);
    EXPECT_EQ(Get64(staff[0]), velto);
    EXPECT_EQ(Companies(Company_List(velto, kWork_Local, 0)), std::vector<uint64_t>{company});
    auto notices = Notices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(Nested(notices[0].body).SeekLargeInt(kTagWork_Member), marlo);
}

TEST_F(WorkCompanyTest, LastChosenCompany) {
    CDriveTLV get;
    get.AddInt(kTagWork_Mode, 1);
    EXPECT_EQ(Cmd(_Cmd_Work_Eg_LastEntity, velto, &get).status, uint32_t{kStatusNoData});
    for (uint64_t code : {company, Org(7)}) {
        CDriveTLV set;
        set.AddInt(kTagWork_Mode, 2);
        set.AddLargeInt(kTagWork_Company, code);
        ASSERT_EQ(Cmd(_Cmd_Work_Eg_LastEntity, velto, &set).status, 0u);
    }
    Answer a = Cmd(_Cmd_Work_Eg_LastEntity, velto, &get);
    EXPECT_EQ(a.status, 0u);
    EXPECT_EQ(a.Tlv().SeekLargeInt(kTagWork_Company), Org(7));
}

}  // namespace
