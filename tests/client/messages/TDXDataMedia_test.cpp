#include <gtest/gtest.h>

#include <filesystem>

#include "MsgFixture.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/messages/model/TDXDataMsg.h"
#include "platform/base/files.h"

namespace {

// A received message carrying one media record in its extension, with an outer media class.
TDXMsg withMedia(uint64_t flags, const TDXBytes& record, TDXTLV ext = TDXTLV(),
                 int outerClass = -1) {
    ext.addTagWithData(0x8408, record);
    TDXTLV t = messageTlv({.code = (uint64_t{123} << 32) | 1700000000, .flags = flags}, ext);
    if (outerClass >= 0) t.addTagWithByte(0x8900, static_cast<uint8_t>(outerClass));
    return parseMsg(t);
}

}  // namespace

using Media = MsgTest;

TEST_F(Media, RecordFieldsAndBothFits) {
    auto m = withMedia(flagsOf(100, 32, 1), mediaRecord(77, 1, 1, 9, 4096, 50, 100, 0x3F))->media();
    EXPECT_EQ(m->mediaClass(), 1);
    EXPECT_EQ(m->mediaSubType, 1);
    EXPECT_EQ(m->mediaCode, 77u);
    EXPECT_TRUE(m->hasThumb && m->hasNormal && m->hasRaw);
    EXPECT_EQ(m->timeSpan, 9u);
    EXPECT_EQ(m->dataSize, 4096u);
    EXPECT_EQ(m->timeSecond, 1700000000u);
    EXPECT_EQ(m->timeMicro, 123u);
    EXPECT_DOUBLE_EQ(m->width, 135);
    EXPECT_DOUBLE_EQ(m->height, 67.5);
    EXPECT_EQ(m->text, "[图片]");

    auto zero = withMedia(flagsOf(100, 32, 1), mediaRecord(1, 1, 1, 0, 0, 0, 0))->media();
    EXPECT_DOUBLE_EQ(zero->width, 54);
    EXPECT_DOUBLE_EQ(zero->height, 54);

    TDXTLV item;
    item.addTagWithData(0x8408, mediaRecord(1, 1, 1, 0, 0, 50, 100));
    TDXDataMedia circle;
    TDXDataMedia::seekMediaData(item, circle, 1);
    EXPECT_DOUBLE_EQ(circle.width, 216);
    EXPECT_DOUBLE_EQ(circle.height, 108);

    TDXTLV shortRec;
    shortRec.addTagWithData(0x8408, TDXBytes{5, 0, 0, 0, 0, 0, 0, 0, 0x40});
    TDXDataMedia partial;
    TDXDataMedia::seekMediaData(shortRec, partial, 0);
    EXPECT_EQ(partial.mediaCode, 5u);
    EXPECT_EQ(partial.storedMediaClass(), 1);
    EXPECT_EQ(partial.dataSize, 0u) << "missing bytes read as zero";
}

TEST_F(Media, DerivedClassAndDisplayKind) {
    struct Case {
        uint8_t cls, type;
        uint64_t bits;
        int outer;
        int8_t mediaClass, dispType;
    };
    const Case cases[] = {
        {100, 32, 0, -1, 21, 0}, {100, 32, 1, -1, 0, 0},       {100, 32, 1, 3, 3, 0},
        {100, 33, 0, -1, 22, 0}, {100, 36, 0, -1, 22, 1},      {100, 35, 0, -1, 24, 0},
        {100, 34, 0, -1, 23, 0}, {100, 38, 0, -1, 25, 0},      {200, 55, 0, -1, 21, 0},
        {200, 44, 0, -1, 0, 1},  {100, 32, 1 << 6, -1, 20, 0}, {16, 32, 0, -1, 21, 2},
        {1, 38, 0, -1, 25, 2},   {10, 41, 0, -1, 0, 2},        {2, 39, 0, -1, 0, 2},
        {26, 1, 0, -1, 0, 2},    {12, 1, 0, -1, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.cls) << "/" << int(c.type) << " bits " << c.bits);
        TDXTLV t = messageTlv({.code = 1, .flags = flagsOf(c.cls, c.type, c.bits)});
        if (c.outer >= 0) t.addTagWithByte(0x8900, static_cast<uint8_t>(c.outer));
        auto m = TDXDataMedia::initWithTlv(&t);
        EXPECT_EQ(m->mediaClass(), c.mediaClass);
        EXPECT_EQ(m->dispType(), c.dispType);
    }
}

