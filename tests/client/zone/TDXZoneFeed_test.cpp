// The zone feed's prepared queue and merge, its page loads and the routing of pushed circle
// records, against a scripted engine and a host that records what the screen is asked to do.
#include "client/feeds/zone/TDXZoneFeed.h"

#include <gtest/gtest.h>

#include <any>
#include <functional>

#include "client/core/TDXClientEnv.h"
#include "client/core/TDXTLV.h"
#include "client/shell/TDXShellNotifications.h"
#include "engine/bridge/TDEngineNames.h"
#include "platform/base/date.h"
#include "platform/dispatch/timer.h"
#include "tests/client/shell/ShellFixture.h"

namespace {

constexpr uint64_t kSelf = (uint64_t{1} << 39) | 7;
constexpr uint64_t kOther = (uint64_t{1} << 39) | 5;
constexpr uint32_t kBase = 1765843200;  // 2025-12-16 08:00 in Shanghai

class RecordingHost : public TDXZoneFeedHost {
public:
    void reloadTable() override {
        ++reloads;
        if (onReload) onReload();
    }
    void scrollToTopAnimated(bool) override { ++scrollsTop; }
    void scrollToPost(const TDXCircle&) override { ++scrollsPost; }
    bool dropRefreshIsLoading() const override { return refreshing; }
    void dropRefreshFinished(std::function<void()> hidden) override {
        refreshing = false;
        ++refreshEnds;
        if (hidden) hidden();
    }
    bool footerIsBusy() const override { return footerBusy; }
    void footerEndRefreshing() override {
        footerBusy = false;
        ++footerEnds;
    }
    int reloads = 0, scrollsTop = 0, scrollsPost = 0, refreshEnds = 0, footerEnds = 0;
    bool refreshing = false, footerBusy = false;
    std::function<void()> onReload;
};

// The record TLV of a feed entry: header fields, circle type in flag bits 6-7, zone in 19-21.
TDXTLV entry(uint32_t sec, uint32_t micro, uint8_t circle, uint8_t zone, uint64_t sender,
             uint64_t related = 0, uint64_t from = kOther, uint64_t code = 0) {
    const uint64_t c = code ? code : (sec | (uint64_t{micro} << 32));
    const uint64_t flags = (uint64_t{32} << 56) | (uint64_t{100} << 48) |
                           (uint64_t{circle & 3u} << 6) | (uint64_t{zone & 7u} << 19);
    TDXBytes rec;
    for (uint64_t v : {c, flags, uint64_t{0}, sender, related, from, c})
        for (int k = 0; k < 8; ++k) rec.push_back(static_cast<uint8_t>(v >> (8 * k)));
    TDXTLV t;
    t.addTagWithData(0x28B, rec);
    return t;
}

TDXCircle post(uint32_t sec, uint64_t sender = kOther, uint8_t zone = 0) {
    auto t = entry(sec, 0, 1, zone, sender);
    return TDXDataMsgCircle::initWithTlv(&t);
}

TDXCircle comment(uint32_t sec, uint64_t related, uint8_t zone = 0) {
    auto t = entry(sec, 0, 3, zone, kOther, related);
    return TDXDataMsgCircle::initWithTlv(&t);
}

class ZoneFeedTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        pf::setDefaultTimeZone("Asia/Shanghai");
        TDXLoginAccount a;
        a.accountCode = kSelf;
        TDXClientEnv::setLoginAccount(a);
        TDXClientEnv::setOffline(false);
        host = std::make_shared<RecordingHost>();
        feed = std::make_shared<TDXZoneFeed>(0, host);
        feed->isActived = true;
    }
    void TearDown() override {
        feed->clean();
        feed.reset();
        ShellTest::TearDown();
    }
    std::vector<uint32_t> listedTimes() const {
        std::vector<uint32_t> out;
        for (auto& p : feed->mArrData) out.push_back(p->msgTime());
        return out;
    }
    std::shared_ptr<RecordingHost> host;
    std::shared_ptr<TDXZoneFeed> feed;
};

