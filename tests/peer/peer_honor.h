// The honor side of the loopback peer: certificate templates, received and issued
// certificates per holder, likes with the fish they grab, awarding, and messages sent
// through certificates (checked to name every picture by its media record).
//
//   CPeerHonor honor(peer);
//   honor.Seed({codeA, codeB});  // two templates and one certificate each
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "tests/peer/test_peer.h"

class CPeerHonor {
public:
    explicit CPeerHonor(CTestPeer& peer);
    CPeerHonor(const CPeerHonor&) = delete;
    CPeerHonor& operator=(const CPeerHonor&) = delete;

    void Seed(const std::vector<uint64_t>& accounts);
    // The certificate codes a holder received, in order.
    std::vector<uint64_t> Received(uint64_t holder);
    // Message bodies (tag 651 of each accepted message request).
    std::vector<CDriveTLV> Messages();
    // Fish a like grabs.
    static constexpr uint32_t kLikeFish = 5;

private:
    PeerReply Templates(const PeerRequest& r);
    PeerReply Public(const PeerRequest& r);
    PeerReply Award(const PeerRequest& r);
    PeerReply Message(const PeerRequest& r);
    std::vector<uint8_t> Template(uint64_t code, const std::string& title);
    uint64_t Award_Locked(uint64_t issuer, uint64_t templ, uint64_t to);

    std::mutex m_lock;
    std::map<uint64_t, std::vector<std::vector<uint8_t>>> m_templates;  // by holder
    std::map<uint64_t, std::vector<std::vector<uint8_t>>> m_received;
    std::map<uint64_t, std::vector<std::vector<uint8_t>>> m_issued;
    std::set<std::pair<uint64_t, uint64_t>> m_likes;  // (liker, certificate)
    std::vector<CDriveTLV> m_messages;
    uint64_t m_nNext = 1;
    uint32_t m_nTime = 1000;
};
