// Adding a card: every road to the form passes the payment password check, the form's checks
// in their order, the security-code row of credit cards, and the SMS and binding commands.
#include "client/wallet/TDXVCWalletAddBankCard.h"

#include "client/wallet/TDXVCWalletBankCard.h"
#include "client/wallet/TDXVCWalletNoBankCard.h"
#include "client/wallet/TDXVCWalletSetPasswd.h"
#include "client/wallet/TDXVWalletInfoCells.h"
#include "client/widgets/TDXVTextLimitInput.h"
#include "platform/ui/UITextField.h"
#include "tests/client/wallet/cards/WalletCardsFixture.h"

namespace {

// A 16-digit number that passes the Luhn check.
constexpr const char* kGoodCard = "6222020200112230";

class AddCardTest : public WalletCardsTest {
protected:
    std::shared_ptr<TDXVCWalletAddBankCard> form;
    void openForm(const std::string& password = "147258") {
        form = std::make_shared<TDXVCWalletAddBankCard>();
        form->setPassWd(password);
        open(form);
    }
    static TDXWalletCardPtr bank(bool credit) {
        auto b = card("中国银行", "104", "");
        b->isCreditCard = credit;
        return b;
    }
    void fill(const std::string& number, const std::string& phone, const std::string& code) {
        form->cellCardNo->textFeild()->setText(number);
        form->cellPhone->textFeild()->setText(phone);
        form->cellVerty->textFeild->setText(code);
    }
    void choose(bool credit) {
        form->cardTypeChosen(bank(credit));
        auto branch = card("中国银行北京分行", "", "");
        branch->bankBranchNo = "104100000004";
        form->branchChosen(branch);
    }
};

TEST_F(AddCardTest, OpenedWithoutAPasswordTheFormGivesWayToThePasswordCheck) {
    for (const char* opener : {"helper", "name"}) {
        auto vc = opener == std::string("helper")
                      ? std::static_pointer_cast<pf::UIViewController>(
                            std::make_shared<TDXVCWalletAddBankCard>())
                      : TDXScreenRegistry::create("TDXVCWalletAddBankCard");
        open(vc);
        auto check = top<TDXVCWalletSetPasswd>();
        ASSERT_TRUE(check) << opener;
        EXPECT_EQ(check->passwdType, TDXVCWalletSetPasswd::kAddCard);
        EXPECT_FALSE(TDXWalletScreens::find(nav.get(), {"TDXVCWalletAddBankCard"}, false));
        nav->popToRootViewController(false);
        settle();
    }
    EXPECT_EQ(routed->count(_Cmd_Weel_Payment_VerifySms), 0u);
    EXPECT_EQ(routed->count(_Cmd_Weel_Payment_SignBankAcc), 0u);
}

TEST_F(AddCardTest, TheNoCardScreenAndTheListAddThroughThePasswordCheck) {
    auto none = open(std::make_shared<TDXVCWalletNoBankCard>());
    none->btnClick();
    settle();
    ASSERT_TRUE(top<TDXVCWalletSetPasswd>());
    EXPECT_EQ(top<TDXVCWalletSetPasswd>()->passwdType, TDXVCWalletSetPasswd::kAddCard);
    nav->popToRootViewController(false);
    auto list = open(std::make_shared<TDXVCWalletBankCard>());
    list->addCard();
    settle();
    ASSERT_TRUE(top<TDXVCWalletSetPasswd>());
    EXPECT_EQ(top<TDXVCWalletSetPasswd>()->passwdType, TDXVCWalletSetPasswd::kAddCard);
}

TEST_F(AddCardTest, OpenedFromThePasswordScreenTheFormReplacesIt) {
    open(std::make_shared<TDXVCStandIn>("TDXVCWalletNoBankCard"));
    open(std::make_shared<TDXVCWalletSetPasswd>());
    openForm();
    const auto& stack = nav->viewControllers();
    ASSERT_EQ(stack.size(), 3u);
    EXPECT_EQ(TDXWalletScreens::className(*stack[1]), "TDXVCWalletNoBankCard");
    EXPECT_EQ(stack[2], form);
    EXPECT_TRUE(shows("持卡人"));
}

TEST_F(AddCardTest, ChecksRunInOrderAndNameTheFirstFailure) {
    openForm();
    struct Case {
        const char* number;
        bool chosen;
        const char* phone;
        const char* code;
        const char* hud;
    } cases[] = {
        {"", false, "", "", "请输入银行卡号"},
        {"6222020200112234", false, "", "", "不是有效的银行卡号"},
        {kGoodCard, false, "", "", "请选择卡类型"},
        {kGoodCard, true, "", "", "请输入手机号"},
        {kGoodCard, true, "12912345678", "", "不是有效手机号"},
        {kGoodCard, true, "15412345678", "", "不是有效手机号"},
        {kGoodCard, true, "8613912345678", "12345", "验证码格式不对"},
        {kGoodCard, true, "13912345678", "12a456", "验证码格式不对"},
    };
    for (const auto& c : cases) {
        if (c.chosen) choose(false);
        fill(c.number, c.phone, c.code);
        EXPECT_FALSE(form->getBankInfo(false)) << c.hud;
        EXPECT_EQ(hudText(), c.hud);
    }
    fill(kGoodCard, "13912345678", "904817");
    auto cardInfo = form->getBankInfo(false);
    ASSERT_TRUE(cardInfo);
    EXPECT_EQ(walletText(cardInfo->accountName), "持卡人");
    EXPECT_EQ(walletText(cardInfo->bankBranchNo), "104100000004");
    EXPECT_EQ(walletText(cardInfo->accountType), "C");
    EXPECT_EQ(walletText(cardInfo->accoutAttribute), "P");
    EXPECT_EQ(cardInfo->vertyCode, "904817");
}

TEST_F(AddCardTest, ACreditCardAsksForItsSecurityCodeOnce) {
    openForm();
    EXPECT_EQ(form->cells.size(), 6u);
    choose(true);
    choose(true);
    ASSERT_EQ(form->cells.size(), 7u);
    EXPECT_EQ(form->cells[4], form->cellSecurty);
    fill(kGoodCard, "13912345678", "");
    form->cellSecurty->textFeild()->setText("12");
    EXPECT_FALSE(form->getBankInfo(true));
    EXPECT_EQ(hudText(), "不是有效的安全码");
    form->cellSecurty->textFeild()->setText("123");
    ASSERT_TRUE(form->getBankInfo(true));
    choose(false);
    EXPECT_EQ(form->cells.size(), 6u);
}

TEST_F(AddCardTest, BranchRowWaitsForTheCardType) {
    openForm();
    form->didSelectRow(*form->tableView(), pf::NSIndexPath{0, 3});
    settle();
    EXPECT_EQ(hudText(), "请选择卡类型");
    EXPECT_EQ(nav->topViewController(), form);
}

TEST_F(AddCardTest, SmsThenBindingSendTheCheckedPasswordAndShowTheNewList) {
    TLVBuilder sms;
    sms.str(kTagSmsSerial, "W42");
    routed->script(_Cmd_Weel_Payment_VerifySms, {{0, sms.bytes(), 0}});
    routed->script(_Cmd_Weel_Payment_SignBankAcc, {{0, {}, 0}});
    routed->script(_Cmd_Weel_Payment_QuerySignBankAcct, {{0, {}, 0}});
    openForm();
    choose(false);
    fill(kGoodCard, "13912345678", "");
    form->requestSms();
    settle();
    EXPECT_EQ(form->strVerifyWaterNo, "W42");
    TDXTLV smsReq{std::span<const uint8_t>(routed->last(_Cmd_Weel_Payment_VerifySms)->tlv)};
    EXPECT_EQ(smsReq.seekString(kTagSmsPurpose), "B01");
    EXPECT_EQ(smsReq.seekString(kTagPassword), "147258");
    form->cellVerty->textFeild->setText("904817");
    form->nextClick();
    settle();
    TDXTLV bind{std::span<const uint8_t>(routed->last(_Cmd_Weel_Payment_SignBankAcc)->tlv)};
    EXPECT_EQ(bind.seekString(kTagSmsSerial), "W42");
    EXPECT_EQ(bind.seekString(kTagSmsCode), "904817");
    EXPECT_EQ(bind.seekString(kTagPassword), "147258");
    advance(0.6);
    settle();
    auto list = top<TDXVCWalletBankCard>();
    ASSERT_TRUE(list);
    advance(0.6);
    settle();
    EXPECT_TRUE(shows("银行卡绑定成功"));
}

TEST_F(AddCardTest, BindingRefusalsAreAlertsOrToasts) {
    openForm();
    choose(false);
    fill(kGoodCard, "13912345678", "904817");
    TLVBuilder refusal;
    refusal.u32(kTagPartnerError, 2060).str(kTagPartnerText, "卡号与预留手机不符");
    routed->script(_Cmd_Weel_Payment_SignBankAcc, {{0, refusal.bytes(), 0}});
    form->nextClick();
    settle();
    EXPECT_TRUE(shows("卡号与预留手机不符"));
    EXPECT_TRUE(TDXAlertView::sharedView()->isShowing());
    tapText("确定");
    TLVBuilder other;
    other.u32(kTagPartnerError, 7).str(kTagPartnerText, "银行繁忙");
    routed->script(_Cmd_Weel_Payment_SignBankAcc, {{0, other.bytes(), 0}});
    form->nextClick();
    settle();
    EXPECT_EQ(hudText(), "银行繁忙");
    EXPECT_EQ(nav->topViewController(), form);
}

}  // namespace
