#include <gtest/gtest.h>

#include <filesystem>

#include "ZoneFixture.h"
#include "client/core/TDXDataText.h"
#include "client/feeds/zone/TDXVZoneBanner.h"
#include "client/feeds/zone/TDXVZonePartCell.h"
#include "client/messages/model/TDXDataMedia.h"
#include "client/messages/model/TDXMsgEventRecords.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UIViewController.h"

// Renders feed cells of each kind of post to PNG files to look at; checks only that they render.
using ZoneGallery = ZoneTest;

TEST_F(ZoneGallery, FeedCellsOfEachKind) {
    auto scroll = std::make_shared<pf::UIScrollView>(pf::CGRect{0, 20, 375, 647});
    scroll->setBackgroundColor(pf::UIColor::whiteColor());
    screen->view()->addSubview(scroll);
    double y = 0;
    auto add = [&](const TDXCircle& p) {
        auto cell = TDXVZoneCell::initWithStyle(pf::UITableViewCellStyle::Default,
                                                TDXVZoneCell::kCellIdentifier);
        cell->delegateZone = zone;
        p->prepareForReuse();
        double h = TDXVZoneCell::getCellHeight(p);
        cell->setFrame(pf::CGRect{0, y, 375, h});
        scroll->addSubview(cell);
        cell->setupData(p);
        y += h;
    };
    auto text = post(kOther, "今天在西湖边钓到一条大鱼，足足有三斤重！" + lines(7));
    text->media()->locDesc = "杭州西湖";
    text->media()->longitude = 120150000;
    text->media()->latitude = 30250000;
    text->isExpand_Circle_AC = true;
    addSub(text, TDXDataMsgCircle::kCircleLike, kSelf);
    addSub(text, TDXDataMsgCircle::kCircleLike, 0x300);
    addSub(text, TDXDataMsgCircle::kCircleComment, kSelf, "恭喜恭喜！");
    add(text);
    auto pictures = post(kSelf, "晒一晒");
    addPictures(pictures, 4);
    add(pictures);
    auto link = post(kOther, "https://tide.example/news");
    link->isURL = true;
    link->media()->urlLink = "https://tide.example/news";
    link->media()->urlTitle = "渔汛来了";
    add(link);
    auto none = post(kOther, "新店开张");
    none->msgClass = 100;
    none->msgType = 34;
    add(none);
    scroll->setContentSize(pf::CGSize{375, y});
    auto path = render("feed_cells");
    EXPECT_TRUE(std::filesystem::exists(path));
    scroll->setContentOffset(pf::CGPoint{0, std::max(0.0, y - 647)});
    render("feed_cells_end");
}

TEST_F(ZoneGallery, DetailPageWithAvatars) {
    auto p = post(kOther, "详情页的帖子");
    p->isDetailPage = true;
    for (int i = 0; i < 12; ++i) addSub(p, TDXDataMsgCircle::kCircleLike, 0x300 + i);
    for (int i = 0; i < 3; ++i) addSub(p, TDXDataMsgCircle::kCircleComment, 0x300 + i, "好鱼！");
    showCell(p, 20);
    render("feed_detail");
}

TEST_F(ZoneGallery, GameEventCells) {
    auto scroll = std::make_shared<pf::UIScrollView>(pf::CGRect{0, 20, 375, 647});
    scroll->setBackgroundColor(pf::UIColor::whiteColor());
    screen->view()->addSubview(scroll);
    double y = 0;
    auto add = [&](const TDXCircle& p) {
        auto cell = TDXVZoneCell::initWithStyle<TDXVZonePartCell>(pf::UITableViewCellStyle::Default,
                                                                  TDXVZoneCell::kCellIdentifier);
        cell->delegateZone = zone;
        p->zoneType = TDXDataMsgCircle::kZonePart;
        p->prepareForReuse();
        double h = TDXVZonePartCell::getCellHeight(p);
        cell->setFrame(pf::CGRect{0, y, 375, h});
        scroll->addSubview(cell);
        cell->setupData(p);
        y += h;
    };
    auto walk = post(kOther, "小鱼苗去散步了");
    walk->msgClass = 10;
    walk->msgType = 32;
    walk->gift = std::make_shared<TDXDataGift>();
    walk->gift->deposit = 20;
    walk->gift->friendFeed = 5;
    walk->gift->feedInfo = std::make_shared<TDXDataGiftFeed>();
    walk->gift->feedInfo->feedFish = 100;
    add(walk);
    auto tide = post(kOther, "踏浪来了");
    tide->isTide = true;
    tide->tideCanRob = true;
    for (uint16_t t : {40, 17, 24, 44, 18}) {
        auto w = addSub(tide, TDXDataMsgCircle::kCircleWave, kOther);
        w->waveType = t;
        w->waveCountHistory = 12;
        w->waveCount = t == 40 ? 3 : 0;
    }
    add(tide);
    auto pond = post(kOther, "鱼塘活动结束了");
    pond->msgClass = 6;
    pond->msgType = 39;
    pond->poolJoin = 12;
    pond->poolPodCount = 15000;
    pond->poolFishCount = 88;
    pond->poolFishWeight = 123456789;
    add(pond);
    scroll->setContentSize(pf::CGSize{375, y});
    render("game_cells");
    scroll->setContentOffset(pf::CGPoint{0, std::max(0.0, y - 647)});
    render("game_cells_end");
}

TEST_F(ZoneGallery, BannerWithAboutMe) {
    auto banner = TDXVZoneBanner::init();
    banner->bannerDesc = "邻里相亲\n守望相助";
    screen->view()->addSubview(banner);
    banner->setupDataDefault(std::string("ic_barb_rank_bg"), std::string("我的社区"));
    banner->setupDataForAboutme(0x200000002, 12);
    settle();
    auto cells = banner->collectionView()->visibleCells();
    ASSERT_FALSE(cells.empty());
    auto page = std::dynamic_pointer_cast<TDXVImageZoneCell>(cells[0]);
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->imgV()->image());
    EXPECT_FALSE(page->labDesc()->isHidden());
    render("banner");
}
