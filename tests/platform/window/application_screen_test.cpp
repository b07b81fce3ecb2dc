#include "platform/window/application_screen.h"

#include <gtest/gtest.h>

#include "platform/graphics/image.h"
#include "platform/ui/UITestDriver.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"
#include "platform/window/headless.h"

namespace pf {
namespace {

// Records the touches that reach it through hit-testing.
class TouchRecorder : public UIView {
public:
    using UIView::UIView;
    int began = 0, ended = 0;
    void touchesBegan(const UITouchSet&, UIEvent*) override { ++began; }
    void touchesEnded(const UITouchSet&, UIEvent*) override { ++ended; }
};

TEST(ApplicationScreen, DrawsTheAppsWindowsAndRoutesTouches) {
    UITestDriver driver("414x736@3");
    auto vc = std::make_shared<UIViewController>();
    driver.showRoot(vc);
    vc->view()->setBackgroundColor(UIColor::whiteColor());
    auto box = std::make_shared<TouchRecorder>(CGRect(20, 100, 50, 50));
    box->setBackgroundColor(UIColor::blueColor());
    vc->view()->addSubview(box);

    ApplicationScreen screen;
    EXPECT_EQ(screen.screenSize(), (CGSize{414, 736}));
    EXPECT_EQ(screen.screenScale(), 3);
    EXPECT_TRUE(screen.needsDisplay());
    auto img = renderScreen(screen);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->pixelWidth(), 1242);
    EXPECT_EQ(img->pixelColor(45 * 3, 125 * 3), UIColor::blueColor());
    EXPECT_EQ(img->pixelColor(200 * 3, 400 * 3), UIColor::whiteColor());
    EXPECT_EQ(screenFrameOfView(*box), CGRect(20, 100, 50, 50));

    std::string path = ::testing::TempDir() + "/window.png";
    ASSERT_TRUE(renderWindowToPNG(*driver.window(), path));
    auto shot = UIImage::imageWithContentsOfFile(path);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->pixelWidth(), 1242);
    EXPECT_EQ(shot->pixelColor(45 * 3, 125 * 3), UIColor::blueColor());

    screen.touch(ScreenTouchPhase::Began, {30, 110}, 0);
    screen.touch(ScreenTouchPhase::Ended, {30, 110}, 0);
    driver.runUntilIdle();
    EXPECT_EQ(box->began, 1);
    EXPECT_EQ(box->ended, 1);
    screen.touch(ScreenTouchPhase::Began, {300, 300}, 0);  // elsewhere
    screen.touch(ScreenTouchPhase::Ended, {300, 300}, 0);
    EXPECT_EQ(box->began, 1);
}

}  // namespace
}  // namespace pf
