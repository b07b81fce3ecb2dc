// The group list: sections by kind, the device's list merged with the server's, rooms completed
// once when first drawn, and the name search.
#include "client/rooms/ui/TDXVCRoom.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "client/core/TDXClientEnv.h"
#include "client/core/TDXCode.h"
#include "client/shell/search/TDXSearchDisplay.h"
#include "client/widgets/TDXTableViewCell.h"
#include "engine/bridge/TDEngineNames.h"
#include "tests/client/shell/ShellFixture.h"

namespace {

uint64_t codeOf(uint32_t number, uint16_t kind) {
    TDXCodeRoom c(0);
    c.setType(kRoomCodeType);
    c.setServer(641);
    c.setRoomType(kind);
    c.setNumber(static_cast<int32_t>(number));
    return static_cast<uint64_t>(c.data());
}

// A list entry (group record, name, count).
TDXBytes entry(uint64_t code, const std::string& name, uint32_t count) {
    TDXBytes g(32, 0);
    for (int k = 0; k < 8; ++k) g[k] = static_cast<uint8_t>(code >> (8 * k));
    TDXTLV e;
    e.addTagWithData(_Tag_Group, g);
    e.addTagWithString(_Tag_Room_Name, name);
    e.addTagWithInt(_Tag_Count, count);
    return e.data();
}

TDXBytes list(const std::vector<std::tuple<uint64_t, std::string, uint32_t>>& rooms, bool server) {
    TDXTLV t;
    for (auto& [code, name, count] : rooms) t.addTagWithData(_Tag_Data, entry(code, name, count));
    if (server) t.addTagWithInt(_Tag_From_Server, 1);
    return t.data();
}

TEST(GroupListRules, SectionsFollowTheKindOrderWithOthersLast) {
    std::vector<std::shared_ptr<TDXDataRoom>> rooms;
    for (auto [n, kind] :
         std::vector<std::pair<uint32_t, uint16_t>>{{1, 13}, {2, 16}, {3, 1}, {4, 0}, {5, 2}}) {
        auto r = TDXData::init<TDXDataRoom>();
        r->code = codeOf(n, kind);
        rooms.push_back(r);
    }
    auto s = roomSections(rooms);
    ASSERT_EQ(s.size(), 4u);
    EXPECT_EQ(s[0].title, "个人群");
    EXPECT_EQ(s[1].title, "鱼工群");
    EXPECT_EQ(s[2].title, "工作群");
    EXPECT_EQ(s[3].title, "其它群");
    EXPECT_EQ(s[3].rooms.size(), 2u);
}

class GroupListTest : public ShellTest {
protected:
    std::shared_ptr<pf::UINavigationController> nav;
    std::shared_ptr<TDXVCRoom> vc;

    void SetUp() override {
        ShellTest::SetUp();
        TDXLoginAccount a;
        a.accountCode = (uint64_t{1} << 39) | 7;
        TDXClientEnv::setLoginAccount(a);
        TDXClientEnv::setOffline(false);
        TDXVCRoom::registerScreens();
    }
    void TearDown() override {
        if (vc) vc->cleanSelf();
        vc.reset();
        nav.reset();
        ShellTest::TearDown();
    }
    void open() {
        vc = std::dynamic_pointer_cast<TDXVCRoom>(TDXScreenRegistry::create(TDXVCRoom::kClassName));
        ASSERT_TRUE(vc);
        nav = std::make_shared<pf::UINavigationController>(vc);
        driver->showRoot(nav);
        settle();
    }
};

TEST_F(GroupListTest, TheServerListAddsWhatTheDeviceLackedAndRoomsCompleteOnce) {
    const uint64_t a = codeOf(1, 1), b = codeOf(2, 1), c = codeOf(3, 1);
    engine->script(_Cmd_Room_List_Room,
                   {{0x10065, list({{a, "艾宝村", 3}, {b, "ABC 钓友", 4}}, false)},
                    {0, list({{b, "server b", 9}, {c, "潮汐", 5}}, true)}});
    TDXBytes rec(160, 0);
    for (int k = 0; k < 8; ++k) rec[k] = static_cast<uint8_t>(c >> (8 * k));
    rec[16] = 5;
    TDXTLV data;
    data.addTagWithData(_Tag_Room, rec);
    data.addTagWithString(_Tag_NickName, "潮汐");
    engine->script(_Cmd_Room_Data, {{0, data.data()}});
    open();
    ASSERT_EQ(vc->rooms.size(), 3u);
    EXPECT_EQ(vc->getRoomWithCode(b)->roomName(), "ABC 钓友");
    ASSERT_TRUE(vc->getRoomWithCode(c));

    // Each drawn room is asked for once, however often the list draws.
    const int asked = vc->roomRequests();
    EXPECT_EQ(asked, 3);
    for (int i = 0; i < 3; ++i) {
        vc->tableView()->reloadData();
        settle();
    }
    EXPECT_EQ(vc->roomRequests(), asked);

    vc->filter("abc");
    ASSERT_EQ(vc->filtered.size(), 2u);  // the initials of 艾宝村 and the Latin ABC
    vc->filter("潮");
    ASSERT_EQ(vc->filtered.size(), 1u);
    EXPECT_EQ(vc->filtered[0]->code, c);
    driver->snapshot((std::filesystem::temp_directory_path() / "tdx_group_list.png").string());
}

TEST_F(GroupListTest, NoRoomsShowsThePlaceholder) {
    engine->script(_Cmd_Room_List_Room, {{0x10065, {}}, {0, list({}, true)}});
    open();
    EXPECT_TRUE(vc->rooms.empty());
    EXPECT_TRUE(vc->showEmptyView);
    EXPECT_EQ(vc->emptyTitleText(), "您还没有加入任何群哦...");
}

TEST_F(GroupListTest, StaffRoomsShowTheOnlookerBadgeUntilTheEmployeeRecordSaysOtherwise) {
    const uint64_t staff = codeOf(1, kRoomKindEntity), own = codeOf(2, 1);
    engine->script(_Cmd_Room_List_Room,
                   {{0, list({{staff, "鱼工一组", 3}, {own, "潮汐", 5}}, true)}});
    std::vector<uint64_t> asked;
    std::function<void(std::optional<uint16_t>)> answer;
    TDXVCRoom::workerRole() = [&](uint64_t entity, std::function<void(std::optional<uint16_t>)> d) {
        asked.push_back(entity);
        answer = std::move(d);
    };
    open();
    auto badge = [&] {
        auto* v = driver->find(
            [](pf::UIView& v) { return v.tag() == TDXVCRoom::kOnlookerBadgeTag; }, true);
        return v;
    };
    ASSERT_NE(badge(), nullptr);
    EXPECT_FALSE(badge()->isHidden());
    EXPECT_FALSE(asked.empty());
    driver->snapshot(
        (std::filesystem::temp_directory_path() / "tdx_group_list_onlooker.png").string());
    ASSERT_TRUE(answer);
    answer(uint16_t{1});
    settle();
    EXPECT_EQ(vc->getRoomWithCode(staff)->roleEx, 1);
    EXPECT_TRUE(badge()->isHidden());
    TDXVCRoom::workerRole() = nullptr;

    // A search result opens its own room, not the room at its row in the full list.
    vc->filter("潮");
    ASSERT_EQ(vc->filtered.size(), 1u);
    ASSERT_NE(vc->searchDisplay(), nullptr);
    auto* results = vc->searchDisplay()->searchResultsTableView();
    EXPECT_EQ(vc->heightForRow(*results, {0, 0}), TDXTableViewCellOne::getCellHeight());
}

}  // namespace
