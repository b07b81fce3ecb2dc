#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "MsgFixture.h"
#include "client/core/TDXLAPIMsg.h"
#include "client/messages/model/TDXDataMediaTag.h"
#include "client/messages/model/TDXDataMsg.h"

namespace {

std::shared_ptr<TDXDataMsgCircle> circlePost(uint8_t zone, uint64_t sendID = 0x51) {
    auto p = TDXData::init<TDXDataMsgCircle>();
    p->zoneType = zone;
    p->msgSendID = sendID;
    p->msgRelated = 0x22;
    p->msgFrom = 0x23;
    p->msgCode = 0x24;
    return p;
}

// An item TLV of a circle record: the record under 0x28B, and the item's own tags.
TDXBytes relatedEntry(uint8_t isCircle, uint8_t typeSub, uint64_t code, const std::string& text) {
    TDXTLV e = messageTlv({.code = code, .flags = flagsOf(100, 32)});
    e.addTagWithByte(0x309, isCircle);
    e.addTagWithByte(0x296, typeSub);
    e.addTagWithByte(0x19, 7);
    e.addTagWithString(0x8004, text);
    return e.data();
}

// A bare 56-byte record with a code and a send identifier.
TDXBytes bareRecord(uint64_t code, uint64_t sender, uint64_t sendID) {
    TDXTLV t = messageTlv({.code = code, .sender = sender, .sendID = sendID});
    return *t.seekData(0x28B);
}

}  // namespace

using MsgCircleCmd = MsgTest;

TEST_F(MsgCircleCmd, RequestsCarryTheirTagsInOrder) {
    auto barb = circlePost(20);
    barb->isBarb = true;
    auto tide = circlePost(0);
    tide->isTide = true;
    auto honor = circlePost(2);
    honor->honorRole = {0, 3, 9};
    honor->media()->mArrObj = {circlePost(2), circlePost(2)};
    auto tag = std::make_shared<TDXDataMediaTag>();
    tag->mD5_32 = "00112233445566778899aabbccddeeff";
    struct Case {
        const char* name;
        std::function<void()> call;
        int32_t cmd;
        std::vector<uint16_t> tags;
    };
    const Case cases[] = {
        {"send box, zone 3",
         [] { TDXLAPIMsg::msgSendBoxList(circlePost(3), true, nullptr); },
         0x81D,
         {0x290, 0x294, 0x29D, 0x124}},
        {"send box, fish letters",
         [] { TDXLAPIMsg::msgSendBoxList(circlePost(20), false, nullptr); },
         0x81D,
         {0x290, 0x294, 0x29D, 0x124, 0x8410}},
        {"detail",
         [] { TDXLAPIMsg::msgGetMsgDetail(circlePost(2), nullptr); },
         0x826,
         {0x8012, 0x124, 0x11}},
        {"detail of a fish letter",
         [&] { TDXLAPIMsg::msgGetMsgDetail(barb, nullptr); },
         0x826,
         {0x8012, 0x8410, 0x11}},
        {"related list",
         [] { TDXLAPIMsg::msgRecordCircleRelatedList(circlePost(0), nullptr); },
         0x81E,
         {0x124, 0x86, 0x88, 0x29D, 0x294}},
        {"gap",
         [] { TDXLAPIMsg::msgRecordCircleDummy(circlePost(2), nullptr); },
         0x816,
         {0x30, 0x800A, 0x124, 0x106, 0x29E, 0x29F}},
        {"gap of fish letters",
         [&] { TDXLAPIMsg::msgRecordCircleDummy(barb, nullptr); },
         0x816,
         {0x30, 0x800A, 0x8410, 0x106, 0x29E, 0x29F}},
        {"tide gap",
         [&] { TDXLAPIMsg::msgRecordCircleDummy(tide, nullptr); },
         0x824,
         {0x30, 0x29E, 0x29F}},
        {"honor",
         [&] { TDXLAPIMsg::msgSendHonor(honor, nullptr); },
         0x1E0A,
         {0x8408, 0x8408, 0x3A, 0x30, 0x2C3, 0x28B, 0x2CA}},
        {"honor without roles",
         [] { TDXLAPIMsg::msgSendHonor(circlePost(2), nullptr); },
         0x1E0A,
         {0x3A, 0x30, 0x2C3, 0x28B}},
        {"standalone media",
         [&] { TDXLAPIMsg::mediaPull(tag, 1, nullptr); },
         0x805,
         {0x8908, 0x296}},
    };
    for (const auto& c : cases) {
        world.posted.clear();
        c.call();
        ASSERT_EQ(world.posted.size(), 1u) << c.name;
        EXPECT_EQ(world.posted.back().cmd, c.cmd) << c.name;
        EXPECT_EQ(tagOrder(world.posted.back().tlv), c.tags) << c.name;
    }

    TDXLAPIMsg::msgSendBoxList(circlePost(3), true, nullptr);
    EXPECT_EQ(lastPosted().seekByte(0x294), 0) << "older pages ask 0";
    EXPECT_EQ(lastPosted().seekInt(0x29D), 30u);
    TDXLAPIMsg::msgSendHonor(honor, nullptr);
    EXPECT_EQ(lastPosted().seekInt(0x2CA), 0x9u) << "role 9 has no bit";
    // An honor post reaches its command through the general sender.
    honor->msgClass = 18;
    honor->msgType = 50;
    EXPECT_EQ(TDXLAPIMsg::msgSend(honor, nullptr), nullptr);
    EXPECT_EQ(world.posted.back().cmd, 0x1E0A);

    // A pulled record goes out as it was read, with its owner and purpose beside it.
    auto owned = TDXDataMediaTag::initWithData(mediaRecord(0x66, 1, 0, 0, 10, 3, 2));
    owned->mD5_32 = tag->mD5_32;
    owned->pullTag = 4;
    owned->otherCode = 0x77;
    TDXLAPIMsg::mediaPull(owned, 0, nullptr);
    TDXTLV pull = lastPosted();
    EXPECT_EQ(tagOrder(pull.data()), (std::vector<uint16_t>{0x8908, 0x8408, 0x296}));
    EXPECT_EQ(*pull.seekData(0x8408), *owned->aData);
    TDXTLV item(*pull.seekData(0x8908));
    EXPECT_EQ(item.seekString(0x860F), tag->mD5_32);
    EXPECT_EQ(item.seekByte(0x28A), 4);
    EXPECT_EQ(item.seekLargeInt(0x30), 0x77u);
    EXPECT_EQ(owned->progress, 1u);
}

