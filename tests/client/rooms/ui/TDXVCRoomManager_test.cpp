// The administrators screen: control tiles by count and mode, appointing after the user
// confirms, removing at once, and one notification on leaving after a change.
#include "client/rooms/ui/TDXVCRoomManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "client/core/TDXClientEnv.h"
#include "client/widgets/TDXAlertView.h"
#include "engine/bridge/TDEngineNames.h"
#include "tests/client/shell/ShellFixture.h"

namespace {

using Kind = TDXMemberTile::Kind;

std::shared_ptr<TDXDataRoomMember> admin(uint64_t code, const std::string& name = "m") {
    auto m = TDXData::init<TDXDataRoomMember>();
    m->playerCode = code;
    m->roleType = kRoomRoleAdmin;
    m->nickName = name;
    return m;
}

std::vector<Kind> kinds(const std::vector<TDXMemberTile>& tiles) {
    std::vector<Kind> out;
    for (auto& t : tiles) out.push_back(t.kind);
    return out;
}

TEST(AdminTiles, ControlsFollowTheCountAndTheMode) {
    std::vector<std::shared_ptr<TDXDataRoomMember>> five;
    for (uint64_t i = 1; i <= 5; ++i) five.push_back(admin(i));
    EXPECT_EQ(kinds(adminTiles({}, false)), (std::vector<Kind>{Kind::Add}));
    EXPECT_EQ(kinds(adminTiles({admin(1)}, false)),
              (std::vector<Kind>{Kind::Member, Kind::Add, Kind::Remove}));
    EXPECT_EQ(kinds(adminTiles(five, false)).back(), Kind::Remove);
    EXPECT_EQ(adminTiles(five, false).size(), 6u);
    EXPECT_EQ(kinds(adminTiles({admin(1)}, true)), (std::vector<Kind>{Kind::Member, Kind::Back}));
    EXPECT_EQ(kinds(adminTiles({}, true)), (std::vector<Kind>{Kind::Add}));
    // A member named like a control is a member.
    EXPECT_EQ(adminTiles({admin(9, "actAdd")}, false)[0].kind, Kind::Member);
    EXPECT_EQ(TDXVCRoomManager::columns(1242, 2208), 6);
    EXPECT_EQ(TDXVCRoomManager::columns(750, 1334), 5);
}

class RoomManagerTest : public ShellTest {
protected:
    std::shared_ptr<pf::UINavigationController> nav;
    std::shared_ptr<TDXVCRoomManager> vc;

    void SetUp() override {
        ShellTest::SetUp();
        TDXLoginAccount a;
        a.accountCode = (uint64_t{1} << 39) | 7;
        TDXClientEnv::setLoginAccount(a);
        TDXClientEnv::setOffline(false);
        record("Notification_ChatSetting_Changed");
    }
    void TearDown() override {
        TDXAlertView::dismiss();
        settle();
        if (vc) vc->cleanSelf();
        vc.reset();
        nav.reset();
        ShellTest::TearDown();
    }
    void open(std::vector<std::shared_ptr<TDXDataRoomMember>> admins) {
        vc = std::make_shared<TDXVCRoomManager>();
        vc->dataRoom = TDXData::init<TDXDataRoom>();
        vc->dataRoom->code = 0x2800000001;
        vc->admins = std::move(admins);
        nav = std::make_shared<pf::UINavigationController>(vc);
        driver->showRoot(nav);
        settle();
    }
};

TEST_F(RoomManagerTest, RemovingInDeletionModeAndLeavingNotifiesOnce) {
    open({admin(1), admin(2)});
    engine->script(_Cmd_Set_Admin, {{0, {}}});
    vc->tileTapped(3);  // the delete tile
    ASSERT_TRUE(vc->isDeleting());
    EXPECT_EQ(kinds(vc->tiles()).back(), Kind::Back);
    vc->tileTapped(0);
    settle();
    EXPECT_EQ(TDXTLV(engine->last(_Cmd_Set_Admin)->tlv).seekInt(_Tag_Part), 1u);
    EXPECT_EQ(vc->admins.size(), 1u);
    EXPECT_EQ(vc->candidates.size(), 1u);
    EXPECT_EQ(vc->candidates[0]->roleType, kRoomRoleMember);
    EXPECT_TRUE(vc->isDeleting());
    driver->snapshot((std::filesystem::temp_directory_path() / "tdx_room_manager.png").string());

    // A refused removal changes nothing.
    engine->script(_Cmd_Set_Admin, {{1410, {}}});
    vc->tileTapped(0);
    settle();
    EXPECT_EQ(vc->admins.size(), 1u);

    vc->cleanSelf();
    EXPECT_EQ(std::count(posted.begin(), posted.end(), "Notification_ChatSetting_Changed"), 1);
}

TEST_F(RoomManagerTest, LeavingWithoutAChangePostsNothing) {
    open({});
    vc->cleanSelf();
    EXPECT_EQ(std::count(posted.begin(), posted.end(), "Notification_ChatSetting_Changed"), 0);
}

}  // namespace
