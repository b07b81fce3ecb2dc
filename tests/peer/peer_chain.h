// The chain-street side of the loopback peer: the street table a device checks at its
// resource import, downloaded whole (mode 129) or compared by its version (mode 131).
//
//   CPeerChain chain(peer);  // seeded with a small table
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "tests/peer/test_peer.h"

class CPeerChain {
public:
    explicit CPeerChain(CTestPeer& peer);
    CPeerChain(const CPeerChain&) = delete;
    CPeerChain& operator=(const CPeerChain&) = delete;

    void Set_Streets(uint32_t version, const std::vector<uint32_t>& streets);
    // How many checks asked for the whole table.
    int Downloads();

private:
    PeerReply Street_Check(const PeerRequest& r);

    std::mutex m_lock;
    uint32_t m_nVersion = 0;
    std::vector<uint32_t> m_streets;
    int m_nDownloads = 0;
};
