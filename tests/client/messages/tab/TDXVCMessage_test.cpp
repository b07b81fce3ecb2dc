// The message tab's list: batched merging of pushes, pins, status rows, rings, swipes, taps,
// the search's snapshot and the background name step.
#include "client/messages/tab/TDXVCMessage.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "client/core/TDXClientEnv.h"
#include "client/core/TDXSmallRecords.h"
#include "client/core/TDXTLV.h"
#include "client/foundation/TDXAppSettings.h"
#include "client/foundation/TDXBuildSettings.h"
#include "client/foundation/TDXDataAccount.h"
#include "client/foundation/TDXDataEntityIssuer.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/messages/tab/TDXVMessageCell.h"
#include "client/messages/tab/TDXVWelcome.h"
#include "client/shell/AppDelegate.h"
#include "client/shell/tabbar/TDXUITabBarItem.h"
#include "platform/ui/UIWindow.h"
#include "tests/client/messages/tab/TabFixture.h"

namespace {

using tabtest::codeOf;
using tabtest::session;

constexpr uint32_t kT = 1765843200;  // a day's start, seconds

class MessageTab : public TabTest {
protected:
    std::shared_ptr<AppDelegate> app;
    std::shared_ptr<TDXDataAccount> account;

    void SetUp() override {
        TabTest::SetUp();
        app = std::make_shared<AppDelegate>();
        account = std::make_shared<TDXDataAccount>();
        account->familyCode = codeOf(6, 0, 77);
        account->enableSound = 1;
        app->setLoginAccount(account);
        pf::UIApplication::sharedApplication().setDelegate(app);
    }
    void TearDown() override {
        TabTest::TearDown();
        app.reset();
    }
    std::shared_ptr<TDXDataSession> person(uint32_t serial, uint32_t second, uint32_t unread = 0,
                                           uint32_t top = 0) {
        return session(codeOf(tabtest::kPerson, 0, serial), "p" + std::to_string(serial), second,
                       unread, top);
    }
    // Pushes and merges everything queued.
    void pushAll(const std::vector<std::shared_ptr<TDXDataSession>>& list) {
        for (auto& s : list) push(s);
        for (int i = 0; i < 100 && !vc->prepared().empty(); ++i) advance(0.5);
    }
};

TEST_F(MessageTab, InitialLoadMergesInOneBatchWithOneReload) {
    show();
    std::vector<std::shared_ptr<TDXDataSession>> all;
    for (uint32_t i = 1; i <= 300; ++i) all.push_back(person(i, kT + i, 0, i % 50 == 0 ? i : 0));
    for (auto& s : all) push(s);
    EXPECT_TRUE(vc->rows().empty());
    const int reloads = vc->reloadCount();
    advance(0.1);
    EXPECT_TRUE(vc->prepared().empty());
    ASSERT_EQ(vc->rows().size(), 300u);
    EXPECT_EQ(vc->reloadCount(), reloads + 1);
    // Pinned first, the most recently pinned on top; then newest first.
    EXPECT_EQ(vc->rows()[0]->name, "p300");
    EXPECT_EQ(vc->rows()[5]->name, "p50");
    EXPECT_EQ(vc->rows()[6]->name, "p299");
    EXPECT_EQ(vc->rows().back()->name, "p1");
    // A later burst lands between the rows by time, again in one reload.
    std::vector<std::shared_ptr<TDXDataSession>> more;
    for (uint32_t i = 301; i <= 320; ++i) more.push_back(person(i, kT + (i - 300) * 10 + 5));
    for (auto& s : more) push(s);
    advance(1.0);
    EXPECT_EQ(vc->reloadCount(), reloads + 2);
    ASSERT_EQ(vc->rows().size(), 320u);
    for (size_t i = 7; i < vc->rows().size(); ++i)
        EXPECT_GE(vc->rows()[i - 1]->time(), vc->rows()[i]->time()) << i;
}

TEST_F(MessageTab, ANoticeSettingChangeMakesTheRowAskAgain) {
    int asked = 0;
    bool hide = false;
    TDXVMessageCell::sources().friendNotice = [&](uint64_t player, auto done) {
        ++asked;
        done(player, hide);
    };
    show();
    pushAll({person(1, kT + 1)});
    settle();
    const int before = asked;
    EXPECT_GE(before, 1);
    hide = true;
    postNotification("Notification_ChatNoticeChanged", codeOf(tabtest::kPerson, 0, 1));
    postNotification("Notification_ChatNoticeChanged", codeOf(tabtest::kPerson, 0, 9));
    advance(1.0);
    settle();
    EXPECT_GT(asked, before);
    EXPECT_EQ(vc->rows()[0]->friendHidesWarning, std::optional<bool>(true));
    TDXVMessageCell::sources() = {};
}

TEST_F(MessageTab, SessionPushedTwiceIsQueuedOnceWithTheSecondValues) {
    show();
    push(person(1, kT + 1));
    push(person(1, kT + 9, 1));
    ASSERT_EQ(vc->prepared().size(), 1u);
    EXPECT_EQ(vc->prepared()[0]->time(), kT + 9);
    advance(0.1);
    ASSERT_EQ(vc->rows().size(), 1u);
    EXPECT_EQ(vc->rows()[0]->unreadCount, 1u);
}

TEST_F(MessageTab, BatchWithARemovalAppliesOnlyTheRemoval) {
    show();
    pushAll({person(1, kT + 1), person(2, kT + 2)});
    ASSERT_EQ(vc->rows().size(), 2u);
    push(person(3, kT + 3));
    auto gone = person(1, kT + 1);
    gone->isDel = true;
    push(gone);  // a removal merges at once
    EXPECT_EQ(names(), std::vector<std::string>{"p2"});
    EXPECT_EQ(vc->prepared().size(), 1u);
    advance(1.0);
    EXPECT_EQ(names(), (std::vector<std::string>{"p3", "p2"}));
    // A removal of a session not in the list is ignored.
    auto unknown = person(42, kT);
    unknown->isDel = true;
    push(unknown);
    EXPECT_EQ(vc->rows().size(), 2u);
}

TEST_F(MessageTab, ChangesWaitWhileTheListIsDragged) {
    show();
    vc->scrollViewWillBeginDragging(*vc->tableView());
    push(person(1, kT + 1));
    advance(2);
    EXPECT_TRUE(vc->rows().empty());
    vc->scrollViewDidEndDragging(*vc->tableView(), false);
    advance(1);
    EXPECT_EQ(vc->rows().size(), 1u);
}

TEST_F(MessageTab, PinMovesAtOnceWhileVisibleAndWaitsOtherwise) {
    show();
    pushAll({person(1, kT + 1), person(2, kT + 2), person(3, kT + 3, 0, 100)});
    ASSERT_EQ(names(), (std::vector<std::string>{"p3", "p2", "p1"}));
    auto* table = vc->tableView();
    auto moving = table->cellForRow({0, 2});
    ASSERT_TRUE(moving);
    push(person(1, kT + 1, 0, 200));  // pinned now
    EXPECT_EQ(names(), (std::vector<std::string>{"p1", "p3", "p2"}));
    // The row's own cell slides to the top, already showing its pin mark.
    EXPECT_EQ(table->cellForRow({0, 0}), moving);
    EXPECT_GT(moving->presentationFrame().origin.y, moving->frame().origin.y);
    EXPECT_FALSE(static_cast<TDXVMessageCell*>(moving.get())->viewTop()->isHidden());
    settle();
    EXPECT_EQ(moving->presentationFrame(), moving->frame());
    push(person(1, kT + 1, 0, 0));  // unpinned: past the pinned rows to its place by time
    EXPECT_EQ(names(), (std::vector<std::string>{"p3", "p2", "p1"}));
    // Not visible: the row stays until the list is shown and re-sorted.
    vc->viewDidDisappear(false);
    push(person(2, kT + 2, 0, 300));
    advance(1);
    EXPECT_EQ(names(), (std::vector<std::string>{"p3", "p2", "p1"}));
    vc->viewWillAppear(false);
    EXPECT_EQ(names(), (std::vector<std::string>{"p2", "p3", "p1"}));
}

TEST_F(MessageTab, AssistantSessionsStayOutOfTheTabAndFillTheAssistantList) {
    show();
    auto folded = person(5, kT + 5);
    folded->level = 1;
    push(folded);
    advance(1);
    EXPECT_TRUE(vc->rows().empty());

    auto parent = session(codeOf(tabtest::kSystem, 102, 1), "群组助手", kT, 1);
    pushAll({parent});
    record("Notification_CleanUnread");
    auto assistant = std::make_shared<TDXVCMessage>();
    assistant->vcType = TDXVCMessage::kTypeAssistant;
    assistant->session = parent;
    nav->pushViewController(assistant, false);
    settle();
    push(folded);
    advance(1);
    EXPECT_EQ(assistant->rows().size(), 1u);
    nav->popViewController(false);
    assistant->cleanSelf();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(std::any_cast<uint64_t>(objects[0]), parent->targetCode);
}

TEST_F(MessageTab, NetworkAndDesktopRowsStackAboveTheSessions) {
    show();
    pushAll({person(1, kT + 1, 0, 100), person(2, kT + 2)});
    auto tlv = std::make_shared<TDXTLV>();
    tlv->addTagWithByte(0x2AA, 1);
    postNotification("Notification_QRLoginChanged", tlv);
    advance(1);
    EXPECT_EQ(names(), (std::vector<std::string>{"!WindowsVelto已登录", "p1", "p2"}));
    postNotification("Notification_Network_Changed", 2);  // checking: the title only
    advance(1);
    EXPECT_EQ(vc->rows().size(), 3u);
    postNotification("Notification_Network_Changed", 0);
    advance(1);
    EXPECT_EQ(names(), (std::vector<std::string>{"!报告大王，网络被鱼吃了~", "!WindowsVelto已登录",
                                                 "p1", "p2"}));
    postNotification("Notification_Network_Changed", 1);
    auto off = std::make_shared<TDXTLV>();
    off->addTagWithByte(0x2AA, 0);
    postNotification("Notification_QRLoginChanged", off);
    advance(1);
    EXPECT_EQ(names(), (std::vector<std::string>{"p1", "p2"}));
}

TEST_F(MessageTab, RingsOncePerFourSecondsAndNeverAtNight) {
    int64_t now = int64_t{kT + 12 * 3600} * 1000000;  // noon UTC
    TDXClientEnv::setDeviceClock([&] { return now; });
    setenv("TZ", "UTC", 1);
    tzset();
    show();
    int rings = 0;
    vc->playRing = [&] { ++rings; };
    vc->playShake = [] {};
    push(person(1, kT, 1));
    push(person(2, kT, 1));
    EXPECT_EQ(rings, 1);
    now += 5 * 1000000;
    push(person(3, kT, 1));
    EXPECT_EQ(rings, 2);
    account->enableNight = 1;
    now = int64_t{kT + 23 * 3600 + 1800} * 1000000;
    push(person(4, kT, 1));
    EXPECT_EQ(rings, 2);
    // Another screen over the list: no ring.
    account->enableNight = 0;
    now += 10 * 1000000;
    nav->pushViewController(std::make_shared<TDXViewController>(), false);
    push(person(5, kT, 1));
    EXPECT_EQ(rings, 2);
}

TEST_F(MessageTab, SwipeButtonsByKindAndPinState) {
    show();
    struct Case {
        std::shared_ptr<TDXDataSession> s;
        size_t count;
    } cases[] = {
        {session(account->familyCode, "家", kT), 1},
        {session(codeOf(tabtest::kSystem, 14, 1), "日记", kT), 1},
        {person(1, kT), 2},
        {session(codeOf(tabtest::kRoom, 0, 1), "room", kT, 0, 5), 2},
    };
    for (auto& c : cases) EXPECT_EQ(vc->swipeButtons(*c.s).size(), c.count) << c.s->name;
}

TEST_F(MessageTab, DeleteRemovesTheRowOnlyWhenTheEngineConfirms) {
    show();
    pushAll({person(1, kT + 1), person(2, kT + 2)});
    settle();
    auto* cell = dynamic_cast<TDXVMessageCell*>(vc->tableView()->cellForRow({0, 0}).get());
    ASSERT_TRUE(cell);
    ASSERT_EQ(cell->rightButtons().size(), 2u);
    engine->script(_Cmd_Msg_Operator_Dialog, {{0x10067, {}, 0}});
    vc->swipeTableCellTappedButton(*cell, 0, TDXSwipeTableCellDelegate::RightToLeft);
    EXPECT_TRUE(vc->isAction);
    settle();
    EXPECT_FALSE(vc->isAction);
    EXPECT_EQ(vc->rows().size(), 2u);
    engine->script(_Cmd_Msg_Operator_Dialog, {{0, {}, 0}});
    vc->swipeTableCellTappedButton(*cell, 0, TDXSwipeTableCellDelegate::RightToLeft);
    settle();
    EXPECT_EQ(names(), std::vector<std::string>{"p1"});
    TDXTLV sent(engine->last(_Cmd_Msg_Operator_Dialog)->tlv);
    EXPECT_EQ(sent.seekByte(0x2C0), 128);
    EXPECT_EQ(sent.seekLargeInt(0x11), codeOf(tabtest::kPerson, 0, 2));
}

TEST_F(MessageTab, TapsOpenTheScreenOfTheSessionKind) {
    show();
    auto p = person(1, kT + 1);
    vc->selectSession(p);
    settle();
    auto* chat = dynamic_cast<TDXViewController*>(nav->topViewController().get());
    ASSERT_NE(chat, vc.get());
    ASSERT_TRUE(chat && chat->mDicParam);
    EXPECT_EQ(std::any_cast<uint64_t>(chat->mDicParam->at("receiverCode")), p->targetCode);
    EXPECT_EQ(chat->aData, p);
    nav->popViewController(false);
    settle();

    vc->selectSession(session(codeOf(tabtest::kSystem, 7, 1), "news", kT));
    settle();
    EXPECT_EQ(nav->viewControllers().size(), 1u);

    vc->selectSession(session(codeOf(tabtest::kSystem, 102, 1), "群组助手", kT));
    settle();
    auto assistant = std::dynamic_pointer_cast<TDXVCMessage>(nav->topViewController());
    ASSERT_TRUE(assistant && assistant != vc);
    EXPECT_EQ(assistant->vcType, TDXVCMessage::kTypeAssistant);
    nav->popViewController(false);
    assistant->cleanSelf();
}

TEST_F(MessageTab, TabMarkFollowsUnreadRows) {
    auto item = std::make_shared<TDXUITabBarItem>();
    vc = std::make_shared<TDXVCMessage>();
    nav = TDXNavigationController::withRoot(vc);
    nav->setTabBarItem(item);
    driver->showRoot(nav);
    settle();
    pushAll({person(1, kT + 1, 1)});
    EXPECT_TRUE(item->hasNew);
    engine->script(_Cmd_Msg_Operator_Dialog, {{0, {}, 0}});
    postNotification("Notification_CleanUnread", vc->rows()[0]->targetCode);
    settle();
    advance(1);
    EXPECT_FALSE(item->hasNew);
}

TEST_F(MessageTab, AddMenuLeavesOutFishLettersWhenHidden) {
    show();
    EXPECT_EQ(vc->menuTitles().size(), 5u);
    account->issuer = std::make_shared<TDXDataEntityIssuer>();
    account->issuer->hideBarb = true;
    EXPECT_EQ(vc->menuTitles(),
              (std::vector<std::string>{"发起聊天", "添加好友", "扫一扫", "好友"}));
}

TEST_F(MessageTab, CachesHoldEachFriendAndRoomOnceAcrossLoads) {
    TDXVCMessage::sources().friends = [](auto done) {
        done({{1, "a", "", nullptr}, {2, "b", "", nullptr}}, true);
        done({{1, "a2", "", nullptr}}, true);
        done({{3, "c", "", nullptr}}, true);
    };
    TDXVCMessage::sources().rooms = [](auto done) {
        TDXSearchRoom r;
        r.code = 9;
        r.name = "room";
        done({r, r});
    };
    show();  // loads at load and again at the first appearance
    EXPECT_EQ(vc->friendCacheSize(), 3u);
    EXPECT_EQ(vc->roomCacheSize(), 1u);
}

TEST_F(MessageTab, BackgroundNameStepClearsItsFlagAlsoWhenOffline) {
    TDXVCMessage::sources().rooms = [](auto done) {
        TDXSearchRoom r;
        r.code = 9;
        r.name = "room";
        r.members = {"ann", "bob"};
        done({r});
    };
    TDXVCMessage::sources().friends = [](auto done) { done({}, false); };
    show();
    // The merge ticks of the first seconds indexed the room and found no name to resolve.
    auto snap = vc->searchSnapshot();
    ASSERT_EQ(snap.rooms.size(), 1u);
    ASSERT_TRUE(snap.rooms[0].memberIndex);
    EXPECT_EQ(snap.rooms[0].memberIndex->size(), 2u);
    EXPECT_FALSE(vc->hasPullingCache());

    vc->setupCache();
    ASSERT_TRUE(vc->hasPullingCache());
    // Goes offline between the step's start and its run.
    vc->deelCacheInfo();
    EXPECT_TRUE(vc->isPullCache());
    TDXClientEnv::setOffline(true);
    driver->runUntilIdle();
    EXPECT_FALSE(vc->isPullCache());
    TDXClientEnv::setOffline(false);
    // Later ticks run again: one indexes the room, the next finds nothing left.
    for (int i = 0; i < 2; ++i) {
        vc->deelCacheInfo();
        driver->runUntilIdle();
        EXPECT_FALSE(vc->isPullCache());
    }
    EXPECT_FALSE(vc->hasPullingCache());
}

TEST_F(MessageTab, SearchMatchesACopyAndPublishesOnTheMainQueue) {
    show();
    pushAll({person(1, kT + 1), person(2, kT + 2)});
    auto row = vc->rows().back();
    auto nameText = row->sessionName();
    bool done = false;
    vc->searchTextDidChange(std::string("p1"), [&](bool, const std::string&) { done = true; });
    // Nothing published until the background match and the main queue ran.
    EXPECT_TRUE(vc->searchResults().groups.empty());
    row->name = "renamed";
    row->resetSessionName();
    driver->runUntilIdle();
    ASSERT_TRUE(done);
    ASSERT_EQ(vc->searchResults().groups.size(), 1u);
    auto& hit = vc->searchResults().groups[0][0];
    EXPECT_EQ(hit.plainName, "p1");  // the copy taken when the search started
    EXPECT_NE(hit.txtSearch, nameText);
    EXPECT_EQ(nameText->showText(), "p1");  // the row's own text was never written
    // An older search's answer does not replace a newer one.
    vc->searchTextDidChange(std::string("p2"), nullptr);
    vc->searchTextDidChange(std::string(""), nullptr);
    driver->runUntilIdle();
    EXPECT_TRUE(vc->searchResults().groups.empty());
}

TEST_F(MessageTab, RowsSitBelowTheStatusRowAtTheirHeights) {
    show();
    auto pinned = session(codeOf(tabtest::kRoom, 0, 3), "钓友群", kT + 50, 2, 100);
    auto sys = session(codeOf(tabtest::kSystem, 4, 1), "推荐好友", kT + 40);
    auto chat = session(codeOf(tabtest::kPerson, 0, 4), "Marlo 马洛", kT + 30, 1);
    chat->setSessionDesc(std::string("明天一起去钓鱼吗？"));
    pushAll({pinned, sys, chat, person(5, kT + 20)});
    postNotification("Notification_Network_Changed", 0);
    advance(1);
    settle();
    auto* table = vc->tableView();
    ASSERT_EQ(table->numberOfRows(0), 5);
    EXPECT_EQ(table->rectForRow({0, 0}).size.height, TDXTableViewCellOneSmall::getCellHeight());
    EXPECT_EQ(table->rectForRow({0, 1}).size.height, TDXVMessageCell::getCellHeight());
    auto* top = dynamic_cast<TDXVMessageCell*>(table->cellForRow({0, 1}).get());
    ASSERT_TRUE(top);
    EXPECT_FALSE(top->viewTop()->isHidden());
    EXPECT_FALSE(top->hideTopSeparate());
    if (const char* dir = std::getenv("TIDEMAR_SNAPSHOT_DIR")) {
        EXPECT_TRUE(driver->snapshot(std::string(dir) + "/msgtab_list.png"));
        vc->searchTextDidChange(std::string("钓"), nullptr);
        driver->runUntilIdle();
        TDXAlertView::alertWithView(TDXVWelcome::make(), [](int64_t, bool) {});
        settle();
        EXPECT_TRUE(driver->snapshot(std::string(dir) + "/msgtab_welcome.png"));
    }
}

TEST_F(MessageTab, NewVersionPromptOpensOnlySecureAddresses) {
    std::vector<std::string> opened;
    pf::UIApplication::sharedApplication().setOpenURLHandler([&](const std::string& u) {
        opened.push_back(u);
        return true;
    });
    const uint32_t running = TDXThemeConfig::sharedInstance().versionNum();
    uint32_t newest = running;
    TDXVCMessage::sources().newVersion = [&](auto done) {
        auto v = std::make_shared<TDXDataVersion>();
        v->versionNow = newest;
        v->versionStart = 0;
        done(v);
    };
    account->issuer = std::make_shared<TDXDataEntityIssuer>();
    account->issuer->urlDownload = "http://dl.tidemar.example/client.sh";
    const std::string store = TDXBuildSettings::shared().appStorePage;
    TDXBuildSettings::shared().appStorePage = "http://apps.tidemar.example/client";
    show();  // the first appearance runs the two-hourly task: same version, no prompt
    EXPECT_FALSE(TDXAlertView::sharedView()->isShowing());
    EXPECT_EQ(TDXAppSettings::sharedInstance()->versionStatus, 0);

    newest = running + 1;
    for (const char* scheme : {"http", "https"}) {
        account->issuer->urlDownload = std::string(scheme) + "://dl.tidemar.example/client";
        TDXBuildSettings::shared().appStorePage = std::string(scheme) + "://apps.tidemar.example";
        vc->checkNewVersion();
        settle();
        ASSERT_TRUE(TDXAlertView::sharedView()->isShowing());
        auto* update = driver->findByText("更新");
        ASSERT_TRUE(update);
        driver->tap(update);
        settle();
        TDXAlertView::dismiss();
        settle();
    }
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].rfind("https://", 0), 0u);
    EXPECT_EQ(TDXAppSettings::sharedInstance()->versionStatus, 1);
    TDXBuildSettings::shared().appStorePage = store;
    pf::UIApplication::sharedApplication().setOpenURLHandler(nullptr);
}

