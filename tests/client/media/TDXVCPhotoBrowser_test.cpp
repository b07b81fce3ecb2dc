// The album picture browser: the counter and size texts, choosing within the limit, the full-size
// mark, one hand-over on send, leaving by back, and pictures whose data is not on the device.
#include "client/media/browser/TDXVCPhotoBrowser.h"

#include <gtest/gtest.h>

#include "client/shell/TDXNavigationController.h"
#include "client/widgets/TDXHUD.h"
#include "platform/base/files.h"
#include "platform/graphics/image.h"
#include "platform/ui/UILabel.h"
#include "tests/client/media/MediaFixture.h"

namespace {

struct Receiver : TDXPhotoListDelegate {
    std::vector<PhotoList> sent;
    void sendImages(const PhotoList& images) override { sent.push_back(images); }
};

class PhotoBrowserTest : public MediaTest {
protected:
    void SetUp() override {
        MediaTest::SetUp();
        opener = std::make_shared<pf::UIViewController>();
        driver->showRoot(opener);
        receiver = std::make_shared<Receiver>();
    }
    void TearDown() override {
        if (browser) browser->cleanSelf();
        MediaTest::TearDown();
    }
    // Presents the browser as the only screen of a new navigation stack, as the sheet does.
    void open(const PhotoList& list, int64_t at, int64_t maxSelect, bool fromPreview = false) {
        browser = std::make_shared<TDXVCPhotoBrowser>();
        browser->maxSelect = maxSelect;
        browser->currentPhotoIndex = at;
        browser->delegate = receiver;
        browser->isFromPreview = fromPreview;
        (fromPreview ? browser->mArrFilted : browser->mArrData) = dataList(list);
        nav = TDXNavigationController::withRoot(browser);
        opener->presentViewController(nav, false);
        settle();
    }
    std::string hudText() {
        advance(0.3);
        return TDXHUD::isVisible() ? TDXHUD::sharedView()->stringLabel()->text() : std::string();
    }
    PhotoList pictures(int n) {
        for (int i = 0; i < n; ++i) addPicture("p" + std::to_string(i) + ".png", 60, 40 + i);
        return records();
    }

