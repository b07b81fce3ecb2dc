#include "client/messages/model/TDXDataMsg.h"

#include <gtest/gtest.h>

#include <typeinfo>

#include "MsgFixture.h"
#include "client/core/TDXCode.h"
#include "client/messages/model/TDXDataCircleRecords.h"

namespace {

uint64_t codeOfType(int8_t type, int32_t number = 7) {
    TDXCode c;
    c.setType(type);
    c.setNumber(number);
    return static_cast<uint64_t>(c.data());
}

}  // namespace

using MsgRecord = MsgTest;

// Every class and type the record classes act on reads back from its record, and a message of
// each conversation kind becomes the class and notification that kind travels with.
TEST_F(MsgRecord, EveryClassAndTypeRoundTripsThroughTheRecord) {
    struct Case {
        uint8_t cls, type;
        int8_t conv;  // element-code type of the conversation
        const char* typedAs;
        const char* notification;
    };
    const Case cases[] = {
        {100, 32, 0, typeid(TDXDataMsgPlayer).name(), "Notification_MSG_Chat"},
        {100, 2, 0, typeid(TDXDataMsgPlayer).name(), "Notification_MSG_Chat"},
        {100, 35, 5, typeid(TDXDataMsgRoom).name(), "Notification_MSG_Chat"},
        {101, 32, 0, typeid(TDXDataMsgPlayer).name(), "Notification_MSG_Chat"},
        {6, 39, 6, typeid(TDXDataMsgRoom).name(), "Notification_MSG_Chat"},
        {29, 37, 5, typeid(TDXDataMsgRoom).name(), "Notification_MSG_Chat"},
        {16, 45, 0, typeid(TDXDataMsgPlayer).name(), "Notification_MSG_Chat"},
        {200, 56, 5, typeid(TDXDataMsgRoom).name(), "Notification_MSG_Chat"},
        {202, 33, 5, typeid(TDXDataMsgRoom).name(), "Notification_MSG_Chat"},
        {1, 32, 31, typeid(TDXDataMsgSysFriend).name(), "Notification_MSG_System"},
        {4, 32, 31, typeid(TDXDataMsgSysFriend).name(), "Notification_MSG_System"},
        {21, 32, 31, typeid(TDXDataMsgSysFriend).name(), "Notification_MSG_System"},
        {3, 32, 31, typeid(TDXDataMsgSysTower).name(), "Notification_MSG_System"},
        {5, 32, 31, typeid(TDXDataMsgSysShop).name(), "Notification_MSG_System"},
        {6, 33, 31, typeid(TDXDataMsgSysPool).name(), "Notification_MSG_System"},
        {10, 33, 31, typeid(TDXDataMsgSysGift).name(), "Notification_MSG_System"},
        {18, 49, 31, typeid(TDXDataMsgSysWork).name(), "Notification_MSG_System"},
        {20, 32, 31, typeid(TDXDataMsgSysRank).name(), "Notification_MSG_System"},
        {12, 32, 31, typeid(TDXDataMsgSystem).name(), "Notification_MSG_System"},
        {202, 33, 31, typeid(TDXDataMsgSystem).name(), "Notification_MSG_System"},
        {7, 32, 31, nullptr, "Notification_MSG_System"},
        {100, 32, 9, nullptr, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << int(c.cls) << "/" << int(c.type) << " in " << int(c.conv));
        RecordFields f{.code = 0x0000000500000010,
                       .flags = flagsOf(c.cls, c.type, 0x5),
                       .receiver = 3,
                       .sender = kOther,
                       .related = 4,
                       .from = codeOfType(c.conv),
                       .sendID = 77};
        auto msg = parseMsg(messageTlv(f));
        EXPECT_EQ(msg->msgClass, c.cls);
        EXPECT_EQ(msg->msgType, c.type);
        EXPECT_EQ(msg->msgCode, f.code);
        EXPECT_EQ(msg->msgReceiver, 3u);
        EXPECT_EQ(msg->msgSender, kOther);
        EXPECT_EQ(msg->msgRelated, 4u);
        EXPECT_EQ(msg->msgFrom, f.from);
        EXPECT_EQ(msg->msgSendID, 77u);
        EXPECT_TRUE(msg->hasMedia);
        EXPECT_TRUE(msg->isSecret);
        EXPECT_EQ(msg->msgTime(), 0x10u);
        EXPECT_EQ(msg->msgTimeMicro(), 0x10u * 1000000 + 5);

        bool called = false;
        TDXDataMsg::getTargetMsg(msg, [&](TDXMsg typed, const std::string& name) {
            called = true;
            EXPECT_EQ(name, c.notification);
            if (!c.typedAs) {
                EXPECT_EQ(typed, nullptr);
                return;
            }
            ASSERT_NE(typed, nullptr);
            EXPECT_STREQ(typeid(*typed).name(), c.typedAs);
            EXPECT_EQ(typed->msgClass, c.cls);
            EXPECT_EQ(typed->msgType, c.type);
            EXPECT_EQ(typed->msgCode, f.code);
        });
        EXPECT_TRUE(called);
    }
}

