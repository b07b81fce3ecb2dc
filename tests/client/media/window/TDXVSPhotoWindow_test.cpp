// The picker window over a test library: its sheet and strip, selecting within the limits,
// previews, sending copies, cancelling, cropping, the camera and the album flow, each outcome
// reaching the delegate exactly once.
#include "client/media/window/TDXVSPhotoWindow.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "client/foundation/TDXThemeConfig.h"
#include "client/media/library/TDXVCPhotoDetail.h"
#include "client/media/library/TDXVCPhotoGroupList.h"
#include "client/media/library/TDXVCSPhotoBrowser.h"
#include "client/media/window/TDXSPhotoPicker.h"
#include "client/widgets/TDXAlertView.h"
#include "platform/media/video/CameraCapture.h"
#include "platform/media/video/CameraSource.h"
#include "platform/ui/ImageCropViewController.h"
#include "platform/ui/UIControl.h"
#include "tests/client/media/library/LibraryFixture.h"

namespace fs = std::filesystem;
using namespace pf;

namespace {

using Images = std::optional<std::vector<std::shared_ptr<TDXDataPhotoInfo>>>;

class Receiver : public TDXVSPhotoWindowDelegate {
public:
    void photoWindowSendImages(TDXVSPhotoWindow&, const Images& images) override {
        calls.push_back(images);
    }
    std::vector<Images> calls;
};

class PhotoWindowTest : public LibraryTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        CameraCapture::permission().setStatus(AVAuthorizationStatus::Authorized);
        UIImagePickerController::cameraSource() = [] {
            return std::make_shared<ScriptedCameraSource>(
                [](int) {
                    return UIImage::imageWithColor(UIColor(0.9, 0.6, 0.1, 1), CGSize{80, 60}, 1);
                },
                10);
        };
    }
    void TearDown() override {
        if (window) window->dismiss();
        window.reset();
        UIImagePickerController::cameraSource() = [] { return CameraCapture::defaultSource(); };
        LibraryTest::TearDown();
    }
    void addPictures(int n) {
        for (int i = 0; i < n; ++i)
            addPicture("p" + std::to_string(100 + i) + ".jpg", i % 3 == 0 ? 200 : 90, 90,
                       UIColor(0.05 * (i % 20), 0.5, 0.9 - 0.04 * (i % 20), 1));
    }
    void open(uint8_t cut, bool multi, int64_t max = 9, bool video = false) {
        window = TDXVSPhotoWindow::initWithCutType(cut, video, max, "", multi, true);
        window->setDelegate(receiver);
        window->makeKeyAndVisible();
        driver->settle();
    }
    TDXSPhotoPicker& picker() { return *window->picker(); }
    TDXVSPhotoCell* stripCell(int64_t i) {
        picker().collectionView()->layoutIfNeeded();
        return dynamic_cast<TDXVSPhotoCell*>(
            picker().collectionView()->cellForItem(NSIndexPath::forItem(i, 0)).get());
    }
    void tick(int64_t i) {
        picker().collectionView()->scrollToItem(NSIndexPath::forItem(i, 0), false);
        auto* c = stripCell(i);
        ASSERT_TRUE(c);
        c->btnSelect()->sendActionsForControlEvents(UIControlEventTouchUpInside);
        driver->runUntilIdle();
    }
    void rowTap(int64_t i) {
        picker().btnClick(TDXSPhotoPicker::kTagFirstRow + i);
        driver->runUntilIdle();
    }
    std::string firstRow() {
        return picker()
            .row(TDXSPhotoPicker::kTagFirstRow)
            ->titleForState(UIControlStateNormal)
            .value_or("");
    }
    template <class T>
    std::shared_ptr<T> presentedRoot() {
        auto nav =
            std::dynamic_pointer_cast<UINavigationController>(picker().presentedViewController());
        return nav ? std::dynamic_pointer_cast<T>(nav->viewControllers().front()) : nullptr;
    }

    std::shared_ptr<TDXVSPhotoWindow> window;
    std::shared_ptr<Receiver> receiver = std::make_shared<Receiver>();
};

