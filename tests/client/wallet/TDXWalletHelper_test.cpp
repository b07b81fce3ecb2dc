// The shared wallet helper: amounts, the choice of the first payment pop-up, the hand-over of
// the six digits (once, then wiped) and the refresh of the wallet state; and the password box.
#include "client/wallet/TDXWalletHelper.h"

#include <gtest/gtest.h>

#include "client/core/TDXClientEnv.h"
#include "client/wallet/TDXWalletTags.h"
#include "client/widgets/TDXHUD.h"
#include "engine/bridge/TDEngineNames.h"
#include "platform/ui/UIViewController.h"
#include "tests/client/shell/ShellFixture.h"

using namespace wallet_tags;

namespace {

class WalletHelperTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        TDXClientEnv::setOffline(false);
        helper = TDXWalletHelper::shareManager();
        helper->walletInfo = TDXData::init<TDXDataWalletInfo>();
        helper->authInfo = TDXData::init<TDXDataWalletRNAuthInfo>();
        helper->cards.reset();
        screen = std::make_shared<pf::UIViewController>();
        nav = std::make_shared<pf::UINavigationController>(screen);
        driver->showRoot(nav);
        settle();
    }
    void TearDown() override {
        helper->closePayPopup();
        settle();
        helper->walletInfo.reset();
        helper->authInfo.reset();
        helper->cards.reset();
        helper->payCardBlock = nullptr;
        helper->cardInfo.reset();
        helper->banks.clear();
        screen.reset();
        nav.reset();
        ShellTest::TearDown();
    }
    static TDXWalletCardPtr card(const std::string& no) {
        auto c = TDXData::init<TDXDataWalletBankCardInfo>();
        c->cardNo = no;
        c->bankName = "中国银行";
        return c;
    }
    std::shared_ptr<TDXWalletHelper> helper;
    std::shared_ptr<pf::UIViewController> screen;
    std::shared_ptr<pf::UINavigationController> nav;
};

TEST_F(WalletHelperTest, AmountsFollowTheRulesInOrderAndConvertExactly) {
    const struct {
        const char* text;
        const char* refusal;
    } cases[] = {
        {"", "请输入转账金额！"},
        {"0", "交易金额最小是0.01元！"},
        {"0.00", "交易金额最小是0.01元！"},
        {"0.001", "交易金额只能是包含两位小数的正数！"},
        {"1.", "交易金额只能是包含两位小数的正数！"},
        {".5", "交易金额只能是包含两位小数的正数！"},
        {"-1", "交易金额只能是包含两位小数的正数！"},
        {"1e3", "交易金额只能是包含两位小数的正数！"},
        {"10000.01", "交易金额不能大于1万！"},
        {"99999999999999999999", "交易金额不能大于1万！"},
        {"10000", nullptr},
        {"10000.00", nullptr},
        {"0.29", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TDXHUD::dismiss();
        settle();
        EXPECT_EQ(TDXWalletHelper::isValidMoney(c.text), c.refusal == nullptr);
        if (c.refusal) {
            EXPECT_TRUE(driver->findByText(c.refusal));
        }
    }
    EXPECT_EQ(TDXWalletHelper::moneyToFen("0.29"), 29);
    EXPECT_EQ(TDXWalletHelper::moneyToFen("123.4"), 12340);
    EXPECT_EQ(TDXWalletHelper::moneyToFen("10000"), 1000000);
}

TEST_F(WalletHelperTest, TheBalanceChoosesTheFirstPopUp) {
    auto started = [&](int32_t balance, std::optional<TDXWalletCardList> cards) {
        helper->closePayPopup();
        settle();
        helper->walletInfo->balance = balance;
        helper->cards = cards;
        helper->cardInfo.reset();
        helper->banks.clear();
        helper->pay(12345, 300, screen, [](const TDXWalletCardPtr&) {});
        settle();
    };
    started(12345, std::nullopt);
    ASSERT_TRUE(helper->cardInfo);
    EXPECT_EQ(walletText(helper->cardInfo->bankName), "零钱（￥123.45）");
    EXPECT_TRUE(driver->findByText("￥123.45"));
    EXPECT_TRUE(driver->findByText("充鱼300g"));

    started(12344, TDXWalletCardList{card("6222000011112222")});
    EXPECT_EQ(walletText(helper->cardInfo->cardNo), "6222000011112222");
    EXPECT_TRUE(driver->findByText("中国银行(2222)"));

    started(12344, std::nullopt);
    EXPECT_FALSE(helper->cardInfo);
    ASSERT_EQ(helper->banks.size(), 2u);
    EXPECT_EQ(walletText(helper->banks[0]->bankName), "零钱(￥123.44)零钱不足");
    EXPECT_EQ(walletText(helper->banks[1]->bankName), "添加银行卡");
    EXPECT_TRUE(driver->findByText("选择支付方式"));
}

TEST_F(WalletHelperTest, SixDigitsAreHandedOverOnceAndThenWiped) {
    helper->walletInfo->balance = 5;
    std::vector<std::string> handed;
    TDXWalletCardPtr means;
    helper->pay(5, 100, screen, [&](const TDXWalletCardPtr& c) {
        handed.push_back(c->passWd);
        means = c;
    });
    settle();
    EXPECT_EQ(walletText(helper->cardInfo->bankName), "零钱（￥0.05）");
    auto box = helper->passView.lock();
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->isSecureTextEntry());
    driver->typeText("12345a", box.get());  // a letter is refused
    EXPECT_TRUE(handed.empty());
    driver->typeText("67", box.get());  // only one more fits
    ASSERT_EQ(handed, std::vector<std::string>{"123456"});
    EXPECT_TRUE(means->passWd.empty());
    // While the payment is on its way the box takes nothing and six digits never go twice.
    driver->deleteBackward();
    driver->typeText("9", box.get());
    helper->textViewDidChange(*box);
    EXPECT_EQ(handed.size(), 1u);
    helper->closePayPopup();
    settle();
    EXPECT_TRUE(box->text().empty());
    EXPECT_TRUE(box->strContent().empty());
}

