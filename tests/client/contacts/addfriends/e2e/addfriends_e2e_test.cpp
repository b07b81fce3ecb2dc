// Adding a friend against the loopback service: the add-friends screen finds a player by account
// name and opens that player's page, and the application text goes to the service.
#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <fstream>

#include "client/contacts/TDXLAPIFriends.h"
#include "client/contacts/addfriends/TDXDataAddFriend.h"
#include "client/contacts/addfriends/TDXLAPIAddFriend.h"
#include "client/contacts/addfriends/TDXVCAddFriends.h"
#include "client/contacts/addfriends/TDXVCAddFriendsApply.h"
#include "client/contacts/addfriends/TDXVCAddFriendsContact.h"
#include "client/contacts/install/TDXFriendHooks.h"
#include "client/contacts/players/ui/TDXPlayerScreens.h"
#include "client/contacts/players/ui/TDXVCDetailPlayer.h"
#include "client/core/TDXDataError.h"
#include "client/messages/model/TDXMsgRouter.h"
#include "client/messages/tab/TDXVCMessage.h"
#include "client/widgets/TDXAlertView.h"
#include "client/widgets/TDXHUD.h"
#include "client/widgets/TDXVTextLimitInput.h"
#include "engine/cate/friend/friend_main.h"
#include "engine/cate/msg/msg_main.h"
#include "engine/cate/phone/phone_main.h"
#include "engine/cate/player/player_main.h"
#include "engine/cate/public/public_main.h"
#include "platform/device/address_book.h"
#include "platform/device/device.h"
#include "platform/ui/UIControl.h"
#include "tests/peer/peer_friend.h"
#include "tests/peer/peer_msg.h"
#include "tests/peer/peer_msg_circle.h"
#include "tests/peer/peer_phone.h"
#include "tests/peer/peer_player.h"
#include "tests/peer/peer_public.h"
#include "tests/support/app_e2e_fixture.h"

namespace {

class AddFriendsEndToEnd : public AppEndToEnd {
protected:
    AddFriendsEndToEnd()
        : AppEndToEnd("tdx_addfriends", {{0u, Public_Install},
                                         {3u, Player_Install},
                                         {8u, Msg_Install},
                                         {15u, Friend_Install},
                                         {0x15u, Phone_Install}}) {}

    uint64_t sanmu = 0;
    std::unique_ptr<CPeerFriend> friends;
    std::unique_ptr<CPeerPlayer> players;
    std::unique_ptr<CPeerMsg> messages;
    std::unique_ptr<CPeerMsgCircle> circles;
    std::unique_ptr<CPeerPublic> publicData;
    std::unique_ptr<CPeerPhone> phones;
    std::string contacts;

