// The sponsor screens: the merchant search keeps its last results, setting a sponsor returns to
// (or becomes) the sponsor screen, removing posts 0, and a refused change posts nothing.
#include "client/rooms/ui/TDXVCRoomSponsor.h"

#include <gtest/gtest.h>

#include <any>
#include <filesystem>

#include "client/core/TDXClientEnv.h"
#include "client/rooms/TDXDataRoom.h"
#include "client/rooms/TDXLAPIRoom.h"
#include "client/widgets/TDXHUD.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITextField.h"
#include "tests/client/rooms/ui/RoomLists.h"
#include "tests/client/shell/ShellFixture.h"

namespace {

TDXBytes merchants(const std::vector<uint64_t>& codes) {
    TDXTLV t;
    for (uint64_t c : codes) {
        TDXBytes rec(72, 0);
        for (int k = 0; k < 8; ++k) rec[k] = static_cast<uint8_t>(c >> (8 * k));
        t.addTagWithData(651, rec);
    }
    return t.data();
}

class SponsorTest : public ShellTest {
protected:
    std::shared_ptr<pf::UINavigationController> nav;
    std::shared_ptr<TDXViewController> settings;
    const uint64_t room = listRoomCode(4);

    void SetUp() override {
        ShellTest::SetUp();
        TDXLoginAccount acc;
        acc.accountCode = (uint64_t{1} << 39) | 7;
        TDXClientEnv::setLoginAccount(acc);
        TDXClientEnv::setOffline(false);
        record("setSponsorEntity");
        settings = std::make_shared<TDXViewController>();
        nav = std::make_shared<pf::UINavigationController>(settings);
        driver->showRoot(nav);
    }
    void TearDown() override {
        for (auto& vc : nav->viewControllers())
            if (auto b = std::dynamic_pointer_cast<TDXViewController>(vc)) b->cleanSelf();
        nav.reset();
        settings.reset();
        ShellTest::TearDown();
    }
    uint64_t postedCode(size_t i) const { return std::any_cast<uint64_t>(objects.at(i)); }
};

TEST_F(SponsorTest, SettingTheFirstSponsorReplacesTheChoiceByTheSponsorScreen) {
    auto choose = std::make_shared<TDXVCRoomSetSponsor>();
    choose->roomCode = room;
    nav->pushViewController(choose, false);
    settle();
    EXPECT_TRUE(choose->showEmptyView);
    driver->snapshot(
        (std::filesystem::temp_directory_path() / "tdx_room_set_sponsor.png").string());

    engine->script(_Cmd_Public_Brief_SearchEntity, {{0, merchants({501, 502})}});
    choose->searchBar()->setText("鱼");
    choose->searchBarSearchButtonClicked();
    settle();
    ASSERT_EQ(choose->results.size(), 2u);
    // A search that finds nothing keeps the list.
    engine->script(_Cmd_Public_Brief_SearchEntity, {{0, {}}});
    choose->searchBarSearchButtonClicked();
    settle();
    EXPECT_EQ(choose->results.size(), 2u);

    engine->script(_Cmd_Setup_Room, {{0, {}}});
    choose->setSponsor(502);
    settle();
    advance(0.6);
    settle();
    TDXTLV sent{std::span<const uint8_t>(engine->last(_Cmd_Setup_Room)->tlv)};
    EXPECT_EQ(sent.seekInt(_Tag_Mode), kRoomSetSponsor);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(postedCode(0), 502u);
    const auto& stack = nav->viewControllers();
    ASSERT_EQ(stack.size(), 2u);
    EXPECT_EQ(stack[0], settings);
    auto sponsor = std::dynamic_pointer_cast<TDXVCRoomSponsor>(stack[1]);
    ASSERT_TRUE(sponsor);
    EXPECT_EQ(sponsor->sponsorCode, 502u);
    EXPECT_EQ(sponsor->roomCode, room);
}

TEST_F(SponsorTest, ChangingFromTheSponsorScreenReturnsToItAndRemovingPostsZero) {
    auto sponsor = std::make_shared<TDXVCRoomSponsor>();
    sponsor->sponsorCode = 501;
    sponsor->roomCode = room;
    nav->pushViewController(sponsor, false);
    settle();
    driver->snapshot((std::filesystem::temp_directory_path() / "tdx_room_sponsor.png").string());
    sponsor->navRightBtnClick();
    settle();
    auto choose = std::dynamic_pointer_cast<TDXVCRoomSetSponsor>(nav->topViewController());
    ASSERT_TRUE(choose);
    EXPECT_FALSE(choose->showEmptyView);

    engine->script(_Cmd_Setup_Room, {{0, {}}});
    choose->setSponsor(503);
    settle();
    advance(0.6);
    settle();
    EXPECT_EQ(nav->topViewController(), sponsor);
    EXPECT_EQ(sponsor->sponsorCode, 503u);

    sponsor->removeSponsor();
    settle();
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(postedCode(1), 0u);
    EXPECT_EQ(nav->topViewController(), settings);
}

TEST_F(SponsorTest, ARefusedChangePostsNothingAndStays) {
    auto sponsor = std::make_shared<TDXVCRoomSponsor>();
    sponsor->sponsorCode = 501;
    sponsor->roomCode = room;
    nav->pushViewController(sponsor, false);
    settle();
    engine->script(_Cmd_Setup_Room, {{547, {}}});
    sponsor->removeSponsor();
    settle();
    EXPECT_TRUE(posted.empty());
    EXPECT_EQ(nav->topViewController(), sponsor);
    EXPECT_EQ(TDXHUD::sharedView()->stringLabel()->text(), "无此权限(不是管理员或者群主身份)");
}

}  // namespace
