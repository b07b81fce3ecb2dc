// The player side of the loopback peer: each account's profile (personal data, account
// number, region, phone), its settings switches with the account-protection switch, its roles
// at merchants and companies, its licences, and its omen ranking with the likes it got. State is
// per account and kept in memory.
//
//   CPeerPlayer players(peer);
//   players.Seed({code1, code2});  // profiles, a role and a licence for each
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "tests/peer/test_peer.h"

class CPeerPlayer {
public:
    struct Profile {
        uint32_t nBirthday = 0;
        uint32_t nGender = 0, nZodiac = 0, nHoroscope = 0, nSurname = 0;
        std::string strAccount;
        uint32_t nRegister = 0;
        uint64_t nRegion = 0;
        std::string strPhone;
        std::array<uint8_t, 56> step{};
        uint8_t bSafe = 0;
        uint8_t bAllowByPhone = 0, bPhoneBook = 0;
        std::vector<std::string> roles;     // 32-byte wire records
        std::vector<std::string> licences;  // 64-byte records
        uint32_t nRoadToday = 0;            // the walking ranking's count today
        uint32_t nLikes = 0;                // likes received on the omen ranking
    };

    explicit CPeerPlayer(CTestPeer& peer);
    CPeerPlayer(const CPeerPlayer&) = delete;
    CPeerPlayer& operator=(const CPeerPlayer&) = delete;

    // Gives each account a profile, a merchant role and a licence.
    void Seed(const std::vector<uint64_t>& accounts);
    void Set_Profile(uint64_t code, const Profile& p);
    Profile Get_Profile(uint64_t code);
    // Another side of the peer answers one part (a bit of the parameter word) of the player
    // information, e.g. the work side the account's companies.
    using Info_Part = std::function<void(uint64_t account, CDriveTLV& body)>;
    void Set_Info_Part(uint32_t part, Info_Part fill);

private:
    PeerReply Get_Info(const PeerRequest& r);
    PeerReply Set_Info(const PeerRequest& r);
    PeerReply Public(const PeerRequest& r);
    PeerReply Operator_SetInfo(const PeerRequest& r);
    PeerReply Roles(const PeerRequest& r);
    PeerReply Licences(const PeerRequest& r);
    PeerReply Set_Step(const PeerRequest& r);
    PeerReply Get_Step(const PeerRequest& r);
    PeerReply Phone_Switch(const PeerRequest& r, bool allowByPhone);
    PeerReply Omen_Rank(const PeerRequest& r);
    PeerReply Omen_Up(const PeerRequest& r);

    std::mutex m_lock;
    std::map<uint64_t, Profile> m_players;
    std::map<uint32_t, Info_Part> m_parts;
};
