// Friend groups: the list with its rows, the settings screen's member grid, and one save that
// waits for all its requests and leaves only when every one succeeded.
#include "client/contacts/friends/TDXVCFriendsGroup.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "FriendsFixture.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXHUD.h"
#include "platform/ui/UILabel.h"

namespace {

using Kind = TDXGroupGridEntry::Kind;

class FriendsGroupTest : public FriendsTest {
protected:
    std::shared_ptr<TDXVCFriendsGroup> list;
    std::shared_ptr<TDXVCFriendsGroupSetting> vc;
    std::vector<std::shared_ptr<TDXDataPlayer>> picked;
    int pickerOpened = 0;

    void SetUp() override {
        FriendsTest::SetUp();
        record("friend_group_had_changed");
        setFriendsPickerOpener([this](pf::UIViewController&, bool multi, const auto&, auto block) {
            ++pickerOpened;
            EXPECT_TRUE(multi);
            block(false, picked);
        });
    }
    void TearDown() override {
        setFriendsPickerOpener(nullptr);
        if (vc) vc->cleanSelf();
        if (list) list->cleanSelf();
        vc.reset();
        list.reset();
        FriendsTest::TearDown();
    }
    static std::shared_ptr<TDXDataPlayer> player(uint64_t code, const std::string& name) {
        auto f = TDXData::init<TDXDataFriend>();
        f->playerCode = code;
        f->setNickName(name);
        return f;
    }
    static TDXFriendGroupPtr group(uint64_t code, const std::string& name, size_t members) {
        auto g = TDXData::init<TDXDataFriendGroup>();
        g->code = code;
        g->groupName = name;
        for (size_t i = 0; i < members; ++i)
            g->friends.push_back(
                std::static_pointer_cast<TDXDataFriend>(player(100 + i, "友" + std::to_string(i))));
        return g;
    }
    // The groups list as root, the settings screen of `g` above it.
    void openSettings(const TDXFriendGroupPtr& g) {
        list = show(std::make_shared<TDXVCFriendsGroup>());
        vc = std::make_shared<TDXVCFriendsGroupSetting>();
        vc->dataFriendGroup = g;
        nav->pushViewController(vc, false);
        settle();
    }
    std::vector<Kind> kinds() const {
        std::vector<Kind> out;
        for (auto& e : vc->grid()) out.push_back(e.kind);
        return out;
    }
    void typeName(const std::string& name) {
        vc->limitTextLimitInputText(*vc->textGroupName(), name);
    }
    static std::string hudText() {
        return TDXHUD::isVisible() ? TDXHUD::sharedView()->stringLabel()->text() : std::string();
    }
};

TEST_F(FriendsGroupTest, TheListShowsEachGroupOnceWithItsMemberCount) {
    engine->script(_Cmd_Friend_List_Team,
                   {{0x10065, groupList({{5, "钓友", {{11, "张三"}}}, {6, "空组", {}}}), 0},
                    {0, groupList({{5, "改名", {}}}, true), 1}});
    list = show(std::make_shared<TDXVCFriendsGroup>());
    advance(1);
    settle();
    ASSERT_EQ(list->groups().size(), 2u);
    EXPECT_EQ(TDXVCFriendsGroup::rowTitle(*list->groups()[0]), "钓友(1)");
    EXPECT_EQ(TDXVCFriendsGroup::rowTitle(*list->groups()[1]), "空组(0)");
    // A name holding format characters stays as it is.
    EXPECT_EQ(TDXVCFriendsGroup::rowTitle(*group(9, "%@%d[微笑]", 0)), "%@%d[微笑](0)");
    namespace fs = std::filesystem;
    EXPECT_TRUE(driver->snapshot((fs::temp_directory_path() / "tdx_friend_groups.png").string()));
}

TEST_F(FriendsGroupTest, ANewGroupTakesThePickersPlaceAndIsCreatedWithItsMembers) {
    picked = {player(11, "张三"), player(12, "李四"), player(13, "王五")};
    engine->script(_Cmd_Friend_Set_Team, {{0, {}, 0}});
    list = show(std::make_shared<TDXVCFriendsGroup>());
    // The picker stands on the stack while the user chooses.
    nav->pushViewController(std::make_shared<TDXViewController>(), false);
    list->pickedMembers(picked);
    settle();
    ASSERT_EQ(nav->viewControllers().size(), 2u);
    vc = std::dynamic_pointer_cast<TDXVCFriendsGroupSetting>(nav->topViewController());
    ASSERT_TRUE(vc);
    EXPECT_EQ(kinds(), (std::vector<Kind>{Kind::Member, Kind::Member, Kind::Member, Kind::Add,
                                          Kind::Delete}));
    EXPECT_TRUE(vc->deleteButton()->isHidden());

    // An empty name sends nothing.
    typeName("   ");
    vc->saveGroupName();
    EXPECT_EQ(engine->count(_Cmd_Friend_Set_Team), 0u);
    TDXAlertView::dismiss();

    typeName("钓友");
    vc->saveGroupName();
    const auto* p = engine->last(_Cmd_Friend_Set_Team);
    ASSERT_TRUE(p);
    TDXTLV t(p->tlv);
    EXPECT_EQ(t.seekInt(friend_tags::kPart), 1u);
    EXPECT_EQ(t.seekString(friend_tags::kName), "钓友");
    std::vector<uint64_t> members;
    for (bool ok = t.seekTag(friend_tags::kFriend); ok; ok = t.nextTLV())
        members.push_back(t.getAsLargeInt());
    EXPECT_EQ(members, (std::vector<uint64_t>{11, 12, 13}));
    settle();
    EXPECT_EQ(posted, (std::vector<std::string>{"friend_group_had_changed"}));
    EXPECT_EQ(nav->topViewController(), list);
}

TEST_F(FriendsGroupTest, TheGridLosesItsDeleteItemWithItsLastMember) {
    openSettings(group(5, "钓友", 1));
    namespace fs = std::filesystem;
    EXPECT_TRUE(driver->snapshot((fs::temp_directory_path() / "tdx_group_setting.png").string()));
    vc->tapEntry(2);  // the delete item
    EXPECT_TRUE(vc->isDeleteing());
    EXPECT_EQ(kinds(), (std::vector<Kind>{Kind::Member, Kind::Back}));
    vc->tapEntry(0);  // a member in delete mode goes
    EXPECT_EQ(kinds(), (std::vector<Kind>{Kind::Add}));
    ASSERT_EQ(vc->arrDelete().size(), 1u);
    // Adding through the picker twice collects both choices in order.
    picked = {player(21, "甲")};
    vc->tapEntry(0);
    picked = {player(22, "乙")};
    vc->tapEntry(1);
    EXPECT_EQ(pickerOpened, 2);
    ASSERT_EQ(vc->arrSelect().size(), 2u);
    EXPECT_EQ(vc->arrSelect()[1]->playerCode, 22u);
    EXPECT_EQ(kinds(), (std::vector<Kind>{Kind::Member, Kind::Member, Kind::Add, Kind::Delete}));
}

TEST_F(FriendsGroupTest, OneSaveWaitsForAllItsRequestsAndStaysOnAFailure) {
    // Adding succeeds, the rename fails: the screen stays and shows the failure.
    engine->script(_Cmd_Friend_Team_Join, {{0, {}, 1}});
    engine->script(_Cmd_Friend_Set_Team, {{1537, {}, 2}});
    openSettings(group(5, "钓友", 1));
    picked = {player(21, "甲")};
    vc->tapEntry(1);  // the add item
    typeName("新名");
    vc->saveGroupName();
    EXPECT_EQ(engine->count(_Cmd_Friend_Team_Join), 1u);
    EXPECT_EQ(engine->count(_Cmd_Friend_Set_Team), 1u);
    EXPECT_TRUE(vc->saving());
    advance(1);
    // One answer in: still waiting, still here.
    EXPECT_TRUE(vc->saving());
    EXPECT_EQ(nav->topViewController(), vc);
    EXPECT_TRUE(posted.empty());
    advance(1);
    settle();
    EXPECT_FALSE(vc->saving());
    EXPECT_EQ(nav->topViewController(), vc);
    EXPECT_TRUE(posted.empty());
    EXPECT_FALSE(hudText().empty());

    // Saved again with every request succeeding: one change notice, back to the list.
    engine->script(_Cmd_Friend_Set_Team, {{0, {}, 1}});
    vc->saveGroupName();
    EXPECT_EQ(engine->count(_Cmd_Friend_Team_Join), 2u);
    advance(1);
    settle();
    EXPECT_EQ(posted, (std::vector<std::string>{"friend_group_had_changed"}));
    EXPECT_EQ(nav->topViewController(), list);
}

TEST_F(FriendsGroupTest, ARenameAloneAlsoWaitsForItsAnswer) {
    engine->script(_Cmd_Friend_Set_Team, {{0, {}, 1}});
    openSettings(group(5, "钓友", 1));
    typeName("新名");
    vc->saveGroupName();
    const auto* p = engine->last(_Cmd_Friend_Set_Team);
    ASSERT_TRUE(p);
    EXPECT_EQ(TDXTLV(p->tlv).seekInt(friend_tags::kPart), 2u);
    EXPECT_EQ(TDXTLV(p->tlv).seekString(friend_tags::kNewName), "新名");
    EXPECT_EQ(nav->topViewController(), vc);
    advance(1);
    settle();
    EXPECT_EQ(nav->topViewController(), list);
    // Nothing changed: finishing leaves at once and sends nothing.
    openSettings(group(6, "空组", 0));
    vc->saveGroupName();
    settle();
    EXPECT_EQ(engine->count(_Cmd_Friend_Set_Team), 1u);
    EXPECT_EQ(nav->topViewController(), list);
}

}  // namespace
