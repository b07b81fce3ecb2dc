#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "share/drive/drive_tlv.h"

namespace {

std::vector<unsigned char> bytesOf(const CDriveTLV& t) {
    return {t.GetBuf(), t.GetBuf() + t.GetLen()};
}

TEST(DriveTlv, LengthFormsAreShortestAndReadBack) {
    struct Case {
        uint32_t len;
        std::vector<unsigned char> lenBytes;
    } cases[] = {{127, {0x7F}},
                 {128, {0x81, 0x80}},
                 {255, {0x81, 0xFF}},
                 {256, {0x82, 0x00, 0x01}},
                 {65535, {0x82, 0xFF, 0xFF}},
                 {65536, {0x83, 0x00, 0x00, 0x01}},
                 {16777215, {0x83, 0xFF, 0xFF, 0xFF}},
                 {16777216, {0x84, 0x00, 0x00, 0x00, 0x01}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.len);
        std::vector<unsigned char> value(c.len, 0xAB);
        CDriveTLV t;
        ASSERT_EQ(1, t.AddTLV(0x1234, value.data(), c.len));
        EXPECT_EQ(CDriveTLV::Get_TLV_Size(c.len), t.GetLen());
        EXPECT_EQ(0x34, t.GetBuf()[0]);
        EXPECT_EQ(0x12, t.GetBuf()[1]);
        EXPECT_EQ(0, std::memcmp(t.GetBuf() + 2, c.lenBytes.data(), c.lenBytes.size()));
        uint32_t got = 0;
        const unsigned char* p = t.SeekData(0x1234, &got);
        ASSERT_NE(nullptr, p);
        EXPECT_EQ(c.len, got);
        EXPECT_EQ(t.GetBuf() + 2 + c.lenBytes.size(), p);
    }
}

TEST(DriveTlv, RefusesZeroTagAndEmptyValue) {
    CDriveTLV t;
    unsigned char v = 1;
    EXPECT_EQ(0, t.AddTLV(0, &v, 1));
    EXPECT_EQ(0, t.AddTLV(5, &v, 0));
    EXPECT_EQ(0u, t.GetLen());
    ASSERT_EQ(1, t.AddString(7, ""));
    uint32_t len = 9;
    t.SeekData(7, &len);
    EXPECT_EQ(1u, len);
}

// Hand-made malformed buffers: each scan must stop at the first bad element
// and never read past the used length (ASan watches the exact-size copies).
TEST(DriveTlv, MalformedInputEndsTheScanWithoutOverread) {
    struct Case {
        const char* name;
        std::vector<unsigned char> data;
        uint16_t tag;
        int found;
    } cases[] = {
        {"length byte 0x80", {5, 0, 0x80, 1, 2}, 5, 0},
        {"length byte 0x85", {5, 0, 0x85, 1, 0, 0, 0, 0, 9}, 5, 0},
        {"0x8F", {5, 0, 0x8F, 1, 2, 3}, 5, 0},
        {"long length ends at data end", {5, 0, 0x81}, 5, 0},
        {"long length bytes end exactly at the end", {5, 0, 0x82, 0, 0}, 5, 0},
        {"value past the end", {5, 0, 4, 1, 2, 3}, 5, 0},
        {"length near 2^32", {5, 0, 0x84, 0xFF, 0xFF, 0xFF, 0xFF, 1}, 5, 0},
        {"length 2^32-3 at an offset", {6, 0, 1, 9, 5, 0, 0x84, 0xFD, 0xFF, 0xFF, 0xFF, 0}, 5, 0},
        {"0x91 reads as one length byte", {5, 0, 0x91, 2, 7, 8}, 5, 1},
        {"zero tag hides the rest", {6, 0, 1, 1, 0, 0, 1, 9, 5, 0, 1, 3}, 5, 0},
        {"two bytes only", {5, 0}, 5, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CDriveTLV t(c.data.data(), static_cast<int>(c.data.size()));
        EXPECT_EQ(c.found, t.SeekTLV(c.tag));
        EXPECT_EQ(static_cast<uint32_t>(c.found), t.CountTag(c.tag));
        t.DeleteTag(c.tag);
        EXPECT_EQ(c.found ? c.data.size() - 6 : c.data.size(), t.GetLen());
    }
}

TEST(DriveTlv, TypedReadsAcceptShorterWidths) {
    CDriveTLV t;
    unsigned char three[3] = {1, 2, 3};
    t.AddTLV(1, three, 3);
    t.AddShort(2, 0x0102);
    t.AddChar(3, 0x7F);
    t.AddInt(4, 0xDEADBEEF);
    t.AddLargeInt(5, 0x0102030405060708ull);
    EXPECT_EQ(0u, t.SeekInt(1));
    EXPECT_EQ(0u, t.SeekChar(2));
    EXPECT_EQ(0x7Fu, t.SeekShort(3));
    EXPECT_EQ(0x0102u, t.SeekInt(2));
    EXPECT_EQ(0xDEADBEEFull, t.SeekLargeInt(4));
    EXPECT_EQ(0x0102030405060708ull, t.SeekLargeInt(5));
    EXPECT_EQ(0u, t.SeekInt(99));
}

TEST(DriveTlv, StringsNeedTheirFinalNul) {
    CDriveTLV t;
    const char six[6] = {'a', 'b', 0, 'c', 'd', 0};
    t.AddTLV(1, six, 6);
    t.AddTLV(2, "xy", 2);
    EXPECT_STREQ("ab", t.SeekString(1));
    EXPECT_STREQ("", t.SeekString(2));
    EXPECT_STREQ("", t.SeekString(3));
}

TEST(DriveTlv, RepeatedTagsWalkInOrderAndDelete) {
    CDriveTLV t;
    t.AddInt(5, 1);
    t.AddInt(6, 100);
    t.AddInt(5, 2);
    t.AddInt(5, 3);
    EXPECT_EQ(3u, t.CountTag(5));
    std::vector<uint32_t> seen;
    for (int ok = t.SeekTLV(5); ok; ok = t.NextTLV()) seen.push_back(t.GetInt());
    EXPECT_EQ((std::vector<uint32_t>{1, 2, 3}), seen);
    EXPECT_EQ(0, t.NextTLV());
    EXPECT_EQ(0, t.DeleteTag(5));
    EXPECT_EQ(0u, t.CountTag(5));
    EXPECT_EQ(100u, t.SeekInt(6));
    EXPECT_EQ(7u, t.GetLen());
}

TEST(DriveTlv, SetIntOverwritesOnlyFourByteValues) {
    CDriveTLV t;
    t.AddShort(1, 7);
    auto before = bytesOf(t);
    EXPECT_EQ(0, t.SetInt(1, 9));
    EXPECT_EQ(before, bytesOf(t));
    EXPECT_EQ(1, t.SetInt(2, 42));
    EXPECT_EQ(42u, t.SeekInt(2));
    EXPECT_EQ(1, t.SetInt(2, 43));
    EXPECT_EQ(43u, t.SeekInt(2));
    EXPECT_EQ(12u, t.GetLen());
}

TEST(DriveTlv, ReserveLimitsAndAttachedBuffers) {
    CDriveTLV owned;
    EXPECT_EQ(1, owned.Reserve(0x2000000));
    EXPECT_EQ(0, owned.Reserve(0x2000001));

    unsigned char buf[16] = {};
    CDriveTLV att;
    att.Attach(buf, sizeof buf, 0);
    EXPECT_EQ(0, att.Reserve(4));
    CDriveTLV src;
    src.AddInt(1, 1);
    EXPECT_EQ(0, att.Assign(src));
    EXPECT_EQ(0, att.SetData("abc", 3));
    EXPECT_EQ(1, att.AddInt(1, 7));    // 7 bytes
    EXPECT_EQ(1, att.AddInt(2, 8));    // 14 bytes
    EXPECT_EQ(0, att.AddShort(3, 9));  // would need 19
    EXPECT_EQ(14u, att.GetLen());
    EXPECT_EQ(buf, att.GetBuf());
}

TEST(DriveTlv, CopiesAreDeepAndDeleteValueUsesShortestForm) {
    CDriveTLV a;
    a.AddString(1, "hello");
    a.AddInt(2, 5);
    CDriveTLV b(a);
    a.Clear();
    EXPECT_STREQ("hello", b.SeekString(1));
    uint32_t len = 0;
    const unsigned char* v = b.SeekData(1, &len);
    EXPECT_EQ(1, b.DeleteValue(v, len));
    EXPECT_EQ(0, b.SeekTLV(1));
    EXPECT_EQ(5u, b.SeekInt(2));
    EXPECT_EQ(0, b.DeleteValue(nullptr, 1));
    uint32_t untouched = 77;
    EXPECT_EQ(nullptr, b.SeekData(9, &untouched));
    EXPECT_EQ(77u, untouched);
}

TEST(DriveTlv, SeekTlv8AlignsWithoutTouchingTheBuffer) {
    CDriveTLV t;
    t.AddLargeInt(1, 11);  // value at offset 3: misaligned
    t.AddLargeInt(1, 22);
    ASSERT_EQ(1, t.SeekTLV8(1));
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(t.GetValue()) & 7);
    EXPECT_EQ(11u, t.GetLargeInt());
    ASSERT_EQ(1, t.NextTLV8());
    EXPECT_EQ(22u, t.GetLargeInt());
    EXPECT_EQ(0, t.NextTLV8());
}

TEST(DriveTlv, NestedListRoundTrip) {
    CDriveTLV list;
    for (int i = 0; i < 3; ++i) {
        CDriveTLV item;
        item.AddInt(10, static_cast<uint32_t>(i));
        item.AddString(11, std::to_string(i).c_str());
        list.AddTLV(651, item.GetBuf(), item.GetLen());
    }
    int i = 0;
    for (int ok = list.SeekTLV(651); ok; ok = list.NextTLV(), ++i) {
        uint32_t len = 0;
        auto* value = const_cast<unsigned char*>(list.GetData(&len));
        CDriveTLV item;
        item.Attach(value, len);
        EXPECT_EQ(static_cast<uint32_t>(i), item.SeekInt(10));
        EXPECT_EQ(std::to_string(i), item.SeekString(11));
    }
    EXPECT_EQ(3, i);
}

}  // namespace
