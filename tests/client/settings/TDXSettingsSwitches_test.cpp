// The settings switches: a write carries the account's current fields with the new value, the
// account changes only when the service accepts it, a refused write turns the switch back with
// the error text, and a second flip never sends a value already changed.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "client/contacts/players/TDXLAPIPlayer.h"
#include "client/core/TDXClientEnv.h"
#include "client/core/TDXTLV.h"
#include "client/foundation/TDXDataAccount.h"
#include "client/foundation/TDXDataEntityIssuer.h"
#include "client/settings/TDXSettingsSwitch.h"
#include "client/settings/TDXVCLeftPanelBlackList.h"
#include "client/settings/TDXVCLeftPanelGeneralSettings.h"
#include "client/settings/TDXVCLeftPanelPrivacy.h"
#include "client/settings/TDXVCLeftPanelRemindOfMessage.h"
#include "client/shell/AppDelegate.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXDataCell.h"
#include "client/widgets/TDXHUD.h"
#include "engine/bridge/TDEngineNames.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIWindow.h"
#include "tests/client/settings/SettingsRows.h"
#include "tests/client/shell/ShellFixture.h"

namespace {

constexpr uint64_t kSelf = (uint64_t{1} << 39) | 77;
constexpr int32_t kRefused = 0x10067;

class SettingsSwitchTest : public ShellTest {
protected:
    std::shared_ptr<AppDelegate> app;
    std::shared_ptr<TDXDataAccount> account;
    std::shared_ptr<pf::UINavigationController> nav;

