// Fish gifts from a zone: who is offered them, how a typed amount is read, and that a gift
// goes only to the people chosen in its own flow.
#include <gtest/gtest.h>

#include "client/core/TDXClientEnv.h"
#include "client/feeds/zone/TDXVCZone.h"
#include "client/foundation/TDXLModeChatMore.h"
#include "engine/bridge/TDEngineNames.h"
#include "tests/client/shell/ShellFixture.h"

namespace zone_fish {

constexpr uint64_t kMe = (uint64_t{1} << 39) | 7;
constexpr uint64_t kAnn = (uint64_t{1} << 39) | 5;
constexpr uint64_t kBo = (uint64_t{1} << 39) | 6;
constexpr uint16_t kTagPersons = 0x123;

TDXCircle postBy(uint64_t sender) {
    auto p = TDXDataMsgCircle::init();
    p->setCircleType(TDXDataMsgCircle::kCircleMain);
    p->msgSender = sender;
    p->msgCode = 0x7100 + sender;
    return p;
}

void commentBy(const TDXCircle& post, uint64_t sender) {
    auto c = TDXDataMsgCircle::init();
    c->setCircleType(TDXDataMsgCircle::kCircleComment);
    c->msgSender = sender;
    c->msgRelated = post->msgCode;
    c->msgCode = post->msgCode + sender + 1;
    post->appendSub(c);
}

class ZoneFishTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        TDXLoginAccount a;
        a.accountCode = kMe;
        TDXClientEnv::setLoginAccount(a);
        TDXClientEnv::setOffline(false);
        zone = std::make_shared<TDXVCZone>();
        zone->account = a;
        fish.fishType = 550;
        fish.fishWeight = 5;
        fish.fishWeightMax = 100;
    }
    std::vector<std::string> texts(const std::vector<TDXVCZone::MoreEntry>& entries) {
        std::vector<std::string> out;
        for (auto& e : entries) out.push_back(e.text);
        return out;
    }
    // The receivers of the last fish gift sent.
    std::vector<uint64_t> sentTo() {
        settle();
        auto* sent = engine->last(_Cmd_Weel_SendFish);
        if (!sent) return {};
        TDXTLV t(sent->tlv);
        auto bytes = t.seekData(kTagPersons).value_or(TDXBytes());
        std::vector<uint64_t> out;
        for (size_t i = 0; i + 8 <= bytes.size(); i += 8) {
            uint64_t v = 0;
            for (int k = 0; k < 8; ++k) v |= uint64_t{bytes[i + k]} << (8 * k);
            out.push_back(v);
        }
        return out;
    }
    std::shared_ptr<TDXVCZone> zone;
    TDXLModeChatMoreFish fish;
};

TEST_F(ZoneFishTest, ThePanelOffersFishOnlyForOwnPostsWithReactions) {
    using V = std::vector<std::string>;
    auto theirs = postBy(kAnn);
    commentBy(theirs, kBo);
    EXPECT_EQ(texts(zone->sendFishMoreArr(theirs)), V{"删除"});
    auto mine = postBy(kMe);
    EXPECT_EQ(texts(zone->sendFishMoreArr(mine)), V{"删除"}) << "no one reacted";
    commentBy(mine, kMe);
    EXPECT_EQ(texts(zone->sendFishMoreArr(mine)), V{"删除"}) << "the user's own comment";
    commentBy(mine, kAnn);
    EXPECT_EQ(texts(zone->sendFishMoreArr(mine)), (V{"送鱼", "删除"}));
    EXPECT_EQ(zone->sendFishArr, std::vector<uint64_t>{kAnn});
    zone->zoneType = TDXDataMsgCircle::kZoneWork;
    EXPECT_EQ(texts(zone->sendFishMoreArr(mine)), V{"删除"});
}

TEST_F(ZoneFishTest, AnAmountIsAWholeNumberCheckedBeforeItIsNarrowed) {
    struct Case {
        const char* text;
        std::optional<uint32_t> grams;
    } cases[] = {{"10", 10},
                 {"4294967295", 4294967295u},
                 {"4294967306", std::nullopt},
                 {"0", std::nullopt},
                 {"", std::nullopt},
                 {"-5", std::nullopt},
                 {"12g", std::nullopt},
                 {"99999999999999999999999", std::nullopt}};
    for (auto& c : cases) EXPECT_EQ(TDXVCZone::parseFishWeight(c.text), c.grams) << c.text;

    zone->sendFishReceivers(postBy(kAnn));
    for (const char* refused : {"4294967306", "4", "101", "-5", "0", "abc"})
        EXPECT_FALSE(zone->sendFishAmount(refused, fish)) << refused;
    settle();
    EXPECT_EQ(engine->count(_Cmd_Weel_SendFish), 0u) << "nothing wraps round to a small gift";
    for (const char* sent : {"5", "100"}) EXPECT_TRUE(zone->sendFishAmount(sent, fish)) << sent;
    settle();
    EXPECT_EQ(engine->count(_Cmd_Weel_SendFish), 2u);
}

TEST_F(ZoneFishTest, AGiftGoesOnlyToThePeopleChosenInItsFlow) {
    zone->sendFishReceivers(postBy(kAnn));
    ASSERT_TRUE(zone->sendFishAmount("10", fish));
    EXPECT_EQ(sentTo(), std::vector<uint64_t>{kAnn})
        << "a gift on another's post goes to its author";

    // On the user's own post the earlier author is not reused: nothing goes out until chosen.
    auto mine = postBy(kMe);
    zone->sendFishReceivers(mine);
    EXPECT_FALSE(zone->sendFishAmount("10", fish));
    settle();
    EXPECT_EQ(engine->count(_Cmd_Weel_SendFish), 1u);
    zone->selSendFishCodes({kBo, kAnn});
    ASSERT_TRUE(zone->sendFishAmount("10", fish));
    EXPECT_EQ(sentTo(), (std::vector<uint64_t>{kBo, kAnn}));
}

}  // namespace zone_fish
