#include "client/core/TDXSmallRecords.h"

#include <gtest/gtest.h>

#include "client/core/TDXDataText.h"
#include "engine/bridge/TDEngineNames.h"
#include "platform/graphics/image.h"

namespace {

void putLE(TDXBytes& b, size_t off, uint64_t v, int n) {
    if (b.size() < off + n) b.resize(off + n);
    for (int k = 0; k < n; ++k) b[off + k] = static_cast<uint8_t>(v >> (8 * k));
}

void putText(TDXBytes& b, size_t off, const std::string& s) {
    if (b.size() < off + s.size()) b.resize(off + s.size());
    std::copy(s.begin(), s.end(), b.begin() + off);
}

TEST(TDXKeyValue, TextOrIntegerValue) {
    TDXTLV text;
    text.addTagWithInt(_Tag_Eg_Key, 9);
    text.addTagWithInt(_Tag_Mode, 1);
    text.addTagWithString(_Tag_Eg_Value, "abc");
    auto a = TDXData::initWithData<TDXKeyValue>(text.data());
    EXPECT_EQ(a->aKey, 9u);
    EXPECT_EQ(a->sValue, "abc");
    EXPECT_EQ(a->lValue, 0u);
    EXPECT_EQ(a->valueType, 4);

    TDXTLV num;
    num.addTagWithLargeInt(_Tag_Eg_Value, 7);
    auto b = TDXData::initWithData<TDXKeyValue>(num.data());
    EXPECT_EQ(b->lValue, 7u);
    EXPECT_EQ(b->valueType, 4);
}

TEST(TDXDataPaper, FlagsCountersAndNestedName) {
    struct Case {
        uint32_t flags;
        bool tranfer, note;
        uint32_t status, fishSize;
    } cases[] = {
        {0x00010008, false, false, 0, 0}, {0, true, true, 0, 0}, {0x00000606, true, true, 3, 6}};
    for (const auto& c : cases) {
        TDXBytes rec(92, 0);
        putLE(rec, 0, 0x1122334455ull, 8);
        putLE(rec, 8, c.flags, 4);
        putLE(rec, 24, 1700000000, 4);
        putLE(rec, 76, 3, 4);
        putLE(rec, 80, 4, 4);
        putLE(rec, 88, 99, 4);
        TDXTLV inner;
        inner.addTagWithString(_Tag_NickName, "公告");
        inner.addTagWithData(_Tag_Image, TDXBytes{1, 2, 3});
        TDXTLV t;
        t.addTagWithData(_Tag_Mode, rec);
        t.addTagWithData(_Tag_Data, inner.data());
        auto p = TDXData::initWithTlv<TDXDataPaper>(&t);
        EXPECT_EQ(p->tranfer, c.tranfer) << c.flags;
        EXPECT_EQ(p->note, c.note);
        EXPECT_EQ(p->status, c.status);
        EXPECT_EQ(p->fishSize, c.fishSize);
        EXPECT_EQ(p->code, 0x1122334455ull);
        EXPECT_EQ(p->createTime, 1700000000u);
        EXPECT_EQ(p->countBad, 3u);
        EXPECT_EQ(p->countGood, 4u);
        EXPECT_EQ(p->noteRealLen, 99u);
        EXPECT_EQ(p->paperName, "公告");
        EXPECT_EQ(*p->dataImg, (TDXBytes{1, 2, 3}));
    }
    TDXTLV empty;
    auto p = TDXData::initWithTlv<TDXDataPaper>(&empty);
    EXPECT_EQ(p->code, 0u);
    EXPECT_EQ(p->createTime, 0u);
    EXPECT_FALSE(p->dataImg);
}

TEST(TDXDataPaper, ImageIsDecodedFromThePictureBytes) {
    auto pic = pf::UIImage::imageWithColor(pf::UIColor::colorWithRGBA(1, 0, 0), {3, 2});
    auto paperWith = [](std::optional<TDXBytes> img) {
        TDXTLV inner;
        if (img) inner.addTagWithData(_Tag_Image, *img);
        TDXTLV t;
        t.addTagWithData(_Tag_Data, inner.data());
        return TDXData::initWithTlv<TDXDataPaper>(&t);
    };
    auto img = paperWith(pic->pngData())->image();
    ASSERT_TRUE(img);
    EXPECT_EQ(img->size().width, 3);
    EXPECT_EQ(img->size().height, 2);
    EXPECT_FALSE(paperWith(std::nullopt)->image());
    EXPECT_FALSE(paperWith(TDXBytes{'n', 'o', 'p', 'e'})->image());
}

TEST(TDXData5Element, FullAndPartialRecords) {
    TDXBytes rec(104, 0);
    putLE(rec, 0, 42, 8);
    rec[32] = 5;
    for (int i = 0; i < 7; ++i) rec[33 + i] = static_cast<uint8_t>(i);
    rec[40] = 7;
    rec[41] = 8;
    rec[42] = 0x0E;
    putText(rec, 44, std::string(52, 'n'));  // fills the field without a NUL
    putText(rec, 96, "ZS");
    TDXTLV t;
    t.addTagWithData(_Tag_Data, rec);
    auto e = TDXData::initWithTlv<TDXData5Element>(&t);
    EXPECT_EQ(e->code, 42u);
    EXPECT_EQ(e->sex, 2);
    EXPECT_EQ(e->p2, 1);
    EXPECT_TRUE(e->isFamily);
    EXPECT_EQ(e->name, std::string(52, 'n'));
    EXPECT_EQ(e->namePinyin, "ZS");
    EXPECT_EQ(e->mArrSeal.size(), 7u);
    EXPECT_EQ(e->sealString(), "0,1,2,3,4,5,6");
    EXPECT_EQ(e->levelFamous, 7);

    TDXBytes partial(60, 0);
    putLE(partial, 0, 43, 8);
    putText(partial, 44, "张三");
    TDXTLV t50;
    t50.addTagWithData(_Tag_Entity, partial);
    e->updateWithTlv(&t50);
    EXPECT_EQ(e->code, 43u);
    EXPECT_EQ(e->name, "张三");
    EXPECT_EQ(e->levelFamous, 7);  // kept
    EXPECT_EQ(e->mArrSeal.size(), 7u);
    auto copy = std::static_pointer_cast<TDXData5Element>(e->copy());
    EXPECT_EQ(copy->name, "张三");
    EXPECT_EQ(copy->levelFamous, 0);  // re-read from its own source only
}

TEST(TDXSmallRecords, PackedRecords) {
    TDXBytes fish(16, 0);
    putLE(fish, 0, 77, 8);
    putLE(fish, 8, 0x00012C05, 4);
    putLE(fish, 12, 900, 4);
    auto f = TDXData::initWithData<TDXDataFishMap>(fish);
    EXPECT_EQ(f->version, 5u);
    EXPECT_EQ(f->fishWeight, 300u);
    EXPECT_EQ(f->fishWeightMax, 900u);

    TDXBytes ver(16, 0);
    putLE(ver, 4, 0x00020009, 4);
    putLE(ver, 8, 0x00020100, 4);
    auto v = TDXData::initWithData<TDXDataVersion>(ver);
    EXPECT_EQ(v->versionNow, 209u);
    EXPECT_EQ(v->versionNew(), "2.0.9");
    EXPECT_EQ(v->versionStart, 210u);
    EXPECT_EQ(TDXDataVersion::getSendVersion(209), 0x00020009u);
    v->versionNow = 210;
    EXPECT_EQ(v->versionNew(), "2.1");

    TDXBytes sponsor(10, 0);
    putLE(sponsor, 0, 1234, 8);
    sponsor[9] = 3;
    auto s = TDXData::initWithData<TDXDataEntitySponsor>(sponsor);
    EXPECT_EQ(s->entityCode, 1234u);
    EXPECT_EQ(s->spotType, 3);
    EXPECT_EQ(s->nameText, "");
    TDXBytes longer(100, 'x');
    auto l = TDXData::initWithData<TDXDataEntitySponsor>(longer);
    EXPECT_EQ(l->nameText, std::string(52, 'x'));

    auto r = TDXData::init<TDXDataRank>();
    r->code = 5;
    auto n1 = r->txtName(), n2 = r->txtName();
    EXPECT_NE(n1, n2);
    EXPECT_EQ(n1->dataCode(), 5u);
}

}  // namespace