TEST_F(PhotoWindowTest, TheWindowSitsBelowTheStatusBarAndEmptiesItsFolder) {
    const std::string tempSelect = TDXThemeConfig::path_MediaTempSelect();
    makeDirectories(tempSelect);
    writeFileAtomic(tempSelect + "/old", "x");
    open(0, true);
    EXPECT_FALSE(fileExists(tempSelect + "/old"));
    EXPECT_EQ(picker().imagePath, tempSelect);
    EXPECT_DOUBLE_EQ(window->windowLevel(), UIWindowLevelStatusBar - 1);
    window->setDelegate(nullptr);
    EXPECT_EQ(window->delegate(), receiver) << "a null delegate is ignored";
    writeFileAtomic(tempSelect + "/old", "x");
    EXPECT_TRUE(TDXVSPhotoWindow::cleanFolder(""));
    EXPECT_FALSE(fileExists(tempSelect + "/old"));
    EXPECT_TRUE(fs::is_directory(tempSelect));
    EXPECT_EQ(picker().bottomView()->frame().size.height, 150) << "an empty library";
    EXPECT_EQ(firstRow(), "拍照");
}

TEST_F(PhotoWindowTest, SelectsInTheStripPreviewsAndSendsCopiesOnce) {
    addPictures(45);
    open(0, true, 2);
    EXPECT_EQ(picker().bottomView()->frame().size.height, 300);
    EXPECT_EQ(picker().bottomView()->frame().origin.y, 667 - 300);
    EXPECT_EQ(picker().collectionView()->numberOfItems(0), 30) << "the strip shows 30 of 45";
    ASSERT_TRUE(waitFor([&] { return stripCell(0) && stripCell(0)->imgV()->image(); }));
    driver->settle();
    snapshot("med_window_sheet");

    tick(0);
    tick(1);
    EXPECT_EQ(firstRow(), "发送(2)张");
    tick(2);
    EXPECT_EQ(takeToast(), "图片不能超过2张");
    tick(1);
    EXPECT_EQ(firstRow(), "发送(1)张");

    // An unselected item previews all 45 at its row; a selected one the selection.
    picker().didSelectItem(*picker().collectionView(), NSIndexPath::forItem(5, 0));
    driver->settle();
    auto browser = presentedRoot<TDXVCSPhotoBrowser>();
    ASSERT_TRUE(browser);
    EXPECT_EQ(browser->items().size(), 45u);
    EXPECT_EQ(browser->index, 5);
    browser->selectClick();  // selected in the preview: the sheet sees it
    driver->runUntilIdle();
    browser->popOrDismiss();
    driver->settle();
    EXPECT_EQ(firstRow(), "发送(2)张");
    picker().didSelectItem(*picker().collectionView(), NSIndexPath::forItem(0, 0));
    driver->settle();
    browser = presentedRoot<TDXVCSPhotoBrowser>();
    ASSERT_TRUE(browser);
    EXPECT_EQ(browser->items().size(), 2u);
    EXPECT_EQ(browser->index, 0);
    browser->popOrDismiss();
    driver->settle();

    rowTap(0);
    rowTap(0);
    ASSERT_TRUE(waitFor([&] { return picker().selection().empty(); }));
    EXPECT_TRUE(receiver->calls.empty()) << "the sheet hides first";
    driver->settle();
    ASSERT_EQ(receiver->calls.size(), 1u);
    ASSERT_TRUE(receiver->calls[0]);
    auto& sent = *receiver->calls[0];
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0]->asset, picker().items()[0]->asset) << "in selection order";
    for (auto& info : sent) {
        EXPECT_EQ(info->fullPath, TDXThemeConfig::path_MediaTempSelect() + "/" + info->md5);
        EXPECT_TRUE(fileExists(info->fullPath));
    }
    EXPECT_TRUE(picker().bottomView()->isHidden());
}

