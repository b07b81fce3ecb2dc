// The daily ranking feed against a scripted engine: the two first answers merged in time order,
// pushes appended at the bottom, deletions matched to their row when the answer comes, praise
// taps opening the praised ranking's page, and the unread mark cleared on closing.
#include "client/feeds/centre/TDXVCZoneBarbFeed.h"

#include <gtest/gtest.h>

#include "client/contacts/players/TDXLAPIPlayer.h"
#include "client/messages/model/TDXDataMsgSystem.h"
#include "client/messages/model/TDXDataSession.h"
#include "client/shell/TDXShellNotifications.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXHUD.h"
#include "platform/ui/UILabel.h"
#include "tests/client/centre/main/CentreFixture.h"

namespace {

using namespace centre_test;

constexpr uint32_t kT1 = kDay, kT2 = kDay + 86400;

class BarbFeedTest : public CentreTest {
protected:
    void SetUp() override {
        CentreTest::SetUp();
        TDXVCZoneBarbFeed::registerScreens();
        standIn(TDXVCZoneBarbFeed::kRankPager);
        standIn("TDXVCDetailPlayer");
    }
    void scriptFirst(int32_t rankStatus, const TDXBytes& ranks, int32_t upStatus,
                     const TDXBytes& ups, double rankDelay = 0.05, double upDelay = 0.1) {
        engine->script(_Cmd_Player_Get_FiveRank, {{rankStatus, ranks, rankDelay}});
        engine->script(_Cmd_Player_Get_FiveRank_Up, {{upStatus, ups, upDelay}});
    }
    std::shared_ptr<TDXVCZoneBarbFeed> open() {
        auto vc = std::dynamic_pointer_cast<TDXVCZoneBarbFeed>(
            TDXScreenRegistry::create(TDXVCZoneBarbFeed::kClassName));
        EXPECT_TRUE(vc);
        show(vc);
        advance(0.5);
        return vc;
    }
    // Each row as "R<time>" or "P<time>:<sender low byte>".
    static std::vector<std::string> rows(const TDXVCZoneBarbFeed& f) {
        std::vector<std::string> out;
        for (const auto& r : f.mArrMsgData)
            out.push_back(r.isRank() ? "R" + std::to_string(r.rank.front()->rankTime)
                                     : "P" + std::to_string(r.up->upTime) + ":" +
                                           std::to_string(r.up->upSender & 0xFF));
        return out;
    }
    template <class Cell>
    std::shared_ptr<Cell> cellAt(TDXVCZoneBarbFeed& f, int64_t row) {
        f.tableView->scrollToRow(pf::NSIndexPath::forRow(row, 0),
                                 pf::UITableViewScrollPosition::Top, false);
        f.tableView->layoutIfNeeded();
        return std::dynamic_pointer_cast<Cell>(
            f.tableView->cellForRow(pf::NSIndexPath::forRow(row, 0)));
    }
    void pressDelete() {
        // The sheet comes up on the next turn of the main queue.
        advance(0.5);
        auto* button = driver->findByAccessibilityLabel("删除");
        ASSERT_TRUE(button);
        ASSERT_TRUE(driver->tap(button));
        advance(0.5);
    }
};

TEST_F(BarbFeedTest, FirstAnswersMergeInTimeOrderWithPraisesAboveTheirRanking) {
    // Praises of a time equal to a ranking's stand above it; of two equal praises the one placed
    // later stands above.
    scriptFirst(0, rankAnswer({rankDay(kT2, 1), rankDay(kT1, 1)}), 0,
                praiseAnswer({praise(kFriend, kT1 + 10, 2), praise(kFriend + 1, kT1, 1),
                              praise(kFriend + 2, kT2 + 5, 0), praise(kFriend + 3, kT2 + 5, 4)}),
                0.05, 0.2);
    auto f = open();
    EXPECT_EQ(engine->count(_Cmd_Player_Get_FiveRank), 1u);
    EXPECT_EQ(intOf(engine->last(_Cmd_Player_Get_FiveRank), 706), 100u);
    EXPECT_EQ(intOf(engine->last(_Cmd_Player_Get_FiveRank_Up), 35104), 2u);
    const std::string a = std::to_string(kFriend & 0xFF), b = std::to_string((kFriend + 1) & 0xFF),
                      c = std::to_string((kFriend + 2) & 0xFF),
                      d = std::to_string((kFriend + 3) & 0xFF);
    EXPECT_EQ(rows(*f), (std::vector<std::string>{
                            "P" + std::to_string(kT1) + ":" + b, "R" + std::to_string(kT1),
                            "P" + std::to_string(kT1 + 10) + ":" + a, "R" + std::to_string(kT2),
                            "P" + std::to_string(kT2 + 5) + ":" + c,
                            "P" + std::to_string(kT2 + 5) + ":" + d}));
    EXPECT_EQ(f->tableView->numberOfRows(0), 6);
    // The newest row is in view: the table scrolled to the bottom.
    EXPECT_GT(f->tableView->contentOffset().y, 0);
    render("feed");
}

TEST_F(BarbFeedTest, FailedFirstAnswersLeaveAnEmptyTableWithoutAMessage) {
    scriptFirst(0x10100, {}, 0x10100, {});
    auto f = open();
    EXPECT_TRUE(f->mArrMsgData.empty());
    EXPECT_EQ(f->tableView->numberOfRows(0), 0);
    EXPECT_FALSE(driver->findByText("请先刷新排行榜数据"));
}

TEST_F(BarbFeedTest, PushesAppendAtTheBottomAndAnyOtherMessageFetchesTheNewestRanking) {
    scriptFirst(0, rankAnswer({rankDay(kT2, 1)}), 0, praiseAnswer({}));
    auto f = open();
    ASSERT_EQ(f->mArrMsgData.size(), 1u);

    // A praise push: the newest praise goes to the very bottom, older than the card or not.
    engine->script(
        _Cmd_Player_Get_FiveRank_Up,
        {{0, praiseAnswer({praise(kFriend, kT1, 1), praise(kFriend + 1, kT1 + 9, 3)}), 0.05}});
    auto m = TDXData::init<TDXDataMsgSysRank>();
    m->msgClass = 20;
    m->msgType = 34;
    postNotification("Notification_MSG_System", std::any(TDXMsg(m)));
    advance(0.2);
    ASSERT_EQ(f->mArrMsgData.size(), 2u);
    EXPECT_EQ(f->mArrMsgData.back().up->upTime, kT1 + 9);

    // An object that is neither a list nor a ranking message is taken as a new ranking: the
    // spinner stops and the newest day is fetched; a day already shown is not added again.
    engine->script(_Cmd_Player_Get_FiveRank, {{0, rankAnswer({rankDay(kT2 + 86400, 0)}), 0.05}});
    postNotification("Notification_MSG_System", std::any(std::string("other")));
    advance(0.2);
    EXPECT_EQ(intOf(engine->last(_Cmd_Player_Get_FiveRank), 706), 1u);
    ASSERT_EQ(f->mArrMsgData.size(), 3u);
    EXPECT_EQ(f->mArrMsgData.back().rank.front()->rankTime, uint64_t{kT2} + 86400);
    postNotification("Notification_MSG_System", std::any(std::string("again")));
    advance(0.2);
    EXPECT_EQ(f->mArrMsgData.size(), 3u);
    EXPECT_EQ(f->mArrDataRank.size(), 2u);
}

TEST_F(BarbFeedTest, ADeletionRemovesItsOwnRowWhenTheAnswerComesAndSkipsAGoneOne) {
    scriptFirst(0, rankAnswer({rankDay(kT2, 1), rankDay(kT1, 1)}), 0,
                praiseAnswer({praise(kFriend, kT1 - 5, 1)}));
    auto f = open();
    ASSERT_EQ(f->mArrMsgData.size(), 3u);  // praise, card T1, card T2
    // The card's deletion answers late, the praise's early: by then the card has moved up.
    engine->script(_Cmd_Player_Get_FiveRank, {{0, {}, 6.0}});
    engine->script(_Cmd_Player_Get_FiveRank_Up, {{0, {}, 3.0}});
    auto card = cellAt<TDXVZoneBarbFeedRank>(*f, 2);
    ASSERT_TRUE(card);
    f->feedRankCellDidClickedToDelete(*card);

    pressDelete();
    auto* post = engine->last(_Cmd_Player_Get_FiveRank);
    EXPECT_EQ(intOf(post, 35104), 1u);
    EXPECT_EQ(TDXTLV(post->tlv).seekLargeInt(656), uint64_t{kT2});
    auto up = cellAt<TDXVZoneBarbFeedPraise>(*f, 0);
    ASSERT_TRUE(up);
    // The same praise asked to go twice: the second answer finds it gone.
    f->feedPraiseCellDidClickedToDelete(*up);
    pressDelete();
    f->feedPraiseCellDidClickedToDelete(*up);
    pressDelete();
    EXPECT_EQ(engine->count(_Cmd_Player_Get_FiveRank_Up), 3u);
    EXPECT_EQ(f->mArrMsgData.size(), 3u) << "nothing goes before the answer";
    advance(7);
    EXPECT_EQ(rows(*f), (std::vector<std::string>{"R" + std::to_string(kT1)}));
    EXPECT_EQ(f->tableView->numberOfRows(0), 1);
    EXPECT_EQ(f->mArrDataRank.size(), 2u) << "the received lists keep the records";

    // A refused deletion shows its text and keeps the row.
    engine->script(_Cmd_Player_Get_FiveRank, {{0x10100, {}, 0.05}});
    card = cellAt<TDXVZoneBarbFeedRank>(*f, 0);
    ASSERT_TRUE(card);
    f->feedRankCellDidClickedToDelete(*card);
    pressDelete();
    advance(0.2);
    EXPECT_EQ(f->mArrMsgData.size(), 1u);
}

TEST_F(BarbFeedTest, PraiseTapsOpenThePraisedRankingsPageOfTheNewestDay) {
    struct Case {
        int8_t type;
        int64_t page;
    };
    for (const auto& c : std::vector<Case>{{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {7, 0}, {-1, 0}})
        EXPECT_EQ(TDXVCZoneBarbFeed::pageOfPraisedRank(c.type), c.page) << int(c.type);

    // No ranking yet: a hint, nothing opened.
    scriptFirst(0x10100, {}, 0, praiseAnswer({praise(kFriend, kT1, 1)}));
    auto f = open();
    auto up = cellAt<TDXVZoneBarbFeedPraise>(*f, 0);
    ASSERT_TRUE(up);
    f->feedPraiseCellDidClicked(*up);
    EXPECT_TRUE(opened.empty());

    // A charm praise opens the newest day on the charm page.
    engine->script(_Cmd_Player_Get_FiveRank, {{0, rankAnswer({rankDay(kT2, 1)}), 0.05}});
    postNotification("Notification_MSG_System", std::any(std::string("ranking")));
    advance(0.3);
    up = cellAt<TDXVZoneBarbFeedPraise>(*f, 0);
    ASSERT_TRUE(up);
    ASSERT_TRUE(driver->tap(up->viewBg.get()));
    settle();
    ASSERT_EQ(opened.size(), 1u);
    auto& params = *opened[0]->mDicParam;
    EXPECT_EQ(std::any_cast<int64_t>(params.at(TDXVCZoneBarbFeed::kParamIndex)), 1);
    auto group = std::any_cast<TDXFiveRankGroup>(params.at(TDXVCZoneBarbFeed::kParamGroup));
    ASSERT_EQ(group.size(), 5u);
    EXPECT_EQ(group[1]->strRankType, "魅力");

    // The praiser's picture opens the praiser.
    nav->popToRootViewController(false);
    settle();
    up = cellAt<TDXVZoneBarbFeedPraise>(*f, 0);
    ASSERT_TRUE(driver->tap(up->imgVIcon.get()));
    settle();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1]->name, "TDXVCDetailPlayer");
    EXPECT_EQ(std::any_cast<uint64_t>(opened[1]->mDicParam->at("playerCode")), kFriend);
}

