// The ranking pages: the circle rankings open on the page of their rank type (the first page
// for an unknown one) and load each page handed out, a recycled page drops an older answer,
// the fishing rankings rank the message's entries and show an empty list past its data, and
// the title button's menu opens and closes once per animation.
#include "client/feeds/circle/TDXVCCircleRank.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "../../feeds/zone/ZoneFixture.h"
#include "client/core/TDXSmallRecords.h"
#include "client/core/TDXTLV.h"
#include "client/feeds/circle/TDXCirclePages.h"
#include "client/feeds/circle/TDXVCircleRankCell.h"
#include "client/messages/model/TDXMsgEventRecords.h"
#include "client/shell/TDXNavigationController.h"
#include "engine/bridge/TDEngineNames.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UILabel.h"

namespace {

// A ranking answer: values under 651 and player codes under 696, in order.
TDXBytes rankAnswer(const std::vector<uint64_t>& codes) {
    TDXTLV t;
    for (size_t i = 0; i < codes.size(); ++i) t.addTagWithInt(651, 100 * (i + 1));
    for (uint64_t c : codes) t.addTagWithLargeInt(696, c);
    t.addTagWithInt(697, 7);
    return t.data();
}

class Rankings : public ZoneTest {
protected:
    void SetUp() override {
        ZoneTest::SetUp();
        TDXCirclePages::registerScreens();
    }
    void TearDown() override {
        if (page) page->cleanSelf();
        page.reset();
        nav.reset();
        ZoneTest::TearDown();
    }
    template <class T>
    std::shared_ptr<T> open(std::map<std::string, std::any> params,
                            std::shared_ptr<TDXData> data = nullptr) {
        auto vc = TDXScreenRegistry::create(T::kClassName);
        auto t = std::dynamic_pointer_cast<T>(vc);
        if (!t) return nullptr;
        t->mDicParam = std::make_shared<std::map<std::string, std::any>>(std::move(params));
        t->aData = data;
        nav = TDXNavigationController::withRoot(t);
        driver->showRoot(nav);
        settle();
        page = t;
        return t;
    }
    std::vector<uint32_t> requestedTypes() {
        std::vector<uint32_t> out;
        for (const auto& p : engine->posted)
            if (p.cmd == _Cmd_Rank_GetData) out.push_back(TDXTLV(p.tlv).seekInt(647));
        return out;
    }
    std::string title() {
        auto b = page->btnNav.lock();
        return b ? b->currentTitle() : std::string();
    }
    std::shared_ptr<TDXVCCircleRankPager> page;
    std::shared_ptr<pf::UINavigationController> nav;
};

TEST_F(Rankings, OpensOnThePageOfItsTypeAndUnknownTypesOnTheFirst) {
    struct Case {
        int type;
        int64_t page;
        const char* title;
        std::vector<uint32_t> requested;
    } cases[] = {
        {30, 16, "Pombi榜", {30, 26}}, {1, 0, "土豪榜", {1, 2}}, {99, 0, "土豪榜", {1, 2}}};
    for (const auto& c : cases) {
        engine->posted.clear();
        auto r = open<TDXVCCircleRank>({{"rankType", c.type}});
        ASSERT_TRUE(r);
        EXPECT_EQ(r->pageScrollView.lock()->currentPage(), c.page) << c.type;
        EXPECT_EQ(title(), c.title) << c.type;
        auto got = requestedTypes();
        ASSERT_FALSE(got.empty());
        std::sort(got.begin(), got.end());
        auto want = c.requested;
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want) << c.type;
        page->cleanSelf();
        page.reset();
    }
}

TEST_F(Rankings, RowsComeFromTheAnswerAndARecycledPageDropsTheOlderAnswer) {
    engine->script(_Cmd_Rank_GetData,
                   {{0, rankAnswer({0x200000002, 0, 0x200000003, 0, 0x200000004}), 0.1}});
    auto r = open<TDXVCCircleRank>({{"rankType", 2}});
    advance(0.2);
    auto v = std::dynamic_pointer_cast<TDXVCircleRankView>(r->pageScrollView.lock()->centerView());
    ASSERT_TRUE(v);
    EXPECT_EQ(v->section1.size(), 3u) << "codes of 0 are dropped, the order kept";
    EXPECT_EQ(v->tableView.lock()->numberOfRows(0), 3);
    render("rank_circle");

    // The view is handed out for another ranking before its first answer comes: the older,
    // slower answer arrives last and is dropped.
    engine->script(_Cmd_Rank_GetData, {{0, rankAnswer({0x200000005, 0x200000006}), 1.0}});
    v->rankType = 3;
    v->setupData();
    engine->script(_Cmd_Rank_GetData, {{0, rankAnswer({0x200000007}), 0.5}});
    v->rankType = 4;
    v->setupData();
    advance(0.6);
    ASSERT_EQ(v->section1.size(), 1u);
    advance(1.0);
    ASSERT_EQ(v->section1.size(), 1u);
    EXPECT_EQ(v->section1[0]->code, 0x200000007u);
}

