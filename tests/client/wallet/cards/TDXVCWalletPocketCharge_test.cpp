// Top-up: the amount checks before the password screen, the fen handed on, and the result
// screen of a top-up (done or still processing) and of a withdrawal.
#include "client/wallet/TDXVCWalletPocketCharge.h"

#include "client/wallet/TDXVCWalletPocketChargeResult.h"
#include "client/wallet/TDXVCWalletSetPasswd.h"
#include "client/widgets/TDXTableViewCell.h"
#include "platform/ui/UITextField.h"
#include "tests/client/wallet/cards/WalletCardsFixture.h"

namespace {

class TopUpTest : public WalletCardsTest {
protected:
    std::shared_ptr<TDXVCWalletPocketCharge> vc;
    void openTopUp() {
        vc = std::make_shared<TDXVCWalletPocketCharge>();
        vc->cards = {card("工商银行", "102", "12"), card("中国银行", "104", "6217000010001234")};
        open(vc);
    }
    std::shared_ptr<TDXVCWalletPocketChargeResult> result(long type, int32_t fen, uint8_t status) {
        auto pw = std::make_shared<TDXVCWalletSetPasswd>();
        open(pw);
        auto r = std::dynamic_pointer_cast<TDXVCWalletPocketChargeResult>(
            TDXScreenRegistry::create("TDXVCWalletPocketChargeResult"));
        r->setChargeResult(type, card("中国银行", "104", "6217000010001234"), fen, status);
        return open(r);
    }
};

TEST_F(TopUpTest, AmountsAreCheckedThenHandedOnInFen) {
    openTopUp();
    EXPECT_TRUE(shows("工商银行(12)"));
    struct Case {
        const char* typed;
        const char* hud;
        int32_t fen;
    } cases[] = {
        {"", "请输入充值金额！", 0},
        {"0.00", "交易金额最小是0.01元！", 0},
        {"1.234", "交易金额只能是包含两位小数的正数！", 0},
        {"10000.01", "交易金额不能大于1万！", 0},
        {"0.53", nullptr, 53},
        {"0.5", nullptr, 50},
        {"10000", nullptr, 1000000},
    };
    for (const auto& c : cases) {
        vc->textField()->setText(c.typed);
        vc->setPassWd();
        settle();
        if (c.hud) {
            EXPECT_EQ(hudText(), c.hud) << c.typed;
            EXPECT_EQ(nav->topViewController(), vc);
            continue;
        }
        auto pw = top<TDXVCWalletSetPasswd>();
        ASSERT_TRUE(pw) << c.typed;
        EXPECT_EQ(pw->passwdType, TDXVCWalletSetPasswd::kCharge);
        EXPECT_EQ(pw->money, c.fen);
        EXPECT_EQ(walletText(pw->cardInfo->cardNo), "12");
        nav->popViewController(false);
        settle();
    }
}

TEST_F(TopUpTest, ResultOfATopUpLeavesOutThePasswordScreenAndReturnsHome) {
    openTopUp();
    auto r = result(0, 250, TDXDataWalletTrade::kSucc);
    EXPECT_TRUE(shows("充值成功"));
    EXPECT_TRUE(shows("￥2.50"));
    EXPECT_TRUE(shows("中国银行(1234)"));
    EXPECT_EQ(r->navigationItem().title, "充值详情");
    EXPECT_FALSE(TDXWalletScreens::find(nav.get(), {"TDXVCWalletSetPasswd"}, false));
    nav->popViewController(false);
    settle();
    EXPECT_EQ(nav->topViewController(), vc);
    r = result(0, 250, TDXDataWalletTrade::kFinish);
    tapText("完成");
    EXPECT_EQ(nav->topViewController(), home);
}

TEST_F(TopUpTest, ATopUpStillProcessingSaysSo) {
    result(0, 100, TDXDataWalletTrade::kProcess);
    EXPECT_TRUE(shows("处理中"));
    EXPECT_FALSE(shows("充值成功"));
}

TEST_F(TopUpTest, AWithdrawalResultHasItsOwnTexts) {
    auto r = result(1, 10000, TDXDataWalletTrade::kProcess);
    EXPECT_TRUE(shows("提现申请已提交"));
    advance(0.5);
    EXPECT_EQ(r->navigationItem().title, "提现详情");
}

TEST_F(TopUpTest, DoneWithoutTheHomeInTheStackStays) {
    nav->setViewControllers({std::make_shared<TDXVCStandIn>("TDXVCMine")}, false);
    auto r = result(0, 1, TDXDataWalletTrade::kSucc);
    tapText("完成");
    EXPECT_EQ(nav->topViewController(), r);
}

}  // namespace
