// After a logout the user's looper stays closed, whatever the engine still had
// queued for it, so the account can be forgotten at once.
#include <gtest/gtest.h>

#include "engine/bridge/TDEngineNames.h"
#include "engine/main/engine_looper.h"
#include "tests/engine/cate/account/account_fixture.h"

namespace {

class LogoutTest : public AccountEngineTest {};

TEST_F(LogoutTest, ALateTimerPostKeepsNoStoreOpenAndTheAccountCanBeDeleted) {
    uint64_t code = accounts->Add_Account("ivy", "pw");
    ASSERT_EQ(Login("ivy", "pw").status, 0u);
    CDriveTLV local;
    local.AddChar(_Tag_Flag, 1);
    ASSERT_EQ(Cmd(_Cmd_Acct_Logout, code, &local).status, 0u);
    ASSERT_TRUE(peer.Wait_For([&] { return CEngLooper::Find_Looper(code) == nullptr; }));

    // The timer task the looper posted for itself just before it closed.
    ASSERT_NE(Engine_Post_Cmd(_Cmd_Timer_Task, nullptr, 0, code), 0u);
    CDriveTLV name;
    name.AddString(_Tag_Account, "ivy");
    EXPECT_EQ(Cmd(_Cmd_Acct_Account_Delete, 0, &name).status, 0u);
    EXPECT_EQ(CEngLooper::Find_Looper(code), nullptr);
    uint8_t rec[192];
    EXPECT_FALSE(Session(code, rec));
    EXPECT_EQ(Cmd(_Cmd_Acct_Account_List, 0).Tlv().SeekInt(_Tag_Count), 0u);

    // Logging in again opens the looper as before.
    ASSERT_EQ(Login("ivy", "pw").status, 0u);
    EXPECT_NE(CEngLooper::Find_Looper(code), nullptr);
}

}  // namespace
