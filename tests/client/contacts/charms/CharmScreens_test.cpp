// The charm home, show, gift and detail against scripted answers: heat tiers and the loading
// indicator, 64-bit totals, the levels the heat opens and the give-a-charm button.
#include <gtest/gtest.h>

#include <filesystem>

#include "client/contacts/charms/TDXCharmNames.h"
#include "client/contacts/charms/TDXVCSachet.h"
#include "client/contacts/charms/TDXVCSachetDetail.h"
#include "client/contacts/charms/TDXVCSachetGift.h"
#include "client/contacts/charms/TDXVCSachetShow.h"
#include "client/contacts/charms/TDXVSachetCell.h"
#include "client/core/TDXClientEnv.h"
#include "client/shell/TDXNavigationItem.h"
#include "engine/bridge/TDEngineNames.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UIWindow.h"
#include "tests/client/shell/ShellFixture.h"

namespace {

constexpr uint64_t kSelf = (uint64_t{1} << 39) | 7;
constexpr uint64_t kMarlo = (uint64_t{1} << 39) | 8;

std::string screenPng(const std::string& name) {
    return (std::filesystem::temp_directory_path() / name).string();
}

TDXFriendPtr friendWithHeat(uint64_t code, uint16_t hot, uint16_t hotValue = 0) {
    auto f = TDXData::init<TDXDataFriend>();
    f->playerCode = code;
    f->setNickName("鱼友" + std::to_string(code & 0xFF));
    if (!f->dataRecord) f->dataRecord = TDXData::init<TDXDataFriendRecord>();
    f->dataRecord->hot = hot;
    f->dataRecord->hotValue = hotValue;
    return f;
}

TDXSymbolPtr symbol(uint16_t type, uint16_t send, uint16_t recv) {
    auto s = TDXData::init<TDXDataSymbol>();
    s->symbolType = type;
    s->symbolSend = send;
    s->symbolRecv = recv;
    return s;
}

TDXDataErrorPtr answer(int32_t status) {
    return TDXDataError::errWithStatus(status, TDXBytes{}, nullptr);
}

class CharmScreensTest : public ShellTest {
protected:
    std::shared_ptr<pf::UINavigationController> nav;

