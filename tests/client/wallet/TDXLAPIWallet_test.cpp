#include "client/wallet/TDXLAPIWallet.h"

#include <gtest/gtest.h>

#include "WalletFixture.h"
#include "client/core/TDXClientEnv.h"
#include "client/wallet/TDXWalletTags.h"
#include "engine/bridge/TDEngineNames.h"

using namespace wallet_tags;
using wallet_test::tagsOf;

namespace {

class WalletApiTest : public wallet_test::WalletTest {};

TEST_F(WalletApiTest, RequestsCarryOnlyTheTagsTheirArgumentsCallFor) {
    auto card = TDXData::init<TDXDataWalletBankCardInfo>();
    card->cardNo = "6222";
    card->bankName = "中国银行";
    const struct {
        const char* what;
        std::function<void()> call;
        std::vector<uint16_t> tags;
    } cases[] = {
        {"set, first", [] { TDXLAPIWallet::walletSetPassWord("", "147258", nullptr); }, {0x1412}},
        {"set, change",
         [] { TDXLAPIWallet::walletSetPassWord("111111", "147258", nullptr); },
         {0x1412, 0x1411}},
        {"sms for a card",
         [&] { TDXLAPIWallet::walletSmsCheck("B01", "147258", card, nullptr); },
         {0x1413, 0x1420, 0x1411}},
        {"sms for a password",
         [&] { TDXLAPIWallet::walletSmsCheck("99", "147258", card, nullptr); },
         {0x1413}},
        {"transfer from the change",
         [] {
             TDXLAPIWallet::walletTransfer("W1", "147258", "", "零钱（￥1.00）", 100, 7, "李四",
                                           "饭钱", nullptr);
         },
         {0x141A, 0x1411, 0x1429, 0x1453, 0x141B, 0x1431, 0x1454}},
        {"transfer from a card without bank name",
         [] {
             TDXLAPIWallet::walletTransfer("W1", "147258", "6222", "", 100, 7, "李四", "", nullptr);
         },
         {0x141A, 0x1411, 0x1421, 0x1453, 0x141B, 0x1431, 0x1454}},
        {"consume",
         [] { TDXLAPIWallet::walletConsume("147258", 99, "", "", 100, nullptr); },
         {0x1411, 0x1453, 0x02B5}},
        {"order without discount",
         [] { TDXLAPIWallet::walletOrder(7, 300, 0, false, nullptr); },
         {0x000A, 0x0033, 0x029D, 0x1205}},
        {"order with discount",
         [] { TDXLAPIWallet::walletOrder(7, 300, 250, false, nullptr); },
         {0x000A, 0x0033, 0x029D, 0x030C, 0x1205}},
        {"gesture off", [] { TDXLAPIWallet::walletGesture(4, "", "", nullptr); }, {0x02E3}},
        {"gesture set",
         [] { TDXLAPIWallet::walletGesture(1, "0124", "", nullptr); },
         {0x02E3, 0x1411}},
        {"gesture change",
         [] { TDXLAPIWallet::walletGesture(3, "0124", "4210", nullptr); },
         {0x02E3, 0x1411, 0x1412}},
        {"gesture check",
         [] { TDXLAPIWallet::walletValidateGesture("0124", nullptr); },
         {0x02E3, 0x1411, 0x0294}},
        {"upload of an unknown kind",
         [] { TDXLAPIWallet::walletUploadImg(nullptr, 3, nullptr); },
         {0x143A, 0x143B, 0x143C}},
        {"cities", [] { TDXLAPIWallet::walletArea(false, "1000", nullptr); }, {0x1440, 0x1441}},
        {"provinces", [] { TDXLAPIWallet::walletArea(true, "1000", nullptr); }, {0x1440}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.call();
        EXPECT_EQ(tagsOf(engine->posted.back().second), c.tags);
    }
    TDXLAPIWallet::walletUploadImg(nullptr, 3, nullptr);
    EXPECT_EQ(lastPosted().seekString(kTagFileName), "");
    TDXLAPIWallet::walletBankList(1, nullptr);
    EXPECT_EQ(lastPosted().seekString(kTagListKind), "02");
    TDXLAPIWallet::walletTradeList(2, nullptr);
    EXPECT_EQ(lastPosted().seekInt(kTagPageSize), 15u);
    EXPECT_EQ(lastPosted().seekInt(kTagPage), 2u);
    EXPECT_EQ(lastPosted().seekString(kTagTradeFrom), "1970-01-01 00:00:00");
}

TEST_F(WalletApiTest, PartnerCodesFailTheAnswerAndUnreachableHasItsOwnText) {
    TDXTLV partner;
    partner.addTagWithShort(kTagPartnerError, 2060);
    partner.addTagWithString(kTagPartnerText, "银行卡余额不足");
    answer(_Cmd_Weel_Payment_ValidatePasswd, 0, partner);
    TDXDataErrorPtr got;
    TDXLAPIWallet::wallletPassWordValidate("147258", [&](const TDXDataErrorPtr& e) { got = e; });
    idle();
    ASSERT_TRUE(got);
    EXPECT_FALSE(got->succeed());
    EXPECT_EQ(got->errStatus, 2060);
    EXPECT_EQ(got->errDesc(), "银行卡余额不足");

    answer(_Cmd_Weel_Payment_ValidatePasswd, 3072, partner);
    TDXLAPIWallet::wallletPassWordValidate("147258", [&](const TDXDataErrorPtr& e) { got = e; });
    idle();
    EXPECT_EQ(got->errStatus, 3072);
    EXPECT_EQ(got->errDesc(), "支付系统暂时无法访问");

    answer(_Cmd_Weel_Payment_SetPasswd, 3074);
    TDXLAPIWallet::walletSetPassWord("", "147258", [&](const TDXDataErrorPtr& e) { got = e; });
    idle();
    EXPECT_EQ(got->errDesc(), "已设置过支付密码");
}

TEST_F(WalletApiTest, MoneyAnswersWaitOneAndAHalfSecondsAfterSending) {
    TDXTLV ok;
    ok.addTagWithInt(kTagBalance, 900);
    ok.addTagWithString(kTagTradeState, "SUCC");
    answer(_Cmd_Weel_Payment_AccountRecharge, 0, ok, 0.4);
    TDXWalletTradePtr trade;
    bool called = false;
    TDXLAPIWallet::walletRecharge("147258", "6222", "中国银行", 100,
                                  [&](const TDXWalletTradePtr& t, const TDXDataErrorPtr&) {
                                      called = true;
                                      trade = t;
                                  });
    advance(0.4);
    EXPECT_FALSE(called);
    advance(1.0);
    EXPECT_FALSE(called);
    advance(0.1);
    ASSERT_TRUE(called);
    ASSERT_TRUE(trade);
    EXPECT_EQ(trade->balance, 900);
    EXPECT_EQ(trade->status, TDXDataWalletTrade::kSucc);

    // A late answer is handed on at once; a failure waits too.
    answer(_Cmd_Weel_Payment_AccountToBank, 0x10066, {}, 2.0);
    called = false;
    TDXLAPIWallet::walletWithdraw("147258", nullptr, 100,
                                  [&](const TDXWalletTradePtr& t, const TDXDataErrorPtr& e) {
                                      called = true;
                                      EXPECT_FALSE(t);
                                      EXPECT_EQ(e->errStatus, 0x10066);
                                  });
    advance(2.0);
    EXPECT_TRUE(called);

    // Offline: refused at once, still reported 1.5 s later.
    TDXClientEnv::setOffline(true);
    called = false;
    TDXLAPIWallet::walletTransfer("W1", "147258", "", "", 100, 7, "李四", "",
                                  [&](const TDXWalletTradePtr&, const TDXDataErrorPtr& e) {
                                      called = true;
                                      EXPECT_EQ(e->errStatus, -101);
                                  });
    advance(1.4);
    EXPECT_FALSE(called);
    advance(0.1);
    EXPECT_TRUE(called);
}

TEST_F(WalletApiTest, RealNameSuccessWaitsAndFailureDoesNot) {
    auto info = TDXData::init<TDXDataWalletRNAuthInfo>();
    info->name = "张三";
    answer(_Cmd_Weel_Payment_RealName, 0);
    bool called = false;
    TDXLAPIWallet::walletAuth(info, [&](const TDXDataErrorPtr&) { called = true; });
    idle();
    EXPECT_FALSE(called);
    advance(1.5);
    EXPECT_TRUE(called);

    answer(_Cmd_Weel_Payment_RealName, 60);
    called = false;
    TDXLAPIWallet::walletAuth(info, [&](const TDXDataErrorPtr&) { called = true; });
    idle();
    EXPECT_TRUE(called);
}

TEST_F(WalletApiTest, ListsAreEmptyOnSuccessAndUnsetOnFailure) {
    TDXTLV none;
    answer(_Cmd_Weel_Payment_QuerySignBankAcct, 0, none);
    std::optional<TDXWalletCardList> cards;
    TDXLAPIWallet::walletBankCardList(4, [&](const auto& l, const auto&) { cards = l; });
    idle();
    ASSERT_TRUE(cards);
    EXPECT_TRUE(cards->empty());

    TDXTLV two;
    for (const char* no : {"6222000011112222", "6222000033334444"}) {
        TDXTLV c;
        c.addTagWithString(kTagCardNo, no);
        c.addTagWithString(kTagBankName, "中国银行");
        two.addTagWithData(kTagBankCard, c.data());
    }
    answer(_Cmd_Weel_Payment_QuerySignBankAcct, 0, two);
    TDXLAPIWallet::walletBankCardList(4, [&](const auto& l, const auto&) { cards = l; });
    idle();
    ASSERT_EQ(cards->size(), 2u);
    EXPECT_EQ((*cards)[1]->showName(), "中国银行(4444)");

    answer(_Cmd_Weel_Payment_QuerySignBankAcct, 0x10066);
    TDXLAPIWallet::walletBankCardList(4, [&](const auto& l, const auto&) { cards = l; });
    idle();
    EXPECT_FALSE(cards);

    // A failed trade page still brings its counters.
    TDXTLV counters;
    counters.addTagWithInt(kTagTradeTotal, 31);
    counters.addTagWithInt(kTagTradeCountA, 3);
    answer(_Cmd_Weel_Payment_QueryTradeList, 60, counters);
    bool called = false;
    TDXLAPIWallet::walletTradeList(
        0, [&](uint32_t a, uint32_t, uint32_t total, const auto& list, const TDXDataErrorPtr&) {
            called = true;
            EXPECT_EQ(a, 3u);
            EXPECT_EQ(total, 31u);
            EXPECT_FALSE(list);
        });
    idle();
    EXPECT_TRUE(called);
}

TEST_F(WalletApiTest, WalletStateAndGestureAnswers) {
    TDXTLV state;
    state.addTagWithByte(kTagOpened, 1);
    state.addTagWithByte(kTagHasPassword, 1);
    state.addTagWithByte(kTagGestureOn, 1);
    state.addTagWithInt(kTagBalance, 123456);
    state.addTagWithString(kTagWalletCardNo, "W1");
    answer(_Cmd_Weel_Payment_Entry, 0, state);
    TDXWalletInfoPtr info;
    TDXWalletAuthPtr auth;
    TDXLAPIWallet::walletInit(4, [&](const auto& i, const auto& a, const auto&) {
        info = i;
        auth = a;
    });
    EXPECT_EQ(lastPosted().seekInt(kTagMode), 4u);
    idle();
    ASSERT_TRUE(info && auth);
    EXPECT_TRUE(info->isGesOpen);
    EXPECT_EQ(info->balance, 123456);
    EXPECT_EQ(auth->status, 0);  // no nested record: empty, state 0

    TDXTLV wrong;
    wrong.addTagWithInt(kTagCount, 2);
    wrong.addTagWithInt(kTagLockTime, 0);
    answer(_Cmd_Weel_Payment_GesturePasswd, 82, wrong);
    uint32_t tries = 0;
    int32_t status = 0;
    TDXLAPIWallet::walletValidateGesture("0124",
                                         [&](uint32_t n, uint32_t, bool, const TDXDataErrorPtr& e) {
                                             tries = n;
                                             status = e->errStatus;
                                         });
    idle();
    EXPECT_EQ(tries, 2u);
    EXPECT_EQ(status, 82);
}

}  // namespace
