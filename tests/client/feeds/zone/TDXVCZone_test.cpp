#include "client/feeds/zone/TDXVCZone.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ZoneFixture.h"
#include "client/foundation/TDXThemeConfig.h"
#include "platform/base/notification.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UILabel.h"

namespace fs = std::filesystem;

namespace {

constexpr int32_t kCmdCleanRedDot = 0x35;
constexpr int32_t kCmdSendBoxCount = 0x822;
constexpr uint16_t kTagCount = 0x29D;
constexpr uint16_t kTagRedDotKey = 35079;

// A zone that counts what the base screen starts.
class CountingZone : public TDXVCZone {
public:
    void loadMsg(bool first) override { loads += first ? "F" : "f"; }
    void mergePrepared() override { ++merges; }
    void handleReddotChanged(const pf::Notification&) override { ++reddots; }
    std::string loads;
    int merges = 0;
    int reddots = 0;
};

class ZoneScreen : public ZoneTest {
protected:
    // Shows a zone of `type` pushed on top of a first screen.
    std::shared_ptr<CountingZone> open(uint8_t type) {
        auto z = std::make_shared<CountingZone>();
        z->zoneType = type;
        if (!nav) {
            nav =
                std::make_shared<pf::UINavigationController>(std::make_shared<TDXViewController>());
            driver->showRoot(nav);
            settle();
        }
        nav->pushViewController(z, false);
        settle();
        return z;
    }
    void answerCount(uint32_t n) {
        engine->script(kCmdSendBoxCount, {{0, TLVBuilder().u32(kTagCount, n).bytes(), 0}});
    }
    std::shared_ptr<pf::UINavigationController> nav;
};

}  // namespace

TEST_F(ZoneScreen, SendBoxBadgeShowsTheWaitingPosts) {
    struct Case {
        uint32_t count;
        bool shown;
        const char* text;
        double width;
    } cases[] = {
        {0, false, "", 14}, {7, true, "7", 14}, {12, true, "12", 21}, {100, true, "•••", 21}};
    answerCount(3);
    auto z = open(TDXDataMsgCircle::kZoneFriend);
    ASSERT_NE(z->sendBoxBadge(), nullptr);
    EXPECT_EQ(z->sendBoxBadge()->text(), "3");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        answerCount(c.count);
        z->getUnSendCount();
        settle();
        EXPECT_EQ(z->sendBoxButton()->isHidden(), !c.shown);
        EXPECT_EQ(z->sendBoxBadge()->isHidden(), !c.shown);
        if (c.shown) {
            EXPECT_EQ(z->sendBoxBadge()->text(), c.text);
        }
        EXPECT_DOUBLE_EQ(z->sendBoxBadge()->frame().size.width, c.width);
    }
    // A failed count leaves the bar as it was.
    engine->script(kCmdSendBoxCount, {{0x10068, {}, 0}});
    z->getUnSendCount();
    settle();
    EXPECT_EQ(z->sendBoxBadge()->text(), "•••");
}

TEST_F(ZoneScreen, SendBoxOpensOnlyWhileItHasPosts) {
    answerCount(0);
    auto z = open(TDXDataMsgCircle::kZoneFriend);
    z->onScanBox();
    settle();
    EXPECT_EQ(nav->topViewController(), z);
    z->showUnSendCount(2);
    z->onScanBox();
    settle();
    auto box = std::dynamic_pointer_cast<TDXVCStandIn>(nav->topViewController());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->className(), "TDXVCCircleBox");
    ASSERT_TRUE(box->mDicParam);
    EXPECT_EQ(std::any_cast<uint8_t>(box->mDicParam->at("zoneType")), 0);
    EXPECT_FALSE(box->mDicParam->count("scanMsg"));
}

TEST_F(ZoneScreen, ZonesClearTheirRedDotsLoadAndObserve) {
    struct Case {
        uint8_t zone;
        std::vector<uint32_t> keys;  // cleared on load, then on appearing
    } cases[] = {
        {TDXDataMsgCircle::kZoneFriend, {0x201A, 0x201A}},
        {TDXDataMsgCircle::kZonePart, {0x201C, 0x201C}},
        {TDXDataMsgCircle::kZoneWork, {0x201C, 0x2018}},
        {TDXDataMsgCircle::kZoneBarb, {0x2019, 0x2019}},
        {TDXDataMsgCircle::kZonePerson, {0x201C}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.zone));
        engine->posted.clear();
        auto z = open(c.zone);
        std::vector<uint32_t> keys;
        for (const auto& p : engine->posted)
            if (p.cmd == kCmdCleanRedDot) keys.push_back(TDXTLV(p.tlv).seekInt(kTagRedDotKey));
        EXPECT_EQ(keys, c.keys);
        EXPECT_EQ(engine->count(kCmdSendBoxCount), 1u);
        EXPECT_EQ(z->loads, "F");
        pf::NotificationCenter::defaultCenter().post("Notification_ReddotChanged");
        EXPECT_EQ(z->reddots, 1);
        nav->popViewController(false);
        settle();
        z->cleanSelf();
    }
}

