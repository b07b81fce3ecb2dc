#include "tests/peer/peer_omen.h"

#include <cstring>
#include <string>

#include "engine/bridge/TDEngineNames.h"
#include "engine/main/engine_ins.h"

namespace {

constexpr uint16_t kStatusNoPlayer = 404;

// Little-endian 32-bit words, zero-padded to `size` bytes.
std::string Words(const std::vector<uint32_t>& values, size_t size) {
    std::string s(size, '\0');
    for (size_t i = 0; i < values.size() && 4 * i + 4 <= size; ++i)
        std::memcpy(s.data() + 4 * i, &values[i], 4);
    return s;
}

// Counts 0..(modulo-1) that follow from the account's seed, different per position.
std::vector<uint32_t> Counts(uint32_t seed, size_t n, uint32_t modulo) {
    std::vector<uint32_t> out(n);
    for (size_t i = 0; i < n; ++i) out[i] = (seed * 7 + static_cast<uint32_t>(i) * 5) % modulo;
    return out;
}

void Add(PeerReply& rep, uint16_t tag, const std::string& value) {
    rep.body.AddTLV(tag, value.data(), static_cast<uint32_t>(value.size()));
}

}  // namespace

CPeerOmen::CPeerOmen(CTestPeer& peer) {
    peer.On(_Ins_Omen_Ins_Public, [this](const PeerRequest& r) { return Picture(r); });
}

void CPeerOmen::Seed(const std::vector<uint64_t>& accounts) {
    std::lock_guard<std::mutex> g(m_lock);
    uint32_t n = static_cast<uint32_t>(m_seeds.size());
    for (uint64_t code : accounts) m_seeds[code] = ++n;
}

std::vector<uint32_t> CPeerOmen::Zodiac(uint64_t code) {
    std::lock_guard<std::mutex> g(m_lock);
    auto it = m_seeds.find(code);
    return it == m_seeds.end() ? std::vector<uint32_t>{} : Counts(it->second, 12, 21);
}

// The request names the player (none: the asker) and the picture type. Any logged-in player
// may see another's pictures, as the friends picture shows them.
PeerReply CPeerOmen::Picture(const PeerRequest& r) {
    if (!r.bCheckOk) return PeerReply::Status(kStatusSessionTaken);
    const uint64_t player = r.nCode ? r.nCode : r.nFrom;
    uint32_t seed = 0;
    {
        std::lock_guard<std::mutex> g(m_lock);
        auto it = m_seeds.find(player);
        if (it == m_seeds.end()) return PeerReply::Status(kStatusNoPlayer);
        seed = it->second;
    }
    PeerReply rep;
    switch (static_cast<int32_t>(r.nParam)) {
        case kEmblem: {
            // Four unread words, then the 21 counts of the three rows of seven.
            std::vector<uint32_t> v(4, 0);
            for (uint32_t c : Counts(seed, 21, 12)) v.push_back(c);
            Add(rep, kTagEmblem, Words(v, 112));
            break;
        }
        case kFivePhases:
            Add(rep, kTagFivePhases, Words({seed % 5, 0, 0, 0, 1u << (20 + seed % 4)}, 64));
            break;
        case kZodiac:
            Add(rep, kTagZodiac, Words(Counts(seed, 12, 21), 64));
            break;
        case kStars:
            Add(rep, kTagStars, Words(Counts(seed, 12, 13), 64));
            break;
        case kConsumption:
            Add(rep, kTagConsumption, Words(Counts(seed, 24, 300), 96));
            break;
        default:
            break;
    }
    return rep;
}

namespace {

void Put(std::vector<uint8_t>& b, size_t off, uint64_t v, size_t width) {
    if (b.size() < off + width) b.resize(off + width, 0);
    for (size_t k = 0; k < width; ++k) b[off + k] = static_cast<uint8_t>(v >> (8 * k));
}

void Add(CDriveTLV& t, uint16_t tag, const std::vector<uint8_t>& v) {
    t.AddTLV(tag, v.data(), static_cast<uint32_t>(v.size()));
}

}  // namespace

std::vector<uint8_t> CPeerOmen::Rank_Day_Body(uint64_t account, uint64_t champion, uint8_t day,
                                              uint32_t seed) {
    constexpr uint16_t kTagAverages = 790, kTagOwn = 696, kTagDay = 662, kTagPlaces = 647,
                       kTagStamina = 651;
    std::vector<uint8_t> averages, own, places;
    CDriveTLV t;
    for (uint32_t k = 0; k < 5; ++k) {
        const uint32_t mine = 800 + seed * 37 + k * 113;
        const uint32_t top = mine + 400 + k * 10;
        Put(averages, 4 * k, mine / 2, 4);
        Put(places, 4 * k, 1, 4);  // second behind the champion
        const size_t at = 24 * k;
        Put(own, at, champion, 8);
        Put(own, at + 12, static_cast<uint32_t>(static_cast<int32_t>(k) - 2), 4);
        Put(own, at + 16, mine, 4);
        Put(own, at + 20, top, 4);
        std::vector<uint8_t> list;
        Put(list, 16, top, 4);
        Put(list, 24, champion, 8);
        Put(list, 32 + 16, mine, 4);
        Put(list, 32 + 24, account, 8);
        Add(t, static_cast<uint16_t>(kTagStamina + k), list);
    }
    Add(t, kTagAverages, averages);
    Add(t, kTagOwn, own);
    t.AddChar(kTagDay, day);
    Add(t, kTagPlaces, places);
    return std::vector<uint8_t>(t.GetBuf(), t.GetBuf() + t.GetLen());
}

std::vector<uint8_t> CPeerOmen::Rank_Praise_Body(uint8_t rankType, uint32_t rankTime) {
    constexpr uint16_t kTagType = 662, kTagTime = 656;
    CDriveTLV t;
    t.AddChar(kTagType, rankType);
    t.AddInt(kTagTime, rankTime);
    return std::vector<uint8_t>(t.GetBuf(), t.GetBuf() + t.GetLen());
}
