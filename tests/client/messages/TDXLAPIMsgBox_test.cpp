#include <gtest/gtest.h>

#include <mutex>

#include "MsgFixture.h"
#include "client/core/TDXLAPIMsg.h"
#include "client/foundation/TDXLModeAddress.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/messages/model/TDXDataMsg.h"
#include "client/messages/model/TDXMsgEventRecords.h"
#include "platform/base/files.h"

namespace {

std::shared_ptr<TDXDataMsgCircle> boxPost(uint8_t circleType, uint8_t zoneType) {
    auto p = TDXData::init<TDXDataMsgCircle>();
    p->circleType = circleType;
    p->zoneType = zoneType;
    p->msgFrom = 0x21;
    p->msgRelated = 0x22;
    return p;
}

}  // namespace

using MsgBox = MsgTest;

TEST_F(MsgBox, SendBoxRecordAndAwardRequests) {
    struct Case {
        const char* name;
        std::function<void()> call;
        int32_t cmd;
        std::vector<uint16_t> tags;
    };
    auto award = TDXDataMsg::init();
    award->media()->mentions = {{1, "", "", false}, {2, "", "", false}, {3, "", "", false}};
    const Case cases[] = {
        {"clean all", [] { TDXLAPIMsg::msgSendBoxClean(nullptr, nullptr); }, 0x81F, {0x294, 0x124}},
        {"clean an item in zone 0",
         [] { TDXLAPIMsg::msgSendBoxClean(boxPost(1, 0), nullptr); },
         0x81F,
         {0x294, 0x8902, 0x309, 0x124}},
        {"clean a composite item in zone 0",
         [] { TDXLAPIMsg::msgSendBoxClean(boxPost(2, 0), nullptr); },
         0x81F,
         {0x294, 0x8902, 0x309, 0x800B, 0x124}},
        {"clean a game post",
         [] { TDXLAPIMsg::msgSendBoxClean(boxPost(7, 1), nullptr); },
         0x81F,
         {0x294, 0x8902, 0x309, 0x122, 0x800B, 0x296, 0x124}},
        {"clean an item in zone 2",
         [] { TDXLAPIMsg::msgSendBoxClean(boxPost(1, 2), nullptr); },
         0x81F,
         {0x294, 0x8902, 0x309, 0x122, 0x124}},
        {"clean a fish letter",
         [] { TDXLAPIMsg::msgSendBoxClean(boxPost(0, 20), nullptr); },
         0x81F,
         {0x294, 0x8902, 0x309, 0x122, 0x800B, 0x124, 0x8410}},
        {"count in zone 3", [] { TDXLAPIMsg::msgSendBoxCount(3, nullptr); }, 0x822, {0x124}},
        {"clean older than seven days",
         [] { TDXLAPIMsg::msgRecordCleanSevenMore(boxPost(0, 3), nullptr); },
         0x820,
         {0x122, 0x124}},
        {"award sign-up",
         [&] { TDXLAPIMsg::msgAwardOpr(award, 1, nullptr); },
         0x1014,
         {0x2E3, 0x30, 0x2B3, 0x122, 0x30A, 0x8417, 0x8012}},
        {"award participants",
         [&] { TDXLAPIMsg::msgAwardOpr(award, 3, nullptr); },
         0x1014,
         {0x2E3, 0x30, 0x290, 0x2B3}},
        {"award kick",
         [&] { TDXLAPIMsg::msgAwardOpr(award, 4, nullptr); },
         0x1014,
         {0x2E3, 0x30, 0x2B3, 0x30}},
        {"award unknown",
         [&] { TDXLAPIMsg::msgAwardOpr(award, 9, nullptr); },
         0x1014,
         {0x2E3, 0x30}},
    };
    for (const auto& c : cases) {
        c.call();
        ASSERT_FALSE(world.posted.empty()) << c.name;
        EXPECT_EQ(world.posted.back().cmd, c.cmd) << c.name;
        EXPECT_EQ(tagOrder(world.posted.back().tlv), c.tags) << c.name;
    }

    TDXLAPIMsg::msgSendBoxClean(boxPost(7, 0), nullptr);
    EXPECT_EQ(lastPosted().seekInt(0x309), 4u) << "circle types above 4 are stored as 4";
    TDXLAPIMsg::msgSendBoxCount(20, nullptr);
    EXPECT_EQ(lastPosted().seekInt(0x124), 0u);
    EXPECT_EQ(lastPosted().seekByte(0x8410), 1);
    TDXLAPIMsg::msgAwardOpr(award, 4, nullptr);
    TDXTLV kick = lastPosted();
    ASSERT_TRUE(kick.seekTag(0x30));
    ASSERT_TRUE(kick.nextTLV());
    EXPECT_EQ(kick.getAsData()->size(), 24u);
}

