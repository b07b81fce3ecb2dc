#include <gtest/gtest.h>

#include "MsgFixture.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewBinding.h"
#include "client/messages/model/TDXDataMsg.h"

namespace {

template <class T = TDXDataMsg>
std::shared_ptr<T> message(uint8_t cls, uint8_t type, uint64_t sender = 0) {
    auto m = TDXData::init<T>();
    m->msgClass = cls;
    m->msgType = type;
    m->msgSender = sender;
    m->media()->msgClass = cls;
    m->media()->msgType = type;
    return m;
}

}  // namespace

using MsgDisplay = MsgTest;

TEST_F(MsgDisplay, KindBubbleArrowAndIconRules) {
    struct Case {
        std::shared_ptr<TDXDataMsg> msg;
        int8_t disp;
        bool arrow, icon, bubble;
    };
    auto video = message(100, 32);
    video->media()->setMediaClass(3);
    video->media()->isVideoAV = true;
    auto bigFish = message<TDXDataMsgRoom>(6, 39);
    bigFish->isBigFish = true;
    const Case cases[] = {
        {message(100, 2), 1, true, false, true},
        {message(100, 32), 0, true, true, true},
        {video, 0, true, true, false},
        {message(100, 35), 0, true, true, false},
        {message<TDXDataMsgPlayer>(16, 32), 2, true, true, false},
        {message<TDXDataMsgRoom>(16, 32), 2, true, true, true},
        {message<TDXDataMsgRoom>(200, 54), 2, false, false, true},
        {message(200, 54), 1, false, false, true},
        {bigFish, 2, false, false, true},
        {message(202, 33), 2, false, false, true},
        {message(29, 60), 2, true, true, true},
        {message(29, 40), 1, false, false, true},
        {message(18, 49), 2, false, false, true},
        {message(2, 42), 2, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << typeid(*c.msg).name() << " " << int(c.msg->msgClass)
                                        << "/" << int(c.msg->msgType));
        EXPECT_EQ(c.msg->dispType(), c.disp);
        EXPECT_EQ(c.msg->isBubbleArrow(), c.arrow);
        EXPECT_EQ(c.msg->drawIcon(), c.icon);
        EXPECT_EQ(c.msg->drawBubble(), c.bubble);
    }
}

TEST_F(MsgDisplay, OwnershipSendingStateAndServerDelete) {
    auto web = message(100, 32, kSelf);
    web->msgReceiver = kSelf;
    web->msgChannel = 1;
    EXPECT_FALSE(web->isSendBySelf()) << "sent from the web to oneself counts as received";
    web->msgChannel = 0;
    EXPECT_TRUE(web->isSendBySelf());
    EXPECT_EQ(web->direction(), 1);

    auto own = message(100, 32, kSelf);
    own->msgStatus = 0x100;
    EXPECT_TRUE(own->isSending());
    EXPECT_FALSE(own->isSendSuccess());
    EXPECT_FALSE(own->canDelServer());
    own->msgStatus = 0x1010;
    EXPECT_TRUE(own->canDelServer());
    own->msgStatus = 0x1000;
    EXPECT_TRUE(own->canDelServer()) << "sent in this session: the engine's own mark";
    own->msgStatus = 0x10;
    EXPECT_TRUE(own->canDelServer()) << "the server's copy";
    own->msgStatus = 0x2000;
    EXPECT_FALSE(own->isSending());
    EXPECT_FALSE(own->isSendSuccess()) << "a failed send";
    EXPECT_FALSE(own->canDelServer());

    for (auto [cls, type] :
         {std::pair{2, 35}, {26, 1}, {16, 45}, {29, 32}, {10, 33}, {6, 1}, {16, 32}}) {
        auto m = message(cls, type, kSelf);
        m->msgStatus = 0x10;
        EXPECT_FALSE(m->canDelServer()) << cls << "/" << type;
    }
    auto foreign = message(100, 32, kOther);
    foreign->msgStatus = 0x10;
    EXPECT_FALSE(foreign->canDelServer());
}

