#include "app/app_start.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "client/core/TDXDataText.h"
#include "client/core/TDXRichText.h"
#include "client/core/TDXRichTextView.h"
#include "platform/base/approot.h"
#include "platform/graphics/image.h"
#include "platform/ui/UITestDriver.h"
#include "platform/ui/render.h"

namespace {

namespace fs = std::filesystem;

class AppStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("tdx_app_start_" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
        pf::setAppRoot(root.string());
        TDXAppStart::install();
    }
    void TearDown() override {
        TDXRichTextExpression::expPlistLoader() = nullptr;
        TDXRichTextExpression::imageDrawer() = nullptr;
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    pf::UITestDriver driver;
    fs::path root;
};

// A sticker code in a text shows as the sticker's picture once the app has started.
TEST_F(AppStartTest, StickerCodesInATextBecomePictures) {
    TDXRunList runs;
    EXPECT_EQ(TDXRichTextExpression::analyzeText("a[微笑]b", runs), "a b");
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0]->originalText, "df1");

    auto text = TDXDataText::initWithText("a[微笑]b");
    auto view = TDXRichTextView::initWithTDXDataText(text, nullptr, {0, 0, 200, 40});
    auto shot = pf::renderViewToImage(*view, 2);
    ASSERT_TRUE(shot);
    // The stand-in sticker is a yellow face; plain text draws no yellow.
    int yellow = 0;
    for (int y = 0; y < shot->pixelHeight(); ++y)
        for (int x = 0; x < shot->pixelWidth(); ++x) {
            pf::UIColor c = shot->pixelColor(x, y);
            if (c.alpha > 0.9 && c.red > 0.9 && c.green > 0.75 && c.blue < 0.3) ++yellow;
        }
    EXPECT_GT(yellow, 20);
}

}  // namespace
