#include <gtest/gtest.h>

#include "MsgFixture.h"
#include "client/core/TDXDataPlayer.h"
#include "client/core/TDXLAPIMsg.h"
#include "client/messages/model/TDXDataMsg.h"
#include "client/shell/TDXShellNotifications.h"

namespace {

// The values of every element of a tag, in order.
std::vector<uint64_t> allLarge(TDXTLV t, uint16_t tag) {
    std::vector<uint64_t> out;
    for (bool ok = t.seekTag(tag); ok; ok = t.nextTLV()) out.push_back(t.getAsLargeInt());
    return out;
}

}  // namespace

using MsgForward = MsgTest;

TEST_F(MsgForward, MediaToSeveralReceiversCountsTheSendsThatSucceeded) {
    uint32_t count = 99;
    TDXLAPIMsg::msgSendMedia(TDXDataMedia::initWithMediaClass(23, 0), nullptr, {},
                             [&](uint32_t n) { count = n; });
    EXPECT_EQ(count, 0u);
    EXPECT_TRUE(world.posted.empty());

    // A link card goes once per receiver, as the own account's card.
    auto card = TDXDataMedia::initWithMediaClass(23, 0);
    card->urlLink = "https://example.org";
    world.script(0x802, {{0, {}, 0}});
    TDXLAPIMsg::msgSendMedia(card, nullptr, {0x11, 0x12, 0x13}, [&](uint32_t n) { count = n; });
    ASSERT_EQ(world.posted.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        TDXTLV t(world.posted[i].tlv);
        EXPECT_EQ(world.posted[i].cmd, 0x802);
        EXPECT_EQ(t.seekByte(0x8913), 34);
        EXPECT_EQ(t.seekLargeInt(0x122), 0x11 + i);
    }
    EXPECT_EQ(card->urlFrom, kSelf);
    world.runUntilIdle();
    EXPECT_EQ(count, 3u);

    // A picture goes once with every receiver in its conversation list.
    world.posted.clear();
    auto picture = TDXDataMsg::init();
    picture->media()->setMediaClass(1);
    for (int32_t status : {0, 1186}) {
        world.script(0x802, {{status, {}, 0}});
        TDXLAPIMsg::msgSendMedia(nullptr, picture, {0x11, 0x12, 0x13},
                                 [&](uint32_t n) { count = n; });
        world.runUntilIdle();
        EXPECT_EQ(count, status == 0 ? 3u : 0u);
    }
    ASSERT_EQ(world.posted.size(), 2u);
    EXPECT_EQ(TDXTLV(world.posted[0].tlv).seekData(0x122)->size(), 24u);

    // Neither an attachment nor a message: nothing happens.
    count = 99;
    TDXLAPIMsg::msgSendMedia(nullptr, nullptr, {0x11}, [&](uint32_t n) { count = n; });
    EXPECT_EQ(count, 99u);
    EXPECT_EQ(world.posted.size(), 2u);
}

TEST_F(MsgForward, ReceiverRecordsGiveTheirPlayerCodes) {
    auto p = TDXData::init<TDXDataPlayer>();
    p->playerCode = 0x42;
    std::vector<std::shared_ptr<TDXData>> list{p, TDXDataMsg::init()};
    EXPECT_EQ(TDXLAPIMsg::receiverCodes(list), std::vector<uint64_t>{0x42});
}

