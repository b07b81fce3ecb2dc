#include <gtest/gtest.h>

#include "MsgFixture.h"
#include "client/core/TDXDataPlayer.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewBinding.h"
#include "client/messages/model/TDXDataCircleRecords.h"
#include "client/messages/model/TDXDataMediaTag.h"
#include "client/messages/model/TDXDataMsg.h"
#include "client/messages/model/TDXMsgEventRecords.h"
#include "engine/bridge/TDEngineNames.h"

namespace {

TDXBytes circleLe(std::initializer_list<std::pair<uint64_t, int>> fields) {
    TDXBytes b;
    for (auto [v, n] : fields)
        for (int k = 0; k < n; ++k) b.push_back(static_cast<uint8_t>(v >> (8 * k)));
    return b;
}

TDXTLV asRecord(const TDXBytes& record) {
    TDXTLV t;
    t.addTagWithData(0x28B, record);
    return t;
}

// The flag word of a feed record: class, type, circle bits 6-7, zone bits 19-21, letter bit 8.
uint64_t circleFlags(uint8_t cls, uint8_t type, uint8_t circle, uint8_t zone, bool barb = false) {
    return flagsOf(
        cls, type,
        (uint64_t{circle & 3u} << 6) | (uint64_t{zone & 7u} << 19) | (barb ? uint64_t{1} << 8 : 0));
}

TDXCircle circleRecord(uint64_t flags, const TDXTLV& ext = TDXTLV(), uint64_t code = 0x1000,
                       uint64_t sender = 0x70, uint64_t receiver = 0) {
    TDXTLV t = messageTlv(
        {.code = code, .flags = flags, .receiver = receiver, .sender = sender, .from = 0x99}, ext);
    return TDXDataMsgCircle::initWithTlv(&t);
}

// The 56-byte action record.
TDXBytes actionRecord(uint64_t related, uint32_t flags, uint64_t sender, uint64_t code,
                      uint32_t value, uint32_t status = 0, uint64_t sendID = 0, uint64_t from = 0) {
    return circleLe({{related, 8},
                     {flags, 4},
                     {0, 4},
                     {sender, 8},
                     {code, 8},
                     {value, 4},
                     {status, 4},
                     {sendID, 8},
                     {from, 8}});
}

std::shared_ptr<TDXDataMsgCircleAction> like(uint64_t sender, uint64_t code, uint32_t count = 1) {
    TDXTLV t = asRecord(actionRecord(0x1000, count << 12, sender, code, 0));
    return TDXDataMsgCircleAction::initWithTlv(&t);
}

// The plain words of a text, without the parts that name elements.
std::string circleWords(const std::shared_ptr<TDXDataText>& t) {
    std::string s;
    if (!t) return s;
    for (auto& p : t->array)
        if (p->code == 0) s += p->textShow();
    return s;
}

std::vector<uint64_t> sendersOf(const std::vector<TDXCircle>& list) {
    std::vector<uint64_t> out;
    for (auto& r : list) out.push_back(r->msgSender);
    return out;
}

}  // namespace

using Circle = MsgTest;

TEST_F(Circle, ActionRecordsReadTheirFlagAndValueWords) {
    struct Case {
        uint32_t flags, value;
        uint64_t code;
        uint8_t circleType;
        uint32_t attrib, count, actValue;
        bool isDel;
        uint8_t operated, zone;
        bool barb;
        uint32_t second, micro;
    };
    const Case cases[] = {
        {0x5402, 0, 9, 11, 0, 5, 0, true, 1, 0, false, 9, 0},
        {0x0800 | (2 << 1), 0, 9, 12, 0, 0, 0, false, 0, 0, false, 9, 0},
        {3 << 8, 0x0B000007, 9, 10, 3, 0, 7, false, 1, 3, true, 9, 0},
        {30 << 1, 0x0400FFFF, 0x000000025F000000, 40, 0, 0, 0xFFFF, false, 1, 4, false, 0x5F000000,
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.flags << "/" << c.value);
        TDXTLV t = asRecord(actionRecord(0x55, c.flags, 0x66, c.code, c.value, 0x1000, 0x77, 0x88));
        auto a = TDXDataMsgCircleAction::initWithTlv(&t);
        EXPECT_EQ(a->circleType, c.circleType);
        EXPECT_EQ(a->actAttrib, c.attrib);
        EXPECT_EQ(a->actCount, c.count);
        EXPECT_EQ(a->actValue, c.actValue);
        EXPECT_EQ(a->isDel, c.isDel);
        EXPECT_EQ(a->flagOperated, c.operated);
        EXPECT_EQ(a->zoneType, c.zone);
        EXPECT_EQ(a->isBarb, c.barb);
        EXPECT_EQ(a->media()->timeSecond, c.second);
        EXPECT_EQ(a->media()->timeMicro, c.micro);
        EXPECT_EQ(a->msgRelated, 0x55u);
        EXPECT_EQ(a->msgSender, 0x66u);
        EXPECT_EQ(a->msgCode, c.code);
        EXPECT_EQ(a->msgStatus, 0x1000u);
        EXPECT_EQ(a->msgSendID, 0x77u);
        EXPECT_EQ(a->msgFrom, 0x88u);
    }

    // A record cut short reads the missing fields as zeros.
    TDXBytes cut = actionRecord(0x55, 0x5402, 0x66, 9, 0x0B000007, 0x1000, 0x77, 0x88);
    cut.resize(34);
    TDXTLV t = asRecord(cut);
    auto a = TDXDataMsgCircleAction::initWithTlv(&t);
    EXPECT_EQ(a->actCount, 5u);
    EXPECT_EQ(a->actValue, 7u);
    EXPECT_EQ(a->zoneType, 0) << "the zone bits lie past the end";
    EXPECT_EQ(a->msgStatus, 0u);
    EXPECT_EQ(a->msgFrom, 0u);

    // Without a record only the stored TLV changes.
    TDXTLV none;
    none.addTagWithInt(0x30, 1);
    a->updateWithTlv(&none);
    EXPECT_EQ(a->actCount, 5u);
    EXPECT_EQ(a->msgRelated, 0x55u);
    EXPECT_EQ(a->tlvData->data(), none.data());
}