    void SetUp() override {
        ShellTest::SetUp();
        TDXLoginAccount a;
        a.accountCode = kSelf;
        TDXClientEnv::setLoginAccount(a);
        TDXClientEnv::setOffline(false);
    }
    void TearDown() override {
        if (nav)
            for (auto& vc : nav->viewControllers()) cleanSelf(*vc);
        nav.reset();
        ShellTest::TearDown();
    }
    void show(const std::shared_ptr<pf::UIViewController>& vc) {
        nav = std::make_shared<pf::UINavigationController>(vc);
        driver->showRoot(nav);
        settle();
    }
    std::shared_ptr<pf::UIViewController> top() { return nav->viewControllers().back(); }
    TDXTLV lastPosted(int32_t cmd) const {
        auto* p = engine->last(cmd);
        return p ? TDXTLV(p->tlv) : TDXTLV();
    }
};

TEST_F(CharmScreensTest, HeatTiersHaveTheirBoundaries) {
    struct Case {
        uint32_t heat;
        int tier;  // -1: none
        const char* relation;
        uint32_t needed;
    };
    for (const Case& c : {Case{0, -1, "热度", 10}, Case{9, -1, "热度", 1}, Case{10, 0, "鱼缘", 40},
                          Case{49, 0, "鱼缘", 1}, Case{50, 1, "鱼邻", 150}, Case{199, 1, "鱼邻", 1},
                          Case{200, 2, "鱼伴", 800}, Case{999, 2, "鱼伴", 1},
                          Case{1000, 3, "鱼亲", 0}, Case{65535, 3, "鱼亲", 0}}) {
        auto tier = TDXCharmNames::heatTier(c.heat);
        EXPECT_EQ(tier ? *tier : -1, c.tier) << c.heat;
        EXPECT_EQ(TDXCharmNames::relationName(c.heat), c.relation) << c.heat;
        EXPECT_EQ(TDXCharmNames::heatStillNeeded(c.heat), c.needed) << c.heat;
    }
    std::optional<pf::UIColor> color;
    EXPECT_EQ(TDXCharmNames::getSymbolNameWithType(848, &color), "漂亮符");
    EXPECT_TRUE(color);
    EXPECT_EQ(TDXCharmNames::getSymbolNameWithType(905, &color), "贵人符");
    EXPECT_EQ(TDXCharmNames::getSymbolNameWithType(860, &color), "");  // in a gap
    EXPECT_EQ(TDXCharmNames::getSymbolNameWithType(906, &color), "");
    EXPECT_FALSE(color);
}

TEST_F(CharmScreensTest, HomeFilesEveryAnswerAndStopsLoadingOnTheFinalOneOrAFailure) {
    // The answers are handed in below; the engine stays silent meanwhile.
    engine->script(_Cmd_Friend_List_Friend, {{0, {}, 1000}});
    auto vc = std::make_shared<TDXVCSachet>();
    show(vc);
    ASSERT_EQ(vc->arrSegment(), (std::vector<std::string>{"鱼缘", "鱼邻", "鱼伴", "鱼亲"}));
    EXPECT_TRUE(TDXNavigationItem::isLoading(vc->navigationItem()));
    const TDXTLV ask = lastPosted(_Cmd_Friend_List_Friend);
    EXPECT_EQ(TDXTLV(ask).seekInt(739), 3u);

    // The device's pages come as intermediate answers; an empty one keeps the indicator on.
    vc->fileAnswer({}, answer(kStatusLocal));
    EXPECT_TRUE(vc->isLoading());
    vc->fileAnswer(
        {friendWithHeat(1, 9), friendWithHeat(2, 10), friendWithHeat(3, 49), friendWithHeat(4, 50)},
        answer(kStatusLocal));
    EXPECT_TRUE(vc->isLoading());
    vc->fileAnswer({friendWithHeat(5, 199), friendWithHeat(6, 200), friendWithHeat(7, 999),
                    friendWithHeat(8, 1000), friendWithHeat(9, 65535)},
                   answer(kStatusLocal));
    auto codes = [](const TDXFriendList& l) {
        std::vector<uint64_t> c;
        for (auto& f : l) c.push_back(f->playerCode);
        return c;
    };
    EXPECT_EQ(codes(vc->dataYuyuan()), (std::vector<uint64_t>{2, 3}));
    EXPECT_EQ(codes(vc->dataYulin()), (std::vector<uint64_t>{4, 5}));
    EXPECT_EQ(codes(vc->dataYuban()), (std::vector<uint64_t>{6, 7}));
    EXPECT_EQ(codes(vc->dataYuqing()), (std::vector<uint64_t>{8, 9}));
    // The server's final answer stops it even without friends.
    vc->fileAnswer({}, answer(0));
    EXPECT_FALSE(vc->isLoading());
    EXPECT_FALSE(TDXNavigationItem::isLoading(vc->navigationItem()));

    auto* page = vc->table(0);
    ASSERT_EQ(page->numberOfRows(0), 2);
    for (int64_t r = 0; r < 2; ++r) {
        auto cell = std::dynamic_pointer_cast<TDXVSachetCell>(
            vc->cellForRow(*page, pf::NSIndexPath::forRow(r, 0)));
        EXPECT_DOUBLE_EQ(cell->separateBottomX(), r == 1 ? 0.1 : 0);
        EXPECT_DOUBLE_EQ(cell->heatView()->circleScale(), 0.8);
        EXPECT_EQ(cell->labLevel()->text(), "    1/2");
    }
    driver->snapshot(screenPng("fr3_sachet.png"));
    vc->didSelectRow(*page, pf::NSIndexPath::forRow(1, 0));
    settle();
    auto detail = std::dynamic_pointer_cast<TDXVCSachetDetail>(top());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->playerCode(), 3u);
}

