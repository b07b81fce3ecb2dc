// The photo side of the loopback peer: system pictures of elements (drawn stand-ins, a
// coloured disc per element, unless an upload replaced them), the names and signs uploaded
// with them, picture deletion, and the start-up picture (launch advert) of an issuer.
//
//   CPeerPhoto photos(peer);
//   photos.Seed({code});             // a drawn avatar for each account
//   photos.Set_Start_Photo(0);       // a drawn launch advert for every issuer
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "tests/peer/test_peer.h"

class CPeerPhoto {
public:
    explicit CPeerPhoto(CTestPeer& peer);
    CPeerPhoto(const CPeerPhoto&) = delete;
    CPeerPhoto& operator=(const CPeerPhoto&) = delete;

    // A drawn avatar (index 1) for each account code.
    void Seed(const std::vector<uint64_t>& accounts);
    // The launch advert under the issuer's code (0: for every issuer); version 1.
    void Set_Start_Photo(uint64_t issuer);
    // The picture the peer keeps under a photo code and size slot (0 thumb, 1 medium, 2
    // original), without its head; empty when none.
    std::vector<uint8_t> Picture(uint64_t photoCode, int slot);
    // The photo code under which an account's own picture, name and sign are kept.
    static uint64_t Avatar_Photo_Code(uint64_t account);
    // Told of every name an upload sets (photo code, name), so the side that lists names can
    // show the new one; called outside the lock.
    void Set_Name_Sink(std::function<void(uint64_t photoCode, const std::string& name)> sink);
    // A small PNG: a disc of a colour picked from `seed` on white.
    static std::vector<uint8_t> Drawn_Picture(uint64_t seed, int side);

private:
    struct Element {
        std::vector<uint8_t> sizes[3];
        std::string name, sign;
        uint32_t mark = 0;
    };
    PeerReply Get_System(const PeerRequest& r);
    PeerReply Set_System(const PeerRequest& r);
    PeerReply Set_Del(const PeerRequest& r);

    std::mutex m_lock;
    std::map<uint64_t, Element> m_photos;  // by photo code
    std::function<void(uint64_t, const std::string&)> m_nameSink;
    uint64_t m_nNext = 1;
};