TEST_F(Media, ZoneAndCompositeItems) {
    auto zone = [](uint64_t bits) {
        TDXTLV t = messageTlv({.flags = flagsOf(100, 32, bits)});
        return TDXDataMedia::initWithTlv(&t)->zoneType;
    };
    EXPECT_EQ(zone((1u << 8) | (3u << 19)), 20);
    EXPECT_EQ(zone(3u << 19), 3);

    TDXTLV ext;
    for (uint8_t w : {10, 20, 30}) {
        TDXTLV item;
        item.addTagWithData(0x8408, mediaRecord(w, 1, 1, 0, 0, w, w));
        item.addTagWithString(0x860F, std::string(32, 'a' + w / 10));
        ext.addTagWithData(0x8408, item.data());
        if (w == 10) ext.addTagWithData(0x8408, TDXBytes{});  // no value: skipped, not counted
    }
    ext.addTagWithString(0x8004, "post");
    auto m = parseMsg(messageTlv(
        {.code = 66, .flags = flagsOf(100, 32, (1u << 6) | (2u << 19)), .from = 5}, ext));
    auto& media = m->media();
    EXPECT_EQ(media->mediaClass(), 20);
    EXPECT_EQ(media->text, "post");
    ASSERT_EQ(media->mArrObj.size(), 3u);
    for (uint32_t i = 0; i < 3; ++i) {
        auto item = std::dynamic_pointer_cast<TDXDataMsgCircle>(media->mArrObj[i]);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->msgCircleIndex, i);
        EXPECT_EQ(item->circleType, 2);
        EXPECT_EQ(item->zoneType, 2);
        EXPECT_EQ(item->msgCode, 66u);
        EXPECT_EQ(item->msgFrom, 5u);
        EXPECT_EQ(item->media()->circleMsg, 2);
        EXPECT_EQ(item->media()->mediaMD5, std::string(32, char('b' + i)));
        ASSERT_NE(item->aData, nullptr);
        EXPECT_EQ(item->aData->size(), 18u);
        const double fitted[] = {108, 200, 216};
        EXPECT_DOUBLE_EQ(item->media()->width, fitted[i]) << "items use the circle fit";
    }
    m->updateWithTlv(m->tlvData.get());
    EXPECT_EQ(m->media()->mArrObj.size(), 3u);
}

TEST_F(Media, MentionsAndPrivateMentions) {
    auto mention = [](uint64_t code, const char* nick) {
        TDXTLV e;
        e.addTagWithLargeInt(0x30, code);
        e.addTagWithString(0x100, nick);
        e.addTagWithString(0x2CE, "hi");
        return e;
    };
    TDXTLV ext;
    ext.addTagWithString(0x8004, "hello");
    ext.addTagWithLargeInt(0x800, 42);
    ext.addTagWithData(0x28B, mention(kOther, "bob").data());
    ext.addTagWithData(0x28B, mention(kSelf, "me").data());
    auto plain = parseMsg(messageTlv({.flags = flagsOf(100, 32, 2)}, ext))->media();
    EXPECT_TRUE(plain->isATMe);
    EXPECT_EQ(plain->atMeDesc, "[有人@我]");
    EXPECT_EQ(plain->roomAT, 42u);
    ASSERT_EQ(plain->mentions.size(), 2u);
    EXPECT_EQ(plain->mentions[0].nickName, "bob");
    EXPECT_EQ(plain->mentions[1].desc, "hi");

    auto secret = parseMsg(messageTlv({.flags = flagsOf(100, 32, 2 | 4), .receiver = kOther}, ext));
    EXPECT_FALSE(secret->media()->isATMe) << "a private mention is for its receiver only";
    EXPECT_EQ(secret->media()->atMeDesc, "[有人悄悄@我]");
    EXPECT_TRUE(secret->media()->mentions[0].isPrivate);
}

