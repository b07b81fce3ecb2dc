// The zoomable page: fitting to the screen's width with its zoom limits, the read size of
// library pictures, taps told apart by time, and a library film that plays behind its badge.
#include "client/media/browser/TDXPhotoView.h"

#include <gtest/gtest.h>

#include "platform/graphics/image.h"
#include "platform/media/video/AVPlayer.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"
#include "tests/client/media/MediaFixture.h"

namespace {

struct Taps : TDXPhotoViewDelegate {
    int single = 0, longPress = 0;
    void photoViewSigleTap(TDXPhotoView&) override { ++single; }
    void photoViewLongTap(TDXPhotoView&) override { ++longPress; }
};

class PhotoViewTest : public MediaTest {
protected:
    void SetUp() override {
        MediaTest::SetUp();
        driver.reset();
        driver = std::make_unique<pf::UITestDriver>("320x568@2");
        page = TDXPhotoView::initWithFrame({0, 0, 320, 568});
        taps = std::make_shared<Taps>();
        page->photoViewDelegate = taps;
        auto host = std::make_shared<pf::UIViewController>();
        driver->showRoot(host);
        host->view()->addSubview(page);
    }
    void show(double w, double h) {
        auto p = std::make_shared<TDXImageViewPhoto>();
        p->image = pf::UIImage::imageWithColor(pf::UIColor::greenColor(), {w, h});
        page->setPhoto(p);
    }
    std::shared_ptr<TDXPhotoView> page;
    std::shared_ptr<Taps> taps;
};

TEST_F(PhotoViewTest, FitsPicturesToTheScreenWidthWithTheirZoomLimits) {
    struct Case {
        double w, h;
        pf::CGRect frame;
        double minZoom;
    } cases[] = {
        {640, 400, {0, 184, 320, 200}, 1.0},
        {100, 100, {0, 124, 320, 320}, 0.5},  // never below half the screen
        {240, 120, {0, 204, 320, 160}, 0.75},
        {320, 1000, {0, 0, 320, 1000}, 1.0},  // tall pictures start at the top
        {0, 50, {0, 284, 0, 0}, 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.w);
        show(c.w, c.h);
        EXPECT_EQ(page->mImageView()->frame(), c.frame);
        EXPECT_EQ(page->contentSize(), c.frame.size);
        EXPECT_DOUBLE_EQ(page->minimumZoomScale, c.minZoom);
        EXPECT_DOUBLE_EQ(page->maximumZoomScale, 1.5);
        EXPECT_TRUE(page->btnPlay()->isHidden());
    }
}

TEST_F(PhotoViewTest, VeryTallOrShapelessLibraryPicturesAreReadWhole) {
    struct Case {
        pf::CGSize d;
        bool whole;
    } cases[] = {{{1000, 3000}, true}, {{1000, 2999}, false}, {{0, 0}, false}, {{0, 10}, true}};
    for (const auto& c : cases)
        EXPECT_EQ(TDXPhotoView::wantsFullResolution(c.d), c.whole)
            << c.d.width << "x" << c.d.height;
}

TEST_F(PhotoViewTest, ASingleTapIsToldLateAndADoubleTapZoomsInstead) {
    show(640, 400);
    ASSERT_TRUE(driver->tap(page.get()));
    driver->advance(0.2);
    EXPECT_EQ(taps->single, 0);
    driver->advance(0.2);
    EXPECT_EQ(taps->single, 1);

    ASSERT_TRUE(driver->tap(page.get()));
    driver->advance(0.05);
    ASSERT_TRUE(driver->tap(page.get()));
    driver->advance(1);
    EXPECT_EQ(taps->single, 1);
    EXPECT_DOUBLE_EQ(page->zoomScale(), 1.5);
    // At the largest scale a double tap goes back to the smallest.
    ASSERT_TRUE(driver->tap(page.get()));
    driver->advance(0.05);
    ASSERT_TRUE(driver->tap(page.get()));
    driver->advance(1);
    EXPECT_DOUBLE_EQ(page->zoomScale(), 1.0);
    EXPECT_EQ(taps->single, 1);

    ASSERT_TRUE(driver->longPress(page.get(), 2.0));
    EXPECT_EQ(taps->longPress, 1);
}

TEST_F(PhotoViewTest, ShowsTheDefaultPictureByNameAndTheImageWithoutUrl) {
    auto p = std::make_shared<TDXImageViewPhoto>();
    p->image = pf::UIImage::imageWithColor(pf::UIColor::redColor(), {64, 32});
    page->setPhoto(p);
    EXPECT_EQ(page->mImageView()->image(), p->image);
    p->url = TDXImageViewPhoto::kDefaultImageName;
    page->setPhoto(p);
    EXPECT_NE(page->mImageView()->image(), p->image);
}

TEST_F(PhotoViewTest, ALibraryFilmPlaysBehindItsBadgeAndReturnsToItsStart) {
    addFilm("film.mp4");
    auto list = records();
    ASSERT_EQ(list.size(), 1u);
    auto p = std::make_shared<TDXImageViewPhoto>();
    p->asset = list[0]->asset;
    page->setPhoto(p);
    ASSERT_TRUE(page->player());
    EXPECT_FALSE(page->btnPlay()->isHidden());
    EXPECT_DOUBLE_EQ(page->maximumZoomScale, 1.0);

    ASSERT_TRUE(driver->tap(page->btnPlay()));
    EXPECT_TRUE(page->btnPlay()->isHidden());
    EXPECT_TRUE(page->player()->isPlaying());
    // A tap on the playing film is the owner's single tap, not a pause.
    ASSERT_TRUE(driver->tapAt({20, 20}));
    driver->advance(0.4);
    EXPECT_EQ(taps->single, 1);
    EXPECT_TRUE(page->player()->isPlaying());

    driver->advance(2);
    EXPECT_FALSE(page->btnPlay()->isHidden());
    EXPECT_LT(page->player()->currentTime(), 0.01);

    page->cleanView();
    EXPECT_FALSE(page->player());
    EXPECT_FALSE(page->photo());
}

}  // namespace
