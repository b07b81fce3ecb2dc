// The public-data side of the loopback peer: the lists a device downloads once at its
// resource import (the common fish species with their briefs, the common surnames).
//
//   CPeerPublic pub(peer);  // seeded with a few fishes and surnames
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "tests/peer/test_peer.h"

class CPeerPublic {
public:
    explicit CPeerPublic(CTestPeer& peer);
    CPeerPublic(const CPeerPublic&) = delete;
    CPeerPublic& operator=(const CPeerPublic&) = delete;

    // The common fishes by number, in list order, with the names their briefs carry.
    void Set_Fishes(const std::vector<std::pair<uint32_t, std::string>>& fishes);
    void Set_Surnames(const std::map<uint32_t, std::string>& surnames);

private:
    PeerReply Common_Fishs(const PeerRequest& r);
    PeerReply Surname_Names(const PeerRequest& r);
    PeerReply Briefs(const PeerRequest& r);

    std::mutex m_lock;
    std::vector<std::pair<uint32_t, std::string>> m_fishes;
    std::map<uint32_t, std::string> m_surnames;
};
