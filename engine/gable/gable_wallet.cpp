#include "engine/gable/gable_wallet.h"

#include <cstddef>
#include <cstring>
#include <mutex>
#include <vector>

#include "engine/bridge/TDEngineNames.h"
#include "platform/base/crypto.h"
#include "share/drive/drive_crypto.h"

namespace {

std::mutex g_keyLock;
Gable_Wallet_Key& keyFn() {
    static Gable_Wallet_Key fn;
    return fn;
}

// Secret regions: a keystream of AES blocks over (record key, region, block number) is
// XORed over them, so fixed-width fields keep their size and any length works.
bool Crypt(uint64_t nNonce, uint32_t nRegion, uint8_t* p, size_t n) {
    std::array<uint8_t, 16> key;
    {
        std::lock_guard<std::mutex> g(g_keyLock);
        std::array<uint8_t, 16> k{};
        if (!keyFn() || !keyFn()(k)) return false;
        std::memcpy(key.data(), k.data(), 16);
        pf::secureZero(k.data(), k.size());
    }
    bool bOk = true;
    CTDCrypto cipher;
    uint8_t in[16], ks[16];
    for (size_t off = 0, i = 0; off < n && bOk; off += 16, ++i) {
        std::memcpy(in, &nNonce, 8);
        std::memcpy(in + 8, &nRegion, 4);
        uint32_t nBlock = static_cast<uint32_t>(i);
        std::memcpy(in + 12, &nBlock, 4);
        bOk = cipher.Encrypt(in, ks, 16, key.data());
        for (size_t j = 0; j < 16 && off + j < n; ++j) p[off + j] ^= ks[j];
    }
    pf::secureZero(key.data(), key.size());
    pf::secureZero(ks, sizeof ks);
    return bOk;
}

constexpr size_t kAcc1 = offsetof(Cecord_Payment_AccountInfo, s24);
constexpr size_t kAcc1End = offsetof(Cecord_Payment_AccountInfo, a338);
constexpr size_t kAcc2 = offsetof(Cecord_Payment_AccountInfo, s829);
constexpr size_t kAcc2End = offsetof(Cecord_Payment_AccountInfo, a878);
constexpr size_t kCard = offsetof(Cecord_Payment_BankCard, sNumber);

bool Crypt_Account(Cecord_Payment_AccountInfo& r) {
    auto* p = reinterpret_cast<uint8_t*>(&r);
    return Crypt(r.nCode, 1, p + kAcc1, kAcc1End - kAcc1) &&
           Crypt(r.nCode, 2, p + kAcc2, kAcc2End - kAcc2);
}
// Cards of one owner share the key, so the card's own position in the walk cannot be
// the nonce; the region carries a fixed card tag instead.
bool Crypt_Card(Cecord_Payment_BankCard& r) {
    auto* p = reinterpret_cast<uint8_t*>(&r);
    return Crypt(r.nOwner, 3, p + kCard, sizeof r - kCard);
}

void Add_Str(CDriveTLV& t, uint16_t tag, const char* s, size_t n) {
    char buf[128];
    size_t len = Gable_Str_Len(s, n);
    std::memcpy(buf, s, len);
    buf[len] = 0;
    t.AddString(tag, buf);
    pf::secureZero(buf, sizeof buf);
}
#define ADD_STR(t, tag, field) Add_Str(t, tag, field, sizeof(field))

void Copy_Bits(uint32_t& to, uint32_t from, uint32_t mask) {
    to = (to & ~mask) | (from & mask);
}

}  // namespace

void Gable_Set_Wallet_Key(Gable_Wallet_Key fn) {
    std::lock_guard<std::mutex> g(g_keyLock);
    keyFn() = std::move(fn);
}

// Account record.

bool Gable_Payment_AccountInfo::Load_Plain(uint64_t nCode, Cecord_Payment_AccountInfo& out) {
    if (!Find_If(0, [&](const Cecord_Payment_AccountInfo& x) { return x.nCode == nCode; }))
        return false;
    out = Cur();
    if (!Crypt_Account(out)) {
        pf::secureZero(&out, sizeof out);
        return false;
    }
    return true;
}

int Gable_Payment_AccountInfo::Store_Plain(const Cecord_Payment_AccountInfo& plain) {
    Cecord_Payment_AccountInfo c = plain;
    if (!Crypt_Account(c)) return 0;
    Copy_Keeping_Head(c);
    Cur().nFlag |= 1u;
    pf::secureZero(&c, sizeof c);
    return Save(1, 0) ? 1 : 0;
}

