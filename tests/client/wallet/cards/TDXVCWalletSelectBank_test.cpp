// Bank and branch selection: the card kind's banks and "完成", the area before any branch
// query, and branch answers that count only for the latest query and the area still chosen.
#include "client/wallet/TDXVCWalletSelectBank.h"

#include "tests/client/wallet/cards/WalletCardsFixture.h"

namespace {

TDXBytes bankList(const std::vector<std::string>& names, uint16_t codeTag = kTagBankNo) {
    TLVBuilder list;
    int n = 0;
    for (const auto& name : names) {
        TLVBuilder one;
        one.str(kTagBankName, name).str(codeTag, std::to_string(100 + n++));
        list.data(kTagListItem, one.bytes());
    }
    return list.bytes();
}

TDXWalletAreaPtr area(const std::string& name) {
    auto a = TDXData::init<TDXDataWalletBankArea>();
    a->areaName = name;
    return a;
}

class SelectBankTest : public WalletCardsTest {};

TEST_F(SelectBankTest, CardKindListsItsBanksAndDoneReturnsTheChosenOne) {
    routed->route = [](int32_t cmd, const TDXBytes& tlv) -> std::optional<ScriptedAnswer> {
        if (cmd != _Cmd_Weel_Payment_QueryBank) return std::nullopt;
        TDXTLV t{std::span<const uint8_t>(tlv)};
        return ScriptedAnswer{0,
                              t.seekString(kTagListKind) == "02"
                                  ? bankList({"招商银行", "交通银行"})
                                  : bankList({"中国银行"}),
                              0};
    };
    auto vc = std::make_shared<TDXVCWalletSelectBankCardType>();
    TDXWalletCardPtr chosen;
    vc->block = [&](const TDXWalletCardPtr& b) { chosen = b; };
    open(vc);
    ASSERT_EQ(vc->sections.size(), 2u);
    EXPECT_TRUE(vc->sections[0][0]->isSelect);
    EXPECT_TRUE(vc->sections[1][0]->isSelect);
    auto* table = vc->tableView();
    vc->didSelectRow(*table, pf::NSIndexPath{0, 1});
    settle();
    EXPECT_EQ(routed->count(_Cmd_Weel_Payment_QueryBank), 2u);
    ASSERT_EQ(vc->sections[1].size(), 2u);
    vc->didSelectRow(*table, pf::NSIndexPath{0, 1});
    EXPECT_EQ(routed->count(_Cmd_Weel_Payment_QueryBank), 2u)
        << "the selected row again asks nothing";
    vc->didSelectRow(*table, pf::NSIndexPath{1, 1});
    vc->doneClick();
    settle();
    ASSERT_TRUE(chosen);
    EXPECT_EQ(walletText(chosen->bankName), "交通银行");
    EXPECT_TRUE(chosen->isCreditCard);
    EXPECT_EQ(nav->topViewController(), home);
}

TEST_F(SelectBankTest, DoneWithoutBanksAsksForOne) {
    routed->script(_Cmd_Weel_Payment_QueryBank, {{0, {}, 0}});
    auto vc = std::make_shared<TDXVCWalletSelectBankCardType>();
    vc->block = [](const TDXWalletCardPtr&) { FAIL(); };
    open(vc);
    vc->doneClick();
    EXPECT_EQ(hudText(), "请选择银行");
    EXPECT_EQ(nav->topViewController(), vc);
}

TEST_F(SelectBankTest, BranchesWaitForTheAreaAndOnlyTheLatestAnswerShows) {
    // The branches of 北京 come slowly; those of 上海 at once.
    routed->route = [](int32_t cmd, const TDXBytes& tlv) -> std::optional<ScriptedAnswer> {
        if (cmd != _Cmd_Weel_Payment_QueryBranch) return std::nullopt;
        TDXTLV t{std::span<const uint8_t>(tlv)};
        if (t.seekString(kTagProvince) == "北京")
            return ScriptedAnswer{0, bankList({"北京分行"}, kTagBranchNo), 3};
        const std::string key = t.seekString(kTagKeyword);
        return ScriptedAnswer{0, bankList({"上海分行" + key}, kTagBranchNo),
                              key == "慢" ? 3.0 : 0.0};
    };
    auto vc = std::make_shared<TDXVCWalletSelectBank>();
    vc->bankInfo = card("中国银行", "104", "");
    TDXWalletCardPtr chosen;
    vc->block = [&](const TDXWalletCardPtr& b) { chosen = b; };
    open(vc);
    vc->textDidChange(*vc->searchBar(), "分");
    EXPECT_EQ(hudText(), "请选择开户地");
    EXPECT_EQ(routed->count(_Cmd_Weel_Payment_QueryBranch), 0u);

    vc->areaChosen(area("北京"), area("北京"));
    vc->areaChosen(area("上海"), area("上海"));
    settle();
    ASSERT_EQ(vc->branches.size(), 1u);
    advance(4);
    settle();
    ASSERT_EQ(vc->branches.size(), 1u);
    EXPECT_EQ(walletText(vc->branches[0]->bankName), "上海分行")
        << "the older area's answer is dropped";
    EXPECT_EQ(vc->rows[1].content, "上海 上海");

    vc->textDidChange(*vc->searchBar(), "慢");
    vc->textDidChange(*vc->searchBar(), "");
    settle();
    advance(4);
    settle();
    EXPECT_EQ(walletText(vc->branches[0]->bankName), "上海分行") << "the latest keyword wins";
    TDXTLV last{std::span<const uint8_t>(routed->last(_Cmd_Weel_Payment_QueryBranch)->tlv)};
    EXPECT_EQ(last.seekString(kTagBankNo), "104");
    EXPECT_EQ(last.seekString(kTagCity), "上海");

    vc->didSelectRow(*vc->tableViewSearch(), pf::NSIndexPath{0, 0});
    settle();
    ASSERT_TRUE(chosen);
    EXPECT_EQ(walletText(chosen->bankBranchNo), "100");
    EXPECT_EQ(nav->topViewController(), home);
}

TEST_F(SelectBankTest, AFailedBranchQueryKeepsTheResults) {
    auto vc = std::make_shared<TDXVCWalletSelectBank>();
    vc->bankInfo = card("中国银行", "104", "");
    open(vc);
    routed->script(_Cmd_Weel_Payment_QueryBranch, {{0, bankList({"一"}, kTagBranchNo), 0}});
    vc->areaChosen(area("上海"), area("上海"));
    settle();
    routed->script(_Cmd_Weel_Payment_QueryBranch, {{0x10066, {}, 0}});
    vc->searchButtonClicked(*vc->searchBar());
    settle();
    ASSERT_EQ(vc->branches.size(), 1u);
    EXPECT_EQ(hudText(), "");
}

}  // namespace