    std::shared_ptr<pf::UIViewController> opener;
    std::shared_ptr<Receiver> receiver;
    std::shared_ptr<TDXVCPhotoBrowser> browser;
    std::shared_ptr<pf::UINavigationController> nav;
};

TEST_F(PhotoBrowserTest, OpensAtTheGivenPageAndFollowsASwipe) {
    auto list = pictures(10);
    open(list, 5, 9);
    EXPECT_EQ(browser->lblTitle()->text(), "6/10");
    EXPECT_EQ(browser->btnSend()->currentTitle(), "发送");
    EXPECT_FALSE(browser->btnSend()->isEnabled());
    snapshot("tdx_photo_browser");

    driver->swipe({300, 300}, {60, 300});
    settle();
    EXPECT_EQ(browser->currentPhotoIndex, 6);
    EXPECT_EQ(browser->lblTitle()->text(), "7/10");
}

TEST_F(PhotoBrowserTest, SizeTextsSwitchToMegabytesAboveOneThousandTwentyFourKilobytes) {
    struct Case {
        int64_t bytes;
        bool video;
        const char* text;
    } cases[] = {{1049599, false, "1024KB"},
                 {1049600, false, "1.00MB"},
                 {1049600, true, "1.0MB"},
                 {2048, false, "2KB"},
                 {0, true, "0KB"}};
    for (const auto& c : cases)
        EXPECT_EQ(TDXVCPhotoBrowser::sizeText(c.bytes, c.video), c.text) << c.bytes;
}

TEST_F(PhotoBrowserTest, ChoosingStopsAtTheLimitWithItsMessage) {
    auto list = pictures(4);
    for (int i = 0; i < 3; ++i) list[size_t(i)]->isSelected = true;
    open(list, 3, 3);
    EXPECT_EQ(browser->btnSend()->currentTitle(), "发送 (3)");
    browser->selectClick();
    EXPECT_EQ(hudText(), "图片不能超过3张");
    EXPECT_FALSE(list[3]->isSelected);
    EXPECT_EQ(browser->selectedCount(), 3u);
    // The full-size mark at the limit only tells the same.
    advance(6);  // the message goes by itself
    browser->originClick();
    EXPECT_EQ(hudText(), "图片不能超过3张");
    EXPECT_FALSE(list[3]->isOrigin);
}

TEST_F(PhotoBrowserTest, AVideoListSpeaksOfVideos) {
    addFilm("a.mp4");
    addFilm("b.mp4");
    auto list = records(pf::ALAssetsFilter::AllVideos);
    ASSERT_EQ(list.size(), 2u);
    list[0]->isSelected = true;
    open(list, 1, 1);
    EXPECT_TRUE(browser->btnIsOrigin()->isHidden());
    EXPECT_EQ(browser->lblImageSize()->text().rfind("视频大小：", 0), 0u);
    browser->selectClick();
    EXPECT_EQ(hudText(), "视频不能超过1个");
}

TEST_F(PhotoBrowserTest, TheFullSizeMarkChoosesAndUnchoosingClearsIt) {
    auto list = pictures(2);
    open(list, 0, 9);
    browser->originClick();
    EXPECT_TRUE(list[0]->isSelected);
    EXPECT_TRUE(list[0]->isOrigin);
    EXPECT_EQ(list[0]->md5.size(), 32u);
    EXPECT_EQ(browser->lblImageSize()->text().front(), '(');
    EXPECT_EQ(browser->btnSend()->currentTitle(), "发送 (1)");

    browser->selectClick();  // un-choose
    EXPECT_FALSE(list[0]->isSelected);
    EXPECT_FALSE(list[0]->isOrigin);
    browser->selectClick();  // choose again: unmarked
    EXPECT_TRUE(list[0]->isSelected);
    EXPECT_FALSE(list[0]->isOrigin);
    browser->updateNavigation();
    EXPECT_EQ(browser->lblImageSize()->text(), "");
}

TEST_F(PhotoBrowserTest, SendHandsTheChosenOverOnceInListOrderAndClosesTheStack) {
    auto list = pictures(3);
    list[2]->isSelected = true;
    list[0]->isSelected = true;
    open(list, 1, 9);
    browser->sendClick();
    browser->sendClick();
    settle();
    ASSERT_EQ(receiver->sent.size(), 1u);
    ASSERT_EQ(receiver->sent[0].size(), 2u);
    EXPECT_EQ(receiver->sent[0][0], list[0]);
    EXPECT_EQ(receiver->sent[0][1], list[2]);
    EXPECT_FALSE(opener->presentedViewController());
}

TEST_F(PhotoBrowserTest, BackAsTheOnlyScreenClosesTheWholeStackAndKeepsTheChoices) {
    auto list = pictures(2);
    open(list, 0, 9, true);
    browser->selectClick();
    browser->pushBack();
    settle();
    EXPECT_FALSE(opener->presentedViewController());
    EXPECT_TRUE(list[0]->isSelected);
    EXPECT_TRUE(receiver->sent.empty());
}

TEST_F(PhotoBrowserTest, APictureWhoseDataIsNotOnTheDeviceCannotBeChosen) {
    auto list = pictures(2);
    ASSERT_TRUE(pf::removeTree(list[0]->asset->phAsset().localIdentifier));
    open(list, 0, 9);
    browser->selectClick();
    EXPECT_EQ(hudText(), "图片未从iCloud同步");
    EXPECT_FALSE(list[0]->isSelected);
    EXPECT_EQ(browser->selectedCount(), 0u);
}

TEST_F(PhotoBrowserTest, VeryTallNeighboursAreCachedWhole) {
    addPicture("tall.png", 100, 300);
    addPicture("wide.png", 1000, 500);
    auto list = records();
    open(list, 0, 9);
    driver->runUntilIdle();
    auto tall = browser->cache()->objectForKey(list[1]->asset->defaultRepresentation()->url());
    ASSERT_TRUE(tall);
    EXPECT_EQ(tall->pixelHeight(), 300);
    auto wide = browser->cache()->objectForKey(list[0]->asset->defaultRepresentation()->url());
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->pixelWidth(), 750);  // the screen's width in pixels
}

}  // namespace
