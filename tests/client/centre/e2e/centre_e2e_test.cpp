// The daily rankings after a real login against the loopback service: a day of rankings and a
// friend's praise arrive as ranking notices, the engine keeps them, the message tab shows the
// ranking session, and its row opens the ranking feed with the card and the praise.
#include <gtest/gtest.h>

#include <filesystem>

#include "client/feeds/centre/TDXCentreScreens.h"
#include "client/feeds/centre/TDXVCCenter.h"
#include "client/feeds/centre/TDXVCZoneBarbFeed.h"
#include "client/messages/model/TDXDataSession.h"
#include "client/messages/model/TDXMsgRouter.h"
#include "client/messages/tab/TDXVCMessage.h"
#include "engine/cate/msg/msg_main.h"
#include "engine/cate/player/player_main.h"
#include "tests/peer/peer_msg.h"
#include "tests/peer/peer_omen.h"
#include "tests/peer/peer_player.h"
#include "tests/support/app_e2e_fixture.h"

namespace {

constexpr uint8_t kRankClass = 20, kTypeDay = 32, kTypePraise = 34;

class CentreEndToEnd : public AppEndToEnd {
protected:
    CentreEndToEnd() : AppEndToEnd("tdx_centre40a", {{8u, Msg_Install}, {3u, Player_Install}}) {}

    uint64_t marlo = 0;
    std::unique_ptr<CPeerMsg> messages;
    std::unique_ptr<CPeerPlayer> players;