TEST_F(PhotoWindowTest, AMaximumOfOneMovesTheSelectionAndACloudItemIsRefused) {
    addPictures(4);
    open(0, true, 1);
    tick(0);
    tick(1);
    auto picked = picker().selection();
    ASSERT_EQ(picked.size(), 1u);
    EXPECT_EQ(picked[0], picker().items()[1]);
    EXPECT_FALSE(picker().items()[0]->selected);
    EXPECT_FALSE(stripCell(0)->btnSelect()->isSelected());
    fs::resize_file(picker().items()[2]->asset->localIdentifier, 0);
    tick(2);
    EXPECT_EQ(takeToast(), "图片未从iCloud同步");
    EXPECT_FALSE(picker().items()[2]->selected);
}

TEST_F(PhotoWindowTest, ATapOnTheDimmedAreaCancelsOnceAndATapOnTheSheetDoesNot) {
    addPictures(3);
    open(0, true);
    driver->tapAt(CGPoint{100, 370});  // the sheet's first row area is below 367
    driver->tapAt(CGPoint{100, 200});
    driver->advance(0.2);
    EXPECT_TRUE(receiver->calls.empty()) << "the report follows the closing animation";
    driver->settle();
    ASSERT_EQ(receiver->calls.size(), 1u);
    EXPECT_FALSE(receiver->calls[0]);
}

TEST_F(PhotoWindowTest, ACropFromTheStripReportsOneRecordAndClosesTheWindow) {
    addPictures(3);
    open(4, false, 1);
    EXPECT_TRUE(stripCell(0)->btnSelect()->isHidden());
    picker().didSelectItem(*picker().collectionView(), NSIndexPath::forItem(0, 0));
    std::shared_ptr<ImageCropViewController> cropper;
    ASSERT_TRUE(waitFor([&] {
        cropper =
            std::dynamic_pointer_cast<ImageCropViewController>(picker().presentedViewController());
        return cropper != nullptr;
    }));
    driver->settle();
    const CGRect mask = cropper->maskRect();
    EXPECT_EQ(mask, (CGRect{4, (667 - 228) / 2.0, 367, 228}));
    snapshot("med_window_crop");
    cropper->cropImage();
    driver->settle();
    driver->advance(1);
    ASSERT_EQ(receiver->calls.size(), 1u) << "the sheet's closing is not a second report";
    ASSERT_TRUE(receiver->calls[0]);
    auto& sent = *receiver->calls[0];
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_FALSE(sent[0]->asset);
    EXPECT_TRUE(fileExists(sent[0]->fullPath));
    EXPECT_FALSE(window->rootViewController()) << "a crop closes the window";
}

TEST_F(PhotoWindowTest, TheCameraSendsThePhotoItTakes) {
    open(0, true);
    rowTap(0);
    driver->settle();
    auto take =
        std::dynamic_pointer_cast<UIImagePickerController>(picker().presentedViewController());
    ASSERT_TRUE(take);
    take->shutterClick();
    driver->settle();
    ASSERT_EQ(receiver->calls.size(), 1u);
    ASSERT_TRUE(receiver->calls[0]);
    auto& sent = *receiver->calls[0];
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->md5.size(), 32u);
    EXPECT_EQ(fs::path(sent[0]->fullPath).filename(), sent[0]->md5);
    EXPECT_TRUE(fileExists(sent[0]->fullPath));
    EXPECT_FALSE(picker().presentedViewController());
}

