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
