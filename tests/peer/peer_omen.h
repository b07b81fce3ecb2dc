// The omen side of the loopback peer: the records a player's drawn profile pictures are made
// from, answered by picture type (the fish-emblem and five-phases counts, the zodiac and star
// wheels, the consumption wedges). Seeded per account, different for each, kept in memory.
//
//   CPeerOmen omen(peer);
//   omen.Seed({code1, code2});
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

#include "tests/peer/test_peer.h"

class CPeerOmen {
public:
    // Picture types with seeded records; any other type answers an empty body.
    static constexpr int32_t kEmblem = 1, kFivePhases = 2, kZodiac = 4, kStars = 8,
                             kConsumption = 128;
    // Tags of the records, as the pictures read them.
    static constexpr uint16_t kTagZodiac = 19, kTagStars = 20, kTagConsumption = 24,
                              kTagEmblem = 698, kTagFivePhases = 1281;

    explicit CPeerOmen(CTestPeer& peer);
    CPeerOmen(const CPeerOmen&) = delete;
    CPeerOmen& operator=(const CPeerOmen&) = delete;

    // Gives each account its own counts, so that two players' pictures differ.
    void Seed(const std::vector<uint64_t>& accounts);
    // The twelve zodiac counts the account's pictures are drawn from (empty when not seeded).
    std::vector<uint32_t> Zodiac(uint64_t code);

private:
    PeerReply Picture(const PeerRequest& r);

    std::mutex m_lock;
    std::map<uint64_t, uint32_t> m_seeds;
};
