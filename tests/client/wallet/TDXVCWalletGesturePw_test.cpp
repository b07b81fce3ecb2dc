// The gesture lock and its screen: drawings through the nodes, the local four-point rule, the
// lock-out prompts, the two drawings of a new gesture, and the home's check armed by its own
// first answer.
#include "client/wallet/TDXVCWalletGesturePw.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "client/core/TDXClientEnv.h"
#include "client/wallet/TDXVCWallet.h"
#include "client/wallet/TDXWalletHelper.h"
#include "client/wallet/TDXWalletTags.h"
#include "engine/bridge/TDEngineNames.h"
#include "tests/client/shell/ShellFixture.h"

using namespace wallet_tags;

namespace {

class Ends : public TDXVGestureLockViewDelegate {
public:
    void gestureLockViewDidEnd(TDXVGestureLockView&, const std::string& p) override {
        codes.push_back(p);
    }
    std::vector<std::string> codes;
};

class GestureTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        TDXClientEnv::setOffline(false);
        TDXWalletScreens::registerScreens();
        TDXWalletHelper::shareManager()->walletInfo = TDXData::init<TDXDataWalletInfo>();
        root_ = std::make_shared<TDXViewController>();
        nav = std::make_shared<pf::UINavigationController>(root_);
        driver->showRoot(nav);
        settle();
    }
    void TearDown() override {
        for (auto& vc : nav->viewControllers()) ::cleanSelf(*vc);
        auto helper = TDXWalletHelper::shareManager();
        helper->walletInfo.reset();
        helper->authInfo.reset();
        helper->cards.reset();
        nav.reset();
        root_.reset();
        ShellTest::TearDown();
    }
    std::shared_ptr<TDXVCWalletGesturePw> open(long type) {
        auto vc = std::make_shared<TDXVCWalletGesturePw>();
        vc->type = type;
        nav->pushViewController(vc, false);
        settle();
        return vc;
    }
    std::shared_ptr<TDXViewController> root_;
    std::shared_ptr<pf::UINavigationController> nav;
};

TEST_F(GestureTest, ADragThroughNodesReportsThemInOrder) {
    auto vc = open(TDXVCWalletGesturePw::kCheck);
    auto lock = vc->lockView();
    auto ends = std::make_shared<Ends>();
    lock->delegate = ends;
    auto at = [&](int i) { return lock->convertPointToView(lock->nodeCenter(i), nullptr); };
    driver->drag(at(0), at(2), 0.5, 20);
    driver->drag(at(2), at(8), 0.5, 20);
    ASSERT_EQ(ends->codes.size(), 2u);
    EXPECT_EQ(ends->codes[0], "0,1,2");
    EXPECT_EQ(ends->codes[1], "2,5,8");
}

TEST_F(GestureTest, FewerThanFourPointsAreRefusedHere) {
    auto vc = open(TDXVCWalletGesturePw::kCheck);
    vc->gestureLockViewDidEnd(*vc->lockView(), "0,1,2");
    EXPECT_EQ(vc->lblTint()->text(), "至少连接4个点，请重新绘制");
    EXPECT_EQ(engine->count(_Cmd_Weel_Payment_GesturePasswd), 0u);
    vc->gestureLockViewDidEnd(*vc->lockView(), "0,1,2,5");
    EXPECT_EQ(engine->count(_Cmd_Weel_Payment_GesturePasswd), 1u);
    EXPECT_EQ(TDXTLV(engine->last(_Cmd_Weel_Payment_GesturePasswd)->tlv).seekString(kTagPassword),
              "0125");
}

TEST_F(GestureTest, LockOutPrompts) {
    using G = TDXVCWalletGesturePw;
    const double now = 1800000000;
    EXPECT_EQ(G::lockText(G::kCheck, 82, 1, 0, now), "密码错误，你还可以输入4次");
    EXPECT_EQ(G::lockText(G::kCheck, 82, 5, 0, now), "多次输入错误，请10分钟后再试");
    EXPECT_EQ(G::lockText(G::kChange, 82, 2, 0, now), "与原密码不一致，请重新输入");
    EXPECT_EQ(G::lockText(G::kCheck, 83, 5, now - 475, now), "您的帐号已经被锁住,2分钟之后再试");
    EXPECT_EQ(G::lockText(G::kCheck, 83, 5, now - 541, now), "您的帐号已经被锁住,59秒之后再试");
    EXPECT_EQ(G::lockText(G::kCheck, 83, 5, now - 700, now), "");
}

TEST_F(GestureTest, ANewGestureIsDrawnTwiceAndResetStartsOver) {
    engine->script(_Cmd_Weel_Payment_GesturePasswd, {{0, {}}});
    auto vc = open(TDXVCWalletGesturePw::kSet);
    vc->gestureLockViewDidEnd(*vc->lockView(), "0,1,2,5");
    EXPECT_EQ(vc->lblTint()->text(), "再次绘制解锁图案");
    vc->gestureLockViewDidEnd(*vc->lockView(), "0,1,2,4");
    EXPECT_EQ(vc->lblTint()->text(), "两次图案不一致，请重新绘制");
    EXPECT_EQ(vc->step, 1);
    vc->reset();
    EXPECT_EQ(vc->step, 0);
    vc->gestureLockViewDidEnd(*vc->lockView(), "3,4,5,8");
    vc->gestureLockViewDidEnd(*vc->lockView(), "3,4,5,8");
    settle();
    EXPECT_EQ(engine->count(_Cmd_Weel_Payment_GesturePasswd), 1u);
    EXPECT_TRUE(TDXWalletHelper::shareManager()->walletInfo->isGesOpen);
}

TEST_F(GestureTest, TheHomeArmsItsCheckWithItsOwnFirstAnswer) {
    TDXTLV on;
    on.addTagWithByte(kTagGestureOn, 1);
    on.addTagWithInt(kTagBalance, 123456);
    TDXTLV named;
    named.addTagWithByte(kTagAuthState, 1);
    named.addTagWithString(kTagName, "张三");
    on.addTagWithData(kTagRealName, named.data());
    engine->script(_Cmd_Weel_Payment_Entry, {{0, on.data(), 0.2}});
    engine->script(_Cmd_Weel_Payment_QuerySignBankAcct, {{0, {}, 0.1}});
    auto home = std::make_shared<TDXVCWallet>();
    home->isOpen = false;  // what the me tab read before the gesture was switched on
    nav->pushViewController(home, false);
    settle();
    EXPECT_TRUE(home->isDone);
    EXPECT_TRUE(home->isOpen);
    auto cover = std::dynamic_pointer_cast<TDXVCWalletGesturePw>(home->gestureCover.lock());
    ASSERT_TRUE(cover);
    EXPECT_EQ(cover->lblTint()->text(), "请输入手势密码");
    EXPECT_TRUE(driver->findByText("￥1234.56"));
    driver->snapshot((std::filesystem::temp_directory_path() / "wallet_gesture.png").string());

    // A right drawing lifts the cover.
    engine->script(_Cmd_Weel_Payment_GesturePasswd, {{0, {}}});
    cover->gestureLockViewDidEnd(*cover->lockView(), "0,3,6,7");
    settle();
    EXPECT_FALSE(home->gestureCover.lock() && home->gestureCover.lock()->parentViewController());
    home->cleanSelf();
    EXPECT_FALSE(TDXWalletHelper::shareManager()->authInfo);
    EXPECT_FALSE(TDXWalletHelper::shareManager()->cards);
}

}  // namespace