TEST_F(Circle, ActionRequestNamesItsKindZoneAndGift) {
    struct Case {
        uint8_t circleType, zone;
        int kind;  // -1: no kind tag
    };
    const Case cases[] = {{10, 0, 0}, {11, 1, 1}, {21, 3, 1}, {30, 2, 10}, {9, 0, -1}, {10, 20, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.circleType) << " in zone " << int(c.zone));
        auto a = TDXData::init<TDXDataMsgCircleAction>();
        a->circleType = c.circleType;
        a->zoneType = c.zone;
        a->msgRelated = 0x1234;
        a->actCount = 1;
        a->msgFrom = 0x99;
        a->gift = std::make_shared<TDXDataGift>();
        a->gift->giftCode = 0xC0B;
        auto req = a->getSendMsg();
        EXPECT_EQ(req->cmd(), uint32_t{_Cmd_Msg_Set_Rank_Action});
        EXPECT_EQ(req->seekTag(0x2A6), c.kind >= 0);
        if (c.kind >= 0) {
            EXPECT_EQ(req->seekByte(0x2A6), c.kind);
        }
        EXPECT_EQ(req->seekLargeInt(0x8903), 0x1234u);
        EXPECT_EQ(req->seekInt(0x29D), 1u);
        EXPECT_EQ(req->seekLargeInt(0x800A), 0x99u);
        EXPECT_EQ(req->seekLargeInt(0x8902), a->msgSendID);
        EXPECT_EQ(req->seekTag(0x8410), c.zone == 20);
        EXPECT_EQ(req->seekTag(0x124), c.zone != 20);
        EXPECT_EQ(req->seekLargeInt(0x30), c.circleType == 11 ? 0xC0Bu : 0u);

        const uint64_t first = a->msgSendID;
        auto again = a->getSendMsg();
        EXPECT_GT(again->seekLargeInt(0x8902), first) << "a resend carries a new identifier";
    }
}

TEST_F(Circle, OperatorEntriesReadTheTimeFromBitsOneToThirtyOne) {
    auto op =
        TDXDataOperator::initWithData(circleLe({{0x11, 8}, {0x00000000B8000001ull, 8}, {0x33, 8}}));
    EXPECT_EQ(op->operatorCode, 0x11u);
    EXPECT_EQ(op->time, 0x5C000000u);
    EXPECT_EQ(op->playerCode, 0x33u);
    auto cut = TDXDataOperator::initWithData(circleLe({{0x11, 8}, {0x10, 4}}));
    EXPECT_EQ(cut->time, 8u);
    EXPECT_EQ(cut->playerCode, 0u) << "missing bytes read as zero";
}