TEST_F(BarbFeedTest, CardTapsOpenTheirPageAndTheChampion) {
    scriptFirst(0, rankAnswer({rankDay(kT1, 1)}), 0, praiseAnswer({}));
    auto f = open();
    auto card = cellAt<TDXVZoneBarbFeedRank>(*f, 0);
    ASSERT_TRUE(card);
    ASSERT_TRUE(driver->tap(card->mArrSingle[3]->labName.get()));
    settle();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(std::any_cast<int64_t>(opened[0]->mDicParam->at(TDXVCZoneBarbFeed::kParamIndex)), 3);
    nav->popToRootViewController(false);
    settle();
    ASSERT_TRUE(driver->tap(card->mArrSingle[2]->imgVIcon.get()));
    settle();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1]->name, "TDXVCDetailPlayer") << "the picture reports its own line";
    nav->popToRootViewController(false);
    settle();
    ASSERT_TRUE(driver->tap(card->labMonth.get()));
    settle();
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(std::any_cast<int64_t>(opened[2]->mDicParam->at(TDXVCZoneBarbFeed::kParamIndex)), 0);
}

TEST_F(BarbFeedTest, ClosingClearsTheUnreadMarkOnlyOfARankingSession) {
    record("Notification_CleanUnread");
    scriptFirst(0, {}, 0, {});
    auto f = open();
    cleanSelf(*f);
    EXPECT_TRUE(posted.empty()) << "opened from the centre, without a session";

    auto g = std::dynamic_pointer_cast<TDXVCZoneBarbFeed>(
        TDXScreenRegistry::create(TDXVCZoneBarbFeed::kClassName));
    show(g);
    auto other = std::make_shared<TDXDataSession>();
    other->targetCode = (uint64_t{31} << 34) | (uint64_t{12} << 22);
    postNotification("Notification_MSG_Session", std::any(other));
    EXPECT_FALSE(g->session) << "a session of another class is not the feed's";
    auto ranking = std::make_shared<TDXDataSession>();
    ranking->targetCode = (uint64_t{31} << 34) | (uint64_t{20} << 22);
    postNotification("Notification_MSG_Session", std::any(ranking));
    cleanSelf(*g);
    screen.reset();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(std::any_cast<uint64_t>(objects[0]), ranking->targetCode);
}

