#include "share/drive/drive_pool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "share/drive/drive_file.h"
#include "share/drive/drive_store_log.h"
#include "tests/share/drive/drive_fixture.h"

namespace {

constexpr uint32_t kVer = 0x01234567;

class PoolTest : public DriveRootTest {
protected:
    void SetUp() override {
        DriveRootTest::SetUp();
        Drive_Store_Log_Hook([this](const std::string& s) { log_.push_back(s); });
    }
    void TearDown() override {
        Drive_Store_Log_Hook(nullptr);
        DriveRootTest::TearDown();
    }
    bool Logged(const std::string& part) const {
        for (auto& l : log_)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> log_;
};

TEST_F(PoolTest, SignedUnitsAndFirstAddress) {
    Drive_Pool p(1, kVer);
    p.LoadF("d/s.dat", 0, nullptr, 0);
    EXPECT_EQ(p.Units(24), 1u);
    EXPECT_EQ(p.Units(25), 2u);
    uint32_t a = p.Malloc(24);
    EXPECT_EQ(a, 256u);  // just after the 8 KiB head
    EXPECT_EQ(p.Malloc(25), 257u);
    EXPECT_EQ(p.Units_In_Use(), 3u);
}

TEST_F(PoolTest, MemoryPoolUnitsAndFirstAddress) {
    std::vector<uint8_t> block(16384, 0);
    Drive_Pool p(0, kVer);
    p.LoadM(block.data(), block.size(), 0);
    EXPECT_EQ(p.Units(32), 1u);
    EXPECT_EQ(p.Units(33), 2u);
    EXPECT_EQ(p.Malloc(32), 128u);
    uint32_t a = p.Malloc(40);
    ASSERT_NE(p.Pointer(a), nullptr);
    std::memcpy(p.Pointer(a), "abc", 4);
    char out[4];
    EXPECT_EQ(p.Read(out, a, 4), 4u);
    EXPECT_STREQ(out, "abc");
}

TEST_F(PoolTest, MallocSizeLimits) {
    Drive_Pool p(1, kVer);
    p.LoadF("d/s.dat", 0, nullptr, 0);
    EXPECT_EQ(p.Malloc(0), 0u);
    EXPECT_EQ(p.Malloc(0x2000001), 0u);
    EXPECT_TRUE(Logged("Malloc size error"));
    EXPECT_NE(p.Malloc(0x2000000), 0u);
}

TEST_F(PoolTest, ExactFitMergeAndBestFit) {
    Drive_Pool p(1, kVer);
    p.LoadF("d/s.dat", 0, nullptr, 0);
    uint32_t a = p.Malloc(24), b = p.Malloc(24), c = p.Malloc(24), d = p.Malloc(24);
    p.Free(b, 24);
    EXPECT_EQ(p.Malloc(24), b);  // exact fit reuses the address
    p.Free(a, 24);
    p.Free(c, 0);   // length from the header
    p.Free(b, 24);  // between two free ranges: all three merge left
    EXPECT_EQ(p.Malloc(3 * 32 - 8), a);
    (void)d;

    // Free entries of 5, 3 and 3 units: 2 units come from the first 3-unit entry.
    Drive_Pool q(1, kVer);
    q.LoadF("d/q.dat", 0, nullptr, 0);
    uint32_t x5 = q.Malloc(5 * 32 - 8), s1 = q.Malloc(24), x3 = q.Malloc(3 * 32 - 8),
             s2 = q.Malloc(24), y3 = q.Malloc(3 * 32 - 8), s3 = q.Malloc(24);
    q.Free(x5, 0);
    q.Free(x3, 0);
    q.Free(y3, 0);
    EXPECT_EQ(q.Malloc(2 * 32 - 8), x3);
    EXPECT_EQ(q.Malloc(24), x3 + 2);  // the one unit left there is an exact fit
    EXPECT_EQ(q.Malloc(3 * 32 - 8), y3);
    (void)s1, (void)s2, (void)s3;
}

TEST_F(PoolTest, RefusedFreesAndReadsLeaveDataAlone) {
    Drive_Pool p(1, kVer);
    p.LoadF("d/s.dat", 0, nullptr, 0);
    uint32_t a = p.Malloc(100);
    ASSERT_EQ(p.Write(a, "hello", 6), 6u);
    p.Free(a, 24);  // wrong unit count
    EXPECT_TRUE(Logged("Free error"));
    p.Free(10, 24);  // inside the head
    EXPECT_TRUE(Logged("Free address error"));
    char buf[8];
    std::memset(buf, 'x', sizeof buf);
    EXPECT_EQ(p.Read(buf, a, 100, 8), 0u);  // runs past the chunk
    EXPECT_EQ(std::string(buf, 8), std::string(8, '\0'));
    EXPECT_EQ(p.Read(buf, a, 6), 6u);
    EXPECT_STREQ(buf, "hello");
    p.Free(a, 0);
    EXPECT_EQ(p.Read(buf, a, 6), 0u);  // signature gone
    EXPECT_TRUE(Logged("Chunk Sign!"));
}

TEST_F(PoolTest, ReopenKeepsChunksAndOtherVersionStartsEmpty) {
    uint32_t a;
    {
        Drive_Pool p(1, kVer);
        p.LoadF("d/s.dat", 0, nullptr, 0);
        a = p.Malloc(50);
        p.Write(a, "persist", 8);
        p.Free(p.Malloc(70), 0);
    }
    {
        Drive_Pool p(1, kVer);
        p.LoadF("d/s.dat", 0, nullptr, 0);
        char buf[8];
        EXPECT_EQ(p.Read(buf, a, 8), 8u);
        EXPECT_STREQ(buf, "persist");
        EXPECT_EQ(p.Units_In_Use(), p.Units(50));
    }
    {
        Drive_Pool p(1, kVer + 1);
        p.LoadF("d/s.dat", 0, nullptr, 0);
        EXPECT_EQ(p.File_Size(), 0u);
        EXPECT_EQ(p.Malloc(24), 256u);
    }
}

// Many scattered frees overflow the head's 1020 entries into groups; everything stays usable.
TEST_F(PoolTest, FreeEntriesSpillIntoGroupsAndBack) {
    Drive_Pool p(1, kVer);
    p.LoadF("d/s.dat", 0, nullptr, 0);
    uint32_t big = p.Malloc(400 * 32);  // room for a group later
    std::vector<uint32_t> chunks;
    for (int i = 0; i < 2400; ++i) chunks.push_back(p.Malloc(24));
    p.Free(big, 0);
    for (size_t i = 0; i < chunks.size(); i += 2) p.Free(chunks[i], 0);  // 1200 separate holes
    EXPECT_EQ(p.Units_In_Use(), 1200u);
    // Every hole is found again before the top grows.
    uint64_t top = p.Top();
    for (size_t i = 0; i < chunks.size(); i += 2) {
        uint32_t a = p.Malloc(24);
        EXPECT_NE(a, 0u);
        EXPECT_LT(uint64_t{a} * 32, top);
    }
    EXPECT_EQ(p.Top(), top);
    for (uint32_t c : chunks) p.Free(c, 0);
}

TEST_F(PoolTest, CorruptHeadEntriesAreDroppedNotFollowed) {
    {
        Drive_Pool p(1, kVer);
        p.LoadF("d/s.dat", 0, nullptr, 0);
        p.Free(p.Malloc(24), 0);
    }
    {
        CDriveFile f("d/s.dat");
        Pool_Free bad[2] = {{0x7FFFFFF0, 5}, {300, 0x80000000u | 0x7000000}};
        f.Write(4 * 8, bad, sizeof bad);
    }
    Drive_Pool p(1, kVer);
    p.LoadF("d/s.dat", 0, nullptr, 0);
    EXPECT_TRUE(Logged("Load error"));
    uint32_t a = p.Malloc(24);
    EXPECT_NE(a, 0u);
    EXPECT_LT(a, 0x7FFFFFF0u);
}

}  // namespace
