// The list of friends who praised me, against a scripted engine: only this ranking's praises of
// its day, the request day, the empty list's placeholder and the separators of the rows.
#include "client/feeds/centre/TDXVCCenterPraise.h"

#include <memory>
#include <vector>

#include "client/contacts/players/TDXPlayerTags.h"
#include "client/core/TDXClientEnv.h"
#include "engine/bridge/TDEngineNames.h"
#include "platform/base/date.h"
#include "platform/ui/CALayer.h"
#include "tests/client/centre/diary/CentreFixture.h"
#include "tests/client/core/FakeEngine.h"

namespace {

using namespace player_tags;

class PraiseTest : public CentreTest {
protected:
    void SetUp() override {
        CentreTest::SetUp();
        w = std::make_unique<fake::World>();
        pf::setDefaultTimeZone("Asia/Shanghai");
        TDXLoginAccount a;
        a.accountCode = kSelf;
        TDXClientEnv::setLoginAccount(a);
        TDXClientEnv::setOffline(false);
    }
    void TearDown() override {
        if (page) page->cleanSelf();
        page.reset();
        w.reset();
        CentreTest::TearDown();
    }
    static double at(const char* when) { return *pf::parseDate(when, "yyyy-MM-dd HH:mm:ss"); }
    static std::shared_ptr<TDXDataFiveRank> rank(int8_t type, double time, uint32_t day = 1) {
        auto r = std::make_shared<TDXDataFiveRank>();
        r->setRankType(type);
        r->rankTime = uint64_t(time);
        r->rankDay = day;
        return r;
    }
    static TDXBytes praises(const std::vector<std::tuple<uint64_t, uint32_t, int8_t>>& ups) {
        TDXTLV t;
        for (auto [sender, time, type] : ups) {
            TDXTLV one;
            one.addTagWithLargeInt(kTagSender, sender);
            one.addTagWithInt(kTagTime, time);
            one.addTagWithByte(kTagRankType, uint8_t(type));
            t.addTagWithData(kTagData, one.data());
        }
        return t.data();
    }
    void open(std::shared_ptr<TDXDataFiveRank> r) {
        page = std::make_shared<TDXVCCenterPraise>();
        page->setDataFiveRank(std::move(r));
        driver->showRoot(std::make_shared<pf::UINavigationController>(page));
        for (int i = 0; i < 4; ++i) {
            w->runUntilIdle();
            driver->runUntilIdle();
        }
    }

    std::unique_ptr<fake::World> w;
    std::shared_ptr<TDXVCCenterPraise> page;
};

TEST_F(PraiseTest, OnlyThisRankingsPraisesUpToItsTimeAreListed) {
    const double rankTime = at("2026-12-17 22:00:00");
    w->script(_Cmd_Player_Get_FiveRank_Up,
              {{0,
                praises({{0x200000002, uint32_t(rankTime), 1},       // at the ranking's time
                         {0x200000003, uint32_t(rankTime) + 1, 1},   // a second later
                         {0x200000004, uint32_t(rankTime) - 60, 2},  // another ranking
                         {0x200000005, uint32_t(rankTime) - 600, 1}}),
                0}});
    open(rank(1, rankTime));
    EXPECT_FALSE(page->isLoading());
    ASSERT_EQ(page->mArrFriend.size(), 2u);
    EXPECT_EQ(page->mArrFriend[0]->upSender, 0x200000002u);
    EXPECT_EQ(page->mArrFriend[1]->upSender, 0x200000005u);
    ASSERT_FALSE(w->posted.empty());
    EXPECT_EQ(w->posted.back().cmd, _Cmd_Player_Get_FiveRank_Up);
    auto first = page->tableView()->cellForRow({0, 0});
    auto last = page->tableView()->cellForRow({0, 1});
    auto* one = dynamic_cast<TDXTableViewCellOne*>(first.get());
    auto* two = dynamic_cast<TDXTableViewCellOne*>(last.get());
    ASSERT_TRUE(one && two);
    EXPECT_FALSE(one->hideTopSeparate());
    EXPECT_TRUE(two->hideTopSeparate());
    EXPECT_DOUBLE_EQ(one->separateBottomX(), 50);
    EXPECT_DOUBLE_EQ(two->separateBottomX(), 0.01);
    snapshot("centre_praise");
}

TEST_F(PraiseTest, TheRequestAsksForTheRankingsDayAndTheDayBeforeOnDayFive) {
    struct Case {
        uint32_t day;
        const char* midnight;
    };
    for (const Case c : {Case{1, "2026-12-17 00:00:00"}, Case{5, "2026-12-16 00:00:00"}}) {
        SCOPED_TRACE(c.day);
        EXPECT_EQ(TDXVCCenterPraise::requestTime(*rank(0, at("2026-12-17 22:00:00"), c.day)),
                  uint64_t(at(c.midnight)));
    }
}

TEST_F(PraiseTest, AFailedRequestEndsTheLoadingAndShowsThePlaceholder) {
    w->script(_Cmd_Player_Get_FiveRank_Up, {{0x10067, {}, 0}});
    open(rank(3, at("2026-12-17 22:00:00")));
    EXPECT_FALSE(page->isLoading());
    EXPECT_TRUE(page->mArrFriend.empty());
    driver->settle();
    EXPECT_TRUE(driver->findByTextContaining("一个赞也没有"));
}

}  // namespace
