#include "client/feeds/zone/TDXVZonePartCell.h"

#include <gtest/gtest.h>

#include "ZoneFixture.h"
#include "client/core/TDXDataText.h"
#include "client/feeds/zone/TDXVZoneFriendCell.h"
#include "client/foundation/TDXDataEntityIssuer.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/messages/model/TDXDataMedia.h"
#include "client/messages/model/TDXDataMsgSystem.h"
#include "client/messages/model/TDXMsgEventRecords.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

namespace {

using Entries = std::optional<std::vector<std::string>>;
const std::string kFeed = "ic_circle_dropleft_feed", kLike = "ic_circle_dropleft_assist",
                  kComment = "ic_circle_dropleft_comment", kWish = "ic_circle_dropleft_wishNumber";

class GameCells : public ZoneTest {
protected:
    void TearDown() override {
        hideFish(false);
        ZoneTest::TearDown();
    }
    void hideFish(bool on) {
        if (auto issuer = TDXThemeConfig::sharedInstance().issuer()) issuer->hideZoneFish = on;
    }
    TDXCircle event(uint8_t cls, uint8_t type, uint64_t from = kOther) {
        auto p = post(from);
        p->zoneType = TDXDataMsgCircle::kZonePart;
        p->msgClass = cls;
        p->msgType = type;
        return p;
    }
    TDXCircle wave(const TDXCircle& p, uint16_t type, uint32_t history, uint32_t added) {
        auto w = addSub(p, TDXDataMsgCircle::kCircleWave, kOther);
        w->waveType = type;
        w->waveCountHistory = history;
        w->waveCount = added;
        return w;
    }
    double imageRow(const TDXCircle& p) { return TDXVZonePartCell::kind().getCellH_Image(*p); }
    template <class T>
    std::vector<T*> in(pf::UIView* v) {
        std::vector<T*> out;
        for (auto& s : v->subviews())
            if (auto* t = dynamic_cast<T*>(s.get())) out.push_back(t);
        return out;
    }
    std::vector<std::string> texts(pf::UIView* v) {
        std::vector<std::string> out;
        for (auto* r : in<TDXRichTextView>(v))
            if (r->originalMsgText()) out.push_back(r->originalMsgText()->showText());
        return out;
    }
};

}  // namespace

TEST_F(GameCells, FriendsCellMenuLeavesOutFishForOwnPostsAndEditionsWithout) {
    auto mine = showCell<TDXVZoneFriendCell>(post(kSelf));
    EXPECT_EQ(mine->getOpration(), (Entries{{kLike, kComment}}));
    auto theirs = showCell<TDXVZoneFriendCell>(post(kOther), 300);
    EXPECT_EQ(theirs->getOpration(), (Entries{{kFeed, kLike, kComment}}));
    hideFish(true);
    EXPECT_EQ(theirs->getOpration(), (Entries{{kLike, kComment}}));

    auto* more = dynamic_cast<pf::UIButton*>(theirs->viewHeader()->viewWithTag(4));
    ASSERT_NE(more, nullptr);
    more->sendActionsForControlEvents(pf::UIControlEventTouchUpInside);
    EXPECT_EQ(zone->calls.back(), "4");
}

TEST_F(GameCells, FriendsCellShowsTheSealInsteadOfTheSecondLine) {
    auto p = post(kOther);
    p->txtSeal = TDXDataText::initWithText("钓鱼达人");
    auto cell = showCell<TDXVZoneFriendCell>(p);
    auto* header = dynamic_cast<TDXTableViewCellTwo*>(cell->viewHeader()->subviews()[0].get());
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->txtVSecond()->originalMsgText()->showText(), "钓鱼达人");
}

TEST_F(GameCells, EventKindsChooseTheirImageRows) {
    auto tide = event(6, 39);
    tide->isTide = true;
    EXPECT_DOUBLE_EQ(imageRow(tide), 50) << "a tide whatever its class";
    EXPECT_DOUBLE_EQ(imageRow(event(6, 39)), 315);
    EXPECT_DOUBLE_EQ(imageRow(event(10, 32)), 120);
    EXPECT_DOUBLE_EQ(imageRow(event(2, 34)), 158);
    auto cub = event(10, 33);
    EXPECT_DOUBLE_EQ(imageRow(cub), TDXVZoneCell::kind().getCellH_Image(*cub));
    auto cell = showCell<TDXVZonePartCell>(cub);
    EXPECT_TRUE(cell->viewImage()->subviews().empty());

    auto shop = event(5, 38);
    EXPECT_DOUBLE_EQ(imageRow(shop), 0);
    for (int i = 0; i < 5; ++i) {
        auto product = TDXData::init<TDXDataMsgSysShop>();
        product->setNameText(TDXDataText::initWithText("鱼竿*1"));
        shop->mArrPayShare.push_back(product);
    }
    EXPECT_DOUBLE_EQ(imageRow(shop), 140);
    for (int i = 0; i < 4; ++i) shop->mArrPayShare.push_back(shop->mArrPayShare[0]);
    EXPECT_DOUBLE_EQ(imageRow(shop), 210);
}

