// The client's buffer and the engine's container must read each other's bytes as they are.
#include <gtest/gtest.h>

#include "client/core/TDXTLV.h"
#include "share/drive/drive_tlv.h"

namespace {

TEST(TLVRoundTrip, ClientBytesReadByTheEngine) {
    TDXTLV t;
    t.addTagWithByte(1, 0xAB);
    t.addTagWithShort(2, 0x1234);
    t.addTagWithInt(3, 0xDEADBEEF);
    t.addTagWithLargeInt(4, 0x0102030405060708ull);
    t.addTagWithString(5, "鱼塘 pond");
    TDXBytes big(70000, 0x5A);
    t.addTagWithData(6, big);
    for (uint32_t v : {7u, 8u, 9u}) t.addTagWithInt(7, v);

    CDriveTLV e(t.data().data(), static_cast<int>(t.length()));
    EXPECT_EQ(e.SeekChar(1), 0xAB);
    EXPECT_EQ(e.SeekShort(2), 0x1234);
    EXPECT_EQ(e.SeekInt(3), 0xDEADBEEFu);
    EXPECT_EQ(e.SeekLargeInt(4), 0x0102030405060708ull);
    EXPECT_STREQ(e.SeekString(5), "鱼塘 pond");
    uint32_t len = 0;
    const unsigned char* p = e.SeekData(6, &len);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(TDXBytes(p, p + len), big);
    EXPECT_EQ(e.CountTag(7), 3u);
}

TEST(TLVRoundTrip, EngineBytesReadByTheClient) {
    CDriveTLV e;
    e.AddChar(1, 0xAB);
    e.AddShort(2, 0x1234);
    e.AddInt(3, 0xDEADBEEF);
    e.AddLargeInt(4, 0x0102030405060708ull);
    e.AddString(5, "鱼塘 pond");
    TDXBytes big(300, 0x5A);
    e.AddTLV(6, big.data(), static_cast<uint32_t>(big.size()));
    CDriveTLV nested;
    nested.AddString(256, "name");
    e.AddTLV(651, nested.GetBuf(), nested.GetLen());
    e.AddTLV(651, nested.GetBuf(), nested.GetLen());

    TDXTLV t(std::span<const uint8_t>(e.GetBuf(), e.GetLen()));
    EXPECT_EQ(t.seekByte(1), 0xAB);
    EXPECT_EQ(t.seekShort(2), 0x1234);
    EXPECT_EQ(t.seekInt(3), 0xDEADBEEFu);
    EXPECT_EQ(t.seekLargeInt(4), 0x0102030405060708ull);
    EXPECT_EQ(t.seekString(5), "鱼塘 pond");
    EXPECT_EQ(*t.seekData(6), big);
    int count = 0;
    for (bool ok = t.seekTag(651); ok; ok = t.nextTLV()) {
        TDXTLV inner(t.currentValue());
        EXPECT_EQ(inner.seekString(256), "name");
        ++count;
    }
    EXPECT_EQ(count, 2);
    // Both write the same bytes for the same elements.
    TDXTLV same;
    same.addTagWithByte(1, 0xAB);
    same.addTagWithShort(2, 0x1234);
    CDriveTLV e2;
    e2.AddChar(1, 0xAB);
    e2.AddShort(2, 0x1234);
    EXPECT_EQ(same.data(), TDXBytes(e2.GetBuf(), e2.GetBuf() + e2.GetLen()));
}

}  // namespace
