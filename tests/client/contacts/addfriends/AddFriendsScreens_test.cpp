#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <map>

#include "client/contacts/addfriends/TDXDataAddFriend.h"
#include "client/contacts/addfriends/TDXVAddFriendSearchView.h"
#include "client/contacts/addfriends/TDXVAddFriendsCells.h"
#include "client/contacts/addfriends/TDXVCAddFriends.h"
#include "client/contacts/addfriends/TDXVCAddFriendsApply.h"
#include "client/contacts/addfriends/TDXVCAddFriendsContact.h"
#include "client/core/TDXClientEnv.h"
#include "client/core/TDXDataPartion.h"
#include "client/core/TDXDataPlayer.h"
#include "client/core/TDXDataText.h"
#include "client/foundation/TDXAppSettings.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXVTextLimitInput.h"
#include "engine/bridge/TDEngineNames.h"
#include "platform/device/address_book.h"
#include "platform/device/device.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UIViewController.h"
#include "tests/client/shell/ShellFixture.h"

namespace {

namespace fs = std::filesystem;

class AddFriendsScreenTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        TDXClientEnv::setOffline(false);
    }
    void TearDown() override {
        TDXAlertView::dismiss();
        settle();
        if (vc) vc->cleanSelf();
        vc.reset();
        nav.reset();
        ShellTest::TearDown();
    }
    void open(std::shared_ptr<TDXViewController> screen) {
        vc = screen;
        nav = std::make_shared<pf::UINavigationController>(vc);
        driver->showRoot(nav);
        settle();
    }
    std::string shot(const std::string& name) {
        const std::string path = (fs::temp_directory_path() / name).string();
        driver->snapshot(path);
        return path;
    }
    std::shared_ptr<TDXViewController> vc;
    std::shared_ptr<pf::UINavigationController> nav;
};

TEST_F(AddFriendsScreenTest, SearchTextsGoToTheRightLookup) {
    auto screen = std::make_shared<TDXVCAddFriends>();
    open(screen);
    shot("qr35_addfriends_screen.png");
    screen->showSearchView();
    settle();
    ASSERT_TRUE(screen->viewSearch);
    EXPECT_TRUE(nav->isNavigationBarHidden());
    auto bar = screen->viewSearch->searchBar.lock();
    ASSERT_TRUE(bar);
    bar->setText("13800138000");
    screen->viewSearch->textDidChange(*bar, "13800138000");
    settle();
    shot("qr35_addfriends_search.png");

    struct Case {
        std::string typed;
        int32_t cmd;
        uint16_t tag;
        std::string sent;
    };
    const Case cases[] = {
        {"1234", 305, 3, "+861234"},
        {"8613800138000", 305, 3, "+8613800138000"},
        {" 1234 ", 305, 3, "+86 1234 "},
        {"abc1", 779, 5, "abc1"},
    };
    for (const auto& c : cases) {
        screen->searchResultStr(c.typed);
        settle();
        ASSERT_TRUE(engine->last(c.cmd)) << c.typed;
        EXPECT_EQ(TDXTLV(engine->last(c.cmd)->tlv).seekString(c.tag), c.sent) << c.typed;
    }
    EXPECT_TRUE(TDXVCAddFriends::isPureInt(" -12 "));
    EXPECT_FALSE(TDXVCAddFriends::isPureInt("12a"));
    EXPECT_FALSE(TDXVCAddFriends::isPureInt(""));
}

TEST_F(AddFriendsScreenTest, ANonPlayerCodeNeverOpensAPage) {
    auto screen = std::make_shared<TDXVCAddFriends>();
    open(screen);
    // Element type 5 (a room) in bits 34..38.
    engine->script(779, {{0, TLVBuilder().u64(48, (5ull << 34) | 9).bytes()}});
    screen->searchResultStr("someroom");
    settle();
    EXPECT_TRUE(TDXAlertView::sharedView()->isShowing());
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    TDXAlertView::dismiss();
    settle();
    engine->script(779, {{0, TLVBuilder().u64(48, 77).bytes()}});
    screen->searchResultStr("marlo2026");
    settle();
    EXPECT_EQ(nav->viewControllers().size(), 2u);
    screen->showQR();
    settle();
}

TEST_F(AddFriendsScreenTest, TheApplicationHandsOverWhatIsTypedEvenWhenEmpty) {
    std::vector<std::string> got;
    auto apply =
        TDXVCAddFriendsApply::initWihtBlock([&](const std::string& t) { got.push_back(t); });
    open(apply);
    apply->finish();
    auto input = apply->text.lock();
    ASSERT_TRUE(input);
    input->setText(std::string(40, 'a'));
    shot("qr35_apply.png");
    apply->finish();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], "");
    EXPECT_EQ(input->maxLength(), 35);
}

