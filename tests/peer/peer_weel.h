// The basket and wallet side of the loopback peer: per account a basket of fish with its bills
// and settlement figures, a fish tank of visiting fish, and a wallet with its balance, payment and
// gesture passwords, bank cards, real-name data and trades. Money moves between the seeded wallets
// on both sides.
//
//   CPeerWeel weel(peer);
//   weel.Seed_Wallet(velto, 100000, "147258", "6222020000000001");
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/peer/test_peer.h"

class CPeerWeel {
public:
    struct Card {
        std::string number, bank, bankNo, branchNo, holder, mobile, type, attr;
    };
    struct Trade {
        std::string no, text, state, type;
        uint32_t time = 0;
        int64_t amount = 0;
        uint64_t other = 0;
    };
    // The SMS code every verification answers with.
    static constexpr const char* kSmsCode = "904817";
    static constexpr const char* kSmsSerial = "SMS0001";

    explicit CPeerWeel(CTestPeer& peer);
    CPeerWeel(const CPeerWeel&) = delete;
    CPeerWeel& operator=(const CPeerWeel&) = delete;

    // An opened wallet with a balance (fen), a payment password (none when empty), one bound
    // card and an approved real name.
    void Seed_Wallet(uint64_t account, uint32_t balance, const std::string& password,
                     const std::string& card, const std::string& realName = "持卡人");
    // Fish records (96 bytes each) in an account's basket.
    void Seed_Basket(uint64_t account, const std::vector<std::array<uint8_t, 96>>& fish);
    // Bills (64 bytes each) of an account.
    void Seed_Bills(uint64_t account, const std::vector<std::array<uint8_t, 64>>& bills);
    // A fish record of the given code and time.
    static std::array<uint8_t, 96> Fish(uint64_t code, uint32_t time);
    uint32_t Balance(uint64_t account);
    size_t Cards(uint64_t account);
    // Chain bits (32 bytes each; offset 12 is the time they changed) of an account's list kind.
    void Seed_Bits(uint64_t account, uint32_t kind,
                   const std::vector<std::array<uint8_t, 32>>& bits);
    // Bits one list page holds at most.
    void Set_Bit_Page(uint32_t n);
    // Fish codes of the gifts sent and not yet taken.
    std::vector<uint64_t> Gifts();
    // The server's time the basket list answers with.
    void Set_Time(uint32_t t);

    // The day's diary figures of an account: days since joining, today's harvest (g), fish in
    // the tank, whether one was born today, and up to four issuer and entity codes.
    struct Daily {
        uint32_t days = 0, harvest = 0, tank = 0;
        bool born = false;
        std::vector<uint64_t> issuers, entities;
    };
    void Seed_Daily(uint64_t account, const Daily& daily);

private:
    struct Wallet {
        bool opened = false;
        std::string password;  // MD5 digest, 16 bytes; empty = none
        std::string gesture;   // MD5 digest, 16 bytes; empty = off
        uint32_t failures = 0;
        uint32_t balance = 0;
        std::string cardNo, phone;
        std::string name, certType, certNo, certExpiry, address;
        std::vector<Card> cards;
        std::vector<Trade> trades;
        std::map<std::string, std::string> files;
    };
    struct Basket {
        std::vector<std::array<uint8_t, 96>> fish;
        std::vector<std::array<uint8_t, 64>> bills;
        std::array<uint8_t, 56> settle{};
    };

    PeerReply Entry(Wallet& w, const PeerRequest& r);
    PeerReply Friend_Info(const PeerRequest& r);
    PeerReply Set_Password(Wallet& w, const PeerRequest& r);
    PeerReply Forgot_Password(Wallet& w, const PeerRequest& r);
    PeerReply Order(Wallet& w, const PeerRequest& r);
    PeerReply Consume(Wallet& w, const PeerRequest& r);
    PeerReply Sms(Wallet& w, const PeerRequest& r);
    PeerReply Validate(Wallet& w, const PeerRequest& r);
    PeerReply Gesture(Wallet& w, const PeerRequest& r);
    PeerReply Sign(Wallet& w, const PeerRequest& r);
    PeerReply Unsign(Wallet& w, const PeerRequest& r);
    PeerReply Card_List(Wallet& w, const PeerRequest& r);
    PeerReply Banks(const PeerRequest& r);
    // Provinces (list kind "P"), or the cities of the province whose code is asked for.
    PeerReply Areas(const PeerRequest& r);
    PeerReply Recharge(Wallet& w, const PeerRequest& r);
    PeerReply To_Bank(Wallet& w, const PeerRequest& r);
    PeerReply Transfer(Wallet& w, const PeerRequest& r);
    PeerReply Trades(Wallet& w, const PeerRequest& r);
    PeerReply Trade_Detail(Wallet& w, const PeerRequest& r);
    PeerReply Real_Name(Wallet& w, const PeerRequest& r);
    PeerReply Upload(Wallet& w, const PeerRequest& r);
    PeerReply Files(Wallet& w, const PeerRequest& r);
    PeerReply Weel_List(const PeerRequest& r);
    PeerReply Harvest(const PeerRequest& r);
    PeerReply Settle(const PeerRequest& r);
    PeerReply Bills(const PeerRequest& r);
    PeerReply Send_Fish(const PeerRequest& r);
    PeerReply Knock_Fish(const PeerRequest& r);
    PeerReply Bit_List(const PeerRequest& r);
    PeerReply Tank_Send(const PeerRequest& r);
    PeerReply Tank_View(const PeerRequest& r);
    PeerReply Daily_View(const PeerRequest& r);

    template <size_t N>
    PeerReply Page(const std::vector<std::array<uint8_t, N>>& records, uint32_t timeAt,
                   uint16_t tag, uint32_t from, CDriveTLV& body, uint32_t limit);
    // A wallet request of an account whose check passed; null answers with the refusal.
    Wallet* Own(const PeerRequest& r, PeerReply& refusal);
    // The request's 0x1411 digest against the wallet's payment password.
    static bool Password_Ok(const Wallet& w, const PeerRequest& r);
    static PeerReply Error(uint16_t code, const char* text);
    void Add_Trade(Wallet& w, const char* text, int64_t amount, const char* type, uint64_t other);

    std::mutex m_lock;
    std::map<uint64_t, Wallet> m_wallets;
    // Fish orders by number: who ordered, for whom, how many shares of 100 g.
    struct FishOrder {
        uint64_t buyer = 0, receiver = 0;
        uint32_t shares = 0;
        bool paid = false;
    };
    std::map<uint64_t, FishOrder> m_orders;
    uint64_t m_nextOrder = 7001;
    std::map<uint64_t, Basket> m_baskets;
    std::map<uint64_t, uint64_t> m_gifts;  // fish code -> receiver, 0 = anyone
    std::set<uint64_t> m_giftMsgs;         // message codes of every gift sent
    uint32_t m_nGift = 0;
    std::map<std::pair<uint64_t, uint32_t>, std::vector<std::array<uint8_t, 32>>> m_bits;
    uint32_t m_nBitPage = 1000;
    std::map<uint64_t, std::vector<std::array<uint8_t, 32>>> m_tanks;  // owner -> visiting fish
    std::map<uint64_t, Daily> m_daily;
    uint64_t m_nTankFish = 0;
    uint32_t m_nTime = 1700000000;
    uint32_t m_nTrade = 0;
};