    void SetUp() override {
        ShellTest::SetUp();
        app = std::make_shared<AppDelegate>();
        pf::UIApplication::sharedApplication().setDelegate(app);
        account = TDXData::init<TDXDataAccount>();
        account->account = std::make_shared<TDXLModeAccount>();
        account->account->accountCode = kSelf;
        account->hostAccountCode = kSelf;
        account->issuer = std::make_shared<TDXDataEntityIssuer>();
        account->issuer->issuerNameZoneFriend = "鱼圈";
        account->issuer->nameApp = "潮汐";
        app->setLoginAccount(account);
        TDXLoginAccount login;
        login.accountCode = kSelf;
        TDXClientEnv::setLoginAccount(login);
        TDXClientEnv::setOffline(false);
        // The settings read stays out: the screens show the account as the test set it.
        engine->script(_Cmd_Player_Get_Step, {{0, {}, 1000}});
    }
    void TearDown() override {
        if (nav) {
            for (auto& vc : nav->viewControllers()) cleanSelf(*vc);
        }
        nav.reset();
        pf::UIApplication::sharedApplication().setDelegate(nullptr);
        ShellTest::TearDown();
    }
    template <class T>
    std::shared_ptr<T> open() {
        auto vc = std::make_shared<T>();
        nav = std::make_shared<pf::UINavigationController>(vc);
        driver->showRoot(nav);
        settle();
        return vc;
    }
    TDXTableViewCellOne* cellOf(const std::string& title) { return settingsRow(*driver, title); }
    pf::UISwitch* switchOf(const std::string& title) {
        auto* cell = cellOf(title);
        return cell ? cell->switchIfAny().get() : nullptr;
    }
    pf::UIView* rowOf(const std::string& title) {
        auto* cell = cellOf(title);
        return cell ? cell->titleIfAny().get() : nullptr;
    }
    TDXTLV lastWrite() const {
        auto* p = engine->last(_Cmd_Player_Set_Step);
        return p ? TDXTLV(p->tlv) : TDXTLV();
    }
    std::string hudText() { return TDXHUD::sharedView()->stringLabel()->text(); }
};

TEST_F(SettingsSwitchTest, PrivacyShowsTheFlagsTheWayEachSwitchReadsThem) {
    open<TDXVCLeftPanelPrivacy>();
    driver->snapshot((std::filesystem::temp_directory_path() / "settings_privacy.png").string());
    // A fresh account: the zone, phone-search and car-bubble switches read on at 0, the
    // approval and phone-book switches off.
    struct Case {
        const char* title;
        bool on;
    } cases[] = {{"允许陌生人查看我的鱼圈", true},
                 {"加我进群需要我的验证", false},
                 {"允许通过手机号码搜索到我", true},
                 {"向我推荐通讯录好友", false},
                 {"冒泡显示我的车", true}};
    for (const auto& c : cases) {
        auto* sw = switchOf(c.title);
        ASSERT_NE(sw, nullptr) << c.title;
        EXPECT_EQ(sw->isOn(), c.on) << c.title;
    }
    EXPECT_NE(driver->findByText("允许任何人加我进群"), nullptr);
    EXPECT_NE(driver->findByText("开启后,为您推荐已开通潮汐的手机联系人"), nullptr);
}

TEST_F(SettingsSwitchTest, PrivacyWriteCommitsOnSuccessOnly) {
    engine->script(_Cmd_Player_Set_Step, {{0, {}, 0.2}});
    account->enableStranger = 1;
    open<TDXVCLeftPanelPrivacy>();
    auto* sw = switchOf("加我进群需要我的验证");
    ASSERT_NE(sw, nullptr);
    ASSERT_TRUE(driver->tap(sw));
    // Group 4 carries the current stranger choice beside the new approval flag.
    TDXTLV w = lastWrite();
    EXPECT_EQ(w.seekInt(739), kPlayerSettingPrivacy);
    EXPECT_EQ(w.seekByte(2569), 1);
    EXPECT_EQ(w.seekByte(32774), 1);
    // Not before the service answers.
    EXPECT_EQ(account->enablePullGoup, 0);
    advance(0.3);
    EXPECT_EQ(account->enablePullGoup, 1);
    EXPECT_TRUE(switchOf("加我进群需要我的验证")->isOn());
}

TEST_F(SettingsSwitchTest, PrivacyRefusedWriteTurnsBackWithTheErrorText) {
    engine->script(_Cmd_Player_Set_Step, {{kRefused, {}, 0.2}});
    open<TDXVCLeftPanelPrivacy>();
    auto* sw = switchOf("允许通过手机号码搜索到我");
    ASSERT_TRUE(sw && sw->isOn());
    ASSERT_TRUE(driver->tap(sw));
    EXPECT_FALSE(sw->isOn());
    EXPECT_EQ(lastWrite().seekByte(660), 1);
    advance(0.3);
    EXPECT_EQ(account->enablePhoneCheck, 0);
    EXPECT_TRUE(switchOf("允许通过手机号码搜索到我")->isOn());
    EXPECT_FALSE(hudText().empty());
}

TEST_F(SettingsSwitchTest, SecondFlipSendsTheNewValueAndAnOldAnswerDoesNotUndoIt) {
    // The first write answers late and is refused; the second is accepted first.
    engine->script(_Cmd_Player_Set_Step, {{kRefused, {}, 0.2}});
    open<TDXVCLeftPanelPrivacy>();
    ASSERT_TRUE(driver->tap(switchOf("冒泡显示我的车")));  // on -> off: flag 1
    EXPECT_EQ(lastWrite().seekByte(1280), 1);
    engine->script(_Cmd_Player_Set_Step, {{0, {}, 0.1}});
    ASSERT_TRUE(driver->tap(switchOf("冒泡显示我的车")));  // off -> on: flag 0
    EXPECT_EQ(lastWrite().seekByte(1280), 0);
    advance(0.5);
    EXPECT_EQ(account->enableCarBubble, 0);
    EXPECT_TRUE(switchOf("冒泡显示我的车")->isOn());

    // A flip after a committed one is built from the account as it now is.
    ASSERT_TRUE(driver->tap(switchOf("冒泡显示我的车")));
    EXPECT_EQ(lastWrite().seekByte(1280), 1);
    advance(0.3);
    EXPECT_EQ(account->enableCarBubble, 1);
    ASSERT_TRUE(driver->tap(switchOf("冒泡显示我的车")));
    EXPECT_EQ(lastWrite().seekByte(1280), 0);
}

TEST_F(SettingsSwitchTest, ReminderWriteSendsTheWholeGroupAndRevertsWhenRefused) {
    account->enableSound = 1;
    account->enableVibrate = 1;
    account->enableMsgDetail = 1;
    record(TDXVCLeftPanelRemindOfMessage::kNotifyChanged);
    engine->script(_Cmd_Player_Set_Step, {{0, {}, 0.1}});
    open<TDXVCLeftPanelRemindOfMessage>();
    EXPECT_NE(driver->findByText("已开启"), nullptr);
    ASSERT_TRUE(driver->tap(switchOf("声音")));
    TDXTLV w = lastWrite();
    EXPECT_EQ(w.seekInt(739), kPlayerSettingReminder);
    EXPECT_EQ(w.seekByte(293), 0);
    EXPECT_EQ(w.seekByte(294), 1);
    EXPECT_EQ(w.seekByte(32777), 1);
    advance(0.2);
    EXPECT_EQ(account->enableSound, 0);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(std::any_cast<uint64_t>(objects[0]), kSelf);

    engine->script(_Cmd_Player_Set_Step, {{kRefused, {}, 0.1}});
    ASSERT_TRUE(driver->tap(switchOf("夜间防骚扰")));
    advance(0.2);
    EXPECT_EQ(account->enableNight, 0);
    EXPECT_FALSE(switchOf("夜间防骚扰")->isOn());
    EXPECT_FALSE(hudText().empty());
    EXPECT_EQ(posted.size(), 1u);
}

TEST_F(SettingsSwitchTest, AssociationWriteIsChecked) {
    engine->script(_Cmd_Player_Vest_Info_Remind, {{0, TLVBuilder().u8(660, 1).bytes(), 0.1}});
    auto vc = std::make_shared<TDXVCLeftPanelMessageSettings>();
    for (uint64_t code : {kSelf, kSelf + 1}) {
        auto a = TDXData::init<TDXDataAccount>();
        a->playerCode = code;
        vc->mArrSubCode.push_back(a);
    }
    nav = std::make_shared<pf::UINavigationController>(vc);
    driver->showRoot(nav);
    settle();
    advance(0.2);
    ASSERT_EQ(vc->rows.size(), 2u);
    auto cell = [&](size_t i) {
        return dynamic_cast<TDXTableViewCellOne*>(
            vc->tableViewRoot()
                ->cellForRow(pf::NSIndexPath::forRow(static_cast<int64_t>(i), 0))
                .get());
    };
    auto second = [&](size_t i) { return cell(i)->secondIfAny()->originalMsgText()->showText(); };
    // The main account is the one whose code is the logged-in account's host code.
    EXPECT_EQ(second(0), "主账号");
    EXPECT_EQ(second(1), "副账号");
    ASSERT_TRUE(cell(0) && cell(0)->switchIfAny()->isOn());
    engine->script(_Cmd_Player_Vest_Info_Remind, {{kRefused, {}, 0.1}});
    ASSERT_TRUE(driver->tap(cell(0)->switchIfAny().get()));
    EXPECT_FALSE(cell(0)->switchIfAny()->isOn());
    advance(0.2);
    EXPECT_TRUE(vc->states[0]);
    EXPECT_TRUE(cell(0)->switchIfAny()->isOn());
    EXPECT_FALSE(hudText().empty());

    engine->script(_Cmd_Player_Vest_Info_Remind, {{0, {}, 0.1}});
    ASSERT_TRUE(driver->tap(cell(1)->switchIfAny().get()));
    advance(0.2);
    EXPECT_FALSE(vc->states[1]);
}

TEST_F(SettingsSwitchTest, GeneralSettingsClearOnlyAfterConfirming) {
    engine->script(_Cmd_Msg_Clear, {{0, {}, 0.1}});
    open<TDXVCLeftPanelGeneralSettings>();
    EXPECT_NE(driver->findByText("鱼车"), nullptr);
    struct Case {
        const char* row;
        int32_t cmd;
    } cases[] = {{"清空聊天记录", _Cmd_Msg_Clear}, {"清理缓存", _Cmd_Msg_Media_Clear}};
    for (const auto& c : cases) {
        ASSERT_TRUE(driver->tap(rowOf(c.row)));
        settle();
        ASSERT_TRUE(driver->tap(driver->findByText("取消")));
        settle();
        EXPECT_EQ(engine->count(c.cmd), 0u) << c.row;
        ASSERT_TRUE(driver->tap(rowOf(c.row)));
        settle();
        ASSERT_TRUE(driver->tap(driver->findByText("确定")));
        settle();
        EXPECT_EQ(engine->count(c.cmd), 1u) << c.row;
    }
}

}  // namespace

