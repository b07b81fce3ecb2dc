// Withdrawal: the fee charged on top of a typed amount or a whole balance, the confirmations
// and refusals, and the hand-over of the amount to the password screen.
#include "client/wallet/TDXVCWalletWithdraw.h"

#include "client/wallet/TDXVCWalletSetPasswd.h"
#include "platform/ui/UITextField.h"
#include "tests/client/wallet/cards/WalletCardsFixture.h"

namespace {

class WithdrawTest : public WalletCardsTest {
protected:
    std::shared_ptr<TDXVCWalletWithdraw> vc;
    void SetUp() override {
        WalletCardsTest::SetUp();
        // The appearance refresh answers with nothing new.
        routed->script(_Cmd_Weel_Payment_Entry, {{0x10066, {}, 0}});
    }
    void openWith(int32_t fen) {
        balance(fen);
        vc = std::make_shared<TDXVCWalletWithdraw>();
        vc->cards = *TDXWalletHelper::shareManager()->cards;
        open(vc);
    }
    void type(const std::string& yuan) {
        vc->textField()->setText(yuan);
        vc->withDraw();
        settle();
    }
};

TEST(WithdrawFee, TypedAmountsAndWholeBalances) {
    struct Case {
        int64_t fen, amountFee, balanceFee;
    } cases[] = {
        {1, 100, 100},     {10000, 100, 100},       {10001, 100, 100},
        {25075, 250, 250}, {3000000, 30000, 30000}, {12345678, 123456, 123456},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TDXVCWalletWithdraw::feeOfAmount(c.fen), c.amountFee) << c.fen;
        EXPECT_EQ(TDXVCWalletWithdraw::feeOfBalance(c.fen), c.balanceFee) << c.fen;
    }
}

TEST_F(WithdrawTest, TypedAmountIsConfirmedWithItsFeeAndHandedOver) {
    openWith(20000);
    EXPECT_TRUE(shows("零钱余额￥200.00"));
    EXPECT_TRUE(shows("中国银行(1234)"));
    type("100");
    ASSERT_TRUE(shows("提现100.00元会扣取手续费1.00元，是否继续？"));
    tapText("确定");
    auto pw = top<TDXVCWalletSetPasswd>();
    ASSERT_TRUE(pw);
    EXPECT_EQ(pw->passwdType, TDXVCWalletSetPasswd::kWithdraw);
    EXPECT_EQ(pw->money, 10000);
    EXPECT_EQ(walletText(pw->cardInfo->cardNo), "6217000010001234");
}

TEST_F(WithdrawTest, TooLittleChangeNamesTheLargestAmount) {
    struct Case {
        int32_t balance;
        const char* typed;
        const char* alert;
    } cases[] = {
        {5000, "60", "零钱不够，扣除手续费1.00元后，最多能提现49.00元"},
        {100, "0.01", "零钱不够，扣除手续费1.00元后，最多能提现0.00元"},
        {50, "0.01", "零钱不够，扣除手续费1.00元后，最多能提现0.00元"},
    };
    for (const auto& c : cases) {
        openWith(c.balance);
        type(c.typed);
        EXPECT_TRUE(shows(c.alert)) << c.typed;
        tapText("确定");
        EXPECT_EQ(nav->topViewController(), vc);
        nav->popViewController(false);
        settle();
    }
}

TEST_F(WithdrawTest, ExactlyAmountAndFeeIsEnough) {
    openWith(101);
    type("0.01");
    EXPECT_TRUE(shows("提现0.01元会扣取手续费1.00元，是否继续？"));
    tapText("取消");
    EXPECT_EQ(nav->topViewController(), vc);
}

TEST_F(WithdrawTest, WithdrawAllOffersTheBalanceLessItsFee) {
    struct Case {
        int32_t balance;
        const char* alert;
        int32_t handed;
    } cases[] = {
        {8000, "提现会扣手续费1.00元,实际提现金额79.00元,是否全部提现？", 7900},
        {50000, "提现会扣手续费5.00元,实际提现金额495.00元,是否全部提现？", 49500},
        {3000000, "提现会扣手续费300.00元,实际提现金额29700.00元,是否全部提现？", 2970000},
    };
    for (const auto& c : cases) {
        openWith(c.balance);
        vc->drawAll();
        settle();
        EXPECT_TRUE(shows(c.alert)) << c.balance;
        tapText("确定");
        auto pw = top<TDXVCWalletSetPasswd>();
        ASSERT_TRUE(pw);
        EXPECT_EQ(pw->money, c.handed);
        nav->popViewController(false);
        settle();
        nav->popViewController(false);
        settle();
    }
}

TEST_F(WithdrawTest, WithdrawAllIsRefusedAboveThirtyThousandAndWhenTheFeeTakesEverything) {
    openWith(3000001);
    vc->drawAll();
    settle();
    EXPECT_EQ(hudText(), "提现金额不能大于3万");
    for (int32_t fen : {100, 99, 0}) {
        balance(fen);
        vc->drawAll();
        settle();
        EXPECT_TRUE(shows("零钱不够，扣除手续费1.00元后，最多能提现0.00元")) << fen;
        tapText("确定");
        EXPECT_EQ(nav->topViewController(), vc);
    }
    balance(101);
    vc->drawAll();
    settle();
    EXPECT_TRUE(shows("提现会扣手续费1.00元,实际提现金额0.01元,是否全部提现？"));
}

TEST_F(WithdrawTest, AppearingRereadsTheBalance) {
    TLVBuilder answer;
    answer.u8(kTagOpened, 1).u32(kTagBalance, 12345);
    routed->script(_Cmd_Weel_Payment_Entry, {{0, answer.bytes(), 0}});
    openWith(100);
    EXPECT_TRUE(shows("零钱余额￥123.45"));
}

}  // namespace