TEST_F(CharmScreensTest, AFailedAnswerStopsTheIndicatorToo) {
    auto vc = std::make_shared<TDXVCSachet>();
    show(vc);
    vc->fileAnswer({}, answer(0x10067));
    EXPECT_FALSE(vc->isLoading());
}

TEST_F(CharmScreensTest, ExchangeTotalsAre64BitAndEachListShowsOnlyItsCounts) {
    auto vc = std::make_shared<TDXVCSachetShow>();
    vc->playerCode = kMarlo;
    show(vc);
    EXPECT_EQ(TDXTLV(lastPosted(_Cmd_Friend_List_Symbol)).seekLargeInt(1536), kMarlo);
    vc->fillExchange({symbol(850, 2, 0), symbol(900, 1, 3), symbol(864, 0, 0)});
    EXPECT_EQ(vc->mArrSend.size(), 2u);
    EXPECT_EQ(vc->mArrRecv.size(), 1u);
    EXPECT_EQ(vc->grantNumView()->text(), "3个/共1002000g");
    EXPECT_EQ(vc->harvestNumView()->text(), "3个/共3000000g");
    settle();
    EXPECT_EQ(vc->collectionGrant()->numberOfItems(0), 2);

    // A full count of top charms passes what 32 bits hold.
    vc->fillExchange({symbol(900, 65535, 0), symbol(901, 65535, 0)});
    EXPECT_EQ(vc->sendTotals.grams, uint64_t{131070000000});
    EXPECT_EQ(vc->grantNumView()->text(), "131070个/共131070000000g");
    EXPECT_EQ(vc->harvestNumView()->text(), "");
    driver->snapshot(screenPng("fr3_sachet_show.png"));
}

TEST_F(CharmScreensTest, ShowModeHasOnePageUnderTheBannerAndShowsZeroCounts) {
    auto vc = std::make_shared<TDXVCSachetShow>();
    vc->pageType = 1;
    show(vc);
    EXPECT_EQ(TDXTLV(lastPosted(_Cmd_Friend_Symbol_Public)).seekLargeInt(51), 0u);
    EXPECT_EQ(vc->arrSegment(), std::vector<std::string>{""});
    EXPECT_FALSE(vc->collectionHarvest());
    EXPECT_TRUE(vc->grantNumView()->isHidden());
    EXPECT_TRUE(driver->findByText(TDXVDisplayContent::kNote));
    vc->mArrShow = {symbol(850, 0, 0)};
    vc->collectionGrant()->reloadData();
    settle();
    auto cell = std::dynamic_pointer_cast<TDXVSachetShowCell>(
        vc->collectionGrant()->cellForItem(pf::NSIndexPath::forItem(0, 0)));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->labCount()->text(), "0");
    EXPECT_EQ(cell->labName()->text(), "幽默符");
    driver->snapshot(screenPng("fr3_sachet_showmode.png"));
}

