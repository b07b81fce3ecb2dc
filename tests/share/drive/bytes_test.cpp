#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "share/drive/drive_bytes.h"

namespace {

// Every width stores the low byte first, reads back what it stored, and touches only its bytes.
TEST(DriveBytes, LoadsAndStoresAreLittleEndianAndStayInTheirBytes) {
    std::vector<uint8_t> b(10, 0xEE);
    TD_Put16(b.data() + 1, 0x1234);
    EXPECT_EQ(b,
              (std::vector<uint8_t>{0xEE, 0x34, 0x12, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}));
    EXPECT_EQ(TD_Get16(b.data() + 1), 0x1234);

    TD_Put32(b.data() + 1, 0x89ABCDEFu);
    EXPECT_EQ(b,
              (std::vector<uint8_t>{0xEE, 0xEF, 0xCD, 0xAB, 0x89, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}));
    EXPECT_EQ(TD_Get32(b.data() + 1), 0x89ABCDEFu);

    TD_Put64(b.data() + 1, 0x0102030405060708ull);
    EXPECT_EQ(b, (std::vector<uint8_t>{0xEE, 8, 7, 6, 5, 4, 3, 2, 1, 0xEE}));
    EXPECT_EQ(TD_Get64(b.data() + 1), 0x0102030405060708ull);
}

TEST(DriveBytes, StoredWidthsReadTheirLowBytes) {
    const uint8_t b[8] = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88};
    struct Case {
        unsigned n;
        uint64_t value;
    } cases[] = {{0, 0},          {1, 0x11},         {3, 0x332211},
                 {4, 0x44332211}, {5, 0x5544332211}, {8, 0x8877665544332211}};
    for (const auto& c : cases) {
        EXPECT_EQ(TD_GetN(b, c.n), c.value) << c.n;
        uint8_t out[9] = {};
        out[c.n] = 0xEE;
        TD_PutN(out, c.value, c.n);
        EXPECT_EQ(TD_GetN(out, c.n), c.value) << c.n;
        EXPECT_EQ(out[c.n], 0xEE) << c.n;
    }
}

}  // namespace
