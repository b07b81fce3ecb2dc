// The player picker against the loopback service: opened from the message tab's menu as the
// tab opens it, it lists the friends the service keeps (velto and marlo are friends), finds one
// by name, hands the choice back so the tab opens the chat; and as a room's member list it asks
// its opener to remove a member, which the service then no longer lists.
#include <gtest/gtest.h>

#include <filesystem>

#include "client/contacts/install/TDXFriendHooks.h"
#include "client/contacts/picker/TDXVCSelectPlayer.h"
#include "client/messages/chat/TDXVCChat.h"
#include "client/messages/model/TDXMsgRouter.h"
#include "client/messages/tab/TDXVCMessage.h"
#include "client/rooms/TDXDataRoom.h"
#include "client/rooms/TDXLAPIRoom.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/widgets/TDXMenuDrop.h"
#include "engine/cate/friend/friend_main.h"
#include "engine/cate/msg/msg_main.h"
#include "engine/cate/player/player_main.h"
#include "engine/cate/public/public_main.h"
#include "engine/cate/room/room_main.h"
#include "tests/peer/peer_friend.h"
#include "tests/peer/peer_msg.h"
#include "tests/peer/peer_player.h"
#include "tests/peer/peer_public.h"
#include "tests/peer/peer_room.h"
#include "tests/support/app_e2e_fixture.h"

namespace {

class PickerEndToEnd : public AppEndToEnd {
protected:
    PickerEndToEnd()
        : AppEndToEnd("tdx_picker", {{0u, Public_Install},
                                     {3u, Player_Install},
                                     {8u, Msg_Install},
                                     {10u, Room_Install},
                                     {15u, Friend_Install}}) {}

    static constexpr uint32_t kServer = (5u << 7) | 1u;
    uint64_t marlo = 0, sanmu = 0, roomCode = 0;
    std::unique_ptr<CPeerMsg> messages;
    std::unique_ptr<CPeerFriend> friends;
    std::unique_ptr<CPeerPlayer> players;
    std::unique_ptr<CPeerPublic> publicData;
    std::unique_ptr<CPeerRoom> rooms;

    void Seed_Peer() override {
        CTestPeer::KeyLookup keys = [this](uint64_t c, auto& a, auto& b) {
            return accounts && accounts->Keys(c, a, b);
        };
        peer.SetKeyLookup(keys);
        marlo = accounts->Add_Account("marlo2026", "tide2026");
        sanmu = accounts->Add_Account("sanmu2026", "tide2026");
        messages = std::make_unique<CPeerMsg>(peer, keys);
        messages->Seed({code, marlo, sanmu});
        publicData = std::make_unique<CPeerPublic>(peer);
        publicData->Seed({{code, "velto2026"}, {marlo, "marlo2026"}, {sanmu, "sanmu2026"}});
        players = std::make_unique<CPeerPlayer>(peer);
        players->Seed({code, marlo, sanmu});
        friends = std::make_unique<CPeerFriend>(peer);
        friends->Seed({code, marlo});
        rooms = std::make_unique<CPeerRoom>(peer, kServer);
        messages->Set_Room_Members([this](uint64_t r) { return rooms->Members(r); });
        roomCode = rooms->Seed({code, marlo, sanmu});
    }
    void TearDown() override {
        AppEndToEnd::TearDown();
        peer.SetKeyLookup(nullptr);
        rooms.reset();
        friends.reset();
        players.reset();
        publicData.reset();
        messages.reset();
    }

