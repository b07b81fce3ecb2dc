// The album list and the album picture grid: albums of the asked kind, the grid's columns and
// texts, choosing within the limit and in grid order, preview over a fixed copy, one hand-over
// per pick, cropping and the full-resolution pick, and the first scroll kept within the content.
#include "client/media/picker/TDXVCPhotoListDetail.h"

#include <gtest/gtest.h>

#include "client/media/TDXMediaLayout.h"
#include "client/media/browser/TDXVCPhotoBrowser.h"
#include "client/media/picker/TDXVCPhotoList.h"
#include "client/widgets/TDXHUD.h"
#include "platform/base/files.h"
#include "platform/graphics/image.h"
#include "platform/ui/UILabel.h"
#include "tests/client/media/MediaFixture.h"

namespace {

struct Picked : TDXPhotoListDelegate {
    std::vector<PhotoList> lists;
    std::vector<std::shared_ptr<pf::UIImage>> images;
    void sendImages(const PhotoList& l) override { lists.push_back(l); }
    void sendImage(const std::shared_ptr<pf::UIImage>& i) override { images.push_back(i); }
};

class AlbumGridTest : public MediaTest {
protected:
    void SetUp() override {
        MediaTest::SetUp();
        opener = std::make_shared<pf::UIViewController>();
        driver->showRoot(opener);
        picked = std::make_shared<Picked>();
    }
    void TearDown() override {
        if (nav)
            for (auto& vc : nav->viewControllers())
                if (auto b = std::dynamic_pointer_cast<TDXViewController>(vc)) b->cleanSelf();
        MediaTest::TearDown();
    }
    void present(bool pictures, int64_t max, int64_t crop) {
        nav = TDXVCPhotoList::albumStack(std::make_shared<pf::ALAssetsLibrary>(*photos), pictures,
                                         max, crop, picked);
        opener->presentViewController(nav, false);
        settle();
        driver->runUntilIdle();
        settle();
        grid = std::dynamic_pointer_cast<TDXVCPhotoListDetail>(nav->viewControllers().back());
        list = std::dynamic_pointer_cast<TDXVCPhotoList>(nav->viewControllers().front());
    }
    TDXVPhotoListDetailItem* item(int64_t i) {
        auto* cv = grid->collectionView();
        const auto ip = pf::NSIndexPath::forItem(i, 0);
        if (!cv->cellForItem(ip)) {
            auto attrs = cv->collectionViewLayout().layoutAttributesForItem(ip);
            if (attrs) cv->setContentOffset({0, attrs->frame.origin.y});
            cv->layoutIfNeeded();
        }
        return dynamic_cast<TDXVPhotoListDetailItem*>(cv->cellForItem(ip).get());
    }
    void tick(int64_t i) {
        auto* c = item(i);
        ASSERT_TRUE(c);
        grid->didChangeSelectState(*c, c->model());
    }
    std::string hudText() {
        advance(0.3);
        return TDXHUD::isVisible() ? TDXHUD::sharedView()->stringLabel()->text() : std::string();
    }
    PhotoListCellModelPtr record(int64_t i) {
        return std::dynamic_pointer_cast<PhotoListCellModel>((*grid->mArrData)[size_t(i)]);
    }

