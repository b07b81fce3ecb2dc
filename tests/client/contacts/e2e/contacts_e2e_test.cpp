// Friends against the loopback service: the seeded friend in the friends list and contacts, a
// request from a third account accepted under new friends, and note names, groups and the
// black list kept by the service.
#include <gtest/gtest.h>

#include <filesystem>

#include "client/contacts/TDXLAPIFriends.h"
#include "client/contacts/friends/TDXVCContact.h"
#include "client/contacts/friends/TDXVCFriends.h"
#include "client/contacts/friends/TDXVCFriendsNew.h"
#include "client/core/TDXLAPIMsg.h"
#include "client/messages/model/TDXDataMsg.h"
#include "client/messages/model/TDXMsgRouter.h"
#include "client/messages/tab/TDXVCMessage.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/widgets/TDXHUD.h"
#include "client/widgets/TDXTableViewCell.h"
#include "engine/cate/friend/friend_main.h"
#include "engine/cate/msg/msg_main.h"
#include "engine/cate/player/player_main.h"
#include "engine/cate/public/public_main.h"
#include "platform/ui/UILabel.h"
#include "tests/peer/peer_friend.h"
#include "tests/peer/peer_msg.h"
#include "tests/peer/peer_player.h"
#include "tests/peer/peer_public.h"
#include "tests/support/app_e2e_fixture.h"

namespace {

class ContactsEndToEnd : public AppEndToEnd {
protected:
    ContactsEndToEnd()
        : AppEndToEnd("tdx_contacts", {{0u, Public_Install},
                                       {3u, Player_Install},
                                       {8u, Msg_Install},
                                       {15u, Friend_Install}}) {}

    uint64_t marlo = 0, sanmu = 0;
    std::unique_ptr<CPeerMsg> messages;
    std::unique_ptr<CPeerFriend> friends;
    std::unique_ptr<CPeerPlayer> players;
    std::unique_ptr<CPeerPublic> publicData;

    void Seed_Peer() override {
        marlo = accounts->Add_Account("marlo2026", "tide2026");
        sanmu = accounts->Add_Account("sanmu2026", "tide2026");
        messages = std::make_unique<CPeerMsg>(
            peer, [this](uint64_t c, std::array<uint8_t, 16>& a, std::array<uint8_t, 16>& b) {
                return accounts && accounts->Keys(c, a, b);
            });
        messages->Seed({code, marlo, sanmu});
        publicData = std::make_unique<CPeerPublic>(peer);
        publicData->Seed({{code, "velto2026"}, {marlo, "marlo2026"}, {sanmu, "三木"}});
        players = std::make_unique<CPeerPlayer>(peer);
        players->Seed({code, marlo, sanmu});
        friends = std::make_unique<CPeerFriend>(peer);
        friends->Seed({code, marlo});
        friends->Set_Notice_Sink(
            [this](uint64_t p, uint64_t to, uint8_t type, const std::string& w) {
                if (messages) messages->Deliver_Friend_Notice(p, to, type, w);
            });
    }
    // The message tab is what pulls the conversations the heartbeat announces.
    void SetUp() override {
        AppEndToEnd::SetUp();
        TDXMsgRouter::install();
        TDXVCMessage::install();
    }
    void TearDown() override {
        AppEndToEnd::TearDown();
        friends.reset();
        messages.reset();
    }
    pf::UINavigationController* mainNav() const {
        auto main = app->vcMain.lock();
        if (!main || main->viewControllers().empty()) return nullptr;
        return dynamic_cast<pf::UINavigationController*>(main->viewControllers()[0].get());
    }
    void logIn() {
        app->didFinishLaunching(pf::UIApplication::sharedApplication());
        ASSERT_TRUE(pumpUntil([&] { return loginScreen() != nullptr; }));
        login(loginScreen(), "velto2026", "tide2026");
        ASSERT_TRUE(pumpUntil([&] { return onMain(); }));
    }
};

TEST_F(ContactsEndToEnd, TheSeededFriendShowsInTheFriendsListAndContacts) {
    logIn();
    auto* nav = mainNav();
    ASSERT_TRUE(nav);
    auto friends = std::make_shared<TDXVCFriends>();
    nav->pushViewController(friends, false);
    ASSERT_TRUE(pumpUntil([&] { return friends->getFriendWithCode(marlo) != nullptr; }));
    ASSERT_TRUE(pumpUntil([&] { return !TDXHUD::isVisible(); }));
    EXPECT_EQ(friends->friends().size(), 1u);
    driver->settle();
    namespace fs = std::filesystem;
    EXPECT_TRUE(driver->snapshot((fs::temp_directory_path() / "tdx_friends_e2e.png").string()));
    nav->popViewController(false);
    friends->cleanSelf();

    auto contacts = std::make_shared<TDXVCContact>();
    nav->pushViewController(contacts, false);
    ASSERT_TRUE(pumpUntil([&] {
        return contacts->getFriendWithCode(marlo, nullptr) != nullptr &&
               !TDXNavigationItem::isLoading(contacts->navigationItem());
    }));
    EXPECT_EQ(contacts->friends().size(), 1u);
    nav->popViewController(false);
    contacts->cleanSelf();
}

TEST_F(ContactsEndToEnd, ARequestFromAThirdAccountIsAcceptedUnderNewFriends) {
    logIn();
    friends->Request(sanmu, code, "我是三木");
    // The notice arrives through the heartbeat and the message tab's pull.
    bool stored = false;
    ASSERT_TRUE(pumpUntil([&] {
        bool done = false;
        TDXLAPIMsg::msgGetNewFriend([&](TDXLAPIMsg::FriendList list, const TDXDataErrorPtr&) {
            if (list)
                for (auto& m : *list) stored = stored || m->msgSender == sanmu;
            done = true;
        });
        pumpUntil([&] { return done; });
        return stored;
    }));

    auto* nav = mainNav();
    ASSERT_TRUE(nav);
    auto vc = std::make_shared<TDXVCFriendsNew>();
    nav->pushViewController(vc, false);
    ASSERT_TRUE(pumpUntil([&] { return vc->rows().size() == 1; }));
    auto m = vc->rows()[0];
    EXPECT_EQ(m->msgSender, sanmu);
    EXPECT_EQ(m->text()->showText(), "我是三木");
    driver->settle();
    auto* cell = dynamic_cast<TDXTableViewCellTwo*>(vc->tableView()->cellForRow({0, 0}).get());
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->btnRightOpr()->titleForState(pf::UIControlStateNormal), "同意");
    namespace fs = std::filesystem;
    EXPECT_TRUE(driver->snapshot((fs::temp_directory_path() / "tdx_friends_new.png").string()));