// A post as the composer builds it comes back from its send encoding with the same feed fields.
TEST_F(Circle, PostsRoundTripThroughTheirSendEncoding) {
    struct Case {
        const char* name;
        uint8_t zone, circle;
        uint64_t receiver, entity;
        std::vector<uint64_t> letterTo;
        bool share;
    };
    const Case cases[] = {
        {"friends' post", 0, 1, 0, 0, {}, false},
        {"comment with receiver", 0, 3, 0x71, 0, {}, false},
        {"comment without receiver", 3, 3, 0, 0, {}, false},
        {"work post", 2, 1, 0, 0xE1, {}, true},
        {"fish letter", 20, 1, 0, 0, {0x71, 0x72}, false},
        {"fish letter of an organisation", 20, 1, 0, 0xE2, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto post = TDXDataMsgCircle::init();
        post->media()->setMediaClass(TDXDataMedia::kText);
        post->media()->text = "钓到了";
        post->setCircleType(c.circle);
        post->zoneType = c.zone;
        post->msgReceiver = c.receiver;
        post->msgFrom = 0x99;
        post->isShareWechat = c.share;
        post->missionDistance = "3km";
        post->media()->setEntityCode(c.entity);
        post->media()->fishWeight = 500;
        for (uint64_t code : c.letterTo) {
            auto p = std::make_shared<TDXDataPlayer>();
            p->playerCode = code;
            post->mArrBarb().push_back(p);
        }

        auto req = post->getSendMsg();
        EXPECT_EQ(req->cmd(), uint32_t{_Cmd_Msg_Set_Letter});
        EXPECT_EQ(req->seekInt(0x890B), c.circle);
        EXPECT_EQ(req->seekByte(0x2AE), c.share ? 1 : 0);
        EXPECT_EQ(req->seekTag(0x7C), c.circle == 3 && c.receiver != 0);
        EXPECT_EQ(req->seekTag(0x124), c.zone != 20);
        EXPECT_EQ(req->seekByte(0x8410), c.zone == 20 ? 1 : 0);

        TDXTLV ext(req->seekData(0x8908).value_or(TDXBytes{}));
        EXPECT_EQ(ext.seekString(0x30B), c.share ? "3km" : "");
        EXPECT_EQ(ext.seekTag(0x840D), c.zone == 2 || (c.zone == 20 && c.entity != 0));
        EXPECT_EQ(ext.seekTag(0x2BA), c.zone == 20);

        // The engine stores the extension behind the header whose flags carry circle and zone.
        auto back = circleRecord(circleFlags(100, post->msgType, c.circle, c.zone, c.zone == 20),
                                 ext, 0x1000, 0x70, c.receiver);
        EXPECT_EQ(back->circleType, c.circle);
        EXPECT_EQ(back->zoneType, c.zone);
        EXPECT_EQ(back->isBarb, c.zone == 20);
        EXPECT_EQ(back->media()->text, "钓到了");
        if (c.zone == 2) {
            EXPECT_EQ(back->media()->entityCode(), c.entity);
        }
        if (c.zone == 20) {
            EXPECT_EQ(back->media()->fishWeight, 500u);
            std::vector<uint64_t> to;
            for (auto& p : back->mArrBarb()) to.push_back(p->playerCode);
            EXPECT_EQ(to, c.letterTo);
        }
    }
}

TEST_F(Circle, RecordTakesCircleAndZoneFromItsFlagsWithoutTouchingItsKind) {
    auto letter = circleRecord(circleFlags(19, 33, 1, 5, true));
    EXPECT_EQ(letter->zoneType, 20) << "the letter bit wins over the zone bits";
    EXPECT_TRUE(letter->isBarb);

    auto comment = circleRecord(circleFlags(7, 33, 3, 0));
    EXPECT_EQ(comment->circleType, 3);
    EXPECT_EQ(comment->msgClass, 7) << "a parsed circle type leaves the class alone";
    EXPECT_EQ(comment->msgType, 33);

    TDXTLV indexed;
    indexed.addTagWithByte(0x287, 4);
    EXPECT_EQ(circleRecord(circleFlags(100, 32, 1, 0), indexed)->msgCircleIndex, 4u);
    EXPECT_EQ(circleRecord(circleFlags(100, 37, 2, 0), indexed)->msgCircleIndex, 0u);

    struct Case {
        uint8_t type, cls, msgType;
    };
    for (auto c :
         {Case{1, 100, 32}, Case{2, 100, 37}, Case{3, 100, 36}, Case{17, 7, 33}, Case{30, 7, 33}}) {
        auto r = circleRecord(circleFlags(7, 33, 0, 0));
        r->setCircleType(c.type);
        EXPECT_EQ(r->msgClass, c.cls) << int(c.type);
        EXPECT_EQ(r->msgType, c.msgType) << int(c.type);
    }

    // The post's zone reaches its picture items.
    TDXTLV ext;
    TDXTLV item;
    item.addTagWithData(0x8408, mediaRecord(1, 1, 0, 0, 10, 20, 20));
    ext.addTagWithData(0x8408, item.data());
    ext.addTagWithData(0x8408, item.data());
    TDXTLV t = messageTlv({.code = 5, .flags = circleFlags(100, 32, 1, 0)}, ext);
    t.addTagWithByte(0x8900, TDXDataMedia::kComposite);
    auto post = TDXDataMsgCircle::initWithTlv(&t);
    auto pictures = post->getMediaArrayWithClass(TDXDataMedia::kPicture);
    ASSERT_TRUE(pictures);
    ASSERT_EQ(pictures->size(), 2u);
    post->setZoneType(3);
    for (auto& p : *pictures) EXPECT_EQ(p->zoneType, 3);
    EXPECT_EQ(post->getMediaArrayWithClass(TDXDataMedia::kVideo)->size(), 0u);
    EXPECT_FALSE(circleRecord(circleFlags(100, 32, 1, 0))->getMediaArrayWithClass(1))
        << "a post without items has no list at all";
}

TEST_F(Circle, FishGiftPostSaysWhatWasGiven) {
    auto bare = circleRecord(circleFlags(16, 32, 1, 0), TDXTLV(), 0x1000, 0x70, 0x71);
    EXPECT_EQ(bare->circleType, 17);
    ASSERT_TRUE(bare->media()->fishDesc);
    EXPECT_EQ(circleWords(bare->media()->fishDesc), "送给一条0克的");

    TDXTLV details;
    details.addTagWithInt(0x2C6, 250);
    details.addTagWithInt(0x2C2, 3);
    details.addTagWithString(0x292, "大鱼");
    TDXTLV ext;
    ext.addTagWithData(0x304, details.data());
    auto gift = circleRecord(circleFlags(16, 32, 1, 0), ext, 0x1000, 0x70, 0x71);
    EXPECT_EQ(gift->media()->fishWeight, 250u);
    EXPECT_EQ(gift->media()->fishType, 3u);
    EXPECT_EQ(gift->media()->text, "大鱼");
    ASSERT_TRUE(gift->media()->fishDesc);
    EXPECT_EQ(circleWords(gift->media()->fishDesc), "送给一条250克的");
    EXPECT_EQ(gift->media()->fishDesc->array[1]->code, 0x71u) << "the receiver is named";
}

TEST_F(Circle, HistoryEntriesBecomePlaceholdersOnlyWithoutPostOrRecords) {
    // Placeholder: code with seconds and micros, flags zone 2 and pinned, create time, marks.
    const uint64_t code = (uint64_t{7} << 32) | 0x5F000000;
    TDXBytes dummy = circleLe({{code, 8},
                               {(2u << 2) | (1u << 6) | (1u << 11) | (9u << 12), 4},
                               {0, 4},
                               {0x5E000000, 4},
                               {0, 4},
                               {100, 8},
                               {200, 8},
                               {0, 8},
                               {0x99, 8}});
    TDXTLV entry;
    entry.addTagWithData(0x2B8, dummy);
    auto ph = TDXDataMsgCircle::initWithHistory(entry, 0);
    EXPECT_TRUE(ph->isDummy());
    EXPECT_TRUE(ph->hasNew());
    EXPECT_TRUE(ph->isTop);
    EXPECT_EQ(ph->isPhoto, 1u);
    EXPECT_EQ(ph->timeMini, 9u);
    EXPECT_EQ(ph->timeCreate, 0x5E000000u);
    EXPECT_EQ(ph->msgFrom, 0x99u);
    EXPECT_EQ(ph->zoneType, 0) << "the caller's zone wins over the placeholder's";
    EXPECT_EQ(ph->media()->timeSecond, 0x5F000000u);
    EXPECT_EQ(ph->media()->timeMicro, 7u);

    auto older = TDXDataMsgCircle::init();
    older->updateWithDummyMsg(*ph);
    EXPECT_EQ(older->timeStart, 100u);
    EXPECT_EQ(older->timeEnd, 200u);

    // With the post or any record the entry is a post.
    TDXTLV withPost = entry;
    TDXBytes rec =
        messageTlv({.code = 0x77, .flags = circleFlags(18, 38, 1, 2)}).seekData(0x28B).value();
    withPost.addTagWithData(0x2B9, rec);
    auto post = TDXDataMsgCircle::initWithHistory(withPost, 2);
    EXPECT_FALSE(post->isDummy());
    EXPECT_EQ(post->msgCode, 0x77u);
    EXPECT_EQ(post->media()->timeSecond, 0x5E000000u) << "a daily diary shows its create time";
    EXPECT_EQ(post->media()->timeMicro, 9u);

    TDXTLV withActions = entry;
    TDXTLV actions;
    actions.addTagWithData(0x28B, actionRecord(code, 1u << 12, 0x70, 0x500, 0));
    withActions.addTagWithData(0x2E2, actions.data());
    withActions.addTagWithInt(0x294, 1);
    auto liked = TDXDataMsgCircle::initWithHistory(withActions, 0);
    EXPECT_FALSE(liked->isDummy());
    EXPECT_TRUE(liked->isFriend);
    ASSERT_TRUE(liked->getSubArrayWithType(10));
    EXPECT_EQ(liked->getSubArrayWithType(10)->size(), 1u);

    // Short or missing placeholders read zeros or keep the defaults.
    TDXTLV shortEntry;
    shortEntry.addTagWithData(0x28B, circleLe({{code, 8}, {1u << 6, 2}}));
    auto cut = TDXDataMsgCircle::initWithHistory(shortEntry, 0);
    EXPECT_TRUE(cut->isTop);
    EXPECT_EQ(cut->msgFrom, 0u);
    auto empty = TDXDataMsgCircle::initWithDummy(TDXTLV());
    EXPECT_EQ(empty->msgCode, 0u);
    EXPECT_EQ(empty->circleType, 1);
}

TEST_F(Circle, TidePostTurnsItsRecordsIntoMergedWaves) {
    const uint64_t code = 0xAB00000001;
    // Tide flags with bit 1 clear: a tide that may be robbed, level 2.
    TDXBytes dummy = circleLe({{code, 8},
                               {0, 4},
                               {0, 4},
                               {0x5F000000, 4},
                               {0, 4},
                               {1, 8},
                               {1, 8},
                               {0, 8},
                               {(1u << 2) | (2u << 8), 4},
                               {0, 4},
                               {0x99, 8},
                               {0x5A, 8}});
    auto wave = [](uint16_t type, uint64_t sender, uint32_t time) {
        return circleLe(
            {{0xE0, 8}, {uint32_t{type} << 6 | (3u << 16), 4}, {time, 4}, {sender, 8}, {0x44, 8}});
    };
    TDXTLV subs;
    subs.addTagWithData(0x28B, wave(17, 0x71, 10));
    subs.addTagWithData(0x28B, wave(17, 0x72, 11));
    subs.addTagWithData(0x28B, wave(22, 0x73, 12));
    subs.addTagWithData(0x28B, wave(25, 0x74, 13));
    TDXTLV actions;
    actions.addTagWithData(0x28B, actionRecord(code, 1u << 12, 0x70, 0x500, 0));
    TDXTLV entry;
    entry.addTagWithData(0x2B8, dummy);
    entry.addTagWithData(
        0x2B9,
        messageTlv({.code = 0x66, .flags = circleFlags(6, 32, 1, 1)}).seekData(0x28B).value());
    entry.addTagWithData(0x2E1, subs.data());
    entry.addTagWithData(0x2E2, actions.data());

    auto tide = TDXDataMsgCircle::initWithHistory(entry, 1);
    EXPECT_TRUE(tide->isTide);
    EXPECT_TRUE(tide->tideCanRob);
    EXPECT_EQ(tide->tideLevel, 2u);
    EXPECT_FALSE(tide->isDummy());
    EXPECT_EQ(tide->msgCode, code) << "the post record of a tide is not read";
    EXPECT_EQ(tide->msgSender, 0x99u);
    EXPECT_EQ(tide->media()->paperCode(), 0x5Au);
    EXPECT_FALSE(tide->getSubArrayWithType(10)) << "a tide's actions are not read";
    ASSERT_TRUE(tide->txtSeal);
    EXPECT_EQ(tide->txtSeal->array.at(0)->code, code);

    auto waves = tide->getSubArrayWithType(30);
    ASSERT_TRUE(waves);
    ASSERT_EQ(waves->size(), 1u) << "one record per wave type; locks never arrive";
    auto& w = waves->front();
    EXPECT_EQ(w->waveType, 17);
    EXPECT_EQ(w->waveFishCount, 3u);
    EXPECT_EQ(w->waveCountHistory, 2u);
    EXPECT_EQ(w->waveCount, 1u);
    ASSERT_TRUE(w->waveTxt);
    ASSERT_EQ(w->waveTxt->array.size(), 4u);
    EXPECT_EQ(w->waveTxt->array[0]->code, 0x71u);
    EXPECT_EQ(w->waveTxt->array[1]->textShow(), "、");
    EXPECT_EQ(w->waveTxt->array[2]->code, 0x72u);

    auto notices = tide->getSubNotice();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0]->circleType, 31);
    EXPECT_EQ(notices[0]->msgSender, 0x73u) << "a tide result names the wave's sender";
    EXPECT_EQ(notices[0]->media()->timeSecond, 12u);
}

