#include "engine/gable/gable_game.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/share/drive/drive_cell_fixture.h"

namespace {

class GameTest : public CellRootTest {};

TEST_F(GameTest, NetRecordKindsMatchDifferently) {
    Gable_NetRec k1(cell_.get(), 1, 1), k2(cell_.get(), 2, 2), k3(cell_.get(), 3, 3);
    Record_NetRec a{};
    a.nOwner = 5;
    a.nNet = 9;
    a.nWords = 0x100000002ull;
    Record_NetRec b = a;
    b.a32[0] = 1;
    for (auto* t : {&k1, &k3}) {
        EXPECT_EQ(t->Insert_NetRec(&a), 0);
        EXPECT_EQ(t->Insert_NetRec(&b), 0);
        EXPECT_EQ(t->Insert_NetRec(&a), 0);
    }
    EXPECT_EQ(k1.Get_Count(), 1u);  // same net and words: overwritten
    EXPECT_EQ(k3.Get_Count(), 2u);  // all 64 bytes compared
    EXPECT_EQ(k3.Delete_NetRec(&b), 1u);
    k2.Insert_NetRec(&a);
    b.nNet = 10;
    k2.Insert_NetRec(&b);
    EXPECT_EQ(k2.Delete_NetRec(&a), 2u);
    Record_NetRec zero{};
    EXPECT_EQ(k1.Insert_NetRec(&zero), -2);

    Gable_Net net(cell_.get(), 0);
    Cecord_Net n{};
    n.nKey = 3;
    EXPECT_EQ(net.Insert_Net(&n), 0);
    EXPECT_EQ(net.Insert_Net(&n), 0);
    EXPECT_EQ(net.Select_Net(3, nullptr), 1u);
    EXPECT_EQ(net.Delete_Net(0), 1u);
}

TEST_F(GameTest, RaceOrderWordsAndPods) {
    Gable_Barrier bar(cell_.get(), 37);
    for (uint32_t i : {1u, 2u, 2u}) {
        Cecord_Headed<64> r{};
        r.nKey = 4;
        std::memcpy(r.aData, &i, 4);
        ASSERT_EQ(bar.Insert_Barrier(&r), 1);
    }
    std::vector<uint32_t> order;
    EXPECT_EQ(bar.Select_Barrier([&](const Cecord_Headed<64>* r) {
        uint32_t i;
        std::memcpy(&i, r->aData, 4);
        order.push_back(i);
    }),
              2u);
    EXPECT_EQ(order, (std::vector<uint32_t>{2, 1}));

    Gable_Player_Task pt(cell_.get(), 28);
    Record_Player_Task t1{8, 2, 0, {}}, t2{8, 3, 0, {}}, t3{8, 2, 1, {}};
    pt.Insert_Player_Task(&t1);
    pt.Insert_Player_Task(&t2);
    pt.Insert_Player_Task(&t3);
    EXPECT_EQ(pt.Get_Count(), 2u);

    Gable_GetWordsList wl(cell_.get(), 21);
    for (uint16_t w = 1; w <= 3; ++w) {
        Record_WordsList e{w < 3 ? 100u : 200u, w, 1, 0, {}};
        ASSERT_EQ(wl.Insert_GetWordsList(&e), 1);
    }
    std::vector<uint16_t> words;
    EXPECT_EQ(wl.Select_GetWordsList([&](uint16_t w) { words.push_back(w); }), 1u);
    EXPECT_EQ(words, (std::vector<uint16_t>{3}));

    Gable_StudiedWords sw(cell_.get(), 20);
    for (uint16_t w = 1; w <= 21; ++w) {
        Record_StudiedWord s{w, w, {}};
        ASSERT_EQ(sw.Insert_StudiedWords(&s), 1);
    }
    EXPECT_EQ(sw.Get_Count(), 20u);

    Gable_Pod pod(cell_.get(), 12);
    for (uint64_t c = 1; c <= 3; ++c) {
        Cecord_Plain<64> p{c, {}};
        pod.Insert_Pod(&p);
    }
    EXPECT_EQ(pod.Update_Pod(9, [](Cecord_Plain<64>*) { FAIL(); }), 0);
    pod.Select_Pod([](const Cecord_Plain<64>*) { return 2; });
    EXPECT_EQ(pod.Get_Count(), 0u);

    Gable_Game_Tecord tr(cell_.get(), 14);
    Cecord_Trail r{6, 7, {}};
    tr.Insert_Game_Tecord(&r);
    tr.Insert_Game_Tecord(&r);
    EXPECT_EQ(tr.Select_Game_Tecord(6, 7, [](const Cecord_Trail*) {}), 2u);
    EXPECT_EQ(tr.Select_Game_Tecord(6, 7, nullptr), 2u);
    EXPECT_EQ(tr.Get_Count(), 0u);
}

}  // namespace
