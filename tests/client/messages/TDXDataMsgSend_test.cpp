#include <gtest/gtest.h>

#include "MsgFixture.h"
#include "client/messages/model/TDXDataMsg.h"

namespace {

// The tags of a TLV in order, each with its value.
std::vector<std::pair<uint16_t, TDXBytes>> elements(const TDXBytes& bytes) {
    std::vector<std::pair<uint16_t, TDXBytes>> out;
    size_t p = 0;
    while (p + 3 <= bytes.size()) {
        uint16_t tag = static_cast<uint16_t>(bytes[p] | (bytes[p + 1] << 8));
        size_t len = bytes[p + 2], head = 3;
        if (len >= 0x80) {
            size_t n = len - 0x80;
            len = 0;
            for (size_t k = 0; k < n; ++k) len |= size_t{bytes[p + 3 + k]} << (8 * k);
            head += n;
        }
        out.emplace_back(tag, TDXBytes(bytes.begin() + p + head, bytes.begin() + p + head + len));
        p += head + len;
    }
    return out;
}

std::vector<uint16_t> tagsOf(const TDXBytes& bytes) {
    std::vector<uint16_t> tags;
    for (auto& [t, v] : elements(bytes)) tags.push_back(t);
    return tags;
}

uint64_t le(const TDXBytes& v) {
    uint64_t r = 0;
    for (size_t k = 0; k < v.size() && k < 8; ++k) r |= uint64_t{v[k]} << (8 * k);
    return r;
}

TDXBytes valueOf(const TDXBytes& bytes, uint16_t tag, size_t nth = 0) {
    for (auto& [t, v] : elements(bytes))
        if (t == tag && nth-- == 0) return v;
    ADD_FAILURE() << "no element " << tag;
    return {};
}

TDXMsg textMessage(const std::string& text) {
    auto m = TDXDataMsg::init();
    m->msgFrom = 0x77;
    m->media()->setMediaClass(21);
    m->media()->text = text;
    return m;
}

}  // namespace

using MsgSend = MsgTest;

TEST_F(MsgSend, PlainTextCarriesTheFixedRowsAndItsText) {
    auto m = textMessage("你好");
    m->msgRelated = 3;
    auto t = m->getSendMsg();
    EXPECT_EQ(t->cmd(), 0x802u);
    EXPECT_EQ(tagsOf(t->data()), (std::vector<uint16_t>{0x8902, 0x8912, 0x8913, 0x890C, 0x890D,
                                                        0x890E, 0x890F, 0x122, 0x800B, 0x8908}));
    EXPECT_EQ(le(valueOf(t->data(), 0x8902)), m->msgSendID);
    EXPECT_EQ(valueOf(t->data(), 0x8902).size(), 8u);
    EXPECT_EQ(valueOf(t->data(), 0x8912), TDXBytes{100});
    EXPECT_EQ(valueOf(t->data(), 0x8913), TDXBytes{32});
    EXPECT_EQ(valueOf(t->data(), 0x890E), (TDXBytes{0, 0, 0, 0}));
    EXPECT_EQ(le(valueOf(t->data(), 0x122)), 0x77u);
    EXPECT_EQ(le(valueOf(t->data(), 0x800B)), 3u);
    auto ext = valueOf(t->data(), 0x8908);
    EXPECT_EQ(tagsOf(ext), (std::vector<uint16_t>{0x8004}));
    EXPECT_EQ(TDXTLV(ext).seekString(0x8004), "你好");
    EXPECT_EQ(m->msgStatus, 0x100u);
}

TEST_F(MsgSend, ReceiversSecretMentionsAndGiftFlag) {
    auto m = textMessage("hi");
    m->mArrFrom = {1, 2, 0x0102030405060708};
    m->isSecret = true;
    m->isAT = true;
    m->msgReceiver = 9;
    m->media()->mentions = {{11, "a", "x", false}, {12, "b", "y", false}};
    auto t = m->getSendMsg();
    auto receivers = valueOf(t->data(), 0x122);
    ASSERT_EQ(receivers.size(), 24u);
    EXPECT_EQ(le(TDXBytes(receivers.begin() + 16, receivers.end())), 0x0102030405060708u);
    auto tags = tagsOf(t->data());
    auto related = std::find(tags.begin(), tags.end(), 0x800B);
    ASSERT_NE(related, tags.end());
    EXPECT_EQ(*(related + 1), 0x7C) << "the private receiver follows the related code";
    EXPECT_EQ(le(valueOf(t->data(), 0x7C)), 9u);
    auto ext = valueOf(t->data(), 0x8908);
    EXPECT_EQ(tagsOf(ext), (std::vector<uint16_t>{0x8004, 0x800, 0x28B, 0x28B}));
    EXPECT_EQ(le(valueOf(ext, 0x800)), 0x77u);
    TDXTLV second(valueOf(ext, 0x28B, 1));
    EXPECT_EQ(second.seekLargeInt(0x30), 12u);
    EXPECT_EQ(second.seekString(0x100), "b");
    EXPECT_EQ(second.seekString(0x2CE), "y");

    auto gift = TDXDataMsg::init();
    gift->msgClass = 16;
    gift->msgType = 41;
    EXPECT_EQ(valueOf(gift->getSendMsg()->data(), 0x890E), (TDXBytes{1, 0, 0, 0}));
}