TEST_F(MsgRecord, FlagWordFields) {
    struct Case {
        uint64_t bits;
        bool local, at, gift;
        uint32_t attrib, progress, channel;
        uint8_t lucky;
    };
    const Case cases[] = {
        {1u << 10, true, false, false, 0, 0, 0, 0},
        {1u << 9, true, false, false, 0, 0, 0, 0},
        {2u << 25, false, false, false, 0, 0, 2, 0},
        {(3u << 4) | 2 | 8, false, true, true, 3, 0, 0, 0},
        {(127u << 11) | (1u << 23), false, false, false, 0, 127, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bits);
        auto m = parseMsg(messageTlv({.flags = flagsOf(100, 32, c.bits)}));
        EXPECT_EQ(m->isLocalMsg, c.local);
        EXPECT_EQ(m->isAT, c.at);
        EXPECT_EQ(m->isFishGiftFlag, c.gift);
        EXPECT_EQ(m->msgAttrib, c.attrib);
        EXPECT_EQ(m->progressValue, c.progress);
        EXPECT_EQ(m->msgChannel, c.channel);
        EXPECT_EQ(m->workLucky, c.lucky);
    }
}

TEST_F(MsgRecord, ExtensionFallbacksAndOuterTags) {
    TDXTLV ext;
    ext.addTagWithLargeInt(0x8902, 0x1234);
    ext.addTagWithShort(0x8904, 0x1000);  // integers may be stored narrower than read
    ext.addTagWithLargeInt(0x840E, 99);
    ext.addTagWithByte(0x8B00, 1);
    ext.addTagWithLargeInt(0x8B02, 0x102);  // read through its low byte
    ext.addTagWithByte(0x8B03, 1);
    ext.addTagWithByte(0x8B20, 1);
    TDXTLV t = messageTlv({.flags = flagsOf(100, 2), .sendID = 5}, ext);
    t.addTagWithInt(0x2B4, 52);
    t.addTagWithLargeInt(0x30, kSelf);
    auto m = parseMsg(t);
    EXPECT_EQ(m->msgSendID, 0x1234u);
    EXPECT_EQ(m->msgCode, 0x1234u) << "no code anywhere: the send identifier stands in";
    EXPECT_EQ(m->msgStatus, 0x1000u);
    EXPECT_EQ(m->msgCodeDel, 99u);
    EXPECT_EQ(m->flagOperated, 1);
    EXPECT_EQ(m->flagOperated_1, 2);
    EXPECT_EQ(m->flagOperated_Drop, 1);
    EXPECT_EQ(m->flagOperatedAT, 1);
    EXPECT_EQ(m->msgClassMode, 52u);
    EXPECT_EQ(m->msgAccount, kSelf);

    TDXTLV codeExt;
    codeExt.addTagWithLargeInt(0x8903, 42);
    codeExt.addTagWithLargeInt(0x840E, 99);
    auto coded = parseMsg(messageTlv({.flags = flagsOf(100, 32), .sendID = 5}, codeExt));
    EXPECT_EQ(coded->msgCode, 42u);
    EXPECT_EQ(coded->msgCodeDel, 0u) << "only a revoke notice names a revoked message";
}