TEST_F(Circle, SubRecordsAreFiledReplacedCountedAndRemoved) {
    auto post = circleRecord(circleFlags(100, 32, 1, 0));
    post->isChangedAction = post->isChangedComment = post->isChangedExpand = false;

    post->appendSub(like(0x71, 0x501, 2));
    post->appendSub(like(0x72, 0x502));
    post->appendSub(like(0x71, 0x503));
    auto likes = post->getSubArrayWithType(10);
    ASSERT_TRUE(likes);
    ASSERT_EQ(likes->size(), 2u) << "a second like of one person is counted, not added";
    EXPECT_EQ(sendersOf(*likes), (std::vector<uint64_t>{0x72, 0x71})) << "by time";
    EXPECT_EQ(likes->at(1)->actCount, 3u);
    EXPECT_EQ(likes->at(1)->msgCode, 0x503u) << "it takes the newer record's fields";
    EXPECT_TRUE(post->isChangedAction);
    EXPECT_TRUE(post->isChangedExpand);
    EXPECT_FALSE(post->isChangedComment);

    TDXTLV first;
    first.addTagWithInt(0x8904, 0x100);
    TDXTLV edited;
    edited.addTagWithInt(0x8904, 0x1000);
    post->appendSub(circleRecord(circleFlags(100, 36, 3, 0), first, 0x601, 0x71));
    post->appendSub(circleRecord(circleFlags(100, 36, 3, 0), edited, 0x601, 0x71));
    post->appendSub(circleRecord(circleFlags(100, 36, 3, 0), first, 0x602, 0x72));
    auto comments = post->getSubArrayWithType(3);
    ASSERT_EQ(comments->size(), 2u) << "the same comment pushed twice is kept once";
    EXPECT_EQ(comments->at(0)->msgStatus, 0x1000u) << "updated in place";
    EXPECT_TRUE(post->isChangedComment);

    // A revoke names the code it takes back; a deletion is the record itself.
    TDXTLV revoke;
    revoke.addTagWithLargeInt(0x840E, 0x602);
    post->appendSub(circleRecord(circleFlags(100, 2, 3, 0), revoke, 0x700, 0x72));
    EXPECT_EQ(post->getSubArrayWithType(3)->size(), 1u);
    auto gone = circleRecord(circleFlags(100, 36, 3, 0), first, 0x601, 0x71);
    gone->isDel = true;
    post->appendSub(gone);
    EXPECT_FALSE(post->getSubArrayWithType(3)) << "the group stays, empty, and reads as none";
    ASSERT_EQ(post->mArrSubs.size(), 2u);

    // Removing the record that heads a group keeps the group's other records.
    auto unlike = like(0x71, 0x503);
    unlike->isDel = true;
    post->appendSub(unlike);
    ASSERT_TRUE(post->getSubArrayWithType(10));
    EXPECT_EQ(sendersOf(*post->getSubArrayWithType(10)), std::vector<uint64_t>{0x72});

    post->appendSub(TDXDataMsgCircle::init());
    post->appendSub(std::make_shared<TDXDataGift>());
    EXPECT_EQ(post->mArrSubs.size(), 2u) << "main posts and other records are ignored";
    EXPECT_TRUE(post->getSubNotice().empty());
    EXPECT_TRUE(post->getSubAssit(true).empty());
    EXPECT_EQ(post->getSubAssit(false).size(), 1u);
}