TEST_F(MsgForward, ResendForwardAndDeleteRequests) {
    struct Case {
        const char* name;
        std::function<void()> call;
        int32_t cmd;
        std::vector<uint16_t> tags;
    };
    auto chat = TDXDataMsg::init();
    chat->msgCode = 7;
    chat->msgFrom = 8;
    chat->msgSender = 9;
    chat->msgReceiver = 10;
    chat->msgRelated = 11;
    auto secret = TDXDataMsg::init();
    secret->isSecret = true;
    secret->msgReceiver = 0x77;
    auto item = TDXData::init<TDXDataMsgCircle>();
    item->circleType = 1;
    item->msgCircleIndex = 0x105;
    auto reply = TDXData::init<TDXDataMsgCircle>();
    reply->circleType = 3;
    reply->zoneType = 20;
    reply->msgFrom = 8;
    reply->msgReceiver = 0x55;
    const Case cases[] = {
        {"forward of a chat message",
         [&] { TDXLAPIMsg::msgSendOther(chat, 0, {0x21}, nullptr); },
         0x814,
         {0x8903, 0x122, 0x890B, 0x2CB}},
        {"re-send of a circle item",
         [&] { TDXLAPIMsg::msgSendOther(item, 1, {}, nullptr); },
         0x80F,
         {0x8903, 0x122, 0x890B, 0x287}},
        {"re-send of a reply",
         [&] { TDXLAPIMsg::msgSendOther(reply, 3, {}, nullptr); },
         0x80F,
         {0x8903, 0x122, 0x890B, 0x800B}},
        {"delete of a private message",
         [&] { TDXLAPIMsg::msgDelete(secret, false, nullptr); },
         0x812,
         {0x8903, 0x122, 0x800A, 0x890B, 0x840F, 0x840F, 0x2B8}},
        {"revoke of a reply",
         [&] { TDXLAPIMsg::msgDelete(reply, true, nullptr); },
         0x812,
         {0x8903, 0x800A, 0x890B, 0x294, 0x800B, 0x122, 0x8410, 0x124, 0x2B8}},
        {"re-send of an action",
         [&] { TDXLAPIMsg::msgReSendAction(chat, nullptr); },
         0x81B,
         {0x8902, 0x800A, 0x8903}},
        {"fish letter read",
         [&] { TDXLAPIMsg::msgBarbConfirm(chat, nullptr); },
         0x80D,
         {0x8912, 0x8913, 0x800B, 0x890B, 0x122, 0x8410, 0x30A}},
    };
    for (const auto& c : cases) {
        c.call();
        ASSERT_FALSE(world.posted.empty()) << c.name;
        EXPECT_EQ(world.posted.back().cmd, c.cmd) << c.name;
        EXPECT_EQ(tagOrder(world.posted.back().tlv), c.tags) << c.name;
    }

    TDXLAPIMsg::msgDelete(secret, false, nullptr);
    EXPECT_EQ(allLarge(lastPosted(), 0x840F), (std::vector<uint64_t>{0x77, kSelf}));
    TDXLAPIMsg::msgDelete(reply, true, nullptr);
    EXPECT_EQ(allLarge(lastPosted(), 0x122), std::vector<uint64_t>{0x55})
        << "a reply is deleted from the conversation it answered";
    EXPECT_EQ(lastPosted().seekByte(0x2B8), 1);
    TDXLAPIMsg::msgSendOther(item, 1, {}, nullptr);
    EXPECT_EQ(lastPosted().seekByte(0x287), 5) << "the item index travels in one byte";
}

