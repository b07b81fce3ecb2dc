// The card list and the no-card screen: masked numbers and card colours, the notices after a
// binding or an unbinding, the back button, and what adding a card needs of the identity.
#include "client/wallet/TDXVCWalletBankCard.h"

#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXColorExt.h"
#include "client/wallet/TDXVCWalletBluetoothIntro.h"
#include "client/wallet/TDXVCWalletNoBankCard.h"
#include "client/wallet/TDXVCWalletSetPasswd.h"
#include "platform/ui/UIImageView.h"
#include "tests/client/wallet/cards/WalletCardsFixture.h"

namespace {

class BankCardTest : public WalletCardsTest {};

TEST(BankCardFace, NumbersAreMaskedInGroupsOfFour) {
    struct Case {
        const char* no;
        std::optional<std::string> shown;
    } cases[] = {
        {"980989020928905", "**** **** **** 8905 "},
        {"6217000010001234", "**** **** **** 1234 "},
        {"6217000010001234567", "**** **** **** **** 4567 "},
        {"1234", "1234 "},
        {"", ""},
        {"62170a0010001234", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(TDXVWalletBankCardCell::formatNo(c.no), c.shown) << c.no;
}

TEST(BankCardFace, ColoursFollowTheBankCodesPrefix) {
    auto vc = std::make_shared<TDXVCWalletBankCard>();
    vc->setupData();
    struct Case {
        const char* bankNo;
        const char* color;
    } cases[] = {{"105100", "#1a65a4"}, {"103", "#018c77"}, {"102001", "#c75058"},
                 {"", "#1a65a4"},       {"999", ""},        {"30", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(TDXVCWalletBankCard::cardColor(vc->dict, c.bankNo), c.color) << c.bankNo;
    EXPECT_EQ(colorWithARGBString(""), pf::UIColor::clearColor());
}

TEST_F(BankCardTest, ListShowsTheHelpersCardsAndSendsNothing) {
    TDXWalletHelper::shareManager()->cards = TDXWalletCardList{
        card("中国银行", "104", "6217000010001234"), card("光大银行", "303", "1")};
    auto vc = open(std::make_shared<TDXVCWalletBankCard>());
    EXPECT_EQ(routed->posted.size(), 0u);
    EXPECT_TRUE(shows("**** **** **** 1234 "));
    EXPECT_TRUE(shows("1 "));
    EXPECT_EQ(vc->cards[0]->backgroundColor, "#c75058");
    EXPECT_EQ(vc->cards[1]->backgroundColor, "");
}

TEST_F(BankCardTest, AfterBindingTheListRefreshesOnceAndShowsTheNoticeOnce) {
    routed->script(_Cmd_Weel_Payment_QuerySignBankAcct, {{0, {}, 0}});
    auto vc = std::make_shared<TDXVCWalletBankCard>();
    vc->isAddCard = true;
    nav->pushViewController(vc, false);
    driver->runUntilIdle();
    EXPECT_EQ(routed->count(_Cmd_Weel_Payment_QuerySignBankAcct), 1u);
    EXPECT_TRUE(vc->cards.empty());
    EXPECT_FALSE(vc->noticeView());
    advance(0.6);
    ASSERT_TRUE(vc->noticeView());
    EXPECT_TRUE(shows("银行卡绑定成功"));
    for (int i = 0; i < 10 && vc->noticeView(); ++i) advance(0.5);
    EXPECT_FALSE(vc->noticeView());
    vc->viewWillAppear(false);
    vc->viewDidAppear(false);
    advance(0.6);
    EXPECT_FALSE(vc->noticeView());
    EXPECT_EQ(routed->count(_Cmd_Weel_Payment_QuerySignBankAcct), 1u);
}

TEST_F(BankCardTest, UnbindingGoesThroughThePasswordScreenAndDropsTheCard) {
    routed->script(_Cmd_Weel_Payment_QuerySignBankAcct, {{0x10066, {}, 0}});
    auto vc = open(std::make_shared<TDXVCWalletBankCard>());
    auto first = vc->cards.at(0);
    vc->unbind(first);
    settle();
    auto pw = top<TDXVCWalletSetPasswd>();
    ASSERT_TRUE(pw);
    EXPECT_EQ(pw->passwdType, TDXVCWalletSetPasswd::kUnbind);
    EXPECT_EQ(pw->cardInfo, first);
    pw->block(true);
    settle();
    EXPECT_TRUE(vc->cards.empty()) << "a failed refresh keeps the list without the unbound card";
    EXPECT_EQ(hudText(), "通讯失败,请检查您的网络~");
}

TEST_F(BankCardTest, BackGoesStraightHomeAndTheNoCardScreenStopsTheSwipe) {
    open(std::make_shared<TDXVCWalletNoBankCard>());
    open(std::make_shared<TDXVCStandIn>("TDXVCWalletAddBankCard"));
    auto vc = open(std::make_shared<TDXVCWalletBankCard>());
    EXPECT_FALSE(vc->isPopGuestureEnable());
    vc->pullBack();
    settle();
    EXPECT_EQ(nav->topViewController(), home);
}

TEST_F(BankCardTest, NoCardScreenFollowsTheIdentityState) {
    auto vc = open(std::make_shared<TDXVCWalletNoBankCard>());
    auto& auth = TDXWalletHelper::shareManager()->authInfo;
    auth->status = 0;
    vc->btnClick();
    EXPECT_EQ(hudText(), "您已提交实名信息，我们将在2-3工作日完成审核，请耐心等待!");
    struct Case {
        uint8_t status;
        const char* title;
        const char* go;
    } cases[] = {{9, "您还未实名认证，先完善实名信息", "去认证"},
                 {2, "您的实名认证请求没通过", "去修改"},
                 {21, "您的实名认证请求没通过", "去修改"}};
    for (const auto& c : cases) {
        auth->status = c.status;
        vc->btnClick();
        settle();
        EXPECT_TRUE(shows(c.title));
        tapText("取消");
        EXPECT_EQ(nav->topViewController(), vc);
        vc->btnClick();
        settle();
        tapText(c.go);
        EXPECT_EQ(topClass(), "TDXVCWalletAuth");
        nav->popToViewController(vc.get(), false);
        settle();
    }
}

TEST_F(BankCardTest, NoCardPictureSitsHigherOnShortScreens) {
    TDXBundle::setMainScreenBounds({320, 480, false});
    auto shortScreen = open(std::make_shared<TDXVCWalletNoBankCard>());
    EXPECT_EQ(shortScreen->imgNoCard()->frame().origin.y, 20);
    TDXBundle::setMainScreenBounds({375, 667, false});
    auto tall = open(std::make_shared<TDXVCWalletNoBankCard>());
    EXPECT_EQ(tall->imgNoCard()->frame().origin.y, 42);
}

TEST_F(BankCardTest, BluetoothIntroductionLeadsToTheCardList) {
    auto vc = open(std::make_shared<TDXVCWalletBluetoothIntro>());
    tapText("没有蓝牙卡,申领");
    EXPECT_EQ(nav->topViewController(), vc);
    tapText("连接蓝牙卡");
    EXPECT_EQ(topClass(), "TDXVCWalletBankCard");
    nav->popViewController(false);
    settle();
    EXPECT_EQ(nav->topViewController(), vc);
}

}  // namespace