TEST_F(WalletHelperTest, HoldsThePayingScreenWeakly) {
    helper->walletInfo->balance = 1000;
    auto other = std::make_shared<pf::UIViewController>();
    helper->pay(100, 100, other, nullptr);
    settle();
    other.reset();
    EXPECT_TRUE(helper->vc.expired());
}

TEST_F(WalletHelperTest, AnUnnamedRecordUnderReviewIsAskedOfTheServer) {
    TDXTLV unnamed;
    unnamed.addTagWithByte(kTagAuthState, 0);
    TDXTLV state;
    state.addTagWithInt(kTagBalance, 700);
    state.addTagWithData(kTagRealName, unnamed.data());
    TDXTLV named;
    named.addTagWithByte(kTagAuthState, 1);
    named.addTagWithString(kTagName, "张三");
    TDXTLV server;
    server.addTagWithInt(kTagBalance, 800);
    server.addTagWithData(kTagRealName, named.data());
    engine->script(_Cmd_Weel_Payment_Entry, {});
    helper->walletInfo.reset();
    int done = 0;
    helper->refrehWallet([&](const TDXDataErrorPtr& e) {
        ++done;
        EXPECT_TRUE(e->succeed());
    });
    engine->push(_Cmd_Weel_Payment_Entry, 0, state.data());
    settle();
    engine->push(_Cmd_Weel_Payment_Entry, 0, server.data());
    settle();
    EXPECT_EQ(done, 1);
    EXPECT_EQ(engine->count(_Cmd_Weel_Payment_Entry), 2u);
    EXPECT_EQ(TDXTLV(engine->last(_Cmd_Weel_Payment_Entry)->tlv).seekInt(kTagMode), 2u);
    ASSERT_TRUE(helper->walletInfo);
    EXPECT_EQ(helper->walletInfo->balance, 800);
    EXPECT_EQ(walletText(helper->authInfo->name), "张三");

    // A failure keeps what was there.
    engine->script(_Cmd_Weel_Payment_Entry, {{0x10066, {}}});
    helper->refrehWallet(nullptr);
    settle();
    EXPECT_EQ(helper->walletInfo->balance, 800);
}

TEST_F(WalletHelperTest, PasswordBoxDotsFollowTheText) {
    auto box = TDXVWalletPassWordView::initWithFrame(pf::CGRect(10, 100, 300, 50));
    screen->view()->addSubview(box);
    auto dots = [&] {
        std::string s;
        for (auto& d : box->arrDot()) s += d->text().empty() ? "_" : "*";
        return s;
    };
    box->setStrContent("1");
    box->setStrContent("12");
    box->setStrContent("123");
    box->setStrContent("12");
    EXPECT_EQ(dots(), "**____");
    box->setStrContent("1234567");
    EXPECT_EQ(dots(), "**____");
    EXPECT_EQ(box->strContent(), "12");
    box->setStrContent("");
    EXPECT_EQ(dots(), "______");
    EXPECT_TRUE(box->isFirstResponder());
}

}  // namespace