TEST_F(PhotoWindowTest, TheAlbumFlowShowsTheDefaultAlbumOverTheListAndCancelKeepsTheSheet) {
    addPictures(5);
    open(0, false);
    rowTap(1);
    driver->settle();
    auto nav =
        std::dynamic_pointer_cast<UINavigationController>(picker().presentedViewController());
    ASSERT_TRUE(nav);
    ASSERT_EQ(nav->viewControllers().size(), 2u);
    auto list = std::dynamic_pointer_cast<TDXVCPhotoGroupList>(nav->viewControllers()[0]);
    auto grid = std::dynamic_pointer_cast<TDXVCPhotoDetail>(nav->viewControllers()[1]);
    ASSERT_TRUE(list && grid);
    ASSERT_EQ(grid->models().size(), 5u);
    nav->popViewController(false);
    driver->settle();
    ASSERT_FALSE(list->albums().empty());
    EXPECT_EQ(list->albums()[0]->count, 5);
    ASSERT_TRUE(waitFor([&] {
        auto cell = list->tableView()->cellForRow(NSIndexPath::forRow(0, 0));
        auto* c = dynamic_cast<TDXVPhotoGroupListCell*>(cell.get());
        return c && c->thumbImageView()->image();
    }));
    driver->settle();
    snapshot("med_window_albums");

    // A single pick from an album grid reaches the window once and closes the flow.
    list->didSelectRow(*list->tableView(), NSIndexPath::forRow(0, 0));
    driver->settle();
    auto albumGrid = std::dynamic_pointer_cast<TDXVCPhotoDetail>(nav->viewControllers().back());
    ASSERT_TRUE(albumGrid);
    albumGrid->didSelectItem(*albumGrid->collectionView(), NSIndexPath::forItem(1, 0));
    ASSERT_TRUE(waitFor([&] { return !receiver->calls.empty(); }));
    driver->settle();
    ASSERT_EQ(receiver->calls.size(), 1u);
    ASSERT_TRUE(receiver->calls[0]);
    EXPECT_EQ(receiver->calls[0]->size(), 1u);
    EXPECT_FALSE(picker().presentedViewController());

    receiver->calls.clear();
    window->dismiss();
    open(0, false);
    rowTap(1);
    driver->settle();
    nav = std::dynamic_pointer_cast<UINavigationController>(picker().presentedViewController());
    nav->popViewController(false);
    driver->settle();
    std::dynamic_pointer_cast<TDXVCPhotoGroupList>(nav->viewControllers()[0])->dismissClick();
    driver->settle();
    EXPECT_FALSE(picker().presentedViewController());
    EXPECT_FALSE(picker().bottomView()->isHidden()) << "cancel leaves the sheet open";
    EXPECT_TRUE(receiver->calls.empty());
}

TEST_F(PhotoWindowTest, AnEmptyVideoLibraryShowsThePlaceholderAndADeniedLibraryAsks) {
    addPictures(2);
    auto list = std::make_shared<TDXVCPhotoGroupList>();
    list->isPickVideo = true;
    opener->presentViewController(std::make_shared<UINavigationController>(list), false);
    driver->settle();
    EXPECT_TRUE(driver->findByText("您的相册中没有视频！"));
    EXPECT_EQ(list->navigationItem().title, "照片");
    opener->dismissViewController(false);
    driver->settle();

    library->setAuthorizationStatus(PHAuthorizationStatus::Denied);
    open(0, true);
    EXPECT_TRUE(driver->findByText("无法访问相册，是否前往打开相册访问权限？"));
    TDXAlertView::dismiss();
    EXPECT_EQ(picker().bottomView()->frame().size.height, 150) << "the sheet still works";
}

TEST_F(PhotoWindowTest, InVideoModeOnlyTheFirstSelectedVideoIsExportedAndSent) {
    addFilm("a.mp4");
    addFilm("b.mp4");
    open(0, true, 2, true);
    EXPECT_EQ(firstRow(), "拍摄");
    tick(0);
    tick(1);
    EXPECT_EQ(firstRow(), "发送(2)个");
    const auto first = picker().selection().front()->asset;
    picker().btnClick(TDXSPhotoPicker::kTagFirstRow);
    EXPECT_EQ(firstRow(), "处理中...");
    ASSERT_TRUE(waitFor([&] { return picker().selection().empty(); }));
    driver->settle();
    ASSERT_EQ(receiver->calls.size(), 1u);
    ASSERT_TRUE(receiver->calls[0]);
    auto& sent = *receiver->calls[0];
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]->asset, first);
    EXPECT_EQ(sent[0]->fullPath, TDXThemeConfig::path_TempVideo() + "/" + sent[0]->md5 + ".mp4");
    EXPECT_TRUE(fileExists(sent[0]->fullPath));
}

}  // namespace
