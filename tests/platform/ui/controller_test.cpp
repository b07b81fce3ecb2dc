#include <gtest/gtest.h>

#include "platform/device/device.h"
#include "platform/graphics/context.h"
#include "platform/graphics/image.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITestDriver.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"

namespace pf {
namespace {

// A screen that writes each lifecycle call into a shared log.
class Screen : public UIViewController {
public:
    Screen(std::string name, std::vector<std::string>* log) : name_(std::move(name)), log_(log) {
        setTitle(name_);
    }
    void viewDidLoad() override {
        view()->setBackgroundColor(UIColor::whiteColor());
        auto l = std::make_shared<UILabel>(CGRect(20, 100, 200, 30));
        l->setText("screen " + name_);
        view()->addSubview(l);
        note("load");
    }
    void viewWillAppear(bool) override { note("willAppear"); }
    void viewDidAppear(bool) override { note("didAppear"); }
    void viewWillDisappear(bool) override { note("willDisappear"); }
    void viewDidDisappear(bool) override { note("didDisappear"); }

private:
    void note(const std::string& what) { log_->push_back(name_ + "." + what); }
    std::string name_;
    std::vector<std::string>* log_;
};

using Log = std::vector<std::string>;

class ControllerTest : public ::testing::Test {
protected:
    Log log;  // outlives the driver, whose teardown still tells screens they disappear
    UITestDriver driver;
    std::shared_ptr<Screen> screen(const std::string& n) {
        return std::make_shared<Screen>(n, &log);
    }
};

TEST_F(ControllerTest, PushAndPopRunTheLifecycleInOrderOnTheClock) {
    auto a = screen("A");
    auto nav = std::make_shared<UINavigationController>(a);
    driver.showRoot(nav);
    EXPECT_EQ(log, (Log{"A.load", "A.willAppear", "A.didAppear"}));
    log.clear();
    auto b = screen("B");
    nav->pushViewController(b, true);
    EXPECT_EQ(log, (Log{"B.load", "A.willDisappear", "B.willAppear"}));
    EXPECT_TRUE(nav->isTransitioning());
    driver.advance(0.2);
    EXPECT_EQ(log.size(), 3u);  // the slide is still running
    driver.settle();
    EXPECT_EQ(log,
              (Log{"B.load", "A.willDisappear", "B.willAppear", "A.didDisappear", "B.didAppear"}));
    EXPECT_EQ(a->view()->superview(), nullptr);
    EXPECT_EQ(nav->navigationBar().titleLabel()->text(), "B");
    EXPECT_TRUE(driver.isVisible(driver.findByText("screen B")));
    EXPECT_EQ(b->navigationController(), nav.get());

    log.clear();
    // The bar's back button pops.
    ASSERT_NE(nav->navigationBar().backButton(), nullptr);
    EXPECT_TRUE(driver.tap(nav->navigationBar().backButton()));
    driver.settle();
    EXPECT_EQ(log, (Log{"B.willDisappear", "A.willAppear", "B.didDisappear", "A.didAppear"}));
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    EXPECT_EQ(b->parentViewController(), nullptr);
}

TEST_F(ControllerTest, PopToRootAndSetStackSkipTheScreensBetween) {
    auto a = screen("A");
    auto nav = std::make_shared<UINavigationController>(a);
    driver.showRoot(nav);
    nav->pushViewController(screen("B"), false);
    nav->pushViewController(screen("C"), false);
    log.clear();
    auto popped = nav->popToRootViewController(false);
    EXPECT_EQ(popped.size(), 2u);
    EXPECT_EQ(log, (Log{"C.willDisappear", "A.willAppear", "C.didDisappear", "A.didAppear"}));
    log.clear();
    auto d = screen("D"), e = screen("E");
    nav->setViewControllers({d, e}, false);
    EXPECT_EQ(nav->topViewController(), e);
    EXPECT_EQ(a->parentViewController(), nullptr);
    EXPECT_EQ(log,
              (Log{"E.load", "A.willDisappear", "E.willAppear", "A.didDisappear", "E.didAppear"}));
    EXPECT_EQ(nav->navigationBar().backButton() != nullptr, true);
}

TEST_F(ControllerTest, EdgeSwipeBackPopsAndAShortSwipeCancels) {
    auto a = screen("A");
    auto nav = std::make_shared<UINavigationController>(a);
    driver.showRoot(nav);
    auto b = screen("B");
    nav->pushViewController(b, false);
    log.clear();
    driver.drag({5, 300}, {60, 300});  // not far enough, held still
    driver.settle();
    EXPECT_EQ(nav->topViewController(), b);
    EXPECT_EQ(log, (Log{"B.willDisappear", "A.willAppear", "A.willDisappear", "B.willAppear",
                        "A.didDisappear", "B.didAppear"}));
    log.clear();
    driver.swipe({5, 300}, {250, 300});
    driver.settle();
    EXPECT_EQ(nav->topViewController(), a);
    EXPECT_EQ(log, (Log{"B.willDisappear", "A.willAppear", "B.didDisappear", "A.didAppear"}));
    // A swipe from the middle needs the full-screen gesture, and a screen may refuse it.
    nav->pushViewController(b, false);
    driver.swipe({150, 300}, {350, 300});
    driver.settle();
    EXPECT_EQ(nav->topViewController(), b);
    nav->setFullScreenPopEnabled(true);
    b->allowsPopGesture = false;
    driver.swipe({150, 300}, {350, 300});
    driver.settle();
    EXPECT_EQ(nav->topViewController(), b);
    b->allowsPopGesture = true;
    driver.swipe({150, 300}, {350, 300});
    driver.settle();
    EXPECT_EQ(nav->topViewController(), a);
}

class TabDelegate : public UITabBarControllerDelegate {
public:
    bool allow = true;
    int told = 0;
    bool shouldSelectViewController(UITabBarController&, UIViewController&) override {
        return allow;
    }
    void didSelectViewController(UITabBarController&, UIViewController&) override { ++told; }
};

TEST_F(ControllerTest, TabBarSelectsThroughTheDelegateShowsBadgesAndHidesForPushedScreens) {
    auto tabs = std::make_shared<UITabBarController>();
    auto n1 = std::make_shared<UINavigationController>(screen("T1"));
    auto n2 = std::make_shared<UINavigationController>(screen("T2"));
    n1->tabBarItem()->title = "消息";
    n2->tabBarItem()->title = "我";
    tabs->setViewControllers({n1, n2});
    auto d = std::make_shared<TabDelegate>();
    tabs->delegate = d;
    driver.showRoot(tabs);
    EXPECT_EQ(log, (Log{"T1.load", "T1.willAppear", "T1.didAppear"}));
    log.clear();
    EXPECT_TRUE(driver.tap(driver.findByText("我")));
    EXPECT_EQ(tabs->selectedIndex(), 1u);
    EXPECT_EQ(d->told, 1);
    EXPECT_EQ(log, (Log{"T1.willDisappear", "T1.didDisappear", "T2.load", "T2.willAppear",
                        "T2.didAppear"}));
    d->allow = false;
    driver.tap(driver.findByText("消息"));
    EXPECT_EQ(tabs->selectedIndex(), 1u);

    n2->tabBarItem()->setBadgeValue("3");
    driver.runUntilIdle();
    auto pushed = screen("P");
    pushed->hidesBottomBarWhenPushed = true;
    n2->pushViewController(pushed, false);
    EXPECT_TRUE(tabs->tabBar().isHidden());
    n2->popViewController(false);
    EXPECT_FALSE(tabs->tabBar().isHidden());
}

// An item picture that carries its own title is taller than the 49-point bar: it must keep its
// bottom (the title) on screen and stand out above the bar instead, also when only the screen
// above the bar is redrawn.
TEST_F(ControllerTest, TabPictureTallerThanTheBarStandsOutAboveIt) {
    const UIColor red = UIColor::colorWithRGB255(255, 0, 0);
    UIGraphicsImageContext ic(CGSize(80, 54), true, 1);
    ic.context().setFillColor(red);
    ic.context().fillRect(CGRect(0, 0, 80, 54));
    auto tabs = std::make_shared<UITabBarController>();
    auto only = screen("T1");
    only->setTabBarItem(std::make_shared<UITabBarItem>("", ic.image(), nullptr));
    tabs->setViewControllers({only});
    driver.showRoot(tabs);
    driver.settle();
    CGRect screenBounds = UIScreen::mainScreen().bounds();
    CGFloat mid = screenBounds.midX(), bottom = screenBounds.size.height;
    CGFloat barTop = bottom - UITabBarController::kBarHeight;
    auto isRed = [](UIColor c) { return c.red > 0.9 && c.green < 0.1 && c.blue < 0.1; };
    EXPECT_TRUE(isRed(driver.colorAt({mid, bottom - 1})));
    EXPECT_TRUE(isRed(driver.colorAt({mid, barTop - 4})));
    EXPECT_FALSE(isRed(driver.colorAt({mid, barTop - 6})));

    CGRect above(0, barTop - 20, screenBounds.size.width, 20);
    UIGraphicsImageContext partial(screenBounds.size, true, 1);
    partial.context().setFillColor(UIColor::blackColor());
    partial.context().fillRect(screenBounds);
    partial.context().clipToRect(above);
    driver.window()->render(partial.context(), above);
    auto img = partial.image();
    ASSERT_TRUE(img);
    EXPECT_TRUE(isRed(img->pixelColor(int(mid), int(barTop - 4))));
}

TEST_F(ControllerTest, ModalPresentationCompletesWhenTheTransitionEnds) {
    auto a = screen("A");
    driver.showRoot(a);
    log.clear();
    auto m = screen("M");
    bool presented = false, dismissed = false;
    a->presentViewController(m, true, [&] { presented = true; });
    EXPECT_FALSE(presented);
    EXPECT_EQ(m->presentingViewController(), a.get());
    driver.advance(0.2);
    EXPECT_FALSE(presented);
    driver.settle();
    EXPECT_TRUE(presented);
    EXPECT_EQ(log,
              (Log{"M.load", "M.willAppear", "A.willDisappear", "M.didAppear", "A.didDisappear"}));
    log.clear();
    m->dismissViewController(true, [&] { dismissed = true; });
    driver.settle();
    EXPECT_TRUE(dismissed);
    EXPECT_EQ(log, (Log{"M.willDisappear", "A.willAppear", "M.didDisappear", "A.didAppear"}));
    EXPECT_EQ(a->presentedViewController(), nullptr);
    EXPECT_EQ(m->view()->superview(), nullptr);
}

TEST_F(ControllerTest, AlertWindowsSitAboveAndTheRootCanBeReplaced) {
    auto a = screen("A");
    auto w = driver.showRoot(a);
    auto alertRoot = std::make_shared<UIViewController>();
    auto alert = std::make_shared<UIWindow>();
    alert->setWindowLevel(UIWindowLevelAlert);
    alert->setRootViewController(alertRoot);
    auto button = std::make_shared<UIButton>(CGRect(100, 300, 100, 40));
    button->setTitle(std::string("确定"), UIControlStateNormal);
    alertRoot->view()->addSubview(button);
    alert->makeKeyAndVisible();
    // A normal window shown later still sits under the alert.
    auto later = std::make_shared<UIWindow>();
    later->setRootViewController(screen("L"));
    later->makeKeyAndVisible();
    auto windows = UIApplication::sharedApplication().windows();
    EXPECT_EQ(windows.back(), alert.get());
    EXPECT_TRUE(driver.hits(button.get()));
    EXPECT_EQ(UIApplication::sharedApplication().keyWindow(), later.get());
    later.reset();
    alert.reset();
    log.clear();
    auto b = screen("B");
    w->setRootViewController(b);
    EXPECT_EQ(log,
              (Log{"A.willDisappear", "A.didDisappear", "B.load", "B.willAppear", "B.didAppear"}));
    EXPECT_EQ(a->view()->superview(), nullptr);
}

class AppDelegate : public UIApplicationDelegate {
public:
    Log* log;
    explicit AppDelegate(Log* l) : log(l) {}
    bool didFinishLaunching(UIApplication&) override { return log->push_back("launch"), true; }
    void applicationDidBecomeActive(UIApplication&) override { log->push_back("active"); }
    void applicationWillResignActive(UIApplication&) override { log->push_back("resign"); }
    void applicationDidEnterBackground(UIApplication&) override { log->push_back("background"); }
    void applicationWillEnterForeground(UIApplication&) override { log->push_back("foreground"); }
};

TEST_F(ControllerTest, ApplicationLifecycleUrlsPasteboardAndScreenProfiles) {
    auto& app = UIApplication::sharedApplication();
    app.setDelegate(std::make_shared<AppDelegate>(&log));
    app.launch();
    app.enterBackground();
    app.enterForeground();
    EXPECT_EQ(log, (Log{"launch", "active", "resign", "background", "foreground", "active"}));
    EXPECT_TRUE(app.canOpenURL("tel://10086"));
    EXPECT_FALSE(app.canOpenURL("no scheme"));
    EXPECT_TRUE(app.openURL("tel://10086"));
    EXPECT_EQ(app.openedURLs(), (std::vector<std::string>{"tel://10086"}));
    UIPasteboard::generalPasteboard().setString("复制");
    EXPECT_EQ(UIPasteboard::generalPasteboard().string(), "复制");
    EXPECT_TRUE(UIScreen::selectProfile("414x736@3"));
    EXPECT_EQ(UIScreen::mainScreen().bounds().size, (CGSize{414, 736}));
    EXPECT_EQ(UIScreen::mainScreen().scale(), 3);
    EXPECT_FALSE(UIScreen::selectProfile("1x1@1"));
    EXPECT_EQ(UIScreen::mainScreen().scale(), 3);
}

TEST_F(ControllerTest, ScreenProfilesGiveTheModeInPixelsAndTheIdiom) {
    struct Case {
        const char* name;
        CGSize pixels;
        UIUserInterfaceIdiom idiom;
    };
    const Case cases[] = {
        {"320x480@2", {640, 960}, UIUserInterfaceIdiom::Phone},
        {"320x568@2", {640, 1136}, UIUserInterfaceIdiom::Phone},
        {"414x736@3", {1242, 2208}, UIUserInterfaceIdiom::Phone},
        {"768x1024@2", {1536, 2048}, UIUserInterfaceIdiom::Pad},
    };
    auto& device = UIDevice::currentDevice();
    for (const auto& c : cases) {
        ASSERT_TRUE(UIScreen::selectProfile(c.name)) << c.name;
        EXPECT_EQ(UIScreen::mainScreen().currentMode().size, c.pixels) << c.name;
        EXPECT_EQ(device.userInterfaceIdiom(), c.idiom) << c.name;
    }
    EXPECT_GT(UIScreen::mainScreen().bounds().size.width, 414);
    // The idiom can be set on its own, until the next profile is chosen.
    device.setUserInterfaceIdiom(UIUserInterfaceIdiom::Phone);
    EXPECT_EQ(device.userInterfaceIdiom(), UIUserInterfaceIdiom::Phone);
    UIScreen::selectProfile("320x480@2");
    device.setUserInterfaceIdiom(UIUserInterfaceIdiom::Pad);
    EXPECT_EQ(UIScreen::mainScreen().bounds().size, (CGSize{320, 480}));
    EXPECT_EQ(device.userInterfaceIdiom(), UIUserInterfaceIdiom::Pad);
    UIScreen::selectProfile("375x667@2");
    EXPECT_EQ(device.userInterfaceIdiom(), UIUserInterfaceIdiom::Phone);
}

// The phone's facts have one owner: what the device stand-in holds is what UIDevice reports.
TEST(UIDeviceTest, ReportsTheDeviceStandInsNameAndSystemVersion) {
    Device::reset();
    EXPECT_EQ(UIDevice::currentDevice().systemVersion(), "9.0");
    EXPECT_EQ(UIDevice::currentDevice().name(), Device::name());
    Device::setSystemVersion("10.3");
    Device::setName("小明的手机");
    EXPECT_EQ(UIDevice::currentDevice().systemVersion(), "10.3");
    EXPECT_EQ(UIDevice::currentDevice().name(), "小明的手机");
    Device::reset();
}

}  // namespace
}  // namespace pf
