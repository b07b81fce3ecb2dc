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

    // The body of a day-of-rankings notice for an account: its places, own entries (value, change,
    // the champion and the champion's value) and each ranking's list with the champion first.
    // `day` 0 is a ranking of the day so far, 1 to 5 a finished one.
    static std::vector<uint8_t> Rank_Day_Body(uint64_t account, uint64_t champion, uint8_t day,
                                              uint32_t seed);
    // The body of a praise notice: the praised ranking's type and time.
    static std::vector<uint8_t> Rank_Praise_Body(uint8_t rankType, uint32_t rankTime);

private:
    PeerReply Picture(const PeerRequest& r);

    std::mutex m_lock;
    std::map<uint64_t, uint32_t> m_seeds;
};