    driver->tap(cell->btnRightOpr().get());
    ASSERT_TRUE(pumpUntil([&] { return friends->Are_Friends(code, sanmu); }));
    ASSERT_TRUE(pumpUntil([&] {
        return TDXHUD::isVisible() && TDXHUD::sharedView()->stringLabel()->text() == "确认添加";
    }));
    // The row stays as it was.
    EXPECT_EQ(vc->rows().size(), 1u);
    nav->popViewController(false);
    vc->cleanSelf();
}

TEST_F(ContactsEndToEnd, NoteNamesGroupsAndTheBlackListPersistThroughTheEngine) {
    logIn();
    auto f = TDXData::init<TDXDataFriend>();
    f->playerCode = marlo;
    f->setNoteName("老马");
    auto settings = TDXData::init<TDXDataFriendSetting>();
    settings->blackFriend = 1;
    int done = 0;
    auto count = [&](const TDXDataErrorPtr& e) {
        EXPECT_TRUE(e->succeed()) << e->errDesc();
        ++done;
    };
    TDXLAPIFriends::friendSetting(f, kFriendSetNote, settings, count);
    TDXLAPIFriends::friendSetting(f, kFriendSetBlack, settings, count);
    TDXLAPIFriends::friendGroupModify(
        kFriendGroupCreate, 0, "钓友", {f},
        [&](uint64_t, uint32_t, const TDXDataErrorPtr& e) { count(e); });
    ASSERT_TRUE(pumpUntil([&] { return done == 3; }));
    EXPECT_EQ(friends->Get(code, marlo).note, "老马");
    EXPECT_NE(friends->Get(code, marlo).flags & (1u << 16), 0u);
    // The group comes back from the server with its member.
    TDXFriendGroupList groups;
    bool final = false;
    TDXLAPIFriends::friendGetAllGroupsGetType(
        kFriendGetServer, [&](const TDXFriendGroupList& l, const TDXDataErrorPtr&) {
            groups = l;
            final = true;
        });
    ASSERT_TRUE(pumpUntil([&] { return final; }));
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0]->groupName, "钓友");
}

}  // namespace
