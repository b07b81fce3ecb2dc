// Buying fish: the share entry and its lines, the checks before an order, the road through a
// missing payment password, an order paid through the helper's pop-up, and a wrong password
// that offers a fresh order.
#include "client/wallet/TDXVCWalletChargeFish.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "client/core/TDXClientEnv.h"
#include "client/wallet/TDXVCWalletChargeResult.h"
#include "client/wallet/TDXVCWalletSetPasswd.h"
#include "client/wallet/TDXWalletHelper.h"
#include "client/wallet/TDXWalletScreens.h"
#include "client/wallet/TDXWalletTags.h"
#include "client/widgets/TDXAlertView.h"
#include "engine/bridge/TDEngineNames.h"
#include "tests/client/shell/ShellFixture.h"

using namespace wallet_tags;

namespace {

class ChargeFishTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        TDXClientEnv::setOffline(false);
        TDXWalletScreens::registerScreens();
        auto helper = TDXWalletHelper::shareManager();
        helper->walletInfo = TDXData::init<TDXDataWalletInfo>();
        helper->walletInfo->isSetPassWd = true;
        helper->walletInfo->balance = 100000;
        helper->cards.reset();
        root_ = std::make_shared<TDXViewController>();
        nav = std::make_shared<pf::UINavigationController>(root_);
        driver->showRoot(nav);
        settle();
        TDXWalletScreens::push(nav.get(), "TDXVCWalletChargeFish");
        settle();
        vc = std::dynamic_pointer_cast<TDXVCWalletChargeFish>(nav->topViewController());
        ASSERT_TRUE(vc);
    }
    void TearDown() override {
        auto helper = TDXWalletHelper::shareManager();
        helper->closePayPopup();
        TDXAlertView::dismiss();
        settle();
        vc.reset();
        for (auto& c : nav->viewControllers()) ::cleanSelf(*c);
        helper->walletInfo.reset();
        helper->payCardBlock = nullptr;
        helper->cardInfo.reset();
        helper->banks.clear();
        nav.reset();
        root_.reset();
        ShellTest::TearDown();
    }
    pf::UITextField* field() { return vc->textField.lock().get(); }
    void type(const std::string& text) { driver->typeText(text, field()); }
    void clear() {
        field()->setText("");
        vc->textFieldDidChange();
    }
    std::string money() { return vc->lblMoney.lock()->originalMsgText()->showText(); }
    std::string grams() { return vc->lblAmount.lock()->originalMsgText()->showText(); }
    bool linesShown() {
        return !vc->lblMoney.lock()->isHidden() && !vc->lblAmount.lock()->isHidden();
    }
    void orders(uint64_t no) {
        TDXTLV t;
        t.addTagWithLargeInt(kTagOrderNo, no);
        engine->script(_Cmd_Weel_Cash_SetOrder, {{0, t.data(), 0.1}});
    }
    // Pays from the change balance with the helper's password box.
    void typePassword(const std::string& pw) {
        settle();
        auto box = TDXWalletHelper::shareManager()->passView.lock();
        ASSERT_TRUE(box);
        driver->typeText(pw, box.get());
    }

    std::shared_ptr<TDXViewController> root_;
    std::shared_ptr<pf::UINavigationController> nav;
    std::shared_ptr<TDXVCWalletChargeFish> vc;
};

TEST_F(ChargeFishTest, SharesShowTheirPriceAndWeightWithinTheLimit) {
    EXPECT_EQ(vc->player->playerCode, TDXClientEnv::loginAccountCode());
    EXPECT_FALSE(linesShown());
    EXPECT_FALSE(vc->btnNext.lock()->isEnabled());
    EXPECT_EQ(money(), "支付金额：0元");

    const struct {
        const char* typed;
        const char* money;
        const char* grams;
    } cases[] = {{"1", "支付金额：1.02元", "充鱼克数：100g"},
                 {"9800", "支付金额：9996.00元", "充鱼克数：980000g"},
                 {"000", "支付金额：0.00元", "充鱼克数：0g"}};
    for (const auto& c : cases) {
        clear();
        type(c.typed);
        EXPECT_EQ(field()->text(), c.typed);
        EXPECT_EQ(money(), c.money) << c.typed;
        EXPECT_EQ(grams(), c.grams) << c.typed;
        EXPECT_TRUE(linesShown());
        EXPECT_TRUE(vc->btnNext.lock()->isEnabled());
    }
    // Every share from 1 to the limit costs exactly 102 fen.
    for (int32_t s = 1; s <= TDXVCWalletChargeFish::kMaxShares; ++s)
        ASSERT_EQ(TDXVCWalletChargeFish::fenForGrams(s * 100), s * 102) << s;

    clear();
    type("980");
    type("1");
    EXPECT_EQ(field()->text(), "980");
    EXPECT_TRUE(driver->findByText("充鱼份数不能超过9800份"));
    type("a");
    EXPECT_EQ(field()->text(), "980");
    driver->snapshot((std::filesystem::temp_directory_path() / "wallet_charge_fish.png").string());
    driver->deleteBackward();
    driver->deleteBackward();
    driver->deleteBackward();
    EXPECT_TRUE(field()->text().empty());
    EXPECT_FALSE(linesShown());
    EXPECT_FALSE(vc->btnNext.lock()->isEnabled());
}

