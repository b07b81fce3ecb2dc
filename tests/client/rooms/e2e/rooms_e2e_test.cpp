// Rooms against the loopback service with three accounts: velto, logged in here through the
// real engine, creates a room with its two friends, talks in it, changes its members, names
// it, makes an administrator and leaves. The two friends act on the service's side.
#include <gtest/gtest.h>

#include <algorithm>

#include "client/messages/chat/TDXVCChat.h"
#include "client/messages/model/TDXMsgRouter.h"
#include "client/messages/tab/TDXVCMessage.h"
#include "client/rooms/TDXDataRoom.h"
#include "client/rooms/TDXLAPIRoom.h"
#include "client/rooms/ui/TDXRoomMessageSources.h"
#include "client/rooms/ui/TDXVCChatSetting.h"
#include "client/rooms/ui/TDXVCRoomBrief.h"
#include "client/widgets/TDXVCEditMultiLine.h"
#include "engine/cate/msg/msg_main.h"
#include "engine/cate/room/room_main.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UITextField.h"
#include "tests/peer/peer_msg.h"
#include "tests/peer/peer_room.h"
#include "tests/support/app_e2e_fixture.h"

namespace {

class RoomsEndToEnd : public AppEndToEnd {
protected:
    RoomsEndToEnd() : AppEndToEnd("tdx_rooms", {{8u, Msg_Install}, {10u, Room_Install}}) {}

    static constexpr uint32_t kServer = (5u << 7) | 1u;
    std::unique_ptr<CPeerMsg> messages;
    std::unique_ptr<CPeerRoom> rooms;
    uint64_t marlo = 0, sanmu = 0;
    std::shared_ptr<TDXVCChat> chat;

    void Seed_Peer() override {
        CTestPeer::KeyLookup keys = [this](uint64_t c, auto& a, auto& b) {
            return accounts && accounts->Keys(c, a, b);
        };
        peer.SetKeyLookup(keys);
        marlo = accounts->Add_Account("marlo2026", "tide2026");
        sanmu = accounts->Add_Account("sanmu2026", "tide2026");
        messages = std::make_unique<CPeerMsg>(peer, keys);
        messages->Seed({code, marlo, sanmu});
        rooms = std::make_unique<CPeerRoom>(peer, kServer);
        messages->Set_Room_Members([this](uint64_t r) { return rooms->Members(r); });
        rooms->Set_Push_Sink(
            [this](uint64_t a, const std::vector<uint8_t>& rec) { messages->Room_Event(a, rec); });
    }
    void TearDown() override {
        if (chat) chat->cleanSelf();
        chat.reset();
        AppEndToEnd::TearDown();
        peer.SetKeyLookup(nullptr);
        rooms.reset();
        messages.reset();
        gnNotifySerial = 0;
    }

    void logIn() {
        TDXMsgRouter::install();
        TDXVCChat::registerScreens();
        app->didFinishLaunching(pf::UIApplication::sharedApplication());
        ASSERT_TRUE(pumpUntil([&] { return loginScreen() != nullptr; }));
        login(loginScreen(), "velto2026", "tide2026");
        ASSERT_TRUE(pumpUntil([&] { return onMain(); }));
        ASSERT_TRUE(pumpUntil([&] { return messages->Heartbeat_Port(code) != 0; }));
    }