TEST_F(ZoneFeedTest, OnePassAppliesDeletesThenInsertsThenUpdates) {
    auto b = post(kBase);
    feed->mArrData = {b};
    auto a = post(kBase + 60);
    feed->deelPrepared(a, TDXZoneFeed::kOprInsert);
    EXPECT_EQ(host->reloads, 0) << "an insert waits for the timer";

    auto gone = post(kBase);
    gone->isDel = true;
    feed->updateMessage(gone);  // queues the delete of B and merges at once
    EXPECT_TRUE(feed->mArrData.empty()) << "the delete pass leaves the newer insert queued";
    ASSERT_EQ(feed->mArrPrepared.size(), 1u);

    feed->mergePrepared();
    EXPECT_EQ(listedTimes(), (std::vector<uint32_t>{kBase + 60}));
    EXPECT_TRUE(feed->mArrData[0]->isExpand_Circle_AC) << "friends-zone posts show likes open";

    // A queued insert of a listed post only redraws it; the listed object stays.
    auto listed = feed->mArrData[0];
    feed->deelPrepared(post(kBase + 60), TDXZoneFeed::kOprInsert);
    const int before = host->reloads;
    feed->mergePrepared();
    EXPECT_EQ(feed->mArrData[0], listed);
    EXPECT_TRUE(feed->mArrPrepared.empty());
    EXPECT_EQ(host->reloads, before + 1);
}

TEST_F(ZoneFeedTest, TwelveInsertsMergeInTwoPassesAndTheTimerFollowsTheQueue) {
    for (uint32_t i = 0; i < 12; ++i) feed->deelPrepared(post(kBase + i), TDXZoneFeed::kOprInsert);
    feed->mergePrepared();
    ASSERT_EQ(feed->mArrData.size(), 11u);
    EXPECT_EQ(feed->mArrData.front()->msgTime(), kBase + 11) << "the newest go first";
    ASSERT_TRUE(feed->timerDisp());
    EXPECT_DOUBLE_EQ(pf::toSeconds(feed->timerDisp()->interval()), 0.01);

    advance(0.01);
    EXPECT_EQ(feed->mArrData.size(), 12u);
    EXPECT_EQ(feed->mArrData.back()->msgTime(), kBase);
    ASSERT_TRUE(feed->timerDisp());
    EXPECT_DOUBLE_EQ(pf::toSeconds(feed->timerDisp()->interval()), 1.0);
}

TEST_F(ZoneFeedTest, QueueingReplacesOnlyWhatTheOperationSupersedes) {
    auto ins = post(kBase);
    feed->isActived = false;  // keep everything queued
    feed->deelPrepared(ins, TDXZoneFeed::kOprInsert);
    feed->deelPrepared(post(kBase), TDXZoneFeed::kOprUpdate);
    EXPECT_EQ(feed->mArrPrepared.size(), 2u) << "an update does not replace an insert";
    auto ins2 = post(kBase);
    feed->deelPrepared(ins2, TDXZoneFeed::kOprInsert);
    ASSERT_EQ(feed->mArrPrepared.size(), 2u);
    EXPECT_EQ(feed->mArrPrepared[0], ins2) << "an insert replaces the insert in place";
    feed->deelPrepared(post(kBase), TDXZoneFeed::kOprDelete);
    EXPECT_EQ(feed->mArrPrepared.size(), 2u) << "a delete replaces the first equal record";
    EXPECT_EQ(feed->mArrPrepared[0]->oprType, TDXZoneFeed::kOprDelete);

    // Insert and update of one post, shown again: inserted once, both leave the queue.
    feed->mArrPrepared.clear();
    feed->deelPrepared(post(kBase + 5), TDXZoneFeed::kOprInsert);
    feed->deelPrepared(post(kBase + 5), TDXZoneFeed::kOprUpdate);
    feed->isActived = true;
    feed->mergePrepared();
    EXPECT_EQ(feed->mArrData.size(), 1u);
    EXPECT_TRUE(feed->mArrPrepared.empty());
}

TEST_F(ZoneFeedTest, RecordsBeforeTheFeedBeganAreIgnored) {
    const auto day = pf::parseDate("2016-03-01", "yyyy-MM-dd");
    ASSERT_TRUE(day);
    const auto start = static_cast<uint32_t>(*day);
    feed->isActived = false;
    struct Case {
        uint32_t sec;
        size_t queued;
    } cases[] = {{start - 1, 0}, {start, 1}};
    for (auto c : cases) {
        feed->mArrPrepared.clear();
        feed->deelPrepared(post(c.sec), TDXZoneFeed::kOprInsert);
        EXPECT_EQ(feed->mArrPrepared.size(), c.queued)
            << pf::formatDate(c.sec, "yyyy-MM-dd HH:mm:ss");
    }
}

