#include "engine/gable/gable_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/bridge/TDEngineNames.h"
#include "tests/share/drive/drive_cell_fixture.h"

namespace {

#pragma pack(push, 1)
struct Item {
    uint64_t nCode;
    uint32_t nFlag;
    uint32_t nExtend;
    uint32_t nTime;
    uint32_t nAddr;
    uint32_t nLen;
    uint32_t nValue;
    char aNote[32];  // extension
};
#pragma pack(pop)
GABLE_SIZE(Item, 64);
GABLE_AT(Item, aNote, 32);

// A table with a pooled body: a few lines on the template.
class Gable_Item : public Gable_Table<Item> {
public:
    explicit Gable_Item(Drive_Cell* c) : Gable_Table(c, 7, 32, 0, 0) { m_bBodies = true; }
    int Set_Body(uint64_t code, const std::string& body) {
        if (!Get(code) && Append_Key(code) != 0) return 0;
        return Body_Save(Cur().nAddr, Cur().nLen, body.data(),
                         static_cast<uint32_t>(body.size())) &&
               Save(1, 0);
    }

protected:
    void Release(Item& r) override { Body_Free(r.nAddr, r.nLen); }
};

Item Make(uint64_t code, uint32_t value, const char* note, uint32_t time = 0) {
    Item r{};
    r.nCode = code;
    r.nValue = value;
    r.nTime = time;
    Gable_Copy_Str(r.aNote, sizeof r.aNote, note);
    return r;
}

class GableTableTest : public CellRootTest {};

TEST_F(GableTableTest, PutGetKeepsHeadWordsAndExtension) {
    Gable_Item t(cell_.get());
    ASSERT_EQ(t.Put(Make(5, 1, "first")), 1);
    EXPECT_EQ(t.Get(5)->nFlag & 1, 1u);
    Item again = Make(5, 2, "second");
    again.nFlag = 0;
    again.nExtend = 999;  // callers never own the head words
    ASSERT_EQ(t.Put(again), 1);
    Reopen();
    Gable_Item u(cell_.get());
    Item* r = u.Get(5);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->nValue, 2u);
    EXPECT_EQ(r->nFlag & 1, 1u);
    EXPECT_NE(r->nExtend, 999u);
    EXPECT_STREQ(r->aNote, "second");
    EXPECT_EQ(u.Get_Count(), 1u);
}

TEST_F(GableTableTest, WalksFiltersTlvAndDeletes) {
    Gable_Item t(cell_.get());
    for (uint32_t i = 1; i <= 10; ++i) t.Put(Make(i, i % 3, "n", 1000 + i));
    CDriveTLV tlv;
    EXPECT_EQ(t.Select_Tlv(&tlv, 0, [](const Item& r) { return r.nValue == 0; }), 3u);
    EXPECT_EQ(tlv.CountTag(_Tag_Data), 3u);
    uint32_t len = 0;
    const unsigned char* v = tlv.SeekData(_Tag_Data, &len);
    ASSERT_EQ(len, sizeof(Item));
    Item first;
    std::memcpy(&first, v, sizeof first);
    EXPECT_EQ(first.nCode, 3u);
    EXPECT_STREQ(first.aNote, "n");

    std::vector<uint64_t> seen;
    t.Walk(0, [&](Item& r) {
        seen.push_back(r.nCode);
        return r.nCode == 4 ? kWalk_Stop : (r.nCode == 2 ? kWalk_Delete : kWalk_Next);
    });
    EXPECT_EQ(seen, (std::vector<uint64_t>{1, 2, 3, 4}));
    EXPECT_EQ(t.Get(2), nullptr);
    EXPECT_EQ(t.Delete_If(0, [](const Item& r) { return r.nValue == 1; }), 4u);  // 1, 4, 7, 10
    // 1003 and 1005 are old enough; 1009 lies ahead of now and is never expired.
    EXPECT_EQ(t.Delete_Older(&Item::nTime, 1008, 3), 2u);
    std::vector<uint64_t> left;
    t.Walk(0, [&](Item& r) {
        left.push_back(r.nCode);
        return kWalk_Next;
    });
    EXPECT_EQ(left, (std::vector<uint64_t>{6, 8, 9}));
}

TEST_F(GableTableTest, BodiesAreFreedByDeleteAndRemoveAll) {
    Gable_Item t(cell_.get());
    cell_->Flush();
    uint32_t base = cell_->Pool()->Units_In_Use();
    for (uint64_t i = 1; i <= 20; ++i) ASSERT_TRUE(t.Set_Body(i, std::string(100 + i, 'x')));
    t.Delete_Key(3);
    t.Remove_All();
    cell_->Flush();
    EXPECT_EQ(t.Get_Count(), 0u);
    EXPECT_EQ(cell_->Pool()->Units_In_Use(), base);
}

TEST(GableStrTest, CutsOnCharacterBoundary) {
    char f[6];
    Gable_Copy_Str(f, sizeof f, "ab\xe4\xb8\xad\xe6\x96\x87");  // "ab中文"
    EXPECT_STREQ(f, "ab\xe4\xb8\xad");
    Gable_Copy_Str(f, sizeof f, "abcdefgh");
    EXPECT_STREQ(f, "abcde");
    Gable_Copy_Str(f, sizeof f, nullptr);
    EXPECT_STREQ(f, "");
}

}  // namespace