TEST_F(BarbFeedTest, CardsLayOutByTheirFirstRecord) {
    auto dayOf = [](uint32_t day, int32_t change) {
        TDXTLV t(rankAnswer({rankDay(kT1, day, 900, change)}));
        return TDXLAPIPlayer::fiveRankDaysWithTLV(&t, kSelf).at(0);
    };
    EXPECT_DOUBLE_EQ(TDXVZoneBarbFeedRank::getCellHeightWithData(dayOf(1, 0)), 484);
    EXPECT_DOUBLE_EQ(TDXVZoneBarbFeedRank::getCellHeightWithData(dayOf(0, 0)), 299);
    EXPECT_DOUBLE_EQ(TDXVZoneBarbFeedPraise::getCellHeight(), 84);

    // A fifth-day ranking just after midnight names the day before; a change of 0 shows nothing.
    auto cell = std::make_shared<TDXVZoneBarbFeedRank>();
    cell->setupUI();
    cell->setupData(dayOf(5, 0));
    EXPECT_EQ(cell->labMonth->text(), "查看12月15日排行榜");
    EXPECT_TRUE(cell->mArrSingle[0]->labElement->isHidden());
    EXPECT_FALSE(cell->mArrSingle[0]->viewDetail->isHidden());
    EXPECT_EQ(cell->mArrSingle[0]->labDetail->text(), "以1800步夺得体力榜冠军");

    cell->setupData(dayOf(1, -4));
    EXPECT_EQ(cell->labMonth->text(), "查看12月16日排行榜");
    EXPECT_FALSE(cell->mArrSingle[1]->labElement->isHidden());
    EXPECT_EQ(cell->mArrSingle[1]->labElement->text(), "-4土");
    EXPECT_EQ(cell->mArrSingle[1]->labTotal->text(), "901克");
    EXPECT_EQ(cell->mArrSingle[1]->labRank->text(), "2\n名次");

    cell->setupData(dayOf(0, 6));
    EXPECT_TRUE(cell->mArrSingle[0]->viewDetail->isHidden());
    EXPECT_TRUE(cell->mArrSingle[0]->labElement->isHidden());
    EXPECT_DOUBLE_EQ(cell->mArrSingle[4]->frame().size.height, 43);
}

}  // namespace
