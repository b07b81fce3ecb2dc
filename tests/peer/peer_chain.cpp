#include "tests/peer/peer_chain.h"

#include "engine/bridge/TDEngineNames.h"
#include "engine/main/engine_ins.h"

namespace {

constexpr uint32_t kModeDownload = 129;

}  // namespace

CPeerChain::CPeerChain(CTestPeer& peer) {
    m_nVersion = 7;
    m_streets = {0x281, 0x282, 0x283};
    peer.On(_Ins_Chain_Street_Check, [this](const PeerRequest& r) { return Street_Check(r); });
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
    if (!r.bCheckOk) return PeerReply::Status(kStatusSessionTaken);
    std::lock_guard<std::mutex> g(m_lock);
    PeerReply rep;
    rep.body.AddInt(_Tag_Version, m_nVersion);
    if (r.nParam == kModeDownload) {
        ++m_nDownloads;
        for (uint32_t s : m_streets) rep.body.AddInt(_Tag_Data, s);
    }
    return rep;
}