    void Seed_Peer() override {
        sanmu = accounts->Add_Account("sanmu2026", "tide2026");
        messages = std::make_unique<CPeerMsg>(
            peer, [this](uint64_t c, std::array<uint8_t, 16>& a, std::array<uint8_t, 16>& b) {
                return accounts && accounts->Keys(c, a, b);
            });
        messages->Seed({code, sanmu});
        // A player's page asks for the player's circle marks as it opens. Left unanswered, that
        // request holds its connection and the friend request behind it waits out its resends.
        circles = std::make_unique<CPeerMsgCircle>(
            peer, [this](uint64_t c, std::array<uint8_t, 16>& a, std::array<uint8_t, 16>& b) {
                return accounts && accounts->Keys(c, a, b);
            });
        circles->Seed({code, sanmu});
        publicData = std::make_unique<CPeerPublic>(peer);
        publicData->Seed({{code, "velto2026"}, {sanmu, "三木"}});
        phones = std::make_unique<CPeerPhone>(peer);
        phones->Seed({{sanmu, "13800000003"}});
        players = std::make_unique<CPeerPlayer>(peer);
        players->Seed({code, sanmu});
        friends = std::make_unique<CPeerFriend>(peer);
        // Not friends yet: the service keeps the application.
        friends->Seed({code});
    }
    void SetUp() override {
        AppEndToEnd::SetUp();
        TDXMsgRouter::install();
        TDXVCMessage::install();
        TDXFriendHooks::install();
        TDXPlayerScreens::install();
        // The user's address book: one contact who uses the service, one who does not.
        contacts = root + "/contacts";
        std::filesystem::create_directories(contacts);
        std::ofstream(contacts + "/book.vcf")
            << "BEGIN:VCARD\nN:三;木\nTEL:138 0000 0003\nEND:VCARD\n"
            << "BEGIN:VCARD\nN:王;老\nTEL:139-0000-0009\nEND:VCARD\n";
        TDXLAPIAddFriend::addressBookSource() = [dir = contacts] {
            return pf::AddressBook(dir).people();
        };
        pf::Device::setAuthorizationStatus(pf::PermissionKind::AddressBook,
                                           pf::AuthorizationStatus::Authorized);
    }
    void TearDown() override {
        TDXAlertView::dismiss();
        AppEndToEnd::TearDown();
        friends.reset();
        players.reset();
        circles.reset();
        messages.reset();
        phones.reset();
        TDXLAPIAddFriend::addressBookSource() = [] { return pf::AddressBook().people(); };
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
    static uint64_t playerCodeOf(const std::shared_ptr<pf::UIViewController>& vc) {
        auto b = std::dynamic_pointer_cast<TDXViewController>(vc);
        if (!b || !b->mDicParam || !b->mDicParam->count("playerCode")) return 0;
        return std::any_cast<uint64_t>(b->mDicParam->at("playerCode"));
    }
};

TEST_F(AddFriendsEndToEnd, SearchingAnAccountOpensItsPageAndTheApplicationReachesTheService) {
    logIn();
    auto* nav = mainNav();
    ASSERT_TRUE(nav);
    ASSERT_TRUE(TDXScreenRegistry::isRegistered("TDXVCAddFriends"));
    auto vc =
        std::dynamic_pointer_cast<TDXVCAddFriends>(TDXScreenRegistry::create("TDXVCAddFriends"));
    ASSERT_TRUE(vc);
    nav->pushViewController(vc, false);
    driver->settle();
    // The own card button names the account by the ID the service keeps for it.
    ASSERT_TRUE(pumpUntil([&] { return vc->player.has_value(); }));
    EXPECT_FALSE(vc->player->tidemarID.empty());
    driver->settle();
    namespace fs = std::filesystem;
    EXPECT_TRUE(driver->snapshot((fs::temp_directory_path() / "wire_addfriends_own.png").string()));
    vc->showSearchView();
    driver->settle();
    EXPECT_TRUE(driver->snapshot((fs::temp_directory_path() / "qr35_addfriends.png").string()));

    // Nobody by that name: the alert, and the search stays open.
    vc->searchResultStr("nobody2026");
    ASSERT_TRUE(pumpUntil([&] { return TDXAlertView::sharedView()->isShowing(); }));
    EXPECT_EQ(nav->viewControllers().back(), vc);
    TDXAlertView::dismiss();
    driver->settle();

    vc->searchResultStr("sanmu2026");
    ASSERT_TRUE(pumpUntil([&] { return nav->viewControllers().back() != vc; }));
    EXPECT_EQ(playerCodeOf(nav->viewControllers().back()), sanmu);
    EXPECT_EQ(vc->viewSearch->superview(), nullptr);

    // The page's "添加好友" opens the application screen; its text goes with command 3842.
    auto page = std::dynamic_pointer_cast<TDXVCDetailPlayer>(nav->viewControllers().back());
    ASSERT_TRUE(page);
    ASSERT_TRUE(pumpUntil([&] {
        driver->settle();
        auto* b = page->mainButton();
        return b && b->titleForState(pf::UIControlStateNormal).value_or("") == "添加好友";
    }));
    page->mainButton()->sendActionsForControlEvents(pf::UIControlEventTouchUpInside);
    driver->settle();
    auto apply = std::dynamic_pointer_cast<TDXVCAddFriendsApply>(nav->viewControllers().back());
    ASSERT_TRUE(apply);
    EXPECT_EQ(apply->playerCode, sanmu);
    auto input = apply->text.lock();
    ASSERT_TRUE(input);
    input->setText("我是velto");
    apply->finish();
    ASSERT_TRUE(pumpUntil([&] { return friends->Has_Request(code, sanmu); }));
    // Sent: the application screen goes back to the page.
    ASSERT_TRUE(pumpUntil([&] {
        driver->settle();
        return nav->viewControllers().back() == page;
    }));
    nav->popToRootViewController(false);
    vc->cleanSelf();
}

TEST_F(AddFriendsEndToEnd, ThePhoneBookFindsAContactWhoUsesTheServiceOnceTheUserAgrees) {
    logIn();
    auto* nav = mainNav();
    ASSERT_TRUE(nav);
    auto vc = std::dynamic_pointer_cast<TDXVCAddFriendsContact>(
        TDXScreenRegistry::create("TDXVCAddFriendsContact"));
    ASSERT_TRUE(vc);
    nav->pushViewController(vc, false);
    // The question comes first; nothing has gone to the service, and every contact can be
    // invited meanwhile.
    ASSERT_TRUE(pumpUntil([&] { return TDXAlertView::sharedView()->isShowing(); }));
    EXPECT_EQ(phones->Uploads(), 0);
    EXPECT_EQ(vc->mArrInviteFriend.size(), 2u);
    driver->settle();
    auto* confirm = driver->findByAccessibilityLabel("确定");
    ASSERT_TRUE(confirm);
    driver->tap(confirm);
    ASSERT_TRUE(pumpUntil([&] { return !vc->mArrAddFriend.empty(); }));
    EXPECT_EQ(phones->Uploads(), 1);
    ASSERT_EQ(vc->mArrAddFriend[0].size(), 1u);
    auto entry = vc->mArrAddFriend[0][0];
    EXPECT_EQ(entry->code, sanmu);
    driver->settle();
    namespace fs = std::filesystem;
    EXPECT_TRUE(driver->snapshot((fs::temp_directory_path() / "qr35_phonebook.png").string()));

    auto cell = TDXTableViewCellBase::initWithStyle<TDXVAddFriendsContactAddCell>(
        pf::UITableViewCellStyle::Default, "probe");
    vc->onClickAddFriendBtn(*cell, entry, false);
    driver->settle();
    auto apply = std::dynamic_pointer_cast<TDXVCAddFriendsApply>(nav->viewControllers().back());
    ASSERT_TRUE(apply);
    EXPECT_EQ(apply->playerCode, sanmu);
    apply->finish();
    ASSERT_TRUE(pumpUntil([&] { return friends->Has_Request(code, sanmu); }));
    ASSERT_TRUE(pumpUntil([&] { return entry->addState == 1; }));
    nav->popToRootViewController(false);
    vc->cleanSelf();
}

TEST_F(AddFriendsEndToEnd, PhoneBookFriendsListsTheContactsWhoAreFriends) {
    friends->Befriend(code, sanmu);
    logIn();
    auto* nav = mainNav();
    ASSERT_TRUE(nav);
    auto vc = std::dynamic_pointer_cast<TDXVCAddFriendsContact>(
        TDXScreenRegistry::create("TDXVCAddFriendsContact"));
    ASSERT_TRUE(vc);
    vc->mDicParam = std::make_shared<std::map<std::string, std::any>>(
        std::map<std::string, std::any>{{"isFromPhoneBook", true}});
    nav->pushViewController(vc, false);
    ASSERT_TRUE(pumpUntil([&] { return TDXAlertView::sharedView()->isShowing(); }));
    EXPECT_EQ(phones->Uploads(), 0);
    driver->settle();
    auto* confirm = driver->findByAccessibilityLabel("确定");
    ASSERT_TRUE(confirm);
    driver->tap(confirm);
    // The rows are the players behind the matched contacts, not the contacts themselves.
    ASSERT_TRUE(pumpUntil([&] { return vc->mArrData && !vc->mArrData->empty(); }));
    ASSERT_EQ(vc->mArrData->size(), 1u);
    auto player = vc->friendAt(*vc->tableView, 0);
    ASSERT_TRUE(player);
    EXPECT_EQ(player->playerCode, sanmu);
    EXPECT_EQ(player->tidemarID, players->Get_Profile(sanmu).strAccount);
    EXPECT_TRUE(vc->mArrAddFriend.empty());
    EXPECT_TRUE(vc->mArrInviteFriend.empty());
    driver->settle();
    namespace fs = std::filesystem;
    EXPECT_TRUE(
        driver->snapshot((fs::temp_directory_path() / "qr35_phonebook_friends.png").string()));

    // Searching by the name's pinyin finds the friend; the row opens the player's page.
    vc->searchBarTextDidChange(std::string("sanmu"));
    ASSERT_TRUE(vc->mArrFilted);
    EXPECT_EQ(vc->mArrFilted->size(), 1u);
    vc->searchBarTextDidChange(std::string("nobody"));
    EXPECT_TRUE(vc->mArrFilted->empty());
    vc->didSelectRow(*vc->tableView, {0, 0});
    driver->settle();
    EXPECT_EQ(playerCodeOf(nav->viewControllers().back()), sanmu);
    nav->popToRootViewController(false);
    vc->cleanSelf();
}

}  // namespace