TEST_F(MsgRecord, MissingShortAndBareRecordsKeepDefaults) {
    TDXTLV none;
    auto m = parseMsg(none);
    EXPECT_EQ(m->msgClass, 100);
    EXPECT_EQ(m->msgType, 32);
    EXPECT_EQ(m->msgCode, 0u);
    ASSERT_TRUE(m->hasMediaObject());

    TDXTLV shortRec;
    shortRec.addTagWithData(0x28B, TDXBytes{1, 0, 0, 0, 0, 0, 0, 0, 0x05});
    auto s = parseMsg(shortRec);
    EXPECT_EQ(s->msgCode, 1u) << "missing bytes read as zero";
    EXPECT_TRUE(s->hasMedia);
    EXPECT_EQ(s->msgClass, 0);
    EXPECT_EQ(s->msgFrom, 0u);

    auto bare = parseMsg(messageTlv({.code = 9, .flags = flagsOf(100, 32)}));
    EXPECT_EQ(bare->msgStatus, 0u);
    EXPECT_TRUE(bare->media()->mediaMD5.empty());
    EXPECT_EQ(bare->mediaClass(), 21) << "a plain type-32 message without media is text";
}

TEST_F(MsgRecord, PlaceholderAndRevokeTexts) {
    auto dummy = parseMsg(messageTlv({.code = 3, .flags = flagsOf(101, 32)}));
    EXPECT_EQ(dummy->msgStatus, 16u);
    EXPECT_EQ(dummy->mediaClass(), 21);
    EXPECT_EQ(dummy->media()->text, "哑消息");
    EXPECT_EQ(dummy->text()->showText(), "历史多条消息\n    点击查看");
    EXPECT_EQ(dummy->text()->textAlignment, 1);

    auto own = parseMsg(messageTlv({.code = 3, .flags = flagsOf(100, 2), .sender = kSelf}));
    EXPECT_TRUE(own->isSessionSpecial);
    EXPECT_EQ(own->text()->showText(), "您撤回了一条消息");
    EXPECT_EQ(own->dispType(), 1);
    EXPECT_FALSE(own->drawIcon());
    EXPECT_TRUE(own->isBubbleArrow());

    auto other = parseMsg(messageTlv({.code = 3, .flags = flagsOf(100, 2), .sender = kOther}));
    ASSERT_GE(other->text()->array.size(), 2u);
    EXPECT_EQ(other->text()->array[0]->code, kOther) << "the sender's name is pulled later";
    EXPECT_EQ(other->text()->array.back()->textShow(), "撤回了一条消息");
}

TEST_F(MsgRecord, ParsingAgainKeepsMediaAndOperatedFlags) {
    TDXTLV ext;
    ext.addTagWithByte(0x8B00, 1);
    auto m = parseMsg(messageTlv({.code = 8, .flags = flagsOf(100, 32)}, ext));
    auto media = m->media();
    TDXTLV cleared = messageTlv({.code = 8, .flags = flagsOf(100, 32)});
    m->updateWithTlv(&cleared);
    EXPECT_EQ(m->media(), media);
    EXPECT_EQ(m->flagOperated, 1);
}