TEST_F(GameCells, TheRobButtonFollowsTheTide) {
    struct Case {
        const char* name;
        bool canRob;
        uint8_t robbed;
        bool image, sends;
    } cases[] = {{"closed", false, 0, false, false},
                 {"open", true, 0, true, true},
                 {"robbed", true, 1, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        zone->calls.clear();
        auto p = event(100, 32);
        p->isTide = true;
        p->tideCanRob = c.canRob;
        p->flagOperated = c.robbed;
        auto cell = showCell<TDXVZonePartCell>(p);
        auto* rob = dynamic_cast<pf::UIButton*>(cell->viewHeader()->viewWithTag(17));
        ASSERT_NE(rob, nullptr);
        EXPECT_EQ(rob->imageForState(pf::UIControlStateNormal) != nullptr, c.image);
        EXPECT_EQ(rob->isUserInteractionEnabled(), c.canRob);
        driver->tap(rob);
        EXPECT_EQ(zone->calls.size(), c.sends ? 1u : 0u);
        cell->removeFromSuperview();
    }
}

TEST_F(GameCells, GameMenusAndTheCubFigure) {
    auto walk = showCell<TDXVZonePartCell>(event(10, 32));
    EXPECT_EQ(walk->getOpration(), (Entries{{kWish, kFeed, kComment}}));
    walk->circleOpr(0, kWish);
    walk->circleOpr(1, kFeed);
    EXPECT_EQ(zone->calls, (std::vector<std::string>{"18", "19"}));
    EXPECT_EQ(showCell<TDXVZonePartCell>(event(100, 32, kSelf))->getOpration(),
              (Entries{{kLike, kComment}}));
    EXPECT_EQ(showCell<TDXVZonePartCell>(event(100, 32))->getOpration(),
              (Entries{{kFeed, kLike, kComment}}));
    hideFish(true);
    EXPECT_EQ(walk->getOpration(), (Entries{{kWish, kComment}}));
    zone->calls.clear();
    pf::UITapGestureRecognizer tap;
    walk->tapGestureHandle_Touch(tap);
    EXPECT_TRUE(zone->calls.empty());
}

TEST_F(GameCells, WavesShowFourToolsThenMore) {
    auto tide = event(100, 32);
    tide->isTide = true;
    wave(tide, 17, 3, 0);       // wind
    wave(tide, 40, 1500, 250);  // commander
    wave(tide, 22, 2, 0);       // fish: no display order
    wave(tide, 24, 5, 1);       // oil
    auto cell = showCell<TDXVZonePartCell>(tide);
    EXPECT_EQ(in<pf::UIImageView>(cell->viewAction()).size(), 4u);
    EXPECT_EQ(texts(cell->viewAction()).size(), 4u);
    auto labels = texts(cell->viewAction());
    EXPECT_NE(std::find(labels.begin(), labels.end(), "999(+99)"), labels.end());

    wave(tide, 23, 7, 3);
    wave(tide, 18, 4, 4);
    tide->prepareUpdate();
    auto more = showCell<TDXVZonePartCell>(tide, 300);
    const auto& sorted = more->sortedWaves(*tide);
    ASSERT_EQ(sorted.size(), 6u);
    EXPECT_EQ(sorted[0]->waveTypeIndex, 0u);
    EXPECT_EQ(sorted[1]->waveTypeIndex, 0u);
    EXPECT_EQ(sorted[2]->waveType, 40);
    EXPECT_EQ(in<pf::UIImageView>(more->viewAction()).size(), 5u);
    // Fish and fish skin (no display order), commander and oil are shown; wind and water not.
    labels = texts(more->viewAction());
    EXPECT_EQ(labels.back(), "7(+4)") << "the sum of the waves not shown";
}

TEST_F(GameCells, TideWithoutWavesDrawsOnlyLines) {
    auto tide = event(100, 32);
    tide->isTide = true;
    auto cell = showCell<TDXVZonePartCell>(tide);
    EXPECT_DOUBLE_EQ(TDXVZonePartCell::kind().getCellH_Comment(*tide), 0);
    EXPECT_DOUBLE_EQ(TDXVZonePartCell::kind().getCellH_Action(*tide),
                     TDXVZoneCell::kind().getCellH_Action(*tide));
    EXPECT_DOUBLE_EQ(TDXVZonePartCell::kind().getCellH_Expand(*tide), 0);
}

TEST_F(GameCells, WalkCardDividesOnlyByAmountsThatAreThere) {
    struct Case {
        const char* name;
        bool rules;
        uint32_t need, deposit, friends;
        double figureX, bar;
        const char* luck;
        bool board;
    } cases[] = {
        {"unfed, no rules", false, 0, 0, 0, 50, 0, "福气指数:0.00%", true},
        {"needs nothing, fed", true, 0, 20, 5, 50 + 195, 300, "福气指数:0.25%", true},
        {"needs nothing, unfed", true, 0, 0, 0, 50, 0, "福气指数:0.00%", true},
        {"at 35 %", true, 100, 35, 0, 50 + 0.35 * 195, 105, "福气指数:0.00%", false},
        {"overfed", true, 10, 40, 10, 50 + 195, 300, "福气指数:0.25%", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto p = event(10, 32);
        p->gift = std::make_shared<TDXDataGift>();
        p->gift->deposit = c.deposit;
        p->gift->friendFeed = c.friends;
        if (c.rules) {
            p->gift->feedInfo = std::make_shared<TDXDataGiftFeed>();
            p->gift->feedInfo->feedFish = c.need;
        }
        auto cell = showCell<TDXVZonePartCell>(p);
        auto* bar = cell->viewImage()->viewWithTag(999);
        ASSERT_NE(bar, nullptr);
        EXPECT_NEAR(bar->frame().size.width, c.bar, 1e-9);
        auto labels = in<pf::UILabel>(cell->viewImage());
        ASSERT_EQ(labels.size(), 1u);
        EXPECT_EQ(labels[0]->text(), c.luck);
        bool figure = false;
        for (auto* v : in<pf::UIImageView>(cell->viewImage()))
            figure |=
                v->frame().size.width == 55 && std::abs(v->frame().origin.x - c.figureX) < 1e-9;
        EXPECT_TRUE(figure);
        EXPECT_EQ(cell->frameAd.size.width > 0, c.board);
        cell->removeFromSuperview();
    }
}

TEST_F(GameCells, SeatKeepingRaceOffersOnlyTheCheer) {
    auto p = event(29, 60);
    p->boatTeam = std::make_shared<TDXDataBoatTeam>();
    p->boatTeam->isOrdered = true;
    auto cell = showCell<TDXVZonePartCell>(p);
    EXPECT_TRUE(cell->viewImage()->viewWithTag(26)->isHidden());
    EXPECT_DOUBLE_EQ(cell->viewImage()->viewWithTag(27)->frame().origin.x, 50.5);
}

TEST_F(GameCells, PondResultScalesItsNumbersAndPlacesTheButtonUnderTheRows) {
    struct Case {
        int64_t value, shown;
        const char* badge;
    } cases[] = {{9999, 9999, "ic_circle_game_commonCircle"},
                 {10000, 1, "ic_circle_tenThousand"},
                 {15000, 2, "ic_circle_tenThousand"},
                 {123456789, 1, "ic_circle_game_aHundredMillion"}};
    for (const auto& c : cases) {
        auto [shown, badge] = TDXVZonePartCell::scaledCount(c.value);
        EXPECT_EQ(shown, c.shown) << c.value;
        EXPECT_EQ(badge, c.badge) << c.value;
    }
    auto empty = showCell<TDXVZonePartCell>(event(6, 39));
    EXPECT_DOUBLE_EQ(empty->viewImage()->viewWithTag(22)->frame().origin.y, 112);
    auto ranked = event(6, 39);
    for (int i = 0; i < 3; ++i) {
        auto list = std::make_shared<TDXDataRankList>();
        list->ranks.push_back(std::make_shared<TDXDataPoolGameRank>());
        ranked->mArrObject.push_back(list);
    }
    auto three = showCell<TDXVZonePartCell>(ranked, 330);
    EXPECT_DOUBLE_EQ(three->viewImage()->viewWithTag(22)->frame().origin.y, 187);
}
