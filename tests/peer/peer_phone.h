// The phone-book side of the loopback peer: which numbers belong to which accounts, the
// batch match and the single search against them, the address-book uploads it received,
// the nearby recommendation and crash reports.
//
//   CPeerPhone phones(peer);
//   phones.Seed({{velto, "13800000001"}, {marlo, "13800000002"}});
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "tests/peer/test_peer.h"

class CPeerPhone {
public:
    explicit CPeerPhone(CTestPeer& peer);
    CPeerPhone(const CPeerPhone&) = delete;
    CPeerPhone& operator=(const CPeerPhone&) = delete;

    // Each account owns the number (as a client types it, mainland numbers without 86).
    void Seed(const std::vector<std::pair<uint64_t, std::string>>& owners);
    // Whether the owner of a number lets others find them by it (default yes).
    void Set_Allow_Search(uint64_t number, bool allow);
    // Address-book records (tag 651) of the uploads so far, and how many uploads came.
    std::vector<std::vector<uint8_t>> Uploaded();
    int Uploads();
    int Crash_Reports();

private:
    PeerReply Collect(const PeerRequest& r);
    PeerReply Search(const PeerRequest& r);
    PeerReply Upload(const PeerRequest& r);
    PeerReply Recommend(const PeerRequest& r);
    PeerReply Crash(const PeerRequest& r);

    std::mutex m_lock;
    std::map<uint64_t, uint64_t> m_owner;  // number key -> account
    std::map<uint64_t, bool> m_hidden;
    std::vector<std::vector<uint8_t>> m_uploaded;
    int m_nUploads = 0;
    int m_nCrashes = 0;
};
