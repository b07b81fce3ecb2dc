// The picker sheet: the strip of the newest items, ticking within the limit and the kind, the
// rows' titles and results, ending by a touch outside, handing over one picture at full size or
// cropped, and the sheet opened by name handing pictures to its block.
#include "client/media/picker/TDXCPhotoPicker.h"

#include <gtest/gtest.h>

#include "client/media/TDXMediaLayout.h"
#include "client/media/TDXMediaScreens.h"
#include "client/media/browser/TDXVCPhotoBrowser.h"
#include "client/media/picker/TDXVCPhotoListDetail.h"
#include "client/messages/chat/TDXVCChat.h"
#include "client/widgets/TDXHUD.h"
#include "platform/base/files.h"
#include "platform/graphics/image.h"
#include "platform/ui/UILabel.h"
#include "tests/client/media/MediaFixture.h"

namespace {

struct SheetResults : TDXCPhotoPickerDelegate {
    std::vector<std::pair<int64_t, PhotoList>> menus;
    std::vector<std::shared_ptr<pf::UIImage>> images;
    void didSelectMenu(TDXCPhotoPicker&, int64_t index, const PhotoList& photos) override {
        menus.emplace_back(index, photos);
    }
    void didPhotoPickerSendImage(const std::shared_ptr<pf::UIImage>& image) override {
        images.push_back(image);
    }
};

class PhotoPickerTest : public MediaTest {
protected:
    void SetUp() override {
        MediaTest::SetUp();
        opener = std::make_shared<pf::UIViewController>();
        driver->showRoot(opener);
        opener->view()->setBackgroundColor(pf::UIColor{0.85, 0.9, 0.95, 1});
        results = std::make_shared<SheetResults>();
    }
    void TearDown() override {
        if (sheet) sheet->cleanSelf();
        MediaTest::TearDown();
    }
    void show(bool pictures = true, int64_t max = 9, int64_t crop = 0) {
        sheet = TDXCPhotoPicker::photoPicker();
        sheet->delegate = results;
        sheet->lib = std::make_shared<pf::ALAssetsLibrary>(*photos);
        sheet->isPickImage = pictures;
        sheet->maxSelectCount = max;
        sheet->cropType = crop;
        sheet->showInController(opener);
        driver->runUntilIdle();
        settle();
    }
    TDXVPhotoPickerCell* cell(int64_t item) {
        auto* strip = sheet->collectionView();
        const auto ip = pf::NSIndexPath::forItem(item, 0);
        if (!strip->cellForItem(ip)) {
            // Scrolls the item into sight first, as a finger would.
            auto attrs = strip->collectionViewLayout().layoutAttributesForItem(ip);
            if (attrs) strip->setContentOffset({attrs->frame.origin.x - 5, 0});
            strip->layoutIfNeeded();
        }
        return dynamic_cast<TDXVPhotoPickerCell*>(
            sheet->collectionView()->cellForItem(pf::NSIndexPath::forItem(item, 0)).get());
    }
    void tick(int64_t item) {
        auto* c = cell(item);
        ASSERT_TRUE(c);
        sheet->photoPickerCell(*c, *c->btnOpr());
    }
    std::string hudText() {
        advance(0.3);
        return TDXHUD::isVisible() ? TDXHUD::sharedView()->stringLabel()->text() : std::string();
    }
    void addPictures(int n) {
        for (int i = 0; i < n; ++i) addPicture("p" + std::to_string(i) + ".png", 80 + i, 60);
    }