TEST_F(MsgRecord, ServerCopyMergesIdentityAndStatusOnly) {
    auto local = TDXDataMsg::init();
    local->msgSendID = 500;
    local->msgCode = 500;
    local->msgStatus = 0x100;
    local->media()->text = "hello";

    TDXTLV echoExt;
    echoExt.addTagWithInt(0x8904, 0x1000);
    auto echo = parseMsg(messageTlv({.code = 500, .sendID = 500}, echoExt));
    local->updateServer(*echo);
    EXPECT_EQ(local->msgStatus, 0x100u) << "a copy without a server code changes nothing";

    TDXTLV ext;
    ext.addTagWithInt(0x8904, 0x1000);
    ext.addTagWithInt(0x30A, 17);
    auto server = parseMsg(messageTlv({.code = 900, .related = 4, .sendID = 500}, ext));
    local->updateServer(*server);
    EXPECT_EQ(local->msgCode, 900u);
    EXPECT_EQ(local->msgStatus, 0x1000u);
    EXPECT_EQ(local->msgRelated, 4u);
    EXPECT_EQ(local->media()->funcToken, 17u);
    EXPECT_EQ(local->media()->text, "hello") << "the shown media stays";
    EXPECT_EQ(local->tlvData->data(), server->tlvData->data());
}

TEST_F(MsgRecord, IdentityAndCopies) {
    auto a = TDXDataMsg::init();
    auto b = TDXDataMsg::init();
    EXPECT_FALSE(a->isEqualMsg(*b)) << "codes and send identifiers 0 never match";
    EXPECT_TRUE(a->isEqualMsg(*a));
    a->msgSendID = b->msgSendID = 7;
    EXPECT_TRUE(a->isEqualMsg(*b));
    a->msgCode = b->msgCode = 9;
    b->msgSendID = 8;
    EXPECT_TRUE(a->isEqualMsg(*b));

    auto memo = TDXData::init<TDXDataMsgCircle>();
    memo->msgCode = 9;
    memo->memo = std::make_shared<TDXDataWorkerMemo>();
    memo->msgSender = kOther;
    EXPECT_FALSE(a->isEqualMsg(*memo)) << "a work post with a memo must have the same sender";

    auto m = parseMsg(messageTlv({.code = 4, .flags = flagsOf(100, 32)}));
    m->media()->mediaData = std::make_shared<const TDXBytes>(TDXBytes{1, 2});
    auto c = m->copyMsg();
    EXPECT_NE(c.get(), m.get());
    EXPECT_EQ(c->msgCode, 4u);
    EXPECT_NE(c->media(), m->media());
    EXPECT_EQ(*c->media()->mediaData, TDXBytes({1, 2}));
}

TEST_F(MsgRecord, LocalEchoFitsItsPictureAndTakesTheSendIdentity) {
    struct Case {
        double w, h, ew, eh;
    };
    for (auto c : {Case{1000, 500, 135, 67.5}, Case{40, 30, 54, 54}, Case{500, 500, 135, 135}}) {
        auto m = TDXDataMsg::init();
        m->msgSendID = 1765843200123456;
        m->isAT = true;
        m->media()->width = c.w;
        m->media()->height = c.h;
        m->parseMoreLocal();
        EXPECT_DOUBLE_EQ(m->media()->width, c.ew);
        EXPECT_DOUBLE_EQ(m->media()->height, c.eh);
        EXPECT_EQ(m->msgCode, m->msgSendID);
        EXPECT_EQ(m->msgStatus, 0x100u);
        EXPECT_EQ(m->msgSender, kSelf);
        EXPECT_EQ(m->media()->timeMicro, 123456u);
        EXPECT_TRUE(m->media()->isAT);
        EXPECT_TRUE(m->isSending());
    }
}

TEST_F(MsgRecord, SendIdentifiersStrictlyIncreaseOnAFrozenClock) {
    uint64_t last = 0;
    for (int i = 0; i < 9; ++i) {
        uint64_t id = TDXDataMsg::createNewSendID();
        EXPECT_GT(id, last);
        EXPECT_GE(id, static_cast<uint64_t>(world.now));
        last = id;
    }
}
