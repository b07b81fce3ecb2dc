#include <gtest/gtest.h>

#include "ZoneFixture.h"
#include "client/core/TDXDataText.h"
#include "client/feeds/zone/TDXVCircleHelper.h"
#include "client/foundation/TDXBundle.h"
#include "client/widgets/TDXImageView.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UILabel.h"

namespace {

constexpr int32_t kCmdFriendCheck = 0xF14;

class ZoneRows : public ZoneTest {
protected:
    double textRow(const TDXCircle& p) { return TDXVZoneCell::kind().getCellH_Text(*p); }
    // The "显示更多"/"收起" button of a drawn text row, or null.
    pf::UIButton* moreButton(TDXVZoneCell& cell) {
        for (auto& v : cell.viewText()->subviews())
            if (auto* b = dynamic_cast<pf::UIButton*>(v.get())) return b;
        return nullptr;
    }
    double rowHeight(const TDXCircle& p, const char* key) {
        return std::any_cast<double>(p->mDicCache.at(key));
    }
};

}  // namespace

TEST_F(ZoneRows, TextsAreShownInFullCutToFiveLinesOrAsOneGreyLine) {
    auto five = post(kOther, lines(5));
    auto six = post(kOther, lines(6));
    double h5 = textRow(five);
    EXPECT_EQ(five->text()->numberOflineDrawed, 5);
    double h6 = textRow(six);
    EXPECT_DOUBLE_EQ(h6, h5 + 27) << "six lines show five and the button";

    auto cell = showCell(six);
    ASSERT_NE(moreButton(*cell), nullptr);
    EXPECT_EQ(moreButton(*cell)->currentTitle(), "显示更多");
    driver->tap(moreButton(*cell));
    EXPECT_EQ(zone->calls, std::vector<std::string>{"8"});

    six->isShow_Circle_Desc_More = true;
    six->prepareUpdate();
    double open = textRow(six);
    EXPECT_GT(open, h6);
    auto opened = showCell(six, 400);
    EXPECT_EQ(moreButton(*opened)->currentTitle(), "收起");

    auto showFive = showCell(five, 200);
    EXPECT_EQ(moreButton(*showFive), nullptr);

    auto twenty = post(kOther, lines(20));
    EXPECT_DOUBLE_EQ(textRow(twenty), h6);
    EXPECT_FALSE(twenty->isTextDetail);

    for (bool detail : {false, true}) {
        auto longest = post(kOther, lines(21));
        longest->isDetailPage = detail;
        double one = textRow(longest);
        EXPECT_TRUE(longest->isTextDetail);
        EXPECT_LT(one, h5 / 4);
        auto c = showCell(longest);
        EXPECT_EQ(moreButton(*c), nullptr);
    }
}

TEST_F(ZoneRows, DetailPagePersonalAndEmptyTexts) {
    auto feed = post(kOther, lines(12));
    auto detail = post(kOther, lines(12));
    detail->isDetailPage = true;
    double full = textRow(detail);
    feed->isShow_Circle_Desc_More = true;
    EXPECT_DOUBLE_EQ(full, textRow(feed) - 27 + 5) << "all lines, 5 pt more, no button";
    EXPECT_EQ(moreButton(*showCell(detail)), nullptr);

    auto plain = post(kOther, "钓鱼");
    auto per = post(kOther, "钓鱼");
    per->isPer = true;
    EXPECT_DOUBLE_EQ(textRow(per), textRow(plain) + 5);
    auto cell = showCell(per);
    ASSERT_FALSE(cell->viewText()->subviews().empty());
    EXPECT_DOUBLE_EQ(cell->viewText()->subviews()[0]->frame().origin.y, 5);

    auto empty = post(kOther, "");
    EXPECT_DOUBLE_EQ(textRow(empty), 0);
    auto hidden = showCell(empty);
    EXPECT_TRUE(hidden->viewText()->isHidden());
    EXPECT_TRUE(hidden->viewText()->subviews().empty());
}

TEST_F(ZoneRows, LocationRowNeedsAPosition) {
    auto nowhere = post();
    nowhere->media()->locDesc = "西湖";
    nowhere->media()->latitude = 30250000;
    EXPECT_DOUBLE_EQ(TDXVZoneCell::kind().getCellH_Loc(*nowhere), 0);

    auto here = post();
    here->media()->locDesc = "西湖";
    here->media()->longitude = 120150000;
    here->media()->latitude = 30250000;
    double h = TDXVZoneCell::kind().getCellH_Loc(*here);
    auto probe = TDXDataText::initWithText("[位置] 西湖");
    TDXRichTextView::sizeOfTDXDataText(*probe, 351);
    EXPECT_DOUBLE_EQ(h, probe->heightUsed + 10);
    auto cell = showCell(here);
    ASSERT_EQ(cell->viewLoc()->subviews().size(), 1u);
    EXPECT_DOUBLE_EQ(cell->viewLoc()->subviews()[0]->frame().origin.y, 5);
    EXPECT_FALSE(cell->viewLoc()->isHidden());
}

