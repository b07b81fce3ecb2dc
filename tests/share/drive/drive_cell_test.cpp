#include "share/drive/drive_cell.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "share/drive/drive_clock.h"
#include "share/drive/drive_file.h"
#include "share/drive/drive_pool.h"
#include "share/drive/drive_store_log.h"
#include "tests/share/drive/drive_fixture.h"

namespace {

constexpr uint32_t kCellVer = 0x01234567;

std::unique_ptr<Drive_Cell> Make_Cell(const std::string& name) {
    auto c = std::make_unique<Drive_Cell>();
    c->Set_Table(("cells/" + name + "_table.dat").c_str(), 128);
    c->Set_Memory(nullptr, c->Memory_Size(16384, 0));
    c->Open_Pool(("cells/" + name + "_storage.dat").c_str(), 0, kCellVer);
    c->Set_Auto_Flush();
    c->Check_Version();
    return c;
}

void Setup_Type(Drive_Cell& c, int type, uint8_t size, uint8_t mode = 0) {
    Cell_Type* t = c.Get_Type(type);
    t->nSize = size;
    t->nKeyMode = mode;
    t->nGrow = 4096;
}

uint64_t Key_Of(const uint8_t* r) {
    uint64_t k;
    std::memcpy(&k, r + 8, 8);
    return k;
}

Cell_Fat Read_Fat(uint32_t page, int type, const std::string& name = "c") {
    CDriveFile f("cells/" + name + "_table.dat");
    Cell_Fat e{};
    f.Read((uint64_t{page} * 64 + type) * 40, &e, 40);
    return e;
}

Fat_Index Inline_Of(const Cell_Fat& e) {
    Fat_Index f;
    std::memcpy(&f, e.aIndex, 16);
    return f;
}

class CellTest : public DriveRootTest {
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

TEST_F(CellTest, PagesAndEntryPlaces) {
    auto c = Make_Cell("c");
    Setup_Type(*c, 5, 32);
    EXPECT_EQ(c->Open_Type(5), 0u);  // no page yet
    c->Set_Cache_Code(3ull << 6);
    ASSERT_NE(c->Open_Type(5), 0u);
    ASSERT_NE(c->Insert_Cell(7, 7, 5), nullptr);
    c.reset();
    CDriveFile f("cells/c_table.dat");
    EXPECT_EQ(f.Size(), 7880u + 40);  // type 5 of page 3 is entry 197
    Cell_Fat e = Read_Fat(3, 5);
    EXPECT_EQ(e.nFlag & Cell_Flag::kCountMask, 1u);
    EXPECT_EQ((e.nFlag >> Cell_Flag::kTypeShift) & 0x3F, 5u);
    EXPECT_EQ((e.nFlag >> Cell_Flag::kPageShift) & 0x1FFF, 3u);
}

TEST_F(CellTest, BlocksGrowAndSplit) {
    auto c = Make_Cell("c");
    Setup_Type(*c, 1, 32);
    c->Set_Cache_Page(0, 1);
    ASSERT_NE(c->Open_Type(1), 0u);
    for (uint32_t k = 1; k <= 128; ++k) ASSERT_NE(c->Insert_Cell(k, k, 1), nullptr);
    EXPECT_EQ(Inline_Of(Read_Fat(0, 1)).nLen, 4096u);
    c->Insert_Cell(129, 129, 1);
    Fat_Index f = Inline_Of(Read_Fat(0, 1));
    EXPECT_EQ(f.nLen, 8192u);
    EXPECT_EQ(f.nFree, 8192u - 129 * 32);
    for (uint32_t k = 130; k <= 1024; ++k) ASSERT_NE(c->Insert_Cell(k, k, 1), nullptr);
    f = Inline_Of(Read_Fat(0, 1));
    EXPECT_EQ(f.nLen, 32768u);
    EXPECT_EQ(f.nFree, 0u);
    c->Insert_Cell(1025, 1025, 1);
    Cell_Fat e = Read_Fat(0, 1);
    ASSERT_TRUE(e.nFlag & Cell_Flag::kIndexBit);
    Fat_Index ref = Inline_Of(e);
    EXPECT_EQ(ref.nLen, 32u);  // two index entries
    std::vector<Fat_Index> idx(2);
    ASSERT_EQ(c->Read_Pool(idx.data(), ref.nAddr, 32, 0), 32u);
    EXPECT_EQ(idx[0].nLen, 16384u);
    EXPECT_EQ(idx[0].nFree, 0u);  // 512 records
    // The half that takes the new record was full, so it grew by one step.
    EXPECT_EQ(idx[1].nLen, 16384u + 4096);
    EXPECT_EQ(idx[1].nFree, 16384u + 4096 - 513 * 32);
    EXPECT_EQ(c->Count_Cell(1), 1025u);
    // Walk order survives the split.
    uint64_t expect = 1;
    for (uint8_t* r = c->First_Cell(1); r; r = c->Next_Cell(1)) EXPECT_EQ(Key_Of(r), expect++);
    EXPECT_EQ(expect, 1026u);
}

TEST_F(CellTest, FortyEightByteRecordsSplitAt682) {
    auto c = Make_Cell("c");
    Setup_Type(*c, 2, 48);
    c->Set_Cache_Page(0, 2);
    ASSERT_NE(c->Open_Type(2), 0u);
    for (uint32_t k = 1; k <= 683; ++k) ASSERT_NE(c->Insert_Cell(k, k, 2), nullptr);
    Fat_Index ref = Inline_Of(Read_Fat(0, 2));
    std::vector<Fat_Index> idx(2);
    ASSERT_EQ(c->Read_Pool(idx.data(), ref.nAddr, 32, 0), 32u);
    EXPECT_EQ((idx[0].nLen - idx[0].nFree) / 48, 341u);
    EXPECT_EQ((idx[1].nLen - idx[1].nFree) / 48, 342u);
}

// Key mode 2 sorts by a field, so equal sort keys keep insertion order.
TEST_F(CellTest, EqualSortKeysKeepInsertionOrderBothWays) {
    auto c = Make_Cell("c");
    Setup_Type(*c, 3, 16, 2);
    c->Set_Cache_Page(0, 3);
    ASSERT_NE(c->Open_Type(3), 0u);
    const uint32_t sorts[] = {5, 3, 5, 1};
    for (uint64_t i = 0; i < 4; ++i) ASSERT_NE(c->Insert_Cell(100 + i, sorts[i], 3), nullptr);
    std::vector<uint64_t> fwd, rev;
    for (uint8_t* r = c->First_Cell(3); r; r = c->Next_Cell(3)) fwd.push_back(Key_Of(r));
    c->Set_Reverse(1, 3);
    for (uint8_t* r = c->First_Cell(3); r; r = c->Next_Cell(3)) rev.push_back(Key_Of(r));
    EXPECT_EQ(fwd, (std::vector<uint64_t>{103, 101, 100, 102}));
    EXPECT_EQ(rev, (std::vector<uint64_t>{102, 100, 101, 103}));
}

TEST_F(CellTest, DeleteEveryRecordDuringWalks) {
    for (int reverse = 0; reverse < 2; ++reverse) {
        auto c = Make_Cell("w" + std::to_string(reverse));
        Setup_Type(*c, 4, 64);
        c->Set_Cache_Page(0, 4);
        ASSERT_NE(c->Open_Type(4), 0u);
        for (uint32_t k = 1; k <= 1500; ++k) ASSERT_NE(c->Insert_Cell(k, k, 4), nullptr);
        c->Set_Reverse(reverse, 4);
        std::vector<uint64_t> seen;
        for (uint8_t* r = c->First_Cell(4); r;) {
            seen.push_back(Key_Of(r));
            ASSERT_EQ(c->Delete_Cell(4), 1);
            r = c->Next_Cell(4);
        }
        ASSERT_EQ(seen.size(), 1500u) << reverse;
        for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], reverse ? 1500 - i : i + 1);
        EXPECT_EQ(c->Count_Cell(4), 0u);
        c.reset();
        Cell_Fat e = Read_Fat(0, 4, "w" + std::to_string(reverse));
        EXPECT_EQ(e.nFlag & (Cell_Flag::kCountMask | Cell_Flag::kIndexBit), 0u);
        EXPECT_EQ(Inline_Of(e).nAddr, 0u);
    }
}

