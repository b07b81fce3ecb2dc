#include "engine/grive/grive_boat.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "engine/bridge/TDEngineNames.h"
#include "platform/base/date.h"
#include "tests/engine/grive/grive_fixture.h"

namespace {

class BoatTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        zone_ = pf::defaultTimeZone();
        ASSERT_TRUE(pf::setDefaultTimeZone("Asia/Shanghai"));
        boat_.reset(GTDBoat_Open(nullptr, 3));
    }
    void TearDown() override {
        boat_.reset();
        pf::setDefaultTimeZone(zone_);
        StoreTest::TearDown();
    }
    std::string zone_;
    std::unique_ptr<GTDBoat> boat_;
};

constexpr uint32_t kMidnight = 1773072000;  // 2026-03-10 00:00 in Shanghai
constexpr uint32_t k2159 = kMidnight + 21 * 3600 + 59 * 60, k2201 = kMidnight + 22 * 3600 + 60;

TEST_F(BoatTest, LandBoatWordRoundTripAndRaceDay) {
    Record_LandBoat b{};
    b.nCode = 5;
    b.nWord = ~0ull;
    b.nTime = k2159;
    Cecord_LandBoat s = GTDBoat::Pack_LandBoat(b, 9);
    Record_LandBoat back = GTDBoat::Unpack_LandBoat(s);
    uint64_t kept = ~0ull & ~1ull & ~(7ull << 9) & ~(0x3Full << 58);
    EXPECT_EQ(back.nWord, kept);

    EXPECT_FALSE(GTDBoat::Same_Race_Day(k2159, k2201));
    EXPECT_TRUE(GTDBoat::Same_Race_Day(k2201, k2159 + 86400));
    ASSERT_EQ(boat_->Insert_LandBoat(&b, 9), 1);
    ASSERT_EQ(boat_->Mark_LandBoat(5, k2159), 1);
    ASSERT_EQ(boat_->Insert_LandBoat(&b, 9), 1);  // same race day: still joined
    CDriveTLV out;
    EXPECT_EQ(boat_->Select_LandBoat_List(9, 0, out), 0u);
    b.nTime = k2201;
    ASSERT_EQ(boat_->Insert_LandBoat(&b, 9), 1);  // the next race day: no longer joined
    EXPECT_EQ(boat_->Select_LandBoat_List(9, 0, out), 1u);
    boat_->Set_LandBoat_Time(9, 1234);
    boat_.reset(GTDBoat_Open(nullptr, 3));
    EXPECT_EQ(boat_->Get_LandBoat_Time(9), 1234u);
}

TEST_F(BoatTest, MerchantBoatsStampsAndExpiry) {
    uint32_t now = kMidnight + 1000;
    for (uint64_t i = 1; i <= 12; ++i) {
        Record_EntityBoat e{};
        e.nCode = i;
        e.nWord = 7u << 1;
        e.nStart = now;
        e.nStamp = static_cast<uint32_t>(100 + i);
        ASSERT_EQ(boat_->Insert_EntityBoat(44, now, &e), 1);
    }
    CDriveTLV out;
    EXPECT_EQ(boat_->Select_EntityBoat_ByType(44, 7, now, 651, &out), 8u);
    EXPECT_EQ(boat_->Count_EntityBoat_ByType(44, 7), 108u);
    EXPECT_EQ(boat_->Count_EntityBoat(44, 0), 112u);
    // 79201 seconds after the start the boats are gone.
    CDriveTLV later;
    EXPECT_EQ(boat_->Select_EntityBoat_List(44, 0, now + 79201, 651, &later), 0u);
    EXPECT_EQ(boat_->Count_EntityBoat(44, 0), 0u);
}

TEST_F(BoatTest, FriendEntriesAndHistory) {
    uint32_t start = kMidnight + 3600, now = start + 100;
    Cecord_FriendBoat f{20, 0, start, 44, {}};
    EXPECT_EQ(boat_->Insert_FriendBoat(&f, now), 1);
    EXPECT_EQ(boat_->Insert_FriendBoat(&f, now), 0);
    EXPECT_EQ(boat_->Insert_FriendBoat(&f, start + 79201), 0);
    EXPECT_TRUE(Logged("超过比赛时间"));
    boat_->Insert_FriendBoat_Joined(44, start, now);
    CDriveTLV out;
    EXPECT_EQ(boat_->Select_FriendBoat_List(now, out), 0u);
    EXPECT_NE(boat_->Get_FriendBoat(44, kBoat_Own_Entry, start), nullptr);

    boat_->Insert_GameBoatHistory(1, 1, 2, 3, 1, 1000);
    boat_->Insert_GameBoatHistory(2, 1, 2, 3, 0, 5000);
    CDriveTLV h;
    EXPECT_EQ(boat_->Select_GameBoatHistory_List(h), 2u);
    uint32_t n = 0;
    const unsigned char* v = h.SeekData(_Tag_Data, &n);
    ASSERT_EQ(n, 16u);
    uint64_t code;
    std::memcpy(&code, v, 8);
    EXPECT_EQ(code, 2u);
    EXPECT_EQ(boat_->Delete_GameBoatHistory_List(), 2u);
}

}  // namespace
