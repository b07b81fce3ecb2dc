// After a logout the user's looper stays closed, whatever the engine still had
// queued for it, so the account can be forgotten at once.
#include <gtest/gtest.h>

#include "engine/main/engine_looper.h"
#include "tests/engine/cate/account/account_fixture.h"

namespace {

constexpr uint32_t kCmdTimerTask = 3601;

class LogoutTest : public AccountEngineTest {};

TEST_F(LogoutTest, ALateTimerPostKeepsNoStoreOpenAndTheAccountCanBeDeleted) {
    uint64_t code = accounts->Add_Account("ivy", "pw");
    ASSERT_EQ(Login("ivy", "pw").status, 0u);
    CDriveTLV local;
    local.AddChar(660, 1);
    ASSERT_EQ(Cmd(0x104, code, &local).status, 0u);
    ASSERT_TRUE(peer.Wait_For([&] { return CEngLooper::Find_Looper(code) == nullptr; }));

    // The timer task the looper posted for itself just before it closed.
    ASSERT_NE(Engine_Post_Cmd(kCmdTimerTask, nullptr, 0, code), 0u);
    CDriveTLV name;
    name.AddString(5, "ivy");
    EXPECT_EQ(Cmd(0x112, 0, &name).status, 0u);
    EXPECT_EQ(CEngLooper::Find_Looper(code), nullptr);
    uint8_t rec[192];
    EXPECT_FALSE(Session(code, rec));
    EXPECT_EQ(Cmd(0x10B, 0).Tlv().SeekInt(669), 0u);

    // Logging in again opens the looper as before.
    ASSERT_EQ(Login("ivy", "pw").status, 0u);
    EXPECT_NE(CEngLooper::Find_Looper(code), nullptr);
}

}  // namespace