TEST_F(AddFriendsScreenTest, OpenedByNameTheApplicationTakesItsBlockAndPlayerFromItsParameters) {
    TDXVCAddFriends::registerScreens();
    std::vector<std::string> got;
    auto apply = std::dynamic_pointer_cast<TDXVCAddFriendsApply>(
        TDXScreenRegistry::create("TDXVCAddFriendsApply"));
    ASSERT_TRUE(apply);
    TDXVCAddFriendsApply::Block block = [&](const std::string& t) { got.push_back(t); };
    apply->mDicParam = std::make_shared<std::map<std::string, std::any>>(
        std::map<std::string, std::any>{{"block", block}, {"playerCode", uint64_t{0x123456}}});
    open(apply);
    EXPECT_EQ(apply->playerCode, 0x123456u);
    auto input = apply->text.lock();
    ASSERT_TRUE(input);
    input->setText("我是三木");
    apply->finish();
    EXPECT_EQ(got, std::vector<std::string>{"我是三木"});
}

TEST_F(AddFriendsScreenTest, HighlightsAreClampedToTheName) {
    auto parts = [](const std::shared_ptr<TDXDataText>& t) {
        std::vector<std::string> out;
        for (const auto& p : t->array) out.push_back(p->textShow());
        return out;
    };
    EXPECT_EQ(parts(highlightedText("张三", {1, 1}, 0xFF333333u, "x")),
              (std::vector<std::string>{"张", "三"}));
    EXPECT_EQ(parts(highlightedText("张三", {0, 0}, 0xFF333333u, "x")),
              (std::vector<std::string>{"张三"}));
    // A range from the initials may reach past the name.
    EXPECT_EQ(parts(highlightedText("张三", {1, 5}, 0xFF333333u, "x")),
              (std::vector<std::string>{"张", "三"}));
    EXPECT_EQ(parts(highlightedText("张三", {7, 2}, 0xFF333333u, "x")),
              (std::vector<std::string>{"张三"}));
    EXPECT_EQ(parts(highlightedText("", {0, 0}, 0xFF333333u, "字符串为空")),
              (std::vector<std::string>{"字符串为空"}));

    auto cell = TDXTableViewCellBase::initWithStyle<TDXVAddFriendsContactAddCell>(
        pf::UITableViewCellStyle::Default, "c");
    cell->changeBtnState(0);
    EXPECT_TRUE(cell->btnRightOpr()->isEnabled());
    EXPECT_EQ(cell->btnRightOpr()->currentTitle(), "添加");
    cell->changeBtnState(1);
    EXPECT_FALSE(cell->btnRightOpr()->isEnabled());
    EXPECT_EQ(cell->btnRightOpr()->titleForState(pf::UIControlStateNormal), "等待添加");
    cell->changeBtnState(2);
    EXPECT_EQ(cell->btnRightOpr()->titleForState(pf::UIControlStateNormal), "已添加");
    auto entry = TDXData::init<TDXDataAddFriend>();
    entry->name = "张三";
    entry->phone = "+8613800138000";
    cell->isMain = true;
    cell->setupData(entry);
    EXPECT_TRUE(cell->btnRightOpr()->isHidden());
}

}  // namespace

namespace {

std::shared_ptr<TDXDataAddFriend> entryNamed(const std::string& name, int32_t index) {
    auto e = TDXData::init<TDXDataAddFriend>();
    e->name = name;
    e->index = index;
    return e;
}

TEST(TDXVCAddFriendsContactLists, EntriesAreFiledUnderAscendingKeys) {
    std::vector<int32_t> keys;
    std::vector<TDXAddFriendList> groups;
    for (auto [n, k] : std::vector<std::pair<const char*, int32_t>>{
             {"z", 26}, {"a", 1}, {"1", 0}, {"a2", 1}, {"m", 13}})
        TDXVCAddFriendsContact::sortoject(entryNamed(n, k), keys, groups);
    EXPECT_EQ(keys, (std::vector<int32_t>{0, 1, 13, 26}));
    ASSERT_EQ(groups[1].size(), 2u);
    EXPECT_EQ(groups[1][1]->name, "a2");
}

TEST(TDXVCAddFriendsContactLists, SearchFindsNamesAndChineseInitials) {
    auto vc = std::make_shared<TDXVCAddFriendsContact>();
    std::vector<TDXAddFriendList> groups = {{entryNamed("张三", 26), entryNamed("Bob", 2)}};
    vc->startSearch("zs", groups);
    ASSERT_EQ(vc->mArrFilter.size(), 1u);
    EXPECT_EQ(vc->mArrFilter[0]->rangeName.location, 0u);
    EXPECT_EQ(vc->mArrFilter[0]->rangeName.length, 2u);
    vc->startSearch("ZS", groups);
    EXPECT_TRUE(vc->mArrFilter.empty());
    vc->startSearch("", groups);
    EXPECT_TRUE(vc->mArrFilter.empty());
    vc->startSearch("ob", groups);
    ASSERT_EQ(vc->mArrFilter.size(), 1u);
    EXPECT_EQ(vc->mArrFilter[0]->rangeName.location, 1u);
}

// The phone-book friends list over the scripted engine: an address book of two contacts who are
// both friends, the user having agreed to the upload before.
class PhoneBookFriendsTest : public AddFriendsScreenTest {
protected:
    static constexpr uint64_t kSanmu = (uint64_t{3} << 34) | 31,
                              kLaowang = (uint64_t{3} << 34) | 32;

