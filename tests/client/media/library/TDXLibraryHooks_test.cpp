// Picked copies in the image browser: with the library's reader installed a list of copies shows
// one page per copy, read from its file (the stand-in for a copy that is gone or no picture), and
// a copy inside a message list shows its library item and thumbnail; without the reader the list
// is of no known kind.
#include "client/media/library/TDXLibraryHooks.h"

#include <gtest/gtest.h>

#include "client/foundation/TDXImageName.h"
#include "client/media/browser/TDXVCImageBrowser.h"
#include "client/media/library/TDXPhotoModel.h"
#include "client/messages/model/TDXDataMedia.h"
#include "client/messages/model/TDXDataMsg.h"
#include "tests/client/media/library/LibraryFixture.h"

namespace {

class PickedCopiesTest : public LibraryTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        TDXLibraryHooks::install();
    }
    void TearDown() override {
        if (browser) browser->dismiss(false);
        TDXVCImageBrowser::pickedCopyReader() = nullptr;
        LibraryTest::TearDown();
    }
    static std::shared_ptr<TDXDataPhotoInfo> copyAt(const std::string& path) {
        auto info = std::make_shared<TDXDataPhotoInfo>();
        info->md5 = "0123456789abcdef0123456789abcdef";
        info->fullPath = path;
        info->thumb = pf::UIImage::imageWithColor(pf::UIColor(1, 0, 0, 1), {20, 10}, 1);
        return info;
    }
    void show(std::vector<std::shared_ptr<TDXData>> list) {
        browser = std::make_shared<TDXVCImageBrowser>();
        browser->mArrData = std::make_shared<std::vector<std::shared_ptr<TDXData>>>(list);
        browser->show();
        settle();
    }
    std::shared_ptr<TDXVCImageBrowser> browser;
};

TEST_F(PickedCopiesTest, EachCopyIsReadFromItsFile) {
    const std::string picture = addPicture("copy.jpg", 120, 90);
    const std::string film = addFilm("copy.mp4");
    show({copyAt(picture), copyAt(root + "/gone.jpg"), copyAt(film)});
    ASSERT_EQ(browser->pageCount(), 3u);
    EXPECT_EQ(browser->lblPage()->text(), "1/3");
    EXPECT_EQ(browser->pageAt(0)->url, picture);
    ASSERT_TRUE(browser->pageAt(0)->image);
    EXPECT_EQ(browser->pageAt(0)->image->pixelWidth(), 120);
    const auto stand = imageWithFileName(TDXVCImageBrowser::kDefaultImage);
    for (size_t i : {1u, 2u}) {
        EXPECT_TRUE(browser->pageAt(i)->url.empty()) << i;
        ASSERT_TRUE(browser->pageAt(i)->image) << i;
        EXPECT_EQ(browser->pageAt(i)->image->pixelWidth(), stand->pixelWidth()) << i;
    }
    snapshot("med_image_browser_copies");
}

TEST_F(PickedCopiesTest, ACopyInAMessageListShowsItsLibraryItem) {
    addPicture("a.jpg", 64, 48);
    auto& manager = TDXPhotoPickerManager::shareManager();
    std::vector<std::shared_ptr<TDXPhotoModel>> items;
    manager.getDefalutAlbum(false, [&](std::shared_ptr<TDXAlbumModel> a) {
        manager.getAssetsFromResult(a->result, false, [&](auto models) { items = models; });
    });
    driver->runUntilIdle();
    ASSERT_EQ(items.size(), 1u);
    auto copy = copyAt(root + "/copy.jpg");
    copy->asset = items[0]->asset;
    auto msg = TDXData::init<TDXDataMsg>();
    msg->msgCode = 5;
    msg->setMedia(TDXDataMedia::initWithMediaClass(TDXDataMedia::kPicture, 0));
    show({msg, copy});
    ASSERT_EQ(browser->pageCount(), 2u);
    ASSERT_TRUE(browser->pageAt(1)->asset);
    EXPECT_EQ(browser->pageAt(1)->asset->phAsset().localIdentifier,
              items[0]->asset->localIdentifier);
    EXPECT_EQ(browser->pageAt(1)->image, copy->thumb);
}

TEST_F(PickedCopiesTest, WithoutTheReaderCopiesAreOfNoKnownKind) {
    TDXVCImageBrowser::pickedCopyReader() = nullptr;
    show({copyAt(addPicture("copy.jpg", 120, 90)), copyAt(root + "/b.jpg")});
    ASSERT_EQ(browser->pageCount(), 1u);
    EXPECT_TRUE(browser->pageAt(0)->url.empty());
}

}  // namespace