TEST_F(ZoneRows, OwnFailedPostShowsTheFailureAndATapAsksForAResend) {
    auto p = post(kSelf);
    p->msgStatus = 0x2;  // failed
    auto cell = showCell(p, 100);
    auto icon = cell->imgLoadView.lock();
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->stopWithCustomImage(), "ic_circle_send_failed");
    EXPECT_TRUE(icon->isUserInteractionEnabled());
    driver->tap(icon.get());
    EXPECT_EQ(zone->calls, std::vector<std::string>{"3"});

    // While it is sent again the button turns and takes no taps.
    p->msgStatus = 0x100;
    cell->adaptStatus();
    EXPECT_FALSE(icon->isUserInteractionEnabled());
    EXPECT_FALSE(icon->callStop());
    p->msgStatus = 0;
    cell->adaptStatus();
    EXPECT_EQ(icon->stopWithCustomImage(), "circle_loading_nor");
    EXPECT_TRUE(icon->isUserInteractionEnabled());
}

TEST_F(ZoneRows, OperationsMenuOffersTheKindsEntriesAndTurnsThemIntoRequests) {
    struct MenuKindCell : TDXVZoneCell {
        using TDXVZoneCell::TDXVZoneCell;
        std::optional<std::vector<std::string>> getOpration() override {
            return std::vector<std::string>{"ic_circle_dropleft_feed", "ic_circle_dropleft_assist",
                                            "ic_circle_dropleft_comment"};
        }
    };
    std::vector<std::string> shown;
    std::function<void(int64_t, const std::string&)> choose;
    TDXVZoneCell::dropMenu() = [&](pf::CGPoint, double width, pf::UIView&,
                                   const std::vector<std::string>& items, int direction,
                                   std::function<void(int64_t, const std::string&)> block) {
        EXPECT_EQ(width, 22);
        EXPECT_EQ(direction, 1);
        shown = items;
        choose = block;
    };
    auto nav = std::make_shared<pf::UINavigationController>(screen);
    driver->showRoot(nav);
    settle();
    auto base = showCell(post(), 100);
    base->dropSuperVC = nav;
    driver->tap(base->imgLoadView.lock().get());
    EXPECT_TRUE(shown.empty()) << "the base cell has no menu";

    auto cell = showCell<MenuKindCell>(post(), 300);
    cell->dropSuperVC = nav;
    driver->tap(cell->imgLoadView.lock().get());
    ASSERT_EQ(shown.size(), 3u);
    choose(0, shown[0]);
    choose(1, shown[1]);
    choose(2, shown[2]);
    choose(3, "");
    EXPECT_EQ(zone->calls, (std::vector<std::string>{"12", "13", "14 frame"}));
    auto frame = std::any_cast<pf::CGRect>(zone->lastConfig.at("frame"));
    EXPECT_DOUBLE_EQ(frame.size.height, cell->frame().size.height);
    TDXVZoneCell::dropMenu() = nullptr;
}

