// The circle side of the loopback peer's messages: actions on posts, the marks of circles,
// the tides of the entertainment circle and merchants' waves, kept per account in memory.
// Actions and fish letters' barbs are stored under their circle's owner and answered with a
// server code; marks, tides and waves are what a test or the demo seeds, served by the range
// asked.
//
//   CPeerMsgCircle circles(peer, [&](uint64_t c, auto& a, auto& b) { return accounts.Keys(c, a, b);
//   }); circles.Seed({velto, marlo});
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

#include "tests/peer/test_peer.h"

class CPeerMsgCircle {
public:
    using Keys = CTestPeer::KeyLookup;
    using Item = std::array<uint8_t, 32>;

    CPeerMsgCircle(CTestPeer& peer, Keys keys);
    CPeerMsgCircle(const CPeerMsgCircle&) = delete;
    CPeerMsgCircle& operator=(const CPeerMsgCircle&) = delete;

    // The accounts whose circles exist; actions on any other owner are refused.
    void Seed(const std::vector<uint64_t>& accounts);
    // A mark of a circle (the circle code the client asks for), a tide item for an account, a
    // merchant's wave; each as the server sends it.
    void Add_Mark(uint64_t circle, const Item& item);
    void Add_Tide(uint64_t account, const Item& item);
    void Add_Wave(uint64_t merchant, const Item& wave);
    // A post or comment record (56-byte header and extension) of a circle's owner, and a
    // 40-byte action on one of its posts; a one-post pull serves them as they were added.
    void Add_Post(uint64_t owner, const std::vector<uint8_t>& rec);
    void Add_Post_Action(uint64_t owner, const std::vector<uint8_t>& action);
    // Who sees whose posts besides their own: posts taken from a poster are marked in the
    // circles of the poster and of every seeded account this says is a friend.
    using Friends = std::function<bool(uint64_t, uint64_t)>;
    void Set_Friends(Friends friends);
    // The posts and comments taken under a circle owner, oldest first, with the server's codes.
    std::vector<std::vector<uint8_t>> Posts(uint64_t owner);
    // The marks a circle's reader is served, as kept.
    std::vector<Item> Marks(uint64_t circle);

    // Refuses every action and barb from now on with this status (0: accept again).
    void Refuse_Actions(uint16_t status);
    // The action request records kept for a circle's owner, oldest first.
    std::vector<std::array<uint8_t, 64>> Actions(uint64_t owner);

    // Takes the deletes of the user's own posts: the post, its comments and pictures, the
    // actions on it and its marks go; any other delete goes on to the handler held before.
    void Serve_Post_Deletes();

    // A fish letter's barb as the service kept it under the letter's circle owner.
    struct Barb {
        uint64_t from = 0, related = 0, sendId = 0, code = 0;
        uint32_t arg = 0;
    };
    std::vector<Barb> Barbs(uint64_t owner);

    // The circle code a mark request names: its owner, its room, or the asking user's
    // system circle of the type (or of hook circles) it gives.
    static uint64_t Circle_Of(uint64_t user, uint64_t owner, uint32_t type, bool hook);

private:
    PeerReply Set_Action(const PeerRequest& r);
    PeerReply Set_Barb(const PeerRequest& r);
    PeerReply Get_Marks(const PeerRequest& r);
    PeerReply Get_Tides(const PeerRequest& r);
    PeerReply Get_Waves(const PeerRequest& r);
    PeerReply Get_Post(const PeerRequest& r);
    PeerReply Set_Post(const PeerRequest& r);
    // Under m_lock.
    // The owner whose circle holds the post with this code; 0 when none does.
    uint64_t Owner_Of_Post(uint64_t post);
    // Marks the post in the circles of `owner` and of its friends, or refreshes the update time
    // of its marks, so that every reader's next mark load pulls it again.
    void Touch_Post(uint64_t owner, uint64_t post, uint32_t zone);
    // The pulled form of an action taken from a reader.
    void Keep_Post_Action(uint64_t user, uint64_t code, const std::array<uint8_t, 64>& rec);
    bool Signed(const PeerRequest& r, uint64_t& user);
    PeerReply Delete_Post(const PeerRequest& r, const CTestPeer::Handler& others);
    uint64_t Next_Code();

    CTestPeer& m_peer;
    Keys m_keys;
    std::mutex m_lock;
    std::map<uint64_t, bool> m_accounts;
    std::map<uint64_t, std::vector<std::array<uint8_t, 64>>> m_actions;
    std::map<uint64_t, std::vector<Barb>> m_barbs;
    std::map<uint64_t, std::vector<Item>> m_marks, m_tides, m_waves;
    std::map<uint64_t, std::vector<std::vector<uint8_t>>> m_posts, m_postActions;
    Friends m_friends;
    uint16_t m_nRefuse = 0;
    uint64_t m_nLastTime = 0;
};
