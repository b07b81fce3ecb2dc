// The change balance: the card number in groups, the balance read again from the helper on each
// appearance, the real-name gate, and adding a card through the payment password.
#include "client/wallet/TDXVCWalletPocket.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "client/core/TDXClientEnv.h"
#include "client/wallet/TDXVCWalletSetPasswd.h"
#include "client/wallet/TDXWalletHelper.h"
#include "client/widgets/TDXAlertView.h"
#include "tests/client/shell/ShellFixture.h"

namespace {

class PocketTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        TDXClientEnv::setOffline(false);
        TDXWalletScreens::registerScreens();
        auto helper = TDXWalletHelper::shareManager();
        helper->walletInfo = TDXData::init<TDXDataWalletInfo>();
        helper->walletInfo->balance = 123;
        helper->walletInfo->isSetPassWd = true;
        helper->walletInfo->cardNo = "6222020000000000001";
        helper->authInfo = TDXData::init<TDXDataWalletRNAuthInfo>();
        helper->authInfo->status = 1;
        helper->cards = TDXWalletCardList{};
        root_ = std::make_shared<TDXViewController>();
        nav = std::make_shared<pf::UINavigationController>(root_);
        driver->showRoot(nav);
        settle();
        vc = std::make_shared<TDXVCWalletPocket>();
        vc->walletInfo = helper->walletInfo;
        nav->pushViewController(vc, false);
        settle();
    }
    void TearDown() override {
        TDXAlertView::dismiss();
        settle();
        for (auto& v : nav->viewControllers()) ::cleanSelf(*v);
        auto helper = TDXWalletHelper::shareManager();
        helper->walletInfo.reset();
        helper->authInfo.reset();
        helper->cards.reset();
        vc.reset();
        nav.reset();
        root_.reset();
        ShellTest::TearDown();
    }
    bool tapButton(const std::string& title) {
        auto* v = driver->find([&](pf::UIView& v) {
            auto* b = dynamic_cast<pf::UIButton*>(&v);
            return b && b->currentTitle() == title;
        });
        return v && driver->tap(v);
    }
    std::shared_ptr<TDXViewController> root_;
    std::shared_ptr<pf::UINavigationController> nav;
    std::shared_ptr<TDXVCWalletPocket> vc;
};

TEST_F(PocketTest, CardNumbersAreGroupedFromTheirEnd) {
    EXPECT_EQ(TDXVCWalletPocket::formatNo("6222020000000000001"), "622 2020 0000 0000 0001 ");
    EXPECT_EQ(TDXVCWalletPocket::formatNo("123456"), "12 3456 ");
    EXPECT_EQ(TDXVCWalletPocket::formatNo(""), "");
    EXPECT_EQ(TDXVCWalletPocket::formatNo("12a4"), std::nullopt);
    EXPECT_EQ(vc->lblCard->text(), "潮汐支付卡号：622 2020 0000 0000 0001 ");
    driver->snapshot((std::filesystem::temp_directory_path() / "wallet_pocket.png").string());
}

TEST_F(PocketTest, TheBalanceFollowsTheHelperOnEveryAppearance) {
    EXPECT_EQ(vc->lblBalance->text(), "￥1.23");
    // A top-up elsewhere replaced the helper's record.
    auto fresh = TDXData::init<TDXDataWalletInfo>();
    fresh->balance = -50;
    TDXWalletHelper::shareManager()->walletInfo = fresh;
    auto other = std::make_shared<TDXViewController>();
    nav->pushViewController(other, false);
    settle();
    nav->popViewController(false);
    settle();
    EXPECT_EQ(vc->lblBalance->text(), "￥-0.50");
}

TEST_F(PocketTest, RealNameGateThenAddingACardAsksForThePassword) {
    TDXWalletHelper::shareManager()->authInfo->status = 0;
    vc->btnClick(TDXVCWalletPocket::kWithdraw);
    settle();
    EXPECT_TRUE(driver->findByText("您已提交实名信息，我们将在2-3工作日完成审核，请耐心等待!"));

    TDXWalletHelper::shareManager()->authInfo->status = 21;
    vc->btnClick(TDXVCWalletPocket::kCharge);
    settle();
    EXPECT_TRUE(driver->findByText("您的实名认证请求没通过"));
    ASSERT_TRUE(tapButton("取消"));
    settle();

    TDXWalletHelper::shareManager()->authInfo->status = 1;
    vc->btnClick(TDXVCWalletPocket::kWithdraw);
    settle();
    EXPECT_TRUE(driver->findByText("使用提现功能需添加一张本人支持提现的储蓄卡"));
    ASSERT_TRUE(tapButton("添加储蓄卡"));
    settle();
    auto pw = std::dynamic_pointer_cast<TDXVCWalletSetPasswd>(nav->topViewController());
    ASSERT_TRUE(pw);
    EXPECT_EQ(pw->passwdType, TDXVCWalletSetPasswd::kAddCard);
}

}  // namespace