    void SetUp() override {
        AddFriendsScreenTest::SetUp();
        TDXClientEnv::setGlobalQueue([](std::function<void()> task) { task(); });
        TDXLoginAccount me;
        me.accountCode = (uint64_t{1} << 39) | 7;
        TDXClientEnv::setLoginAccount(me);
        auto settings = TDXAppSettings::sharedInstance();
        ASSERT_TRUE(settings);
        settings->hasAskContacts = true;
        TDXLAPIAddFriend::addressBookSource() = [] {
            return std::vector<pf::AddressBookPerson>{{"三", "木", {"13800000003"}},
                                                      {"王", "老", {"13900000009"}}};
        };
        pf::Device::setAuthorizationStatus(pf::PermissionKind::AddressBook,
                                           pf::AuthorizationStatus::Authorized);
    }
    void TearDown() override {
        AddFriendsScreenTest::TearDown();
        TDXAppSettings::dispose();
        TDXLAPIAddFriend::addressBookSource() = [] { return pf::AddressBook().people(); };
    }
    static TDXBytes friendsAnswer() {
        TLVBuilder b;
        for (auto [code, name] : {std::pair{kSanmu, "三木"}, std::pair{kLaowang, "王老"}})
            b.data(651, TLVBuilder()
                            .u64(TDXDataAddFriend::kTagCode, code)
                            .str(TDXDataAddFriend::kTagName, name)
                            .u8(TDXDataAddFriend::kTagFriend, 1)
                            .bytes());
        return b.bytes();
    }
    std::shared_ptr<TDXVCAddFriendsContact> openFriends() {
        auto screen = std::make_shared<TDXVCAddFriendsContact>();
        screen->mDicParam = std::make_shared<std::map<std::string, std::any>>(
            std::map<std::string, std::any>{{"isFromPhoneBook", true}});
        open(screen);
        return screen;
    }
    static std::vector<uint64_t> codes(const TDXVCAddFriendsContact& screen) {
        std::vector<uint64_t> out;
        if (screen.mArrData)
            for (const auto& d : *screen.mArrData)
                if (auto p = std::dynamic_pointer_cast<TDXDataPlayer>(d))
                    out.push_back(p->playerCode);
        return out;
    }
};

TEST_F(PhoneBookFriendsTest, RowsAreThePlayersInBookOrderOnceEvenWhenAnsweredTwice) {
    // The stored answer first, then the server's: the list is built once per answer.
    engine->script(_Cmd_Phone_Phone_Get, {{0x10065, friendsAnswer()}, {0, friendsAnswer(), 0.5}});
    engine->script(_Cmd_Get_PlayerInfo, {{0, TLVBuilder().str(3, "tide1002").bytes()}});
    auto screen = openFriends();
    EXPECT_EQ(codes(*screen), (std::vector<uint64_t>{kSanmu, kLaowang}));
    auto first = screen->friendAt(*screen->tableView, 0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->tidemarID, "tide1002");
    EXPECT_FALSE(TDXNavigationItem::isLoading(screen->navigationItem()));
    EXPECT_EQ(screen->tableView->numberOfRows(0), 2);
    EXPECT_EQ(engine->count(_Cmd_Get_PlayerInfo), 4u);
}

TEST_F(PhoneBookFriendsTest, FailedPlayerQueriesAddNoRowButEndTheLoading) {
    engine->script(_Cmd_Phone_Phone_Get, {{0, friendsAnswer()}});
    auto screen = openFriends();  // the player queries are left to the engine's refusal
    EXPECT_TRUE(codes(*screen).empty());
    EXPECT_FALSE(TDXNavigationItem::isLoading(screen->navigationItem()));
    EXPECT_TRUE(screen->showEmptyView);
    EXPECT_EQ(engine->count(_Cmd_Get_PlayerInfo), 2u);
}

}  // namespace
