// The wheel pickers: nothing is reported before the lists arrive, a city answer for a province
// the user has turned away from is dropped, and the card and bank pickers report and close.
#include "client/wallet/TDXVWalletPickers.h"

#include "tests/client/wallet/cards/WalletCardsFixture.h"

namespace {

TDXBytes areaList(const std::vector<std::pair<std::string, std::string>>& areas) {
    TLVBuilder list;
    for (const auto& [name, code] : areas) {
        TLVBuilder one;
        one.str(kTagAreaName, name).str(kTagAreaCode, code);
        list.data(kTagListItem, one.bytes());
    }
    return list.bytes();
}

class PickersTest : public WalletCardsTest {
protected:
    // Provinces at once; the cities of province "1" after `slowCity` seconds, of "2" at once.
    double slowCity = 0;
    bool provincesReady = true;
    void SetUp() override {
        WalletCardsTest::SetUp();
        routed->route = [this](int32_t cmd, const TDXBytes& tlv) -> std::optional<ScriptedAnswer> {
            if (cmd != _Cmd_Weel_Payment_QueryArea) return std::nullopt;
            TDXTLV t{std::span<const uint8_t>(tlv)};
            if (t.seekString(kTagListKind) == "P")
                return ScriptedAnswer{0, areaList({{"北京", "1"}, {"上海", "2"}}),
                                      provincesReady ? 0.0 : 5.0};
            if (t.seekString(kTagAreaCode) == "1")
                return ScriptedAnswer{0, areaList({{"朝阳", "11"}}), slowCity};
            return ScriptedAnswer{0, areaList({{"浦东", "21"}, {"徐汇", "22"}}), 0};
        };
    }
    std::shared_ptr<TDXVWalletBankAreaPickerView> area() {
        auto p =
            TDXVWalletPickerPanel::make<TDXVWalletBankAreaPickerView>(pf::CGRect{0, 0, 375, 200});
        TDXAlertView::actionSheetWithView(p, [](int64_t, bool) {});
        return p;
    }
};

TEST_F(PickersTest, AreaPickerAnswersOnlyOnceBothListsArrived) {
    provincesReady = false;
    auto p = area();
    std::string chosen;
    p->block = [&](const TDXWalletAreaPtr& province, const TDXWalletAreaPtr& city) {
        chosen = province->areaName + "/" + city->areaName;
    };
    p->doneClick();
    EXPECT_EQ(hudText(), "正在获取数据，请稍等");
    EXPECT_TRUE(p->window());
    advance(6);
    settle();
    EXPECT_EQ(p->rowText(0, 1), "朝阳");
    p->doneClick();
    settle();
    EXPECT_EQ(chosen, "北京/朝阳");
}

TEST_F(PickersTest, ACityAnswerForAProvinceTurnedAwayFromIsDropped) {
    slowCity = 3;
    auto p = area();
    settle();
    ASSERT_EQ(p->provinces.size(), 2u);
    // Turn to 上海 while 北京's cities are still on their way.
    p->pickerView()->selectRow(1, 0, false);
    p->didSelectRow(*p->pickerView(), 1, 0);
    settle();
    ASSERT_EQ(p->citys.size(), 2u);
    advance(4);
    settle();
    ASSERT_EQ(p->citys.size(), 2u);
    EXPECT_EQ(p->rowText(0, 1), "浦东");
    std::string chosen;
    p->block = [&](const TDXWalletAreaPtr& province, const TDXWalletAreaPtr& city) {
        chosen = province->areaName + "/" + city->areaName;
    };
    p->doneClick();
    EXPECT_EQ(chosen, "上海/浦东");
}

TEST_F(PickersTest, TurningTheProvinceEmptiesTheCitiesAtOnce) {
    slowCity = 3;
    provincesReady = true;
    auto p = area();
    settle();
    advance(4);
    settle();
    ASSERT_EQ(p->citys.size(), 1u);
    p->pickerView()->selectRow(0, 0, false);
    p->didSelectRow(*p->pickerView(), 0, 0);
    EXPECT_TRUE(p->citys.empty());
    p->block = [](const TDXWalletAreaPtr&, const TDXWalletAreaPtr&) { FAIL(); };
    p->doneClick();
    EXPECT_EQ(hudText(), "正在获取数据，请稍等");
}

TEST_F(PickersTest, CardPickerOffersTheHelpersCardsAndCloses) {
    TDXWalletHelper::shareManager()->cards = TDXWalletCardList{
        card("中国银行", "104", "6217000010001234"), card("工商银行", "102", "99")};
    auto p = TDXVWalletPickerPanel::make<TDXVWalletCardPickerView>(pf::CGRect{0, 0, 375, 200});
    TDXAlertView::actionSheetWithView(p, [](int64_t, bool) {});
    settle();
    EXPECT_EQ(p->rowText(0, 0), "中国银行(1234)");
    EXPECT_EQ(p->rowText(1, 0), "工商银行(99)");
    p->pickerView()->selectRow(1, 0, false);
    std::string chosen;
    p->block = [&](const TDXWalletCardPtr& c) { chosen = walletText(c->cardNo); };
    p->doneClick();
    settle();
    EXPECT_EQ(chosen, "99");
    EXPECT_FALSE(TDXAlertView::sharedView()->isShowing());
}

TEST_F(PickersTest, CardPickerWithoutCardsSaysSoAndCloses) {
    TDXWalletHelper::shareManager()->cards.reset();
    routed->script(_Cmd_Weel_Payment_QuerySignBankAcct, {{0, {}, 0}});
    auto p = TDXVWalletPickerPanel::make<TDXVWalletCardPickerView>(pf::CGRect{0, 0, 375, 200});
    TDXAlertView::actionSheetWithView(p, [](int64_t, bool) {});
    settle();
    EXPECT_EQ(routed->count(_Cmd_Weel_Payment_QuerySignBankAcct), 1u);
    bool called = false;
    p->block = [&](const TDXWalletCardPtr&) { called = true; };
    p->doneClick();
    EXPECT_FALSE(called);
    EXPECT_EQ(hudText(), "正在获取数据，请稍等");
}

TEST_F(PickersTest, BankPickerReportsTheBankUnderTheWheel) {
    auto p = TDXVWalletPickerPanel::make<TDXVWalletBankPickerView>(pf::CGRect{0, 0, 375, 200});
    p->setBanks({card("中国银行", "104", ""), card("工商银行", "102", "")});
    std::string chosen;
    p->block = [&](const TDXWalletCardPtr& b) { chosen = walletText(b->bankName); };
    p->doneClick();
    EXPECT_EQ(chosen, "中国银行");
}

}  // namespace
