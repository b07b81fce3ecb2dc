// Fish charms and seals against the loopback service through the real engine: velto, logged in
// here, sees the charms exchanged with marlo with their totals, and the seals in the bag.
#include <gtest/gtest.h>

#include "client/contacts/charms/TDXVCSachetShow.h"
#include "client/contacts/seals/TDXVCFriendsSignBag.h"
#include "engine/cate/friend/friend_main.h"
#include "tests/peer/peer_friend.h"
#include "tests/support/app_e2e_fixture.h"

namespace {

class CharmsEndToEnd : public AppEndToEnd {
protected:
    CharmsEndToEnd() : AppEndToEnd("tdx_charms", {{0x0Fu, Friend_Install}}) {}

    std::unique_ptr<CPeerFriend> friends;
    uint64_t marlo = 0;
    std::vector<std::shared_ptr<pf::UIViewController>> opened;

    void Seed_Peer() override {
        marlo = accounts->Add_Account("marlo2026", "tide2026");
        friends = std::make_unique<CPeerFriend>(peer);
        friends->Seed({code, marlo});
        friends->Seed_Charms(code, marlo);
    }
    void TearDown() override {
        for (auto& vc : opened) cleanSelf(*vc);
        opened.clear();
        AppEndToEnd::TearDown();
        friends.reset();
    }
    void logIn() {
        app->didFinishLaunching(pf::UIApplication::sharedApplication());
        ASSERT_TRUE(pumpUntil([&] { return loginScreen() != nullptr; }));
        login(loginScreen(), "velto2026", "tide2026");
        ASSERT_TRUE(pumpUntil([&] { return onMain(); }));
    }
    void push(const std::shared_ptr<pf::UIViewController>& vc) {
        auto main = app->vcMain.lock();
        auto nav =
            std::dynamic_pointer_cast<pf::UINavigationController>(main->selectedViewController());
        ASSERT_TRUE(nav);
        opened.push_back(vc);
        nav->pushViewController(vc, false);
    }
};

TEST_F(CharmsEndToEnd, ExchangedCharmsAndTheSealBagComeFromTheService) {
    logIn();
    auto show = std::make_shared<TDXVCSachetShow>();
    show->playerCode = marlo;
    push(show);
    ASSERT_TRUE(pumpUntil([&] { return !show->mArrSend.empty(); }));
    // Given: 2 of kind 848 and 1 of 866; received: 1 of 848 and 3 of 900.
    EXPECT_EQ(show->grantNumView()->text(), "3个/共12000g");
    EXPECT_EQ(show->harvestNumView()->text(), "4个/共3001000g");
    EXPECT_EQ(show->mArrRecv.size(), 2u);
    driver->settle();
    driver->snapshot((std::filesystem::temp_directory_path() / "fr3_e2e_sachet_show.png").string());

    auto bag = std::make_shared<TDXVCFriendsSignBag>();
    push(bag);
    ASSERT_TRUE(pumpUntil([&] { return !bag->items.empty(); }));
    ASSERT_EQ(bag->items.size(), 9u);
    EXPECT_EQ(bag->items[0]->count, 3);
    EXPECT_EQ(bag->items[7]->count, 1);
}

}  // namespace
