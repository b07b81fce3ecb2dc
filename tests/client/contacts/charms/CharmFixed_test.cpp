// The fixed charm pages: the statistics lists and detail, the heat page, the popularity banner
// and the heat circle of the rows.
#include <gtest/gtest.h>

#include <filesystem>

#include "client/contacts/charms/TDXVCFriendsHeat.h"
#include "client/contacts/charms/TDXVCSachetStatistic.h"
#include "client/contacts/charms/TDXVDisplayContent.h"
#include "client/contacts/charms/TDXVSachetHotView.h"
#include "client/foundation/TDXThemeConfig.h"
#include "platform/graphics/context.h"
#include "platform/graphics/image.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UIWindow.h"
#include "tests/client/shell/ShellFixture.h"

namespace {

std::string png(const std::string& name) {
    return (std::filesystem::temp_directory_path() / name).string();
}

class CharmFixedTest : public ShellTest {
protected:
    std::shared_ptr<pf::UINavigationController> nav;

    void SetUp() override {
        ShellTest::SetUp();
        TDXVCSachetStatistic::registerScreens();
        TDXVCFriendsHeat::registerScreens();
    }
    void TearDown() override {
        if (nav)
            for (auto& vc : nav->viewControllers()) cleanSelf(*vc);
        nav.reset();
        ShellTest::TearDown();
    }
    template <class T>
    std::shared_ptr<T> open(const char* name) {
        auto vc = std::dynamic_pointer_cast<T>(TDXScreenRegistry::create(name));
        EXPECT_TRUE(vc);
        nav = std::make_shared<pf::UINavigationController>(vc);
        driver->showRoot(nav);
        settle();
        return vc;
    }
    std::shared_ptr<pf::UIViewController> top() { return nav->viewControllers().back(); }
};

TEST_F(CharmFixedTest, StatisticsShowTenFixedRowsAndAnyRowOpensTheDetail) {
    auto vc = open<TDXVCSachetStatistic>(TDXVCSachetStatistic::kClassName);
    ASSERT_EQ(vc->arrSegment(), (std::vector<std::string>{"赠出鱼符", "收获鱼符"}));
    EXPECT_TRUE(driver->findByText(TDXVCSachetStatistic::kHeaderText));
    for (auto* tab : {vc->grantTab.get(), vc->harvestTab.get()}) {
        ASSERT_EQ(tab->numberOfRows(0), 10);
        for (int64_t r : {0, 5, 9, 9, 0}) {
            auto cell = std::dynamic_pointer_cast<TDXVSachetStatisticCell>(
                vc->cellForRow(*tab, pf::NSIndexPath::forRow(r, 0)));
            ASSERT_TRUE(cell);
            EXPECT_EQ(cell->cellType(), 0);
            EXPECT_FALSE(cell->viewYufuName()->isHidden());
            EXPECT_EQ(cell->viewYufuName()->label()->text(), "缘");
            EXPECT_DOUBLE_EQ(cell->separateBottomX(), r == 9 ? 0.1 : 0) << r;
        }
    }
    driver->snapshot(png("fr3_statistic.png"));
    vc->didSelectRow(*vc->harvestTab, pf::NSIndexPath::forRow(4, 0));
    settle();
    auto detail = std::dynamic_pointer_cast<TDXVCSachetStatisticDetail>(top());
    ASSERT_TRUE(detail);
    auto* t = detail->tableView();
    ASSERT_EQ(t->numberOfRows(0), 10);
    auto cell = std::dynamic_pointer_cast<TDXVSachetStatisticCell>(
        detail->cellForRow(*t, pf::NSIndexPath::forRow(9, 0)));
    EXPECT_EQ(cell->cellType(), 1);
    EXPECT_TRUE(cell->viewYufuName()->isHidden());
    EXPECT_DOUBLE_EQ(cell->imgVIcon()->layer().cornerRadius, 20);
    EXPECT_EQ(engine->posted.size(), 0u);
}

TEST_F(CharmFixedTest, HeatPageOpensTheExchangeOnlyFromItsLinkRow) {
    auto vc = open<TDXVCFriendsHeat>(TDXVCFriendsHeat::kClassName);
    auto* t = vc->tableHeat();
    ASSERT_EQ(t->numberOfRows(0), 3);
    for (int64_t r = 0; r < 3; ++r) {
        auto cell = std::dynamic_pointer_cast<TDXVFriendsBattleCell>(
            vc->cellForRow(*t, pf::NSIndexPath::forRow(r, 0)));
        EXPECT_DOUBLE_EQ(cell->separateBottomX(), r == 2 ? 0.5 : 0);
    }
    EXPECT_TRUE(driver->findByText("10分"));
    EXPECT_TRUE(driver->findByText("40分"));
    driver->snapshot(png("fr3_heat.png"));
    vc->didSelectRow(*t, pf::NSIndexPath::forRow(0, 0));
    vc->didSelectRow(*t, pf::NSIndexPath::forRow(1, 0));
    settle();
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    vc->didSelectRow(*t, pf::NSIndexPath::forRow(2, 0));
    settle();
    ASSERT_EQ(nav->viewControllers().size(), 2u);
}

TEST_F(CharmFixedTest, BannerLinesUseTheScreenWidthAndOnlyHotIsOrange) {
    const auto& theme = TDXThemeConfig::sharedInstance();
    auto a = TDXVDisplayContent::initWithFrame(pf::CGRect(0, 64, 200, 62));
    auto b = TDXVDisplayContent::initWithFrame(pf::CGRect(0, 64, 200, 62));
    EXPECT_DOUBLE_EQ(a->labHeadline()->frame().size.width, 375);
    EXPECT_DOUBLE_EQ(a->labHeadline()->center().x, 375.0 / 2 - 30);
    EXPECT_DOUBLE_EQ(a->labNote()->center().x, 375.0 / 2 + 30);
    EXPECT_DOUBLE_EQ(a->labNote()->frame().origin.y, 37);
    EXPECT_EQ(a->labHeadline()->frame(), b->labHeadline()->frame());
    EXPECT_EQ(*a->labHeadline()->attributedText(), *b->labHeadline()->attributedText());

    const auto& text = *a->labHeadline()->attributedText();
    ASSERT_EQ(text.length(), 12u);
    for (size_t i = 0; i < 12; ++i) {
        const bool hot = i >= 8 && i <= 10;
        EXPECT_EQ(text.attributesAtIndex(i).foregroundColor,
                  hot ? theme.color_ff9800() : theme.color_666666())
            << i;
        EXPECT_DOUBLE_EQ(text.attributesAtIndex(i).font->pointSize(),
                         hot ? 25 : theme.font_Title_Big().pointSize())
            << i;
    }
}

TEST_F(CharmFixedTest, HeatCircleFillsFromTheBottomUpToItsScale) {
    auto v = TDXVSachetHotView::initSemiCircleViewWithFrame(
        pf::CGRect(0, 0, 20, 20), pf::UIColor::colorWithRGB255(255, 0, 0));
    EXPECT_DOUBLE_EQ(v->layer().cornerRadius, 10);
    struct Case {
        double scale;
        bool topRed, bottomRed;
    };
    for (const Case& c : {Case{0, false, false}, Case{0.5, false, true}, Case{1, true, true}}) {
        v->setCircleScale(c.scale);
        pf::UIGraphicsImageContext ctx(pf::CGSize{20, 20}, false, 1);
        v->drawRect(ctx.context(), v->bounds());
        auto img = ctx.image();
        EXPECT_EQ(img->pixelColor(10, 3).alpha > 0.5, c.topRed) << c.scale;
        EXPECT_EQ(img->pixelColor(10, 16).alpha > 0.5, c.bottomRed) << c.scale;
    }
    v->setFillColor(std::nullopt);
    pf::UIGraphicsImageContext ctx(pf::CGSize{20, 20}, false, 1);
    v->drawRect(ctx.context(), v->bounds());
    EXPECT_LT(ctx.image()->pixelColor(10, 16).alpha, 0.1);
}

}  // namespace
