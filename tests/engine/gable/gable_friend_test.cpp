#include "engine/gable/gable_friend.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <map>
#include <memory>
#include <vector>

#include "share/drive/drive_pool.h"
#include "tests/share/drive/drive_cell_fixture.h"

namespace {

class FriendTest : public CellRootTest {};

std::vector<uint8_t> Server_Friend(uint64_t code, uint32_t sort, uint32_t a, uint32_t b) {
    std::vector<uint8_t> p(64, 0);
    std::memcpy(p.data(), &code, 8);
    std::memcpy(p.data() + 16, &sort, 4);
    std::memcpy(p.data() + 32, &a, 4);
    std::memcpy(p.data() + 36, &b, 4);
    return p;
}

TEST(Friendship, SinglePrecisionFigures) {
    EXPECT_EQ(Gable_Friendship(1000, 1000), 200u);
    // 5000 x 0.999^50 / 10 = 475.6..; 20000 x (0.999^101 - 0.0001) / 10 = 1807.7..
    EXPECT_EQ(Gable_Friendship(5000, 0), 475u);
    EXPECT_EQ(Gable_Friendship(0, 5000), 475u);
    EXPECT_EQ(Gable_Friendship(20000, 0), 1807u);
    EXPECT_EQ(Gable_Friendship(0, 0), 0u);
}

TEST_F(FriendTest, InsertModesAndRefusals) {
    Gable_Friend t(cell_.get(), 1);
    auto f = Server_Friend(10, 5, 1000, 1000);
    EXPECT_EQ(t.Insert_Friend(10, f.data(), 0, 1), 1);
    ASSERT_NE(t.Get_Friend(10), nullptr);
    EXPECT_EQ(t.Get_Friend(10)->nFriendship, 200u);
    EXPECT_EQ(t.Get_Friend(10)->nFlag & 1u, 0u);
    // A room code (type field 5) is refused.
    uint64_t room = (5ull << 34) | 1;
    EXPECT_EQ(t.Insert_Friend(room, f.data(), 0, 1), 0);
    EXPECT_EQ(t.Get_Friend(room), nullptr);
    // Modes 3 and 4 store nothing for an absent code.
    EXPECT_EQ(t.Insert_Friend(11, f.data(), 0, 3), 1);
    EXPECT_EQ(t.Get_Friend(11), nullptr);
    // Mode 2 writes the note word of an existing friend.
    std::vector<uint8_t> note(64, 0);
    uint64_t c = 10;
    uint32_t w8 = (3u << 1) | (0xAu << 4) | (1u << 8), w24 = 0x123456, val = 77;
    std::memcpy(note.data(), &c, 8);
    std::memcpy(note.data() + 8, &w8, 4);
    std::memcpy(note.data() + 16, &val, 4);
    std::memcpy(note.data() + 24, &w24, 4);
    EXPECT_EQ(t.Insert_Friend(10, note.data(), 0, 2), 1);
    EXPECT_EQ(t.Get_Friend(10)->nNote, (0x123456u << 8) | (1u << 7) | (0xAu << 3) | 3u);
    EXPECT_EQ(t.Get_Friend(10)->nNoteValue, 77u);
    EXPECT_EQ(t.Get_Friend(10)->nFriendship, 200u);
}

// Look-ups by code stay right while records move to new sort words, share one sort word
// across blocks, leave through any path, and after the table is opened again.
TEST_F(FriendTest, CodeLookupFollowsMovesSharedSortsAndDeletes) {
    std::map<uint64_t, uint32_t> model;  // code -> sort word
    auto t = std::make_unique<Gable_Friend>(cell_.get(), 1);
    auto check = [&](const char* step) {
        ASSERT_EQ(t->Get_Count(), model.size()) << step;
        for (uint64_t c = 1; c <= 1300; ++c) {
            const Cecord_Friend* r = t->Get_Friend(c);
            auto it = model.find(c);
            ASSERT_EQ(r != nullptr, it != model.end()) << step << " code " << c;
            if (r) {
                EXPECT_EQ(r->nSort, it->second) << step << " code " << c;
            }
        }
    };
    // 1,200 friends: a run of 700 on one sort word spans blocks; the rest have their own.
    cell_->Begin_Batch();
    for (uint64_t c = 1; c <= 1200; ++c) {
        uint32_t sort = c <= 700 ? 7 : static_cast<uint32_t>(c);
        auto f = Server_Friend(c, sort, 0, 0);
        ASSERT_EQ(t->Insert_Friend(c, f.data(), 0, 1), 1);
        model[c] = sort;
    }
    cell_->End_Batch();
    check("inserted");
    // A second download moves every tenth friend to a new sort word; nothing is duplicated.
    cell_->Begin_Batch();
    for (uint64_t c = 10; c <= 1200; c += 10) {
        auto f = Server_Friend(c, 5000 + static_cast<uint32_t>(c), 0, 0);
        ASSERT_EQ(t->Insert_Friend(c, f.data(), 0, 1), 1);
        model[c] = 5000 + static_cast<uint32_t>(c);
    }
    cell_->End_Batch();
    check("moved");
    ASSERT_EQ(t->Update_Friend(3, [](Cecord_Friend* r) { r->nSort = 9; }), 1);
    model[3] = 9;
    EXPECT_EQ(t->Delete_Friend(4), 1);
    EXPECT_EQ(t->Delete_Friend(4), 0);
    model.erase(4);
    // Deleting inside a walk goes past the friend calls.
    cell_->Begin_Batch();
    t->Walk(0, [&](Cecord_Friend& r) { return r.nCode % 97 == 0 ? kWalk_Delete : kWalk_Next; });
    cell_->End_Batch();
    for (auto it = model.begin(); it != model.end();)
        it = it->first % 97 == 0 ? model.erase(it) : std::next(it);
    check("deleted");
    t.reset();
    Reopen();
    t = std::make_unique<Gable_Friend>(cell_.get(), 1);
    check("reopened");
    t->Remove_All();
    model.clear();
    auto f = Server_Friend(5, 1, 0, 0);
    ASSERT_EQ(t->Insert_Friend(5, f.data(), 0, 1), 1);
    model[5] = 1;
    check("emptied");
}

class TeamTest : public CellRootTest {
protected:
    uint32_t UnitsInUse() {
        cell_->Flush();
        return cell_->Pool()->Units_In_Use();
    }
    Record_Friend_Team Team(uint64_t code) {
        Record_Friend_Team r{};
        r.nCode = code;
        r.nWord = 2;
        return r;
    }
};

TEST_F(TeamTest, GrowingListFreesOldBlockAndKeepsOrder) {
    Gable_Team t(cell_.get(), 2);
    Record_Friend_Team r = Team(7);
    ASSERT_EQ(t.Insert_Team(&r, 0), 1);
    uint32_t base = UnitsInUse();
    ASSERT_EQ(t.Set_Members(1, {1, 2, 3, 4, 5}, nullptr), 1);
    Record_Friend_Team* s = t.Get_Team(7);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(Gable_Team::Count(*s), 5u);
    EXPECT_EQ(Gable_Team::Capacity(*s), 8u);
    EXPECT_EQ(s->nWord & 3u, 2u);
    std::vector<uint64_t> m;
    ASSERT_TRUE(t.Read_Members(*s, m));
    EXPECT_EQ(m, (std::vector<uint64_t>{1, 2, 3, 4, 5, 0, 0, 0}));
    // Only the 8-member block is left in the pool.
    EXPECT_EQ(UnitsInUse() - base, cell_->Pool()->Units(64));
    // Repeated code and removal.
    EXPECT_EQ(t.Set_Members(1, {3}, nullptr), 1);
    EXPECT_EQ(Gable_Team::Count(*t.Get_Team(7)), 5u);
    EXPECT_EQ(t.Set_Members(2, {2, 99}, nullptr), 1);
    EXPECT_EQ(t.Set_Members(2, {99}, nullptr), 0);
    ASSERT_TRUE(t.Read_Members(*t.Get_Team(7), m));
    EXPECT_EQ(m, (std::vector<uint64_t>{1, 3, 4, 5, 0, 0, 0, 0}));
    // Replacing the team in mode 0 empties its list and frees the block.
    ASSERT_EQ(t.Insert_Team(&r, 0), 1);
    EXPECT_EQ(Gable_Team::Count(*t.Get_Team(7)), 0u);
    EXPECT_EQ(Gable_Team::Capacity(*t.Get_Team(7)), 0u);
    EXPECT_EQ(UnitsInUse(), base);
    ASSERT_EQ(t.Set_Members(1, {9}, nullptr), 1);
    EXPECT_EQ(t.Delete_Team(7), 1);
    EXPECT_EQ(t.Get_Team(7), nullptr);
}

TEST_F(TeamTest, FailurePartWayLeavesListAndRecordAsTheyWere) {
    Gable_Team t(cell_.get(), 2);
    Record_Friend_Team r = Team(8);
    ASSERT_EQ(t.Insert_Team(&r, 0), 1);
    std::vector<uint64_t> full(kTeam_Max_Capacity);
    for (size_t i = 0; i < full.size(); ++i) full[i] = i + 1;
    ASSERT_EQ(t.Set_Members(1, full, nullptr), 1);
    Record_Friend_Team before = *t.Get_Team(8);
    EXPECT_EQ(Gable_Team::Count(before), kTeam_Max_Capacity);
    uint32_t units = UnitsInUse();
    // Two new codes: the list cannot grow past its limit, so neither is kept.
    EXPECT_EQ(t.Set_Members(1, {900000, 900001}, nullptr), 0);
    Record_Friend_Team after = *t.Get_Team(8);
    EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
    EXPECT_EQ(UnitsInUse(), units);
}

TEST_F(FriendTest, SymbolModes) {
    Gable_Symbol t(cell_.get(), 3);
    Record_Friend_Symbol a{5, static_cast<uint16_t>(2 << 1), {1}},
        b{5, static_cast<uint16_t>((2 << 1) | 1), {2}}, c{5, 3 << 1, {3}};
    EXPECT_EQ(t.Insert_Symbol(&a), 1);
    EXPECT_EQ(t.Insert_Symbol(&b), 1);  // same kind apart from bit 0: replaces
    EXPECT_EQ(t.Insert_Symbol(&c), 1);
    EXPECT_EQ(t.Get_Count(), 2u);
    std::vector<const Record_Friend_Symbol*> got;
    t.Select_Symbol(2, 5, 9, [&](const Record_Friend_Symbol* s) { got.push_back(s); });
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], nullptr);
    int n = 0;
    t.Select_Symbol(2, 5, 2, [&](const Record_Friend_Symbol* s) { n += s && s->aData[0] == 2; });
    EXPECT_EQ(n, 1);
}

}  // namespace