TEST_F(MsgSend, PictureRowsAndVariants) {
    auto m = TDXDataMsg::init();
    auto& media = m->media();
    media->setMediaClass(1);
    media->mediaSubType = 1;
    media->mediaMD5 = "0123456789abcdef0123456789abcdef";
    media->width = 640;
    media->height = 480;
    media->dataSize = 1000;
    media->mediaData = std::make_shared<const TDXBytes>(TDXBytes{1, 2});
    m->mediaNormal()->mediaData = std::make_shared<const TDXBytes>(TDXBytes{3});
    auto t = m->getSendMsg()->data();
    EXPECT_EQ(tagsOf(t),
              (std::vector<uint16_t>{0x8902, 0x8912, 0x8913, 0x890C, 0x890D, 0x890E, 0x890F, 0x122,
                                     0x800B, 0x8900, 0x8901, 0x860F, 0x2F1, 0x2C6, 0x2E7, 0x2E8,
                                     0x108, 0x8007, 0x8908}));
    EXPECT_EQ(valueOf(t, 0x8900), TDXBytes{1});
    EXPECT_EQ(valueOf(t, 0x2E7), TDXBytes{64});
    EXPECT_EQ(valueOf(t, 0x2E8), TDXBytes{48});
    EXPECT_TRUE(valueOf(t, 0x8908).empty());
}

TEST_F(MsgSend, VideoFlagAndCompositeItems) {
    auto video = TDXDataMsg::init();
    video->media()->setMediaClass(3);
    video->media()->isVideoAV = true;
    EXPECT_EQ(valueOf(valueOf(video->getSendMsg()->data(), 0x8908), 0x296), TDXBytes{1});

    auto post = TDXDataMsg::init();
    post->media()->setMediaClass(20);
    post->media()->text = "two";
    post->media()->urlLink = "https://x.test";
    for (int i = 0; i < 2; ++i) {
        auto item = TDXData::init<TDXDataMsgCircle>();
        item->media()->setMediaClass(1);
        item->media()->mediaSubType = 1;
        item->media()->mediaMD5 = std::string(32, char('a' + i));
        item->media()->width = 100;
        post->media()->mArrObj.push_back(item);
    }
    auto t = post->getSendMsg()->data();
    auto tags = tagsOf(t);
    EXPECT_EQ(std::count(tags.begin(), tags.end(), 0x8408), 2);
    EXPECT_EQ(std::count(tags.begin(), tags.end(), 0x8900), 0) << "class 20 travels in its items";
    TDXTLV second(valueOf(t, 0x8408, 1));
    EXPECT_EQ(second.seekByte(0x8900), 1);
    EXPECT_EQ(second.seekString(0x860F), std::string(32, 'b'));
    EXPECT_EQ(second.seekByte(0x2E7), 10);
    auto ext = valueOf(t, 0x8908);
    EXPECT_EQ(tagsOf(ext), (std::vector<uint16_t>{0x8004, 0x10A, 0x2B8, 0x2B9, 0x36}));
}

// The content tags a sender writes are the ones a receiver reads back.
TEST_F(MsgSend, SendExtensionReadsBackAsTheSameContent) {
    struct Case {
        uint8_t type;
        int8_t cls;
        std::function<void(TDXDataMedia&)> fill;
        std::function<void(TDXDataMedia&)> check;
    };
    const Case cases[] = {
        {32, 21, [](TDXDataMedia& m) { m.text = "文字 text"; },
         [](TDXDataMedia& m) { EXPECT_EQ(m.text, "文字 text"); }},
        {35, 24, [](TDXDataMedia& m) { m.text = "smile"; },
         [](TDXDataMedia& m) { EXPECT_EQ(m.text, "smile"); }},
        {33, 22,
         [](TDXDataMedia& m) {
             m.longitude = 116000000;
             m.latitude = 39000000;
             m.locDesc = "北京";
         },
         [](TDXDataMedia& m) {
             EXPECT_EQ(m.longitude, 116000000);
             EXPECT_EQ(m.latitude, 39000000);
             EXPECT_EQ(m.locDesc, "北京");
         }},
        {34, 23,
         [](TDXDataMedia& m) {
             m.urlLink = "https://x.test/p";
             m.urlTitle = "T";
             m.urlDesc = "D";
             m.urlFrom = 5;
             m.mediaData = std::make_shared<const TDXBytes>(TDXBytes{7});
         },
         [](TDXDataMedia& m) {
             EXPECT_EQ(m.urlLink, "https://x.test/p");
             EXPECT_EQ(m.urlTitle, "T");
             EXPECT_EQ(m.urlDesc, "D");
             EXPECT_EQ(m.urlFrom, 5u);
             ASSERT_NE(m.mediaData, nullptr);
             EXPECT_EQ(*m.mediaData, TDXBytes{7});
         }},
        {38, 25,
         [](TDXDataMedia& m) {
             m.setCardCode(0x55);
             m.text = "名片";
             m.cardDesc = "desc";
             m.cardType = 2;
         },
         [](TDXDataMedia& m) {
             EXPECT_EQ(m.cardCode(), 0x55u);
             EXPECT_EQ(m.cardDesc, "desc");
             EXPECT_EQ(m.cardType, 2);
             EXPECT_EQ(m.dataText->array.at(0)->textShow(), "名片");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.cls));
        auto out = TDXDataMsg::init();
        out->msgType = c.type;
        out->media()->setMediaClass(c.cls);
        c.fill(*out->media());
        TDXTLV ext = out->getSendExt();
        TDXTLV received = messageTlv({.flags = flagsOf(100, c.type)}, ext);
        auto in = TDXDataMsg::initWithTlv(&received);
        EXPECT_EQ(in->mediaClass(), c.cls);
        c.check(*in->media());
    }
}