TEST_F(CharmScreensTest, GiftLevelsFollowTheHeatAndAMissingCountKeepsConfirmOff) {
    auto vc = std::make_shared<TDXVCSachetGift>();
    vc->hotValue = 60;
    std::vector<uint16_t> chosen;
    vc->handleOprWithBlock([&](uint16_t kind) { chosen.push_back(kind); });
    auto counts = TLVBuilder();
    for (uint16_t n : {3, 0, 5, 7, 9}) counts.t.addTagWithShort(1288, n);
    engine->script(_Cmd_Friend_Seal_Detail, {{0, counts.bytes()}});
    show(vc);
    ASSERT_EQ(vc->mArrSymbols.size(), 5u);
    EXPECT_TRUE(vc->levelView(1)->isUserInteractionEnabled());
    EXPECT_TRUE(vc->levelView(2)->isUserInteractionEnabled());
    EXPECT_FALSE(vc->levelView(3)->isUserInteractionEnabled());
    EXPECT_FALSE(vc->levelView(4)->isUserInteractionEnabled());
    EXPECT_EQ(vc->levelView(1)->labCount()->text(), "剩余3个");

    vc->sachetViewClick(*vc->levelView(1));
    EXPECT_FALSE(vc->botomView()->isHidden());
    EXPECT_EQ(vc->labDesc()->text(), "给鱼缘符选择个属性吧");
    vc->bottomButtonClick(*vc->attributeButton(0));
    EXPECT_EQ(vc->crtSubType, 848);
    EXPECT_TRUE(vc->btnConfirm()->isEnabled());
    vc->sachetViewClick(*vc->levelView(1));  // the same level changes nothing
    EXPECT_EQ(vc->tempButton(), vc->attributeButton(0));

    // Level 2 has no charms left: an attribute can be picked, confirm stays off.
    vc->sachetViewClick(*vc->levelView(2));
    EXPECT_FALSE(vc->tempButton());
    EXPECT_EQ(vc->attributeButton(0)->currentTitle(), "爽快");
    EXPECT_FALSE(vc->attributeButton(0)->isSelected());
    vc->bottomButtonClick(*vc->attributeButton(0));
    EXPECT_EQ(vc->crtSubType, 864);
    EXPECT_FALSE(vc->btnConfirm()->isEnabled());
    driver->snapshot(screenPng("fr3_sachet_gift.png"));

    vc->sachetViewClick(*vc->levelView(1));
    vc->bottomButtonClick(*vc->attributeButton(9));
    vc->buttonCliked();
    EXPECT_EQ(chosen, std::vector<uint16_t>{857});
    EXPECT_EQ(engine->count(_Cmd_Friend_Symbol), 0u);
}

TEST_F(CharmScreensTest, GiftReadsAShortCountListAsNoCharmsLeft) {
    auto vc = std::make_shared<TDXVCSachetGift>();
    vc->hotValue = 5000;
    auto counts = TLVBuilder();
    counts.t.addTagWithShort(1288, 4);
    engine->script(_Cmd_Friend_Seal_Detail, {{0, counts.bytes()}});
    show(vc);
    ASSERT_EQ(vc->mArrSymbols.size(), 1u);
    vc->sachetViewClick(*vc->levelView(3));
    vc->bottomButtonClick(*vc->attributeButton(2));
    EXPECT_EQ(vc->crtSubType, 882);
    EXPECT_FALSE(vc->btnConfirm()->isEnabled());
}

TEST_F(CharmScreensTest, GiftWithoutABlockGivesItselfAndReloadsTheCounts) {
    auto vc = std::make_shared<TDXVCSachetGift>();
    vc->playerCode = kMarlo;
    vc->hotValue = 10;
    auto counts = TLVBuilder();
    counts.t.addTagWithShort(1288, 2);
    engine->script(_Cmd_Friend_Seal_Detail, {{0, counts.bytes()}});
    engine->script(_Cmd_Friend_Symbol, {{0x10067, {}}});
    show(vc);
    vc->sachetViewClick(*vc->levelView(1));
    vc->bottomButtonClick(*vc->attributeButton(4));
    vc->buttonCliked();
    settle();
    EXPECT_EQ(TDXTLV(lastPosted(_Cmd_Friend_Symbol)).seekShort(786), 852);
    // A refusal keeps the choice and asks for no new counts.
    EXPECT_EQ(engine->count(_Cmd_Friend_Seal_Detail), 1u);
    EXPECT_EQ(vc->crtSubType, 852);
    engine->script(_Cmd_Friend_Symbol, {{0, {}}});
    vc->buttonCliked();
    settle();
    EXPECT_EQ(engine->count(_Cmd_Friend_Seal_Detail), 2u);
    EXPECT_EQ(vc->crtType, 1);
    EXPECT_TRUE(vc->levelView(1)->btnStatus()->isSelected());
}

