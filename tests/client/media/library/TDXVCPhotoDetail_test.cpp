// The library grid over a test library: its layout, ticking rules and bottom bar, the footer,
// the first scroll held to the content, a single pick that sends once, and sending the ticks.
#include "client/media/library/TDXVCPhotoDetail.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "client/media/library/TDXPhotoPickerManager.h"
#include "client/shell/TDXNavigationController.h"
#include "platform/graphics/image.h"
#include "platform/ui/ImageCropViewController.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "tests/client/shell/ShellFixture.h"

namespace fs = std::filesystem;
using namespace pf;

namespace {

class GridTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        const std::string pictures = root + "/Pictures";
        fs::create_directories(pictures);
        for (int i = 0; i < 12; ++i) {
            auto image = UIImage::imageWithColor(UIColor(0.1 + 0.07 * i, 0.5, 1 - 0.07 * i, 1),
                                                 CGSize{120, 90}, 1);
            auto bytes = image->jpegData(0.8);
            std::ofstream(pictures + "/p" + std::to_string(10 + i) + ".jpg", std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        }
        library = std::make_shared<PHPhotoLibrary>(pictures, root + "/Saved");
        library->setAuthorizationStatus(PHAuthorizationStatus::Authorized);
        TDXPhotoPickerManager::shareManager().setPhotoLibrary(library);
        opener = std::make_shared<UIViewController>();
        driver->showRoot(opener);
    }
    void TearDown() override {
        TDXPhotoPickerManager::shareManager().dismissAlert();
        TDXPhotoPickerManager::shareManager().setPhotoLibrary(nullptr);
        ShellTest::TearDown();
    }
    void open(int64_t maxSel, bool multi = true, uint8_t cut = 0) {
        grid = std::make_shared<TDXVCPhotoDetail>();
        grid->cutType = cut;
        grid->maxSelCount = maxSel;
        grid->isAllowMulSel = multi;
        grid->imagePath = root + "/select";
        grid->sendBlock = [this](std::vector<std::shared_ptr<TDXDataPhotoInfo>> infos) {
            ++sends;
            sent = infos;
        };
        nav = std::make_shared<TDXNavigationController>(grid);
        opener->presentViewController(nav, false);
        driver->settle();
    }
    TDXVSPhotoCell* cell(size_t i) {
        auto c = grid->collectionView()->cellForItem(NSIndexPath::forItem(int64_t(i), 0));
        return dynamic_cast<TDXVSPhotoCell*>(c.get());
    }
    void tick(size_t i) {
        auto* c = cell(i);
        ASSERT_TRUE(c);
        c->btnSelect()->sendActionsForControlEvents(UIControlEventTouchUpInside);
        driver->runUntilIdle();
    }
    template <class P>
    bool waitFor(P done) {
        for (int i = 0; i < 200000 && !done(); ++i) {
            driver->runUntilIdle();
            std::this_thread::yield();
        }
        return done();
    }

    std::shared_ptr<PHPhotoLibrary> library;
    std::shared_ptr<UIViewController> opener;
    std::shared_ptr<TDXVCPhotoDetail> grid;
    std::shared_ptr<TDXNavigationController> nav;
    int sends = 0;
    std::vector<std::shared_ptr<TDXDataPhotoInfo>> sent;
};

TEST_F(GridTest, LaysOutFourColumnsWithTheBarAndHoldsTheFirstScrollToTheContent) {
    open(9);
    ASSERT_EQ(grid->models().size(), 12u);
    EXPECT_DOUBLE_EQ(TDXVSPhotoCell::itemWidth(), 92.25);
    EXPECT_EQ(grid->collectionView()->frame().size.height, 553);
    EXPECT_EQ(grid->btnSend()->frame().origin.x, 295);
    EXPECT_EQ(grid->btnSend()->superview()->frame().origin.y, 553);
    // 12 items want 276.75 points of scroll; three rows fit on screen, so none is taken.
    EXPECT_LE(grid->collectionView()->contentOffset().y, 0);
    auto footer = driver->findByTextContaining("共有");
    ASSERT_TRUE(footer);
    EXPECT_EQ(UITestDriver::textOf(footer), "共有12张照片");
    ASSERT_TRUE(waitFor([&] { return cell(0) && cell(0)->imgV()->image(); }));
    driver->settle();
    driver->snapshot((fs::temp_directory_path() / "med_library_grid.png").string());
}

