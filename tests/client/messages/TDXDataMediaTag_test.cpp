#include "client/messages/model/TDXDataMediaTag.h"

#include <gtest/gtest.h>

#include "MsgFixture.h"

namespace {

TDXBytes tagRecord(uint64_t code, uint32_t bits, uint32_t size, uint8_t h, uint8_t w,
                   size_t length = 32) {
    TDXBytes r;
    for (int k = 0; k < 8; ++k) r.push_back(static_cast<uint8_t>(code >> (8 * k)));
    for (int k = 0; k < 4; ++k) r.push_back(static_cast<uint8_t>(bits >> (8 * k)));
    for (int k = 0; k < 4; ++k) r.push_back(static_cast<uint8_t>(size >> (8 * k)));
    r.push_back(h);
    r.push_back(w);
    r.resize(32, 0xAB);
    r.resize(length, 0xCD);
    return r;
}

}  // namespace

using MediaTag = MsgTest;

TEST_F(MediaTag, RecordsOfAnyLengthReadTheirFirstThirtyTwoBytes) {
    struct Case {
        size_t length;
        uint32_t bits;
        uint32_t thumb, media, raw, type, time;
        int8_t cls;
        uint8_t h, w;
        uint32_t size;
    };
    const Case cases[] = {
        {32, 0xFFFFFFFF, 3, 3, 3, 31, 65535, 31, 20, 30, 1234},
        {40, (1u << 6) | (8u << 11) | (60u << 16) | 1, 1, 0, 0, 8, 60, 1, 20, 30, 1234},
        {16, 2 << 2, 0, 2, 0, 0, 0, 0, 0, 0, 1234},
        {10, 0xFFFFFFFF, 3, 3, 3, 31, 0, 31, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        auto t = TDXDataMediaTag::initWithData(tagRecord(0x1122, c.bits, 1234, 20, 30, c.length));
        EXPECT_EQ(t->code, 0x1122u);
        EXPECT_EQ(t->thumb, c.thumb);
        EXPECT_EQ(t->media, c.media);
        EXPECT_EQ(t->raw, c.raw);
        EXPECT_EQ(t->mediaClass, c.cls);
        EXPECT_EQ(t->type, c.type);
        EXPECT_EQ(t->time, c.time);
        EXPECT_EQ(t->height, c.h);
        EXPECT_EQ(t->width, c.w);
        EXPECT_EQ(t->size, c.size);
    }
    auto kept = TDXDataMediaTag::initWithData(tagRecord(7, 0, 1, 2, 3));
    kept->updateWithData(nullptr);
    EXPECT_EQ(kept->code, 7u) << "absent bytes leave the fields";
}

TEST_F(MediaTag, PulledStateAndCopy) {
    struct Case {
        uint32_t progress, status;
        bool pulled;
    };
    for (auto c : {Case{0, 0, true}, Case{100, 0, true}, Case{50, 0, false}, Case{50, 1, true},
                   Case{1, 0, false}}) {
        TDXDataMediaTag t;
        t.progress = c.progress;
        t.receiveStatus = c.status;
        EXPECT_EQ(t.isPulled(), c.pulled) << c.progress << "/" << c.status;
    }

    auto t = TDXDataMediaTag::initWithData(tagRecord(9, 1u << 6, 10, 2, 3));
    t->mD5_32 = std::string(32, 'a');
    t->pullTag = 3;
    t->otherCode = 0x70;
    t->progress = 50;
    t->receiveStatus = 1;
    t->mediaFlag = 1;
    t->mediaData = std::make_shared<const TDXBytes>(TDXBytes{1});
    auto c = t->copyTag();
    EXPECT_EQ(c->code, 9u);
    EXPECT_EQ(c->mediaClass, 1);
    EXPECT_EQ(c->mD5_32, t->mD5_32);
    EXPECT_EQ(c->pullTag, 3);
    EXPECT_EQ(c->otherCode, 0x70u);
    EXPECT_EQ(c->progress, 0u);
    EXPECT_EQ(c->receiveStatus, 0u);
    EXPECT_EQ(c->mediaFlag, 0);
    EXPECT_FALSE(c->mediaData);
}

TEST_F(MediaTag, AttachmentsFitTheFeedOrTheChat) {
    struct Case {
        uint8_t w, h, circle;
        double ew, eh;
    };
    // Screen scale 2: the chat's longer side is at most 135.
    const Case cases[] = {
        {30, 20, 1, 216, 144}, {5, 5, 1, 108, 108}, {20, 30, 1, 144, 216},
        {30, 20, 0, 135, 90},  {4, 4, 0, 54, 54},
    };
    for (const auto& c : cases) {
        auto t = TDXDataMediaTag::initWithData(
            tagRecord(9, (1u << 4) | (1u << 6) | (8u << 11) | (7u << 16), 99, c.h, c.w));
        t->mD5_32 = "md5";
        auto m = t->transforToMedia(c.circle);
        EXPECT_DOUBLE_EQ(m->width, c.ew) << int(c.w) << "x" << int(c.h);
        EXPECT_DOUBLE_EQ(m->height, c.eh) << int(c.w) << "x" << int(c.h);
        EXPECT_TRUE(m->hasRaw);
        EXPECT_FALSE(m->hasThumb);
        EXPECT_FALSE(m->hasNormal);
        EXPECT_EQ(m->mediaClass(), 1);
        EXPECT_EQ(m->mediaSubType, 8);
        EXPECT_EQ(m->timeSpan, 7u);
        EXPECT_EQ(m->dataSize, 99u);
        EXPECT_EQ(m->mediaCode, 9u);
        EXPECT_EQ(m->mediaMD5, "md5");
    }
}