TEST_F(Circle, FinishedMissionAddsRewardGroupsThatReplaceTakenNotices) {
    TDXTLV ext;
    ext.addTagWithLargeInt(0x840D, 0xE1);
    auto post = circleRecord(circleFlags(18, 43, 1, 2), ext);
    ASSERT_EQ(post->workMainType, 8);
    post->appendSub(circleRecord(circleFlags(18, 44, 0, 2), ext, 0x601, 0x71));
    EXPECT_EQ(post->getSubNotice().size(), 1u) << "taken notices until the mission is done";

    auto done = circleRecord(circleFlags(18, 45, 0, 2), ext, 0x602, 0x70);
    ASSERT_EQ(done->circleType, 25);
    done->mArrGamer.clear();
    for (uint64_t p : {0x81, 0x82, 0x83}) {
        auto g = std::make_shared<TDXDataWorkMissionGamer>();
        g->gamerPlayer = p;
        g->gamerScore = 5;
        done->mArrGamer.push_back(g);
    }
    for (uint64_t p : {0x91, 0x92}) {
        auto n = std::make_shared<TDXDataWorkMissionMemo>();
        n->memoPlayer = p;
        n->memoStrLesson = "extra";
        done->mArrTaskMemo.push_back(n);
    }
    post->appendSub(done);

    TDXCircle reward, extra;
    for (auto& g : post->mArrSubs) {
        if (g->circleType == 26) reward = g;
        if (g->circleType == 27) extra = g;
    }
    ASSERT_TRUE(reward && extra);
    ASSERT_EQ(reward->mArrSubs.size(), 3u);
    ASSERT_EQ(extra->mArrSubs.size(), 2u);
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(reward->mArrSubs[k]->msgCode, reward->msgCode + 1 + k);
        EXPECT_EQ(reward->mArrSubs[k]->media()->entityCode(), 0xE1u);
        EXPECT_EQ(reward->mArrSubs[k]->missionScore, 5u);
    }
    EXPECT_EQ(extra->msgCode, reward->msgCode + 4);
    EXPECT_EQ(extra->mArrSubs[1]->msgCode, reward->msgCode + 6);
    EXPECT_EQ(extra->mArrSubs[0]->missionLession, "extra");
    EXPECT_TRUE(post->getSubArrayWithType(25)) << "the finished record forms its own group";

    auto notices = post->getSubNotice();
    auto senders = sendersOf(notices);
    std::sort(senders.begin(), senders.end());
    EXPECT_EQ(senders, (std::vector<uint64_t>{0x81, 0x82, 0x83, 0x91, 0x92}));
}

