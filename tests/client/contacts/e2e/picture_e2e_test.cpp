// The friends picture against the loopback service: opened from the branch screen's picture
// grid, it pages through the seeded friend's drawn picture from the service's records.
#include <gtest/gtest.h>

#include <filesystem>

#include "client/contacts/TDXDataFriend.h"
#include "client/contacts/picture/TDXFishDiagramPages.h"
#include "client/contacts/picture/TDXLModePicture.h"
#include "client/contacts/picture/TDXVCFriendsPicture.h"
#include "client/games/pictures/TDXPictureDrawer.h"
#include "client/games/pictures/diagram/TDXVDiagramView.h"
#include "client/shell/branch/TDXVCBranch.h"
#include "engine/cate/friend/friend_main.h"
#include "engine/cate/player/player_main.h"
#include "engine/cate/public/public_main.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UIImageView.h"
#include "tests/peer/peer_friend.h"
#include "tests/peer/peer_omen.h"
#include "tests/peer/peer_player.h"
#include "tests/peer/peer_public.h"
#include "tests/support/app_e2e_fixture.h"

namespace {

class PictureEndToEnd : public AppEndToEnd {
protected:
    PictureEndToEnd()
        : AppEndToEnd("tdx_picture",
                      {{0u, Public_Install}, {3u, Player_Install}, {15u, Friend_Install}}) {}

    uint64_t marlo = 0, sanmu = 0;
    std::unique_ptr<CPeerFriend> friends;
    std::unique_ptr<CPeerPlayer> players;
    std::unique_ptr<CPeerPublic> publicData;
    std::unique_ptr<CPeerOmen> omens;

    void Seed_Peer() override {
        marlo = accounts->Add_Account("marlo2026", "tide2026");
        sanmu = accounts->Add_Account("sanmu2026", "tide2026");
        publicData = std::make_unique<CPeerPublic>(peer);
        publicData->Seed({{code, "velto2026"}, {marlo, "marlo2026"}, {sanmu, "三木"}});
        players = std::make_unique<CPeerPlayer>(peer);
        players->Seed({code, marlo, sanmu});
        friends = std::make_unique<CPeerFriend>(peer);
        friends->Seed({code, marlo, sanmu});
        omens = std::make_unique<CPeerOmen>(peer);
        omens->Seed({code, marlo, sanmu});
    }
    void SetUp() override {
        AppEndToEnd::SetUp();
        TDXVCFriendsPicture::registerScreens();
    }
    void TearDown() override {
        AppEndToEnd::TearDown();
        friends.reset();
    }
    pf::UINavigationController* mainNav() const {
        auto main = app->vcMain.lock();
        if (!main || main->viewControllers().empty()) return nullptr;
        return dynamic_cast<pf::UINavigationController*>(main->viewControllers()[0].get());
    }
};

}  // namespace

TEST_F(PictureEndToEnd, TheBranchOpensTheFriendsPictureWhichPagesThroughTheFriends) {
    app->didFinishLaunching(pf::UIApplication::sharedApplication());
    ASSERT_TRUE(pumpUntil([&] { return loginScreen() != nullptr; }));
    login(loginScreen(), "velto2026", "tide2026");
    ASSERT_TRUE(pumpUntil([&] { return onMain(); }));
    auto* nav = mainNav();
    ASSERT_TRUE(nav);

    auto branch = std::make_shared<TDXVCBranch>();
    nav->pushViewController(branch, false);
    driver->settle();
    auto* grid =
        dynamic_cast<pf::UICollectionView*>(driver->findByTag(TDXVCBranch::kTagPictureGrid));
    ASSERT_TRUE(grid);
    size_t stars = 0;
    while (stars < branch->mArrPic.size() &&
           branch->mArrPic[stars]->pictureType != TDXPictureType::StarAtlas)
        ++stars;
    ASSERT_LT(stars, branch->mArrPic.size());
    branch->didSelectItem(*grid, pf::NSIndexPath{0, int64_t(stars)});
    driver->settle();
    auto vc = std::dynamic_pointer_cast<TDXVCFriendsPicture>(nav->topViewController());
    ASSERT_TRUE(vc);
    EXPECT_EQ(vc->pictureType, TDXPictureType::StarAtlas);

    ASSERT_TRUE(pumpUntil([&] { return vc->mArrFriends().size() == 2; }));
    auto* diagram = dynamic_cast<TDXVDiagramView*>(vc->mainView());
    ASSERT_TRUE(diagram);
    auto shows = [&](uint64_t player) {
        auto m = diagram->dataPicture();
        return m && m->playerCode() == player && diagram->contentView()->image() &&
               diagram->contentView()->image() == vc->modelForPlayer(player)->imgOmenMain();
    };
    const uint64_t first = vc->mArrFriends()[0]->playerCode;
    const uint64_t second = vc->mArrFriends()[1]->playerCode;
    ASSERT_TRUE(pumpUntil([&] { return shows(first); }));
    driver->settle();
    namespace fs = std::filesystem;
    EXPECT_TRUE(
        driver->snapshot((fs::temp_directory_path() / "tdx_friends_picture_e2e.png").string()));

    // Swiping to the next friend fetches that friend's records; swiping back reuses the first.
    driver->swipe(pf::CGPoint{300, 500}, pf::CGPoint{40, 500});
    ASSERT_TRUE(pumpUntil([&] { return vc->pageScroll()->currentPage() == 1 && shows(second); }));
    EXPECT_EQ(vc->models().size(), 2u);
    driver->swipe(pf::CGPoint{40, 500}, pf::CGPoint{300, 500});
    ASSERT_TRUE(pumpUntil([&] { return vc->pageScroll()->currentPage() == 0 && shows(first); }));
    EXPECT_EQ(vc->models().size(), 2u);

    nav->popViewController(false);
    vc->cleanSelf();
    nav->popViewController(false);
    branch->cleanSelf();
}
