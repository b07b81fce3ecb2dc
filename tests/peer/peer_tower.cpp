#include "tests/peer/peer_tower.h"

#include <algorithm>

#include "engine/cate/tower/tower_main.h"
#include "engine/main/engine_ins.h"
#include "share/drive/drive_clock.h"

CPeerTower::CPeerTower(CTestPeer& peer) {
    auto on = [&](uint32_t ins, PeerReply (CPeerTower::*fn)(const PeerRequest&)) {
        peer.On(ins & ~(7u << 21), [this, fn](const PeerRequest& r) { return (this->*fn)(r); });
    };
    on(_Ins_Game_Trace_Start, &CPeerTower::Start);
    on(_Ins_Game_Trail_Start, &CPeerTower::Start);
    on(_Ins_Game_Trace_Data, &CPeerTower::Data);
    on(_Ins_Game_Trail_Data, &CPeerTower::Data);
    on(_Ins_Game_Trace_Final, &CPeerTower::Final);
    on(_Ins_Game_Trail_Final, &CPeerTower::Final);
    on(_Ins_Game_Trace_Get, &CPeerTower::Get);
    on(_Ins_Game_Trail_Get, &CPeerTower::Get);
    on(_Ins_Game_Trail_Status, &CPeerTower::Status);
}

std::string CPeerTower::Route_Points(uint64_t player, uint32_t created) {
    std::lock_guard<std::mutex> g(m_lock);
    auto it = m_routes.find({player, created});
    return it == m_routes.end() ? std::string() : it->second.points;
}

size_t CPeerTower::Missions_Done() {
    std::lock_guard<std::mutex> g(m_lock);
    return m_nMissionsDone;
}

CPeerTower::Route* CPeerTower::Latest(uint64_t player, uint32_t* created) {
    Route* found = nullptr;
    for (auto& [key, route] : m_routes)
        if (key.first == player) {
            found = &route;
            *created = key.second;
        }
    return found;
}

PeerReply CPeerTower::Start(const PeerRequest& r) {
    if (!r.bCheckOk) return PeerReply::Status(kStatusSessionTaken);
    CDriveTLV b(r.body);
    uint32_t n = 0;
    const unsigned char* first = b.SeekData(kTagTower_Points, &n);
    if (b.SeekLargeInt(kTagTower_Player) != r.nFrom || !first || n < kTower_Point)
        return PeerReply::Status(kBad_Input);
    std::lock_guard<std::mutex> g(m_lock);
    // Routes are named by their creation time: two never share one.
    uint32_t created = std::max(Drive_Now_Sec(), m_nLastCreated + 1);
    m_nLastCreated = created;
    Route& route = m_routes[{r.nFrom, created}];
    route.points.assign(reinterpret_cast<const char*>(first), kTower_Point);
    route.arrived.push_back(Drive_Now_Sec());
    route.room = b.SeekLargeInt(kTagTower_Room);
    route.entity = b.SeekLargeInt(kTagTower_Entity);
    PeerReply rep;
    rep.body.AddInt(kTagTower_Time, created);
    rep.body.AddInt(kTagTower_Distance, 0);
    rep.body.AddInt(kTagTower_Duration, 0);
    rep.body.AddLargeInt(kTagTower_New_Msg, (uint64_t{created} << 8) | 1);
    return rep;
}

PeerReply CPeerTower::Data(const PeerRequest& r) {
    if (!r.bCheckOk) return PeerReply::Status(kStatusSessionTaken);
    if (r.nCode != r.nFrom) return PeerReply::Status(kBad_Input);
    CDriveTLV b(r.body);
    std::lock_guard<std::mutex> g(m_lock);
    auto it = m_routes.find({r.nFrom, b.SeekInt(kTagTower_Time)});
    if (it == m_routes.end()) return PeerReply::Status(kNo_Route);
    if (it->second.ended) return PeerReply::Status(kStopped);
    uint32_t n = 0;
    const unsigned char* v = b.SeekData(kTagTower_Points, &n);
    for (uint32_t o = 0; v && o + kTower_Point <= n; o += kTower_Point) {
        it->second.points.append(reinterpret_cast<const char*>(v + o), kTower_Point);
        it->second.arrived.push_back(Drive_Now_Sec());
    }
    return PeerReply{};
}

PeerReply CPeerTower::Final(const PeerRequest& r) {
    if (!r.bCheckOk) return PeerReply::Status(kStatusSessionTaken);
    CDriveTLV b(r.body);
    std::lock_guard<std::mutex> g(m_lock);
    uint32_t created = 0;
    Route* route = Latest(r.nFrom, &created);
    if (!route || route->ended) return PeerReply::Status(kNo_Route);
    route->ended = true;
    bool mission = route->entity && b.SeekInt(kTagTower_End) == kTower_End_Mission;
    if (mission) ++m_nMissionsDone;
    PeerReply rep;
    rep.body.AddInt(kTagTower_Time, Drive_Now_Sec());
    rep.body.AddInt(kTagTower_Distance, static_cast<uint32_t>(route->points.size() / 12 * 10));
    rep.body.AddInt(kTagTower_Duration, Drive_Now_Sec() - created);
    rep.body.AddInt(kTagTower_End, mission ? 1 : 0);
    return rep;
}

PeerReply CPeerTower::Get(const PeerRequest& r) {
    if (!r.bCheckOk) return PeerReply::Status(kStatusSessionTaken);
    CDriveTLV b(r.body);
    std::lock_guard<std::mutex> g(m_lock);
    uint32_t created = b.SeekInt(kTagTower_Duration);
    Route* route = nullptr;
    if (created) {
        auto it = m_routes.find({r.nCode, created});
        if (it != m_routes.end()) route = &it->second;
    } else {
        route = Latest(r.nCode, &created);
    }
    if (!route) return PeerReply::Status(kNo_Route);
    // Only what arrived after the reader's last download of this route.
    uint32_t since = b.SeekInt(kTagTower_Last);
    std::string fresh;
    for (size_t i = 0; i < route->arrived.size(); ++i)
        if (!since || route->arrived[i] > since)
            fresh.append(route->points, i * kTower_Point, kTower_Point);
    PeerReply rep;
    rep.body.AddTLV(kTagTower_Points, fresh.data(), static_cast<uint32_t>(fresh.size()));
    rep.body.AddInt(kTagTower_Time, created);
    rep.body.AddInt(kTagTower_Status, route->ended ? 2 : 1);
    rep.body.AddLargeInt(kTagTower_Room, route->room);
    rep.body.AddInt(kTagTower_Last, Drive_Now_Sec());
    return rep;
}

PeerReply CPeerTower::Status(const PeerRequest& r) {
    if (!r.bCheckOk) return PeerReply::Status(kStatusSessionTaken);
    std::lock_guard<std::mutex> g(m_lock);
    uint32_t created = 0;
    Route* route = Latest(r.nCode, &created);
    if (!route) return PeerReply::Status(kNo_Route);
    PeerReply rep;
    rep.body.AddInt(kTagTower_Time, created);
    rep.body.AddInt(kTagTower_Status, route->ended ? 2 : 1);
    rep.body.AddLargeInt(kTagTower_Room, route->room);
    return rep;
}