TEST_F(MsgBox, AnswersGiveCountsNoticesAndOperators) {
    TDXTLV count;
    count.addTagWithInt(0x29D, 12);
    uint32_t n = 99;
    for (int32_t status : {0, 1186}) {
        world.script(0x820, {{status, count.data(), 0}});
        TDXLAPIMsg::msgRecordClean(0x77, [&](uint32_t c, const TDXDataErrorPtr&) { n = c; });
        world.runUntilIdle();
        EXPECT_EQ(n, status == 0 ? 12u : 0u);
    }

    TDXTLV notices;
    notices.addTagWithData(0x28B, messageTlv({.code = 1, .flags = flagsOf(2, 1)}).data());
    notices.addTagWithData(0x28B, messageTlv({.code = 2, .flags = flagsOf(2, 1)}).data());
    world.script(0x821, {{0, notices.data(), 0}});
    TDXLAPIMsg::FriendList friends;
    TDXLAPIMsg::msgGetNewFriend([&](auto list, const TDXDataErrorPtr&) { friends = list; });
    world.runUntilIdle();
    ASSERT_TRUE(friends.has_value());
    ASSERT_EQ(friends->size(), 2u);
    EXPECT_EQ((*friends)[1]->msgCode, 2u);
    world.script(0x821, {{0, {}, 0}});
    TDXLAPIMsg::msgGetNewFriend([&](auto list, const TDXDataErrorPtr&) { friends = list; });
    world.runUntilIdle();
    EXPECT_FALSE(friends.has_value());

    TDXTLV ops;
    ops.addTagWithData(0x2B9, TDXBytes(16, 1));
    ops.addTagWithData(0x2B9, TDXBytes(16, 2));
    world.script(0x1014, {{0, ops.data(), 0}});
    auto award = TDXDataMsg::init();
    for (uint32_t opr : {3u, 1u}) {
        TDXLAPIMsg::OperatorList got = std::vector<TDXSharedBytes>{};
        TDXLAPIMsg::msgAwardOpr(award, opr, [&](auto list, const TDXDataErrorPtr&) { got = list; });
        world.runUntilIdle();
        EXPECT_EQ(got.has_value(), opr == 3) << opr;
        if (got) {
            EXPECT_EQ(got->size(), 2u);
        }
    }
}

TEST_F(MsgBox, FoodCommandsAnswerMinus100AndPostNothing) {
    std::vector<int32_t> statuses;
    auto keep = [&](const TDXDataErrorPtr& e) { statuses.push_back(e->errStatus); };
    TDXLAPIMsg::foodSendFish(1, 2, 3, keep);
    TDXLAPIMsg::foodRobFish(1, 2, 3, 4, 5, 6, keep);
    world.runUntilIdle();
    EXPECT_EQ(statuses, (std::vector<int32_t>{-100, -100}));
    EXPECT_TRUE(world.posted.empty());
}

TEST_F(MsgBox, MapPictureIsServedFromTheLocationCache) {
    EXPECT_EQ(TDXLAPIMsg::mapPicPath(116397128, 39916527),
              "/v3/staticmap?location=116.397128,39.916527&zoom=17&size=390*216&markers=mid,"
              "0xFF0000,A:116.397128,39.916527&key=");

    TDXLModeAddress::resetCache();
    pf::makeDirectories(TDXThemeConfig::path_Location());
    auto entry = std::make_shared<TDXLModeAddress>();
    entry->longitude = 116397128;
    entry->latitude = 39916527;
    ASSERT_TRUE(entry->saveImage("PNG"));
    entry->imgNameAddr = entry->imgNameNew();
    {
        std::lock_guard lock(TDXLModeAddress::cacheLock());
        TDXLModeAddress::loadAddress().push_back(entry);
    }
    std::optional<TDXBytes> got;
    TDXLAPIMsg::msgMapPic(116397128, 39916527, [&](auto bytes, auto) { got = bytes; });
    ASSERT_TRUE(got.has_value()) << "a cached picture is answered at once";
    EXPECT_EQ(std::string(got->begin(), got->end()), "PNG");
    TDXLModeAddress::resetCache();
}

