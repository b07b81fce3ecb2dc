#include "client/core/TDXTLV.h"

#include <gtest/gtest.h>

#include "FakeEngine.h"

namespace {

TDXBytes header(const TDXTLV& t) {
    // Bytes after the tag, up to the value.
    uint32_t len = 0;
    uint32_t field = t.getLength(2, &len);
    return TDXBytes(t.data().begin() + 2, t.data().begin() + 2 + field);
}

TEST(TDXTLV, LengthFieldsFollowTheWriterForm) {
    struct Case {
        size_t len;
        TDXBytes field;
    } cases[] = {
        {127, {0x7F}},
        {128, {0x81, 0x80}},
        {255, {0x81, 0xFF}},
        {256, {0x82, 0x00, 0x01}},
        {65535, {0x82, 0xFF, 0xFF}},
        {65536, {0x83, 0x00, 0x00, 0x01}},
    };
    for (const auto& c : cases) {
        TDXTLV t;
        TDXBytes v(c.len, 0xAB);
        ASSERT_TRUE(t.addTagWithData(9, v));
        EXPECT_EQ(header(t), c.field) << c.len;
        ASSERT_TRUE(t.seekTag(9));
        EXPECT_EQ(t.getAsData()->size(), c.len);
        EXPECT_EQ(TDXTLV::sizeOfLengthFiled(static_cast<uint32_t>(c.len)), c.field.size());
    }
}

TEST(TDXTLV, ElementSizeLimit) {
    TDXTLV t;
    TDXBytes biggest(16777210, 1);
    EXPECT_TRUE(t.addTagWithData(1, biggest));
    EXPECT_EQ(t.length(), 16777216u);
    TDXTLV u;
    TDXBytes over(16777211, 1);
    EXPECT_FALSE(u.addTagWithData(1, over));
    EXPECT_EQ(u.length(), 0u);
}

TEST(TDXTLV, RefusedWritesLeaveTheBuffer) {
    TDXTLV t;
    EXPECT_FALSE(t.addTagWithInt(0, 5));
    EXPECT_FALSE(t.addTagWithString(3, static_cast<const char*>(nullptr)));
    EXPECT_FALSE(t.addTagWithData(3, static_cast<const TDXBytes*>(nullptr)));
    EXPECT_EQ(t.length(), 0u);
    EXPECT_TRUE(t.addTagWithString(3, ""));
    EXPECT_EQ(t.data(), (TDXBytes{3, 0, 1, 0}));
}

TEST(TDXTLV, IntegerWidthsAndTypedGetters) {
    TDXTLV t;
    t.addTagWithData(1, TDXBytes{0x01, 0x02, 0x03});
    t.addTagWithData(2, TDXBytes{1, 2, 3, 4, 5, 6});
    t.addTagWithShort(3, 0x1234);
    t.addTagWithData(4, TDXBytes{});
    t.addTagWithLargeInt(5, 0x1122334455667788ull);
    t.addTagWithByte(6, 0xFE);
    EXPECT_EQ(t.seekInt(1), 0x0201u);
    EXPECT_EQ(t.seekInt(2), 0x04030201u);
    EXPECT_EQ(t.seekByte(3), 0x34);
    EXPECT_EQ(t.seekLargeInt(4), 0u);
    EXPECT_EQ(t.seekLargeInt(5), 0x1122334455667788ull);
    EXPECT_EQ(t.seekInt(5), 0x55667788u);
    EXPECT_EQ(t.seekLargeInt(6), 0xFEu);
}

TEST(TDXTLV, AbsentTagsGiveDefaults) {
    TDXTLV t;
    t.addTagWithInt(1, 1);
    EXPECT_EQ(t.seekInt(9), 0u);
    EXPECT_EQ(t.seekString(9), "");
    EXPECT_FALSE(t.seekData(9));
    EXPECT_FALSE(t.seekCharArray(9));
    EXPECT_FALSE(t.getAsData());
    EXPECT_FALSE(t.getAsStringEx());
    EXPECT_EQ(t.getAsString(), "");
}

TEST(TDXTLV, StringsStopAtNulAndRefuseBadUtf8) {
    TDXTLV t;
    t.addTagWithString(1, "鱼塘");
    t.addTagWithData(2, TDXBytes{'a', 'b', 0, 'c'});
    t.addTagWithData(3, TDXBytes{'x', 'y'});
    t.addTagWithData(4, TDXBytes{0xE9, 0xB1});  // a cut-off character
    EXPECT_EQ(t.seekString(1), "鱼塘");
    EXPECT_EQ(t.seekString(2), "ab");
    EXPECT_EQ(*t.seekCharArray(3), "xy");
    EXPECT_EQ(t.seekString(4), "");
    EXPECT_FALSE(t.seekCharArray(4));
}

TEST(TDXTLV, OddLengthFieldsAreReadSafely) {
    struct Case {
        TDXBytes bytes;
        size_t valueLen;
        uint32_t fieldSize;
    } cases[] = {
        {{7, 0, 0x85, 0, 0, 0, 0, 0}, 0, 6},  // low four bits plus one
        {{7, 0, 0x80}, 0, 1},
        {{7, 0, 0x90}, 0, 1},
        {{7, 0, 0xA1, 2, 'h', 'i'}, 2, 2},  // bits 4-6 are not examined
    };
    for (const auto& c : cases) {
        TDXTLV t(c.bytes);
        uint32_t len;
        EXPECT_EQ(t.getLength(2, &len), c.fieldSize);
        ASSERT_TRUE(t.seekTag(7));
        EXPECT_EQ(t.getAsData()->size(), c.valueLen);
    }
}

TEST(TDXTLV, HostileLengthsNeverReadPastTheEnd) {
    // Four length bytes claiming almost 4 GiB, a length one past the end, a field cut short.
    const TDXBytes hostile[] = {
        {1, 0, 0x84, 0xFF, 0xFF, 0xFF, 0xFF, 'a'},
        {1, 0, 3, 'a', 'b'},
        {1, 0, 0x82, 0x05},
        {5, 0, 1, 9, 1, 0, 0x84, 0xF0, 0xFF, 0xFF, 0xFF},
    };
    for (const auto& b : hostile) {
        TDXTLV t(b);
        EXPECT_FALSE(t.seekTag(1));
        EXPECT_EQ(t.seekInt(1), 0u);
        EXPECT_EQ(t.seekString(1), "");
    }
    // The good element before a damaged one is still read.
    TDXTLV t(hostile[3]);
    EXPECT_EQ(t.seekByte(5), 9);
}

TEST(TDXTLV, ListsAndZeroTag) {
    TDXTLV t;
    for (uint32_t v : {10u, 20u, 30u}) t.addTagWithInt(5, v);
    std::vector<uint32_t> seen;
    for (bool ok = t.seekTag(5); ok; ok = t.nextTLV()) seen.push_back(t.getAsInt());
    EXPECT_EQ(seen, (std::vector<uint32_t>{10, 20, 30}));
    EXPECT_FALSE(t.nextTLV());

    TDXTLV z(TDXBytes{0, 0, 1, 7, 5, 0, 1, 7});
    EXPECT_FALSE(z.seekTag(5));
    z.delTag(9);
    EXPECT_EQ(z.length(), 0u);
}

TEST(TDXTLV, DeleteByTagAndByIndex) {
    TDXTLV t;
    t.addTagWithByte(5, 1);
    t.addTagWithByte(7, 2);
    t.addTagWithByte(5, 3);
    TDXTLV u(t.data());
    EXPECT_TRUE(u.delTag(5, 1));
    EXPECT_EQ(u.data(), (TDXBytes{5, 0, 1, 1, 7, 0, 1, 2}));
    EXPECT_FALSE(t.delTag(5, 2));
    t.delTag(5);
    EXPECT_EQ(t.data(), (TDXBytes{7, 0, 1, 2}));

    // Kept elements are rewritten in the writer's form.
    TDXTLV w(TDXBytes{1, 0, 0x82, 2, 0, 'o', 'k', 2, 0, 1, 9});
    w.delTag(2);
    EXPECT_EQ(w.data(), (TDXBytes{1, 0, 2, 'o', 'k'}));
}

TEST(TDXTLV, CopyFillsTheLoggedInCodeAndLeavesSendTimeEmpty) {
    fake::World world;
    TDXLoginAccount a;
    a.accountCode = 0xA11CE;
    TDXClientEnv::setLoginAccount(a);
    TDXTLV t;
    t.setCmd(0x802);
    t.setLParam(7);
    t.setNParam(8);
    t.addTagWithInt(1, 2);
    t.dataChar();
    auto c = t.copy();
    EXPECT_EQ(c->storedCode(), 0xA11CEu);
    EXPECT_EQ(c->cmd(), 0x802u);
    EXPECT_EQ(c->lParam(), 7u);
    EXPECT_EQ(c->nParam(), 8u);
    EXPECT_EQ(c->timeSend(), 0u);
    EXPECT_EQ(c->data(), t.data());
}

TEST(TDXTLV, BadTaskDependsOnNetworkQuality) {
    fake::World world;
    TDXTLV t;
    EXPECT_FALSE(t.isBadTask());
    t.dataChar();
    world.now += 4000000;
    TDXClientEnv::setNetworkStatus(1);
    EXPECT_TRUE(t.isBadTask());
    TDXClientEnv::setNetworkStatus(4);
    EXPECT_FALSE(t.isBadTask());
    world.now += 3000000;
    EXPECT_TRUE(t.isBadTask());
}

}  // namespace
