#include "engine/gable/gable_basket.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/bridge/TDEngineNames.h"
#include "engine/gable/gable_honor.h"
#include "engine/gable/gable_report.h"
#include "tests/share/drive/drive_cell_fixture.h"

namespace {

class BasketTest : public CellRootTest {};

TEST_F(BasketTest, CountersBalancesFeedingsAndFish) {
    Gable_Captured cap(cell_.get(), 23);
    Record_Captured a{5, {}, 10}, b{5, {}, 0x80000003u};
    ASSERT_EQ(cap.Insert_Captured(reinterpret_cast<uint8_t*>(&a)), 1);
    ASSERT_EQ(cap.Insert_Captured(reinterpret_cast<uint8_t*>(&b)), 1);
    EXPECT_EQ(b.nCounter, 0x8000000Au);  // the caller's copy is raised too
    uint32_t stored = 0;
    cap.Select_Captured([&](const Record_Captured* r) { return stored = r->nCounter, 1; });
    EXPECT_EQ(stored, 0x8000000Au);

    Gable_Balance bal(cell_.get(), 22);
    uint64_t key = 9;
    EXPECT_EQ(bal.Set_Balance(&key, "abcdef", 6), 1);
    EXPECT_EQ(bal.Set_Balance(&key, "x", 0), 0);
    std::string got;
    EXPECT_EQ(
        bal.Get_Balance(9, [&](const uint8_t* p,
                               uint32_t n) { got.assign(reinterpret_cast<const char*>(p), n); }),
        1);
    EXPECT_EQ(got, "abcdef");

    Gable_TankFecord feed(cell_.get(), 10);
    Cecord_TankFecord f1{1, {}, 0x05000007, 0, 100}, f2{1, {}, 7, 0, 200};
    ASSERT_EQ(feed.Insert_TankFecord(reinterpret_cast<uint8_t*>(&f1)), 1);
    ASSERT_EQ(feed.Insert_TankFecord(reinterpret_cast<uint8_t*>(&f2)), 1);
    ASSERT_EQ(feed.Insert_TankFecord(reinterpret_cast<uint8_t*>(&f2)), 1);
    CDriveTLV out;
    EXPECT_EQ(feed.Select_TankFecord(7, &out), 1);
    EXPECT_EQ(out.CountTag(_Tag_Data), 2u);

    Gable_Fish fish(cell_.get(), 19);
    uint8_t body[96] = {};
    uint64_t fc = 33;
    std::memcpy(body, &fc, 8);
    EXPECT_EQ(fish.Insert_Fish(body), 1);
    EXPECT_NE(fish.Get_Fish(33), nullptr);
    EXPECT_EQ(fish.Delete_Fish(33), 1);
    EXPECT_EQ(fish.Delete_Fish(33), 1);
    EXPECT_EQ(fish.Get_Fish(33), nullptr);

    Gable_FoodFish food(cell_.get(), 27);
    int calls = 0;
    EXPECT_EQ(food.Update_FoodFish(4, [&](uint8_t*) { ++calls; }), 1);
    EXPECT_EQ(calls, 0);

    Gable_Record rec(cell_.get(), 21);
    uint8_t rb[64] = {};
    uint64_t rk = 8;
    std::memcpy(rb, &rk, 8);
    EXPECT_EQ(rec.Insert_Record(2, 77, rb), 1);
    int seen = 0;
    rec.Select_Record(2, 77, [&](const uint8_t*) { return ++seen, 1; });
    rec.Select_Record(3, 77, [&](const uint8_t*) { return ++seen, 1; });
    EXPECT_EQ(seen, 1);
}

TEST_F(BasketTest, ReportsAndHonors) {
    Gable_Reporter rep(cell_.get(), 6);
    Record_Chat_Report r{1, 0, 2, 0};
    rep.Insert_Reporter(&r);
    rep.Insert_Reporter(&r);
    Record_Chat_Report r2{1, 0, 3, 0};
    rep.Insert_Reporter(&r2);
    EXPECT_EQ(rep.Get_Count(), 2u);
    EXPECT_EQ(rep.Find_Reporter(1, 3), 1);
    EXPECT_EQ(rep.Delete_Reporter(1, 3), 1);
    EXPECT_EQ(rep.Select_Reporter(nullptr), 1u);

    Gable_PoliceData pol(cell_.get(), 8);
    Cecord_Police_Data p{};
    p.nCode = 4;
    p.nSerious = 9;
    EXPECT_EQ(pol.Insert_PoliceData(0, &p), 1);
    uint32_t serious = 1;
    pol.Get_PoliceData(4, [&](const Cecord_Police_Data* d) { serious = d->nSerious; });
    EXPECT_EQ(serious, 0u);

    Gable_Record_Honor h(cell_.get(), 34);
    EXPECT_EQ(h.Insert_Honor(1, 10, 2, "aa", 2), 1);
    EXPECT_EQ(h.Insert_Honor(1, 11, 3, "bb", 2), 1);
    EXPECT_EQ(h.Insert_Honor(1, 10, 2, "ccc", 3), 1);  // same honor: replaced
    EXPECT_EQ(h.Get_Count(), 2u);
    EXPECT_EQ(h.Select_Honor(1, 11, 1, nullptr), 1u);
    EXPECT_EQ(h.Select_Honor(1, 11, 2, nullptr), 0u);
    std::string data;
    EXPECT_EQ(h.Select_Honor(1, 0, 1,
                             [&](const Cecord_Honor*, const uint8_t* d, uint32_t n) {
                                 data.append(reinterpret_cast<const char*>(d), n);
                             }),
              2u);
    EXPECT_EQ(data.size(), 5u);
    EXPECT_EQ(h.Delete_Honor(1, 0, 1), 2u);

    Gable_Honor_Time ht(cell_.get(), 37);
    uint8_t buf[16] = {7};
    EXPECT_EQ(ht.Get_Time(5, buf), 0);
    EXPECT_EQ(buf[0], 7);
    EXPECT_EQ(ht.Set_Time(5, 1234), 1);
    EXPECT_EQ(ht.Get_Time(5, buf), 1);
}

// A page stores each fish once by its code: fish already stored (whatever their time, and
// across many blocks) are updated in place, new ones added, a code twice in one page kept once.
TEST_F(BasketTest, FishPageUpdatesStoredFishAndAddsNewOnes) {
    Gable_Fish fish(cell_.get(), 19);
    auto make = [](uint64_t code, uint32_t time, uint8_t mark) {
        std::array<uint8_t, 96> b{};
        std::memcpy(b.data(), &code, 8);
        std::memcpy(b.data() + 20, &time, 4);
        b[40] = mark;
        return b;
    };
    std::vector<std::array<uint8_t, 96>> first;
    for (uint32_t i = 0; i < 600; ++i) first.push_back(make(i + 1, 1000 + i * 3, 1));
    for (size_t i = 0; i < 100; ++i) ASSERT_EQ(fish.Insert_Fish(first[i].data()), 1);
    std::vector<const uint8_t*> page;
    for (auto& b : first) page.push_back(b.data());
    // As the engine stores a page: one commit.
    cell_->Begin_Batch();
    EXPECT_EQ(fish.Insert_Fish_Page(page), 600u);
    cell_->End_Batch();

    // Again with changed bodies, some moved in time, new codes and one code twice.
    std::vector<std::array<uint8_t, 96>> second;
    for (uint32_t i = 0; i < 700; ++i)
        second.push_back(make(i + 1, i % 7 == 0 ? 5000 + i : 1000 + i * 3, 2));
    second.push_back(make(5, 1012, 3));
    page.clear();
    for (auto& b : second) page.push_back(b.data());
    cell_->Begin_Batch();
    EXPECT_EQ(fish.Insert_Fish_Page(page), 701u);
    cell_->End_Batch();

    std::map<uint64_t, uint8_t> seen;
    uint32_t rows = 0;
    fish.Select_Fish([&](const Cecord_Fish*, const uint8_t* b) {
        uint64_t code;
        std::memcpy(&code, b, 8);
        seen[code] = b[40];
        ++rows;
        return 1;
    });
    EXPECT_EQ(rows, 700u);
    ASSERT_EQ(seen.size(), 700u);
    EXPECT_EQ(seen[5], 3);
    EXPECT_EQ(seen[7], 2);
    EXPECT_EQ(seen[700], 2);
    const uint8_t* moved = fish.Get_Fish(8);
    ASSERT_NE(moved, nullptr);
    uint32_t t;
    std::memcpy(&t, moved + 20, 4);
    EXPECT_EQ(t, 5007u);

    Reopen();
    Gable_Fish again(cell_.get(), 19);
    rows = 0;
    again.Select_Fish([&](const Cecord_Fish*, const uint8_t*) { return ++rows, 1; });
    EXPECT_EQ(rows, 700u);

    // The stored fish once more change nothing, so there is nothing to sync; one changed fish is.
    page.erase(page.begin() + 4);  // the first of the code given twice
    uint64_t syncs = cell_->Sync_Count();
    cell_->Begin_Batch();
    EXPECT_EQ(again.Insert_Fish_Page(page), 700u);
    cell_->End_Batch();
    EXPECT_EQ(cell_->Sync_Count(), syncs);
    second[300][40] = 9;
    cell_->Begin_Batch();
    EXPECT_EQ(again.Insert_Fish_Page(page), 700u);
    cell_->End_Batch();
    EXPECT_GT(cell_->Sync_Count(), syncs);
    const uint8_t* changed = again.Get_Fish(301);
    ASSERT_NE(changed, nullptr);
    EXPECT_EQ(changed[40], 9);
}

}  // namespace
