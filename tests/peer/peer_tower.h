// The route side of the loopback peer: each account's routes (traces and trails) with the
// points uploaded to them and the time each point arrived, so that a download can send only
// what is new since the reader's last one. Only the walker uploads to or ends his route.
//
//   CPeerTower routes(peer);
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "tests/peer/test_peer.h"

class CPeerTower {
public:
    // Statuses of the route servers.
    static constexpr uint16_t kBad_Input = 517;
    static constexpr uint16_t kNo_Route = 519;
    static constexpr uint16_t kStopped = 557;

    explicit CPeerTower(CTestPeer& peer);
    CPeerTower(const CPeerTower&) = delete;
    CPeerTower& operator=(const CPeerTower&) = delete;

    // Points (12 bytes each) a route holds; empty when there is no such route.
    std::string Route_Points(uint64_t player, uint32_t created);
    // Mission routes that ended with their mission done.
    size_t Missions_Done();

private:
    struct Route {
        std::string points;
        std::vector<uint32_t> arrived;  // server time of each point
        uint64_t room = 0, entity = 0;
        bool ended = false;
    };

    PeerReply Start(const PeerRequest& r);
    PeerReply Data(const PeerRequest& r);
    PeerReply Final(const PeerRequest& r);
    PeerReply Get(const PeerRequest& r);
    PeerReply Status(const PeerRequest& r);
    // The newest route of a player; null when he has none.
    Route* Latest(uint64_t player, uint32_t* created);

    std::mutex m_lock;
    std::map<std::pair<uint64_t, uint32_t>, Route> m_routes;
    uint32_t m_nLastCreated = 0;
    size_t m_nMissionsDone = 0;
};
