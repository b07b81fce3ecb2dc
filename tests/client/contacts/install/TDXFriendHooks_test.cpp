// The friend hooks against a scripted engine: the add-friends screen's own record comes from the
// player commands, and the recommendations' address book from the device's phone book.
#include "client/contacts/install/TDXFriendHooks.h"

#include <gtest/gtest.h>

#include <deque>
#include <optional>

#include "RoomFixture.h"
#include "client/contacts/addfriends/TDXLAPIAddFriend.h"
#include "client/contacts/addfriends/TDXVCAddFriends.h"
#include "client/contacts/recommend/TDXVCRecommendation.h"
#include "engine/bridge/TDEngineNames.h"
#include "platform/device/address_book.h"
#include "platform/device/device.h"

namespace {

class FriendHooksTest : public RoomTest {
protected:
    void SetUp() override {
        RoomTest::SetUp();
        TDXClientEnv::setGlobalQueue(
            [this](std::function<void()> task) { background.push_back(std::move(task)); });
        TDXFriendHooks::install();
    }
    void TearDown() override {
        TDXLAPIAddFriend::addressBookSource() = [] { return pf::AddressBook().people(); };
        RoomTest::TearDown();
    }
    void settle() {
        for (int i = 0; i < 10; ++i) {
            while (!background.empty()) {
                auto task = std::move(background.front());
                background.pop_front();
                task();
            }
            world.runUntilIdle();
        }
    }
    static TDXBytes region(const std::string& name) {
        TDXTLV r;
        r.addTagWithLargeInt(48, 330100);
        r.addTagWithString(256, name);
        TDXTLV answer;
        answer.addTagWithData(651, r.data());
        return answer.data();
    }
    std::optional<std::optional<TDXAddFriendsOwnRecord>> ownRecord() {
        std::optional<std::optional<TDXAddFriendsOwnRecord>> got;
        TDXVCAddFriends::ownRecordSource()(
            kSelf, [&](std::optional<TDXAddFriendsOwnRecord> own) { got = own; });
        settle();
        return got;
    }
    std::deque<std::function<void()>> background;
};

TEST_F(FriendHooksTest, TheOwnRecordHasTheIdElseThePhoneAndTheRegionName) {
    ASSERT_TRUE(TDXVCAddFriends::ownRecordSource());
    world.script(_Cmd_Product_Geography, {{0, region("杭州")}});

    // With an ID the phone is not asked for.
    TDXTLV withId;
    withId.addTagWithString(3, "haifeng");
    withId.addTagWithLargeInt(144, 330100);
    world.script(_Cmd_Get_PlayerInfo, {{0, withId.data()}});
    auto own = ownRecord();
    ASSERT_TRUE(own && *own);
    EXPECT_EQ((*own)->tidemarID, "haifeng");
    EXPECT_EQ((*own)->phone, "");
    EXPECT_EQ((*own)->regionName, "杭州");
    TDXTLV first(world.posted[0].tlv);
    EXPECT_EQ(first.seekLargeInt(48), kSelf);
    EXPECT_EQ(first.seekInt(35094), 4u);
    EXPECT_EQ(first.seekInt(35104), 4u);
    EXPECT_EQ(world.posted.size(), 2u);

    // Without an ID the own phone number stands in; a failed region read still answers.
    world.posted.clear();
    TDXTLV noId;
    noId.addTagWithString(4, "13800000001");
    world.script(_Cmd_Get_PlayerInfo, {{0, noId.data()}});
    world.script(_Cmd_Product_Geography, {{85, {}}});
    own = ownRecord();
    ASSERT_TRUE(own && *own);
    EXPECT_EQ((*own)->tidemarID, "");
    EXPECT_EQ((*own)->phone, "13800000001");
    EXPECT_EQ((*own)->regionName, "");
    ASSERT_EQ(world.posted.size(), 3u);
    EXPECT_EQ(TDXTLV(world.posted[1].tlv).seekInt(35094), 5u);

    // A failed record read leaves the screen its account text.
    world.script(_Cmd_Get_PlayerInfo, {{85, {}}});
    own = ownRecord();
    ASSERT_TRUE(own);
    EXPECT_FALSE(*own);
}

TEST_F(FriendHooksTest, RecommendationsReadTheNamesOfThePhoneBook) {
    ASSERT_TRUE(TDXVCRecommendation::addressBookSource());
    TDXLAPIAddFriend::addressBookSource() = [] {
        return pf::AddressBook::parseVCards(
            "BEGIN:VCARD\nN:三;木\nTEL:138 0000 0003\nEND:VCARD\n"
            "BEGIN:VCARD\nN:;\nTEL:139-0000-0009\nEND:VCARD\n");
    };
    const struct {
        pf::AuthorizationStatus status;
        size_t entries;
    } cases[] = {{pf::AuthorizationStatus::Authorized, 1}, {pf::AuthorizationStatus::Denied, 0}};
    for (const auto& c : cases) {
        pf::Device::setAuthorizationStatus(pf::PermissionKind::AddressBook, c.status);
        std::optional<std::vector<TDXVCRecommendation::Contact>> book;
        TDXVCRecommendation::addressBookSource()(
            [&](std::vector<TDXVCRecommendation::Contact> b) { book = std::move(b); });
        settle();
        ASSERT_TRUE(book);
        ASSERT_EQ(book->size(), c.entries);
        if (c.entries) {
            EXPECT_EQ((*book)[0].name, "三木");
            EXPECT_EQ((*book)[0].phone, "+8613800000003");
        }
    }
}

}  // namespace
