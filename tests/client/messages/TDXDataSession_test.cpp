#include "client/messages/model/TDXDataSession.h"

#include <gtest/gtest.h>

#include "MsgFixture.h"
#include "client/core/TDXCode.h"
#include "client/foundation/TDXThemeConfig.h"

namespace {

uint64_t target(int8_t type, int32_t number) {
    TDXCode c;
    c.setType(type);
    c.setNumber(number);
    return static_cast<uint64_t>(c.data());
}

// A session event: the 32-byte dialog record, then its body (draft, last message record).
TDXTLV sessionTlv(uint64_t targetCode, uint32_t list, uint32_t state, uint64_t ack,
                  const TDXTLV* body = nullptr) {
    TDXBytes rec;
    auto put = [&](uint64_t v, int n) {
        for (int k = 0; k < n; ++k) rec.push_back(static_cast<uint8_t>(v >> (8 * k)));
    };
    put(targetCode, 8);
    put(list, 4);
    put(0, 4);
    put(state, 4);
    put(0, 4);
    put(ack, 8);
    if (body) rec.insert(rec.end(), body->data().begin(), body->data().end());
    TDXTLV t;
    t.addTagWithData(0x28B, rec);
    t.addTagWithInt(0x2B4, 21);
    return t;
}

// The body of a session whose last message is the given record and whose draft is `draft`.
TDXTLV body(const RecordFields& f, const TDXTLV& ext = TDXTLV(), const char* draft = nullptr) {
    TDXTLV b;
    if (draft) b.addTagWithString(0x2CE, draft);
    TDXTLV msg = messageTlv(f, ext);
    b.addTagWithData(0x8009, *msg.seekData(0x28B));
    return b;
}

}  // namespace

using Session = MsgTest;

TEST_F(Session, RecordWordsAndNames) {
    struct Case {
        uint32_t list, state;
        uint32_t level, unread;
        bool hasMsg;
    };
    for (auto c :
         {Case{8, 0xFE1, 1, 1, true}, Case{0x600, 1, 0, 0, true}, Case{0, 0x20, 0, 1, false}}) {
        TDXTLV t = sessionTlv(target(0, 5), c.list, c.state, 0);
        auto s = TDXDataSession::initWithTlv(&t);
        EXPECT_EQ(s->level, c.level);
        EXPECT_EQ(s->unreadCount, c.unread);
        EXPECT_EQ(s->hasMsg, c.hasMsg);
        EXPECT_TRUE(s->name.empty());
    }

    TDXTLV own = sessionTlv(kSelf, 0, 0, 5000000);
    auto file = TDXDataSession::initWithTlv(&own);
    EXPECT_TRUE(file->isFile());
    EXPECT_EQ(file->name, "文件传输助手");
    EXPECT_EQ(file->imgIcon, "ic_session_file");
    EXPECT_EQ(file->msg(), nullptr) << "a bare 32-byte record has no last message";
    EXPECT_EQ(file->time(), 5u);

    TDXTLV four = sessionTlv(target(31, 4), 0, 0, 0);
    auto recommend = TDXDataSession::initWithTlv(&four);
    EXPECT_EQ(recommend->name, "推荐好友");
    EXPECT_EQ(recommend->txtDesc()->showText(), "快来认识新朋友吧");

    TDXTLV fifteen = sessionTlv(target(31, 15), 0, 0, 0);
    EXPECT_TRUE(TDXDataSession::initWithTlv(&fifteen)->name.ends_with("消息"))
        << "the edition's label of the area, then 消息";
}

TEST_F(Session, DescriptionMarksAndLastMessage) {
    struct Case {
        uint32_t status;
        const char* draft;
        int8_t delay;
        const char* mark;
    };
    const Case cases[] = {
        {300, nullptr, 0, "[发送中]"}, {0x2001, nullptr, 0, "[发送失败]"},
        {0, "draft", 0, "[未发送]"},   {0, nullptr, 1, "[不通知]"},
        {0, nullptr, 3, "[不接收]"},   {0, nullptr, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mark);
        TDXTLV ext;
        ext.addTagWithInt(0x8904, c.status);
        ext.addTagWithString(0x8004, "hello");
        TDXTLV b = body({.code = 0x0000000100000064,
                         .flags = flagsOf(100, 32),
                         .sender = kOther,
                         .from = target(0, 5)},
                        ext, c.draft);
        TDXTLV t = sessionTlv(target(0, 5), 0, 1, 0, &b);
        auto s = TDXDataSession::initWithTlv(&t);
        s->delayType = c.delay;
        ASSERT_NE(s->msg(), nullptr);
        EXPECT_NE(std::dynamic_pointer_cast<TDXDataMsgPlayer>(s->msg()), nullptr);
        EXPECT_EQ(s->time(), 100u);
        EXPECT_EQ(s->txtDesc()->showText(), std::string(c.mark) + "hello");
        EXPECT_EQ(s->txtDesc()->showNoPlaceText(), "hello") << "the mark is a replaced part";
    }

    TDXTLV ext;
    ext.addTagWithString(0x8004, "x");
    TDXTLV b = body({.code = 9, .flags = flagsOf(100, 32), .from = target(31, 102)}, ext);
    TDXTLV t = sessionTlv(target(31, 102), 0, 1, 0, &b);
    auto assistant = TDXDataSession::initWithTlv(&t);
    EXPECT_EQ(assistant->name, "群组助手");
    EXPECT_EQ(assistant->txtDesc()->showText().rfind("收进群组助手，不在", 0), 0u)
        << "only its fixed description";
}

TEST_F(Session, RoomRowsNameTheSenderAndMutes) {
    const uint64_t room = target(5, 3), member = target(0, 44);
    TDXTLV ext;
    ext.addTagWithString(0x8004, "hi");
    TDXTLV b = body({.code = 9, .flags = flagsOf(100, 32), .sender = member, .from = room}, ext);
    TDXTLV t = sessionTlv(room, 0, 1, 0, &b);
    auto s = TDXDataSession::initWithTlv(&t);
    auto d = s->txtDesc();
    ASSERT_GE(d->array.size(), 3u);
    EXPECT_EQ(d->array[0]->code, member);
    EXPECT_EQ(d->array[0]->elementCode, room) << "the sender's name inside the room";
    EXPECT_EQ(d->array[1]->textShow(), "：");

    EXPECT_TRUE(s->isVoice());
    s->roomMsgNotice = 2;
    EXPECT_EQ(s->txtNotice()->showText(), "[不接收]");
    EXPECT_FALSE(s->isVoice());
    s->friendHidesWarning = true;
    EXPECT_EQ(s->txtNotice()->showText(), "[不通知]");

    TDXThemeConfig::sharedInstance().setRuningMode(0);
    TDXTLV plain = sessionTlv(target(0, 8), 0, 0, 0, &b);
    EXPECT_EQ(TDXDataSession::initWithTlv(&plain)->sessionDesc(), "消息：9");
}