TEST_F(CellTest, SortKeyUpdateMovesOutsideWalkOnly) {
    auto c = Make_Cell("c");
    Setup_Type(*c, 6, 32, 2);
    c->Set_Cache_Page(0, 6);
    ASSERT_NE(c->Open_Type(6), 0u);
    for (uint64_t k = 1; k <= 5; ++k) c->Insert_Cell(k, static_cast<uint32_t>(k * 10), 6);
    uint8_t* r = c->Find(2, 6, nullptr);
    ASSERT_NE(r, nullptr);
    uint8_t buf[8 + 32];
    std::memcpy(buf, r, sizeof buf);
    uint32_t s = 45;
    std::memcpy(buf + 8 + 8, &s, 4);
    std::memcpy(buf + 8 + 20, "x", 2);
    ASSERT_EQ(c->Update_Cell(buf, 6), 1);
    std::vector<uint64_t> order;
    for (uint8_t* p = c->First_Cell(6); p; p = c->Next_Cell(6)) order.push_back(Key_Of(p));
    EXPECT_EQ(order, (std::vector<uint64_t>{1, 3, 4, 2, 5}));
    ASSERT_NE(c->Find(2, 6, nullptr), nullptr);
    EXPECT_STREQ(reinterpret_cast<char*>(c->Find(2, 6, nullptr) + 8 + 20), "x");

    r = c->First_Cell(6);
    std::memcpy(buf, r, sizeof buf);
    s = 99;
    std::memcpy(buf + 8 + 8, &s, 4);
    EXPECT_EQ(c->Update_Cell(buf, 6), 0);
    EXPECT_TRUE(Logged("try to update key on looping mode!"));
    EXPECT_EQ(c->Count_Cell(6), 5u);
}

