#include "tests/peer/peer_chain.h"

namespace {

constexpr uint32_t kInsStreetCheck = 0x04170006;
constexpr uint16_t kTagVersion = 663;
constexpr uint16_t kTagStreet = 651;
constexpr uint32_t kModeDownload = 129;
constexpr uint16_t kStBadMac = 85;

}  // namespace

CPeerChain::CPeerChain(CTestPeer& peer) {
    m_nVersion = 7;
    m_streets = {0x281, 0x282, 0x283};
    peer.On(kInsStreetCheck, [this](const PeerRequest& r) { return Street_Check(r); });
}

void CPeerChain::Set_Streets(uint32_t version, const std::vector<uint32_t>& streets) {
    std::lock_guard<std::mutex> g(m_lock);
    m_nVersion = version;
    m_streets = streets;
}

int CPeerChain::Downloads() {
    std::lock_guard<std::mutex> g(m_lock);
    return m_nDownloads;
}

PeerReply CPeerChain::Street_Check(const PeerRequest& r) {
    // Signed with the session key of the account asking.
    if (!r.bCheckOk) return PeerReply::Status(kStBadMac);
    std::lock_guard<std::mutex> g(m_lock);
    PeerReply rep;
    rep.body.AddInt(kTagVersion, m_nVersion);
    if (r.nParam == kModeDownload) {
        ++m_nDownloads;
        for (uint32_t s : m_streets) rep.body.AddInt(kTagStreet, s);
    }
    return rep;
}