    void logIn() {
        TDXFoundationSetup::installDisplayTextSources();
        TDXMsgRouter::install();
        TDXVCChat::registerScreens();
        TDXVCMessage::install();
        TDXFriendHooks::install();
        app->didFinishLaunching(pf::UIApplication::sharedApplication());
        ASSERT_TRUE(pumpUntil([&] { return loginScreen() != nullptr; }));
        login(loginScreen(), "velto2026", "tide2026");
        ASSERT_TRUE(pumpUntil([&] { return onMain(); }));
    }
    pf::UINavigationController* tabNav() const {
        auto main = app->vcMain.lock();
        if (!main || main->viewControllers().empty()) return nullptr;
        return dynamic_cast<pf::UINavigationController*>(main->viewControllers()[0].get());
    }
    void snapshot(const std::string& name) {
        auto path = std::filesystem::temp_directory_path() / ("tdx_picker_e2e_" + name + ".png");
        EXPECT_TRUE(driver->snapshot(path.string()));
    }
};

TEST_F(PickerEndToEnd, ChoosesAFriendFromTheServiceAndTheTabOpensTheChat) {
    logIn();
    auto* nav = tabNav();
    ASSERT_TRUE(nav);
    auto tab = std::dynamic_pointer_cast<TDXVCMessage>(nav->viewControllers()[0]);
    ASSERT_TRUE(tab);
    auto menu = std::make_shared<TDXMenuDrop>();
    tab->menuDropDidSelectItemAtIndex(*menu, 0);  // "发起聊天"
    std::shared_ptr<TDXVCSelectPlayer> picker;
    ASSERT_TRUE(pumpUntil([&] {
        picker = std::dynamic_pointer_cast<TDXVCSelectPlayer>(nav->topViewController());
        return picker != nullptr;
    }));
    EXPECT_TRUE(picker->isMulti);
    // The friend list comes from the device and then from the service; the spinner stops.
    ASSERT_TRUE(pumpUntil([&] {
        for (auto& r : picker->mArrOrg())
            if (r->playerCode == marlo) return true;
        return false;
    }));
    ASSERT_TRUE(pumpUntil([&] { return !TDXNavigationItem::isLoading(picker->navigationItem()); }));
    for (auto& r : picker->mArrOrg()) EXPECT_NE(r->playerCode, sanmu);  // not a friend
    size_t marlos = 0;
    for (auto& r : picker->mArrOrg()) marlos += r->playerCode == marlo;
    EXPECT_EQ(marlos, 1u);

    // Found by name; chosen in the results; confirmed.
    std::shared_ptr<TDXDataPlayer> found;
    ASSERT_TRUE(pumpUntil([&] {
        picker->searchText(std::string("marlo"), std::nullopt);
        found = picker->mArrFiltedPlayers().empty() ? nullptr : picker->mArrFiltedPlayers()[0];
        return found != nullptr;
    }));
    EXPECT_EQ(found->playerCode, marlo);
    driver->settle();
    snapshot("friends");
    auto* list = picker->contentView();
    list->layoutIfNeeded();
    size_t row = 0;
    while (row < picker->mArrOrg().size() && picker->mArrOrg()[row]->playerCode != marlo) ++row;
    picker->didSelectRow(*list, {0, int64_t(row)});
    driver->settle();
    ASSERT_EQ(picker->viewShowSelected()->mArrSelData().size(), 1u);
    picker->sendSelData();
    // One friend chosen: the tab opens the chat with him.
    ASSERT_TRUE(pumpUntil([&] {
        for (auto& vc : nav->viewControllers())
            if (std::dynamic_pointer_cast<TDXVCChat>(vc)) return true;
        return false;
    }));
}

TEST_F(PickerEndToEnd, RoomMembersAreRemovedThroughTheOpener) {
    logIn();
    auto* nav = tabNav();
    ASSERT_TRUE(nav);
    TDXRoomPtr room;
    TDXLAPIRoom::roomWithCode(roomCode, kRoomGetServer,
                              [&](TDXRoomPtr r, const TDXDataErrorPtr&) { room = r; });
    ASSERT_TRUE(pumpUntil([&] { return room != nullptr; }));
    TDXRoomMembers members;
    TDXLAPIRoom::roomMemberList(room->code, room->token(), 1, kRoomGetServer,
                                [&](TDXRoomMembers l, const TDXDataErrorPtr&) { members = l; });
    ASSERT_TRUE(pumpUntil([&] { return members && members->size() == 3; }));

    auto picker = std::make_shared<TDXVCSelectPlayer>();
    picker->aData = room;
    picker->isSelfConsider = true;
    for (auto& m : *members) picker->mArrOptions.push_back(m);
    std::weak_ptr<TDXVCSelectPlayer> weak = picker;
    bool removed = false;
    picker->roomMemberShouldChangeUsingBlock(
        [&, weak](bool cancelled, bool isDelete,
                  const std::vector<std::shared_ptr<TDXDataRoomMember>>& chosen) {
            if (cancelled || !isDelete) return;
            std::vector<TDXRoomPlayer> players;
            for (auto& m : chosen) players.push_back({m->playerCode, m->memberName()});
            TDXLAPIRoom::roomOprator(room, kRoomOprRemove, players, 0, 0,
                                     [weak, chosen, &removed](const TDXDataErrorPtr& e) {
                                         auto p = weak.lock();
                                         if (p && e->succeed()) p->roomMemberChanged(true, chosen);
                                         removed = e->succeed();
                                     });
        });
    nav->pushViewController(picker, false);
    driver->settle();
    EXPECT_EQ(picker->mArrOrg().size(), 3u);
    snapshot("members");

    // The owner's swipe button on marlo asks the opener, which removes him at the service.
    auto* list = picker->contentView();
    list->layoutIfNeeded();
    std::shared_ptr<TDXVFriendCell> cell;
    for (int64_t row = 0; row < int64_t(picker->mArrOrg().size()); ++row)
        if (picker->mArrOrg()[size_t(row)]->playerCode == marlo)
            cell = std::dynamic_pointer_cast<TDXVFriendCell>(picker->cellForRow(*list, {0, row}));
    ASSERT_TRUE(cell);
    ASSERT_FALSE(cell->rightButtons().empty());
    picker->swipeTableCellTappedButton(*cell, 0, TDXSwipeTableCellDelegate::RightToLeft);
    ASSERT_TRUE(pumpUntil([&] { return removed; }));
    EXPECT_EQ(picker->mArrOrg().size(), 2u);
    for (auto& r : picker->mArrOrg()) EXPECT_NE(r->playerCode, marlo);
    EXPECT_EQ(rooms->Members(roomCode).size(), 2u);
    picker->cleanSelf();
}

}  // namespace

