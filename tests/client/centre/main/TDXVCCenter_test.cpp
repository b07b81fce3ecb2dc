// The personal centre: the ring's geometry at its edges (no maximum, a tiny view), the header's
// tabs and middle figures, the boards' reports, and the screen's one load per appearance with
// its 30-second rule, fortune sentence and taps.
#include "client/feeds/centre/TDXVCCenter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "client/feeds/centre/TDXCentreScreens.h"
#include "client/feeds/centre/TDXVCZoneBarbFeed.h"
#include "client/foundation/TDXThemeConfig.h"
#include "platform/dispatch/clock.h"
#include "platform/ui/CALayer.h"
#include "tests/client/centre/main/CentreFixture.h"

namespace {

using namespace centre_test;

std::shared_ptr<TDXDataCenterHeader> metric(int32_t type, int64_t self, int64_t ave, int64_t max,
                                            int64_t rank = 1) {
    auto m = TDXData::init<TDXDataCenterHeader>();
    m->setHeaderType(type);
    m->countSelf = self;
    m->countAve = ave;
    m->countMax = max;
    m->rank = rank;
    return m;
}

size_t arcs(const std::optional<pf::UIBezierPath>& p) {
    size_t n = 0;
    if (p)
        for (const auto& e : p->elements()) n += e.type == pf::UIBezierPath::ElementType::MoveTo;
    return n;
}

TEST(CenterRing, GeometryAtItsEdgesNeverTurnsNaNIntoACount) {
    EXPECT_EQ(TDXVCenterProress::radiusForSize(375, 355), 110);
    EXPECT_EQ(TDXVCenterProress::radiusForSize(200, 300), 60);
    EXPECT_EQ(TDXVCenterProress::radiusForSize(60, 60), 0) << "a view smaller than the margins";
    EXPECT_EQ(TDXVCenterProress::dashCount(110), 28);
    EXPECT_EQ(TDXVCenterProress::dashCount(4), 0);
    EXPECT_EQ(TDXVCenterProress::dashCount(0), 0);

    struct Case {
        int64_t self, ave, max, wantAve, wantSelf;
    };
    for (const auto& c : std::vector<Case>{{0, 0, 100, 0, 0},  // the first dash still lit
                                           {100, 100, 100, 28, 28},
                                           {500, 300, 100, 28, 28},
                                           {50, 50, 100, 14, 14},
                                           {0, 0, 0, 0, 0},    // no maximum, nothing
                                           {5, 3, 0, 28, 28},  // no maximum, all
                                           {-5, -3, 100, 0, 0}}) {
        EXPECT_EQ(TDXVCenterProress::averageIndex(28, c.ave, c.max), c.wantAve)
            << c.ave << "/" << c.max;
        EXPECT_EQ(TDXVCenterProress::selfCount(28, c.self, c.max), c.wantSelf)
            << c.self << "/" << c.max;
    }
    EXPECT_EQ(TDXVCenterProress::averageIndex(0, 5, 0), 0) << "no dashes at all";
    EXPECT_DOUBLE_EQ(TDXVCenterProress::startAngleOfType(4, 0), 29 * std::numbers::pi / 15);
    EXPECT_DOUBLE_EQ(TDXVCenterProress::startAngleOfType(9, 1.5), 1.5);
}

class CenterViews : public CentreTest {};

TEST_F(CenterViews, TheRingDrawsItsBandsAndATinyRingDrawsNothing) {
    auto ring = std::make_shared<TDXVCenterProress>(pf::CGRect{{0, 0}, {375, 355}});
    TDXCenterMetrics list = {metric(0, 100, 0, 100), metric(1, 0, 0, 0), metric(7, 3, 3, 0)};
    ring->setupData(list);
    EXPECT_EQ(ring->number, 28);
    EXPECT_EQ(arcs(list[0]->pathMax), 28u);
    EXPECT_EQ(arcs(list[0]->pathAve), 1u) << "an average of 0 lights the first dash";
    EXPECT_EQ(arcs(list[1]->pathAve), 1u);
    EXPECT_EQ(arcs(list[2]->pathAve), 28u) << "no maximum: any average lights the band";
    ASSERT_TRUE(list[0]->layerBackGround);
    EXPECT_TRUE(list[0]->layerBackGround->hidden);
    EXPECT_EQ(ring->layer().sublayers().front(), list[2]->layerBackGround)
        << "the press highlights lie below everything";
    ASSERT_TRUE(list[0]->btnTitle);
    EXPECT_EQ(pf::UITestDriver::textOf(list[0]->btnTitle.get()), "体力");

    // A metric's title reports it; an empty list clears the ring.
    std::shared_ptr<TDXDataCenterHeader> got;
    ring->clickBlock = [&](const std::shared_ptr<TDXDataCenterHeader>& m) { got = m; };
    list[1]->btnTitle->sendActionsForControlEvents(pf::UIControlEventTouchUpInside);
    EXPECT_EQ(got, list[1]);
    ring->setupData({});
    EXPECT_TRUE(ring->subviews().empty());
    EXPECT_TRUE(ring->layer().sublayers().empty());

    auto tiny = std::make_shared<TDXVCenterProress>(pf::CGRect{{0, 0}, {60, 60}});
    TDXCenterMetrics one = {metric(0, 1, 1, 1)};
    tiny->setupData(one);
    EXPECT_EQ(tiny->number, 0);
    EXPECT_EQ(tiny->angleDelay, 0);
    EXPECT_TRUE(tiny->layer().sublayers().empty());
}

class TabDelegate : public TDXVCenterHeaderDeledate {
public:
    void headerViewDidClickedRank(const std::shared_ptr<TDXDataCenterHeader>& m) override {
        ranks.push_back(m);
    }
    std::vector<std::shared_ptr<TDXDataCenterHeader>> ranks;
};

TEST_F(CenterViews, TheHeaderShowsTheChosenMetricAndPassesItWithTheTabs) {
    auto header = std::make_shared<TDXVCenterHeader>(pf::CGRect{{0, 0}, {375, 375}});
    header->setupUI();
    auto d = std::make_shared<TabDelegate>();
    header->delegate = d;
    TDXCenterMetrics list = {metric(0, 800, 400, 1000, 3), metric(4, 20, 10, 30, 2)};
    header->setupData(list);
    EXPECT_FALSE(header->centerType->isHidden());
    EXPECT_EQ(header->centerType->labTitle->text(), "体力");
    EXPECT_EQ(header->centerType->labRank->text(), "3名");
    EXPECT_EQ(header->centerType->labCount->text(), "800步");
    EXPECT_EQ(header->centerType->labMax->text(), "最高值：1000步");

    header->actionRankClicked();
    header->actionAchieveClicked();  // not implemented by the delegate: nothing
    ASSERT_EQ(d->ranks.size(), 1u);
    EXPECT_FALSE(d->ranks[0]) << "no metric chosen yet";
    header->centerProgress->clickBlock(list[1]);
    EXPECT_EQ(header->centerType->labTitle->text(), "魅力");
    header->actionRankClicked();
    EXPECT_EQ(d->ranks.back(), list[1]);
    // 375 x 667 at scale 2 is 750 x 1334 pixels: the tabs sit 10 points higher.
    EXPECT_DOUBLE_EQ(header->centerRank->frame().origin.y, 355 - 40 - 10);
    EXPECT_DOUBLE_EQ(header->centerAchieve->frame().origin.x, -27);
    EXPECT_EQ(header->centerAchieve->labRank->text(), "大数据");
}

TEST_F(CenterViews, TheFortuneCardShowsCountsAndKeepsItsSentenceOnAnEmptyOne) {
    auto card = std::make_shared<TDXVCenterFortune>(pf::CGRect{{0, 0}, {375, 140}});
    card->setupUI();
    EXPECT_EQ(card->labDesc->text(), TDXVCenterFortune::kFirstDesc);
    EXPECT_EQ(card->mArrLabels[1]->text(), "木(Na)");
    card->setupElementData({3, 0, 1});
    EXPECT_EQ(card->mArrLabels[0]->text(), "金(3)");
    EXPECT_EQ(card->mArrLabels[4]->text(), "土(0)") << "a missing count reads 0";
    card->setupDesc("今日");
    card->setupDesc("");
    EXPECT_EQ(card->labDesc->text(), "今日");
    EXPECT_DOUBLE_EQ(TDXVCenterFortune::pictureGap(375), 16);
    EXPECT_DOUBLE_EQ(TDXVCenterFortune::pictureGap(320), 2.25);
}

TEST(CenterFortune, SentenceTakesTheEarliestOfEqualCounts) {
    EXPECT_EQ(TDXVCCenter::fortuneSentence({3, 7, 7, 0, 0}, {}, {}),
              "今日你五行木旺，缺火，属于鼠，白羊座");
    EXPECT_EQ(TDXVCCenter::fortuneSentence({0, 1, 0, 9, 0}, std::vector<uint32_t>(12, 0),
                                           {0, 0, 0, 0, 5}),
              "今日你五行火旺，缺金，属于鼠，狮子座");
    std::vector<int32_t> types;
    for (int8_t t = 0; t < 5; ++t) types.push_back(TDXVCCenter::headerTypeOfRankType(t));
    EXPECT_EQ(types, (std::vector<int32_t>{0, 4, 1, 3, 2}));
}

TDXBytes omenAnswer(uint16_t position) {
    TDXBytes block(376, 0);
    for (size_t i = 0; i < 5; ++i) {
        putLE<uint32_t>(block, 72 * i + 16, 500 + uint32_t(i));
        putLE<uint32_t>(block, 72 * i + 28, 1000);
        putLE<uint32_t>(block, 72 * i + 32, 300);
        putLE<uint16_t>(block, 72 * i + 38, position);
    }
    TDXTLV t;
    t.addTagWithData(651, block);
    TDXBytes el;
    for (uint32_t k = 0; k < 5; ++k) putLE<uint32_t>(el, 4 * k, k == 3 ? 9 : 1);
    t.addTagWithData(737, el);
    return t.data();
}

class CenterScreen : public CentreTest {
protected:
    void SetUp() override {
        CentreTest::SetUp();
        TDXCentreScreens::registerScreens();
        for (const char* n : {"TDXVCZoneBrush", "TDXVCHot", "TDXVCBoat", "TDXVCCate",
                              "TDXVCCenterDetail", "TDXVCWardrobe"})
            standIn(n);
    }
    std::shared_ptr<TDXVCCenter> open() {
        auto vc = std::dynamic_pointer_cast<TDXVCCenter>(
            TDXScreenRegistry::create(TDXVCCenter::kClassName));
        EXPECT_TRUE(vc);
        show(vc);
        advance(0.2);
        return vc;
    }
};

TEST_F(CenterScreen, OneLoadOnOpeningAndAgainOnlyAfterThirtySeconds) {
    engine->script(_Cmd_Player_Get_OmenRank, {{0, omenAnswer(0), 0.05}});
    auto c = open();
    EXPECT_EQ(engine->count(_Cmd_Player_Get_OmenRank), 1u) << "load and first appearance ask once";
    EXPECT_EQ(TDXTLV(engine->last(_Cmd_Player_Get_OmenRank)->tlv).seekLargeInt(51), kSelf);
    EXPECT_EQ(intOf(engine->last(_Cmd_Player_Get_OmenRank), 35104), 2u);
    EXPECT_FALSE(c->isLoadingHeader);
    EXPECT_EQ(c->viewHeader->centerType->labRank->text(), "1名") << "position 0 is first place";
    EXPECT_EQ(c->viewHeader->centerType->labCount->text(), "500步");
    EXPECT_EQ(c->viewFortune->labDesc->text(), "今日你五行火旺，缺金，属于鼠，白羊座");
    EXPECT_EQ(c->viewFortune->mArrLabels[3]->text(), "火(9)");
    render("centre");

    c->lastLoadingTime = static_cast<uint64_t>(std::floor(TDXVCCenter::nowSeconds())) - 20;
    c->viewWillAppear(false);
    EXPECT_EQ(engine->count(_Cmd_Player_Get_OmenRank), 1u);
    c->lastLoadingTime -= 11;
    c->viewWillAppear(false);
    EXPECT_EQ(engine->count(_Cmd_Player_Get_OmenRank), 2u);

    // A failure keeps everything and the next appearance asks again.
    engine->script(_Cmd_Player_Get_OmenRank, {{0x10100, {}, 0.05}});
    advance(0.2);
    c->lastLoadingTime = 0;
    c->viewWillAppear(false);
    advance(0.2);
    EXPECT_EQ(engine->count(_Cmd_Player_Get_OmenRank), 3u);
    c->viewWillAppear(false);
    EXPECT_EQ(engine->count(_Cmd_Player_Get_OmenRank), 4u);
    EXPECT_EQ(c->viewFortune->mArrLabels[3]->text(), "火(9)");
}

TEST_F(CenterScreen, TapsOpenTheirScreens) {
    engine->script(_Cmd_Player_Get_OmenRank, {{0x10100, {}, 0.05}});
    auto c = open();
    c->fortuneDidCicked(*c->viewFortune, *c->viewFortune->btnFortune);
    EXPECT_TRUE(opened.empty()) << "no fortune yet";

    engine->script(_Cmd_Player_Get_OmenRank, {{0, omenAnswer(2), 0.05}});
    c->lastLoadingTime = 0;
    c->viewWillAppear(false);
    advance(0.2);
    // Each tap pushes; the test comes back before the next.
    auto back = [&] {
        settle();
        nav->popToRootViewController(false);
        settle();
    };
    c->fortuneDidCicked(*c->viewFortune, *c->viewFortune->btnFortune);
    back();
    // The wood picture opens the wardrobe, only in running mode 0; the others open nothing.
    auto& theme = TDXThemeConfig::sharedInstance();
    const uint8_t mode = theme.runingMode();
    theme.setRuningMode(1);
    c->fortuneViewDidClickedIndex(*c->viewFortune, 1);
    theme.setRuningMode(0);
    c->fortuneViewDidClickedIndex(*c->viewFortune, 0);
    c->fortuneViewDidClickedIndex(*c->viewFortune, 1);
    theme.setRuningMode(mode);
    back();
    c->centerBarbHotClicked(*c->viewBarb);
    back();
    c->centerBoatDidClicked(*c->viewBarb);
    back();
    ASSERT_EQ(opened.size(), 4u);
    EXPECT_EQ(opened[0]->name, "TDXVCCenterDetail");
    EXPECT_EQ(std::any_cast<std::vector<uint32_t>>(opened[0]->mDicParam->at("mArrElement")).size(),
              5u);
    EXPECT_EQ(opened[1]->name, "TDXVCWardrobe");
    EXPECT_EQ(opened[2]->name, "TDXVCHot");
    EXPECT_EQ(opened[3]->name, "TDXVCBoat");

    // The rankings tab opens the ranking feed.
    c->viewHeader->actionRankClicked();
    settle();
    EXPECT_TRUE(std::dynamic_pointer_cast<TDXVCZoneBarbFeed>(nav->topViewController()));
}

}  // namespace