TEST_F(MsgDisplay, TextsOfMentionsAndOfKindsWithoutText) {
    const TDXColor orange = tdxColorFromColor(TDXThemeConfig::sharedInstance().color_Btn_Orange());
    auto secret = message(100, 32, kOther);
    secret->isSecret = true;
    secret->media()->isATMe = true;
    secret->media()->text = "psst";
    auto t = secret->text();
    ASSERT_FALSE(t->array.empty());
    const std::string first = t->array[0]->textShow();
    EXPECT_EQ(first.front(), '[');
    EXPECT_NE(first.find("]悄悄@了我："), std::string::npos);
    EXPECT_EQ(t->array[0]->color, orange);
    EXPECT_EQ(t->numberOfline, 0);

    auto at = message(100, 32, kOther);
    at->isAT = true;
    at->media()->mentions = {{kSelf, "me", "look", false}, {kOther, "bob", "", false}};
    auto text = at->text();
    ASSERT_GE(text->array.size(), 3u);
    EXPECT_EQ(text->array[0]->textShow(), "@");
    EXPECT_EQ(text->array[0]->color, orange);
    EXPECT_EQ(text->array[1]->code, kSelf);
    EXPECT_EQ(text->array[1]->color, orange);
    EXPECT_EQ(text->array[3]->color, std::nullopt) << "another member's mention is plain";

    auto& theme = TDXThemeConfig::sharedInstance();
    theme.setRuningMode(0);
    EXPECT_EQ(message(2, 42)->text()->showText(), "class:2 type:42");
    theme.setRuningMode(1);
    EXPECT_EQ(message(2, 42)->text()->showText(), "");
    theme.setRuningMode(0);
}

TEST_F(MsgDisplay, SenderNamePartitions) {
    auto room = message<TDXDataMsgRoom>(100, 32, kOther);
    room->msgFrom = 0x99;
    EXPECT_EQ(room->partionType(), 32u);
    EXPECT_EQ(room->msgSenderName()->elementCode, 0x99u);
    EXPECT_EQ(room->msgSenderName(), room->msgSenderName()) << "built once";

    auto work = message<TDXDataMsgCircle>(100, 32, kOther);
    work->zoneType = 2;
    work->media()->setEntityCode(0x44);
    EXPECT_EQ(work->partionType(), 33u);
    EXPECT_EQ(work->msgSenderName()->elementCode, 0x44u);
    EXPECT_EQ(message<TDXDataMsgPlayer>(100, 32)->partionType(), 1u);
}

TEST_F(MsgDisplay, FishDropImage) {
    auto gift = message<TDXDataMsgPlayer>(16, 32, kOther);
    gift->media()->fishType = 12;
    EXPECT_EQ(gift->dropTag([](const std::string&) { return true; }), "ic_dropping0012");
    EXPECT_EQ(gift->dropTag([](const std::string&) { return false; }), "ic_dropping");
    gift->flagOperated_Drop = 1;
    EXPECT_EQ(gift->dropTag(), std::nullopt);

    auto roomGift = message<TDXDataMsgRoom>(16, 32, kOther);
    EXPECT_EQ(roomGift->dropTag(), std::nullopt) << "only the member it is meant for";
    roomGift->media()->isATMe = true;
    EXPECT_EQ(roomGift->dropTag(), "ic_dropping0000");

    EXPECT_EQ(message(200, 49, kSelf)->dropTag(), "ic_dropping0265");
    EXPECT_EQ(message(200, 49, kOther)->dropTag(), std::nullopt);
}

TEST_F(MsgDisplay, HighlightAndVariants) {
    EXPECT_TRUE(message(100, 32)->isResponseHighLightBg());
    EXPECT_TRUE(message(101, 32)->isResponseHighLightBg());
    auto fish = message(16, 34);
    fish->media()->fishType = 173;
    EXPECT_TRUE(fish->isResponseHighLightBg());
    EXPECT_FALSE(message(16, 34)->isResponseHighLightBg());
    auto big = message(6, 33);
    EXPECT_TRUE(big->isResponseHighLightBg());
    big->isBigFish = true;
    EXPECT_FALSE(big->isResponseHighLightBg());

    auto pic = message(100, 32);
    pic->media()->setMediaClass(1);
    pic->media()->mediaSubType = 3;
    pic->media()->mediaMD5 = "abc";
    EXPECT_EQ(pic->mediaRaw()->mediaFlag, 2);
    EXPECT_EQ(pic->mediaNormal()->mediaFlag, 1);
    EXPECT_EQ(pic->mediaRaw()->mediaSubType, 3);
    EXPECT_EQ(pic->mediaRaw()->mediaMD5, "abc");
    EXPECT_EQ(pic->mediaRaw(), pic->mediaRaw());
}
