// The account side of the loopback peer, in mirror image of the client: home
// lookups, server randoms and logins checked against the password digest it
// holds per account, guest registration and login, re-sync, logout,
// verification codes, registration and password changes. Wrong passwords are counted per
// account and day; the sixth locks the account for the day. Accounts are added
// with a name and a password, so a small program can seed a peer for the app:
//
//   CTestPeer peer;
//   peer.Start(8659);  // the engine's register_host / register_port point here
//   CPeerAccount::Secrets s;
//   Account_PreLogin_Key(s.preKey.data());
//   Account_Check_Block(s.checkBlock.data());
//   CPeerAccount accounts(peer, s, (5u << 7) | 1);
//   accounts.Add_Account("13800000001", "secret");
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "tests/peer/test_peer.h"

class CPeerAccount {
public:
    // What the peer shares with the client: the pre-login key and the login check block.
    struct Secrets {
        std::array<uint8_t, 16> preKey{};
        std::array<uint8_t, 16> checkBlock{};
    };
    struct Account {
        std::string name;
        uint64_t code = 0;
        std::array<uint8_t, 16> digest{};  // MD5 of the password
        std::vector<uint64_t> vice;
        bool guest = false;
        bool needsCode = false;  // logins answer 84 until one carries a verification code
        uint64_t family = 0, issuer = 0;
        uint8_t headByte = 0x5A;
        int logins = 0;
        int logouts = 0;
        // Wrong passwords on the day `failDay` (days since 1970 on the engine clock).
        int failures = 0;
        uint32_t failDay = 0;
        bool online = false;
        std::string device;  // guests: the device identifier
    };

    // Installs the account handlers on `peer`; accounts live on the server
    // `serverValue` (the server field of their codes), served by the peer itself.
    CPeerAccount(CTestPeer& peer, const Secrets& secrets, uint32_t serverValue);
    CPeerAccount(const CPeerAccount&) = delete;
    CPeerAccount& operator=(const CPeerAccount&) = delete;

    // A new account with that name and password; its code.
    uint64_t Add_Account(const std::string& name, const std::string& password);
    // Adds a vice account to `main`; the vice account's code.
    uint64_t Add_Vice(uint64_t main);
    void Set_Needs_Code(uint64_t code, bool needs);
    void Set_Family(uint64_t code, uint64_t family, uint64_t issuer);
    // The status re-sync requests get (default 0).
    void Set_SyncAck_Status(uint16_t status);

    // The last verification code "sent by SMS" for a name; empty when none.
    std::string Last_Code(const std::string& name);
    // Called with the name and the code each time a code is "sent by SMS" (under the peer's
    // lock: the observer must not call back into this object).
    void On_Code_Sent(std::function<void(const std::string& name, const std::string& code)> fn);
    Account Get(uint64_t code);
    uint64_t Code_Of(const std::string& name);
    // The keys of the code's last login.
    bool Keys(uint64_t code, std::array<uint8_t, 16>& keyA, std::array<uint8_t, 16>& keyB);

private:
    PeerReply Home(const PeerRequest& r);
    PeerReply Random(const PeerRequest& r);
    PeerReply Login(const PeerRequest& r);
    PeerReply Logout(const PeerRequest& r);
    PeerReply SyncAck(const PeerRequest& r);
    PeerReply Verify(const PeerRequest& r);
    PeerReply Register(const PeerRequest& r);
    PeerReply Query_Code(const PeerRequest& r);
    PeerReply Request_Code(const PeerRequest& r);
    PeerReply Forget_Password(const PeerRequest& r);
    PeerReply Select_Verify(const PeerRequest& r);
    PeerReply Set_Password(const PeerRequest& r);
    PeerReply Compare_Password(const PeerRequest& r);
    PeerReply Check_Code(const PeerRequest& r);
    PeerReply Guest_Register(const PeerRequest& r, bool create);

    // Pre-login bodies: check and decryption under the pre-login key; false when either fails.
    bool Open_PreLogin(const PeerRequest& r, CDriveTLV& body);
    uint64_t New_Code();
    std::string Issue_Code(const std::string& name);
    void Address_Record(CDriveTLV& body);
    Account* Find(uint64_t code);
    Account* Find_Name(const std::string& name);
    // AES_MD5(V)(MD5(V)): how a verification code travels.
    static std::array<uint8_t, 16> Code_Proof(const std::string& v);

    CTestPeer& m_peer;
    Secrets m_secrets;
    uint32_t m_nServer;
    std::mutex m_lock;
    std::map<uint64_t, Account> m_accounts;
    std::map<uint64_t, std::array<uint8_t, 16>> m_random;
    std::map<uint64_t, std::array<uint8_t, 32>> m_keys;
    std::map<std::string, std::string> m_codes;
    std::function<void(const std::string&, const std::string&)> m_onCode;
    uint32_t m_nNext = 1;
    uint32_t m_nCodeSerial = 0;
    uint16_t m_nSyncStatus = 0;
};
