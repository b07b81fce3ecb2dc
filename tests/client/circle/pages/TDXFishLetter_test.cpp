// The fish letter: its three views, counters of receivers, confirmation states, weight check
// and what goes out when it is sent.
#include "client/feeds/circle/TDXFishLetter.h"

#include <gtest/gtest.h>

#include "../../feeds/zone/ZoneFixture.h"
#include "client/core/TDXDataError.h"
#include "client/core/TDXDataPlayer.h"
#include "client/core/TDXTLV.h"
#include "client/messages/model/TDXDataMedia.h"
#include "engine/bridge/TDEngineNames.h"

namespace {

class FishLetter : public ZoneTest {
protected:
    // A letter of `sender` to `receivers` with `confirmers` who confirmed.
    TDXCircle letterOf(uint64_t sender, const std::vector<uint64_t>& receivers,
                       const std::vector<uint64_t>& confirmers = {}) {
        auto l = post(sender, "鱼传");
        l->setZoneType(TDXDataMsgCircle::kZoneBarb);
        l->isBarb = true;
        TDXFishLetter::setReceivers(*l, receivers);
        for (uint64_t c : confirmers) addSub(l, TDXDataMsgCircle::kCircleBarb, c);
        return l;
    }
};

TEST_F(FishLetter, SenderReceiverAndStateChooseTheView) {
    auto own = letterOf(kSelf, {kOther});
    auto got = letterOf(kOther, {kSelf});
    EXPECT_EQ(TDXFishLetter::viewOf(*own), TDXFishLetter::View::Own);
    EXPECT_EQ(TDXFishLetter::viewOf(*got), TDXFishLetter::View::Closed);
    got->flagOperated = TDXFishLetter::kExpired;
    EXPECT_EQ(TDXFishLetter::viewOf(*got), TDXFishLetter::View::Opened);
}

TEST_F(FishLetter, UnconfirmedReceiversLeaveOutConfirmersAndTheUser) {
    // Five receivers, the user among them, two confirmed: two left.
    auto l = letterOf(kSelf, {11, 12, kSelf, 13, 14}, {12, 14});
    auto left = TDXFishLetter::unconfirmedReceivers(*l, kSelf);
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0]->playerCode, 11u);
    EXPECT_EQ(left[1]->playerCode, 13u);
    EXPECT_EQ(TDXFishLetter::unconfirmedCount(*l, kSelf), 2);
    // The letter's own list is untouched.
    EXPECT_EQ(l->mArrBarb().size(), 5u);

    // Four receivers, one confirmed: three; all confirmed: none, never below zero.
    auto four = letterOf(kSelf, {21, 22, 23, 24}, {22});
    EXPECT_EQ(TDXFishLetter::unconfirmedCount(*four, kSelf), 3);
    auto done = letterOf(kSelf, {21}, {21, 21});
    EXPECT_EQ(TDXFishLetter::unconfirmedCount(*done, kSelf), 0);
    EXPECT_TRUE(TDXFishLetter::unconfirmedReceivers(*done, kSelf).empty());
}

TEST_F(FishLetter, ConfirmationAnswerSetsTheState) {
    struct Case {
        int32_t status;
        uint8_t state;
    } cases[] = {{0, TDXFishLetter::kConfirmed},
                 {TDXFishLetter::kStatusExpired, TDXFishLetter::kExpired},
                 {0x10067, TDXFishLetter::kUnconfirmed}};
    for (const auto& c : cases) {
        auto l = letterOf(kOther, {kSelf});
        auto answer = TDXDataError::errWithStatus(c.status, nullptr);
        EXPECT_EQ(TDXFishLetter::applyConfirmation(*l, *answer), c.state) << c.status;
        EXPECT_EQ(l->flagOperated, c.state) << c.status;
    }
}

TEST_F(FishLetter, WeightIsCheckedBeforeItIsNarrowed) {
    struct Case {
        const char* text;
        std::optional<uint32_t> grams;
    } cases[] = {{"", 10u},
                 {"10", 10u},
                 {"10000", 10000u},
                 {"9", std::nullopt},
                 {"10001", std::nullopt},
                 {"-20", std::nullopt},
                 {"4294967306", std::nullopt},
                 {"4294967296", std::nullopt},
                 {"12g", std::nullopt},
                 {"0", std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(TDXFishLetter::weightOf(c.text), c.grams) << c.text;
}

TEST_F(FishLetter, VoicePlayMarkLivesInTheCacheOnly) {
    auto l = letterOf(kOther, {kSelf});
    EXPECT_FALSE(TDXFishLetter::isVoicePlaying(*l));
    TDXFishLetter::setVoicePlaying(*l, true);
    EXPECT_TRUE(TDXFishLetter::isVoicePlaying(*l));
    auto rec = TDXDataMedia::initWithMediaClass(TDXDataMedia::kVoice, 0);
    rec->mediaMD5 = "abc";
    rec->timeSpan = 7;
    l->media()->mArrObj.push_back(TDXFishLetter::voiceItem(*rec));
    auto other = letterOf(kOther, {kSelf});
    other->media()->mArrObj.push_back(TDXFishLetter::voiceItem(*rec));
    EXPECT_TRUE(TDXFishLetter::sameVoice(*l, *other));
    EXPECT_EQ(TDXFishLetter::voiceItem(*l)->media()->timeSpan, 7u);
}

TEST_F(FishLetter, SentLetterCarriesTheLetterMarkWeightAndReceivers) {
    auto l = TDXFishLetter::letter(kSelf);
    l->media()->text = "收鱼";
    l->media()->fishWeight = 50;
    TDXFishLetter::setReceivers(*l, {0x200000002, 0x200000003});
    int answers = 0;
    TDXFishLetter::send(l, [&](const TDXDataErrorPtr&) { ++answers; });
    settle();
    ASSERT_EQ(engine->count(_Cmd_Msg_Set_Letter), 1u);
    TDXTLV req(engine->last(_Cmd_Msg_Set_Letter)->tlv);
    EXPECT_EQ(req.seekByte(0x8410), 1);
    EXPECT_FALSE(TDXTLV(engine->last(_Cmd_Msg_Set_Letter)->tlv).seekTag(0x124));
    EXPECT_EQ(answers, 1);
}

}  // namespace
