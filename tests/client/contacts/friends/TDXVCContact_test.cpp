// The contacts screen: answers merged by player code with the count line and the title's
// indicator, the anchored search with letter keys, and player changes read by their object.
#include "client/contacts/friends/TDXVCContact.h"

#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <map>

#include "FriendsFixture.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/shell/TDXShellNotifications.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITextField.h"

namespace {

using Dic = std::map<std::string, std::any>;

class ContactTest : public FriendsTest {
protected:
    std::shared_ptr<TDXVCContact> vc;

    void TearDown() override {
        if (vc) vc->cleanSelf();
        vc.reset();
        FriendsTest::TearDown();
    }
    void open() { vc = show(std::make_shared<TDXVCContact>()); }
    std::vector<std::string> names(const std::vector<TDXFriendPtr>& list) const {
        std::vector<std::string> out;
        for (auto& f : list) out.push_back(f->noteName());
        return out;
    }
    bool loading() const { return TDXNavigationItem::isLoading(vc->navigationItem()); }
};

TEST_F(ContactTest, AnswersMergeByCodeAndTheIndicatorStopsOnTheLast) {
    engine->script(_Cmd_Friend_List_Friend,
                   {{0x10065, friendList({}), 0},
                    {0x10065, friendList({{11, "张三"}, {12, "Zsolt"}}), 10},
                    {0, friendList({{12, "Zsófia"}, {13, "李四"}}, true), 20}});
    open();
    // No friends yet: no count line, the indicator on.
    EXPECT_TRUE(vc->labelCount()->isHidden());
    EXPECT_TRUE(loading());
    advance(10);
    EXPECT_FALSE(vc->labelCount()->isHidden());
    EXPECT_EQ(vc->labelCount()->text(), "共有2位好友");
    EXPECT_TRUE(loading());
    advance(10);
    settle();
    EXPECT_EQ(names(vc->friends()), (std::vector<std::string>{"张三", "Zsófia", "李四"}));
    EXPECT_EQ(vc->labelCount()->text(), "共有3位好友");
    EXPECT_FALSE(loading());
    EXPECT_EQ(TDXTLV(engine->last(_Cmd_Friend_List_Friend)->tlv).seekInt(friend_tags::kPart), 3u);
    EXPECT_EQ(vc->tableView()->numberOfRows(0), 2);
    EXPECT_EQ(vc->tableView()->numberOfRows(1), 3);

    namespace fs = std::filesystem;
    EXPECT_TRUE(driver->snapshot((fs::temp_directory_path() / "tdx_contacts.png").string()));
}

TEST_F(ContactTest, AFailureStopsTheIndicatorAndKeepsTheList) {
    engine->script(_Cmd_Friend_List_Friend,
                   {{0x10065, friendList({{11, "张三"}}), 0}, {1536, {}, 1}});
    open();
    advance(1);
    settle();
    EXPECT_FALSE(loading());
    EXPECT_EQ(names(vc->friends()), (std::vector<std::string>{"张三"}));
}

TEST_F(ContactTest, SearchMatchesTheStartOfNamesOrInitials) {
    engine->script(_Cmd_Friend_List_Friend,
                   {{0, friendList({{11, "张三"}, {12, "Zsolt"}, {13, "三张"}, {14, "白鱼"}}), 0}});
    open();
    vc->searchBar(std::string("zs"), std::nullopt);
    EXPECT_EQ(names(vc->filtered()), (std::vector<std::string>{"张三", "Zsolt"}));
    vc->searchBar(std::string("张"), std::nullopt);
    EXPECT_EQ(names(vc->filtered()), (std::vector<std::string>{"张三"}));
    // A new key clears the bar and searches by letter; typing then searches by text again.
    vc->searchBarView()->setText("zs");
    vc->searchBar(std::string("zs"), std::string("B"));
    EXPECT_EQ(names(vc->filtered()), (std::vector<std::string>{"白鱼"}));
    EXPECT_EQ(vc->searchBarView()->text(), "");
    vc->searchBar(std::string("san"), std::string("B"));
    EXPECT_TRUE(vc->filtered().empty());
    vc->searchBar(std::nullopt, std::nullopt);
    EXPECT_EQ(vc->filtered().size(), 4u);
}

TEST_F(ContactTest, PlayerChangesAreReadByTheirObject) {
    engine->script(_Cmd_Friend_List_Friend, {{0, friendList({{11, "张三"}, {12, "李四"}}), 0}});
    open();
    // A black-list change names the friend but neither deletes nor renames it.
    postNotification("Notification_Player_Changed", Dic{{"code", uint64_t{11}}, {"black", true}});
    EXPECT_EQ(names(vc->friends()), (std::vector<std::string>{"张三", "李四"}));
    // A note name that is not a string is no note name.
    postNotification("Notification_Player_Changed", Dic{{"code", uint64_t{11}}, {"noteName", 5}});
    EXPECT_EQ(names(vc->friends()), (std::vector<std::string>{"张三", "李四"}));
    postNotification("Notification_Player_Changed",
                     Dic{{"code", uint64_t{11}}, {"noteName", std::string("老张")}});
    EXPECT_EQ(names(vc->friends()), (std::vector<std::string>{"老张", "李四"}));
    postNotification("Notification_Player_Changed", Dic{{"code", uint64_t{12}}, {"delete", false}});
    EXPECT_EQ(vc->friends().size(), 2u);
    // The user's own code as a number only redraws.
    postNotification("Notification_Player_Changed", kMe);
    EXPECT_EQ(vc->friends().size(), 2u);
    vc->searchBar(std::nullopt, std::nullopt);
    postNotification("Notification_Player_Changed", Dic{{"code", uint64_t{12}}, {"delete", true}});
    EXPECT_EQ(names(vc->friends()), (std::vector<std::string>{"老张"}));
    EXPECT_EQ(names(vc->filtered()), (std::vector<std::string>{"老张"}));
    EXPECT_EQ(vc->labelCount()->text(), "共有1位好友");
}

}  // namespace
