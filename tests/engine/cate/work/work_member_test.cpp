// Who the user is in a circle, the hide-phone flag, the extended profile and leaving.
#include <gtest/gtest.h>

#include "share/drive/drive_log.h"
#include "tests/engine/cate/work/work_fixture.h"

namespace {

class WorkMemberTest : public WorkTest {
protected:
    Answer Power(uint64_t user, uint64_t circle, uint32_t mode) {
        CDriveTLV t;
        t.AddLargeInt(kTagWork_Entity, circle);
        t.AddInt(kTagWork_Power_Mode, mode);
        return Cmd(_Cmd_Work_Manage_Power, user, &t);
    }
    Answer Hide(uint64_t user, uint8_t hide) {
        CDriveTLV t;
        t.AddLargeInt(kTagWork_Code, company);
        t.AddChar(kTagWork_Flag, hide);
        return Cmd(_Cmd_Work_SetFlag, user, &t);
    }
    // Bit 26 of the user's stored state word.
    bool Stored_Hidden(uint64_t user) {
        CDriveTLV t;
        t.AddInt(kTagWork_Get_Type, kWork_Local);
        t.AddInt(kTagWork_Mode, kDown_One_Employee);
        t.AddLargeInt(kTagWork_Company, company);
        t.AddLargeInt(kTagWork_Employee, user);
        auto staff = All(Cmd(_Cmd_Entity_Work_PlayerDownload, user, &t), kTagWork_Employee);
        return !staff.empty() && (TD_Get32(staff[0].data() + 8) >> 26) & 1;
    }
};

TEST_F(WorkMemberTest, ManagementPowerOfPersonalCirclesIsDecidedOnTheDevice) {
    struct Case {
        uint64_t circle;
        uint32_t status, power;
    } cases[] = {{velto, 0, 1}, {marlo, 0, 5}, {Code(4, 3), kStatusWorkWrongKind, 0}};
    for (const Case& c : cases) {
        Answer a = Power(velto, c.circle, kWork_Fallback);
        EXPECT_EQ(a.status, c.status);
        EXPECT_EQ(a.Tlv().SeekInt(kTagWork_Right), c.power);
    }
    EXPECT_TRUE(Sent(_Ins_Operator_Ins_OperatorRole).empty());
}

TEST_F(WorkMemberTest, ManagementPowerOfACompanyFromTheServersRoles) {
    Answer owner = Power(velto, company, kWork_Server);
    EXPECT_EQ(owner.status, 0u);
    EXPECT_EQ(owner.Tlv().SeekChar(kTagWork_From_Server), 1);
    EXPECT_EQ(owner.Tlv().SeekInt(kTagWork_Right), 3u);
    Answer worker = Power(marlo, company, kWork_Server);
    EXPECT_EQ(worker.Tlv().SeekInt(kTagWork_Right), 0u);
    EXPECT_EQ(Power(marlo, company, kWork_Fallback).Tlv().SeekInt(kTagWork_Right), 0u);
}

TEST_F(WorkMemberTest, PositionFromTheServerAndThenFromTheTables) {
    CDriveTLV t;
    t.AddLargeInt(kTagWork_Company, company);
    t.AddInt(kTagWork_Get_Type, kWork_Server);
    Answer a = Cmd(_Cmd_Work_Get_Authority, velto, &t);
    ASSERT_EQ(a.status, 0u);
    EXPECT_EQ(Tags(a.Tlv()), std::vector<uint16_t>{kTagWork_Right});
    EXPECT_EQ(a.Tlv().SeekInt(kTagWork_Right), 7u);
    EXPECT_EQ(Only(_Ins_Work_Ins_PlayerDownload).nParam, uint32_t{kDown_One_Employee});
    CDriveTLV local;
    local.AddLargeInt(kTagWork_Company, company);
    local.AddInt(kTagWork_Get_Type, kWork_Local);
    EXPECT_EQ(Cmd(_Cmd_Work_Get_Authority, marlo, &local).status, uint32_t{kStatusNoData});
    Login_Download(marlo);
    Answer stored = Cmd(_Cmd_Work_Get_Authority, marlo, &local);
    EXPECT_EQ(stored.status, 0u);
    EXPECT_EQ(stored.Tlv().SeekInt(kTagWork_Right), 1u);
}

TEST_F(WorkMemberTest, HidePhoneFlagFollowsOnlyWhatTheServerAccepted) {
    Login_Download(velto);
    ASSERT_FALSE(Stored_Hidden(velto));
    Reply(_Ins_Work_Ins_SetFlag, 500);
    EXPECT_EQ(Hide(velto, 1).status, 500u);
    EXPECT_FALSE(Stored_Hidden(velto));
    work = std::make_unique<CPeerWork>(peer, *players, kServer);
    company = work->Seed({velto, marlo});
    Login_Download(velto);
    EXPECT_EQ(Hide(velto, 1).status, 0u);
    EXPECT_TRUE(work->Phone_Hidden(company, velto));
    EXPECT_TRUE(Stored_Hidden(velto));
}

TEST_F(WorkMemberTest, ProfileTravelsButIdentityAndPhoneStayOutOfTheLog) {
    uint32_t was = g_nLogSwitch;
    g_nLogSwitch = 1;
    CDrive_Log::Set_Console(true);
    testing::internal::CaptureStdout();
    CDriveTLV set;
    set.AddLargeInt(kTagWork_Entity, company);
    set.AddString(kTagWork_Name, "王船长");
    set.AddString(kTagWork_Phone, "13912345678");
    set.AddString(kTagWork_Identity, "310101198001012345");
    set.AddChar(kTagWork_Age, 46);
    Answer stored = Cmd(_Cmd_Work_Ins_SetEata, velto, &set);
    CDriveTLV get;
    get.AddLargeInt(kTagWork_Entity, company);
    get.AddInt(kTagWork_Mode, 2);
    Answer direct = Cmd(_Cmd_Work_Ins_GetEata | kServerBit, velto, &get);
    Answer shaped = Cmd(_Cmd_Work_Ins_GetEata, velto, &get);
    std::string out = testing::internal::GetCapturedStdout();
    g_nLogSwitch = was;
    CDrive_Log::Set_Console(false);
    EXPECT_EQ(stored.status, 0u);
    EXPECT_TRUE(stored.body.empty());
    EXPECT_STREQ(direct.Tlv().SeekString(kTagWork_Identity), "310101198001012345");
    EXPECT_STREQ(shaped.Tlv().SeekString(kTagWork_Phone), "13912345678");
    EXPECT_EQ(shaped.Tlv().SeekChar(kTagWork_Age), 46);
    EXPECT_NE(out.find("sName:王船长"), std::string::npos) << "the log was on";
    EXPECT_NE(out.find("2345"), std::string::npos);
    for (const char* secret : {"13912345678", "310101198001012345"})
        EXPECT_EQ(out.find(secret), std::string::npos) << secret;
}

TEST_F(WorkMemberTest, LeavingTheCircleRemovesItOnlyWhenTheServerAgreed) {
    Login_Download(marlo);
    CDriveTLV out;
    out.AddLargeInt(kTagWork_Code, company);
    Reply(_Ins_Work_Ins_PlayerOut, 500);
    EXPECT_EQ(Cmd(_Cmd_Work_Ins_PlayerOut, marlo, &out).status, 500u);
    EXPECT_EQ(Companies(Company_List(marlo, kWork_Local, 0)), std::vector<uint64_t>{company});
    work = std::make_unique<CPeerWork>(peer, *players, kServer);
    company = work->Seed({velto, marlo});
    EXPECT_EQ(Cmd(_Cmd_Work_Ins_PlayerOut, marlo, &out).status, 0u);
    EXPECT_FALSE(work->Works_In(company, marlo));
    EXPECT_TRUE(Companies(Company_List(marlo, kWork_Local, 0)).empty());
}

TEST_F(WorkMemberTest, AcceptAndMessagesSendWhatTheyAreGiven) {
    Reply(_Ins_Work_Ins_Accept, 0);
    CDriveTLV accept;
    accept.AddLargeInt(kTagWork_Company, company);
    accept.AddLargeInt(kTagWork_Player, velto);
    accept.AddLargeInt(kTagWork_Employee, marlo);
    EXPECT_EQ(Cmd(_Cmd_Work_Accept, marlo, &accept).status, 0u);
    EXPECT_EQ(Tags(Only(_Ins_Work_Ins_Accept).body),
              (std::vector<uint16_t>{kTagWork_Employee, kTagWork_Player}));
    Reply(_Ins_Work_Ins_SendMsg, 0);
    CDriveTLV msg;
    msg.AddChar(kTagWork_Get_Type, 0);
    msg.AddLargeInt(kTagWork_Receiver, company);
    msg.AddString(kTagWork_Desc, "想加入");
    EXPECT_EQ(Cmd(_Cmd_Entity_Work_SendMsg, marlo, &msg).status, 0u);
    PeerRequest sent = Only(_Ins_Work_Ins_SendMsg);
    EXPECT_EQ(sent.nCode, company);
    EXPECT_EQ(Tags(sent.body), (std::vector<uint16_t>{kTagWork_Get_Type, kTagWork_Desc}));
    msg.DeleteTag(kTagWork_Get_Type);
    msg.AddChar(kTagWork_Get_Type, 1);
    EXPECT_EQ(Cmd(_Cmd_Entity_Work_SendMsg, marlo, &msg).status, 0u);
    EXPECT_EQ(Sent(_Ins_Work_Ins_SendMsg).size(), 1u);
}

}  // namespace