int Gable_Payment_AccountInfo::Get_AccountInfo_TLV(uint64_t nCode, CDriveTLV* pOut) {
    Cecord_Payment_AccountInfo r;
    if (!pOut || !Load_Plain(nCode, r)) return 0;
    CDriveTLV& t = *pOut;
    t.AddChar(5122, (r.nFlag >> 1) & 1);
    t.AddChar(5123, (r.nFlag >> 2) & 1);
    ADD_STR(t, 5136, r.s300);
    ADD_STR(t, 5143, r.s862);
    t.AddInt(5145, r.n16);
    t.AddInt(_Tag_Flag, (r.nFlag >> 13) & 1);
    t.AddChar(_Tag_Flag, (r.nFlag >> 12) & 1);
    t.AddChar(5124, (r.nFlag >> 8) & 1);
    ADD_STR(t, 5137, r.s829);
    t.AddInt(_Tag_Count, (r.nFlag >> 9) & 7);
    t.AddInt(_Tag_Time, r.n20);
    CDriveTLV n;
    n.AddChar(5176, (r.nFlag >> 3) & 0x1F);
    ADD_STR(n, 5175, r.s317);
    ADD_STR(n, 5169, r.s24);
    ADD_STR(n, 5170, r.s125);
    ADD_STR(n, 5171, r.s128);
    ADD_STR(n, 5172, r.s161);
    ADD_STR(n, 5173, r.s178);
    ADD_STR(n, 5174, r.s279);
    t.AddTLV(5168, n.GetBuf(), n.GetLen());
    pf::secureZero(n.GetBuf(), n.GetLen());
    pf::secureZero(&r, sizeof r);
    return 1;
}

int Gable_Payment_AccountInfo::Get_AccountInfo(uint64_t nCode, uint8_t* pBuffer) {
    Cecord_Payment_AccountInfo r;
    if (!pBuffer || !Load_Plain(nCode, r)) return 0;
    std::memcpy(pBuffer, &r, sizeof r);
    pf::secureZero(&r, sizeof r);
    return 1;
}

int Gable_Payment_AccountInfo::Update_AccountInfo(uint64_t nCode, const uint8_t* pRecord,
                                                  int nPart) {
    if (!pRecord) return 0;
    Cecord_Payment_AccountInfo in, r;
    std::memcpy(&in, pRecord, sizeof in);
    if (!Load_Plain(nCode, r)) {
        if (Find_If(0, [&](const Cecord_Payment_AccountInfo& x) { return x.nCode == nCode; }))
            return 0;  // no key
        if (Append_Key(nCode) != 0) return 0;
        std::memset(&r, 0, sizeof r);
        r.nCode = nCode;
    }
    switch (nPart) {
        case 0:
            Copy_Bits(r.nFlag, in.nFlag,
                      (1u << 1) | (1u << 2) | (1u << 8) | (1u << 13) | (0x1Fu << 3));
            std::memcpy(r.s24, in.s24, kAcc1End - kAcc1);
            std::memcpy(r.s829, in.s829, sizeof r.s829 + sizeof r.s862);
            r.n16 = in.n16;
            break;
        case 1:
            std::memcpy(r.s862, in.s862, sizeof r.s862);
            break;
        case 2:
            Copy_Bits(r.nFlag, in.nFlag, 7u << 9);
            r.n20 = in.n20;
            break;
        case 3:
            Copy_Bits(r.nFlag, in.nFlag, 1u << 8);
            std::memcpy(r.s829, in.s829, sizeof r.s829);
            break;
        case 4:
            r.n16 = in.n16;
            break;
        case 5:
            Copy_Bits(r.nFlag, in.nFlag, 1u << 13);
            break;
        default:
            break;
    }
    int n = Store_Plain(r);
    pf::secureZero(&in, sizeof in);
    pf::secureZero(&r, sizeof r);
    return n ? 1 : 0;
}

int Gable_Payment_AccountInfo::Read_Pool(
    uint32_t nAddr, uint32_t nLen, const std::function<void(const uint8_t*, uint32_t)>& callback) {
    if (!callback) return 0;
    std::vector<uint8_t> buf(nLen);
    if (nLen && Cell()->Read_Pool(buf.data(), nAddr, nLen, 0) != nLen) return 0;
    callback(buf.data(), nLen);
    return 1;
}

int Gable_Payment_AccountInfo::Set_Attach(uint64_t nCode, const uint8_t* pDescriptor,
                                          const void* data, uint32_t nLen) {
    if (!pDescriptor) return 0;
    uint32_t w;
    std::memcpy(&w, pDescriptor + 8, 4);
    uint32_t nSlot = w >> 14;
    if (!Find_If(0, [&](const Cecord_Payment_AccountInfo& x) { return x.nCode == nCode; })) {
        if (Append_Key(nCode) != 0) return 0;
        std::memset(Record() + 16, 0, sizeof(Cecord_Payment_AccountInfo) - 16);
        Cur().nCode = nCode;
    }
    if (nSlot >= 1 && nSlot <= 3 && data && nLen) {
        uint32_t* a = Cur().aAttach[nSlot - 1];
        if (!Body_Save(a[0], a[1], data, nLen)) return 0;
    }
    Cur().nFlag |= 1u;
    Mark_Extend_Changed();
    Save(1, 0);
    return 1;
}