TEST_F(ZoneFeedTest, MergesWaitWhileHiddenDraggingOrLoading) {
    feed->isActived = false;
    postNotification("Notification_MSG_Circle", std::any(post(kBase)));  // not observed yet
    feed->observe();
    postNotification("Notification_MSG_Circle", std::any(post(kBase)));
    EXPECT_EQ(feed->newMsgCode, uint64_t{kBase}) << "a post arriving unseen is remembered";
    feed->mergePrepared();
    EXPECT_TRUE(feed->mArrData.empty());

    feed->isActived = true;
    feed->isFree = false;
    feed->mergePrepared();
    EXPECT_TRUE(feed->mArrData.empty()) << "rows never move under the finger";
    feed->isFree = true;
    feed->mergePrepared();
    EXPECT_EQ(feed->mArrData.size(), 1u);
    EXPECT_EQ(feed->newMsgCode, 0u);
}

TEST_F(ZoneFeedTest, AMergeThatCallsBackIntoTheFeedNeverDeadlocks) {
    feed->deelPrepared(post(kBase), TDXZoneFeed::kOprInsert);
    bool reentered = false;
    host->onReload = [&] {
        if (reentered) return;
        reentered = true;
        // The table asks for its rows and another record arrives urgently, both mid-merge.
        EXPECT_EQ(feed->withList([](auto& l) { return l.size(); }), 1u);
        feed->deelPrepared(post(kBase + 1), TDXZoneFeed::kOprInsert, true);
    };
    feed->mergePrepared();
    EXPECT_TRUE(reentered);
    EXPECT_EQ(feed->mArrData.size(), 1u) << "the nested pass is refused while one runs";
    feed->mergePrepared();
    EXPECT_EQ(feed->mArrData.size(), 2u);
}

TEST_F(ZoneFeedTest, EveryFiftiethMergeAsksForTheOpenGaps) {
    auto gap = post(kBase);
    gap->setIsDummy(true);
    gap->timeStart = 5;
    gap->timeEnd = 9;
    feed->mArrDummy = {gap};
    feed->isActived = false;  // gated-out calls count too
    for (int i = 0; i < 49; ++i) feed->mergePrepared();
    EXPECT_EQ(engine->count(_Cmd_Msg_Get_Code), 0u);
    feed->mergePrepared();
    EXPECT_EQ(engine->count(_Cmd_Msg_Get_Code), 1u);

    gap->timeStart = 5;
    gap->timeEnd = 9;
    feed->checkCount = UINT32_MAX;  // wraps to 0: nothing is asked
    feed->mergePrepared();
    EXPECT_EQ(engine->count(_Cmd_Msg_Get_Code), 1u);
}

TEST_F(ZoneFeedTest, PushesAreRoutedByZoneAndPlayer) {
    feed->observe();
    postNotification("Notification_MSG_Circle", std::any(post(kBase, kOther, 1)));
    EXPECT_TRUE(feed->mArrPrepared.empty()) << "another zone's post";

    auto person = std::make_shared<TDXZoneFeed>(7, host);
    person->fromCode = kOther;
    person->isActived = false;
    auto mine = entry(kBase, 0, 1, 7, kSelf, 0, kSelf);
    auto theirs = entry(kBase + 1, 0, 1, 7, kOther, 0, kOther);
    person->handleObject(std::any(TDXDataMsgCircle::initWithTlv(&mine)));
    person->handleObject(std::any(TDXDataMsgCircle::initWithTlv(&theirs)));
    ASSERT_EQ(person->mArrPrepared.size(), 1u);
    EXPECT_EQ(person->mArrPrepared[0]->msgFrom, kOther);
}

TEST_F(ZoneFeedTest, ACommentOnAQueuedPostTravelsWithIt) {
    feed->isActived = false;
    auto p = post(kBase);
    feed->handleObject(std::any(p));
    ASSERT_EQ(feed->mArrPrepared.size(), 1u);
    feed->handleObject(std::any(comment(kBase + 30, p->msgCode)));
    ASSERT_EQ(feed->mArrPrepared.size(), 1u) << "no separate update is queued";
    auto comments = feed->mArrPrepared[0]->getSubArrayWithType(TDXDataMsgCircle::kCircleComment);
    ASSERT_TRUE(comments);
    EXPECT_EQ(comments->size(), 1u);

    // Once listed, a comment redraws the post; one for an unknown post is dropped.
    feed->isActived = true;
    feed->mergePrepared();
    ASSERT_EQ(feed->mArrData.size(), 1u);
    feed->handleObject(std::any(comment(kBase + 40, p->msgCode)));
    EXPECT_EQ(feed->mArrPrepared.size(), 1u);
    EXPECT_EQ(feed->mArrPrepared[0], feed->mArrData[0]);
    EXPECT_EQ(feed->mArrPrepared[0]->oprType, TDXZoneFeed::kOprUpdate);
    feed->handleObject(std::any(comment(kBase + 50, 0xDEAD)));
    EXPECT_EQ(feed->mArrPrepared.size(), 1u);
}

