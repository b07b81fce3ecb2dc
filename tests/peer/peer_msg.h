// The message side of the loopback peer: messages and media kept per account in memory and
// relayed between the accounts it knows. A message one account sends to another is stored
// for the receiver, announced to it by an acknowledgement datagram to its heartbeat (and in
// its next heartbeat answer) and delivered by its pull; room messages go to every member the
// room side names. Media parts are stored and served by their digest, chunk by chunk.
//
//   CPeerMsg messages(peer, [&](uint64_t c, auto& a, auto& b) { return accounts.Keys(c, a, b); });
//   messages.Seed({velto, marlo});
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "tests/peer/test_peer.h"

class CPeerMsg {
public:
    using Keys = CTestPeer::KeyLookup;
    using Members = std::function<std::vector<uint64_t>(uint64_t room)>;
    using Digest = std::array<uint8_t, 16>;

    // Installs the message handlers; `keys` gives an account's session keys (false while it
    // has not logged in), which the peer checks requests against.
    CPeerMsg(CTestPeer& peer, Keys keys);
    CPeerMsg(const CPeerMsg&) = delete;
    CPeerMsg& operator=(const CPeerMsg&) = delete;

    // The accounts that may send and receive messages.
    void Seed(const std::vector<uint64_t>& accounts);
    // Who belongs to a room; without it room messages are refused.
    void Set_Room_Members(Members members);

    // A room event for one member (a message record of the room): kept for that member among
    // the room's messages and announced to it, so its pull brings it. Fits CPeerRoom's sink.
    void Room_Event(uint64_t account, const std::vector<uint8_t>& record);

    // Sends a text from one account to another as if `from` had sent it; its server code.
    uint64_t Deliver(uint64_t from, uint64_t to, const std::string& text);
    // The same in a room, announced to its other members.
    uint64_t Deliver_Room(uint64_t from, uint64_t room, const std::string& text);
    // A notice of a system sender (a type-31 code) to an account, of a message class and type
    // with a text, announced like a message from that sender; its server code.
    uint64_t Deliver_System(uint64_t sender, uint64_t to, uint8_t msgClass, uint8_t msgType,
                            const std::string& text);
    // A friend notice (class 1) about a player in the friend conversation of an account: a
    // request (type 32) carrying the asker's words, or an acceptance (type 33). The record names
    // the player as its sender, so that the new-friends list can answer the right one.
    uint64_t Deliver_Friend_Notice(uint64_t player, uint64_t to, uint8_t msgType,
                                   const std::string& words);
    // A ranking notice (class 20) in the ranking conversation of an account: a day of rankings
    // (type 32) or a praise (type 34), with its TLV body. `from` is the record's sender: the
    // ranking conversation itself for a day, the praising player for a praise.
    uint64_t Deliver_Rank(uint64_t from, uint64_t to, uint8_t msgType,
                          const std::vector<uint8_t>& body);
    // The system sender of a kind as an account sees it: its code with type 31 and the kind.
    static uint64_t System_Sender(uint64_t account, uint32_t kind);
    // Messages kept between two accounts, and in a room.
    size_t Count(uint64_t a, uint64_t b);
    size_t Room_Count(uint64_t room);
    // Whether an acknowledgement about a conversation waits for an account, so that its next
    // heartbeat brings the conversation's news.
    bool Announced(uint64_t account, uint64_t object);
    // A stored part of a media; false while it is missing or incomplete.
    bool Part(const Digest& digest, int part, std::vector<uint8_t>& out);
    // Chunk requests seen (uploads and downloads).
    int Uploads();
    int Downloads();
    // Acknowledgement datagrams pushed, and the heartbeat port known for an account.
    int Pushes();
    uint16_t Heartbeat_Port(uint64_t account);

private:
    struct Message {
        uint64_t time = 0;  // microseconds, the code's time
        std::vector<uint8_t> rec;
    };
    struct Ack {
        uint64_t time = 0;
        std::array<uint8_t, 16> rec{};
    };
    struct Account {
        uint16_t beatPort = 0;
        std::vector<Ack> acks;
    };
    struct Media {
        uint32_t cls = 0;
        std::array<std::vector<uint8_t>, 3> parts;
        std::array<uint32_t, 3> totals{};
    };

    PeerReply Ack_Pull(const PeerRequest& r);
    PeerReply Set_Letter(const PeerRequest& r);
    PeerReply Set_Room(const PeerRequest& r);
    PeerReply Get_Pair(const PeerRequest& r, uint64_t other);
    PeerReply Get_Room(const PeerRequest& r);
    PeerReply Set_Media(const PeerRequest& r);
    PeerReply Set_Append(const PeerRequest& r);
    PeerReply Get_Media(const PeerRequest& r);
    // A revoke: only the sender's own message goes, from a conversation or a room.
    PeerReply Revoke(const PeerRequest& r, bool room);

    // Under m_lock.
    bool Signed(const PeerRequest& r, uint64_t& user);
    uint64_t Next_Time();
    uint64_t Store(std::vector<Message>& list, std::vector<uint8_t> rec, uint64_t from);
    void Announce(uint64_t to, uint64_t object, uint64_t time, std::vector<uint16_t>& ports,
                  std::vector<std::vector<uint8_t>>& datagrams);
    PeerReply Page(const std::vector<Message>& list, const PeerRequest& r);
    void Push(const std::vector<uint16_t>& ports, const std::vector<std::vector<uint8_t>>& d);

    CTestPeer& m_peer;
    Keys m_keys;
    Members m_members;
    std::mutex m_lock;
    std::map<uint64_t, Account> m_accounts;
    std::map<std::pair<uint64_t, uint64_t>, std::vector<Message>> m_pairs;
    std::map<uint64_t, std::vector<Message>> m_rooms;
    // (member, room) -> the room events kept for that member alone.
    std::map<std::pair<uint64_t, uint64_t>, std::vector<Message>> m_roomEvents;
    std::map<Digest, Media> m_media;
    uint64_t m_nLastTime = 0;
    int m_nUploads = 0, m_nDownloads = 0, m_nPushes = 0;
};