TEST_F(ZoneScreen, DiaryZoneNeitherLoadsNorObservesNorAsks) {
    engine->posted.clear();
    auto z = open(TDXDataMsgCircle::kZoneDiary);
    EXPECT_EQ(engine->count(kCmdCleanRedDot), 0u);
    EXPECT_EQ(engine->count(kCmdSendBoxCount), 0u);
    EXPECT_EQ(z->loads, "");
    pf::NotificationCenter::defaultCenter().post("Notification_ReddotChanged");
    EXPECT_EQ(z->reddots, 0);
}

TEST_F(ZoneScreen, ReturningToAVisibleZoneKeepsOneMergeTimer) {
    auto z = open(TDXDataMsgCircle::kZoneFriend);
    auto timer = z->timerDisp;
    z->viewDidAppear(false);
    EXPECT_EQ(z->timerDisp, timer);
    z->merges = 0;
    advance(1.0);
    EXPECT_EQ(z->merges, 10);
    EXPECT_TRUE(z->isActived);
}

TEST_F(ZoneScreen, ClosingCleansOnceAndDropsTheZonesMediaFolder) {
    auto circle = fs::path(TDXThemeConfig::path_MediaCircle());
    auto work = fs::path(TDXThemeConfig::path_MediaCircleMain());
    for (const auto& dir : {circle, work}) {
        fs::create_directories(dir);
        std::ofstream(dir / "a.jpg") << "x";
    }
    auto z = open(TDXDataMsgCircle::kZoneWork);
    auto table = z->tableView.lock();
    ASSERT_TRUE(table);
    z->cleanSelf();
    EXPECT_TRUE(z->hadCleaned());
    EXPECT_EQ(table->superview(), nullptr);
    EXPECT_FALSE(z->timerDisp);
    EXPECT_FALSE(fs::exists(work / "a.jpg"));
    EXPECT_TRUE(fs::exists(circle / "a.jpg"));
    std::ofstream(work / "b.jpg") << "x";
    z->cleanSelf();
    EXPECT_TRUE(fs::exists(work / "b.jpg")) << "a second close does nothing";

    auto f = open(TDXDataMsgCircle::kZoneFriend);
    f->cleanSelf();
    EXPECT_FALSE(fs::exists(circle / "a.jpg"));
}

TEST_F(ZoneScreen, PullDownStripIsMadeForTheZoneAndRidesOnItsTable) {
    auto z = open(TDXDataMsgCircle::kZoneFriend);
    ASSERT_TRUE(z->dropRefresh);
    EXPECT_EQ(z->dropRefresh->frame(), (pf::CGRect{0, -50, 375, 50}));
    EXPECT_TRUE(z->footer.lock());
    auto table = z->tableView.lock();
    z->scrollViewWillBeginDragging(*table);
    EXPECT_EQ(z->dropRefresh->superview(), table.get());
}

TEST_F(ZoneScreen, TheTableBindsEachRowToItsPostAtItsCachedHeight) {
    auto z = open(TDXDataMsgCircle::kZoneFriend);
    auto first = post(kOther, "第一条");
    auto second = post(kSelf, lines(3));
    z->mArrData->push_back(first);
    z->mArrData->push_back(second);
    auto table = z->tableView.lock();
    table->reloadData();
    settle();
    auto cells = table->visibleCells();
    ASSERT_EQ(cells.size(), 2u);
    auto a =
        std::dynamic_pointer_cast<TDXVZoneCell>(table->cellForRow(pf::NSIndexPath::forRow(0, 0)));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->msg, first);
    EXPECT_TRUE(first->isClean);
    EXPECT_DOUBLE_EQ(table->rectForRow(pf::NSIndexPath::forRow(1, 0)).size.height,
                     TDXVZoneCell::getCellHeight(second));
    EXPECT_FALSE(a->delegateZone.expired());
    render("zone_table");
}