TEST_F(Circle, ClockInPostListsItselfAndTheViewersRecordFirst) {
    TDXTLV ext;
    ext.addTagWithLargeInt(0x840D, 0xE1);
    ext.addTagWithLargeInt(0x295, 0x70);
    TDXTLV t = messageTlv(
        {.code = 100, .flags = circleFlags(18, 31, 1, 2), .sender = 0x70, .from = 0x99}, ext);
    auto post = TDXDataMsgCircle::initWithTlv(&t);
    ASSERT_EQ(post->workMainType, 1);
    ASSERT_TRUE(post->getSubArrayWithType(20));
    auto own = post->getSubArrayWithType(20)->front();
    EXPECT_TRUE(own->isFreeCopy);
    EXPECT_EQ(own->workAssistCount, 1u);
    EXPECT_TRUE(own->mArrSubs.size() == 1 && own->mArrSubs[0].get() == own.get())
        << "the copy made no copy of its own and heads its group";

    post->updateWithTlv(&t);
    EXPECT_EQ(post->getSubArrayWithType(20)->size(), 1u) << "parsing again updates the copy";
    EXPECT_EQ(post->getSubArrayWithType(20)->front()->circleType, 20);

    for (auto [code, worker] : {std::pair<uint64_t, uint64_t>{300, 0x71}, {200, kSelf}}) {
        TDXTLV e;
        e.addTagWithLargeInt(0x295, worker);
        post->appendSub(circleRecord(circleFlags(18, 32, 0, 2), e, code, worker));
    }
    auto list = post->getSubArrayWithType(20);
    ASSERT_EQ(list->size(), 3u);
    EXPECT_EQ(list->at(0)->workerCode, kSelf) << "the viewer's own clock-in comes first";
    EXPECT_EQ(list->at(1)->msgCode, 100u);
    EXPECT_EQ(list->at(2)->msgCode, 300u);
    EXPECT_EQ(post->getSubArrayWithType(20, false)->at(1)->msgCode, 300u);
    EXPECT_EQ(post->getSubAssit()->size(), 3u) << "a clock-in post's assists are its clock-ins";
}