TEST_F(MsgForward, FeedPagesAndSessionRequests) {
    auto anchor = TDXData::init<TDXDataMsgCircle>();
    anchor->zoneType = 3;
    TDXLAPIMsg::msgRecordCircle(0, anchor, true, nullptr);
    TDXTLV page = lastPosted();
    EXPECT_EQ(world.posted.back().cmd, 0x818);
    EXPECT_FALSE(page.seekTag(0x290)) << "an anchor without a time sends none";
    EXPECT_EQ(page.seekInt(0x124), 3u);
    EXPECT_EQ(page.seekByte(0x294), 0);
    EXPECT_EQ(page.seekInt(0x29D), 10u);
    EXPECT_FALSE(page.seekTag(0x122));

    anchor->isBarb = true;
    anchor->media()->timeSecond = 2;
    anchor->media()->timeMicro = 5;
    TDXLAPIMsg::msgRecordCircle(0x66, anchor, false, nullptr);
    page = lastPosted();
    EXPECT_FALSE(page.seekTag(0x124));
    EXPECT_EQ(page.seekByte(0x8410), 1);
    EXPECT_EQ(page.seekLargeInt(0x290), 2000005u);
    EXPECT_EQ(page.seekLargeInt(0x122), 0x66u);
    EXPECT_EQ(page.seekByte(0x2C0), 1);

    TDXLAPIMsg::msgRecordCircleServer(0x66, 20, 1, 2, nullptr);
    EXPECT_EQ(tagOrder(world.posted.back().tlv),
              (std::vector<uint16_t>{0x122, 0x124, 0x8410, 0x29D}));

    // The pin time is read whatever the status.
    TDXTLV pin;
    pin.addTagWithInt(0x290, 1234);
    world.script(0x80B, {{1186, pin.data(), 0}});
    uint32_t value = 0;
    TDXLAPIMsg::msgSessionOpr(6, 0x99, [&](uint32_t v, const TDXDataErrorPtr&) { value = v; });
    EXPECT_EQ(lastPosted().seekByte(0x2C0), 6);
    world.runUntilIdle();
    EXPECT_EQ(value, 1234u);
}

TEST_F(MsgForward, AnswersReadIntoValuesAndRecords) {
    TDXTLV weight;
    weight.addTagWithInt(0x2BA, 750);
    world.script(0x40B, {{0, weight.data(), 0}});
    uint32_t grams = 0;
    TDXLAPIMsg::msgPartFetch(5, [&](uint32_t w, const TDXDataErrorPtr&) { grams = w; });
    world.runUntilIdle();
    EXPECT_EQ(grams, 750u);

    TDXTLV original = messageTlv({.code = 31, .flags = flagsOf(100, 32), .from = 8});
    world.script(0x86C, {{0, original.data(), 0}});
    auto reply = TDXData::init<TDXDataMsgPlayer>();
    TDXLAPIMsg::MsgPtr got;
    TDXLAPIMsg::msgGetOriginal(reply,
                               [&](TDXLAPIMsg::MsgPtr m, const TDXDataErrorPtr&) { got = m; });
    world.runUntilIdle();
    ASSERT_NE(got, nullptr);
    EXPECT_NE(dynamic_cast<TDXDataMsgPlayer*>(got.get()), nullptr) << "the asking record's class";
    EXPECT_EQ(got->msgCode, 31u);
    EXPECT_TRUE(got->isRelatedMsg);

    world.script(0x86C, {{0, {}, 0}});
    got = reply;
    TDXLAPIMsg::msgGetOriginal(reply,
                               [&](TDXLAPIMsg::MsgPtr m, const TDXDataErrorPtr&) { got = m; });
    world.runUntilIdle();
    EXPECT_EQ(got, nullptr);

    // Each photo message of the answer becomes one channel-shaped notification.
    TDXTLV one;
    one.addTagWithInt(0x124, 7);
    TDXTLV list;
    list.addTagWithData(0x28B, one.data());
    list.addTagWithData(0x28B, one.data());
    TDXTLV answer;
    answer.addTagWithData(0x28B, list.data());
    world.script(0x829, {{0, answer.data(), 0}});
    std::vector<uint32_t> kinds;
    auto token = pf::NotificationCenter::defaultCenter().addObserver(
        "Notification_MSG", nullptr, [&](const pf::Notification& n) {
            auto* t = notificationObject<std::shared_ptr<TDXTLV>>(n);
            ASSERT_TRUE(t && *t);
            kinds.push_back((*t)->seekInt(0x2B4));
            EXPECT_EQ((*t)->seekInt(0x124), 7u);
        });
    TDXLAPIMsg::msgRecordPhoto(0x42, nullptr);
    world.runUntilIdle();
    pf::NotificationCenter::defaultCenter().removeObserver(token);
    EXPECT_EQ(kinds, (std::vector<uint32_t>{52, 52}));
}
