// The full-screen image browser: the counter, deleting pages with the deleted picture's own
// identity, closing with the last page or a tap, and the full-size button of a message whose
// full-size picture is on the server.
#include "client/media/browser/TDXVCImageBrowser.h"

#include <gtest/gtest.h>

#include "client/core/TDXClientEnv.h"
#include "client/messages/model/TDXDataMedia.h"
#include "client/messages/model/TDXDataMsg.h"
#include "engine/bridge/TDEngineNames.h"
#include "platform/graphics/image.h"
#include "platform/ui/UILabel.h"
#include "tests/client/media/MediaFixture.h"

namespace {

class ImageBrowserTest : public MediaTest {
protected:
    void SetUp() override {
        MediaTest::SetUp();
        root = std::make_shared<pf::UIViewController>();
        driver->showRoot(root);
        browser = std::make_shared<TDXVCImageBrowser>();
    }
    void TearDown() override {
        browser->cleanSelf();
        MediaTest::TearDown();
    }
    static std::shared_ptr<pf::UIImage> colour(double r, double g, double b) {
        return pf::UIImage::imageWithColor(pf::UIColor{r, g, b, 1}, {40, 30});
    }
    std::shared_ptr<pf::UIViewController> root;
    std::shared_ptr<TDXVCImageBrowser> browser;
};

TEST_F(ImageBrowserTest, DeletingReportsEachPagesOwnPictureAndTheLastPageCloses) {
    browser->images = {colour(1, 0, 0), colour(0, 1, 0), colour(0, 0, 1)};
    const auto md5 = [&](size_t i) {
        return TDXDataMedia::getMediaMD5(browser->images[i]->jpegData(1.0));
    };
    const std::string red = md5(0), green = md5(1), blue = md5(2);
    std::vector<std::pair<int64_t, std::string>> deleted;
    browser->isCanBeDeleted = true;
    browser->currentPhotoIndex = 2;
    browser->deleteBlockWithMd5 = [&](int64_t i, const std::string& m) {
        deleted.emplace_back(i, m);
    };
    browser->show();
    settle();
    EXPECT_EQ(browser->lblPage()->text(), "3/3");
    snapshot("tdx_image_browser");

    ASSERT_TRUE(driver->tap(browser->btnDelete()));
    EXPECT_EQ(browser->lblPage()->text(), "2/2");
    browser->swipeView()->scrollToItemAtIndex(0, 0);
    browser->deleteClick();  // the first page: red
    browser->deleteClick();  // now the only page: green, not the element left at index 0
    settle();
    const std::vector<std::pair<int64_t, std::string>> expected{{2, blue}, {0, red}, {0, green}};
    EXPECT_EQ(deleted, expected);
    EXPECT_FALSE(browser->view()->superview());
    EXPECT_FALSE(browser->parentViewController());
}

TEST_F(ImageBrowserTest, ASingleTapClosesWithAFade) {
    browser->images = {colour(1, 1, 0)};
    browser->show();
    settle();
    ASSERT_TRUE(driver->tapAt({180, 300}));
    advance(0.35);
    EXPECT_TRUE(browser->view()->superview());
    advance(0.5);
    EXPECT_FALSE(browser->view()->superview());
}

TEST_F(ImageBrowserTest, AMessageWithAFullSizePictureOnTheServerOffersAndPullsIt) {
    TDXLoginAccount account;
    account.accountCode = 1001;
    TDXClientEnv::setLoginAccount(account);
    TDXClientEnv::setOffline(false);
    auto msg = TDXData::init<TDXDataMsg>();
    msg->msgCode = 77;
    auto media = TDXDataMedia::initWithMediaClass(TDXDataMedia::kPicture, 0);
    auto jpeg = colour(0, 0.5, 1)->jpegData(0.9);
    media->mediaData = std::make_shared<const TDXBytes>(jpeg.begin(), jpeg.end());
    media->hasRaw = true;
    msg->setMedia(media);
    browser->mArrData = std::make_shared<std::vector<std::shared_ptr<TDXData>>>(
        std::vector<std::shared_ptr<TDXData>>{msg});
    browser->show();
    settle();
    EXPECT_EQ(browser->pageAt(0)->code, 77u);
    EXPECT_EQ(browser->pageAt(0)->image->pixelWidth(), 40);
    ASSERT_FALSE(browser->btnRaw()->isHidden());
    const size_t before = engine->count(_Cmd_Msg_Get_Media);
    ASSERT_TRUE(driver->tap(browser->btnRaw()));
    driver->runUntilIdle();
    EXPECT_EQ(engine->count(_Cmd_Msg_Get_Media), before + 1);
    EXPECT_TRUE(browser->btnRaw()->isHidden());
}

}  // namespace
