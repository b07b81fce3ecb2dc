// Trade records: months kept across pages, a failed page asked for again, the end of the list,
// and the detail rows of a transfer.
#include "client/wallet/TDXVCWalletTradeRecord.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "client/core/TDXClientEnv.h"
#include "client/wallet/TDXWalletScreens.h"
#include "client/wallet/TDXWalletTags.h"
#include "engine/bridge/TDEngineNames.h"
#include "platform/base/date.h"
#include "tests/client/shell/ShellFixture.h"

using namespace wallet_tags;

namespace {

TDXBytes tradeElement(const char* time, const char* word, int32_t fen, const char* type) {
    TDXTLV e;
    e.addTagWithString(kTagTradeTime, time);
    e.addTagWithString(kTagTradeState, word);
    e.addTagWithInt(kTagAmount, static_cast<uint32_t>(fen));
    e.addTagWithString(kTagTradeType, type);
    e.addTagWithString(kTagTradeNo, "T1");
    e.addTagWithString(kTagNote, "鱼钱");
    e.addTagWithLargeInt(kTagFriendCode, 7);
    return e.data();
}

TDXBytes page(uint32_t total, std::initializer_list<TDXBytes> trades) {
    TDXTLV t;
    t.addTagWithInt(kTagTradeTotal, total);
    for (const auto& e : trades) t.addTagWithData(kTagListItem, e);
    return t.data();
}

class TradeRecordTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        zone = pf::defaultTimeZone();
        pf::setDefaultTimeZone("Asia/Shanghai");
        setenv("TZ", "Asia/Shanghai", 1);
        tzset();
        TDXClientEnv::setOffline(false);
        TDXWalletScreens::registerScreens();
        root_ = std::make_shared<TDXViewController>();
        nav = std::make_shared<pf::UINavigationController>(root_);
        driver->showRoot(nav);
        settle();
    }
    void TearDown() override {
        for (auto& vc : nav->viewControllers()) ::cleanSelf(*vc);
        nav.reset();
        root_.reset();
        pf::setDefaultTimeZone(zone);
        ShellTest::TearDown();
    }
    std::string zone;
    std::shared_ptr<TDXViewController> root_;
    std::shared_ptr<pf::UINavigationController> nav;
};

TEST_F(TradeRecordTest, PagesJoinTheirMonthsAndAFailedPageIsAskedForAgain) {
    engine->script(_Cmd_Weel_Payment_QueryTradeList,
                   {{0, page(3, {tradeElement("2026-03-05 08:09:10.0", "SUCC", 1050, "0400"),
                                 tradeElement("2026-02-01 00:00:01", "odd", 200, "0100")})}});
    auto vc = std::make_shared<TDXVCWalletTradeRecord>();
    nav->pushViewController(vc, false);
    settle();
    EXPECT_EQ(vc->page, 1);
    EXPECT_EQ(vc->months, (std::vector<std::string>{"2026年3月", "2026年2月"}));
    EXPECT_TRUE(driver->findByText("￥10.50"));
    EXPECT_TRUE(driver->findByText("03-05 08:09"));
    EXPECT_TRUE(driver->findByText("未知"));
    driver->snapshot((std::filesystem::temp_directory_path() / "wallet_trades.png").string());

    engine->script(_Cmd_Weel_Payment_QueryTradeList, {{60, {}}});
    vc->loadMore();
    settle();
    EXPECT_EQ(vc->page, 1);  // the failed page is not skipped
    engine->script(_Cmd_Weel_Payment_QueryTradeList,
                   {{0, page(3, {tradeElement("2026-03-01 10:00:00", "FINISH", 300, "0500")})}});
    vc->loadMore();
    settle();
    EXPECT_EQ(TDXTLV(engine->last(_Cmd_Weel_Payment_QueryTradeList)->tlv).seekInt(kTagPage), 2u);
    EXPECT_EQ(vc->months.size(), 2u);
    EXPECT_EQ(vc->dict["2026年3月"].size(), 2u);
    size_t sent = engine->count(_Cmd_Weel_Payment_QueryTradeList);
    vc->loadMore();  // all three are in
    EXPECT_EQ(engine->count(_Cmd_Weel_Payment_QueryTradeList), sent);
}

TEST_F(TradeRecordTest, ATransferDetailShowsItsRowsAndSign) {
    TDXTLV one;
    one.addTagWithData(kTagListItem, tradeElement("2026-03-05 08:09:10", "SUCC", 1050, "0400"));
    engine->script(_Cmd_Weel_Payment_QueryTradeDetail, {{0, one.data()}});
    auto vc = std::make_shared<TDXVCWalletTradeDetail>();
    TDXTLV e(tradeElement("2026-03-05 08:09:10", "SUCC", 1050, "0400"));
    vc->tradeInfo = TDXData::initWithTlv<TDXDataTradeInfo>(&e);
    nav->pushViewController(vc, false);
    settle();
    EXPECT_EQ(vc->lblTitle->text(), "转账");
    EXPECT_EQ(vc->lblMoney->text(), "- 10.50");
    ASSERT_EQ(vc->rows.size(), 5u);
    EXPECT_EQ(vc->rows[1].content, "鱼钱");
    EXPECT_EQ(vc->rows[2].content, "2026-03-05 08:09:10");
    EXPECT_EQ(vc->rows[4].content, "T1");
    driver->snapshot((std::filesystem::temp_directory_path() / "wallet_trade_detail.png").string());
}

}  // namespace
