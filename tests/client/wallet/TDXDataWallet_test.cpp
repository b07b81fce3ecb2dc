#include "client/wallet/TDXDataWallet.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "WalletFixture.h"
#include "client/wallet/TDXWalletTags.h"
#include "platform/base/date.h"

using namespace wallet_tags;
using wallet_test::tagsOf;

namespace {

TEST(WalletRecords, CertificateTypesByNameAndCode) {
    auto r = TDXData::init<TDXDataWalletRNAuthInfo>();
    const struct {
        const char* given;
        const char* code;
        const char* name;
    } cases[] = {
        {"临时身份证", "04", "临时身份证"},  // before "身份证", which it contains
        {"身份证", "00", "身份证"},         {"我的护照", "02", "护照"},
        {"04", "04", "临时身份证"},         {"07", "07", ""},
        {"会员卡", "会员卡", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        r->setCertificateType(c.given);
        EXPECT_EQ(walletText(r->certificateType), c.code);
        EXPECT_EQ(r->getCertificateTypeByName(), c.name);
    }
}

TEST(WalletRecords, TradeStatusWordsAndTypeNames) {
    EXPECT_EQ(TDXDataWalletTrade::getTradeStatus("FINISH"), 5);
    EXPECT_EQ(TDXDataWalletTrade::tradeStatusName(5), TDXDataWalletTrade::tradeStatusName(4));
    EXPECT_EQ(TDXDataWalletTrade::getTradeStatus("succ"), 9);
    EXPECT_EQ(TDXDataWalletTrade::getTradeStatus(""), 9);
    EXPECT_EQ(TDXDataWalletTrade::tradeStatusName(9), "未知");
    EXPECT_EQ(TDXDataWalletTrade::tradeStatusName(1), "处理中");
    auto t = TDXData::init<TDXDataTradeInfo>();
    for (auto [code, name] : {std::pair{"0100", "充值"},
                              {"0200", "消费"},
                              {"0300", "其他"},
                              {"0400", "转账"},
                              {"0500", "提现"},
                              {"0600", "提现"}}) {
        t->type = code;
        EXPECT_EQ(t->typeName(), name) << code;
    }
}

TEST(WalletRecords, TradeTimeDropsFractionsAndSplitsInTheDeviceZone) {
    // The app's own zone, not only the process's: an earlier test may have moved it.
    const std::string zone = pf::defaultTimeZone();
    pf::setDefaultTimeZone("Asia/Shanghai");
    setenv("TZ", "Asia/Shanghai", 1);
    tzset();
    TDXTLV e;
    e.addTagWithString(kTagTradeTime, "2026-03-05 08:09:10.0");
    e.addTagWithString(kTagTradeState, "SUCC");
    e.addTagWithInt(kTagAmount, 12345);
    e.addTagWithString(kTagTradeType, "0400");
    e.addTagWithLargeInt(kTagFriendCode, 0x1000000002);
    auto t = TDXData::initWithTlv<TDXDataTradeInfo>(&e);
    EXPECT_EQ(t->time, "2026-03-05 08:09:10");
    EXPECT_EQ(t->seconds, 1772669350);  // 00:09:10 UTC
    EXPECT_EQ(
        (std::vector<int>{t->year(), t->month(), t->day(), t->hour(), t->minute(), t->second()}),
        (std::vector<int>{2026, 3, 5, 8, 9, 10}));
    EXPECT_EQ(t->status, TDXDataWalletTrade::kSucc);
    EXPECT_EQ(t->balance, 12345);
    EXPECT_EQ(t->receiveCode, 0x1000000002u);

    t->setTime("yesterday");
    EXPECT_FALSE(t->date);
    EXPECT_EQ(t->seconds, 0);
    EXPECT_EQ(t->year() + t->month() + t->day() + t->hour(), 0);
    pf::setDefaultTimeZone(zone);
}

TEST(WalletRecords, CardWritesOnlyTheTextsItHas) {
    auto c = TDXData::init<TDXDataWalletBankCardInfo>();
    c->cardNo = "6222020000000001";
    c->bankNo = "104";
    c->accountName = "持卡人";
    c->accountType = "C";
    c->accoutAttribute = "P";
    c->bankName = "中国银行";
    c->mobileNo = "13800000000";
    c->securityCode = "";
    c->passWd = "147258";  // never part of the card
    EXPECT_EQ(tagsOf(c->getTlvData()), (std::vector<uint16_t>{0x1421, 0x1422, 0x1424, 0x1425,
                                                              0x1426, 0x1429, 0x1428, 0x1427}));
    TDXTLV back(c->getTlvData());
    auto r = TDXData::initWithTlv<TDXDataWalletBankCardInfo>(&back);
    EXPECT_EQ(walletText(r->cardNo), "6222020000000001");
    EXPECT_EQ(r->bankBranchNo, std::string());  // read back: present and empty
    EXPECT_EQ(r->showName(), "中国银行(0001)");
    EXPECT_TRUE(r->passWd.empty());
    EXPECT_EQ(walletCardTitle("工行", "12"), "工行(12)");
}

TEST(WalletRecords, StateAndRealNameFromSparseAnswers) {
    TDXTLV empty;
    auto info = TDXData::initWithTlv<TDXDataWalletInfo>(&empty);
    EXPECT_EQ(info->balance, 0);
    EXPECT_EQ(walletYuan(info->balance), "￥0.00");
    EXPECT_EQ(walletYuan(123456), "￥1234.56");
    auto auth = TDXData::initWithTlv<TDXDataWalletRNAuthInfo>(&empty);
    EXPECT_EQ(auth->status, 0);
    EXPECT_EQ(walletText(auth->name), "");

    // A record the form fills writes only what was set, and never the profession.
    auto filled = TDXData::init<TDXDataWalletRNAuthInfo>();
    filled->name = "张三";
    filled->setCertificateType("身份证");
    filled->certificateNo = "110101199001011234";
    filled->profession = "渔民";
    EXPECT_EQ(tagsOf(filled->getTlvData()), (std::vector<uint16_t>{0x1431, 0x1432, 0x1433}));
}

}  // namespace
