// The library preview over a test library: paging and its title, the limit and not-on-the-phone
// toasts, the full-size toggle that selects, previewing the selection while unselecting, the
// video page, zooming a picture, and a send that reaches the opener once.
#include "client/media/library/TDXVCSPhotoBrowser.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "client/shell/TDXNavigationController.h"
#include "platform/media/video/AVPlayer.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UILabel.h"
#include "tests/client/media/library/LibraryFixture.h"

namespace fs = std::filesystem;
using namespace pf;

namespace {

class PreviewTest : public LibraryTest {
protected:
    // Ten items, newest first: nine pictures with a film put at row 2.
    void SetUp() override {
        LibraryTest::SetUp();
        for (int i = 0; i < 10; ++i) {
            if (i == 7)
                addFilm("f.mp4");
            else
                addPicture("p" + std::to_string(i) + ".jpg", i == 0 ? 300 : 120, 90,
                           UIColor(0.1 * i, 0.4, 0.9 - 0.08 * i, 1));
        }
        auto& manager = TDXPhotoPickerManager::shareManager();
        manager.sortAscendingByModificationDate = false;
        manager.getDefalutAlbum(false, [&](std::shared_ptr<TDXAlbumModel> a) {
            manager.getAssetsFromResult(a->result, false, [&](auto models) { items = models; });
        });
        driver->runUntilIdle();
        manager.getDefalutAlbum(true, [&](std::shared_ptr<TDXAlbumModel> a) {
            manager.getAssetsFromResult(a->result, true, [&](auto models) {
                items.insert(items.begin() + 2, models.begin(), models.end());
            });
        });
        driver->runUntilIdle();
        ASSERT_EQ(items.size(), 10u);
        all = std::make_shared<std::vector<std::shared_ptr<TDXData>>>(items.begin(), items.end());
        selection = std::make_shared<std::vector<std::shared_ptr<TDXData>>>();
    }
    void open(TDXDataList list, int64_t index, int64_t maxSel = 9) {
        browser = std::make_shared<TDXVCSPhotoBrowser>();
        browser->mArrData = list;
        browser->mArrFilted = selection;
        browser->index = index;
        browser->maxSelCount = maxSel;
        browser->imagePath = root + "/select";
        browser->sendBlock = [this](std::vector<std::shared_ptr<TDXDataPhotoInfo>> infos) {
            ++sends;
            sent = infos;
        };
        nav = std::make_shared<TDXNavigationController>(browser);
        opener->presentViewController(nav, false);
        driver->settle();
    }
    void check() {
        browser->btnRight()->sendActionsForControlEvents(UIControlEventTouchUpInside);
        driver->runUntilIdle();
    }
    void raw() {
        browser->btnRaw()->sendActionsForControlEvents(UIControlEventTouchUpInside);
        driver->runUntilIdle();
    }
    void pageTo(int64_t i) {
        auto* cv = browser->collectionView();
        cv->setContentOffset(CGPoint{double(i) * cv->bounds().size.width, 0});
        cv->layoutIfNeeded();
        browser->scrollViewDidEndDecelerating(*cv);
        advance(0.5);  // a changed title shows after a short delay
    }
    std::string title() { return browser->navigationItem().title; }
    std::shared_ptr<UICollectionViewCell> page(int64_t i) {
        browser->collectionView()->layoutIfNeeded();
        return browser->collectionView()->cellForItem(NSIndexPath::forItem(i, 0));
    }