TEST_F(ZoneRows, DetailPageHidesTheButtonOnAStrangersPostOnly) {
    struct Case {
        const char* name;
        uint64_t from;
        uint8_t zone;
        uint8_t relation;  // the engine's answer: 0 a friend
        bool asks, hidden;
    } cases[] = {
        {"stranger", kOther, TDXDataMsgCircle::kZoneFriend, 2, true, true},
        {"friend", kOther, TDXDataMsgCircle::kZoneFriend, 0, true, false},
        {"own", kSelf, TDXDataMsgCircle::kZoneFriend, 2, false, false},
        {"residential", kOther, TDXDataMsgCircle::kZoneLive, 2, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine->posted.clear();
        engine->script(kCmdFriendCheck, {{0, TLVBuilder().u8(679, c.relation).bytes(), 0}});
        auto p = post(c.from);
        p->zoneType = c.zone;
        p->isDetailPage = true;
        auto cell = showCell(p);
        settle();
        EXPECT_EQ(engine->count(kCmdFriendCheck), c.asks ? 1u : 0u);
        EXPECT_EQ(cell->imgLoadView.lock()->isHidden(), c.hidden);
        cell->removeFromSuperview();
    }
}

TEST_F(ZoneRows, PictureAndLinkRowHeights) {
    auto one = post();
    addPictures(one, 1, 200, 150);
    EXPECT_DOUBLE_EQ(TDXVZoneCell::kind().height_Image(*one), 155);
    auto four = post();
    addPictures(four, 4);
    EXPECT_DOUBLE_EQ(TDXVZoneCell::kind().height_Image(*four), 198);
    auto nine = post();
    addPictures(nine, 9);
    EXPECT_DOUBLE_EQ(TDXVCircleHelper::getImageDisplayHeight(*nine, 94), 292);

    auto link = post();
    link->isURL = true;
    EXPECT_DOUBLE_EQ(TDXVZoneCell::kind().height_Image(*link), 50);
    EXPECT_DOUBLE_EQ(TDXVZoneCell::kind().height_Image(*post()), 0);

    TDXBundle::setMainScreenBounds({428, 926, false});
    screen.reset();
    driver.reset();
    driver = std::make_unique<pf::UITestDriver>("428x926@3");
    EXPECT_DOUBLE_EQ(TDXVZoneCell::kind().height_Image(*nine), 438);
}

TEST_F(ZoneRows, HiddenLikesKeepTheCountsBarButTakeNoLikesRow) {
    auto p = post();
    EXPECT_DOUBLE_EQ(TDXVZoneCell::kind().height_Expand(*p), 0);
    auto like = addSub(p, TDXDataMsgCircle::kCircleLike, kSelf);
    like->isHide = true;
    EXPECT_DOUBLE_EQ(TDXVZoneCell::kind().height_Expand(*p), 40);
    EXPECT_DOUBLE_EQ(TDXVZoneCell::kind().height_Assist(*p), 0);
}

TEST_F(ZoneRows, DetailPageLikesAreAvatarRowsThatExpand) {
    auto seven = post();
    seven->isDetailPage = true;
    for (int i = 0; i < 7; ++i) addSub(seven, TDXDataMsgCircle::kCircleLike, 0x300 + i);
    EXPECT_DOUBLE_EQ(TDXVZoneCell::kind().height_Assist(*seven), 40);

    auto twenty = post();
    twenty->isDetailPage = true;
    for (int i = 0; i < 20; ++i) addSub(twenty, TDXDataMsgCircle::kCircleLike, 0x300 + i);
    EXPECT_DOUBLE_EQ(TDXVZoneCell::kind().height_Assist(*twenty), 40);
    twenty->mDicCache["isAssistExpend"] = true;
    EXPECT_DOUBLE_EQ(TDXVZoneCell::kind().height_Assist(*twenty), 110);

    // The fish-letter zone writes names in its detail page too.
    auto letters = post();
    letters->zoneType = TDXDataMsgCircle::kZoneBarb;
    letters->isDetailPage = true;
    for (int i = 0; i < 20; ++i) addSub(letters, TDXDataMsgCircle::kCircleBarb, 0x300 + i);
    EXPECT_GE(TDXVZoneCell::kind().height_Assist(*letters), 25);
    EXPECT_NE(TDXVZoneCell::kind().height_Assist(*letters), 40);
}

TEST_F(ZoneRows, FeedsCapCommentsAndNoticesWithAMoreButton) {
    auto with = [&](int comments, bool detail) {
        auto p = post();
        p->isDetailPage = detail;
        for (int i = 0; i < comments; ++i)
            addSub(p, TDXDataMsgCircle::kCircleComment, kOther, "好");
        return TDXVZoneCell::kind().height_Comment(*p);
    };
    double one = with(1, false) - 5;
    EXPECT_GE(one, 20);
    EXPECT_DOUBLE_EQ(with(20, false), 5 + 20 * one + 40);
    EXPECT_DOUBLE_EQ(with(35, false), 5 + 20 * one + 40);
    double detailLine = with(1, true) - 5;
    EXPECT_DOUBLE_EQ(with(35, true), 5 + 35 * detailLine);

    auto notices = [&](int n) {
        auto p = post();
        for (int i = 0; i < n; ++i) addSub(p, TDXDataMsgCircle::kCircleFishGift, kOther);
        return TDXVZoneCell::kind().height_Notify(*p);
    };
    double line = notices(1) - 5;
    EXPECT_DOUBLE_EQ(notices(14), 5 + 14 * line);
    EXPECT_DOUBLE_EQ(notices(15), 5 + 15 * line + 40);
}

TEST_F(ZoneRows, LikesLineNamesEveryoneWithCounts) {
    auto p = post();
    std::vector<TDXCircle> likes;
    for (uint32_t count : {1u, 3u, 1u}) {
        auto l = addSub(p, TDXDataMsgCircle::kCircleLike, 0x400 + likes.size());
        l->actCount = count;
        l->setMsgSenderName(TDXDataText::initWithText("友" + std::to_string(likes.size())));
        likes.push_back(l);
    }
    EXPECT_EQ(TDXVCircleHelper::analyzeTextObj(likes, 10, false)->showText(), "友0,友1(3),友2");
    auto c = addSub(p, TDXDataMsgCircle::kCircleComment, kOther, "好鱼");
    c->setMsgSenderName(TDXDataText::initWithText("渔友"));
    EXPECT_EQ(TDXVCircleHelper::analyzeTextObj({c}, 3, false)->showText(), "渔友：好鱼");
    EXPECT_EQ(TDXVCircleHelper::analyzeTextObj({c}, 3, true)->showText(), "渔友：\n好鱼");
}
