// The payment password screen: first setting over two entries, the change steps, the money
// purposes with their results, and a box that takes nothing while a command is on its way.
#include "client/wallet/TDXVCWalletSetPasswd.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "client/core/TDXClientEnv.h"
#include "client/core/TDXDataText.h"
#include "client/core/TDXRichTextView.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/wallet/TDXVCWalletChargeResult.h"
#include "client/wallet/TDXWalletHelper.h"
#include "client/wallet/TDXWalletScreens.h"
#include "client/wallet/TDXWalletTags.h"
#include "client/widgets/TDXAlertView.h"
#include "engine/bridge/TDEngineNames.h"
#include "tests/client/shell/ShellFixture.h"

using namespace wallet_tags;

namespace {

// What the top-up result screen is handed.
class ResultProbe : public TDXViewController, public TDXWalletScreenInput {
public:
    void setChargeResult(long t, const TDXWalletCardPtr&, int32_t m, uint8_t s) override {
        type = t;
        money = m;
        status = s;
    }
    long type = -1;
    int32_t money = 0;
    uint8_t status = 0;
};

class SetPasswdTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        TDXClientEnv::setOffline(false);
        TDXWalletScreens::registerScreens();
        TDXScreenRegistry::registerClass("TDXVCWalletPocketChargeResult",
                                         [] { return std::make_shared<ResultProbe>(); });
        auto helper = TDXWalletHelper::shareManager();
        helper->walletInfo = TDXData::init<TDXDataWalletInfo>();
        helper->walletInfo->isSetPassWd = true;
        helper->walletInfo->balance = 100;
        root_ = std::make_shared<TDXViewController>();
        nav = std::make_shared<pf::UINavigationController>(root_);
        driver->showRoot(nav);
        settle();
    }
    void TearDown() override {
        for (auto& vc : nav->viewControllers()) ::cleanSelf(*vc);
        TDXWalletHelper::shareManager()->walletInfo.reset();
        nav.reset();
        root_.reset();
        ShellTest::TearDown();
    }
    std::shared_ptr<TDXVCWalletSetPasswd> open(long purpose) {
        auto vc = std::make_shared<TDXVCWalletSetPasswd>();
        vc->passwdType = purpose;
        vc->money = 1050;
        auto card = TDXData::init<TDXDataWalletBankCardInfo>();
        card->cardNo = "6222020000000001";
        card->bankName = "中国银行";
        vc->cardInfo = card;
        nav->pushViewController(vc, false);
        settle();
        return vc;
    }
    void type(const std::shared_ptr<TDXVCWalletSetPasswd>& vc, const std::string& digits) {
        driver->typeText(digits, vc->passView().get());
    }
    std::string tint(const std::shared_ptr<TDXVCWalletSetPasswd>& vc) {
        return vc->lblTint()->text();
    }
    static TDXBytes trade(const char* word, int32_t balance) {
        TDXTLV t;
        t.addTagWithInt(kTagBalance, static_cast<uint32_t>(balance));
        t.addTagWithString(kTagTradeState, word);
        return t.data();
    }
    std::shared_ptr<TDXViewController> root_;
    std::shared_ptr<pf::UINavigationController> nav;
};

TEST_F(SetPasswdTest, AFirstPasswordIsTypedTwiceThenThePurposeGoesOn) {
    TDXWalletHelper::shareManager()->walletInfo->isSetPassWd = false;
    engine->script(_Cmd_Weel_Payment_SetPasswd, {{0, {}}});
    engine->script(_Cmd_Weel_Payment_ValidatePasswd, {{0, {}}});
    auto vc = open(TDXVCWalletSetPasswd::kAddCard);
    EXPECT_EQ(TDXNavigationItem::dataText(vc->navigationItem())->showText(), "设置支付密码");
    EXPECT_EQ(tint(vc), "请设置6位数字支付密码");
    type(vc, "123456");
    EXPECT_EQ(tint(vc), "再次确认6位数字支付密码");
    EXPECT_TRUE(vc->passView()->text().empty());
    type(vc, "123457");
    EXPECT_TRUE(driver->findByText("前后密码不一致"));
    EXPECT_EQ(engine->count(_Cmd_Weel_Payment_SetPasswd), 0u);
    type(vc, "123456");
    advance(0.2);
    EXPECT_EQ(engine->count(_Cmd_Weel_Payment_SetPasswd), 1u);
    EXPECT_TRUE(TDXWalletHelper::shareManager()->walletInfo->isSetPassWd);
    // Adding a card: the new password is checked at once, without a third entry.
    EXPECT_EQ(engine->count(_Cmd_Weel_Payment_ValidatePasswd), 1u);
    EXPECT_EQ(TDXTLV(engine->last(_Cmd_Weel_Payment_ValidatePasswd)->tlv).seekString(kTagPassword),
              "123456");
    settle();
    EXPECT_EQ(TDXWalletScreens::className(*nav->topViewController()), "TDXVCWalletAddBankCard");
}