    std::shared_ptr<pf::UIViewController> opener;
    std::shared_ptr<SheetResults> results;
    std::shared_ptr<TDXCPhotoPicker> sheet;
};

TEST_F(PhotoPickerTest, TheStripShowsTheTwentyNewestAndTheBrowserPagesThroughAll) {
    addPictures(25);
    show();
    ASSERT_EQ(sheet->mArrPhotos().size(), 25u);
    EXPECT_EQ(sheet->numberOfItems(*sheet->collectionView(), 0), 20);
    EXPECT_EQ(sheet->mArrPhotos()[0]->asset->phAsset().filename, "p24.png");
    EXPECT_EQ(sheet->mArrTitles()[0], "拍照");
    tick(1);
    settle();
    snapshot("tdx_photo_picker_sheet");

    sheet->didSelectItem(*sheet->collectionView(), pf::NSIndexPath::forItem(3, 0));
    settle();
    auto nav =
        std::dynamic_pointer_cast<pf::UINavigationController>(sheet->presentedViewController());
    ASSERT_TRUE(nav);
    auto browser = std::dynamic_pointer_cast<TDXVCPhotoBrowser>(nav->viewControllers().front());
    ASSERT_TRUE(browser);
    EXPECT_TRUE(browser->isFromPreview);
    EXPECT_EQ(browser->mArrFilted->size(), 25u);
    EXPECT_EQ(browser->currentPhotoIndex, 3);
}

TEST_F(PhotoPickerTest, WithoutItemsOfTheKindTheRowsStandAtTheBottom) {
    addPictures(2);
    show(false);
    EXPECT_FALSE(sheet->tableView()->tableHeaderView());
    EXPECT_EQ(sheet->tableView()->frame().origin.y, mediaScreenSize().height - 150);
    EXPECT_EQ(sheet->mArrTitles()[0], "拍摄视频");
    snapshot("tdx_photo_picker_sheet_empty");
}

TEST_F(PhotoPickerTest, TickingFollowsTheLimitAndTheTitleCounts) {
    addPictures(4);
    show(true, 1);
    tick(0);
    tick(1);  // one at a time: the new item replaces the old
    EXPECT_FALSE(sheet->mArrPhotos()[0]->isSelected);
    ASSERT_EQ(sheet->mArrPhotoSelected().size(), 1u);
    EXPECT_EQ(sheet->mArrPhotoSelected()[0], sheet->mArrPhotos()[1]);
    EXPECT_EQ(sheet->mArrPhotoSelected()[0]->md5.size(), 32u);
    EXPECT_EQ(sheet->mArrTitles()[0], "发送(1张)");
    tick(1);
    EXPECT_EQ(sheet->mArrTitles()[0], "拍照");

    sheet->maxSelectCount = 3;
    tick(0);
    tick(1);
    tick(2);
    tick(3);
    EXPECT_EQ(hudText(), "图片不能超过3张");
    EXPECT_EQ(sheet->mArrPhotoSelected().size(), 3u);
    EXPECT_EQ(sheet->mArrTitles()[0], "发送(3张)");
}

TEST_F(PhotoPickerTest, APictureWhoseDataIsNotOnTheDeviceIsNotTicked) {
    addPictures(2);
    show();
    ASSERT_TRUE(pf::removeTree(sheet->mArrPhotos()[0]->asset->phAsset().localIdentifier));
    tick(0);
    EXPECT_EQ(hudText(), "图片未从iCloud同步");
    EXPECT_TRUE(sheet->mArrPhotoSelected().empty());
    EXPECT_FALSE(sheet->mArrPhotos()[0]->isSelected);
}

TEST_F(PhotoPickerTest, CancelReportsTheTickedOnceAndATouchOutsideReportsNothing) {
    addPictures(3);
    show();
    tick(0);
    tick(2);
    sheet->didSelectRow(*sheet->tableView(), pf::NSIndexPath::forRow(2, 0));
    sheet->didSelectRow(*sheet->tableView(), pf::NSIndexPath::forRow(0, 0));
    settle();
    ASSERT_EQ(results->menus.size(), 1u);
    EXPECT_EQ(results->menus[0].first, 2);
    EXPECT_EQ(results->menus[0].second.size(), 2u);
    EXPECT_FALSE(opener->presentedViewController());

    sheet->cleanSelf();
    show();
    ASSERT_TRUE(driver->tapAt({100, 100}));
    settle();
    EXPECT_FALSE(opener->presentedViewController());
    EXPECT_EQ(results->menus.size(), 1u);
}

TEST_F(PhotoPickerTest, FullResolutionPicksKeepTheSheetAndCropsCloseIt) {
    addPicture("big.png", 900, 600, pf::UIColor::redColor());
    show(true, 1, 5);
    EXPECT_TRUE(cell(0)->btnOpr()->isHidden());
    sheet->didSelectItem(*sheet->collectionView(), pf::NSIndexPath::forItem(0, 0));
    ASSERT_EQ(results->images.size(), 1u);
    EXPECT_EQ(results->images[0]->pixelWidth(), 900);
    EXPECT_TRUE(opener->presentedViewController());
    sheet->dismiss();
    settle();
    sheet->cleanSelf();

    show(true, 1, 1);
    sheet->didSelectItem(*sheet->collectionView(), pf::NSIndexPath::forItem(0, 0));
    settle();
    auto cropper = sheet->cropper();
    ASSERT_TRUE(cropper);
    const auto mask = cropper->maskRect();
    const auto screen = mediaScreenSize();
    EXPECT_DOUBLE_EQ(mask.size.width, screen.width - 8);
    EXPECT_DOUBLE_EQ(mask.origin.y + mask.size.height / 2, screen.height / 2 - 2);
    EXPECT_TRUE(cropper->headCrop);
    snapshot("tdx_photo_picker_cropper");
    cropper->cropImage();
    settle();
    ASSERT_EQ(results->images.size(), 2u);
    EXPECT_NEAR(results->images[1]->size().width, results->images[1]->size().height, 1.0);
    EXPECT_FALSE(opener->presentedViewController());
}

TEST_F(PhotoPickerTest, CellTextsAndCentringFollowTheirRules) {
    struct Size {
        double kb;
        const char* text;
    } sizes[] = {{1536, "1.5M"}, {900.7, "900KB"}, {1024, "1024KB"}};
    for (const auto& s : sizes) EXPECT_EQ(TDXVPhotoPickerCell::getSizeDesc(s.kb), s.text);
    struct Centre {
        double c, length, offset;
    } centres[] = {{100, 1000, -5}, {400, 1000, 240}, {900, 1000, 680}};
    for (const auto& c : centres)
        EXPECT_DOUBLE_EQ(TDXCPhotoPicker::centredOffset(c.c, c.length, 320), c.offset) << c.c;
}

TEST_F(PhotoPickerTest, TheSheetOpenedByNameHandsPicturesToItsBlock) {
    addPictures(2);
    std::vector<TDXChatPicked> got;
    auto byName = std::make_shared<TDXCPhotoPickerByName>();
    byName->lib = std::make_shared<pf::ALAssetsLibrary>(*photos);
    TDXVCChat::PhotoBlock block = [&](const std::vector<TDXChatPicked>& p) { got = p; };
    byName->mDicParam =
        std::make_shared<std::map<std::string, std::any>>(std::map<std::string, std::any>{
            {"isPickImage", true}, {"maxSelectCount", 9}, {TDXVCChat::kPickerBlock, block}});
    sheet = byName;
    opener->presentViewController(byName, true);
    driver->runUntilIdle();
    settle();
    tick(0);
    sheet->mArrPhotos()[0]->isOrigin = true;
    tick(1);
    sheet->didSelectRow(*sheet->tableView(), pf::NSIndexPath::forRow(0, 0));
    settle();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_TRUE(got[0].isOrigin);
    EXPECT_EQ(got[0].image->pixelWidth(), 81);
    EXPECT_FALSE(got[1].isOrigin);
    EXPECT_FALSE(opener->presentedViewController());
}

TEST_F(PhotoPickerTest, TheAlbumRowOfTheSheetOpenedByNamePicksThroughTheAlbumGrid) {
    addPictures(3);
    std::vector<TDXChatPicked> got;
    auto byName = std::make_shared<TDXCPhotoPickerByName>();
    byName->lib = std::make_shared<pf::ALAssetsLibrary>(*photos);
    TDXVCChat::PhotoBlock block = [&](const std::vector<TDXChatPicked>& p) { got = p; };
    byName->mDicParam =
        std::make_shared<std::map<std::string, std::any>>(std::map<std::string, std::any>{
            {"isPickImage", true}, {"maxSelectCount", 9}, {TDXVCChat::kPickerBlock, block}});
    sheet = byName;
    opener->presentViewController(byName, true);
    driver->runUntilIdle();
    settle();
    sheet->didSelectRow(*sheet->tableView(), pf::NSIndexPath::forRow(1, 0));
    settle();
    driver->runUntilIdle();
    settle();
    auto stack =
        std::dynamic_pointer_cast<pf::UINavigationController>(opener->presentedViewController());
    ASSERT_TRUE(stack);
    auto grid = std::dynamic_pointer_cast<TDXVCPhotoListDetail>(stack->topViewController());
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->mArrData->size(), 3u);
    (*grid->mArrData)[1]->isSelected = true;
    grid->viewWillAppear(false);
    grid->sendClick();
    settle();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_TRUE(got[0].image);
    EXPECT_FALSE(opener->presentedViewController());
    for (auto& vc : stack->viewControllers())
        if (auto b = std::dynamic_pointer_cast<TDXViewController>(vc)) b->cleanSelf();
}

}  // namespace
