#include "client/feeds/zone/TDXVZoneBanner.h"

#include <gtest/gtest.h>

#include "ZoneFixture.h"
#include "client/core/TDXDataEntity.h"
#include "client/messages/model/TDXDataCircleRecords.h"
#include "client/messages/model/TDXDataMediaTag.h"
#include "client/widgets/TDXPageControl.h"
#include "platform/graphics/attributed_string.h"
#include "platform/graphics/image.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIViewController.h"

namespace {

class BannerOwner : public TDXVZoneBannerDelegate {
public:
    explicit BannerOwner(bool handlesAboutMe) : handles(handlesAboutMe) {}
    void zoneBannerImgClicked(const std::any& page) override { pages.push_back(page); }
    bool zoneBannerAboutMeClicked() override {
        ++aboutMe;
        return handles;
    }
    bool handles;
    int aboutMe = 0;
    std::vector<std::any> pages;
};

class Banner : public ZoneTest {
protected:
    void SetUp() override {
        ZoneTest::SetUp();
        banner = TDXVZoneBanner::init();
        screen->view()->addSubview(banner);
        settle();
    }
    std::vector<std::any> pages(int n) {
        std::vector<std::any> out;
        for (int i = 0; i < n; ++i)
            out.push_back(TDXBannerPage{{"title", "第" + std::to_string(i)}});
        return out;
    }
    // The page shown: (section, item) at the strip's offset.
    std::pair<int64_t, int64_t> shown() {
        auto* cv = banner->collectionView();
        auto page = static_cast<int64_t>(cv->contentOffset().x / cv->bounds().size.width + 0.5);
        auto n = static_cast<int64_t>(banner->mArrData.size());
        return {page / n, page % n};
    }
    std::shared_ptr<TDXVZoneBanner> banner;
};

}  // namespace

TEST_F(Banner, OnePageNeitherScrollsNorShowsDots) {
    banner->setupData(pages(1));
    EXPECT_TRUE(banner->pageControl()->isHidden());
    EXPECT_FALSE(banner->collectionView()->scrollEnabled);
    banner->setupData({});
    EXPECT_EQ(banner->mArrData.size(), 1u) << "an empty list keeps the pages";
    EXPECT_DOUBLE_EQ(banner->pageHeight(), 276.5625);
    banner->setIsAutoScroll(true);
    advance(12);
    EXPECT_EQ(shown(), (std::pair<int64_t, int64_t>{0, 0}));
}

TEST_F(Banner, AboutMeCountsSlideTheBarOut) {
    struct Case {
        uint32_t count;
        const char* text;
        double width, x;
    } cases[] = {{9, "9", 18, 375 - 102},     {10, "10", 23, 375 - 102},
                 {99, "99", 23, 375 - 102},   {100, "99+", 31, 375 - 102},
                 {250, "99+", 31, 375 - 102}, {0, "0", 31, 375 - 28}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        banner->setupDataForAboutme(0x200000002, c.count);
        settle();
        EXPECT_EQ(banner->labCount()->text(), c.text);
        EXPECT_DOUBLE_EQ(banner->labCount()->frame().size.width, c.width);
        EXPECT_DOUBLE_EQ(banner->viewNewMes()->frame().origin.x, c.x);
    }
}

TEST_F(Banner, TheBarSlidesInOnlyForAnOwnerThatHandlesIt) {
    for (bool handles : {false, true}) {
        auto owner = std::make_shared<BannerOwner>(handles);
        banner->delegate = owner;
        banner->setupDataForAboutme(0x200000002, 3);
        settle();
        banner->clickAboutMe();
        settle();
        EXPECT_EQ(owner->aboutMe, 1);
        EXPECT_DOUBLE_EQ(banner->viewNewMes()->frame().origin.x, handles ? 375 - 28 : 375 - 102);
    }
}

TEST_F(Banner, ATappedPageIsHandedOverItself) {
    auto owner = std::make_shared<BannerOwner>(true);
    banner->delegate = owner;
    banner->setupDataDefault(std::string("ic_banner"), std::string("渔乐圈"));
    banner->didSelectItem(*banner->collectionView(), pf::NSIndexPath::forItem(0, 50));
    ASSERT_EQ(owner->pages.size(), 1u);
    const auto* page = std::any_cast<TDXBannerPage>(&owner->pages[0]);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(std::any_cast<std::string>(page->at("title")), "渔乐圈");
    banner->didSelectItem(*banner->collectionView(), pf::NSIndexPath::forItem(3, 50));
    EXPECT_EQ(owner->pages.size(), 1u) << "outside the list";
}

