// The room picker: the device's and the server's lists merged once each, the search by text or
// by index key alone, choices from the right table, and closing a presented picker.
#include "client/rooms/ui/TDXVCSelectRoom.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "client/core/TDXClientEnv.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/shell/search/TDXSearchDisplay.h"
#include "tests/client/rooms/ui/RoomLists.h"
#include "tests/client/shell/ShellFixture.h"

namespace {

TEST(SelectRoomMatch, TextOrKeyAgainstNamesAndInitials) {
    struct Case {
        const char* name;
        std::optional<std::string> text, key;
        bool found;
    };
    const Case cases[] = {
        {"艾宝村", "abc", std::nullopt, true},     // initials of a Chinese name
        {"ABC 钓友", "abc", std::nullopt, true},   // other characters stay in the initials
        {"Abc club", "ABC", std::nullopt, true},   // a Latin name, case ignored
        {"潮汐钓友", "汐钓", std::nullopt, true},  // Chinese text in the name
        {"潮汐钓友", "cx", std::nullopt, true},
        {"潮汐钓友", "zzz", "c", true},  // the key alone decides
        {"潮汐钓友", "cx", "a", false},
        {"", "a", std::nullopt, false},  // an empty name is never found
        {"", std::nullopt, "a", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(selectRoomMatches(c.name, c.text, c.key), c.found)
            << c.name << " / " << c.text.value_or("-") << " / " << c.key.value_or("-");
}

class SelectRoomTest : public ShellTest {
protected:
    std::shared_ptr<pf::UINavigationController> nav;
    std::shared_ptr<TDXVCSelectRoom> vc;
    std::vector<uint64_t> chosen;
    int blocks = 0;
    const uint64_t a = listRoomCode(1), b = listRoomCode(2), c = listRoomCode(3);

    void SetUp() override {
        ShellTest::SetUp();
        TDXLoginAccount acc;
        acc.accountCode = (uint64_t{1} << 39) | 7;
        TDXClientEnv::setLoginAccount(acc);
        TDXClientEnv::setOffline(false);
        engine->script(_Cmd_Room_List_Room,
                       {{0x10065, roomListAnswer({{a, "艾宝村", 3}, {b, "潮汐钓友", 4}}, false)},
                        {0, roomListAnswer({{b, "server b", 9}, {c, "Abc club", 5}}, true)}});
    }
    void TearDown() override {
        if (vc) vc->cleanSelf();
        vc.reset();
        nav.reset();
        ShellTest::TearDown();
    }
    void open(bool present) {
        vc = std::make_shared<TDXVCSelectRoom>();
        vc->setIsPresent(present);
        vc->handleOperationUsingBlock(
            [this](bool cancelled, const std::vector<std::shared_ptr<TDXDataRoom>>& rooms) {
                EXPECT_FALSE(cancelled);
                ++blocks;
                for (const auto& r : rooms) chosen.push_back(r->code);
            });
        auto first = std::make_shared<TDXViewController>();
        nav = std::make_shared<pf::UINavigationController>(first);
        driver->showRoot(nav);
        if (present)
            first->presentViewController(vc, false);
        else
            nav->pushViewController(vc, false);
        settle();
    }
};

TEST_F(SelectRoomTest, ListsEachRoomOnceAndTheOverlayChoiceIsTheResult) {
    open(false);
    ASSERT_EQ(vc->rooms.size(), 3u);
    EXPECT_EQ(vc->getRoomWithCode(b)->roomName(), "潮汐钓友");  // the device's record stays
    EXPECT_EQ(TDXNavigationItem::dataText(vc->navigationItem())->showText(),
              TDXVCSelectRoom::kDefaultTitle);
    EXPECT_EQ(vc->customNav(), nullptr);
    driver->snapshot((std::filesystem::temp_directory_path() / "tdx_select_room.png").string());

    // Opening the overlay lists every room, typing narrows it.
    vc->searchTextDidChange(std::nullopt, std::nullopt);
    EXPECT_EQ(vc->filtered.size(), 3u);
    vc->searchTextDidChange(std::string("abc"), std::nullopt);
    ASSERT_EQ(vc->filtered.size(), 2u);
    EXPECT_EQ(vc->filtered[1]->code, c);

    // The second result is handed back, not the second room of the full list.
    auto* results = vc->searchDisplay()->searchResultsTableView();
    vc->didSelectRow(*results, {0, 1});
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0], c);
    vc->didSelectRow(*vc->contentView(), {0, 1});
    EXPECT_EQ(chosen.back(), b);
    // A choice does not close the picker.
    EXPECT_EQ(nav->topViewController(), vc);
}

TEST_F(SelectRoomTest, APresentedPickerClosesOnAPullWithoutAChoice) {
    open(true);
    ASSERT_NE(vc->customNav(), nullptr);
    EXPECT_EQ(vc->contentView()->frame().origin.y, 64);
    driver->snapshot(
        (std::filesystem::temp_directory_path() / "tdx_select_room_present.png").string());
    auto* list = vc->contentView();
    list->setContentOffset({0, -120});
    vc->scrollViewDidEndDragging(*list, false);
    settle();
    EXPECT_TRUE(vc->hadCleaned());
    EXPECT_EQ(blocks, 0);
}

TEST_F(SelectRoomTest, APushedPickerStaysOnAPull) {
    open(false);
    auto* list = vc->contentView();
    list->setContentOffset({0, -120});
    vc->scrollViewDidEndDragging(*list, false);
    settle();
    EXPECT_FALSE(vc->hadCleaned());
}

}  // namespace