    std::shared_ptr<pf::UIViewController> opener;
    std::shared_ptr<Picked> picked;
    std::shared_ptr<pf::UINavigationController> nav;
    std::shared_ptr<TDXVCPhotoListDetail> grid;
    std::shared_ptr<TDXVCPhotoList> list;
};

TEST_F(AlbumGridTest, SizesDurationsAndColumnsFollowTheirRules) {
    EXPECT_DOUBLE_EQ(TDXVCPhotoListDetail::cellSide(375), 92.25);
    EXPECT_NEAR(TDXVCPhotoListDetail::cellSide(428), 59.14, 0.01);
    EXPECT_EQ(TDXVCPhotoListDetail::getSizeDesc(500), "0KB");
    EXPECT_EQ(TDXVCPhotoListDetail::getSizeDesc(1048576), "1024KB");
    EXPECT_EQ(TDXVCPhotoListDetail::getSizeDesc(2000000), "1.9M");
    addFilm("film.mp4");
    auto film = records()[0]->asset;
    EXPECT_EQ(TDXVPhotoListDetailItem::getAssetDuration(*film), "00:00");
}

TEST_F(AlbumGridTest, TheListShowsAlbumsOfTheKindAndTheGridTheCameraRoll) {
    pf::makeDirectories(pictures + "/Trip");
    for (int i = 0; i < 6; ++i) addPicture("p" + std::to_string(i) + ".png", 64, 48);
    addFilm("Trip/film.mp4");
    present(true, 9, 0);
    ASSERT_TRUE(grid && list);
    EXPECT_EQ(grid->totalAsstes(), 6);
    snapshot("tdx_album_grid");
    nav->popViewController(false);
    settle();
    driver->runUntilIdle();
    EXPECT_EQ(list->albumCount(), 2u);  // the camera roll and the folder of pictures
    snapshot("tdx_album_list");
    // With films only the album holding one is listed besides the roll.
    nav->setViewControllers({}, false);
    opener->dismissViewController(false);
    settle();
    present(false, 1, 0);
    EXPECT_EQ(grid->totalAsstes(), 1);
    nav->popViewController(false);
    settle();
    driver->runUntilIdle();
    EXPECT_EQ(list->albumCount(), 2u);
}

TEST_F(AlbumGridTest, ChoosingKeepsGridOrderWithinTheLimitAndSendsOnce) {
    for (int i = 0; i < 5; ++i) addPicture("p" + std::to_string(i) + ".png", 64, 48);
    present(true, 3, 0);
    tick(3);
    tick(0);
    tick(1);
    tick(2);
    EXPECT_EQ(hudText(), "选择的数量已经超过3");
    tick(1);  // un-ticking is always allowed
    tick(2);
    EXPECT_EQ(grid->btnSend()->currentTitle(), "发送 (3)");
    grid->sendClick();
    grid->sendClick();
    settle();
    ASSERT_EQ(picked->lists.size(), 1u);
    ASSERT_EQ(picked->lists[0].size(), 3u);
    EXPECT_EQ(picked->lists[0][0], record(0));
    EXPECT_EQ(picked->lists[0][1], record(2));
    EXPECT_EQ(picked->lists[0][2], record(3));
    EXPECT_FALSE(opener->presentedViewController());
}

TEST_F(AlbumGridTest, AnExclusiveChoiceReplacesTheOldOne) {
    for (int i = 0; i < 3; ++i) addPicture("p" + std::to_string(i) + ".png", 64, 48);
    present(true, 1, 0);
    tick(0);
    tick(1);
    driver->runUntilIdle();
    EXPECT_FALSE(record(0)->isSelected);
    EXPECT_TRUE(record(1)->isSelected);
    EXPECT_EQ(record(1)->md5.size(), 32u);
    tick(1);
    EXPECT_FALSE(grid->btnSend()->isEnabled());
    EXPECT_FALSE(grid->btnPreview()->isEnabled());
}

TEST_F(AlbumGridTest, PreviewPagesOverAFixedCopyThatUnchoosingDoesNotShrink) {
    for (int i = 0; i < 3; ++i) addPicture("p" + std::to_string(i) + ".png", 64, 48);
    present(true, 9, 0);
    tick(0);
    tick(2);
    grid->previewClick();
    settle();
    auto browser = std::dynamic_pointer_cast<TDXVCPhotoBrowser>(nav->topViewController());
    ASSERT_TRUE(browser);
    browser->selectClick();  // un-choose the first while previewing
    EXPECT_EQ(browser->mArrFilted->size(), 2u);
    EXPECT_EQ(browser->lblTitle()->text(), "1/2");
    browser->pushBack();
    settle();
    EXPECT_EQ(grid->btnSend()->currentTitle(), "发送 (1)");
}

TEST_F(AlbumGridTest, CroppingHandsOnePictureOverAndCancelOnlyClosesTheCropper) {
    addPicture("a.png", 600, 400, pf::UIColor::redColor());
    present(true, 1, 4);
    EXPECT_TRUE(item(0)->btnSelect()->isHidden());
    grid->didSelectItem(*grid->collectionView(), pf::NSIndexPath::forItem(0, 0));
    settle();
    auto cropper = grid->cropper();
    ASSERT_TRUE(cropper);
    EXPECT_NEAR(cropper->maskRect().size.height, (mediaScreenSize().width - 8) * 334 / 800, 1e-9);
    cropper->cancelCrop();
    settle();
    EXPECT_EQ(nav->topViewController(), grid);
    EXPECT_TRUE(picked->images.empty());

    grid->didSelectItem(*grid->collectionView(), pf::NSIndexPath::forItem(0, 0));
    settle();
    snapshot("tdx_album_grid_cropper");
    grid->cropper()->cropImage();
    settle();
    ASSERT_EQ(picked->images.size(), 1u);
    EXPECT_FALSE(opener->presentedViewController());
}

TEST_F(AlbumGridTest, AFullResolutionPickAndAPictureNotOnTheDevice) {
    addPicture("a.png", 640, 480);
    addPicture("b.png", 900, 300);
    present(true, 1, 5);
    ASSERT_TRUE(pf::removeTree(record(0)->asset->phAsset().localIdentifier));
    grid->didSelectItem(*grid->collectionView(), pf::NSIndexPath::forItem(0, 0));
    EXPECT_EQ(hudText(), "图片未从iCloud同步");
    EXPECT_TRUE(picked->images.empty());
    grid->didSelectItem(*grid->collectionView(), pf::NSIndexPath::forItem(1, 0));
    settle();
    ASSERT_EQ(picked->images.size(), 1u);
    EXPECT_EQ(picked->images[0]->pixelWidth(), 900);
}

TEST_F(AlbumGridTest, ALargeAlbumOpensTowardsItsEndButNeverPastIt) {
    for (int i = 0; i < 40; ++i) addPicture("p" + std::to_string(i) + ".png", 8, 8);
    present(true, 9, 0);
    auto* cv = grid->collectionView();
    EXPECT_GT(cv->contentOffset().y, 0);
    EXPECT_LE(cv->contentOffset().y, cv->maxContentOffset().y);
}

}  // namespace
