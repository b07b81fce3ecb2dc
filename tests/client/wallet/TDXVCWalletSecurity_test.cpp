// Security management: the gesture rows follow the wallet state; switching the gesture off
// checks it first and updates the helper.
#include "client/wallet/TDXVCWalletSecurity.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "client/core/TDXClientEnv.h"
#include "client/wallet/TDXVCWalletGesturePw.h"
#include "client/wallet/TDXWalletHelper.h"
#include "client/wallet/TDXWalletScreens.h"
#include "client/wallet/TDXWalletTags.h"
#include "engine/bridge/TDEngineNames.h"
#include "tests/client/shell/ShellFixture.h"

using namespace wallet_tags;

namespace {

class SecurityTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        TDXClientEnv::setOffline(false);
        TDXWalletScreens::registerScreens();
        TDXWalletHelper::shareManager()->walletInfo = TDXData::init<TDXDataWalletInfo>();
        TDXWalletHelper::shareManager()->walletInfo->isGesOpen = true;
        root_ = std::make_shared<TDXViewController>();
        nav = std::make_shared<pf::UINavigationController>(root_);
        driver->showRoot(nav);
        settle();
    }
    void TearDown() override {
        for (auto& v : nav->viewControllers()) ::cleanSelf(*v);
        TDXWalletHelper::shareManager()->walletInfo.reset();
        nav.reset();
        root_.reset();
        ShellTest::TearDown();
    }
    std::shared_ptr<TDXVCWalletSecurity> open() {
        auto vc = std::make_shared<TDXVCWalletSecurity>();
        nav->pushViewController(vc, false);
        settle();
        return vc;
    }
    std::shared_ptr<TDXViewController> root_;
    std::shared_ptr<pf::UINavigationController> nav;
};

TEST_F(SecurityTest, AFailedFirstReadLeavesTheFixedSectionsOnly) {
    engine->script(_Cmd_Weel_Payment_Entry, {{0x10066, {}}});
    auto vc = open();
    EXPECT_EQ(vc->sections.size(), 2u);
    vc->isGoOpen = true;
    engine->script(_Cmd_Weel_Payment_Entry, {{0, {}}});
    vc->viewWillAppear(false);
    settle();
    EXPECT_EQ(vc->sections.size(), 2u);  // a later read only replaces the gesture section
}

TEST_F(SecurityTest, SwitchingOffChecksTheGestureAndUpdatesTheHelper) {
    TDXTLV on;
    on.addTagWithByte(kTagGestureOn, 1);
    engine->script(_Cmd_Weel_Payment_Entry, {{0, on.data()}});
    auto vc = open();
    ASSERT_EQ(vc->sections.size(), 3u);
    EXPECT_EQ(vc->sections[2], (std::vector<std::string>{"手势密码", "修改手势密码"}));
    driver->snapshot((std::filesystem::temp_directory_path() / "wallet_security.png").string());

    vc->switched(false);
    settle();
    auto cover = std::dynamic_pointer_cast<TDXVCWalletGesturePw>(vc->gestureCover.lock());
    ASSERT_TRUE(cover);
    engine->script(_Cmd_Weel_Payment_GesturePasswd, {{0, {}}});
    cover->gestureLockViewDidEnd(*cover->lockView(), "0,1,2,5");
    settle();
    // Two gesture commands: the check, then switching off with no passwords.
    ASSERT_EQ(engine->count(_Cmd_Weel_Payment_GesturePasswd), 2u);
    TDXTLV off(engine->last(_Cmd_Weel_Payment_GesturePasswd)->tlv);
    EXPECT_EQ(off.seekInt(kTagGestureOp), 4u);
    EXPECT_FALSE(off.seekTag(kTagPassword));
    EXPECT_FALSE(vc->isOpen);
    EXPECT_EQ(vc->sections[2], std::vector<std::string>{"手势密码"});
    EXPECT_FALSE(TDXWalletHelper::shareManager()->walletInfo->isGesOpen);
}

}  // namespace
