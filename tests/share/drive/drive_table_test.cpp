#include "share/drive/drive_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "share/drive/drive_file.h"
#include "share/drive/drive_pool.h"
#include "tests/share/drive/drive_cell_fixture.h"

namespace {

// A 32-byte record with a 64-byte extension.
struct Rec {
    uint64_t nKey;
    uint32_t nFlags;
    uint32_t nExt;
    uint32_t nValue;
    uint8_t aPad[12];
    char aText[64];
};
static_assert(sizeof(Rec) == 96);

class TableTest : public CellRootTest {
protected:
    std::unique_ptr<Drive_Table> Make(int version = 0) {
        auto t = std::make_unique<Drive_Table>(cell_.get(), 3, 64, 32, version);
        t->Set_Cache_Index(0);
        return t;
    }
    Rec& Cur(Drive_Table& t) { return *reinterpret_cast<Rec*>(t.Record()); }
};

TEST(TableDeathTest, RecordSizeMustBeAMultipleOf16UpTo64) {
    Drive_Cell c;
    EXPECT_DEATH(Drive_Table(&c, 1, 0, 40, 0), "nRecordSize");
    EXPECT_DEATH(Drive_Table(&c, 1, 0, 80, 0), "nRecordSize");
    EXPECT_DEATH(Drive_Table(&c, 64, 0, 16, 0), "m_nType<64");
    for (uint32_t s : {16u, 32u, 48u, 64u}) Drive_Table(&c, 1, 0, s, 0);
}

TEST_F(TableTest, FirstOpenWritesTheEntryWithVersion) {
    auto t = Make(5);
    EXPECT_EQ(t->Get_Record(0), 0);
    EXPECT_EQ(CDriveFile("cells/t_table.dat").Size(), 0u);  // key 0 never opens
    EXPECT_EQ(t->Get_Count(), 0u);
    Cell_Fat e{};
    CDriveFile("cells/t_table.dat").Read(3 * 40, &e, 40);
    EXPECT_TRUE(e.nFlag & Cell_Flag::kOpened);
    EXPECT_EQ(e.nFlag >> Cell_Flag::kVersionShift, 5u);
}

TEST_F(TableTest, FindInsertStoresTheExtensionAndKeepsItUnlessLoaded) {
    auto t = Make();
    EXPECT_EQ(t->Find_Insert(42, 42), 0);
    Cur(*t).nValue = 7;
    std::strcpy(Cur(*t).aText, "extension");
    t->Mark_Extend_Changed();
    ASSERT_EQ(t->Save(1, 0), 1);
    EXPECT_EQ(Cur(*t).nFlags & 1, 1u);
    EXPECT_EQ(t->Find_Insert(42, 42), 1);

    // Saved without Read_Extend: the stored extension stays.
    ASSERT_EQ(t->Get_Record(42), 1);
    Cur(*t).nValue = 8;
    ASSERT_EQ(t->Save(1, 0), 1);
    Reopen();
    t = Make();
    ASSERT_EQ(t->Get_Record(42), 1);
    EXPECT_EQ(Cur(*t).nValue, 8u);
    t->Read_Extend();
    EXPECT_STREQ(Cur(*t).aText, "extension");
}

TEST_F(TableTest, RaisingTheVersionEmptiesThePageOnce) {
    {
        auto t = Make(1);
        for (uint64_t k = 1; k <= 20; ++k) {
            ASSERT_EQ(t->Append_Key(k), 0);
            t->Mark_Extend_Changed();
            t->Save(1, 0);
        }
    }
    uint32_t inUse = cell_->Pool()->Units_In_Use();
    auto t = Make(2);
    EXPECT_EQ(t->Get_Count(), 0u);
    EXPECT_TRUE(Logged("表数据版本变化"));
    cell_->Flush();
    EXPECT_LT(cell_->Pool()->Units_In_Use(), inUse);  // extensions and blocks given back
    log_.clear();
    EXPECT_EQ(t->Get_Count(), 0u);
    EXPECT_FALSE(Logged("表数据版本变化"));
}

TEST_F(TableTest, SeekFirstWithKeyStaysOnThatKey) {
    auto t = std::make_unique<Drive_Table>(cell_.get(), 4, 0, 16, 0);
    t->Set_Cache_Index(0);
    for (uint64_t k : {5ull, 5ull | (1ull << 32), 5ull | (2ull << 32), 6ull, 5ull})
        ASSERT_EQ(t->Append_Key(k), 0);
    int n = 0;
    for (uint8_t* r = t->Seek_First(5); r; r = t->Seek_Next()) {
        EXPECT_EQ(t->Key(), 5u);
        ++n;
    }
    EXPECT_EQ(n, 2);
    t->Clear();
    EXPECT_EQ(t->Get_Count(), 0u);
}

TEST_F(TableTest, AppendStopsAtTheRecordLimit) {
    auto t = std::make_unique<Drive_Table>(cell_.get(), 4, 0, 16, 0);
    t->Set_Cache_Index(0);
    t->Set_Max(10);
    for (uint64_t k = 1; k <= 10; ++k) ASSERT_EQ(t->Append_Key(k), 0);
    EXPECT_EQ(t->Append_Key(11), -1);
    EXPECT_EQ(t->Find_Insert(12, 12), -1);
    EXPECT_EQ(t->Find_Insert(3, 3), 1);
}

TEST_F(TableTest, GuardBytesCatchOverruns) {
    auto t = Make();
    ASSERT_EQ(t->Append_Key(9), 0);
    t->Record()[96] = 1;  // first guard byte
    t->Save(1, 0);
    EXPECT_TRUE(Logged("表操作内存越界"));
    t->Record()[96] = 0;
}

}  // namespace
