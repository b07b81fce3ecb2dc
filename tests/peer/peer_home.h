// The residence-circle side of the loopback peer: one land (residential community) with the
// seeded accounts as residents and the first as its neighbourhood worker, a profile, a few
// branches, and the circle messages, applications and joins the accounts send.
//
//   CPeerHome home(peer, kServer);
//   home.Seed({codeA, codeB});  // a land with both as members
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "tests/peer/test_peer.h"

class CPeerHome {
public:
    // `server` is the server field of the land codes (the accounts' server).
    CPeerHome(CTestPeer& peer, uint32_t server);
    CPeerHome(const CPeerHome&) = delete;
    CPeerHome& operator=(const CPeerHome&) = delete;

    // Makes the land: every account a resident, the first also its worker.
    void Seed(const std::vector<uint64_t>& accounts);
    uint64_t Land() const { return m_nLand; }
    // The circle messages published so far, as their request bodies.
    std::vector<CDriveTLV> Published();
    // A circle message stored as if published (class, title); its code.
    uint64_t Add_Message(uint8_t cls, const std::string& title);

private:
    struct Member {
        uint64_t code;
        std::string name;
    };
    PeerReply Info(const PeerRequest& r);
    PeerReply Profile(const PeerRequest& r);
    PeerReply Branches(const PeerRequest& r);
    PeerReply Set_Message(const PeerRequest& r);
    PeerReply Get_Message(const PeerRequest& r);
    PeerReply Join(const PeerRequest& r);
    PeerReply Get_Join(const PeerRequest& r);
    PeerReply Member_Only(const PeerRequest& r);
    bool Is_Member(uint64_t code);

    std::mutex m_lock;
    uint64_t m_nLand = 0;
    uint32_t m_nServer;
    std::vector<Member> m_residents;
    std::vector<Member> m_workers;
    struct Message {
        uint64_t code;
        uint8_t cls;
        uint64_t player;
        CDriveTLV ext;
    };
    std::vector<Message> m_messages;
    std::vector<CDriveTLV> m_published;
    // (activity, player) -> count joined
    std::map<std::pair<uint64_t, uint64_t>, uint32_t> m_joins;
    uint32_t m_nMark = 1;
};
