// The wallet against the loopback service: velto, logged in through the real engine, opens the
// wallet from the me tab, sets a first payment password, transfers to marlo (whose balance on
// the service grows) and reads the trades back on the trade records screen.
#include <gtest/gtest.h>

#include "client/shell/TDXVCMain.h"
#include "client/shell/TDXViewController.h"
#include "client/wallet/TDXLAPIWallet.h"
#include "client/wallet/TDXVCWallet.h"
#include "client/wallet/TDXVCWalletChargeFish.h"
#include "client/wallet/TDXVCWalletChargeResult.h"
#include "client/wallet/TDXVCWalletForgetPassWord.h"
#include "client/wallet/TDXVCWalletSetPasswd.h"
#include "client/wallet/TDXVCWalletTradeRecord.h"
#include "client/wallet/TDXVCWalletTransfer.h"
#include "client/wallet/TDXWalletHelper.h"
#include "client/wallet/TDXWalletScreens.h"
#include "engine/cate/msg/msg_main.h"
#include "engine/cate/weel/weel_main.h"
#include "platform/ui/UIControl.h"
#include "tests/peer/peer_msg.h"
#include "tests/peer/peer_weel.h"
#include "tests/support/app_e2e_fixture.h"

namespace {

constexpr const char* kPassword = "258369";

class WalletEndToEnd : public AppEndToEnd {
protected:
    WalletEndToEnd() : AppEndToEnd("tdx_wallet", {{8u, Msg_Install}, {16u, Weel_Install}}) {}

    std::unique_ptr<CPeerMsg> messages;
    std::unique_ptr<CPeerWeel> wallets;
    uint64_t marlo = 0;

    void Seed_Peer() override {
        CTestPeer::KeyLookup keys = [this](uint64_t c, auto& a, auto& b) {
            return accounts && accounts->Keys(c, a, b);
        };
        peer.SetKeyLookup(keys);
        marlo = accounts->Add_Account("marlo2026", "tide2026");
        messages = std::make_unique<CPeerMsg>(peer, keys);
        messages->Seed({code, marlo});
        wallets = std::make_unique<CPeerWeel>(peer);
        // velto's wallet has no payment password yet.
        wallets->Seed_Wallet(code, 100000, "", "6222020000000001", "维尔托");
        wallets->Seed_Wallet(marlo, 50000, "147258", "6222020000000002", "马洛");
    }
    void TearDown() override {
        AppEndToEnd::TearDown();
        peer.SetKeyLookup(nullptr);
        wallets.reset();
        messages.reset();
        gnNotifySerial = 0;
    }

    pf::UINavigationController* meTab() {
        auto main = app->vcMain.lock();
        if (!main) return nullptr;
        main->setSelectedIndex(4);
        return dynamic_cast<pf::UINavigationController*>(main->selectedViewController().get());
    }
    template <class T>
    std::shared_ptr<T> top(pf::UINavigationController* nav) {
        return nav ? std::dynamic_pointer_cast<T>(nav->topViewController()) : nullptr;
    }
    void typePassword(pf::UINavigationController* nav) {
        auto pw = top<TDXVCWalletSetPasswd>(nav);
        ASSERT_TRUE(pw);
        driver->typeText(kPassword, pw->passView().get());
    }
};

TEST_F(WalletEndToEnd, OpenSetPasswordTransferAndReadTrades) {
    TDXWalletScreens::registerScreens();
    app->didFinishLaunching(pf::UIApplication::sharedApplication());
    ASSERT_TRUE(pumpUntil([&] { return loginScreen() != nullptr; }));
    login(loginScreen(), "velto2026", "tide2026");
    ASSERT_TRUE(pumpUntil([&] { return onMain(); }));

    // The me tab carries the wallet row; the row opens the wallet home once the state is in.
    auto* nav = meTab();
    ASSERT_TRUE(nav);
    driver->settle();
    auto own = top<TDXVCStandIn>(nav);
    ASSERT_TRUE(own);
    ASSERT_EQ(own->entryRows().size(), 1u);
    ASSERT_TRUE(pumpUntil([&] { return TDXWalletHelper::shareManager()->walletInfo != nullptr; }));
    driver->snapshot((std::filesystem::temp_directory_path() / "wallet_me_tab.png").string());
    ASSERT_TRUE(driver->tap(own->entryRows()[0].get()));
    ASSERT_TRUE(pumpUntil([&] {
        auto home = top<TDXVCWallet>(nav);
        return home && home->isDone;
    }));
    auto home = top<TDXVCWallet>(nav);
    driver->settle();
    EXPECT_TRUE(driver->findByText("￥1000.00"));
    driver->snapshot((std::filesystem::temp_directory_path() / "wallet_home.png").string());

    // Security without a password sets one first: typed twice.
    home->moreChosen(1);
    ASSERT_TRUE(pumpUntil([&] { return top<TDXVCWalletSetPasswd>(nav) != nullptr; }));
    driver->settle();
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
    ASSERT_TRUE(pumpUntil([&] { return top<TDXVCWalletSetPasswd>(nav) != nullptr; }));
    driver->settle();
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

TEST_F(WalletEndToEnd, AForgottenPasswordIsReplacedAfterAnSmsCode) {
    TDXWalletScreens::registerScreens();
    app->didFinishLaunching(pf::UIApplication::sharedApplication());
    ASSERT_TRUE(pumpUntil([&] { return loginScreen() != nullptr; }));
    login(loginScreen(), "velto2026", "tide2026");
    ASSERT_TRUE(pumpUntil([&] { return onMain(); }));
    auto* nav = meTab();
    ASSERT_TRUE(nav);
    driver->settle();
    ASSERT_TRUE(pumpUntil([&] { return TDXWalletHelper::shareManager()->walletInfo != nullptr; }));

    TDXWalletScreens::push(nav, "TDXVCWalletForgetPassWord");
    driver->settle();
    auto forget = top<TDXVCWalletForgetPassWord>(nav);
    ASSERT_TRUE(forget);
    ASSERT_TRUE(driver->tap(forget->btnGetVerty.lock().get()));
    ASSERT_TRUE(pumpUntil([&] { return !forget->strVerifyWaterNo.empty(); }));
    EXPECT_FALSE(forget->btnGetVerty.lock()->isEnabled());
    driver->typeText(CPeerWeel::kSmsCode, forget->textFeildVerty.lock().get());
    forget->next();
    ASSERT_TRUE(pumpUntil([&] { return top<TDXVCWalletSetPasswd>(nav) != nullptr; }));
    driver->settle();
    typePassword(nav);
    auto setPw = top<TDXVCWalletSetPasswd>(nav);
    ASSERT_TRUE(setPw);
    EXPECT_EQ(setPw->step(), 1);
    typePassword(nav);
    ASSERT_TRUE(setPw->isBusy());
    ASSERT_TRUE(pumpUntil([&] { return !setPw->isBusy(); }));

    // The service takes the new password and no other.
    auto check = [&](const char* pw) {
        std::optional<bool> ok;
        TDXLAPIWallet::wallletPassWordValidate(
            pw, [&](const TDXDataErrorPtr& e) { ok = e->succeed(); });
        EXPECT_TRUE(pumpUntil([&] { return ok.has_value(); }));
        return ok.value_or(false);
    };
    EXPECT_TRUE(check(kPassword));
    EXPECT_FALSE(check("000000"));
}

}  // namespace
