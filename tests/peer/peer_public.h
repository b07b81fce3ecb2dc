// The public-data side of the loopback peer: the lists a device downloads once at its
// resource import (the common fish species with their briefs, the common surnames), the
// briefs (names) of seeded accounts, the region tree (one nation with a few provinces and
// cities) and the server time.
//
//   CPeerPublic pub(peer);         // seeded with a few fishes and surnames
//   pub.Seed({{code, "velto2026"}});  // the accounts whose names lists show
#pragma once

#include <array>
#include <cstdint>
#include <functional>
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
    // The names the briefs of these account codes carry.
    void Seed(const std::map<uint64_t, std::string>& names);
    // Where a player's brief takes the seal types of its week (Monday to Sunday) from.
    using SealSource = std::function<std::array<uint8_t, 7>(uint64_t code)>;
    void Set_Seal_Source(SealSource source);

    // A region code from its nation, province and city numbers (0 where the level is absent).
    static uint64_t Region_Code(uint32_t nation, uint32_t province = 0, uint32_t city = 0);
    // Replaces the region tree: names by region code.
    void Set_Regions(const std::map<uint64_t, std::string>& regions);

private:
    PeerReply Common_Fishs(const PeerRequest& r);
    PeerReply Surname_Names(const PeerRequest& r);
    PeerReply Briefs(const PeerRequest& r);
    PeerReply Surname_Indexes(const PeerRequest& r);
    PeerReply System_Time(const PeerRequest& r);
    PeerReply Regions(const PeerRequest& r);

    std::mutex m_lock;
    std::vector<std::pair<uint32_t, std::string>> m_fishes;
    std::map<uint32_t, std::string> m_surnames;
    std::map<uint64_t, std::string> m_names;
    std::map<uint64_t, std::string> m_regions;
    SealSource m_seals;
};
