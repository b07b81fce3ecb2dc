// The wallet's payment account record with its attachments, and the user's bank cards.
// Their strings (card numbers, payment texts) are kept encrypted with the per-device key.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "engine/gable/gable_table.h"

#pragma pack(push, 1)
struct Cecord_Payment_AccountInfo {
    uint64_t nCode;
    uint32_t nFlag;
    uint32_t nExtend;
    uint32_t n16;
    uint32_t n20;
    char s24[101];
    char s125[3];
    char s128[33];
    char s161[17];
    char s178[101];
    char s279[21];
    char s300[17];
    char s317[21];
    uint8_t a338[491];
    char s829[33];
    char s862[16];
    uint8_t a878[2];
    uint32_t aAttach[3][2];  // storage address, length
};
struct Cecord_Payment_BankCard {
    uint64_t nOwner;
    uint32_t nFlag;
    uint32_t nExtend;
    char sNumber[33];
    char s49[130];
    char s179[13];
    char s192[13];
    char s205[16];
    char s221[65];
    char s286[3];
    char s289[2];
    char s291[5];
};
#pragma pack(pop)
GABLE_SIZE(Cecord_Payment_AccountInfo, 904);
GABLE_AT(Cecord_Payment_AccountInfo, s300, 300);
GABLE_AT(Cecord_Payment_AccountInfo, a338, 338);
GABLE_AT(Cecord_Payment_AccountInfo, s829, 829);
GABLE_AT(Cecord_Payment_AccountInfo, aAttach, 880);
GABLE_SIZE(Cecord_Payment_BankCard, 296);
GABLE_AT(Cecord_Payment_BankCard, s221, 221);
GABLE_AT(Cecord_Payment_BankCard, s291, 291);

// Supplies the per-device key; without one no wallet secret is stored or read.
using Gable_Wallet_Key = std::function<bool(std::array<uint8_t, 16>&)>;
void Gable_Set_Wallet_Key(Gable_Wallet_Key fn);

class Gable_Payment_AccountInfo : public Gable_Table<Cecord_Payment_AccountInfo> {
public:
    Gable_Payment_AccountInfo(Drive_Cell* pCell, int nType) : Gable_Table(pCell, nType, 16, 0, 0) {
        m_bBodies = true;
    }
    int Get_AccountInfo_TLV(uint64_t nCode, CDriveTLV* pOut);
    int Get_AccountInfo(uint64_t nCode, uint8_t* pBuffer);
    int Update_AccountInfo(uint64_t nCode, const uint8_t* pRecord, int nPart);
    int Read_Pool(uint32_t nAddr, uint32_t nLen,
                  const std::function<void(const uint8_t*, uint32_t)>& callback);
    int Set_Attach(uint64_t nCode, const uint8_t* pDescriptor, const void* data, uint32_t nLen);
    int Delete_AccountInfo(uint64_t nCode, int nMode);

protected:
    void Release(Cecord_Payment_AccountInfo& r) override;

private:
    // The record of the code with its secrets decrypted into `out`; false when absent or
    // unreadable.
    bool Load_Plain(uint64_t nCode, Cecord_Payment_AccountInfo& out);
    // Encrypts `plain` into the current record and saves it.
    int Store_Plain(const Cecord_Payment_AccountInfo& plain);
};

class Gable_Payment_BankCard : public Gable_Table<Cecord_Payment_BankCard> {
public:
    Gable_Payment_BankCard(Drive_Cell* pCell, int nType) : Gable_Table(pCell, nType, 16, 0, 0) {}
    uint32_t Select_BankCard(uint64_t nOwner, CDriveTLV* pOut);
    int Insert_BankCard(uint64_t nOwner, uint32_t nFlag, const uint8_t* pCard);
    int Delete_BankCard(uint64_t nOwner, const char* pNumber);

private:
    // Walks the owner's cards, each decrypted; f answers true to stop on the card.
    template <class F>
    bool Find_Card(uint64_t nOwner, F f, Cecord_Payment_BankCard& plain);
};
