// Routes through the peer: a mission route from start to end, uploads that fail and are
// handed back, and downloads kept on the device and refreshed from the last one.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "engine/cate/tower/tower_main.h"
#include "share/drive/drive_bytes.h"
#include "tests/engine/cate/work/work_fixture.h"
#include "tests/peer/peer_tower.h"

namespace {

class TowerTest : public WorkTest {
protected:
    void SetUp() override {
        Tower_Install();
        WorkTest::SetUp();
        routes = std::make_unique<CPeerTower>(peer);
    }
    void TearDown() override {
        WorkTest::TearDown();
        Engine_Register_Cate(22, nullptr);
        routes.reset();
    }
    static std::string Point(uint32_t time, uint32_t lng, uint32_t lat) {
        uint8_t p[12];
        TD_Put32(p, time);
        TD_Put32(p + 4, lng);
        TD_Put32(p + 8, lat);
        return std::string(reinterpret_cast<char*>(p), 12);
    }
    static CDriveTLV With_Points(uint64_t user, const std::string& points) {
        CDriveTLV t;
        t.AddLargeInt(kTagTower_Player, user);
        t.AddTLV(kTagTower_Points, points.data(), static_cast<uint32_t>(points.size()));
        return t;
    }
    // Starts a version-2 route; its creation time.
    uint32_t Start(uint64_t user, uint64_t task = 0) {
        CDriveTLV t = With_Points(user, Point(1, 121000000, 31000000));
        if (task) {
            t.AddLargeInt(kTagTower_Entity, company);
            t.AddLargeInt(706, task);
        }
        Answer a = Cmd(kCmd_Game_Trail_Start, user, &t);
        EXPECT_EQ(a.status, 0u);
        return a.Tlv().SeekInt(kTagTower_Time);
    }
    Answer Upload(uint64_t user, uint32_t route, const std::string& points, bool v2 = true) {
        CDriveTLV t = With_Points(user, points);
        t.AddInt(kTagTower_Time, route);
        return Cmd(v2 ? kCmd_Game_Trail_Data : uint32_t{_Cmd_Game_Trace_Data}, user, &t);
    }
    Answer Route_Points(uint32_t cmd, uint32_t route) {
        CDriveTLV t;
        t.AddInt(kTagTower_Time, route);
        return Cmd(cmd, velto, &t);
    }
    Answer Fetch(uint64_t reader, uint64_t walker, uint32_t route, uint32_t type,
                 std::vector<Answer>* partial = nullptr) {
        CDriveTLV t;
        t.AddLargeInt(kTagTower_Player, walker);
        t.AddInt(kTagTower_Duration, route);
        t.AddInt(kTagTower_Get_Type, type);
        return Cmd(kCmd_Game_Trail_Fetch, reader, &t, partial);
    }
    std::unique_ptr<CPeerTower> routes;
};

TEST_F(TowerTest, AMissionRouteFromStartToEndClosesTheMission) {
    uint64_t task = work->Seed_Task(company, velto, "巡航", 2000000000, {velto});
    uint32_t route = Start(velto, task);
    ASSERT_NE(route, 0u);
    // 30 bytes: two whole points, the rest is not a point; a point at 0,0 is not kept.
    std::string sent = Point(2, 121000100, 31000100) + Point(3, 0, 0) + std::string(6, '\x7');
    EXPECT_EQ(Upload(velto, route, sent).status, 0u);
    EXPECT_EQ(Value(CDriveTLV(Only(_Ins_Game_Trail_Data).body), kTagTower_Points), sent);
    EXPECT_EQ(All(Route_Points(_Cmd_Game_Trace_GetAtecord, route), kTagTower_Points),
              std::vector<std::string>{Point(2, 121000100, 31000100)});
    CDriveTLV end = With_Points(velto, Point(4, 121000200, 31000200));
    end.AddInt(kTagTower_End, kTower_End_Mission);
    end.AddLargeInt(kTagTower_Entity, company);
    end.AddLargeInt(kTagTower_Company, company);
    end.AddLargeInt(kTagTower_Link, task);
    end.AddInt(kTagTower_Mode, 256);
    Answer a = Cmd(kCmd_Game_Trail_Final, velto, &end);
    ASSERT_EQ(a.status, 0u);
    EXPECT_EQ(a.Tlv().SeekInt(kTagTower_End), 1u);
    ASSERT_TRUE(peer.Wait_For([&] { return work->Task_Done(company, task); }));
    EXPECT_EQ(Only(_Ins_Work_Task_Set).nParam, 256u);
    // An ended route takes no more points; they are not kept for a retry either.
    EXPECT_EQ(Upload(velto, route, Point(5, 1, 1)).status, uint32_t{CPeerTower::kStopped});
    EXPECT_EQ(Route_Points(_Cmd_Game_Trace_GetFtecord, route).status, uint32_t{kStatusNoData});
}

TEST_F(TowerTest, UndeliveredPointsAreHandedBackOnce) {
    uint32_t route = Start(velto);
    Reply(_Ins_Game_Trace_Data, 500);
    std::string pts = Point(2, 5, 6) + Point(3, 7, 8);
    EXPECT_EQ(Upload(velto, route, pts, false).status, 500u);
    Answer back = Route_Points(_Cmd_Game_Trace_GetFtecord, route);
    EXPECT_EQ(back.status, 0u);
    EXPECT_EQ(All(back, kTagTower_Points),
              (std::vector<std::string>{Point(2, 5, 6), Point(3, 7, 8)}));
    EXPECT_EQ(Route_Points(_Cmd_Game_Trace_GetFtecord, route).status, uint32_t{kStatusNoData});
    // A version-1 upload keeps nothing as uploaded.
    EXPECT_TRUE(All(Route_Points(_Cmd_Game_Trace_GetAtecord, route), kTagTower_Points).empty());
}

TEST_F(TowerTest, DownloadsAreKeptAndTheNextOneAsksOnlyForWhatIsNew) {
    uint32_t route = Start(velto);
    Upload(velto, route, Point(2, 10, 20));
    std::vector<Answer> partial;
    Answer first = Fetch(marlo, velto, route, kWork_Both, &partial);
    ASSERT_EQ(first.status, 0u);
    ASSERT_EQ(partial.size(), 1u);
    EXPECT_EQ(partial[0].Tlv().SeekInt(kTagTower_Count), 0u);
    EXPECT_EQ(All(first, kTagTower_Points).size(), 2u);
    EXPECT_EQ(CDriveTLV(Only(_Ins_Game_Trail_Get).body).SeekInt(kTagTower_Last), 0u);
    // The points are kept: type 4 answers them without asking.
    Answer kept = Fetch(marlo, velto, route, kWork_Fallback);
    EXPECT_EQ(kept.Tlv().SeekInt(kTagTower_Count), 2u);
    EXPECT_EQ(Sent(_Ins_Game_Trail_Get).size(), 1u);
    clock->advance(std::chrono::seconds(5));
    Upload(velto, route, Point(9, 30, 40));
    Answer again = Fetch(marlo, velto, route, kWork_Server);
    EXPECT_EQ(All(again, kTagTower_Points), std::vector<std::string>{Point(9, 30, 40)});
    EXPECT_NE(CDriveTLV(Sent(_Ins_Game_Trail_Get).back().body).SeekInt(kTagTower_Last), 0u);
    EXPECT_EQ(Fetch(marlo, velto, route, kWork_Local).Tlv().SeekInt(kTagTower_Count), 3u);
}

TEST_F(TowerTest, TheLastDownloadTimeBelongsToOnePlayersOneRoute) {
    uint32_t mine = Start(velto);
    uint32_t theirs = Start(marlo);
    ASSERT_EQ(Fetch(velto, velto, mine, kWork_Server).status, 0u);
    // Same reader, another player's route, and the reader's own other route: nothing known.
    ASSERT_EQ(Fetch(velto, marlo, theirs, kWork_Server).status, 0u);
    uint32_t second = Start(velto);
    ASSERT_EQ(Fetch(velto, velto, second, kWork_Server).status, 0u);
    auto sent = Sent(_Ins_Game_Trail_Get);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(CDriveTLV(sent[1].body).SeekInt(kTagTower_Last), 0u);
    EXPECT_EQ(CDriveTLV(sent[2].body).SeekInt(kTagTower_Last), 0u);
    ASSERT_EQ(Fetch(velto, velto, mine, kWork_Server).status, 0u);
    EXPECT_NE(CDriveTLV(Sent(_Ins_Game_Trail_Get).back().body).SeekInt(kTagTower_Last), 0u);
}

TEST_F(TowerTest, UnknownCodesAreNotSupported) {
    for (uint32_t code : {0x160Du, 0x160Eu, 0x160Fu, 0x161Au})
        EXPECT_EQ(Cmd(code, velto).status, uint32_t{kStatusNotSupport}) << std::hex << code;
    EXPECT_EQ(Cmd(_Cmd_Game_Trace_GetFtecord | kServerBit, velto).status,
              uint32_t{kStatusNotSupport});
}

}  // namespace
