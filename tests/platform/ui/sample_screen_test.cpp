#include "bench/ui/sample_screen.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/graphics/image.h"
#include "platform/ui/UITestDriver.h"
#include "platform/ui/UIWindow.h"
#include "tests/platform/base/temp_dir.h"

namespace pf {
namespace {

// Renders the main message screen headless; the PNG is kept for a person to look at only when
// TIDEMAR_SNAPSHOT_DIR names a folder, as with the other snapshots.
TEST(SampleScreenTest, MessageListRendersHeadlessToAPng) {
    UITestDriver driver;
    auto main = sample::makeMainScreen(30);
    driver.showRoot(main);
    driver.settle();
    EXPECT_TRUE(driver.isVisible(driver.findByText("老张")));
    EXPECT_TRUE(driver.isVisible(driver.findByText("消息")));
    TempDir scratch;
    const char* dir = std::getenv("TIDEMAR_SNAPSHOT_DIR");
    std::string path = (dir ? std::string(dir) : scratch.path) + "/sample_screen.png";
    ASSERT_TRUE(driver.snapshot(path));
    auto img = UIImage::imageWithContentsOfFile(path);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->pixelWidth(), 750);
    EXPECT_EQ(img->pixelHeight(), 1334);
    // The light tab bar is drawn along the bottom.
    UIColor bar = img->pixelColor(375, 1334 - 20);
    EXPECT_GT(bar.red, 0.9);
}

}  // namespace
}  // namespace pf