    // Runs one command to its final answer; its error.
    TDXDataErrorPtr run(const std::function<void(TDXResultBlock)>& start) {
        TDXDataErrorPtr got;
        start([&](const TDXDataErrorPtr& e) { got = e; });
        EXPECT_TRUE(pumpUntil([&] { return got != nullptr; }));
        return got;
    }
    TDXRoomMembers membersOf(const TDXRoomPtr& room) {
        TDXRoomMembers list;
        bool done = false;
        TDXLAPIRoom::roomMemberList(room->code, room->token(), 1, kRoomGetServer,
                                    [&](TDXRoomMembers l, const TDXDataErrorPtr&) {
                                        list = l;
                                        done = true;
                                    });
        EXPECT_TRUE(pumpUntil([&] { return done; }));
        return list;
    }
    static TDXRoomMemberPtr find(const TDXRoomMembers& list, uint64_t player) {
        if (!list) return nullptr;
        for (auto& m : *list)
            if (m->playerCode == player) return m;
        return nullptr;
    }
    // A room of the three made through the command class, with the user's token.
    TDXRoomPtr threeRoom() {
        TDXRoomPtr room;
        bool created = false;
        TDXLAPIRoom::roomCreate(kRoomKindGroup, "设置测试群", [&](TDXRoomPtr r, const auto&) {
            room = r;
            created = true;
        });
        EXPECT_TRUE(pumpUntil([&] { return created; }));
        if (!room) return nullptr;
        auto e = run([&](TDXResultBlock b) {
            TDXLAPIRoom::roomOprator(room, kRoomOprAdd,
                                     {{marlo, "marlo2026"}, {sanmu, "sanmu2026"}}, 0, 0, b);
        });
        EXPECT_TRUE(e->succeed());
        TDXRoomPtr group;
        bool got = false;
        TDXLAPIRoom::roomGroupWithCode(room->code, kRoomGetServer, [&](TDXRoomPtr g, const auto&) {
            group = g;
            got = true;
        });
        EXPECT_TRUE(pumpUntil([&] { return got; }));
        if (group) {
            room->setToken(group->token());
            room->setRoleType(group->roleType());
        }
        return room;
    }
    std::vector<uint64_t> sorted(std::vector<uint64_t> v) {
        std::sort(v.begin(), v.end());
        return v;
    }
};

TEST_F(RoomsEndToEnd, ThreeAccountsShareARoomFromCreationToLeaving) {
    logIn();

    // Create, then take both friends in.
    TDXRoomPtr room;
    bool created = false;
    TDXLAPIRoom::roomCreate(kRoomKindGroup, "三人钓友群", [&](TDXRoomPtr r, const auto& e) {
        room = r;
        created = true;
        EXPECT_TRUE(e->succeed()) << e->errStatus;
    });
    ASSERT_TRUE(pumpUntil([&] { return created; }));
    ASSERT_TRUE(room);
    EXPECT_EQ(room->roomName(), "三人钓友群");
    EXPECT_EQ(room->roomType(), kRoomKindGroup);
    auto e = run([&](TDXResultBlock b) {
        TDXLAPIRoom::roomOprator(room, kRoomOprAdd, {{marlo, "marlo2026"}, {sanmu, "sanmu2026"}}, 0,
                                 0, b);
    });
    ASSERT_TRUE(e->succeed()) << e->errStatus;
    EXPECT_EQ(sorted(rooms->Members(room->code)), sorted({code, marlo, sanmu}));

    // The joined room comes back in the list with the user's token.
    TDXRoomList list;
    bool listed = false;
    TDXLAPIRoom::roomListWithType(kRoomGetServer, 0, [&](TDXRoomList l, const auto&) {
        list = l;
        listed = true;
    });
    ASSERT_TRUE(pumpUntil([&] { return listed; }));
    ASSERT_TRUE(list);
    auto joined = std::find_if(list->begin(), list->end(),
                               [&](const TDXRoomPtr& r) { return r->code == room->code; });
    ASSERT_NE(joined, list->end());
    room->setToken((*joined)->token());
    ASSERT_TRUE(find(membersOf(room), sanmu));

    // Talk: velto's message reaches both friends; theirs reach velto's chat.
    chat = std::dynamic_pointer_cast<TDXVCChat>(TDXScreenRegistry::create("TDXVCChat"));
    ASSERT_TRUE(chat);
    chat->receiverCode = room->code;
    chat->receiver = room;
    chat->navTitle = room->roomName();
    auto main = app->vcMain.lock();
    auto nav =
        std::dynamic_pointer_cast<pf::UINavigationController>(main->selectedViewController());
    ASSERT_TRUE(nav);
    nav->pushViewController(chat, false);
    ASSERT_TRUE(pumpUntil([&] { return chat->isActived && !chat->isLoading; }));
    auto shown = [&](const std::string& text) -> TDXMsg {
        for (size_t i = 0; i < chat->msgCount(); ++i)
            if (chat->msgAt(i)->media()->text == text) return chat->msgAt(i);
        return nullptr;
    };
    driver->typeText("大家好", chat->chatInput()->growingTextView()->internalTextView());
    driver->pressReturn();
    ASSERT_TRUE(pumpUntil([&] { return messages->Room_Count(room->code) == 1; }));
    EXPECT_TRUE(messages->Announced(marlo, room->code));
    EXPECT_TRUE(messages->Announced(sanmu, room->code));
    messages->Deliver_Room(marlo, room->code, "marlo 到了");
    messages->Deliver_Room(sanmu, room->code, "sanmu 也到了");
    ASSERT_TRUE(pumpUntil([&] { return shown("marlo 到了") && shown("sanmu 也到了"); }));
    EXPECT_EQ(shown("sanmu 也到了")->msgSender, sanmu);
    EXPECT_TRUE(messages->Announced(marlo, room->code));
    driver->settle();
    driver->snapshot((std::filesystem::temp_directory_path() / "tdx_rooms_chat.png").string());
    nav->popViewController(false);
    driver->settle();

    // Remove sanmu and take it back; the member list follows.
    e = run([&](TDXResultBlock b) {
        TDXLAPIRoom::roomOprator(room, kRoomOprRemove, {{sanmu, ""}}, 0, 0, b);
    });
    ASSERT_TRUE(e->succeed()) << e->errStatus;
    EXPECT_FALSE(find(membersOf(room), sanmu));
    e = run([&](TDXResultBlock b) {
        TDXLAPIRoom::roomOprator(room, kRoomOprAdd, {{sanmu, "sanmu2026"}}, 0, 0, b);
    });
    ASSERT_TRUE(e->succeed()) << e->errStatus;
    EXPECT_TRUE(find(membersOf(room), sanmu));

    // Name the room and make marlo an administrator.
    room->setRoomName("周末钓友");
    e = run([&](TDXResultBlock b) { TDXLAPIRoom::roomSetting(room, kRoomSetName, b); });
    ASSERT_TRUE(e->succeed()) << e->errStatus;
    EXPECT_EQ(rooms->Name(room->code), "周末钓友");
    e = run([&](TDXResultBlock b) { TDXLAPIRoom::roomSettingAdmin(room->code, marlo, false, b); });
    ASSERT_TRUE(e->succeed()) << e->errStatus;
    auto members = membersOf(room);
    ASSERT_TRUE(find(members, marlo));
    EXPECT_EQ(find(members, marlo)->roleType, kRoomRoleAdmin);
    EXPECT_NE(find(members, sanmu)->roleType, kRoomRoleAdmin);

    // Leave: the service keeps the room for the other two, and it is gone from velto's list.
    e = run([&](TDXResultBlock b) { TDXLAPIRoom::roomOprator(room, kRoomOprLeave, {}, 0, 0, b); });
    ASSERT_TRUE(e->succeed()) << e->errStatus;
    EXPECT_EQ(sorted(rooms->Members(room->code)), sorted({marlo, sanmu}));
    listed = false;
    TDXLAPIRoom::roomListWithType(kRoomGetServer, 0, [&](TDXRoomList l, const auto&) {
        list = l;
        listed = true;
    });
    ASSERT_TRUE(pumpUntil([&] { return listed; }));
    EXPECT_TRUE(!list || std::none_of(list->begin(), list->end(),
                                      [&](const TDXRoomPtr& r) { return r->code == room->code; }));
}

TEST_F(RoomsEndToEnd, TheChatSettingsShowAndChangeTheRoomsMembers) {
    logIn();
    TDXVCChatSetting::registerScreens();
    auto room = threeRoom();
    ASSERT_TRUE(room);
    EXPECT_EQ(room->roleType(), kRoomRoleOwner);

    auto settings = std::dynamic_pointer_cast<TDXVCChatSetting>(
        TDXScreenRegistry::create(TDXVCChatSetting::kClassName));
    ASSERT_TRUE(settings);
    settings->dataChat = room;
    auto main = app->vcMain.lock();
    auto nav =
        std::dynamic_pointer_cast<pf::UINavigationController>(main->selectedViewController());
    ASSERT_TRUE(nav);
    nav->pushViewController(settings, false);
    auto memberTiles = [&] {
        size_t n = 0;
        for (auto& t : settings->mArrMember)
            if (t.kind == TDXMemberTile::Kind::Member) ++n;
        return n;
    };
    ASSERT_TRUE(pumpUntil([&] { return settings->isCallFromServer && memberTiles() == 3; }));
    EXPECT_EQ(settings->mArrMember.back().kind, TDXMemberTile::Kind::Remove);
    ASSERT_TRUE(settings->dataMemberOwn);
    EXPECT_EQ(settings->dataMemberOwn->playerCode, code);
    const int fetches = settings->memberFetches();
    driver->settle();
    driver->snapshot((std::filesystem::temp_directory_path() / "tdx_rooms_settings.png").string());
    EXPECT_EQ(settings->memberFetches(), fetches);

    // Removing through the screen reaches the service and fetches the strip again.
    settings->removeMembers({{sanmu, ""}});
    ASSERT_TRUE(pumpUntil([&] { return settings->isCallFromServer && memberTiles() == 2; }));
    EXPECT_EQ(sorted(rooms->Members(room->code)), sorted({code, marlo}));
    EXPECT_EQ(settings->memberFetches(), fetches + 1);

    settings->renameRoom("改名后的群");
    ASSERT_TRUE(pumpUntil([&] { return rooms->Name(room->code) == "改名后的群"; }));
    ASSERT_TRUE(pumpUntil([&] { return settings->dataRoom->roomName() == "改名后的群"; }));
    settings->cleanSelf();
}

TEST_F(RoomsEndToEnd, TheBriefPageEntersAFreeRoomAndAnApplicationWaits) {
    logIn();
    TDXVCChatSetting::registerScreens();
    const uint64_t open = rooms->Seed({marlo, sanmu}, "公开钓友群");
    rooms->Set_Free_Entry(open, true);
    const uint64_t closed = rooms->Seed({marlo}, "审核钓友群");
    auto main = app->vcMain.lock();
    auto nav =
        std::dynamic_pointer_cast<pf::UINavigationController>(main->selectedViewController());
    ASSERT_TRUE(nav);
    auto fetch = [&](uint64_t c) {
        TDXRoomPtr room;
        bool done = false;
        TDXLAPIRoom::roomWithCode(c, kRoomGetServer, [&](TDXRoomPtr r, const auto&) {
            if (r) room = r;
            done = true;
        });
        EXPECT_TRUE(pumpUntil([&] { return done; }));
        return room;
    };

    // A free room, as a scan would show it: entering opens its chat above the tab's list.
    auto room = fetch(open);
    ASSERT_TRUE(room);
    EXPECT_NE(room->freeEntry, 0);
    auto brief = std::make_shared<TDXVCRoomBrief>();
    brief->aData = room;
    nav->pushViewController(brief, false);
    driver->settle();
    driver->tap(brief->btn());
    ASSERT_TRUE(pumpUntil([&] {
        return nav->viewControllers().size() == 2 &&
               std::dynamic_pointer_cast<TDXVCChat>(nav->topViewController()) != nullptr;
    }));
    EXPECT_EQ(sorted(rooms->Members(open)), sorted({marlo, sanmu, code}));
    chat = std::dynamic_pointer_cast<TDXVCChat>(nav->topViewController());
    nav->popToRootViewController(false);
    driver->settle();

    // A room that needs approval: the application waits on the page.
    room = fetch(closed);
    ASSERT_TRUE(room);
    EXPECT_EQ(room->freeEntry, 0);
    brief = std::make_shared<TDXVCRoomBrief>();
    brief->aData = room;
    nav->pushViewController(brief, false);
    driver->settle();
    driver->tap(brief->btn());
    driver->settle();
    auto editor = std::dynamic_pointer_cast<TDXVCEditMultiLine>(nav->topViewController());
    ASSERT_TRUE(editor);
    editor->textView()->setText("velto 想加入");
    editor->clickRightNavItem();
    ASSERT_TRUE(pumpUntil([&] { return !brief->btn()->isEnabled(); }));
    EXPECT_EQ(brief->btn()->titleForState(pf::UIControlStateNormal).value_or(""), "等待验证");
    EXPECT_EQ(nav->topViewController(), brief);
    EXPECT_EQ(sorted(rooms->Members(closed)), sorted({marlo}));
    driver->settle();
    driver->snapshot((std::filesystem::temp_directory_path() / "tdx_rooms_brief_e2e.png").string());
    nav->popToRootViewController(false);
    driver->settle();

    // The tab's search cache now holds the joined room with its members' names.
    TDXRoomMessageSources::install();
    std::vector<TDXSearchRoom> cached;
    bool loaded = false;
    TDXVCMessage::sources().rooms([&](std::vector<TDXSearchRoom> r) {
        cached = std::move(r);
        loaded = true;
    });
    ASSERT_TRUE(pumpUntil([&] { return loaded; }));
    auto it = std::find_if(cached.begin(), cached.end(),
                           [&](const TDXSearchRoom& r) { return r.code == open; });
    ASSERT_NE(it, cached.end());
    EXPECT_EQ(it->members.size(), 3u);
}

}  // namespace