TEST_F(CellTest, InsertRefusesKeyNotMatchingSortKey) {
    auto c = Make_Cell("c");
    Setup_Type(*c, 0, 16);
    c->Set_Cache_Page(0, 0);
    ASSERT_NE(c->Open_Type(0), 0u);
    EXPECT_EQ(c->Insert_Cell(0x100000005ull, 6, 0), nullptr);
    EXPECT_TRUE(Logged("Key Error"));
    EXPECT_NE(c->Insert_Cell(0x100000005ull, 5, 0), nullptr);
}

TEST_F(CellTest, LostStorageFileEmptiesTheTable) {
    {
        auto c = Make_Cell("c");
        Setup_Type(*c, 0, 16);
        c->Set_Cache_Page(0, 0);
        c->Open_Type(0);
        c->Insert_Cell(1, 1, 0);
    }
    CDriveFile::Remove("cells/c_storage.dat");
    log_.clear();
    auto c = Make_Cell("c");
    EXPECT_TRUE(Logged("CELL版本变化"));
    Setup_Type(*c, 0, 16);
    c->Set_Cache_Page(0, 0);
    ASSERT_NE(c->Open_Type(0), 0u);
    EXPECT_EQ(c->Count_Cell(0), 0u);
}

TEST_F(CellTest, LeastRecentlyUsedEntryIsEvictedAndWritten) {
    pf::ManualClock clock;
    auto c = Make_Cell("c");
    Setup_Type(*c, 0, 16);
    for (uint32_t p = 0; p < 127; ++p) {
        c->Set_Cache_Page(p, 0);
        ASSERT_NE(c->Open_Type(0), 0u);
        c->Insert_Cell(p + 1, p + 1, 0);
        clock.advance(std::chrono::seconds(1));
    }
    c->Set_Cache_Page(127, 0);
    EXPECT_NE(c->Open_Type(0), 0u);
    c->Insert_Cell(500, 500, 0);
    for (uint32_t p = 0; p < 128; ++p) {
        c->Set_Cache_Page(p, 0);
        ASSERT_NE(c->Open_Type(0), 0u);
        ASSERT_EQ(c->Count_Cell(0), 1u) << p;
    }
}

// Random keys, updates and deletes against a map; then reopen and compare again. Without a
// block cache lookups read partial blocks first.
class CellModelTest : public CellTest, public ::testing::WithParamInterface<uint32_t> {};