TEST_F(SetPasswdTest, ChangingChecksTheOldAndRefusesTheSameAsNew) {
    engine->script(_Cmd_Weel_Payment_ValidatePasswd, {{0, {}}});
    engine->script(_Cmd_Weel_Payment_SetPasswd, {{0, {}}});
    auto vc = open(TDXVCWalletSetPasswd::kChange);
    EXPECT_EQ(tint(vc), "请输入旧的支付密码，以验证身份");
    type(vc, "111111");
    settle();
    EXPECT_EQ(vc->step(), 1);
    type(vc, "111111");
    settle();
    EXPECT_TRUE(driver->findByText("您设置的新支付密码与旧支付密码相同，请重新输入"));
    EXPECT_EQ(vc->step(), 1);
    TDXAlertView::dismiss();
    settle();
    type(vc, "222222");
    EXPECT_EQ(tint(vc), "请再次输入新的支付密码");
    type(vc, "222223");
    EXPECT_EQ(vc->step(), 0);  // a mismatch starts over at the old password
    EXPECT_EQ(engine->count(_Cmd_Weel_Payment_SetPasswd), 0u);
}

// A new password after an SMS code goes to the wallet with the code, then the screen returns to
// the lowest payment or security screen of the road, or one screen back without any; a wallet
// that had no password yet sets it first and still sends the code.
TEST_F(SetPasswdTest, ANewPasswordAfterAnSmsCodeReturnsWhereTheRoadBegan) {
    const struct {
        bool hadPassword;
        bool fromSecurity;
        size_t setCommands;
    } cases[] = {{true, true, 0}, {true, false, 0}, {false, false, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hadPassword << c.fromSecurity);
        engine->posted.clear();
        engine->script(_Cmd_Weel_Payment_SetPasswd, {{0, {}}});
        engine->script(_Cmd_Weel_Payment_ForgotPasswd, {{0, {}}});
        TDXWalletHelper::shareManager()->walletInfo->isSetPassWd = c.hadPassword;
        std::shared_ptr<pf::UIViewController> security, forget;
        if (c.fromSecurity) {
            security = TDXScreenRegistry::create("TDXVCWalletSecurity");
            nav->pushViewController(security, false);
        }
        forget = std::make_shared<TDXViewController>();
        nav->pushViewController(forget, false);
        auto vc = open(TDXVCWalletSetPasswd::kForget);
        vc->des = "SMS9";
        vc->recevCardNo = "904817";
        EXPECT_EQ(TDXNavigationItem::dataText(vc->navigationItem())->showText(), "设置支付密码");
        type(vc, "258369");
        EXPECT_EQ(vc->step(), 1);
        type(vc, "258369");
        advance(0.2);
        EXPECT_EQ(engine->count(_Cmd_Weel_Payment_SetPasswd), c.setCommands);
        ASSERT_EQ(engine->count(_Cmd_Weel_Payment_ForgotPasswd), 1u);
        TDXTLV sent(engine->last(_Cmd_Weel_Payment_ForgotPasswd)->tlv);
        EXPECT_EQ(sent.seekString(kTagNewPassword), "258369");
        EXPECT_EQ(sent.seekString(kTagSmsSerial), "SMS9");
        EXPECT_EQ(sent.seekString(kTagSmsCode), "904817");
        EXPECT_FALSE(driver->findByText("前后密码不一致"));
        advance(0.6);
        settle();
        EXPECT_EQ(nav->topViewController(), c.fromSecurity ? security : forget);
        EXPECT_TRUE(TDXWalletHelper::shareManager()->walletInfo->isSetPassWd);
        nav->popToRootViewController(false);
        settle();
        advance(3);
    }
}