TEST_F(MsgCircleCmd, SendBoxAndRelatedAnswersBecomeRecords) {
    // Entries: an action, an own post answering a main post, a post without record, and an
    // item without 0x2B8.
    TDXTLV action;
    action.addTagWithInt(0x2B8, 1);
    action.addTagWithData(0x2B9, bareRecord(0x31, 0x41, 0x61));
    TDXTLV reply;
    reply.addTagWithInt(0x2B8, 1);
    reply.addTagWithData(0x2E1, bareRecord(0x32, 0x42, 0x62));
    reply.addTagWithData(0x2E2, bareRecord(0x33, 0x43, 0));
    TDXTLV mainOnly;
    mainOnly.addTagWithInt(0x2B8, 1);
    mainOnly.addTagWithData(0x2E2, bareRecord(0x34, 0x44, 0));
    TDXTLV items;
    for (auto* i : {&action, &reply, &mainOnly}) items.addTagWithData(0x28B, i->data());
    items.addTagWithData(0x28B, TDXTLV().data());
    TDXTLV answer;
    answer.addTagWithData(0x28B, items.data());

    std::optional<std::vector<TDXMsg>> list;
    world.script(0x81D, {{0, answer.data(), 0}});
    TDXLAPIMsg::msgSendBoxList(circlePost(0), false,
                               [&](auto l, const TDXDataErrorPtr&) { list = l; });
    world.runUntilIdle();
    ASSERT_TRUE(list.has_value());
    ASSERT_EQ(list->size(), 4u);
    EXPECT_NE(std::dynamic_pointer_cast<TDXDataMsgCircleAction>((*list)[0]), nullptr);
    auto& own = (*list)[1];
    EXPECT_EQ(own->msgCode, 0x32u);
    EXPECT_EQ(own->msgFrom, 0x43u) << "the main post's sender";
    auto main = std::any_cast<std::shared_ptr<TDXDataMsgCircle>>(own->mDicCache.at("main_circle"));
    EXPECT_EQ(main->msgCode, 0x33u);
    EXPECT_EQ((*list)[2]->msgCode, 0x34u) << "without its own record the entry is the main post";
    EXPECT_EQ((*list)[3]->msgCode, 0u);

    world.script(0x81D, {{1186, {}, 0}});
    TDXLAPIMsg::msgSendBoxList(circlePost(0), false,
                               [&](auto l, const TDXDataErrorPtr&) { list = l; });
    world.runUntilIdle();
    EXPECT_FALSE(list.has_value());

    TDXTLV related;
    related.addTagWithData(0x28B, relatedEntry(4, 2, 0x71, ""));
    related.addTagWithData(0x28B, relatedEntry(1, 3, 0x72, "好鱼"));
    related.addTagWithData(0x28B, relatedEntry(1, 4, 0x73, "https://example.org"));
    world.script(0x81E, {{0, related.data(), 0}});
    TDXLAPIMsg::msgRecordCircleRelatedList(circlePost(0),
                                           [&](auto l, const TDXDataErrorPtr&) { list = l; });
    world.runUntilIdle();
    ASSERT_TRUE(list.has_value());
    ASSERT_EQ(list->size(), 3u);
    auto first = std::dynamic_pointer_cast<TDXDataMsgCircleAction>((*list)[0]);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->luckyTag, 7);
    auto second = std::dynamic_pointer_cast<TDXDataMsgCircle>((*list)[1]);
    EXPECT_EQ(second->strMain, "好鱼");
    EXPECT_EQ(std::dynamic_pointer_cast<TDXDataMsgCircle>((*list)[2])->strMain,
              "[链接]\nhttps://example.org");
    world.script(0x81E, {{0, {}, 0}});
    TDXLAPIMsg::msgRecordCircleRelatedList(circlePost(0),
                                           [&](auto l, const TDXDataErrorPtr&) { list = l; });
    world.runUntilIdle();
    ASSERT_TRUE(list.has_value());
    EXPECT_TRUE(list->empty());
}