TEST_P(CellModelTest, RandomOperationsMatchAModelAcrossReopen) {
    std::map<uint64_t, uint32_t> model;
    std::mt19937_64 rng(7);
    {
        auto c = Make_Cell("m");
        c->Set_Block_Cache(GetParam());
        Setup_Type(*c, 9, 64);
        c->Set_Cache_Page(0, 9);
        ASSERT_NE(c->Open_Type(9), 0u);
        for (int i = 0; i < 6000; ++i) {
            uint64_t k = (rng() % 3000) + 1;
            int op = rng() % 3;
            uint8_t* r = c->Locate(k, static_cast<uint32_t>(k), 9, nullptr);
            if (op < 2) {
                if (!r) r = c->Insert_Cell(k, static_cast<uint32_t>(k), 9);
                ASSERT_NE(r, nullptr);
                uint8_t buf[8 + 64];
                std::memcpy(buf, r, sizeof buf);
                uint32_t v = static_cast<uint32_t>(rng());
                std::memcpy(buf + 8 + 60, &v, 4);
                ASSERT_EQ(c->Update_Cell(buf, 9), 1);
                model[k] = v;
            } else if (r) {
                ASSERT_EQ(c->Delete_Cell(9), 1);
                model.erase(k);
            }
        }
    }
    auto c = Make_Cell("m");
    c->Set_Block_Cache(GetParam());
    Setup_Type(*c, 9, 64);
    c->Set_Cache_Page(0, 9);
    ASSERT_NE(c->Open_Type(9), 0u);
    EXPECT_EQ(c->Count_Cell(9), model.size());
    auto it = model.begin();
    for (uint8_t* r = c->First_Cell(9); r; r = c->Next_Cell(9), ++it) {
        ASSERT_NE(it, model.end());
        EXPECT_EQ(Key_Of(r), it->first);
        uint32_t v;
        std::memcpy(&v, r + 8 + 60, 4);
        EXPECT_EQ(v, it->second);
    }
    EXPECT_EQ(it, model.end());
    for (auto& [k, v] : model)
        ASSERT_NE(c->Locate(k, static_cast<uint32_t>(k), 9, nullptr), nullptr) << k;
    EXPECT_EQ(c->Locate(999999, 999999, 9, nullptr), nullptr);
    for (uint64_t k = 1; k <= 3000; ++k) {
        uint8_t* r = c->Locate(k, static_cast<uint32_t>(k), 9, nullptr);
        ASSERT_EQ(r != nullptr, model.count(k) == 1) << k;
        if (r) {
            // The lookup leaves the cell on that record.
            uint8_t buf[8 + 64];
            std::memcpy(buf, r, sizeof buf);
            buf[8 + 20] ^= 1;
            ASSERT_EQ(c->Update_Cell(buf, 9), 1);
            uint8_t* again = c->Locate(k, static_cast<uint32_t>(k), 9, nullptr);
            ASSERT_NE(again, nullptr);
            EXPECT_EQ(std::memcmp(again + 8, buf + 8, 64), 0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BlockCache, CellModelTest, ::testing::Values(0u, 2u << 20));

// A lookup by key in either walking order finds what the walk in that order meets first
// (the last duplicate backwards), and leaves the cell on it; runs of one key straddle blocks.
TEST_F(CellTest, LookupsInBothOrdersMatchTheWalk) {
    for (uint32_t cache : {0u, 2u << 20}) {
        auto c = Make_Cell("l" + std::to_string(cache));
        c->Set_Block_Cache(cache);
        Setup_Type(*c, 6, 64);
        c->Set_Cache_Page(0, 6);
        ASSERT_NE(c->Open_Type(6), 0u);
        std::mt19937 rng(11);
        for (int i = 0; i < 4000; ++i) {
            uint64_t k = 1 + rng() % 300;
            ASSERT_NE(c->Insert_Cell(k, static_cast<uint32_t>(k), 6), nullptr);
        }
        for (int reverse = 0; reverse < 2; ++reverse) {
            c->Set_Reverse(reverse, 6);
            std::map<uint64_t, std::vector<uint8_t>> first;
            for (uint8_t* r = c->First_Cell(6); r; r = c->Next_Cell(6))
                first.try_emplace(Key_Of(r), r, r + 8 + 64);
            for (uint64_t k = 1; k <= 301; ++k) {
                uint8_t* r = c->Locate(k, static_cast<uint32_t>(k), 6, nullptr);
                auto it = first.find(k);
                if (it == first.end()) {
                    EXPECT_EQ(r, nullptr) << cache << " " << reverse << " " << k;
                    continue;
                }
                ASSERT_NE(r, nullptr) << cache << " " << reverse << " " << k;
                EXPECT_EQ(std::vector<uint8_t>(r, r + 8 + 64), it->second)
                    << cache << " " << reverse << " " << k;
            }
        }
    }
}

// A lookup by key reads only the blocks around its key in either order, so a damaged block
// elsewhere in the table is never touched.
TEST_F(CellTest, LookupsReadOnlyTheBlocksOfTheirKey) {
    {
        auto c = Make_Cell("d");
        Setup_Type(*c, 2, 32);
        c->Set_Cache_Page(0, 2);
        ASSERT_NE(c->Open_Type(2), 0u);
        for (uint32_t k = 2; k <= 8000; k += 2) ASSERT_NE(c->Insert_Cell(k, k, 2), nullptr);
    }
    {
        Cell_Fat e = Read_Fat(0, 2, "d");
        ASSERT_TRUE(e.nFlag & Cell_Flag::kIndexBit);
        CDriveFile f("cells/d_storage.dat");
        Fat_Index first;
        ASSERT_EQ(f.Read(uint64_t{Inline_Of(e).nAddr} * Drive_Pool::kUnit + 8, &first, 16), 16u);
        const uint32_t bad = 0;
        ASSERT_EQ(f.Write(uint64_t{first.nAddr} * Drive_Pool::kUnit, &bad, 4), 4u);
    }
    for (uint32_t cache : {0u, 2u << 20})
        for (int reverse = 0; reverse < 2; ++reverse) {
            auto c = Make_Cell("d");
            c->Set_Block_Cache(cache);
            Setup_Type(*c, 2, 32);
            c->Set_Cache_Page(0, 2);
            ASSERT_NE(c->Open_Type(2), 0u);
            c->Set_Reverse(reverse, 2);
            log_.clear();
            for (uint32_t k = 7800; k <= 8001; ++k)
                EXPECT_EQ(c->Locate(k, k, 2, nullptr) != nullptr, k % 2 == 0 && k <= 8000) << k;
            EXPECT_TRUE(log_.empty()) << cache << " " << reverse << ": " << log_.front();
        }
}

TEST_F(CellTest, CorruptEntryFailsTheTypeWithoutHarm) {
    {
        auto c = Make_Cell("c");
        Setup_Type(*c, 0, 16);
        c->Set_Cache_Page(0, 0);
        c->Open_Type(0);
        c->Insert_Cell(1, 1, 0);
    }
    {
        CDriveFile f("cells/c_table.dat");
        Cell_Fat e{};
        f.Read(0, &e, 40);
        Fat_Index bad{Inline_Of(e).nAddr, 4096, 5000, 0};  // more free than length
        std::memcpy(e.aIndex, &bad, 16);
        f.Write(0, &e, 40);
    }
    auto c = Make_Cell("c");
    Setup_Type(*c, 0, 16);
    c->Set_Cache_Page(0, 0);
    EXPECT_EQ(c->Open_Type(0), 0u);
    EXPECT_TRUE(Logged("Load Fat Error"));
}

}  // namespace

namespace {

// A pool too small to grow the block: the moved record must stay where it was.
TEST_F(CellTest, RecordStaysWhenItsNewPlaceCannotBeHad) {
    auto c = std::make_unique<Drive_Cell>();
    c->Set_Table("cells/s_table.dat", 128);
    c->Set_Memory(nullptr, c->Memory_Size(16384, 0));
    c->Open_Pool("cells/s_storage.dat", 8192 + 4128 + 64, kCellVer);
    c->Set_Auto_Flush();
    c->Check_Version();
    Setup_Type(*c, 2, 16, 2);
    c->Set_Cache_Page(0, 2);
    ASSERT_NE(c->Open_Type(2), 0u);
    for (uint32_t k = 1; k <= 256; ++k) ASSERT_NE(c->Insert_Cell(k, k * 2, 2), nullptr);
    uint8_t* r = c->Find(100, 2, nullptr);
    ASSERT_NE(r, nullptr);
    uint8_t buf[8 + 16];
    std::memcpy(buf, r, sizeof buf);
    uint32_t s = 7;  // a new place in a full block
    std::memcpy(buf + 8 + 8, &s, 4);
    EXPECT_EQ(c->Update_Cell(buf, 2), 0);
    EXPECT_EQ(c->Count_Cell(2), 256u);
    r = c->Find(100, 2, nullptr);
    ASSERT_NE(r, nullptr);
    uint32_t stored;
    std::memcpy(&stored, r + 8 + 8, 4);
    EXPECT_EQ(stored, 200u);
}

TEST_F(CellTest, TruncatedStorageFileIsNeverReadPastItsEnd) {
    {
        auto c = Make_Cell("c");
        Setup_Type(*c, 1, 32);
        c->Set_Cache_Page(0, 1);
        c->Open_Type(1);
        for (uint32_t k = 1; k <= 2000; ++k) c->Insert_Cell(k, k, 1);
    }
    {
        CDriveFile f("cells/c_storage.dat");
        f.Truncate(f.Size() / 2);
    }
    log_.clear();
    auto c = Make_Cell("c");
    Setup_Type(*c, 1, 32);
    c->Set_Cache_Page(0, 1);
    if (c->Open_Type(1)) {
        uint32_t n = 0;
        for (uint8_t* r = c->First_Cell(1); r; r = c->Next_Cell(1)) ++n;
        EXPECT_LT(n, 2000u);
        c->Insert_Cell(5000, 5000, 1);  // may be refused, never read past the end
    }
    EXPECT_FALSE(log_.empty());
}

}  // namespace