TEST_F(MessageTab, DownloadAddressesOpenOnlyWhenHttps) {
    std::vector<std::string> opened;
    pf::UIApplication::sharedApplication().setOpenURLHandler([&](const std::string& u) {
        opened.push_back(u);
        return true;
    });
    struct Case {
        const char* url;
        bool open;
    } cases[] = {
        {"https://dl.tidemar.example/client.apk", true},
        {"HTTPS://dl.tidemar.example/x", true},
        {"http://dl.tidemar.example/client.apk", false},
        {"file:///tmp/client.sh", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https:///etc/passwd", false},
        {"https://host/a b", false},
        {"", false},
    };
    for (auto& c : cases) EXPECT_EQ(TDXVCMessage::openDownloadAddress(c.url), c.open) << c.url;
    EXPECT_EQ(opened.size(), 2u);
    pf::UIApplication::sharedApplication().setOpenURLHandler(nullptr);
}

}  // namespace

namespace {

TEST_F(MessageTab, TraceRowFollowsTheRecorderAndALeftTraceIsOfferedOnce) {
    std::optional<uint64_t> tracing = codeOf(tabtest::kRoom, 7, 9);
    TDXVCMessage::sources().traceRoom = [&] { return tracing; };
    auto settings = TDXAppSettings::sharedInstance();
    ASSERT_TRUE(settings);
    settings->cacheTraceRoom = codeOf(tabtest::kRoom, 7, 3);
    show();
    advance(0.2);
    EXPECT_EQ(vc->rows().front(), vc->dataTrace);
    EXPECT_EQ(vc->dataTrace->name.rfind("有轨迹正在", 0), 0u);
    // The question about the trace left running is asked once.
    EXPECT_TRUE(TDXAlertView::sharedView()->isShowing());
    EXPECT_EQ(settings->cacheTraceRoom, 0u);
    TDXAlertView::dismiss();
    settle();
    vc->setupCache();
    settle();
    EXPECT_FALSE(TDXAlertView::sharedView()->isShowing());

    tracing.reset();
    vc->viewDidAppear(false);
    advance(0.1);
    EXPECT_TRUE(std::none_of(vc->rows().begin(), vc->rows().end(),
                             [&](auto& s) { return s == vc->dataTrace; }));
}

TEST_F(MessageTab, AddressBookIsOfferedOnlyWhenItHasContacts) {
    size_t contacts = 0;
    int uploads = 0;
    TDXVCMessage::sources().addressBook = [&](auto done) { done(contacts); };
    TDXVCMessage::sources().uploadPhoneBook = [&] { ++uploads; };
    auto settings = TDXAppSettings::sharedInstance();
    ASSERT_TRUE(settings);
    show();  // the first appearance runs the daily task
    EXPECT_FALSE(TDXAlertView::sharedView()->isShowing());
    EXPECT_FALSE(settings->hasAskContacts);

    contacts = 3;
    vc->handleTaskDaily();
    settle();
    ASSERT_TRUE(TDXAlertView::sharedView()->isShowing());
    auto* confirm = driver->findByTag(TDXAlertView::kButtonTagBase + 1);
    ASSERT_TRUE(confirm);
    driver->tap(confirm);
    settle();
    EXPECT_EQ(uploads, 1);
    EXPECT_TRUE(settings->hasAskContacts);
    EXPECT_TRUE(settings->hasUpdateContact);
    vc->handleTaskDaily();  // asked already
    settle();
    EXPECT_FALSE(TDXAlertView::sharedView()->isShowing());
}

}  // namespace

