// Clock-in and attendance through the peer, and the lucky fish the user remembers.
#include <gtest/gtest.h>

#include "tests/engine/cate/work/work_fixture.h"

namespace {

class WorkClockTest : public WorkTest {
protected:
    Answer Grab(uint64_t user, uint64_t msg, uint64_t link, uint64_t where = 0) {
        CDriveTLV t;
        t.AddLargeInt(kTagWork_Code, where ? where : company);
        t.AddChar(kTagWork_Rank_Type, 1);
        t.AddLargeInt(kTagWork_Sender, marlo);
        t.AddLargeInt(kTagWork_MsgCode, msg);
        t.AddLargeInt(kTagWork_Link, link);
        return Cmd(_Cmd_Work_Lucky, user, &t);
    }
    Answer State(uint64_t code) {
        CDriveTLV t;
        t.AddLargeInt(kTagWork_Code, code);
        return Cmd(_Cmd_Work_GetLuckyState, velto, &t);
    }
    static std::vector<uint64_t> Items(const Answer& a) {
        std::vector<uint64_t> out;
        for (const std::string& v : All(a, kTagWork_Code)) out.push_back(Get64(v));
        return out;
    }
};

TEST_F(WorkClockTest, ClockInSendsItsTagsAndAnswersTheServersTlvOnlyOnSuccess) {
    CDriveTLV t;
    t.AddLargeInt(kTagWork_Entity, company);
    t.AddInt(kTagWork_Lng, static_cast<uint32_t>(-121473700));
    t.AddInt(kTagWork_Lat, 31230400);
    t.AddString(kTagWork_Text, "码头");
    t.AddString(kTagWork_Desc, "早班");
    t.AddChar(kTagWork_Type, 1);
    t.AddChar(kTagWork_Ui_Flag, 1);
    Answer a = Cmd(_Cmd_Work_Work_Action, velto, &t);
    ASSERT_EQ(a.status, 0u);
    EXPECT_NE(a.Tlv().SeekInt(kTagWork_Time), 0u);
    EXPECT_EQ(work->Clock_Ins(company), 1u);
    PeerRequest req = Only(_Ins_Work_Ins_Action);
    EXPECT_EQ(req.nCode, company);
    EXPECT_EQ(Tags(req.body), (std::vector<uint16_t>{kTagWork_Lng, kTagWork_Lat, kTagWork_Desc,
                                                     kTagWork_Type, kTagWork_Text}));
    EXPECT_EQ(static_cast<int32_t>(CDriveTLV(req.body).SeekInt(kTagWork_Lng)), -121473700);
    // Someone outside the company is refused, and gets no data.
    CDriveTLV body;
    body.AddInt(kTagWork_Time, 1);
    Reply(_Ins_Work_Ins_Action, CPeerWork::kNot_Member, body);
    Answer refused = Cmd(_Cmd_Work_Work_Action, marlo, &t);
    EXPECT_EQ(refused.status, uint32_t{CPeerWork::kNot_Member});
    EXPECT_TRUE(refused.body.empty());
}

TEST_F(WorkClockTest, StatisticsGoOverTcpAndLookupCopiesTheWorkTypeOnlyWhenGiven) {
    CDriveTLV list;
    list.AddLargeInt(kTagWork_Entity, company);
    list.AddChar(kTagWork_Type, 1);
    EXPECT_EQ(Cmd(_Cmd_Work_Work_List, velto, &list).status, 0u);
    EXPECT_TRUE(Only(_Ins_Work_Ins_List).bTcp);
    for (bool typed : {false, true}) {
        CDriveTLV t;
        t.AddLargeInt(kTagWork_Code, company);
        t.AddInt(kTagWork_Start, 1);
        if (typed) t.AddChar(kTagWork_WorkType, 2);
        EXPECT_EQ(Cmd(_Cmd_Work_Lookup, velto, &t).status, 0u);
        EXPECT_EQ(Tags(Sent(_Ins_Work_Ins_Lookup).back().body).size(), typed ? 6u : 5u);
    }
}

TEST_F(WorkClockTest, RequestsWithoutACompanyFailAndSendNothing) {
    struct Case {
        uint32_t cmd, ins;
    };
    for (Case c :
         {Case{_Cmd_Work_Work_Action, _Ins_Work_Ins_Action},
          Case{_Cmd_Work_Work_List, _Ins_Work_Ins_List},
          Case{_Cmd_Work_Lookup, _Ins_Work_Ins_Lookup}, Case{_Cmd_Work_Lucky, _Ins_Work_Ins_Lucky},
          Case{_Cmd_Work_Late, _Ins_Work_Ins_Late},
          Case{_Cmd_Work_Location, _Ins_Work_Ins_Location},
          Case{_Cmd_Work_History, _Ins_Work_Ins_Achieve}}) {
        CDriveTLV t;
        t.AddLargeInt(kTagWork_Worker, marlo);
        EXPECT_EQ(Cmd(c.cmd, velto, &t).status, uint32_t{kStatusNotSupport}) << std::hex << c.cmd;
        EXPECT_TRUE(Sent(c.ins).empty()) << std::hex << c.cmd;
    }
}

TEST_F(WorkClockTest, GrabbedFishAreRememberedUnderTheirLink) {
    EXPECT_EQ(Grab(velto, 501, 0).status, 0u);
    Answer own = State(501);
    EXPECT_EQ(own.status, 0u);
    EXPECT_EQ(Items(own), std::vector<uint64_t>{0});
    EXPECT_EQ(Grab(velto, 502, 900).status, 0u);
    EXPECT_EQ(Grab(velto, 502, 900).status, 0u);
    EXPECT_EQ(State(502).status, uint32_t{kStatusNoData});
    EXPECT_EQ(Items(State(900)), std::vector<uint64_t>{502});
    // A refused grab answers the server's data and remembers nothing.
    Answer refused = Grab(velto, 503, 0, work->Company_Code(99));
    EXPECT_EQ(refused.status, uint32_t{CPeerWork::kNo_Company});
    EXPECT_EQ(State(503).status, uint32_t{kStatusNoData});
}

TEST_F(WorkClockTest, LatenessOnlyForAColleague) {
    CDriveTLV t;
    t.AddLargeInt(kTagWork_Code, company);
    t.AddLargeInt(kTagWork_Worker, marlo);
    t.AddInt(kTagWork_Time, 1700000000);
    EXPECT_EQ(Cmd(_Cmd_Work_Late, velto, &t).status, 0u);
    EXPECT_EQ(Tags(Only(_Ins_Work_Ins_Late).body),
              (std::vector<uint16_t>{kTagWork_Worker, kTagWork_Time}));
    CDriveTLV stranger;
    stranger.AddLargeInt(kTagWork_Code, company);
    stranger.AddLargeInt(kTagWork_Worker, User(7));
    EXPECT_EQ(Cmd(_Cmd_Work_Late, velto, &stranger).status, uint32_t{CPeerWork::kNot_Member});
}

}  // namespace
