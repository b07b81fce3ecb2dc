// The rooms side of the loopback peer: group rooms kept in memory with their members, names,
// settings and the room data the engine stores. It creates, lists and serves rooms, lets
// members invite, remove, leave, apply, set admins, nicknames and settings and donate fish, and
// announces what changed to the other members as room events (messages of class 200).
//
//   CPeerRoom rooms(peer, server);
//   uint64_t room = rooms.Seed({alice, bob});  // one room, both members
//   rooms.Set_Push_Sink(relay);                 // events go to the message relay
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "tests/peer/test_peer.h"

class CPeerRoom {
public:
    // Receives one room event for one account: a 56-byte message header and its TLV body.
    using Push_Sink = std::function<void(uint64_t account, const std::vector<uint8_t>& record)>;

    // Rooms get codes on the server `serverValue` (the server field of their codes).
    CPeerRoom(CTestPeer& peer, uint32_t serverValue);
    CPeerRoom(const CPeerRoom&) = delete;
    CPeerRoom& operator=(const CPeerRoom&) = delete;

    // A room owned by the first account with every account as a member; its code.
    uint64_t Seed(const std::vector<uint64_t>& accounts, const std::string& name = "钓友群");
    // The members of a room, owner first; empty for an unknown room.
    std::vector<uint64_t> Members(uint64_t room);
    std::string Name(uint64_t room);
    // The rooms an account belongs to.
    std::vector<uint64_t> Rooms_Of(uint64_t account);
    // Lets anybody enter a room without approval (or asks for approval again).
    void Set_Free_Entry(uint64_t room, bool on);

    // Room events go to the sink; without one they wait for Take_Pushes.
    void Set_Push_Sink(Push_Sink sink);
    std::vector<std::vector<uint8_t>> Take_Pushes(uint64_t account);

private:
    struct Member {
        uint32_t role = 0;  // 1 member, 2 admin, 3 owner
        std::string nick;
        uint8_t notice = 0;
        uint32_t joined = 0;
        uint32_t delTime = 0;
    };
    struct Room {
        uint64_t code = 0;
        std::string name, sign;
        std::array<uint8_t, 160> data{};
        std::vector<uint64_t> order;  // members in order of joining
        std::map<uint64_t, Member> members;
        std::vector<uint64_t> applicants;
    };
    struct Push {
        uint64_t account;
        std::vector<uint8_t> record;
    };

    PeerReply Owner(const PeerRequest& r);
    PeerReply Membership(const PeerRequest& r);
    PeerReply Data(const PeerRequest& r);
    PeerReply Setup(const PeerRequest& r);
    PeerReply Personal(const PeerRequest& r);
    PeerReply List(const PeerRequest& r);
    PeerReply Apply(const PeerRequest& r);
    PeerReply Donate(const PeerRequest& r);
    PeerReply Forbit(const PeerRequest& r);
    PeerReply DelTime(const PeerRequest& r);

    // Callers hold m_lock.
    uint64_t Create_Locked(uint64_t owner, const std::string& name, uint8_t kind);
    Room* Find(uint64_t room);
    void Join(Room& room, uint64_t account, uint32_t role);
    void Drop(Room& room, uint64_t account);
    bool Manages(const Room& room, uint64_t account) const;
    std::array<uint8_t, 32> Group_Record(const Room& room, uint64_t account) const;
    std::array<uint8_t, 64> Member_Record(const Room& room, uint64_t account) const;
    // Queues a room event for every member but `except` (0: everyone).
    void Announce(const Room& room, uint8_t type, uint64_t sender, const CDriveTLV& body,
                  uint64_t except);
    void Queue(uint64_t account, uint8_t type, uint64_t sender, uint64_t receiver, uint64_t room,
               const CDriveTLV& body);
    // Hands queued events to the sink (outside the lock).
    void Flush();

    std::mutex m_lock;
    uint32_t m_nServer;
    uint32_t m_nNext = 1;
    std::map<uint64_t, Room> m_rooms;
    std::vector<Push> m_outbox;
    std::map<uint64_t, std::vector<std::vector<uint8_t>>> m_kept;
    Push_Sink m_sink;
};
