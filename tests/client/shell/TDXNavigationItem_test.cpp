#include "client/shell/TDXNavigationItem.h"

#include <filesystem>
#include <fstream>

#include "client/core/TDXClientEnv.h"
#include "client/core/TDXDataText.h"
#include "client/shell/TDXNavButton.h"
#include "client/shell/TDXVCMain.h"
#include "client/shell/tabbar/TDXLModeTab.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIWindow.h"
#include "tests/client/shell/ShellFixture.h"

namespace {

using NavItemTest = ShellTest;
namespace NI = TDXNavigationItem;

TEST_F(NavItemTest, FirstTitleIsBuiltAtOnceLaterOnesAfterTheDelayLastWins) {
    pf::UINavigationItem item;
    NI::setLoading(item, true);
    EXPECT_TRUE(NI::isLoading(item)) << "the flag is kept before any title";
    NI::setNewTitle(item, std::string("一"));
    ASSERT_NE(item.titleView, nullptr);
    EXPECT_EQ(item.title, "一");
    auto* spinner =
        dynamic_cast<pf::UIActivityIndicatorView*>(item.titleView->viewWithTag(NI::kTagSpinner));
    ASSERT_NE(spinner, nullptr);
    EXPECT_TRUE(spinner->isAnimating()) << "the first title shows the spinner asked for earlier";

    NI::setNewTitle(item, std::string("二"));
    NI::setNewTitle(item, std::string("三"));
    EXPECT_EQ(item.title, "一");
    advance(0.41);
    EXPECT_EQ(item.title, "三");
}

TEST_F(NavItemTest, EmptyTitleCentresTheSpinner) {
    pf::UINavigationItem item;
    NI::setNewTitle(item, std::string());
    auto* spinner = item.titleView->viewWithTag(NI::kTagSpinner);
    ASSERT_NE(spinner, nullptr);
    double A = NI::titleWidthForBuild(item);
    EXPECT_DOUBLE_EQ(spinner->center().x, A / 2);
    EXPECT_DOUBLE_EQ(spinner->center().y, 15);
    EXPECT_DOUBLE_EQ(A, 375 - 50) << "no bar items: screen width less the margin";
}

TEST_F(NavItemTest, ButtonLayoutsByPositionTitleAndImage) {
    struct Case {
        uint8_t position;
        bool back;
        bool title;
        bool image;
        double imageX;
        double labelX;
    };
    const Case cases[] = {
        {0, true, true, true, -10, 3.5},
        {0, true, true, false, 0, -5},
        {0, false, false, true, -5, 0},
        {1, false, true, false, 0, 5},
    };
    for (const auto& c : cases) {
        TDXNavButtonConfig cfg;
        cfg.isBack = c.back;
        if (c.title) cfg.title = std::string("返回");
        if (c.image) cfg.imgName = std::string("ic_navi_back");
        TDXNavButton b(pf::CGRect(0, 0, 40, 44), c.position, cfg);
        EXPECT_DOUBLE_EQ(b.frame_Image().origin.x, c.imageX)
            << int(c.position) << c.title << c.image;
        EXPECT_DOUBLE_EQ(b.frame_Label().origin.x, c.labelX)
            << int(c.position) << c.title << c.image;
    }
    pf::UINavigationItem item;
    NI::setItemWithTarget(
        item, false, [] {}, std::string("完成"), std::nullopt);
    ASSERT_NE(NI::rightView(item), nullptr);
    EXPECT_DOUBLE_EQ(NI::rightView(item)->frame().size.width, 80)
        << "a title without image is 80 wide";
    EXPECT_EQ(NI::rightView(item)->tag(), 0);
    NI::setItemWithTarget(
        item, true, [] {}, std::nullopt, std::string("ic_navi_back"));
    EXPECT_EQ(NI::leftView(item)->tag(), NI::kTagLeftButton);
    EXPECT_DOUBLE_EQ(NI::titleWidthForBuild(item), 375 - 2 * 80 - 50);
}

TEST_F(NavItemTest, BarFindsTheButtonNearATouch) {
    TDXNavbar bar;
    bar.setFrame(pf::CGRect(0, 0, 375, 64));
    auto button = std::make_shared<pf::UIButton>(pf::CGRect(300, 24, 60, 40));
    bar.addSubview(button);
    EXPECT_EQ(bar.buttonNear(pf::CGPoint(298, 20), &bar), button.get())
        << "within 5 points of the button";
    EXPECT_EQ(bar.buttonNear(pf::CGPoint(100, 20), &bar), nullptr);
    bar.setBgColorStr("#102030");
    EXPECT_EQ(bar.bgColorStr(), "#102030");
}

TEST(TabList, SimpleListIsBuiltAnewEachTime) {
    auto a = TDXLModeTab::getTabSimple();
    auto b = TDXLModeTab::getTabSimple();
    ASSERT_EQ(a.size(), 6u);
    EXPECT_EQ(a[0]->titleKey, "strYumsg");
    EXPECT_TRUE(a[2]->isBranch);
    EXPECT_EQ(a[2]->titleColorSel, "#ff9800");
    EXPECT_EQ(a[5]->titleColorNor, "#f8f8f8");
    a[1]->titleReplace = std::string();
    EXPECT_EQ(a[1]->title(), "") << "an empty replacement reads back empty";
    EXPECT_FALSE(b[1]->titleReplace);
}

TEST(MainTabs, CentreTabByEdition) {
    EXPECT_EQ(TDXVCMain::centerClassName(true, 3, false), "TDXVCWeb");
    EXPECT_EQ(TDXVCMain::centerClassName(true, 4, false), "TDXVCHot");
    EXPECT_EQ(TDXVCMain::centerClassName(true, 5, false), "TDXVCGirdQuit");
    EXPECT_EQ(TDXVCMain::centerClassName(false, 3, true), "TDXVCZoneLive");
    EXPECT_EQ(TDXVCMain::centerClassName(true, 3, true), "TDXVCWeb");
}

}  // namespace