TEST_F(Media, ClassReaders) {
    TDXTLV card;
    card.addTagWithLargeInt(0x30, 555);
    card.addTagWithByte(0x50F, 1);
    auto c = parseMsg(messageTlv({.flags = flagsOf(100, 38)}, card))->media();
    EXPECT_EQ(c->cardCode(), 555u);
    EXPECT_EQ(c->cardType, 1);
    EXPECT_EQ(c->cardDesc, TDXThemeConfig::sharedInstance().issuerWorkInvite());
    EXPECT_EQ(c->text, "[名片]");

    for (auto [name, type] : {std::pair{"report.final.pdf", "pdf"}, {"readme", "readme"}}) {
        TDXTLV doc;
        doc.addTagWithString(0x292, name);
        TDXTLV t = messageTlv({.flags = flagsOf(100, 32, 1)}, doc);
        t.addTagWithByte(0x8900, 5);
        auto m = parseMsg(t);
        EXPECT_EQ(m->media()->documentType, type);
        EXPECT_EQ(m->text()->showText(), "[文件]");
    }

    TDXTLV map;
    map.addTagWithInt(0xB1, static_cast<uint32_t>(-5));
    map.addTagWithInt(0xB2, 30000000);
    map.addTagWithString(0x292, "somewhere");
    auto loc = parseMsg(messageTlv({.flags = flagsOf(100, 33)}, map))->media();
    EXPECT_EQ(loc->longitude, -5);
    EXPECT_TRUE(loc->locDesc.empty()) << "no address without a positive coordinate";
    EXPECT_EQ(loc->text, "[地图]");

    TDXTLV url;
    url.addTagWithString(0x10A, "https://x.test/a");
    url.addTagWithData(0x108, TDXBytes{9});
    auto link = parseMsg(messageTlv({.flags = flagsOf(100, 34)}, url))->media();
    EXPECT_EQ(link->urlLink, "https://x.test/a");
    ASSERT_NE(link->mediaData, nullptr);
    link->prepareForReuse();
    EXPECT_NE(link->mediaData, nullptr) << "links keep their preview";
}

TEST_F(Media, SizeTextsProgressAndIds) {
    struct Case {
        uint32_t size;
        const char* text;
    };
    TDXDataMedia m;
    for (auto c : {Case{1024, "1024B"}, Case{1025, "1KB"}, Case{1048577, "1.00MB"},
                   Case{0xFFFFFFFF, "4.00GB"}}) {
        m.dataSize = c.size;
        EXPECT_EQ(m.sizeDesc(), c.text);
    }
    for (auto [p, pulling] : {std::pair{0u, false}, {1u, true}, {99u, true}, {100u, false}}) {
        m.progress = p;
        EXPECT_EQ(m.isPullMedia(), pulling);
    }
    m.msgCode = 5;
    EXPECT_EQ(m.msgID(), 5u);
    m.setMsgID(6);
    EXPECT_EQ(m.msgID(), 6u);
}

TEST_F(Media, ProgressEvent) {
    TDXTLV details;
    details.addTagWithInt(0x124, 2);
    details.addTagWithInt(0x287, 4);
    details.addTagWithByte(0x106, 1);
    details.addTagWithByte(0x8410, 1);
    TDXTLV t;
    t.addTagWithLargeInt(0x30, 8);
    t.addTagWithData(0x28B, TDXBytes{1, 2, 3});
    t.addTagWithInt(0x2C3, 40);
    t.addTagWithByte(0x296, 2);
    t.addTagWithLargeInt(0x8903, 77);
    t.addTagWithByte(0x890B, 1);
    t.addTagWithLargeInt(0x11, 9);
    t.addTagWithData(0x8908, details.data());
    auto m = TDXDataMedia::initWithProgerss(t);
    EXPECT_EQ(m->mediaReceiver, 8u);
    EXPECT_EQ(m->mediaData->size(), 3u);
    EXPECT_EQ(m->progress, 40u);
    EXPECT_EQ(m->mediaFlag, 2);
    EXPECT_EQ(m->msgCode, 77u);
    EXPECT_EQ(m->msgCircleIndex, 4u);
    EXPECT_EQ(m->isPhoto, 1);
    EXPECT_EQ(m->zoneType, 20) << "the fish-letter flag wins over the zone";
}