TEST_F(Rankings, FishingRanksTheEntriesAndShowsAnEmptyListPastTheData) {
    auto msg = TDXDataMsg::init();
    for (int kind = 0; kind < 2; ++kind) {
        auto list = std::make_shared<TDXDataRankList>();
        for (int i = 0; i < 10; ++i) {
            auto e = std::make_shared<TDXDataPoolGameRank>();
            e->type = static_cast<uint32_t>(kind);
            if (i < 7) {
                e->playerCode = 0x200000010 + static_cast<uint64_t>(i);
                e->sum = static_cast<uint32_t>(100 + 37 * ((i * 3) % 7));
            }
            list->ranks.push_back(e);
        }
        msg->mArrObject.push_back(list);
    }
    auto f = open<TDXVCCircleFishingRank>({{"msg", msg}});
    ASSERT_TRUE(f);
    EXPECT_EQ(title(), "钓鱼排名");
    auto v = std::dynamic_pointer_cast<TDXVCCircleFishingRankView>(
        f->pageScrollView.lock()->centerView());
    ASSERT_TRUE(v);
    EXPECT_EQ(v->getCount(), 7);
    EXPECT_EQ(v->tableView.lock()->numberOfRows(0), 7);
    for (size_t i = 1; i < 7; ++i) EXPECT_GE(v->array[i - 1]->sum, v->array[i]->sum);
    EXPECT_TRUE(driver->findByText("第1名"));
    EXPECT_TRUE(driver->findByText("   钓到鱼总重量排名"));
    render("rank_fishing");

    EXPECT_EQ(f->collectionView.lock()->numberOfItems(0), 2) << "one item per list carried";
    f->pageScrollView.lock()->setCurrentPage(4);
    settle();
    auto past = std::dynamic_pointer_cast<TDXVCCircleFishingRankView>(
        f->pageScrollView.lock()->centerView());
    ASSERT_TRUE(past);
    EXPECT_EQ(past->tableView.lock()->numberOfRows(0), 0);
}

TEST_F(Rankings, TitleButtonOpensAndClosesTheMenuOncePerAnimation) {
    auto r = open<TDXVCCircleRank>({{"rankType", 1}});
    auto menu = r->dropMenu.lock();
    ASSERT_TRUE(menu);
    EXPECT_TRUE(menu->isHidden());
    r->showOrHideMenu();
    r->showOrHideMenu();  // during the animation: ignored
    advance(0.3);
    EXPECT_TRUE(r->isMenuOpen());
    EXPECT_DOUBLE_EQ(menu->frame().origin.y, 0);
    render("rank_menu");
    // Choosing the page already shown keeps it and closes the menu.
    r->didSelectItem(*r->collectionView.lock(), {0, 0});
    advance(0.3);
    EXPECT_FALSE(r->isMenuOpen());
    EXPECT_EQ(r->pageScrollView.lock()->currentPage(), 0);
}

TEST_F(Rankings, RowUnitsAndMenuButtonRects) {
    struct Case {
        uint32_t type;
        const char* unit;
    } cases[] = {{0, "g"}, {5, "g"}, {3, "次"}, {4, "次"}, {7, ""}};
    for (const auto& c : cases) EXPECT_EQ(TDXVCircleRankCell::unitFor(c.type), c.unit) << c.type;
    for (pf::CGPoint origin : {pf::CGPoint{0, 0}, pf::CGPoint{10, 10}}) {
        const pf::CGRect content{origin.x, origin.y, 60, 80};
        const auto t = TDXVDropButton::titleRectForContentRect(content);
        const auto i = TDXVDropButton::imageRectForContentRect(content);
        EXPECT_EQ((std::array<double, 4>{t.origin.x, t.origin.y, t.size.width, t.size.height}),
                  (std::array<double, 4>{-5, 55, 70, 20}));
        EXPECT_EQ((std::array<double, 4>{i.origin.x, i.origin.y, i.size.width, i.size.height}),
                  (std::array<double, 4>{0, 0, 60, 56}));
    }
}

}  // namespace
