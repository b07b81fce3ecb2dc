// The friend side of the loopback peer: friendships, requests, note names, per-friend
// settings (black list included), groups, fish charms and seals, kept per account in memory.
// A request is always about the asking account (the packet code of its protected request).
//
//   CPeerFriend friends(peer);
//   friends.Seed({velto, marlo});  // the seeded accounts are friends of each other
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/peer/test_peer.h"

class CPeerFriend {
public:
    struct Friend {
        uint32_t flags = 0;
        uint32_t created = 0;
        uint32_t received = 0, sent = 0;
        uint32_t deleteTime = 0;
        std::string note;
        uint8_t sound = 0, vibrate = 0;
    };
    struct Team {
        std::string name;
        std::vector<uint64_t> members;
    };

    // Tells an account about a player: a friend request (type 32, with the asker's words) or
    // the acceptance of its own request (type 33). Fits CPeerMsg::Deliver_Friend_Notice.
    using Notice = std::function<void(uint64_t player, uint64_t to, uint8_t msgType,
                                      const std::string& words)>;

    explicit CPeerFriend(CTestPeer& peer);
    CPeerFriend(const CPeerFriend&) = delete;
    CPeerFriend& operator=(const CPeerFriend&) = delete;

    // Makes every two of the accounts friends.
    void Seed(const std::vector<uint64_t>& accounts);
    void Befriend(uint64_t a, uint64_t b);
    bool Are_Friends(uint64_t a, uint64_t b);
    bool Has_Request(uint64_t from, uint64_t to);
    // A request from a player who is not logged in here; the receiver is told of it.
    void Request(uint64_t from, uint64_t to, const std::string& words = "");
    void Set_Notice_Sink(Notice sink);
    Friend Get(uint64_t owner, uint64_t code);
    // The scores that give a friendship its heat.
    void Set_Scores(uint64_t owner, uint64_t code, uint32_t received, uint32_t sent);
    // Friend records per list page (500 by default).
    void Set_Page_Size(uint32_t n);
    // Charm counts of `owner` towards `code`: type -> (sent, received).
    void Set_Charms(uint64_t owner, uint64_t code, uint16_t type, uint16_t sent, uint16_t received);
    // The seals an account holds, by type 1..8 (index 0 is type 1).
    void Set_Seal_Counts(uint64_t account, const std::array<uint32_t, 8>& counts);
    // The charms an account may still give, by level 1..4.
    void Set_Charm_Levels(uint64_t account, const std::array<uint16_t, 4>& counts);
    // Who put which seal on a weekday (1 Monday .. 7 Sunday) of an account; type 0 when none.
    struct Stamp {
        uint64_t from = 0;
        uint8_t type = 0;
    };
    Stamp Seal_On(uint64_t account, uint8_t day);
    // The seal types on an account's week, Monday to Sunday (what its brief shows).
    std::array<uint8_t, 7> Seals_Of(uint64_t account);
    // The charms an account, the seals and the charm levels of the demo accounts.
    void Seed_Charms(uint64_t a, uint64_t b);

private:
    PeerReply List_Friend(const PeerRequest& r);
    PeerReply List_Note(const PeerRequest& r);
    PeerReply Get_Friend(const PeerRequest& r);
    PeerReply Get_Note(const PeerRequest& r);
    PeerReply List_Code(const PeerRequest& r);
    PeerReply Ask(const PeerRequest& r);
    PeerReply Ack(const PeerRequest& r);
    PeerReply Reply(const PeerRequest& r);
    PeerReply Del(const PeerRequest& r);
    PeerReply Set(const PeerRequest& r);
    PeerReply Check(const PeerRequest& r);
    PeerReply Set_Team(const PeerRequest& r);
    PeerReply Team_Join(const PeerRequest& r);
    PeerReply List_Team(const PeerRequest& r);
    PeerReply Get_Team(const PeerRequest& r);
    PeerReply Symbol(const PeerRequest& r);
    PeerReply List_Symbol(const PeerRequest& r);
    PeerReply Seal(const PeerRequest& r);
    PeerReply Seal_Detail(const PeerRequest& r);
    PeerReply Symbol_Public(const PeerRequest& r);

    std::vector<uint8_t> Friend_Record(uint64_t code, const Friend& f) const;
    std::vector<uint8_t> Note_Record(uint64_t code, const Friend& f) const;
    CDriveTLV Team_Body(uint64_t code, const Team& t) const;

    void Notify(uint64_t player, uint64_t to, uint8_t msgType, const std::string& words);

    std::mutex m_lock;
    Notice m_notice;
    std::map<uint64_t, std::map<uint64_t, Friend>> m_friends;
    std::set<std::pair<uint64_t, uint64_t>> m_requests;
    std::map<uint64_t, std::map<uint64_t, Team>> m_teams;
    std::map<std::pair<uint64_t, uint64_t>, std::map<uint16_t, std::pair<uint16_t, uint16_t>>>
        m_charms;
    std::map<uint64_t, std::array<uint32_t, 8>> m_sealCounts;
    std::map<uint64_t, std::array<uint16_t, 4>> m_charmLevels;
    std::map<uint64_t, std::array<Stamp, 7>> m_stamps;
    uint64_t m_nNextTeam = 1;
    uint32_t m_nPageSize = 500;
    uint32_t m_nListTime = 1000;
};
