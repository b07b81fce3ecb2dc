// The wallet against the loopback service: velto, logged in through the real engine, opens the
// wallet from the me tab, sets a first payment password, transfers to marlo (whose balance on
// the service grows) and reads the trades back on the trade records screen; a forgotten password
// is replaced after an SMS code from the security screen, which the road returns to.
#include <gtest/gtest.h>

#include "client/shell/TDXViewController.h"
#include "client/wallet/TDXLAPIWallet.h"
#include "client/wallet/TDXVCWallet.h"
#include "client/wallet/TDXVCWalletChargeFish.h"
#include "client/wallet/TDXVCWalletChargeResult.h"
#include "client/wallet/TDXVCWalletForgetPassWord.h"
#include "client/wallet/TDXVCWalletSecurity.h"
#include "client/wallet/TDXVCWalletSetPasswd.h"
#include "client/wallet/TDXVCWalletTradeRecord.h"
#include "client/wallet/TDXVCWalletTransfer.h"
#include "client/wallet/TDXWalletHelper.h"
#include "client/wallet/TDXWalletScreens.h"
#include "platform/ui/UIControl.h"
#include "tests/client/wallet/WalletAppFixture.h"

namespace {

constexpr const char* kPassword = "258369";

// velto's wallet has no payment password yet.
class WalletEndToEnd : public WalletAppEndToEnd {
protected:
    WalletEndToEnd() : WalletAppEndToEnd("tdx_wallet", "") {}
    void typePassword(pf::UINavigationController* nav) {
        WalletAppEndToEnd::typePassword(nav, kPassword);
    }
};

// velto has a payment password and has forgotten it.
class ForgottenPasswordEndToEnd : public WalletAppEndToEnd {
protected:
    ForgottenPasswordEndToEnd() : WalletAppEndToEnd("tdx_wallet_forgot", "147258") {}
};

TEST_F(WalletEndToEnd, OpenSetPasswordTransferAndReadTrades) {
    // The me tab carries the wallet row; the row opens the wallet home once the state is in.
    auto* nav = loginToMeTab();
    ASSERT_TRUE(nav);
    ASSERT_TRUE(top<TDXVCOwn>(nav));
    snap("wallet_me_tab.png");
    auto home = openWallet(nav);
    ASSERT_TRUE(home);
    EXPECT_TRUE(driver->findByText("￥1000.00"));
    snap("wallet_home.png");

    // Security without a password sets one first: typed twice.
    home->moreChosen(1);
    ASSERT_TRUE(pumpUntil([&] { return top<TDXVCWalletSetPasswd>(nav) != nullptr; }));
    typePassword(nav);
    EXPECT_EQ(top<TDXVCWalletSetPasswd>(nav)->lblTint()->text(), "再次确认6位数字支付密码");
    typePassword(nav);
    ASSERT_TRUE(pumpUntil([&] { return top<TDXVCWallet>(nav) != nullptr; }));
    EXPECT_TRUE(TDXWalletHelper::shareManager()->walletInfo->isSetPassWd);

    // A transfer of 12.50 yuan to marlo.
    auto friendPlayer = TDXData::init<TDXDataPlayer>();
    friendPlayer->playerCode = marlo;
    home->transferTo(friendPlayer);
    ASSERT_TRUE(pumpUntil([&] { return top<TDXVCWalletTransfer>(nav) != nullptr; }));
    driver->settle();
    auto transfer = top<TDXVCWalletTransfer>(nav);
    driver->typeText("12.5", transfer->textFieldMoney().get());
    driver->typeText("鱼钱", transfer->textFieldDes().get());
    driver->snapshot((std::filesystem::temp_directory_path() / "wallet_transfer.png").string());
    driver->tap(transfer->btn().get());
    typePassword(nav);
    ASSERT_TRUE(pumpUntil([&] { return top<TDXVCWalletChargeResult>(nav) != nullptr; }));
    driver->settle();
    driver->snapshot((std::filesystem::temp_directory_path() / "wallet_result.png").string());
    EXPECT_EQ(wallets->Balance(marlo), 50000u + 1250u);
    EXPECT_EQ(wallets->Balance(code), 100000u - 1250u);
    EXPECT_EQ(TDXWalletHelper::shareManager()->walletInfo->balance, 100000 - 1250);
    // "完成" returns to the home, which shows the new balance.
    top<TDXVCWalletChargeResult>(nav)->doneClick();
    driver->settle();
    ASSERT_TRUE(top<TDXVCWallet>(nav));
    EXPECT_TRUE(driver->findByText("￥987.50"));

    // The trades from the home's menu, as the wallet reports them.
    home->moreChosen(0);
    ASSERT_TRUE(pumpUntil([&] {
        auto list = top<TDXVCWalletTradeRecord>(nav);
        return list && list->count == 1 && !list->loading;
    }));
    driver->settle();
    auto list = top<TDXVCWalletTradeRecord>(nav);
    ASSERT_EQ(list->months.size(), 1u);
    auto trade = list->dict[list->months[0]].front();
    EXPECT_EQ(trade->typeName(), "转账");
    EXPECT_EQ(trade->balance, 1250);
    EXPECT_EQ(trade->des, "鱼钱");
    EXPECT_EQ(trade->status, TDXDataWalletTrade::kSucc);
    EXPECT_TRUE(driver->findByText("￥12.50"));
    driver->snapshot(
        (std::filesystem::temp_directory_path() / "wallet_trade_records.png").string());

    // Five shares of fish for marlo, paid from the change balance at the service's price.
    nav->popToViewController(home.get(), false);
    driver->settle();
    home->didSelectItem(*home->collectionView.lock(), pf::NSIndexPath{0, 0});
    ASSERT_TRUE(pumpUntil([&] { return top<TDXVCWalletChargeFish>(nav) != nullptr; }));
    driver->settle();
    auto buy = top<TDXVCWalletChargeFish>(nav);
    buy->choosePlayer(friendPlayer);
    driver->typeText("5", buy->textField.lock().get());
    buy->chargeFish();
    ASSERT_TRUE(
        pumpUntil([&] { return TDXWalletHelper::shareManager()->passView.lock() != nullptr; }));
    driver->settle();
    driver->typeText(kPassword, TDXWalletHelper::shareManager()->passView.lock().get());
    ASSERT_TRUE(pumpUntil([&] { return top<TDXVCWalletChargeResult>(nav) != nullptr; }));
    EXPECT_EQ(top<TDXVCWalletChargeResult>(nav)->money, 510u);
    EXPECT_EQ(wallets->Balance(code), 100000u - 1250u - 510u);
    EXPECT_EQ(TDXWalletHelper::shareManager()->walletInfo->balance, 100000 - 1250 - 510);
}

TEST_F(ForgottenPasswordEndToEnd, ANewPasswordAfterAnSmsCodeReturnsToTheSecurityScreen) {
    auto* nav = loginToMeTab();
    ASSERT_TRUE(nav);
    auto home = openWallet(nav);
    ASSERT_TRUE(home);
    home->moreChosen(1);
    ASSERT_TRUE(pumpUntil([&] { return top<TDXVCWalletSecurity>(nav) != nullptr; }));
    auto security = top<TDXVCWalletSecurity>(nav);
    driver->settle();
    ASSERT_TRUE(driver->tap(settingsRow(*driver, "忘记支付密码")));
    ASSERT_TRUE(pumpUntil([&] { return top<TDXVCWalletForgetPassWord>(nav) != nullptr; }));
    driver->settle();
    auto forget = top<TDXVCWalletForgetPassWord>(nav);
    ASSERT_TRUE(driver->tap(forget->btnGetVerty.lock().get()));
    ASSERT_TRUE(pumpUntil([&] { return !forget->strVerifyWaterNo.empty(); }));
    EXPECT_FALSE(forget->btnGetVerty.lock()->isEnabled());
    driver->typeText(CPeerWeel::kSmsCode, forget->textFeildVerty.lock().get());
    forget->next();
    typePassword(nav, kPassword);
    auto setPw = top<TDXVCWalletSetPasswd>(nav);
    ASSERT_TRUE(setPw);
    EXPECT_EQ(setPw->lblTint()->text(), "请再次输入新的支付密码");
    typePassword(nav, kPassword);
    ASSERT_TRUE(setPw->isBusy());

    // The service takes the new password, and the road goes back to where it began.
    ASSERT_TRUE(pumpUntil([&] { return top<TDXVCWalletSecurity>(nav) == security; }));
    EXPECT_FALSE(TDXWalletScreens::find(nav, {"TDXVCWalletSetPasswd"}, false));
    auto check = [&](const char* pw) {
        std::optional<bool> ok;
        TDXLAPIWallet::wallletPassWordValidate(
            pw, [&](const TDXDataErrorPtr& e) { ok = e->succeed(); });
        EXPECT_TRUE(pumpUntil([&] { return ok.has_value(); }));
        return ok.value_or(false);
    };
    EXPECT_TRUE(check(kPassword));
    EXPECT_FALSE(check("147258"));
}

}  // namespace