    void Seed_Peer() override {
        marlo = accounts->Add_Account("marlo2026", "tide2026");
        messages = std::make_unique<CPeerMsg>(
            peer, [this](uint64_t c, std::array<uint8_t, 16>& a, std::array<uint8_t, 16>& b) {
                return accounts && accounts->Keys(c, a, b);
            });
        messages->Seed({code, marlo});
        players = std::make_unique<CPeerPlayer>(peer);
        players->Seed({code, marlo});
    }
    void SetUp() override {
        AppEndToEnd::SetUp();
        TDXMsgRouter::install();
        TDXVCMessage::install();
        TDXCentreScreens::registerScreens();
    }
    void TearDown() override {
        AppEndToEnd::TearDown();
        messages.reset();
        players.reset();
    }
    std::shared_ptr<TDXVCMessage> tab() const {
        auto main = app->vcMain.lock();
        if (!main || main->viewControllers().empty()) return nullptr;
        auto* nav = dynamic_cast<pf::UINavigationController*>(main->viewControllers()[0].get());
        return nav && !nav->viewControllers().empty()
                   ? std::dynamic_pointer_cast<TDXVCMessage>(nav->viewControllers()[0])
                   : nullptr;
    }
    std::shared_ptr<TDXDataSession> rankingRow(const TDXVCMessage& vc) const {
        for (auto& s : vc.rows())
            if (s->msgClass() == kRankClass) return s;
        return nullptr;
    }
};

TEST_F(CentreEndToEnd, RankingNoticesReachTheFeedOpenedFromTheMessageTab) {
    app->didFinishLaunching(pf::UIApplication::sharedApplication());
    ASSERT_TRUE(pumpUntil([&] { return loginScreen() != nullptr; }));
    login(loginScreen(), "velto2026", "tide2026");
    ASSERT_TRUE(pumpUntil([&] { return onMain(); }));
    auto vc = tab();
    ASSERT_TRUE(vc);

    const uint64_t rankings = CPeerMsg::System_Sender(code, kRankClass);
    messages->Deliver_Rank(rankings, code, kTypeDay, CPeerOmen::Rank_Day_Body(code, marlo, 1, 3));
    ASSERT_TRUE(pumpUntil([&] { return rankingRow(*vc) != nullptr; }));

    // The row opens the feed, which reads the day the engine kept.
    driver->settle(0.5);
    std::shared_ptr<pf::UITableViewCell> cell;
    for (int64_t i = 0; i < vc->tableView()->numberOfRows(0) && !cell; ++i)
        if (vc->rows()[size_t(i)]->msgClass() == kRankClass)
            cell = vc->tableView()->cellForRow({0, i});
    ASSERT_TRUE(cell);
    driver->tap(cell.get());
    auto* nav = vc->navigationController();
    ASSERT_TRUE(pumpUntil([&] { return nav->viewControllers().size() == 2; }));
    auto feed = std::dynamic_pointer_cast<TDXVCZoneBarbFeed>(nav->viewControllers()[1]);
    ASSERT_TRUE(feed) << "the ranking session opens the ranking feed";
    ASSERT_TRUE(pumpUntil([&] { return feed->mArrMsgData.size() == 1; }));
    const auto& day = feed->mArrMsgData[0].rank;
    ASSERT_EQ(day.size(), 5u);
    ASSERT_TRUE(day[1]->rankSelf);
    EXPECT_EQ(day[1]->rankSelf->itemTopper, marlo);
    EXPECT_EQ(day[1]->rankIndex, 2u);
    EXPECT_TRUE(feed->session) << "opened with its session";

    // A friend's praise arrives while the feed is shown and goes to the bottom.
    messages->Deliver_Rank(marlo, code, kTypePraise,
                           CPeerOmen::Rank_Praise_Body(1, uint32_t(day[0]->rankTime)));
    ASSERT_TRUE(
        pumpUntil([&] { return feed->mArrMsgData.size() == 2 && feed->mArrMsgData.back().up; }));
    EXPECT_EQ(feed->mArrMsgData.back().up->upSender, marlo);
    EXPECT_EQ(feed->mArrMsgData.back().up->upRankName, "魅力榜");
    driver->settle();
    driver->snapshot((std::filesystem::temp_directory_path() / "centre40a_e2e_feed.png").string());
}

TEST_F(CentreEndToEnd, ThePersonalCentreOpensFromTheMeTabAndLeadsToTheFeed) {
    app->didFinishLaunching(pf::UIApplication::sharedApplication());
    ASSERT_TRUE(pumpUntil([&] { return loginScreen() != nullptr; }));
    login(loginScreen(), "velto2026", "tide2026");
    ASSERT_TRUE(pumpUntil([&] { return onMain(); }));
    auto main = app->vcMain.lock();
    ASSERT_TRUE(main);
    main->setSelectedIndex(4);
    driver->settle();
    auto* nav = dynamic_cast<pf::UINavigationController*>(main->viewControllers()[4].get());
    ASSERT_TRUE(nav);
    auto grid = std::dynamic_pointer_cast<TDXVCStandIn>(nav->viewControllers()[0]);
    ASSERT_TRUE(grid) << "the me tab is still a stand-in";
    grid->view();
    ASSERT_FALSE(grid->entryRows().empty()) << grid->className();
    std::shared_ptr<pf::UIButton> entry;
    for (auto& row : grid->entryRows())
        if (pf::UITestDriver::textOf(row.get()).find("个人中心") != std::string::npos) entry = row;
    ASSERT_TRUE(entry);
    ASSERT_TRUE(driver->tap(entry.get()));
    ASSERT_TRUE(pumpUntil([&] { return nav->viewControllers().size() == 2; }));
    auto centre = std::dynamic_pointer_cast<TDXVCCenter>(nav->viewControllers()[1]);
    ASSERT_TRUE(centre);
    ASSERT_TRUE(pumpUntil([&] { return centre->lastLoadingTime != 0; }))
        << "the omen rankings come from the service";
    EXPECT_FALSE(centre->viewHeader->centerType->isHidden());
    driver->settle();
    driver->snapshot(
        (std::filesystem::temp_directory_path() / "centre40a_e2e_centre.png").string());

    centre->viewHeader->actionRankClicked();
    ASSERT_TRUE(pumpUntil([&] { return nav->viewControllers().size() == 3; }));
    EXPECT_TRUE(std::dynamic_pointer_cast<TDXVCZoneBarbFeed>(nav->viewControllers()[2]));
}

}  // namespace
