#include "client/shell/tabbar/TDXUITabBarItem.h"

#include "client/core/TDXClientEnv.h"
#include "client/foundation/TDXAppSettings.h"
#include "client/foundation/TDXThemeConfig.h"
#include "platform/graphics/image.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "tests/client/shell/tabbar/TabbarFixture.h"

using namespace pf;

namespace {

class TabItemTest : public TabbarTest {
protected:
    std::shared_ptr<TDXUITabBarItem> makeItem(int64_t index,
                                              const std::string& title = "strYumsg") {
        auto item = std::make_shared<TDXUITabBarItem>();
        item->mode = std::make_shared<TDXLModeTab>();
        item->mode->setTitle(title);
        item->mode->titleColorNor = "#ffffff";
        item->mode->titleColorSel = "#16a8ef";
        item->isDot = true;
        item->setIndex(index);
        return item;
    }
    // The icon and its badge label in a freshly drawn canvas.
    static std::pair<UIImageView*, UILabel*> iconAndBadge(UIView& canvas) {
        for (auto& v : canvas.subviews()) {
            auto icon = dynamic_cast<UIImageView*>(v.get());
            if (icon && !icon->subviews().empty())
                return {icon, dynamic_cast<UILabel*>(icon->subviews()[0].get())};
        }
        return {nullptr, nullptr};
    }
};

TEST_F(TabItemTest, BadgeShapeFollowsTheCount) {
    struct Case {
        int64_t count;
        bool hasNew;
        bool shown;
        const char* text;
        CGRect frame;
    } cases[] = {
        {0, false, false, "", CGRect(22, -2, 8, 8)},
        {0, true, true, "", CGRect(22, -2, 8, 8)},
        {5, false, true, "5", CGRect(22, -2, 18, 18)},
        {10, false, true, "10", CGRect(20, -2, 23, 18)},
        {98, false, true, "98", CGRect(20, -2, 23, 18)},
        {99, false, true, "99+", CGRect(18, -2, 31, 18)},
        {250, false, true, "99+", CGRect(18, -2, 31, 18)},
        {-1, false, true, "99+", CGRect(18, -2, 31, 18)},
    };
    auto item = makeItem(0);
    for (const auto& c : cases) {
        item->badgeCount = c.count;
        item->hasNew = c.hasNew;
        item->isDot = c.count == 0;
        auto canvas = item->canvas(false);
        auto [icon, badge] = iconAndBadge(*canvas);
        ASSERT_NE(badge, nullptr);
        EXPECT_EQ(icon->frame().origin.y, 15);
        EXPECT_EQ(!badge->isHidden(), c.shown) << c.count;
        EXPECT_EQ(badge->text(), c.text) << c.count;
        EXPECT_EQ(badge->frame(), c.frame) << c.count;
        EXPECT_EQ(badge->layer().cornerRadius, c.frame.size.height / 2) << c.count;
    }
}

TEST_F(TabItemTest, UntitledTabDrawsLowerIconAndOnlyADot) {
    auto item = makeItem(1, "");
    item->mode->titleReplace = "";
    item->badgeCount = 12;
    item->updateBadge();
    EXPECT_TRUE(item->isDot);
    auto canvas = item->canvas(true);
    auto [icon, badge] = iconAndBadge(*canvas);
    EXPECT_EQ(icon->frame().origin.y, 21);
    EXPECT_EQ(badge->frame(), CGRect(22, -2, 8, 8));
    EXPECT_FALSE(badge->isHidden());
    for (auto& v : canvas->subviews()) EXPECT_EQ(dynamic_cast<UILabel*>(v.get()), nullptr);
}

// The drawn item's bottom is the screen's bottom edge: the title ends inside the picture.
TEST_F(TabItemTest, TheTitleFitsAboveTheBottomEdgeOnEveryScreen) {
    for (const char* profile : {"320x568@2", "375x667@2", "414x736@3"}) {
        SCOPED_TRACE(profile);
        driver.reset();
        driver = std::make_unique<UITestDriver>(profile);
        TDXThemeConfig::sharedInstance().initStatic();
        auto item = makeItem(0);
        auto canvas = item->canvas(false);
        UILabel* title = nullptr;
        for (auto& v : canvas->subviews())
            if (auto* l = dynamic_cast<UILabel*>(v.get())) title = l;
        ASSERT_NE(title, nullptr);
        EXPECT_LE(title->frame().maxY(), TDXUITabBarItem::kCanvasHeight);
        // White title ink in the lowest 14 points, none on the last row of pixels.
        const UIImage& img = *item->image;
        auto inkInRow = [&](int y) {
            int n = 0;
            for (int x = 0; x < img.pixelWidth(); ++x) n += img.pixelColor(x, y).alpha > 0.1;
            return n;
        };
        int ink = 0;
        for (int y = img.pixelHeight() - int(14 * img.scale()); y < img.pixelHeight(); ++y)
            ink += inkInRow(y);
        EXPECT_GT(ink, 0);
        EXPECT_EQ(inkInRow(img.pixelHeight() - 1), 0);
    }
}

TEST_F(TabItemTest, CentreTabCarriesTheDecorationInBothStates) {
    for (bool selected : {false, true}) {
        auto canvas = makeItem(2)->canvas(selected);
        ASSERT_FALSE(canvas->subviews().empty());
        EXPECT_EQ(canvas->subviews()[0]->frame(), CGRect(14.5, 3, 51, 22));
    }
    EXPECT_NE(makeItem(1)->canvas(false)->subviews()[0]->frame(), CGRect(14.5, 3, 51, 22));
}

TEST_F(TabItemTest, DrawsOnlyWhenAsked) {
    auto item = makeItem(0);
    auto image = item->image;
    auto selected = item->selectedImage;
    ASSERT_NE(image, nullptr);
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(image->size(), CGSize(80, 54));
    item->badgeCount = 3;
    EXPECT_EQ(item->image, image);
    item->updateBadge();
    EXPECT_NE(item->image, image);
    EXPECT_FALSE(item->isDot);
}

TEST_F(TabItemTest, ReloadShowsTheVersionDotOnTheMeTabOnly) {
    TDXLoginAccount account;
    account.accountCode = 77;
    TDXClientEnv::setLoginAccount(account);
    auto settings = TDXAppSettings::sharedInstance();
    ASSERT_NE(settings, nullptr);
    settings->versionStatus = 1;
    auto me = makeItem(4);
    auto work = makeItem(1);
    for (auto& item : {me, work}) {
        item->badgeCount = 6;
        item->hasNew = true;
        item->reloadBadge();
        EXPECT_EQ(item->badgeCount, 0);
    }
    EXPECT_TRUE(me->hasNew);
    EXPECT_FALSE(work->hasNew);
    EXPECT_FALSE(iconAndBadge(*me->canvas(false)).second->isHidden());
    EXPECT_TRUE(iconAndBadge(*work->canvas(false)).second->isHidden());
}

}  // namespace
