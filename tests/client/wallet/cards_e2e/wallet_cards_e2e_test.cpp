// Cards and the change balance against the loopback service: velto opens the wallet from the me
// tab, binds a second card through the password check, the card kind, bank, area and branch
// screens and an SMS code, tops the change up from it and withdraws part of it again; the
// service's balance and cards follow.
#include <gtest/gtest.h>

#include "client/shell/TDXViewController.h"
#include "client/wallet/TDXVCWallet.h"
#include "client/wallet/TDXVCWalletAddBankCard.h"
#include "client/wallet/TDXVCWalletBankCard.h"
#include "client/wallet/TDXVCWalletPocketCharge.h"
#include "client/wallet/TDXVCWalletPocketChargeResult.h"
#include "client/wallet/TDXVCWalletSelectBank.h"
#include "client/wallet/TDXVCWalletWithdraw.h"
#include "client/wallet/TDXVWalletInfoCells.h"
#include "client/wallet/TDXVWalletPickers.h"
#include "client/widgets/TDXVTextLimitInput.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UITextField.h"
#include "tests/client/wallet/WalletAppFixture.h"

namespace {

constexpr const char* kPassword = "147258";
constexpr const char* kNewCard = "6222020200112230";

class WalletCardsEndToEnd : public WalletAppEndToEnd {
protected:
    WalletCardsEndToEnd() : WalletAppEndToEnd("tdx_wallet_cards", kPassword) {}
    void typePassword(pf::UINavigationController* nav) {
        WalletAppEndToEnd::typePassword(nav, kPassword);
    }
};

TEST_F(WalletCardsEndToEnd, BindACardTopUpAndWithdraw) {
    auto* nav = loginToMeTab();
    ASSERT_TRUE(nav);
    auto home = openWallet(nav);
    ASSERT_TRUE(home);

    // The home's card entry opens the list of the one seeded card.
    auto* grid = driver->findByClass<pf::UICollectionView>();
    ASSERT_TRUE(grid);
    home->didSelectItem(*grid, pf::NSIndexPath{0, 3});
    ASSERT_TRUE(pumpUntil([&] { return top<TDXVCWalletBankCard>(nav) != nullptr; }));
    auto list = top<TDXVCWalletBankCard>(nav);
    EXPECT_EQ(list->cards.size(), 1u);
    snap("wallet_cards_list.png");

    // Adding a card: the password first, then the form.
    list->addCard();
    typePassword(nav);
    ASSERT_TRUE(pumpUntil([&] { return top<TDXVCWalletAddBankCard>(nav) != nullptr; }));
    auto form = top<TDXVCWalletAddBankCard>(nav);
    driver->settle();
    EXPECT_FALSE(TDXWalletScreens::find(nav, {"TDXVCWalletSetPasswd"}, false));
    form->cellCardNo->textFeild()->setText(kNewCard);
    form->cellPhone->textFeild()->setText("13912345678");

    form->didSelectRow(*form->tableView(), pf::NSIndexPath{0, 2});
    ASSERT_TRUE(pumpUntil([&] {
        auto kind = top<TDXVCWalletSelectBankCardType>(nav);
        return kind && kind->sections.size() == 2;
    }));
    snap("wallet_cards_kind.png");
    top<TDXVCWalletSelectBankCardType>(nav)->doneClick();
    ASSERT_TRUE(pumpUntil([&] { return top<TDXVCWalletAddBankCard>(nav) != nullptr; }));
    ASSERT_TRUE(form->bankInfo);

    form->didSelectRow(*form->tableView(), pf::NSIndexPath{0, 3});
    ASSERT_TRUE(pumpUntil([&] { return top<TDXVCWalletSelectBank>(nav) != nullptr; }));
    auto branch = top<TDXVCWalletSelectBank>(nav);
    driver->settle();
    branch->didSelectRow(*branch->tableView(), pf::NSIndexPath{0, 1});
    TDXVWalletBankAreaPickerView* picker = nullptr;
    ASSERT_TRUE(pumpUntil([&] {
        picker = driver->findByClass<TDXVWalletBankAreaPickerView>();
        return picker && !picker->citys.empty();
    }));
    snap("wallet_cards_area.png");
    picker->doneClick();
    ASSERT_TRUE(pumpUntil([&] { return !branch->branches.empty(); }));
    EXPECT_EQ(branch->rows[1].content, "北京 朝阳");
    snap("wallet_cards_branch.png");
    branch->didSelectRow(*branch->tableViewSearch(), pf::NSIndexPath{0, 0});
    ASSERT_TRUE(pumpUntil([&] { return top<TDXVCWalletAddBankCard>(nav) != nullptr; }));
    ASSERT_TRUE(form->bankBranchInfo);

    form->requestSms();
    ASSERT_TRUE(pumpUntil([&] { return !form->strVerifyWaterNo.empty(); }));
    form->cellVerty->textFeild->setText("904817");
    snap("wallet_cards_add.png");
    form->nextClick();
    ASSERT_TRUE(pumpUntil([&] { return top<TDXVCWalletBankCard>(nav) != nullptr; }));
    EXPECT_EQ(wallets->Cards(code), 2u);
    ASSERT_TRUE(pumpUntil([&] { return top<TDXVCWalletBankCard>(nav)->cards.size() == 2; }));
    snap("wallet_cards_bound.png");

    // Top up 20 yuan from the new card.
    auto charge = std::dynamic_pointer_cast<TDXVCWalletPocketCharge>(
        TDXScreenRegistry::create("TDXVCWalletPocketCharge"));
    ASSERT_TRUE(charge);
    charge->cards = *TDXWalletHelper::shareManager()->cards;
    charge->cardInfo = charge->cards.back();
    nav->pushViewController(charge, false);
    driver->settle();
    charge->textField()->setText("20");
    snap("wallet_cards_topup.png");
    charge->setPassWd();
    typePassword(nav);
    ASSERT_TRUE(pumpUntil([&] { return top<TDXVCWalletPocketChargeResult>(nav) != nullptr; }));
    snap("wallet_cards_topup_result.png");
    EXPECT_TRUE(driver->findByText("充值成功"));
    EXPECT_EQ(wallets->Balance(code), 100000u + 2000u);
    EXPECT_EQ(TDXWalletHelper::shareManager()->walletInfo->balance, 102000);
    top<TDXVCWalletPocketChargeResult>(nav)->doneClick();
    ASSERT_TRUE(pumpUntil([&] { return top<TDXVCWallet>(nav) != nullptr; }));

    // Withdraw 10 yuan to the seeded card.
    auto draw = std::dynamic_pointer_cast<TDXVCWalletWithdraw>(
        TDXScreenRegistry::create("TDXVCWalletWithdraw"));
    ASSERT_TRUE(draw);
    draw->cards = *TDXWalletHelper::shareManager()->cards;
    nav->pushViewController(draw, false);
    ASSERT_TRUE(pumpUntil([&] { return driver->findByText("零钱余额￥1020.00") != nullptr; }));
    draw->textField()->setText("10");
    snap("wallet_cards_withdraw.png");
    draw->withDraw();
    driver->settle();
    ASSERT_TRUE(driver->tap(driver->findByText("确定")));
    typePassword(nav);
    ASSERT_TRUE(pumpUntil([&] { return top<TDXVCWalletPocketChargeResult>(nav) != nullptr; }));
    snap("wallet_cards_withdraw_result.png");
    EXPECT_TRUE(driver->findByText("提现申请已提交"));
    EXPECT_EQ(wallets->Balance(code), 102000u - 1000u);
}

}  // namespace