TEST_F(MsgBox, PokerRequestsAndAnswers) {
    TDXLAPIMsg::pokerFinalWithSponsorCode(5, 0, nullptr);
    EXPECT_EQ(tagOrder(world.posted.back().tlv), std::vector<uint16_t>{0x30});
    TDXLAPIMsg::pokerContinueWithSponsorCode(5, 6, nullptr);
    EXPECT_EQ(world.posted.back().cmd, 0x172C);
    EXPECT_EQ(tagOrder(world.posted.back().tlv), (std::vector<uint16_t>{0x30, 0x800}));

    TDXTLV handAnswer;
    TDXBytes cards;
    for (uint8_t c = 1; c <= 13; ++c) cards.push_back(c);
    cards.push_back(2);
    handAnswer.addTagWithData(0x28B, cards);
    world.script(0x1729, {{0, handAnswer.data(), 0}});
    TDXLAPIMsg::TowerPtr hand;
    TDXLAPIMsg::pokerGetWithSponsorCode(5, 1000, [&](auto h, const TDXDataErrorPtr&) { hand = h; });
    world.runUntilIdle();
    ASSERT_NE(hand, nullptr);
    ASSERT_EQ(hand->mArrCards.size(), 13u);
    EXPECT_EQ(hand->mArrCards[12]->originalData, 13);
    TDXLAPIMsg::pokerPlayWithSponsorCode(5, 1000, *hand, nullptr);
    EXPECT_EQ(world.posted.back().cmd, 0x172A);
    EXPECT_EQ(*lastPosted().seekData(0x28B), cards) << "the hand goes back as it came";

    // A short hand reads its missing cards as zeros.
    TDXTLV shortAnswer;
    shortAnswer.addTagWithData(0x28B, TDXBytes{9, 9});
    auto shortHand = TDXData::initWithTlv<TDXDataTowerPoker>(&shortAnswer);
    EXPECT_EQ(shortHand->mArrCards.size(), 13u);
    EXPECT_EQ(shortHand->mArrCards[2]->originalData, 0);
    EXPECT_EQ(shortHand->specialType, 0);

    TDXTLV earlier;
    earlier.addTagWithLargeInt(0x800, 42);
    earlier.addTagWithLargeInt(0x290, 1000);
    earlier.addTagWithByte(0x2F0, 1);
    for (int32_t status : {527, 532}) {
        world.script(0x172F, {{status, earlier.data(), 0}});
        bool exists = false;
        uint64_t room = 7, start = 7;
        uint8_t canContinue = 7;
        TDXLAPIMsg::pokerInitWithRoomCode(3, [&](bool e, uint64_t r, uint64_t s, uint8_t, uint8_t c,
                                                 uint8_t, uint32_t, const TDXDataErrorPtr&) {
            exists = e;
            room = r;
            start = s;
            canContinue = c;
        });
        world.runUntilIdle();
        EXPECT_EQ(exists, status == 527);
        EXPECT_EQ(room, status == 527 ? 42u : 0u);
        EXPECT_EQ(start, status == 527 ? 1000u : 0u);
        EXPECT_EQ(canContinue, status == 527 ? 1 : 0);
    }

    TDXTLV started;
    started.addTagWithLargeInt(0x290, 1234);
    world.script(0x1727, {{0, started.data(), 0}});
    uint64_t start = 0;
    hand = std::make_shared<TDXDataTowerPoker>();
    TDXLAPIMsg::pokerStartWithRoomCode(3, [&](uint64_t s, auto h, const TDXDataErrorPtr&) {
        start = s;
        hand = h;
    });
    world.runUntilIdle();
    EXPECT_EQ(start, 1234u);
    EXPECT_EQ(hand, nullptr) << "an answer without a hand has no tower record";
}