TEST_F(ChargeFishTest, NothingIsOrderedForNoSharesOrWithoutAPaymentPassword) {
    type("0");
    vc->chargeFish();
    EXPECT_TRUE(driver->findByText("充鱼数量必选大于1"));
    EXPECT_EQ(engine->count(_Cmd_Weel_Cash_SetOrder), 0u);

    TDXWalletHelper::shareManager()->walletInfo->isSetPassWd = false;
    clear();
    type("3");
    vc->chargeFish();
    settle();
    auto setPasswd = std::dynamic_pointer_cast<TDXVCWalletSetPasswd>(nav->topViewController());
    ASSERT_TRUE(setPasswd);
    EXPECT_EQ(setPasswd->passwdType, TDXVCWalletSetPasswd::kInput);
    EXPECT_EQ(engine->count(_Cmd_Weel_Cash_SetOrder), 0u);
    // Once set, the password screen's completion tells so over this screen.
    nav->popViewController(false);
    settle();
    setPasswd->block(true);
    advance(0.5);
    settle();
    EXPECT_TRUE(driver->findByText("支付密码设置成功"));
    driver->snapshot(
        (std::filesystem::temp_directory_path() / "wallet_charge_fish_password_set.png").string());
    advance(2.5);
    settle();
    EXPECT_FALSE(vc->overlay.lock());
    EXPECT_EQ(engine->count(_Cmd_Weel_Cash_SetOrder), 0u);
}

TEST_F(ChargeFishTest, AnOrderIsPaidThroughTheHelperAndShowsItsResult) {
    auto friendPlayer = TDXData::init<TDXDataPlayer>();
    friendPlayer->playerCode = 77;
    vc->choosePlayer(friendPlayer);
    vc->choosePlayer(nullptr);  // a picker closed with nothing chosen keeps the recipient
    EXPECT_EQ(vc->player->playerCode, 77u);
    type("5");
    orders(9001);
    TDXTLV trade;
    trade.addTagWithInt(kTagBalance, 100000 - 510);
    trade.addTagWithString(kTagTradeState, "SUCC");
    engine->script(_Cmd_Weel_Payment_AccountConsumer, {{0, trade.data()}});
    vc->chargeFish();
    advance(0.1);
    TDXTLV order(engine->last(_Cmd_Weel_Cash_SetOrder)->tlv);
    EXPECT_EQ(order.seekLargeInt(kTagOrderPlayer), 77u);
    EXPECT_EQ(order.seekInt(kTagCount), 5u);
    EXPECT_FALSE(order.seekTag(kTagDiscount));
    EXPECT_TRUE(driver->findByText("充鱼500g"));
    typePassword("147258");
    advance(0.1);
    TDXTLV paid(engine->last(_Cmd_Weel_Payment_AccountConsumer)->tlv);
    EXPECT_EQ(paid.seekString(kTagPassword), "147258");
    EXPECT_EQ(paid.seekLargeInt(kTagOrderNo), 9001u);
    EXPECT_EQ(paid.seekInt(kTagAmount), 510u);
    EXPECT_FALSE(paid.seekTag(kTagCardNo));
    // The pop-up closed and nothing typed is left in it.
    EXPECT_FALSE(TDXWalletHelper::shareManager()->cardInfo &&
                 !TDXWalletHelper::shareManager()->cardInfo->passWd.empty());
    advance(1.5);
    settle();
    auto result = std::dynamic_pointer_cast<TDXVCWalletChargeResult>(nav->topViewController());
    ASSERT_TRUE(result);
    EXPECT_EQ(result->money, 510u);
    EXPECT_EQ(result->dataText->showText(), "向77充鱼500g成功");
    EXPECT_EQ(TDXWalletHelper::shareManager()->walletInfo->balance, 100000 - 510);
}

TEST_F(ChargeFishTest, AWrongPasswordOffersARetryThatPlacesANewOrder) {
    type("2");
    orders(1);
    TDXTLV wrong;
    wrong.addTagWithShort(kTagPartnerError, 101);
    wrong.addTagWithString(kTagPartnerText, "支付密码错误");
    engine->script(_Cmd_Weel_Payment_AccountConsumer, {{0, wrong.data()}});
    vc->chargeFish();
    advance(0.1);
    typePassword("111111");
    advance(1.6);
    settle();
    EXPECT_TRUE(driver->findByText("支付密码错误"));
    ASSERT_TRUE(driver->findByText("忘记密码"));
    EXPECT_EQ(field()->text(), "2");
    ASSERT_TRUE(driver->tap(driver->findByText("重试")));
    advance(0.1);
    EXPECT_EQ(engine->count(_Cmd_Weel_Cash_SetOrder), 2u);
}

}  // namespace
