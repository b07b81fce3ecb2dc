// The friends list: answers merged by player code, the spinner held until the last answer,
// groups that open and close, the search by pinyin initials, and the reload on a group change.
#include "client/contacts/friends/TDXVCFriends.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "FriendsFixture.h"
#include "client/shell/TDXShellNotifications.h"
#include "client/widgets/TDXHUD.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITextField.h"

namespace {

class FriendsListTest : public FriendsTest {
protected:
    std::shared_ptr<TDXVCFriends> vc;

    void SetUp() override {
        FriendsTest::SetUp();
        TDXVCFriends::registerScreens();
    }
    void TearDown() override {
        if (vc) vc->cleanSelf();
        vc.reset();
        FriendsTest::TearDown();
    }
    // Opens the screen and lets the spinner come up (it shows after 0.2 s).
    void open() {
        vc = show(std::make_shared<TDXVCFriends>());
        advance(0.3);
        settle();
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (auto& f : vc->friends()) out.push_back(f->noteName());
        return out;
    }
    static std::string hudText() {
        return TDXHUD::isVisible() ? TDXHUD::sharedView()->stringLabel()->text() : std::string();
    }
    pf::UIControl* segmentButton(int64_t tag) const {
        return dynamic_cast<pf::UIControl*>(vc->segment()->viewWithTag(tag));
    }
};

TEST_F(FriendsListTest, EveryAnswerIsMergedByPlayerCodeAndTheSpinnerWaitsForTheLast) {
    // The device's answer, then the server's bringing a renamed friend and a new one.
    engine->script(_Cmd_Friend_List_Friend,
                   {{0x10065, friendList({{11, "张三"}, {12, "李四"}}), 0},
                    {0, friendList({{12, "李四四"}, {13, "Bob"}, {13, "Bob"}}, true), 1}});
    engine->script(_Cmd_Friend_List_Team, {{0, groupList({}), 0}});
    open();
    EXPECT_EQ(names(), (std::vector<std::string>{"张三", "李四"}));
    EXPECT_EQ(hudText(), "数据加载中...");
    EXPECT_EQ(vc->labelFriendCount()->text(), "共有2位好友");
    advance(1);
    settle();
    EXPECT_EQ(names(), (std::vector<std::string>{"张三", "李四四", "Bob"}));
    EXPECT_EQ(vc->labelFriendCount()->text(), "共有3位好友");
    EXPECT_FALSE(TDXHUD::isVisible());
    const auto* list = engine->last(_Cmd_Friend_List_Friend);
    ASSERT_TRUE(list);
    EXPECT_EQ(TDXTLV(list->tlv).seekInt(friend_tags::kPart), 2u);
    EXPECT_EQ(vc->contentView()->numberOfRows(0), 3);

    namespace fs = std::filesystem;
    const auto png = fs::temp_directory_path() / "tdx_friends_list.png";
    EXPECT_TRUE(driver->snapshot(png.string()));
}

TEST_F(FriendsListTest, AFailedAnswerStopsTheSpinnerAndShowsItsText) {
    engine->script(_Cmd_Friend_List_Friend,
                   {{0x10065, friendList({{11, "张三"}}), 0}, {1536, {}, 1}});
    open();
    EXPECT_EQ(hudText(), "数据加载中...");
    advance(1);
    settle();
    EXPECT_NE(hudText(), "数据加载中...");
    EXPECT_FALSE(hudText().empty());
    EXPECT_EQ(names(), (std::vector<std::string>{"张三"}));
}

TEST_F(FriendsListTest, GroupsOpenAndCloseAndKeepTheirFirstRecord) {
    engine->script(_Cmd_Friend_List_Friend, {{0, friendList({{11, "张三"}}), 0}});
    engine->script(_Cmd_Friend_List_Team,
                   {{0x10065, groupList({{5, "钓友", {{11, "张三"}, {12, "李四"}}}}), 0},
                    {0, groupList({{5, "改名", {}}, {6, "空组", {}}}, true), 0.5}});
    open();
    advance(1);
    settle();
    ASSERT_EQ(vc->groups().size(), 2u);
    EXPECT_EQ(vc->groups()[0]->groupName, "钓友");

    driver->tap(segmentButton(TDXVCFriends::kTagGroups));
    settle();
    EXPECT_EQ(vc->currentType(), 1);
    EXPECT_TRUE(segmentButton(TDXVCFriends::kTagGroups)->isSelected());
    EXPECT_FALSE(segmentButton(TDXVCFriends::kTagAll)->isSelected());
    auto* table = vc->contentView();
    EXPECT_EQ(table->numberOfSections(), 3);
    EXPECT_EQ(table->numberOfRows(1), 0);  // closed at first
    auto header = vc->viewForHeader(*table, 1);
    auto* button = dynamic_cast<pf::UIControl*>(header.get());
    ASSERT_TRUE(button);
    vc->buttonClicked(*button);
    EXPECT_EQ(table->numberOfRows(1), 2);
    vc->buttonClicked(*button);
    EXPECT_EQ(table->numberOfRows(1), 0);
    // Back to all friends: the count line returns.
    driver->tap(segmentButton(TDXVCFriends::kTagAll));
    settle();
    EXPECT_EQ(vc->currentType(), 0);
    EXPECT_EQ(vc->labelFriendCount()->text(), "共有1位好友");
}

TEST_F(FriendsListTest, SearchFindsKeysInInitialsAndOpensTheProfile) {
    engine->script(_Cmd_Friend_List_Friend,
                   {{0, friendList({{11, "张三"}, {12, "李四"}, {13, "小li鱼"}}), 0}});
    open();
    vc->searchBar(std::nullopt, std::string("S"));
    ASSERT_EQ(vc->filtered().size(), 2u);  // "zs" and "ls"
    vc->searchBar(std::string("li"), std::nullopt);
    ASSERT_EQ(vc->filtered().size(), 1u);
    EXPECT_EQ(vc->filtered()[0]->playerCode, 13u);
    vc->searchBar(std::string("李"), std::nullopt);
    ASSERT_EQ(vc->filtered().size(), 1u);
    EXPECT_EQ(vc->filtered()[0]->playerCode, 12u);
    vc->searchBar(std::nullopt, std::nullopt);
    EXPECT_EQ(vc->filtered().size(), 3u);

    vc->searchBar(std::string("李"), std::nullopt);
    vc->resultSelected(*vc->searchDisplay()->searchResultsTableView(), {0, 0});
    settle();
    ASSERT_EQ(nav->viewControllers().size(), 2u);
    auto* profile = dynamic_cast<TDXViewController*>(nav->topViewController().get());
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->aData, vc->friends()[1]);
}

TEST_F(FriendsListTest, AGroupChangeLoadsEverythingAgain) {
    engine->script(_Cmd_Friend_List_Friend, {{0, friendList({{11, "张三"}}), 0}});
    open();
    EXPECT_EQ(engine->count(_Cmd_Friend_List_Friend), 1u);
    postNotification("friend_group_had_changed");
    settle();
    EXPECT_EQ(engine->count(_Cmd_Friend_List_Friend), 2u);
    EXPECT_EQ(engine->count(_Cmd_Friend_List_Team), 2u);
    EXPECT_EQ(vc->friends().size(), 1u);
}

}  // namespace