TEST_F(Circle, ResidentialJoinsAndQuitsCancelOut) {
    struct Case {
        const char* name;
        std::vector<std::pair<uint8_t, uint64_t>> records;  // (type, sender) in time order
        std::vector<uint64_t> left;
    };
    const Case cases[] = {
        {"join then quit", {{41, 0x71}, {42, 0x71}}, {}},
        {"quit alone", {{42, 0x72}}, {}},
        {"two joins, one quit", {{41, 0x71}, {41, 0x71}, {42, 0x71}}, {0x71}},
        {"others stay", {{41, 0x71}, {41, kSelf}, {42, 0x72}}, {0x71, kSelf}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto post = circleRecord(circleFlags(30, 37, 1, 3));
        ASSERT_TRUE(std::dynamic_pointer_cast<TDXDataLiveActivity>(post->liveSecB));
        uint64_t code = 0x500;
        for (auto [type, sender] : c.records)
            post->appendSub(circleRecord(circleFlags(30, type, 0, 3), TDXTLV(), ++code, sender));
        auto notices = post->getSubNotice();
        EXPECT_EQ(sendersOf(notices), c.left);
        if (c.records.size() == 3 && c.left.size() == 1) {
            EXPECT_EQ(notices[0]->msgCode, 0x502u) << "the later join stays";
        }
        EXPECT_EQ(post->isInterested(), !c.left.empty() && c.left.back() == kSelf);
    }
}

TEST_F(Circle, WorkRecordsReadTheirZoneFields) {
    struct Submit {
        uint8_t flag, subType;
        uint64_t worker;
    };
    for (auto c : {Submit{1, 2, 0x295}, Submit{2, 0, 0x30}, Submit{7, 1, 0x30}}) {
        TDXTLV e;
        e.addTagWithByte(0x2E3, c.flag);
        e.addTagWithLargeInt(0x295, 0x295);
        e.addTagWithLargeInt(0x30, 0x30);
        e.addTagWithByte(0x296, 2);
        auto r = circleRecord(circleFlags(18, 33, 1, 2), e);
        EXPECT_EQ(r->workSubType, c.subType) << int(c.flag);
        EXPECT_EQ(r->workerCode, c.worker) << int(c.flag);
        EXPECT_EQ(r->workSubmitText(), "快乐");
    }

    TDXTLV month;
    month.addTagWithData(0x81, TDXBytes(40, 1));
    auto scores = circleRecord(circleFlags(18, 35, 1, 2), month);
    EXPECT_FALSE(scores->isDailyScore);
    EXPECT_EQ(scores->mDicCache.count("daily"), 0u);
    ASSERT_EQ(scores->mDicCache.count("month"), 1u);
    EXPECT_EQ(
        std::any_cast<std::vector<std::shared_ptr<TDXDataWorkerScore>>>(scores->mDicCache["month"])
            .size(),
        2u)
        << "whole entries only";
    scores->prepareUpdate();
    EXPECT_EQ(scores->mDicCache.count("month"), 1u) << "a new layout keeps the score lists";

    TDXTLV texts;
    texts.addTagWithString(0x100, "巡查");
    TDXTLV mission;
    mission.addTagWithData(0x292, texts.data());
    mission.addTagWithInt(0x2B9, 30);
    auto m = circleRecord(circleFlags(18, 43, 1, 2), mission);
    ASSERT_TRUE(m->dataMisssion);
    EXPECT_EQ(m->dataMisssion->missionTitle, "巡查");
    EXPECT_EQ(m->dataMisssion->missionContent, "");
    EXPECT_EQ(m->dataMisssion->missionScore, 30u);
    EXPECT_EQ(m->dataMisssion->missionMessageCode, 0x1000u);

    TDXTLV keep;
    keep.addTagWithByte(0xA0A, 1);
    EXPECT_EQ(circleRecord(circleFlags(18, 44, 2, 2), keep)->circleType, 2);
    EXPECT_EQ(circleRecord(circleFlags(18, 44, 2, 2))->circleType, 24);

    TDXTLV clock;
    clock.addTagWithByte(0x296, 5);
    clock.addTagWithLargeInt(0x295, 0x71);
    auto late = circleRecord(circleFlags(18, 32, 0, 2), clock);
    auto label = late->workerRankTxt()->array.back();
    EXPECT_EQ(label->containTitle.value_or(""), "迟到");
    clock.addTagWithByte(0x296, 1);
    auto onTime = circleRecord(circleFlags(18, 32, 0, 2));
    ASSERT_EQ(onTime->workerRankTxt()->array.size(), 2u) << "the name keeps an empty label";
    EXPECT_EQ(onTime->workerRankTxt()->array.back()->containTitle.value_or(""), "");
    EXPECT_EQ(onTime->workerRankTxt(), onTime->workerRankTxt()) << "built once";
}

TEST_F(Circle, ClockInDistanceShowsMetresUpToOneKilometre) {
    auto r = circleRecord(circleFlags(18, 32, 0, 2));
    EXPECT_EQ(r->disTanceText(), "") << "no organisation position, no distance";
    struct Case {
        int32_t dLat;  // millionths of a degree north of the organisation
        const char* text;
    };
    // About 111 m per thousandth of a degree of latitude.
    for (auto c : {Case{4500, "500m"}, Case{13500, "1.5km"}, Case{0, "0m"}}) {
        auto p = circleRecord(circleFlags(18, 32, 0, 2));
        p->isEntityLocaion = true;
        p->entityLatitude = 30000000;
        p->entityLongitude = 120000000;
        p->workLatitude = 30000000 + c.dLat;
        p->workLongitude = 120000000;
        EXPECT_EQ(p->disTanceText(), c.text);
    }
}

TEST_F(Circle, GameEventPostsTellTheirEvent) {
    auto net = circleRecord(circleFlags(2, 34, 1, 1));
    auto& parts = net->text()->array;
    ASSERT_EQ(parts.size(), 5u);
    const TDXColor red = tdxColorFromColor(TDXThemeConfig::sharedInstance().color_f44336());
    EXPECT_EQ(parts[1]->color, red);
    EXPECT_EQ(parts[3]->color, red);
    EXPECT_NE(parts[0]->color, red);
    EXPECT_EQ(circleWords(circleRecord(circleFlags(2, 33, 1, 1))->text()), "鱼网消息来了");

    TDXTLV cub;
    cub.addTagWithData(0x1100, circleLe({{0xC0B, 8}, {0, 8}}));
    cub.addTagWithString(0x100, "小金");
    auto board = circleRecord(circleFlags(10, 32, 1, 1), cub);
    ASSERT_TRUE(board->gift);
    EXPECT_EQ(board->gift->giftCode, 0xC0Bu);
    EXPECT_EQ(board->gift->ownerCode, 0x70u);
    EXPECT_EQ(board->gift->name, "小金");
    EXPECT_EQ(circleWords(board->text()), "小伙伴们，帮忙喂我的小崽崽吧.....");
    EXPECT_EQ(board->getAssitType(), 11);

    TDXTLV shop;
    TDXTLV item;
    item.addTagWithLargeInt(0xA, 0x51);
    item.addTagWithInt(0x29D, 2);
    shop.addTagWithData(0x28B, item.data());
    shop.addTagWithData(0x28B, item.data());
    auto show = circleRecord(circleFlags(5, 38, 1, 1), shop);
    ASSERT_EQ(show->mArrPayShare.size(), 2u);
    EXPECT_EQ(show->mArrPayShare[1]->productID, 0x51u);
    EXPECT_EQ(show->mArrPayShare[1]->count, 2u);

    EXPECT_EQ(circleRecord(circleFlags(6, 32, 2, 1))->circleType, 2)
        << "a pond post without a related code keeps its circle type";
    EXPECT_EQ(circleRecord(circleFlags(29, 32, 1, 1))->circleType, 18);
    EXPECT_EQ(circleRecord(circleFlags(19, 33, 1, 0, true))->circleType, 1)
        << "only a class-19 type-32 letter becomes a letter record";
    EXPECT_EQ(circleRecord(circleFlags(19, 32, 1, 0, true))->circleType, 40);
}

TEST_F(Circle, WaveToolsAndReuse) {
    struct Case {
        uint16_t type;
        const char* name;
        const char* image;
    };
    for (auto c : {Case{16, "牌", "ic_tide_poker"}, Case{22, "鱼", "ic_tide_leather"},
                   Case{25, "锁", "ic_tide_leather"}, Case{45, "鱼胶", "ic_tide_glue"},
                   Case{19, "", ""}, Case{20, "", ""}, Case{26, "", ""}, Case{46, "", ""}}) {
        EXPECT_EQ(TDXDataMsgCircle::getWaveToolName(c.type), c.name) << c.type;
        EXPECT_EQ(TDXDataMsgCircle::getWaveToolImageName(c.type), c.image) << c.type;
    }

    auto post = circleRecord(circleFlags(100, 32, 1, 0));
    post->isChangedHeader = post->isChangedText = post->isChangedNotify = false;
    post->prepareForReuse();
    EXPECT_TRUE(post->isChangedHeader && post->isChangedText && post->isChangedNotify);
}

// Records cut at every length are read without reading past their end.
TEST_F(Circle, TruncatedRecordsNeverReadPastTheirEnd) {
    const TDXBytes full(96, 0xFF);
    for (size_t n = 0; n <= full.size(); ++n) {
        const TDXBytes cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n));
        TDXTLV rec = asRecord(cut);
        TDXDataMsgCircleAction::initWithTlv(&rec);
        TDXDataMsgCircle::initWithTlv(&rec);
        auto wave = TDXDataMsgCircle::init();
        wave->isTide = true;
        wave->setCircleType(30);
        wave->updateWithTlv(&rec);
        TDXDataOperator::initWithData(cut);
        TDXTLV entry;
        entry.addTagWithData(0x2B8, cut);
        entry.addTagWithData(0x2E1, rec.data());
        TDXDataMsgCircle::initWithHistory(entry, 0);
        TDXDataMsgCircle::initWithHistory(entry, 1);
    }
}

