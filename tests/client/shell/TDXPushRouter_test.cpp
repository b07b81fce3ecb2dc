// The main tab controller's router, fed through "Notification_Engine" as the delegate posts it.
#include "client/core/TDXSmallRecords.h"
#include "client/foundation/TDXDataAccount.h"
#include "client/foundation/TDXDataEntityIssuer.h"
#include "client/shell/AppDelegate.h"
#include "client/shell/TDXShellNotifications.h"
#include "client/shell/TDXVCMain.h"
#include "client/shell/tabbar/TDXUITabBarItem.h"
#include "engine/bridge/TDEngineNames.h"
#include "platform/ui/UIWindow.h"
#include "tests/client/shell/ShellFixture.h"

namespace {

class RouterTest : public ShellTest {
protected:
    std::shared_ptr<AppDelegate> app;
    std::shared_ptr<TDXVCMain> main;

    void SetUp() override {
        ShellTest::SetUp();
        app = std::make_shared<AppDelegate>();
        pf::UIApplication::sharedApplication().setDelegate(app);
        engine->script(271, {{0, TLVBuilder().u64(48, 77).u8(697, 1).bytes(), 0.1}});
        engine->script(1075, {{0, {}, 0.1}});
        engine->script(2150, {{0x10065, {}, 0.1}});
        app->didFinishLaunching(pf::UIApplication::sharedApplication());
        advance(1);
        main = app->vcMain.lock();
        ASSERT_NE(main, nullptr);
        for (const char* n : {"Notification_MSG_Circle", "Notification_CircleWorkChanged",
                              "Notification_QRLoginChanged", "Notification_MSG_Chat",
                              "Notification_HadOffline", "Notification_ReddotChanged",
                              "Notification_Network_Changed", "Notification_TabChanged"})
            record(n);
    }
    void TearDown() override {
        main->cleanSelf();
        main.reset();
        app.reset();
        ShellTest::TearDown();
    }
    void send(const TLVBuilder& b) {
        postNotification("Notification_Engine", std::make_shared<TDXTLV>(b.t.data()));
    }
    std::shared_ptr<TDXKeyValue> redDot(size_t i) const {
        return std::any_cast<std::shared_ptr<TDXKeyValue>>(objects.at(i));
    }
};

TEST_F(RouterTest, EventsWithoutRecordsPostTheirTypedNotification) {
    TDXBytes inner = TLVBuilder().u64(0x8012, 5).u32(0x2AA, 2).bytes();
    send(TLVBuilder().u32(0x2B4, 54).data(0x28B, inner));
    send(TLVBuilder().u32(0x2B4, 57));  // no inner element: nothing
    send(TLVBuilder().u32(0x2B4, 57).data(0x28B, inner));
    send(TLVBuilder().u32(0x2B4, 70));
    send(TLVBuilder().u32(0x2B4, 102).data(0x28B, inner));
    send(TLVBuilder().u32(0x2B4, 107).u32(0x501, 3));
    send(TLVBuilder().u32(0x2B4, 106).u8(0x294, 2).u64(0x600, 9));  // never posts
    send(TLVBuilder().u32(0x2B4, 22));                              // no row
    EXPECT_EQ(posted,
              (std::vector<std::string>{"Notification_MSG_Circle", "Notification_CircleWorkChanged",
                                        "Notification_QRLoginChanged", "Notification_MSG_Chat",
                                        "Notification_Network_Changed"}));
    auto status = std::any_cast<std::map<std::string, uint64_t>>(objects[3]);
    EXPECT_EQ(status["msgCode"], 5u);
    EXPECT_EQ(status["status"], 2u);
    EXPECT_EQ(std::any_cast<uint32_t>(objects[4]), 3u);
}

TEST_F(RouterTest, WaveDataIsPostedWithTheGameZoneMarksAdded) {
    send(TLVBuilder().u32(0x2B4, 55).u32(7, 1));
    ASSERT_EQ(posted.size(), 1u);
    auto t = std::any_cast<std::shared_ptr<TDXTLV>>(objects[0]);
    EXPECT_EQ(t->seekByte(_Tag_Wave), 1);
    EXPECT_EQ(t->seekInt(_Tag_Zone), 1u);
    EXPECT_EQ(t->seekInt(7), 1u);
}

TEST_F(RouterTest, SignOffTextsByStatus) {
    app->loginAccount()->strPassword = "kept";
    send(TLVBuilder().u32(0x2B4, 103).u32(0x2AA, 5));
    EXPECT_TRUE(posted.empty()) << "an unknown status posts nothing";
    send(TLVBuilder().u32(0x2B4, 103).u32(0x2AA, 2));
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(std::any_cast<std::string>(objects[0]), "异常，登陆失败");
    EXPECT_TRUE(app->loginAccount() == nullptr || app->loginAccount()->strPassword.empty());
}

TEST_F(RouterTest, SignOffWithDeviceAndTime) {
    send(TLVBuilder().u32(0x2B4, 103).u32(0x2AA, 0).u32(0x290, 1765843200).str(0x0C, "Pad"));
    ASSERT_FALSE(posted.empty());
    EXPECT_EQ(std::any_cast<std::string>(objects[0]).find("于 2025-12-16"), 0u);
    EXPECT_NE(std::any_cast<std::string>(objects[0]).find("在 Pad 设备上登录"), std::string::npos);
}

TEST_F(RouterTest, RedDotsRouteToTabsAndTheWorkTabBadge) {
    auto* work = main->tabItemAt(1);
    ASSERT_NE(work, nullptr);
    work->hasNew = true;
    send(TLVBuilder().u32(0x2B4, 104).u32(0x8907, 8216).u64(0x8908, 0));
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(redDot(0)->tabIndex, 1u);
    EXPECT_FALSE(work->hasNew) << "value 0 clears the work tab's dot";

    main->setSelectedIndex(1);
    posted.clear();
    objects.clear();
    send(TLVBuilder().u32(0x2B4, 104).u32(0x8907, 8216).u64(0x8908, 4));
    EXPECT_TRUE(posted.empty()) << "while the work tab is selected nothing changes";
    EXPECT_FALSE(work->hasNew);

    struct Case {
        uint32_t key;
        uint32_t tab;
    };
    for (Case c : {Case{8217, 2}, Case{8220, 3}, Case{8228, 3}, Case{8225, 4}, Case{8243, 4},
                   Case{8234, 0}, Case{9000, 0}}) {
        posted.clear();
        objects.clear();
        send(TLVBuilder().u32(0x2B4, 104).u32(0x8907, c.key).u64(0x8908, 1));
        ASSERT_EQ(posted.size(), 1u) << c.key;
        EXPECT_EQ(redDot(0)->tabIndex, c.tab) << c.key;
    }
    posted.clear();
    send(TLVBuilder().u32(0x2B4, 104).u32(0x8907, 8217).u64(0x8908, 1).u8(0x294, 1));
    EXPECT_TRUE(posted.empty()) << "a marked dot posts nothing";
}

TEST_F(RouterTest, RelatedCircleDotsByCircleType) {
    auto is = std::make_shared<TDXDataEntityIssuer>();
    is->hidePart = true;
    app->loginAccount()->issuer = is;
    send(TLVBuilder().u32(0x2B4, 104).u32(0x8907, 8241).u32(0x124, 0).u32(0x29D, 3));
    EXPECT_TRUE(posted.empty()) << "friends zone shown, game zone hidden: follows the game zone";
    send(TLVBuilder().u32(0x2B4, 104).u32(0x8907, 8241).u32(0x124, 2).u32(0x29D, 6).u64(0x800A, 8));
    ASSERT_EQ(posted.size(), 1u);
    auto dot = redDot(0);
    EXPECT_TRUE(dot->isRelated);
    EXPECT_EQ(dot->tabIndex, 1u);
    EXPECT_EQ(dot->relateCount, 6u);
    EXPECT_EQ(dot->relateCode, 8u);
    EXPECT_EQ(main->tabItemAt(1)->badgeCount, 6);
    posted.clear();
    objects.clear();
    send(TLVBuilder().u32(0x2B4, 104).u32(0x8907, 8241).u32(0x124, 3));
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(redDot(0)->circleType, 20u);
    EXPECT_EQ(redDot(0)->tabIndex, 0u);
}

TEST_F(RouterTest, SelectingATabPostsItsItem) {
    main->userSelectedIndex(3);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0], "Notification_TabChanged");
    EXPECT_EQ(std::any_cast<std::shared_ptr<pf::UITabBarItem>>(objects[0]).get(),
              main->tabItemAt(3));
}

TEST_F(RouterTest, CleanedControllerHearsNothing) {
    main->cleanSelf();
    send(TLVBuilder().u32(0x2B4, 70));
    EXPECT_TRUE(posted.empty());
    auto* nav = dynamic_cast<pf::UINavigationController*>(main->viewControllers()[0].get());
    EXPECT_TRUE(nav->viewControllers().empty());
}

}  // namespace