TEST_F(Banner, TwoPagesStepEndlesslyThroughTheMiddleCopy) {
    banner->setupData(pages(2));
    EXPECT_EQ(shown(), (std::pair<int64_t, int64_t>{0, 0}));
    banner->setIsAutoScroll(true);
    std::vector<std::pair<int64_t, int64_t>> steps;
    std::vector<int64_t> dots;
    for (int i = 0; i < 3; ++i) {
        advance(5);
        settle();
        steps.push_back(shown());
        dots.push_back(banner->pageControl()->currentPage());
    }
    EXPECT_EQ(steps, (std::vector<std::pair<int64_t, int64_t>>{{50, 1}, {51, 0}, {50, 1}}));
    EXPECT_EQ(dots, (std::vector<int64_t>{1, 0, 1}));
}

TEST_F(Banner, DraggingPausesTheStepsUntilFiveSecondsAfter) {
    banner->timeSpan = 8;
    banner->setupData(pages(3));
    banner->setIsAutoScroll(true);
    advance(8);
    settle();
    EXPECT_EQ(shown().second, 1);
    banner->scrollViewWillBeginDragging(*banner->collectionView());
    advance(20);
    EXPECT_EQ(shown().second, 1) << "no step while the user drags";
    banner->scrollViewDidEndDecelerating(*banner->collectionView());
    advance(4.9);
    EXPECT_EQ(shown().second, 1);
    advance(0.2);
    settle();
    EXPECT_EQ(shown().second, 2);
    banner->setIsAutoScroll(false);
    EXPECT_FALSE(banner->timer());
}

TEST_F(Banner, PagingWithNothingVisibleDoesNothing) {
    auto hidden = TDXVZoneBanner::init();
    hidden->setupData(pages(3));
    hidden->setIsAutoScroll(true);
    // A strip folded to nothing shows no page.
    hidden->collectionView()->setFrame(pf::CGRect{0, 0, 0, 0});
    hidden->nextPage();
    hidden->scrollToPage(*hidden->pageControl());
    EXPECT_DOUBLE_EQ(hidden->collectionView()->contentOffset().x, 0);
}

TEST_F(Banner, DotsFollowTheOffsetModuloThePages) {
    banner->setupData(pages(3));
    auto* cv = banner->collectionView();
    cv->setContentOffset(pf::CGPoint{2.6 * cv->bounds().size.width, 0});
    banner->scrollViewDidScroll(*cv);
    EXPECT_EQ(banner->pageControl()->currentPage(), 0);
}

TEST_F(Banner, PageCellsShowEachKindOfPage) {
    auto cell = TDXVImageZoneCell::initWithFrame(pf::CGRect{0, 0, 375, 276});
    screen->view()->addSubview(cell);
    cell->setupData(
        TDXBannerPage{{"image", std::string("ic_barb_rank_bg")}, {"title", std::string("社区")}});
    EXPECT_TRUE(cell->band()->isHidden());
    EXPECT_TRUE(cell->labDesc()->isHidden());
    EXPECT_TRUE(cell->imgV()->image());

    const auto red = pf::UIColor::colorWithRGBValue(0xff0000);
    cell->setupData(TDXBannerPage{{"desc", std::string("一\n二")}, {"color", red}});
    EXPECT_FALSE(cell->labDesc()->isHidden());
    auto attrs = cell->labDesc()->attributedText()->attributesAtIndex(0);
    EXPECT_EQ(attrs.kern, 5);
    EXPECT_EQ(attrs.paragraphStyle->lineSpacing, 10);
    EXPECT_EQ(attrs.foregroundColor, red);

    // An organisation keeps its placeholder while its picture does not come.
    auto entity = std::make_shared<TDXDataEntity>();
    entity->entityCode = 0x600000007;
    cell->setupData(entity);
    EXPECT_FALSE(cell->band()->isHidden());
    auto placeholder = cell->imgV()->image();
    settle();
    EXPECT_EQ(cell->imgV()->image(), placeholder);

    // An activity whose photo is in memory shows it without a pull.
    auto act = std::make_shared<TDXDataLiveActivity>();
    act->title = "端午赛龙舟";
    auto photo = std::make_shared<TDXDataMediaTag>();
    auto png = pf::UIImage::imageWithColor(pf::UIColor::whiteColor(), {2, 2})->pngData();
    photo->mediaData = std::make_shared<const TDXBytes>(png.begin(), png.end());
    act->mArrPhoto.push_back(photo);
    engine->posted.clear();
    cell->setupData(act);
    EXPECT_TRUE(engine->posted.empty());
    EXPECT_EQ(cell->imgV()->image()->size().width, 2);
}