TEST_F(CharmScreensTest, DetailShowsTheRelationAndGivesTheButtonOnce) {
    struct Case {
        uint16_t heat;
        const char* badge;
        const char* needed;
        bool button;
    };
    for (const Case& c : {Case{9, "热度", "1分", false}, Case{10, "鱼缘", "40分", true},
                          Case{999, "鱼伴", "1分", true}, Case{1000, "鱼亲", "0分", true}}) {
        auto f = friendWithHeat(kMarlo, 0, c.heat);
        auto vc = std::make_shared<TDXVCSachetDetail>();
        vc->setDataFriend(f);
        engine->script(_Cmd_Friend_Get_Friend, {{0, {}}});
        show(vc);
        ASSERT_EQ(vc->rows().size(), 4u);
        EXPECT_EQ(vc->btnGrant() != nullptr, c.button) << c.heat;
        auto* t = vc->tableView();
        auto header = std::dynamic_pointer_cast<TDXVSachetDetailCell>(
            vc->cellForRow(*t, pf::NSIndexPath::forRow(0, 0)));
        EXPECT_EQ(header->btnYuyuan()->currentTitle(), c.badge);
        auto needed = std::dynamic_pointer_cast<TDXTableViewCellOne>(
            vc->cellForRow(*t, pf::NSIndexPath::forRow(1, 1)));
        EXPECT_EQ(needed->labRightDesc()->text(), c.needed);
        auto last = std::dynamic_pointer_cast<TDXTableViewCellOne>(
            vc->cellForRow(*t, pf::NSIndexPath::forRow(3, 1)));
        EXPECT_DOUBLE_EQ(last->separateBottomX(), 0.1);
        if (c.heat == 10) {
            driver->snapshot(screenPng("fr3_sachet_detail.png"));
            auto* first = vc->btnGrant();
            vc->setupData();
            settle();
            EXPECT_EQ(vc->btnGrant(), first);
            vc->didSelectRow(*t, pf::NSIndexPath::forRow(3, 1));
            settle();
            auto showVc = std::dynamic_pointer_cast<TDXVCSachetShow>(top());
            ASSERT_TRUE(showVc);
            EXPECT_EQ(showVc->pageType, 1);
            EXPECT_EQ(showVc->playerCode, kMarlo);
        }
        for (auto& v : nav->viewControllers()) cleanSelf(*v);
        nav.reset();
    }
}

TEST_F(CharmScreensTest, OwnDetailHasThreeRowsAndNoButton) {
    auto vc = std::make_shared<TDXVCSachetDetail>();
    vc->setPlayerCode(kSelf);
    vc->setDataFriend(friendWithHeat(kSelf, 0, 500));
    engine->script(_Cmd_Friend_Get_Friend, {{0, {}}});
    show(vc);
    ASSERT_EQ(vc->rows().size(), 3u);
    EXPECT_EQ(vc->rows()[2].title, "TA的晒符");
    EXPECT_FALSE(vc->btnGrant());
    vc->didSelectRow(*vc->tableView(), pf::NSIndexPath::forRow(0, 1));
    settle();
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}

TEST_F(CharmScreensTest, GivingFromTheDetailClosesTheGiftAndReloads) {
    auto vc = std::make_shared<TDXVCSachetDetail>();
    vc->setDataFriend(friendWithHeat(kMarlo, 0, 60));
    engine->script(_Cmd_Friend_Get_Friend, {{0, {}}});
    engine->script(_Cmd_Friend_Symbol, {{0, {}, 0.5}});
    show(vc);
    ASSERT_TRUE(vc->btnGrant());
    vc->clickBtn();
    settle();
    auto gift = std::dynamic_pointer_cast<TDXVCSachetGift>(top());
    ASSERT_TRUE(gift);
    EXPECT_EQ(gift->hotValue, 60u);
    gift->crtSubType = 866;
    gift->buttonCliked();
    settle();
    EXPECT_EQ(top(), vc);
    const TDXTLV sent = lastPosted(_Cmd_Friend_Symbol);
    EXPECT_EQ(TDXTLV(sent).seekShort(786), 866);
    EXPECT_EQ(TDXTLV(sent).seekLargeInt(1536), kMarlo);
    advance(1);
    EXPECT_EQ(engine->count(_Cmd_Friend_Get_Friend), 2u);
}

}  // namespace