TEST_F(ZoneFeedTest, AHistoryPageIsQueuedUnderLoadAndMergedByTheTimer) {
    auto batch = std::make_shared<TDXTLV>();
    batch->addTagWithInt(0x124, 0);
    batch->addTagWithByte(0x294, 2);
    for (uint32_t i = 0; i < 3; ++i) {
        TDXTLV inner;
        inner.addTagWithData(0x2B9, entry(kBase + i, 0, 1, 0, kOther).seekData(0x28B).value());
        batch->addTagWithData(0x28B, inner.data());
    }
    feed->startTimer(0.1);
    feed->handleObject(std::any(batch));
    EXPECT_FALSE(feed->isLoading);
    EXPECT_EQ(feed->mArrPrepared.size() + feed->mArrData.size(), 3u);
    advance(0.1);
    EXPECT_EQ(listedTimes(), (std::vector<uint32_t>{kBase + 2, kBase + 1, kBase}));
}

TEST_F(ZoneFeedTest, TheFirstPullDownAsksTheServerAndLaterOnesLoadNewerPagesAndNewMarks) {
    engine->script(_Cmd_Msg_Get_Rank_Mark, {{0, {}, 0.1}});
    engine->script(_Cmd_Msg_LoadMsgs, {{0, {}, 0.1}});
    host->refreshing = true;
    feed->dropRefreshStartRefresh();
    EXPECT_EQ(engine->count(_Cmd_Msg_Get_Rank_Mark), 1u);
    EXPECT_FALSE(feed->canLoadMsg());
    advance(0.2);
    EXPECT_TRUE(feed->hadInitLoad);
    EXPECT_TRUE(feed->canLoadMsg());
    EXPECT_EQ(host->refreshEnds, 1);

    // Later pulls load the newer stored page and ask for what friends did since.
    host->refreshing = true;
    feed->dropRefreshStartRefresh();
    EXPECT_EQ(engine->count(_Cmd_Msg_Get_Rank_Mark), 2u);
    EXPECT_EQ(engine->count(_Cmd_Msg_LoadMsgs), 1u);

    // A load while one runs does nothing; the footer goes back to idle.
    host->footerBusy = true;
    feed->loadOldMsg();
    EXPECT_EQ(engine->count(_Cmd_Msg_LoadMsgs), 1u);
    EXPECT_FALSE(host->footerBusy);
    advance(0.2);
    EXPECT_TRUE(feed->canLoadMsg());
}

TEST_F(ZoneFeedTest, APageFromTheFooterStaysBusyForASecondMore) {
    engine->script(_Cmd_Msg_LoadMsgs, {{0, {}, 0.0}});
    feed->isFirstLoad = false;
    host->footerBusy = true;
    feed->loadOldMsg();
    settle();
    EXPECT_FALSE(feed->canLoadMsg());
    advance(1.0);
    EXPECT_TRUE(feed->canLoadMsg());
    EXPECT_EQ(host->footerEnds, 1);
}

TEST_F(ZoneFeedTest, AGapBelowTheLoadedRangeIsIgnored) {
    feed->isActived = false;
    feed->mArrData = {post(kBase + 100)};
    auto older = post(kBase);
    older->setIsDummy(true);
    older->timeStart = 1;
    older->timeEnd = 2;
    feed->deelNewDummy(older);
    EXPECT_TRUE(feed->mArrPrepared.empty());
    EXPECT_TRUE(feed->mArrDummy.empty());

    feed->mArrData.clear();
    auto alone = post(kBase);
    alone->setIsDummy(true);
    alone->timeStart = 1;
    alone->timeEnd = 2;
    feed->deelNewDummy(alone);
    EXPECT_EQ(feed->mArrDummy.size(), 1u) << "with nothing known the gap is taken";
}

TEST_F(ZoneFeedTest, TheOwnJustSentPostScrollsToTheTop) {
    TDXClientEnv::setDeviceClock([] { return int64_t{kBase + 3} * 1000000; });
    feed->handleObject(std::any(post(kBase, kSelf)));
    EXPECT_EQ(feed->mArrData.size(), 1u) << "the own post merges at once";
    EXPECT_EQ(host->scrollsTop, 1);
}

}  // namespace