int Gable_Payment_AccountInfo::Delete_AccountInfo(uint64_t nCode, int nMode) {
    if (!nCode ||
        !Find_If(0, [&](const Cecord_Payment_AccountInfo& x) { return x.nCode == nCode; }))
        return 0;
    if (nMode == 1) {
        Cur().nFlag &= ~(1u << 8);
        // Clearing the secret field leaves it stored as the encryption of zeros.
        Cecord_Payment_AccountInfo r;
        if (!Load_Plain(nCode, r)) return 0;
        std::memset(r.s829, 0, sizeof r.s829);
        r.nFlag &= ~(1u << 8);
        int n = Store_Plain(r);
        pf::secureZero(&r, sizeof r);
        return n;
    }
    Erase();
    return 1;
}

void Gable_Payment_AccountInfo::Release(Cecord_Payment_AccountInfo& r) {
    Read_Extend();
    for (auto& a : r.aAttach)
        if (a[0] && a[1]) Body_Free(a[0], a[1]);
}

// Bank cards.

template <class F>
bool Gable_Payment_BankCard::Find_Card(uint64_t nOwner, F f, Cecord_Payment_BankCard& plain) {
    for (uint8_t* p = Seek_First(0); p; p = Seek_Next()) {
        if (Cur().nOwner != nOwner) continue;
        Read_Extend();
        plain = Cur();
        if (!Crypt_Card(plain)) return false;
        if (f(plain)) return true;
    }
    pf::secureZero(&plain, sizeof plain);
    return false;
}

uint32_t Gable_Payment_BankCard::Select_BankCard(uint64_t nOwner, CDriveTLV* pOut) {
    if (!nOwner || !pOut) return 0;
    uint32_t n = 0;
    Cecord_Payment_BankCard c;
    Find_Card(
        nOwner,
        [&](const Cecord_Payment_BankCard& r) {
            CDriveTLV t;
            ADD_STR(t, 5153, r.sNumber);
            ADD_STR(t, 5154, r.s179);
            ADD_STR(t, 5155, r.s192);
            ADD_STR(t, 5156, r.s221);
            ADD_STR(t, 5159, r.s291);
            ADD_STR(t, 5160, r.s205);
            ADD_STR(t, 5161, r.s49);
            ADD_STR(t, 5157, r.s286);
            ADD_STR(t, 5158, r.s289);
            if (pOut->AddTLV(5152, t.GetBuf(), t.GetLen())) ++n;
            pf::secureZero(t.GetBuf(), t.GetLen());
            return false;
        },
        c);
    pf::secureZero(&c, sizeof c);
    return n;
}

int Gable_Payment_BankCard::Insert_BankCard(uint64_t nOwner, uint32_t nFlag, const uint8_t* pCard) {
    if (!nOwner || !nFlag || !pCard) return 0;
    Cecord_Payment_BankCard in, c;
    std::memcpy(&in, pCard, sizeof in);
    size_t nNum = Gable_Str_Len(in.sNumber, sizeof in.sNumber);
    bool bFound = Find_Card(
        in.nOwner,
        [&](const Cecord_Payment_BankCard& r) {
            return Gable_Str_Len(r.sNumber, sizeof r.sNumber) == nNum &&
                   std::memcmp(r.sNumber, in.sNumber, nNum) == 0;
        },
        c);
    pf::secureZero(&c, sizeof c);
    if (!bFound && Append_Key(in.nOwner) != 0) return 0;
    if (!Crypt_Card(in)) {
        if (!bFound) Delete();
        return 0;
    }
    Copy_Keeping_Head(in);
    Cur().nFlag |= 1u;
    pf::secureZero(&in, sizeof in);
    Save(1, 0);
    return 1;
}

int Gable_Payment_BankCard::Delete_BankCard(uint64_t nOwner, const char* pNumber) {
    if (!nOwner || !pNumber) return 0;
    Cecord_Payment_BankCard c;
    size_t nNum = std::strlen(pNumber);
    bool bFound = Find_Card(
        nOwner,
        [&](const Cecord_Payment_BankCard& r) {
            return Gable_Str_Len(r.sNumber, sizeof r.sNumber) == nNum &&
                   std::memcmp(r.sNumber, pNumber, nNum) == 0;
        },
        c);
    pf::secureZero(&c, sizeof c);
    if (!bFound) return 0;
    Delete();
    return 1;
}