    std::vector<std::shared_ptr<TDXPhotoModel>> items;
    TDXDataList all, selection;
    std::shared_ptr<TDXVCSPhotoBrowser> browser;
    std::shared_ptr<TDXNavigationController> nav;
    int sends = 0;
    std::vector<std::shared_ptr<TDXDataPhotoInfo>> sent;
};

TEST_F(PreviewTest, OpensAtItsIndexAndSelectsWithinTheLimit) {
    open(all, 3, 2);
    EXPECT_EQ(title(), "4/10");
    EXPECT_DOUBLE_EQ(browser->collectionView()->contentOffset().x, 3 * (375 + 40));
    EXPECT_TRUE(std::dynamic_pointer_cast<TDXVSPhotoBrowserCell>(page(3)));
    EXPECT_EQ(browser->btnSend()->titleForState(UIControlStateNormal), "发送(0)");
    EXPECT_FALSE(browser->btnSend()->isEnabled());
    ASSERT_TRUE(waitFor([&] {
        auto cell = std::dynamic_pointer_cast<TDXVSPhotoBrowserCell>(page(3));
        return cell && cell->imageView()->image();
    }));
    driver->settle();
    snapshot("med_library_preview");

    // The full-size toggle on an unselected picture selects it and shows its size.
    raw();
    EXPECT_TRUE(items[3]->selected && items[3]->isRaw);
    EXPECT_TRUE(browser->btnRight()->isSelected());
    ASSERT_TRUE(waitFor([&] { return !browser->lblSize()->isHidden(); }));
    EXPECT_EQ(browser->lblSize()->text().front(), '(');
    pageTo(4);
    EXPECT_EQ(title(), "5/10");
    EXPECT_TRUE(browser->lblSize()->isHidden()) << "only a full-size picture shows its size";
    check();
    EXPECT_EQ(browser->btnSend()->titleForState(UIControlStateNormal), "发送(2)");
    EXPECT_TRUE(browser->btnSend()->isEnabled());

    // Full: a picture and a video each get their own toast, and nothing changes.
    pageTo(5);
    check();
    EXPECT_EQ(takeToast(), "图片不能超过2张");
    raw();
    EXPECT_EQ(takeToast(), "图片不能超过2张");
    EXPECT_FALSE(items[5]->selected || items[5]->isRaw);
    pageTo(2);
    EXPECT_TRUE(std::dynamic_pointer_cast<TDXVSPhotoBrowserVideoCell>(page(2)));
    EXPECT_TRUE(browser->btnRaw()->isHidden()) << "a video page has no full-size toggle";
    check();
    EXPECT_EQ(takeToast(), "视频不能超过2个");

    // Unselecting is always possible and drops the full-size choice.
    pageTo(3);
    check();
    EXPECT_FALSE(items[3]->selected || items[3]->isRaw);
    EXPECT_FALSE(browser->btnRaw()->isSelected());
    ASSERT_EQ(selection->size(), 1u);
    EXPECT_EQ((*selection)[0], items[4]);
}

TEST_F(PreviewTest, APictureNotOnThePhoneIsNeitherSelectedNorMarked) {
    fs::resize_file(items[1]->asset->localIdentifier, 0);
    open(all, 1);
    check();
    EXPECT_EQ(takeToast(), "图片未从iCloud同步");
    raw();
    EXPECT_EQ(takeToast(), "图片未从iCloud同步");
    EXPECT_FALSE(items[1]->selected || items[1]->isRaw);
    EXPECT_TRUE(selection->empty());
}

TEST_F(PreviewTest, PreviewingTheSelectionSurvivesUnselectingAndSendsOnce) {
    for (int i : {0, 4, 6}) {
        items[size_t(i)]->selected = true;
        selection->push_back(items[size_t(i)]);
    }
    open(selection, 0);
    EXPECT_EQ(title(), "1/3");
    check();  // unselect the first while it is on show
    EXPECT_EQ(selection->size(), 2u);
    EXPECT_FALSE(items[0]->selected);
    pageTo(2);
    EXPECT_EQ(title(), "3/3") << "the pages stay as they were opened";
    EXPECT_TRUE(page(2));
    EXPECT_TRUE(browser->btnRight()->isSelected());

    browser->sendClick();
    browser->sendClick();
    ASSERT_TRUE(waitFor([&] { return sends > 0; }));
    driver->settle();
    EXPECT_EQ(sends, 1);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0]->asset, items[4]->asset) << "in selection order";
    EXPECT_EQ(sent[1]->asset, items[6]->asset);
    for (auto& info : sent) {
        EXPECT_EQ(info->fullPath, root + "/select/" + info->md5);
        EXPECT_TRUE(fs::exists(info->fullPath));
    }
    EXPECT_FALSE(opener->presentedViewController()) << "sending closes the stack";
    EXPECT_EQ(selection->size(), 2u) << "the opener's selection is not emptied";
}

TEST_F(PreviewTest, AVideoPageReplaysFromTheStartAndAPictureZoomsOnDoubleTap) {
    open(all, 2);
    auto video = std::dynamic_pointer_cast<TDXVSPhotoBrowserVideoCell>(page(2));
    ASSERT_TRUE(video);
    driver->runUntilIdle();
    ASSERT_TRUE(video->player());
    video->playClick();
    EXPECT_TRUE(video->btnPlay()->isHidden());
    EXPECT_TRUE(nav->isNavigationBarHidden()) << "playing hides the bars";
    advance(video->player()->duration() + 1);
    EXPECT_FALSE(video->player()->isPlaying());
    EXPECT_FALSE(video->btnPlay()->isHidden());
    EXPECT_FALSE(nav->isNavigationBarHidden()) << "the end shows the bars again";
    video->playClick();
    EXPECT_TRUE(video->player()->isPlaying());
    EXPECT_LT(video->player()->currentTime(), 0.2);
    video->tap();
    EXPECT_FALSE(video->player()->isPlaying());
    video->playClick();
    EXPECT_TRUE(nav->isNavigationBarHidden());
    browser->popOrDismiss();
    EXPECT_FALSE(nav->isNavigationBarHidden()) << "leaving gives the bars back";
    driver->settle();
    open(all, 0);

    auto picture = std::dynamic_pointer_cast<TDXVSPhotoBrowserCell>(page(0));
    ASSERT_TRUE(picture);
    ASSERT_TRUE(waitFor([&] { return picture->imageView()->image() != nullptr; }));
    // 300x90 is wider than the screen's proportion: centred vertically.
    EXPECT_NEAR(picture->imageContainerView()->center().y, 667 / 2.0, 1);
    picture->doubleTap(CGPoint{100, 50});
    advance(1);
    EXPECT_DOUBLE_EQ(picture->scrollView()->zoomScale(), 2.5);
    picture->doubleTap(CGPoint{100, 50});
    advance(1);
    EXPECT_DOUBLE_EQ(picture->scrollView()->zoomScale(), 1.0);
}

}  // namespace