TEST_F(PickerEndToEnd, TheAppsStartChatShortcutOpensTheChatWithTheChosenFriend) {
    logIn();
    app->shortCutItem = TDXShortcutItem{"TDXVCSelectPlayer", "发起聊天", "", ""};
    app->applicationShortCutClicked();
    auto main = app->vcMain.lock();
    ASSERT_TRUE(main);
    auto* nav = dynamic_cast<pf::UINavigationController*>(main->selectedViewController().get());
    ASSERT_TRUE(nav);
    std::shared_ptr<TDXVCSelectPlayer> picker;
    ASSERT_TRUE(pumpUntil([&] {
        picker = std::dynamic_pointer_cast<TDXVCSelectPlayer>(nav->topViewController());
        return picker != nullptr;
    }));
    EXPECT_TRUE(picker->isMulti);
    ASSERT_TRUE(pumpUntil([&] {
        for (auto& r : picker->mArrOrg())
            if (r->playerCode == marlo) return true;
        return false;
    }));
    driver->settle();
    auto* list = picker->contentView();
    list->layoutIfNeeded();
    size_t row = 0;
    while (row < picker->mArrOrg().size() && picker->mArrOrg()[row]->playerCode != marlo) ++row;
    picker->didSelectRow(*list, {0, int64_t(row)});
    driver->settle();
    picker->sendSelData();
    // One friend chosen: his chat opens, as from the message tab's menu.
    ASSERT_TRUE(pumpUntil([&] {
        auto* tab = tabNav();
        if (!tab) return false;
        for (auto& vc : tab->viewControllers())
            if (std::dynamic_pointer_cast<TDXVCChat>(vc)) return true;
        return false;
    }));
}