TEST_F(GridTest, TicksCountOnTheSendButtonStopAtTheLimitAndAMaximumOfOneReplaces) {
    open(3);
    tick(0);
    tick(1);
    tick(2);
    EXPECT_EQ(grid->btnSend()->titleForState(UIControlStateNormal), "发送(3)");
    EXPECT_TRUE(grid->btnPreview()->isEnabled());
    tick(3);
    EXPECT_EQ(grid->scope().size(), 3u);
    ASSERT_TRUE(TDXPhotoPickerManager::shareManager().alert());
    EXPECT_EQ(TDXPhotoPickerManager::shareManager().alert()->text(), "图片不能超过3张");
    grid->models()[1]->isRaw = true;
    tick(1);
    EXPECT_FALSE(grid->models()[1]->isRaw) << "unticking drops the full-size choice";
    tick(0);
    tick(2);
    EXPECT_EQ(grid->btnSend()->titleForState(UIControlStateNormal), "发送");
    EXPECT_FALSE(grid->btnSend()->isEnabled());
    EXPECT_FALSE(grid->btnPreview()->isEnabled());

    nav->dismissViewController(false);
    driver->settle();
    open(1);
    tick(4);
    tick(5);
    ASSERT_EQ(grid->scope().size(), 1u);
    EXPECT_EQ(grid->scope()[0], grid->models()[5]);
    EXPECT_FALSE(grid->models()[4]->selected);
    EXPECT_FALSE(cell(4)->btnSelect()->isSelected());
}

TEST_F(GridTest, ASinglePickSendsOnceAndSendingTicksWritesTheirCopies) {
    open(9, false);
    auto* first = cell(0);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->btnSelect()->isHidden());
    grid->didSelectItem(*grid->collectionView(), NSIndexPath::forItem(0, 0));
    grid->didSelectItem(*grid->collectionView(), NSIndexPath::forItem(1, 0));
    ASSERT_TRUE(waitFor([&] { return sends > 0; }));
    driver->runUntilIdle();
    EXPECT_EQ(sends, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->asset, grid->models()[0]->asset);

    nav->dismissViewController(false);
    driver->settle();
    sends = 0;
    open(9);
    tick(2);
    tick(0);
    const auto firstTicked = grid->models()[2]->asset;
    grid->sendClick();
    grid->sendClick();
    ASSERT_TRUE(waitFor([&] { return sends > 0; }));
    driver->settle();
    EXPECT_EQ(sends, 1);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0]->asset, firstTicked) << "in the order ticked";
    EXPECT_TRUE(fs::exists(sent[0]->fullPath));
    EXPECT_TRUE(fs::exists(sent[1]->fullPath));
    EXPECT_FALSE(opener->presentedViewController()) << "sending closes the grid";
}

TEST_F(GridTest, CropModeCropsToTheMaskSendsOneRecordAndCancelReturnsToTheGrid) {
    struct Case {
        uint8_t cut;
        CGRect mask;
        bool oval;
    };
    const Case cases[] = {
        {1, {4, (667 - 375 + 4) / 2.0, 367, 367}, true},
        {3, {4, (667 - 367 * 334 / 800.0) / 2, 367, 367 * 334 / 800.0}, false},
        {4, {4, (667 - 228) / 2.0, 367, 228}, false},
        {9, {0, 0, 375, 667}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.cut));
        sends = 0;
        open(9, true, c.cut);
        EXPECT_FALSE(grid->btnSend()) << "no bottom bar while cropping";
        EXPECT_EQ(grid->collectionView()->frame().size.height, 603);
        grid->didSelectItem(*grid->collectionView(), NSIndexPath::forItem(2, 0));
        std::shared_ptr<ImageCropViewController> cropper;
        ASSERT_TRUE(waitFor([&] {
            cropper = std::dynamic_pointer_cast<ImageCropViewController>(nav->topViewController());
            return cropper != nullptr;
        }));
        driver->settle();
        EXPECT_EQ(cropper->maskRect(), c.mask);
        EXPECT_EQ(cropper->headCrop, c.oval);
        if (c.cut == 1)
            driver->snapshot((fs::temp_directory_path() / "med_grid_crop.png").string());
        cropper->cropImage();
        driver->settle();
        ASSERT_EQ(sends, 1);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_FALSE(sent[0]->asset);
        EXPECT_EQ(sent[0]->fullPath, root + "/select/" + sent[0]->md5);
        EXPECT_TRUE(fs::exists(sent[0]->fullPath));
        nav->dismissViewController(false);
        driver->settle();
    }

    open(9, true, 2);
    grid->didSelectItem(*grid->collectionView(), NSIndexPath::forItem(0, 0));
    ASSERT_TRUE(waitFor([&] { return nav->viewControllers().size() == 2; }));
    driver->settle();
    std::dynamic_pointer_cast<ImageCropViewController>(nav->topViewController())->cancelCrop();
    driver->settle();
    EXPECT_EQ(nav->topViewController(), grid);
}

}  // namespace