namespace {

TEST_F(MessageTab, SeveralPickedPlayersGetANewGroupChat) {
    std::string named;
    std::vector<uint64_t> invited;
    uint64_t invitedTo = 0;
    TDXVCMessage::sources().roomCreate = [&](const std::string& name, auto done) {
        named = name;
        done(codeOf(tabtest::kRoom, 0, 42), "");
    };
    TDXVCMessage::sources().roomInvite = [&](uint64_t room, const std::vector<uint64_t>& p,
                                             auto done) {
        invitedTo = room;
        invited = p;
        done(true, "");
    };
    show();
    // The first menu item hands the picker its choice in several players.
    vc->menuDropDidSelectItemAtIndex(*std::make_shared<TDXMenuDrop>(), 0);
    settle();
    auto* picker = dynamic_cast<TDXViewController*>(nav->topViewController().get());
    ASSERT_TRUE(picker && picker->mDicParam);
    auto op = std::any_cast<TDXPickPlayers>(picker->mDicParam->at("operation"));
    EXPECT_TRUE(std::any_cast<bool>(picker->mDicParam->at("isMulti")));
    const std::vector<uint64_t> chosen = {codeOf(0, 0, 1), codeOf(0, 0, 2)};
    op(chosen, true);  // cancelled: nothing
    EXPECT_TRUE(named.empty());
    op(chosen, false);
    settle();
    EXPECT_NE(named.find("的群"), std::string::npos);
    EXPECT_EQ(invitedTo, codeOf(tabtest::kRoom, 0, 42));
    EXPECT_EQ(invited, chosen);
}

}  // namespace