TEST_F(Media, FileNamesStayInsideTheMediaFolders) {
    const std::string md5 = "0123456789abcdef0123456789abcdef";
    const std::string chat = TDXThemeConfig::path_MediaChat();
    struct Case {
        int8_t cls;
        uint8_t sub, circle, zone, flag;
        std::string md5, doc;
        uint64_t code;
        std::optional<std::string> expect;
    };
    const Case cases[] = {
        {1, 1, 0, 0, 0, md5, "", 1, chat + "/" + md5 + ".jpg"},
        {1, 3, 2, 2, 0, md5, "", 1, TDXThemeConfig::path_MediaCircleMain() + "/" + md5 + ".gif"},
        {1, 4, 2, 5, 0, md5, "", 1, TDXThemeConfig::path_MediaCircle() + "/" + md5 + ".bmp"},
        {2, 8, 0, 0, 0, "", "", 4294967297,
         TDXThemeConfig::path_TempAudioPlay() + "/4294967297.wav"},
        {3, 0, 0, 0, 0, md5, "", 1, chat + "/" + md5 + ".png"},
        {5, 0, 0, 0, 0, md5, "plan.docx", 1, TDXThemeConfig::path_Document() + "/plan.docx"},
        {5, 0, 0, 0, 0, "", "dir/sub\\plan.pdf", 1, TDXThemeConfig::path_Document() + "/plan.pdf"},
        {5, 0, 0, 0, 0, "", "../../etc/..", 31, TDXThemeConfig::path_Document() + "/31"},
        {5, 0, 0, 0, 0, "", "..", 32, TDXThemeConfig::path_Document() + "/32"},
        {5, 0, 0, 0, 0, "", std::string("a\0b", 3), 33, TDXThemeConfig::path_Document() + "/33"},
        {5, 0, 0, 0, 0, "", "x/", 34, TDXThemeConfig::path_Document() + "/34"},
        {1, 1, 0, 0, 0, "../../../../tmp/evil", "", 35, chat + "/35.jpg"},
        {1, 1, 0, 0, 0, md5.substr(1) + "/", "", 36, chat + "/36.jpg"},
        {21, 0, 0, 0, 0, md5, "", 1, std::nullopt},
        {24, 0, 0, 0, 0, md5, "", 1, std::nullopt},
        {25, 0, 0, 0, 0, md5, "", 1, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.cls) << " " << c.doc << " " << c.md5);
        auto m = TDXDataMedia::initWithMediaClass(c.cls, c.sub);
        m->circleMsg = c.circle;
        m->zoneType = c.zone;
        m->mediaFlag = c.flag;
        m->mediaMD5 = c.md5;
        m->documentName = c.doc;
        m->msgCode = c.code;
        EXPECT_EQ(m->fileName(), c.expect);
    }
}

TEST_F(Media, DocumentsOpenOnlyOnceThereWithAKnownSuffix) {
    auto doc = [](const std::string& name) {
        auto m = TDXDataMedia::initWithMediaClass(5, 0);
        m->documentName = name;
        m->documentType = name.substr(name.rfind('.') + 1);
        return m;
    };
    auto plan = doc("plan.docx");
    EXPECT_FALSE(plan->docCanOpened());
    pf::makeDirectories(TDXThemeConfig::path_Document());
    pf::writeFileAtomic(*plan->fileName(), "x");
    EXPECT_TRUE(plan->docCanOpened());
    auto upper = doc("plan.DOCX");
    pf::writeFileAtomic(*upper->fileName(), "x");
    EXPECT_FALSE(upper->docCanOpened());
}

TEST_F(Media, ReuseDropsPictureBytesOnly) {
    auto bytes = std::make_shared<const TDXBytes>(TDXBytes{1});
    struct Case {
        int8_t cls;
        std::string link;
        bool keeps;
    };
    for (auto c : {Case{1, "", false}, Case{1, "http://a", true}, Case{2, "", true},
                   Case{22, "", true}, Case{23, "", true}}) {
        auto m = TDXDataMedia::initWithMediaClass(c.cls, 0);
        m->urlLink = c.link;
        m->mediaData = bytes;
        m->prepareForReuse();
        EXPECT_EQ(m->mediaData != nullptr, c.keeps) << int(c.cls);
    }
}

TEST_F(Media, Md5NamesBytes) {
    const uint8_t abc[] = {'a', 'b', 'c'};
    EXPECT_EQ(TDXDataMedia::getMediaMD5(abc), "900150983cd24fb0d6963f7d28e17f72");
}