namespace {

// The black list with one blocked player, the load itself refused so the rows are the test's.
class BlackListTest : public SettingsSwitchTest {
protected:
    std::shared_ptr<TDXVCLeftPanelBlackList> vc;
    TDXFriendPtr blocked;
    void SetUp() override {
        SettingsSwitchTest::SetUp();
        engine->script(_Cmd_Friend_List_Friend, {{kRefused, {}, 0.1}});
        vc = open<TDXVCLeftPanelBlackList>();
        blocked = TDXData::init<TDXDataFriend>();
        blocked->playerCode = kSelf + 9;
        vc->friends = {blocked};
        vc->tableViewRoot()->reloadData();
        settle();
    }
    // Opens the row's swipe buttons and taps one.
    void swipeTap(size_t index) {
        auto* cell = dynamic_cast<TDXSwipeTableCell*>(
            vc->tableViewRoot()->cellForRow(pf::NSIndexPath::forRow(0, 0)).get());
        ASSERT_NE(cell, nullptr);
        cell->setSwipeOpen(true, false);
        settle();
        ASSERT_TRUE(driver->tap(cell->rightButtons()[index].get()));
        settle();
    }
};

TEST_F(BlackListTest, CancellingSendsNothingAndRemovingEmptiesTheList) {
    swipeTap(1);
    ASSERT_TRUE(driver->tap(driver->findByText("取消")));
    settle();
    EXPECT_EQ(engine->count(_Cmd_Friend_Set), 0u);
    EXPECT_EQ(vc->friends.size(), 1u);

    engine->script(_Cmd_Friend_Set, {{kRefused, {}, 0.1}});
    swipeTap(1);
    ASSERT_TRUE(driver->tap(driver->findByText("确定")));
    advance(0.2);
    ASSERT_EQ(engine->count(_Cmd_Friend_Set), 1u);
    TDXTLV sent(engine->last(_Cmd_Friend_Set)->tlv);
    EXPECT_EQ(sent.seekInt(739), 8u);
    EXPECT_EQ(sent.seekByte(708), 0);
    // Refused: the row stays.
    EXPECT_EQ(vc->friends.size(), 1u);

    engine->script(_Cmd_Friend_Set, {{0, {}, 0.1}});
    swipeTap(1);
    ASSERT_TRUE(driver->tap(driver->findByText("确定")));
    advance(0.2);
    EXPECT_TRUE(vc->friends.empty());
    EXPECT_TRUE(vc->showEmptyView);
}

TEST_F(BlackListTest, DeletingSendsThePlayerCode) {
    engine->script(_Cmd_Friend_Del, {{0, {}, 0.1}});
    swipeTap(0);
    ASSERT_TRUE(driver->tap(driver->findByText("确定")));
    advance(0.2);
    ASSERT_EQ(engine->count(_Cmd_Friend_Del), 1u);
    EXPECT_EQ(TDXTLV(engine->last(_Cmd_Friend_Del)->tlv).seekLargeInt(1536), kSelf + 9);
    EXPECT_TRUE(vc->friends.empty());
}

}  // namespace