TEST_F(Circle, ResidentialPostsReadTheirNoticeActivityAndVote) {
    auto photo = [](uint64_t code, const std::string& md5) {
        TDXTLV p;
        p.addTagWithData(0x8408, mediaRecord(code, 1, 0, 0, 10, 20, 20));
        p.addTagWithString(0x860F, md5);
        return p;
    };
    TDXTLV act;
    act.addTagWithData(0x28B, TDXBytes(8, 1));
    act.addTagWithLargeInt(0x840D, 0x3E);
    act.addTagWithString(0x347, "钓鱼赛");
    act.addTagWithString(0x3C, "东湖");
    act.addTagWithInt(0x349, 20);
    act.addTagWithByte(0x294, 1);
    act.addTagWithData(0x8408, photo(0x51, "a").data());
    act.addTagWithData(0x8408, photo(0x52, "b").data());
    auto activity = circleRecord(circleFlags(30, 37, 1, 3), act);
    auto a = std::dynamic_pointer_cast<TDXDataLiveActivity>(activity->liveSecB);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->liveCode, 0x3Eu);
    EXPECT_EQ(a->title, "钓鱼赛");
    EXPECT_EQ(a->location, "东湖");
    EXPECT_EQ(a->cost, 20u);
    EXPECT_TRUE(a->isReconment);
    ASSERT_EQ(a->mArrPhoto.size(), 2u);
    auto second = std::dynamic_pointer_cast<TDXDataMediaTag>(a->mArrPhoto[1]);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->code, 0x52u);
    EXPECT_EQ(second->mD5_32, "b");
    EXPECT_EQ(second->pullTag, 1);
    EXPECT_EQ(activity->msgSenderName()->array.at(0)->code, 0x99u) << "named by the community";
    EXPECT_EQ(activity->txtLive()->array.at(0)->code, 0x70u);

    TDXTLV vote;
    TDXTLV option;
    option.addTagWithInt(0x3, 2);
    option.addTagWithString(0xA05, "周六");
    option.addTagWithInt(0x29D, 9);
    option.addTagWithData(0x8408, photo(0x53, "c").data());
    vote.addTagWithData(0x2B0, option.data());
    vote.addTagWithData(0x2B0, option.data());
    vote.addTagWithByte(0x294, 1);
    vote.addTagWithInt(0x290, 500);
    auto v = circleRecord(circleFlags(30, 38, 1, 3), vote)->liveSecB;
    ASSERT_TRUE(std::dynamic_pointer_cast<TDXDataLiveVote>(v));
    EXPECT_TRUE(v->isMulti);
    EXPECT_EQ(v->endTime, 500u);
    ASSERT_EQ(v->mArrPhoto.size(), 2u);
    auto o = std::dynamic_pointer_cast<TDXDataLiveVoteInfo>(v->mArrPhoto[0]);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->desc, "周六");
    EXPECT_EQ(o->count, 9u);
    ASSERT_EQ(o->mArrPhoto.size(), 1u);
    EXPECT_EQ(std::dynamic_pointer_cast<TDXDataMediaTag>(o->mArrPhoto[0])->pullTag, 3);

    TDXTLV post;
    post.addTagWithLargeInt(0x30, 0x3F);
    post.addTagWithData(0x8408, photo(0x54, "d").data());
    auto p = circleRecord(circleFlags(30, 39, 1, 3), post)->liveSecB;
    EXPECT_EQ(p->liveCode, 0x3Fu);
    EXPECT_EQ(std::dynamic_pointer_cast<TDXDataMediaTag>(p->mArrPhoto.at(0))->pullTag, 4);

    TDXTLV interest;
    interest.addTagWithInt(0x29D, 6);
    auto count = circleRecord(circleFlags(30, 40, 0, 3), interest);
    EXPECT_EQ(count->circleType, 10);
    EXPECT_EQ(count->actCount, 6u);
    TDXTLV hidden;
    hidden.addTagWithByte(0x348, 1);
    auto liked = circleRecord(circleFlags(30, 43, 0, 3), hidden);
    EXPECT_EQ(liked->actCount, 1u);
    EXPECT_TRUE(liked->isHide);
    activity->appendSub(liked);
    EXPECT_TRUE(activity->getSubAssit(false).empty()) << "hidden interest is not shown";
}

TEST_F(Circle, DiaryPostsFollowTheirNewestDiaryAndTheViewersCheck) {
    TDXTLV ext;
    ext.addTagWithLargeInt(0x840D, 0xE1);
    auto diary = circleRecord(circleFlags(18, 38, 1, 2), ext, 100);
    ASSERT_EQ(diary->workMainType, 5);
    EXPECT_EQ(diary->getAssitType(), 22);
    diary->appendSub(circleRecord(circleFlags(18, 39, 0, 2), ext, 300, 0x71));
    EXPECT_EQ(diary->msgTime(), 300u) << "the post moves to its newest diary";
    diary->appendSub(circleRecord(circleFlags(18, 39, 0, 2), ext, 200, 0x72));
    EXPECT_EQ(diary->msgTime(), 300u);
    EXPECT_EQ(diary->getSubAssit()->size(), 3u);

    EXPECT_FALSE(diary->hasChecked()) << "without the role nothing counts as checked";
    diary->hasCheckRole = true;
    diary->memo = std::make_shared<TDXDataWorkerMemo>();
    EXPECT_FALSE(diary->hasChecked());
    diary->memo->isChecked = true;
    EXPECT_TRUE(diary->hasChecked());
    diary->memo->isChecked = false;
    auto check = like(kSelf, 0x900);
    check->setCircleType(50);
    diary->appendSub(check);
    EXPECT_TRUE(diary->hasChecked()) << "the viewer's own check record";
}