TEST_F(SetPasswdTest, TheBoxTakesNothingWhileAPaymentIsOnItsWay) {
    engine->script(_Cmd_Weel_Payment_AccountRecharge, {{0, trade("SUCC", 1150), 0.3}});
    auto vc = open(TDXVCWalletSetPasswd::kCharge);
    EXPECT_TRUE(driver->findByText("￥10.50"));
    type(vc, "147258");
    EXPECT_TRUE(vc->isBusy());
    EXPECT_TRUE(vc->passView()->text().empty());  // wiped once handed to the command
    type(vc, "147258");
    vc->textViewDidChange(*vc->passView());
    EXPECT_TRUE(vc->passView()->text().empty());
    advance(1.6);
    settle();
    EXPECT_EQ(engine->count(_Cmd_Weel_Payment_AccountRecharge), 1u);
    auto probe = std::dynamic_pointer_cast<ResultProbe>(nav->topViewController());
    ASSERT_TRUE(probe);
    EXPECT_EQ(probe->type, 0);
    EXPECT_EQ(probe->money, 1050);
    EXPECT_EQ(TDXWalletHelper::shareManager()->walletInfo->balance, 1150);
}

TEST_F(SetPasswdTest, TopUpOutcomesByTradeStatus) {
    const struct {
        const char* word;
        bool leaves;
    } cases[] = {{"PROCESS", true}, {"FINISH", true}, {"WAIT", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        TDXWalletHelper::shareManager()->walletInfo->balance = 100;
        engine->script(_Cmd_Weel_Payment_AccountRecharge, {{0, trade(c.word, 900)}});
        auto vc = open(TDXVCWalletSetPasswd::kCharge);
        type(vc, "147258");
        advance(1.6);
        settle();
        auto probe = std::dynamic_pointer_cast<ResultProbe>(nav->topViewController());
        EXPECT_EQ(probe != nullptr, c.leaves);
        EXPECT_EQ(TDXWalletHelper::shareManager()->walletInfo->balance, c.leaves ? 900 : 100);
        if (probe) {
            EXPECT_EQ(probe->status, TDXDataWalletTrade::getTradeStatus(c.word));
        }
        nav->popToRootViewController(false);
        settle();
    }
}

TEST_F(SetPasswdTest, AFailedTransferReturnsAfterHalfASecondUnlessThePasswordWasWrong) {
    TDXTLV wrong;
    wrong.addTagWithShort(kTagPartnerError, 101);
    wrong.addTagWithString(kTagPartnerText, "支付密码错误");
    engine->script(_Cmd_Weel_Payment_AccountTransfer, {{0, wrong.data()}});
    auto vc = open(TDXVCWalletSetPasswd::kTransfer);
    type(vc, "147258");
    advance(1.6);
    settle();
    EXPECT_TRUE(driver->findByText("支付密码错误"));
    advance(1);
    EXPECT_EQ(nav->topViewController(), vc);
    EXPECT_FALSE(vc->isBusy());

    engine->script(_Cmd_Weel_Payment_AccountTransfer, {{0x10066, {}}});
    type(vc, "147258");
    advance(1.6);
    settle();
    advance(0.6);
    settle();
    EXPECT_EQ(nav->topViewController(), root_);
}

TEST_F(SetPasswdTest, ASuccessfulTransferShowsItsResult) {
    engine->script(_Cmd_Weel_Payment_AccountTransfer, {{0, trade("SUCC", 50)}});
    auto vc = open(TDXVCWalletSetPasswd::kTransfer);
    vc->player = TDXData::init<TDXDataPlayer>();
    vc->player->playerCode = 7;
    type(vc, "147258");
    advance(1.6);
    settle();
    auto result = std::dynamic_pointer_cast<TDXVCWalletChargeResult>(nav->topViewController());
    ASSERT_TRUE(result);
    EXPECT_EQ(result->money, 1050u);
    EXPECT_EQ(result->txtTitle->originalMsgText()->showText(), "支付成功");
    EXPECT_EQ(result->txtDesc->originalMsgText()->showText(), "向7转账");
    EXPECT_EQ(result->txtMoney->originalMsgText()->showText(), "￥10.50");
    // The password screen left the stack: back leads to the screen that asked for it.
    EXPECT_EQ(nav->viewControllers().size(), 2u);
    EXPECT_EQ(TDXWalletHelper::shareManager()->walletInfo->balance, 50);
    driver->snapshot(
        (std::filesystem::temp_directory_path() / "wallet_charge_result.png").string());
}

}  // namespace
