// The module frame: which codes each entry accepts, the in-place commands,
// the looper table commands and the push entry, on an engine without a server.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/bridge/TDEngineNames.h"
#include "engine/cate/account/account_table.h"
#include "engine/main/engine_looper.h"
#include "tests/engine/cate/account/account_fixture.h"

namespace {

constexpr uint32_t kServerBit = 0x40000000;

class FrameTest : public AccountEngineTest {};

TEST_F(FrameTest, CodesTheEntriesDoNotHandleAnswer10068) {
    // Outside the table, request-only codes at the command entry, and a
    // command-entry code at the request-only entry.
    for (uint32_t code : {0x139u, 0x159u, 0x15Bu, 0x1FFu, 0x105u, 0x106u, 0x162u,
                          0x10Bu | kServerBit, 0x10Fu | kServerBit, 0x139u | kServerBit}) {
        EXPECT_EQ(Cmd(code, 0).status, 0x10068u) << std::hex << code;
    }
}

TEST_F(FrameTest, PaperEditsAnswerZeroAtOnceWithoutARequest) {
    for (uint32_t code : {0x191u, 0x192u, 0x196u, 0x198u, 0x199u, 0x19Bu}) {
        Answer a = Cmd(code, 0);
        EXPECT_EQ(a.status, 0u) << std::hex << code;
        EXPECT_TRUE(a.body.empty());
    }
    EXPECT_TRUE(peer.Requests().empty());
}

TEST_F(FrameTest, EveryBindingAgreesWithTheCommandTable) {
    size_t n = 0;
    const Account_Command* all = Account_Commands(&n);
    for (size_t i = 0; i < n; ++i) {
        const Account_Bind* b = Account_Find_Bind(all[i].code);
        if (!b) continue;
        SCOPED_TRACE(all[i].code);
        EXPECT_EQ(b->cmd != nullptr, all[i].cmd == Acct_Cmd::Handler);
        EXPECT_EQ(b->step != nullptr, all[i].cmd == Acct_Cmd::Step);
        EXPECT_EQ(b->ins != nullptr, all[i].ins == Acct_Ins::Builder);
    }
    // And nothing is bound outside it.
    for (uint32_t code = 0x100; code <= 0x1FF; ++code)
        if (Account_Find_Bind(code)) {
            EXPECT_NE(Account_Find_Command(code), nullptr) << std::hex << code;
        }
}

TEST_F(FrameTest, SessionFromOutsideOpensTheLooperAndCloseLeavesOnlyTheFirst) {
    constexpr uint64_t kCode = 0x123456;
    CDriveTLV t;
    t.AddLargeInt(_Tag_Account, kCode);
    EXPECT_EQ(Cmd(0x11B | kServerBit, 0, &t).status, 0u);
    CEngLooper* l = CEngLooper::Find_Looper(kCode);
    ASSERT_NE(l, nullptr);
    uint8_t key[16], zero[16] = {};
    l->Key_A(key);
    EXPECT_EQ(std::memcmp(key, zero, 16), 0);
    EXPECT_EQ(CEngLooper::Open_Count(), 2);

    EXPECT_EQ(Cmd(_Cmd_Acct_Close, 0).status, 0u);
    EXPECT_EQ(CEngLooper::Find_Looper(kCode), nullptr);
    EXPECT_EQ(CEngLooper::Open_Count(), 1);
}

TEST_F(FrameTest, LandEntryPushesChangeNothingAndShortOnesAreIgnored) {
    CEngLooper* l = CEngLooper::Open_Looper(nullptr, 0);
    ASSERT_NE(l, nullptr);
    CAccountMain m(1, l);
    std::vector<uint8_t> push(56, 0);
    push[14] = 9;
    push[15] = 32;
    CDriveTLV body;
    body.AddString(_Tag_Text, "申请");
    body.AddLargeInt(_Tag_Code, 7);
    push.insert(push.end(), body.GetBuf(), body.GetBuf() + body.GetLen());
    m.On_Push(push.data(), static_cast<uint32_t>(push.size()));
    m.On_Push(push.data(), 40);
    m.On_Push(nullptr, 0);
    EXPECT_EQ(m.mRsp.GetLen(), 0u);
    EXPECT_TRUE(peer.Requests().empty());
}

}  // namespace