namespace {

using TabConfigTest = ShellTest;

TEST_F(TabConfigTest, ConfigFileIsWrittenWhenMissingAndReadAsItStands) {
    TDXLoginAccount acc;
    acc.accountCode = 55;
    TDXClientEnv::setLoginAccount(acc);
    TDXLModeTab probe;
    std::string file = probe.fileNameConfig_Full();
    ASSERT_FALSE(file.empty());
    auto list = TDXLModeTab::getTabConfig();
    ASSERT_EQ(list.size(), 6u);
    EXPECT_EQ(list[0]->titleKey, "strMirel");
    ASSERT_TRUE(std::filesystem::exists(file));
    std::ofstream(file, std::ios::trunc) << R"([{"title":"x","iconNameNor":"a"}])";
    auto read = TDXLModeTab::getTabConfig();
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0]->titleKey, "x");
    EXPECT_EQ(read[0]->iconNameNor, "a");
}

}  // namespace

namespace {

class RecordingBar : public TDXNavbar {
public:
    int cancelled = 0;
    void touchesCancelled(const pf::UITouchSet& t, pf::UIEvent* e) override {
        ++cancelled;
        TDXNavbar::touchesCancelled(t, e);
    }
};

TEST(NavBar, LowTouchesFireTheNearButtonAndAreCancelled) {
    auto bar = std::make_shared<RecordingBar>();
    bar->setFrame(pf::CGRect(0, 0, 375, 64));
    auto button = std::make_shared<pf::UIButton>(pf::CGRect(300, 24, 60, 40));
    int pressed = 0;
    button->addAction(pf::UIControlEventTouchUpInside, [&](pf::UIControl&) { ++pressed; });
    bar->addSubview(button);
    for (double y : {40.0, 20.0}) {
        pf::UITouch touch;
        touch.phase = pf::UITouchPhase::Ended;
        touch.windowLocation = pf::CGPoint(298, y);
        touch.view = bar;
        bar->touchesEnded({&touch}, nullptr);
    }
    EXPECT_EQ(pressed, 2);
    EXPECT_EQ(bar->cancelled, 1) << "only the touch at 35 points or lower is cancelled";
}

}  // namespace
