// Which codes the work module takes, through the command table and the direct server table.
#include <gtest/gtest.h>

#include "tests/engine/cate/work/work_fixture.h"

namespace {

class WorkFrameTest : public WorkTest {};

TEST_F(WorkFrameTest, CodesWithoutAHandlerAnswerNotSupportedFromBothTables) {
    for (uint32_t code : {0x130Du, 0x133Au, 0x135Fu, 0x1300u, 0x136Eu}) {
        EXPECT_EQ(Cmd(code, velto).status, uint32_t{kStatusNotSupport}) << std::hex << code;
        EXPECT_EQ(Cmd(code | kServerBit, velto).status, uint32_t{kStatusNotSupport})
            << std::hex << code;
    }
    Answer local = Cmd(_Cmd_Work_GetlocalEmployee, velto);
    EXPECT_EQ(local.status, 0u);
    EXPECT_TRUE(local.body.empty());
    EXPECT_EQ(Cmd(_Cmd_Work_GetlocalEmployee | kServerBit, velto).status,
              uint32_t{kStatusNotSupport});
    EXPECT_EQ(Cmd(_Cmd_Work_Timer_ClearTaskData, velto).status, 0u);
}

TEST_F(WorkFrameTest, TheDirectTableSendsTheInstructionWithNoLocalWork) {
    CDriveTLV t;
    t.AddLargeInt(kTagWork_Code, company);
    t.AddLargeInt(kTagWork_MsgCode, 77);
    Answer a = Cmd(_Cmd_Work_Lucky | kServerBit, velto, &t);
    EXPECT_EQ(a.status, 0u);
    EXPECT_EQ(a.Tlv().SeekInt(kTagWork_Count), 1u);
    EXPECT_EQ(Only(_Ins_Work_Ins_Lucky).nCode, company);
    // Run from there a grab is not remembered.
    CDriveTLV q;
    q.AddLargeInt(kTagWork_Code, 77);
    EXPECT_EQ(Cmd(_Cmd_Work_GetLuckyState, velto, &q).status, uint32_t{kStatusNoData});
}

}  // namespace
