#include "engine/gable/gable_room.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "share/drive/drive_pool.h"
#include "tests/share/drive/drive_cell_fixture.h"

namespace {

class RoomTest : public CellRootTest {};

uint64_t Room_Code(uint32_t number, uint32_t gate) {
    return (5ull << 34) | (static_cast<uint64_t>(number) << 26) | gate;
}

// Tables of the same types with a raised data version.
class Gable_Group_V2 : public Gable_Group {
public:
    explicit Gable_Group_V2(Drive_Cell* c) : Gable_Group(c, 5) { m_nVersion = 2; }
};

TEST_F(RoomTest, VersionResetRemovesRecordsAndFreesChunks) {
    uint8_t room[kRoom_Record_Size] = {};
    {
        Gable_Room rooms(cell_.get(), 4);
        Gable_Group groups(cell_.get(), 5);
        for (uint32_t i = 1; i <= 3; ++i) {
            uint64_t c = Room_Code(i, 1);
            std::memcpy(room, &c, 8);
            ASSERT_EQ(rooms.Insert_Room(room, i), 1);
            Record_Group g{c, 0, {}};
            ASSERT_EQ(groups.Insert_Group(&g), 1);
        }
        Record_Group bad{7, 0, {}};
        EXPECT_EQ(groups.Insert_Group(&bad), 0);
        rooms.Flush();
    }
    uint32_t withRooms = cell_->Pool()->Units_In_Use();
    int resets = 0;
    Gable_Group::Set_Reset_Hook([&] { ++resets; });
    {
        Gable_Group_V2 groups(cell_.get());
        EXPECT_EQ(groups.Get_Count(), 0u);
        EXPECT_EQ(resets, 1);
        EXPECT_EQ(groups.Get_Count(), 0u);
        EXPECT_EQ(resets, 1);
    }
    Gable_Group::Set_Reset_Hook(nullptr);
    {
        // A room table reset frees every room record's chunk.
        class Rooms : public Gable_Room {
        public:
            explicit Rooms(Drive_Cell* c) : Gable_Room(c, 4) { m_nVersion = 2; }
        } rooms(cell_.get());
        EXPECT_EQ(rooms.Get_Count(), 0u);
        rooms.Flush();
    }
    EXPECT_LE(cell_->Pool()->Units_In_Use() + 3 * cell_->Pool()->Units(kRoom_Record_Size),
              withRooms);
}

TEST_F(RoomTest, MembersAreKeptPerRoomNumberAndGate) {
    Gable_Rember t(cell_.get(), 6);
    uint64_t r1 = Room_Code(3, 1), r2 = Room_Code(3, 2);
    Cecord_Rember m{};
    m.nMember = 42;
    m.nWord = 3u << 6;
    Gable_Copy_Str(m.sName, sizeof m.sName, "name");
    ASSERT_EQ(t.Insert_Rember(&r1, &m), 1);
    ASSERT_EQ(t.Insert_Rember(&r2, &m), 1);
    ASSERT_EQ(t.Insert_Rember(&r1, &m), 1);
    int n1 = 0, n2 = 0;
    t.Select_Rember(&r1, [&](const Cecord_Rember*) { return ++n1, 1; });
    t.Select_Rember(&r2, [&](const Cecord_Rember*) { return ++n2, 1; });
    EXPECT_EQ(n1, 1);
    EXPECT_EQ(n2, 1);
    EXPECT_EQ(t.Delete_Rember(&r1, nullptr), 1);
    n1 = n2 = 0;
    t.Select_Rember(&r1, [&](const Cecord_Rember*) { return ++n1, 1; });
    t.Select_Rember(&r2, [&](const Cecord_Rember*) { return ++n2, 1; });
    EXPECT_EQ(n1, 0);
    EXPECT_EQ(n2, 1);
}

}  // namespace