TEST_F(MsgCircleCmd, DetailGapAndStandalonePullAnswers) {
    TDXTLV detail;
    detail.addTagWithData(0x28B, messageTlv({.code = 0x91, .flags = flagsOf(100, 32)}).data());
    world.script(0x826, {{0, detail.data(), 0}});
    TDXMsg post;
    TDXLAPIMsg::msgGetMsgDetail(circlePost(2), [&](TDXMsg p, const TDXDataErrorPtr&) { post = p; });
    world.runUntilIdle();
    ASSERT_NE(std::dynamic_pointer_cast<TDXDataMsgCircle>(post), nullptr);
    world.script(0x826, {{0, {}, 0}});
    TDXLAPIMsg::msgGetMsgDetail(circlePost(2), [&](TDXMsg p, const TDXDataErrorPtr&) { post = p; });
    world.runUntilIdle();
    EXPECT_EQ(post, nullptr);

    // The gap is marked while it is filled; a failure unmarks it.
    for (int32_t status : {0, 1186}) {
        auto gap = circlePost(0);
        gap->timeStart = 500;
        gap->timeEnd = 900;
        world.script(0x816, {{status, {}, 0}});
        bool answered = false;
        TDXLAPIMsg::msgRecordCircleDummy(gap, [&](const TDXDataErrorPtr&) { answered = true; });
        EXPECT_EQ(gap->timeEnd, 500u);
        world.runUntilIdle();
        EXPECT_TRUE(answered);
        EXPECT_EQ(gap->timeEnd, status == 0 ? 500u : 0u);
    }

    // The engine's local hit (status 1) is a found media; a failure keeps the pull mark.
    TDXTLV media;
    media.addTagWithData(0x28B, TDXBytes{1, 2, 3});
    for (int32_t status : {0, 1, 1186}) {
        auto tag = std::make_shared<TDXDataMediaTag>();
        world.script(0x805, {{status, media.data(), 0}});
        std::shared_ptr<TDXDataMediaTag> got;
        bool ok = false;
        TDXLAPIMsg::mediaPull(tag, 1, [&](auto t, const TDXDataErrorPtr& e) {
            got = t;
            ok = e->succeed();
        });
        world.runUntilIdle();
        EXPECT_EQ(got, tag) << status;
        EXPECT_EQ(ok, status != 1186) << status;
        EXPECT_EQ(tag->progress, status == 1186 ? 1u : 0u) << status;
        EXPECT_EQ(tag->mediaData != nullptr, status != 1186) << status;
    }
}
