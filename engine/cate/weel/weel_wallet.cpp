// The wallet commands: the account record with its balance, passwords and gesture state, bank
// cards, money movements, the real-name check and its images. Passwords leave only as digests;
// the stored gesture digest and every secret stay out of answers and the log.
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "engine/cate/weel/weel_main.h"
#include "engine/gable/gable_wallet.h"
#include "engine/grive/grive_user.h"
#include "engine/main/engine_looper.h"
#include "engine/main/engine_packet.h"
#include "platform/base/crypto.h"
#include "share/drive/drive_crypto.h"
#include "share/drive/drive_log.h"

namespace {

constexpr uint32_t kFlag_Opened = 1u << 1;
constexpr uint32_t kFlag_Password = 1u << 2;
constexpr uint32_t kFlag_Gesture = 1u << 8;
constexpr uint32_t kFlag_Fresh = 1u << 13;
constexpr uint32_t kState_Shift = 3;
constexpr uint32_t kFailure_Shift = 9;
constexpr uint32_t kSlot_Shift = 14;
constexpr uint32_t kLocked_Failures = 5;
constexpr uint32_t kLock_From = 5;  // fewer failures than this carry no lock time

// Parts of the record an update writes.
enum : int {
    kPart_Entry = 0,
    kPart_Lock = 2,
    kPart_Gesture = 3,
    kPart_Balance = 4,
};

// Offsets of the account record's texts.
constexpr uint32_t kCheck_Text = 317;
constexpr uint32_t kCheck_Text_Size = 512;

const char* const kSlot_Names[3] = {"iczmFile", "icfmFile", "hczmFile"};

// Copies a text into a record field, cut to the field's width less its NUL.
void Put_Text(char* field, size_t width, const char* text) {
    std::memset(field, 0, width);
    if (!text) return;
    size_t n = strnlen(text, width - 1);
    std::memcpy(field, text, n);
}

void Put_Text_At(uint8_t* rec, uint32_t at, uint32_t width, const char* text) {
    Put_Text(reinterpret_cast<char*>(rec + at), width, text);
}

// The 32 upper-case hexadecimal digits of 16 digest bytes.
void Digest_Text(const unsigned char* digest, char out[33]) {
    static const char kHex[] = "0123456789ABCDEF";
    for (int i = 0; i < 16; ++i) {
        out[2 * i] = kHex[digest[i] >> 4];
        out[2 * i + 1] = kHex[digest[i] & 15];
    }
    out[32] = 0;
}

void Digest_Of(const char* text, char out[33]) {
    unsigned char digest[16];
    CTDCrypto crypto;
    crypto.MD5(text, static_cast<unsigned>(std::strlen(text)), digest);
    Digest_Text(digest, out);
    pf::secureZero(digest, sizeof digest);
}

// A business error of the payment server: a non-zero 0x1400.
bool Pay_Error(CEngRetPacket* ret) {
    return ret && ret->SeekInt(kTagPay_Error) != 0;
}

bool Pay_Ok(uint32_t status, CEngRetPacket* ret) {
    return status == 0 && !Pay_Error(ret);
}

// A card record from a card element; false when it names no card.
bool Card_From(CDriveTLV element, uint64_t owner, Cecord_Payment_BankCard& card) {
    std::memset(&card, 0, sizeof card);
    card.nOwner = owner;
    Put_Text(card.sNumber, sizeof card.sNumber, element.SeekString(kTagPay_Card_Number));
    // The bank name has 65 bytes; the rest of its field stays unused.
    Put_Text(card.s49, 65, element.SeekString(kTagPay_Bank_Name));
    Put_Text(card.s179, sizeof card.s179, element.SeekString(kTagPay_Bank_Number));
    Put_Text(card.s192, sizeof card.s192, element.SeekString(kTagPay_Branch_Number));
    Put_Text(card.s205, sizeof card.s205, element.SeekString(kTagPay_Bank_Mobile));
    Put_Text(card.s221, sizeof card.s221, element.SeekString(kTagPay_Holder));
    Put_Text(card.s286, sizeof card.s286, element.SeekString(kTagPay_Account_Type));
    Put_Text(card.s289, sizeof card.s289, element.SeekString(kTagPay_Account_Attr));
    pf::secureZero(element.GetBuf(), element.GetLen());
    return card.sNumber[0] != 0;
}

CDriveTLV Element_Of(const unsigned char* v, uint32_t len) {
    CDriveTLV t;
    if (v && len) t.SetData(v, len);
    return t;
}

}  // namespace

// The answer the client gets: the server's TLV without any password digest.
static void Take_Answer(CEngRspData& rsp, CEngRetPacket* ret) {
    if (ret && ret->GetLen()) rsp.SetData(ret->GetBuf(), ret->GetLen());
    rsp.DeleteTag(kTagPay_Password);
    rsp.DeleteTag(kTagPay_New_Password);
}

void CWeelMain::Pass_Through(uint32_t (CWeelServer::*ins)(const CEngRspHandler&)) {
    (this->*ins)([this](uint32_t status, CEngRetPacket* ret, void*) {
        if (status != kPay_Unreachable) Take_Answer(mRsp, ret);
        return mRsp;
    });
}

bool CWeelMain::Wallet_Local_Form(CDriveTLV& out) {
    GTDUser* user = m_pLooper->m_pUser;
    if (!user) return false;
    CDriveTLV form;
    if (!user->Get_Payment_AccountInfo(m_pLooper->Code(), &form)) return false;
    form.DeleteTag(kTagPay_Password);
    std::string all(reinterpret_cast<const char*>(out.GetBuf()), out.GetLen());
    all.append(reinterpret_cast<const char*>(form.GetBuf()), form.GetLen());
    out.SetData(all.data(), static_cast<uint32_t>(all.size()));
    pf::secureZero(all.data(), all.size());
    pf::secureZero(form.GetBuf(), form.GetLen());
    return true;
}

// Wallet entry.

void CWeelMain::Cmd_Payment_Entry() {
    mRsp.Reset();
    uint32_t source = mAsk.SeekInt(kTagWeel_Source);
    if (source == 0 || source > kSource_Fallback) return;
    if (source == kSource_Fallback) {
        CDriveTLV form;
        if (Wallet_Local_Form(form) && form.SeekInt(kTagWeel_Fresh)) {
            mRsp.Assign(form);
            pf::secureZero(form.GetBuf(), form.GetLen());
            return;
        }
        Cmd_Payment_Entry_Server();
        return;
    }
    By_Source(
        source, [this] { Wallet_Local_Form(mRsp); }, [this] { return Cmd_Payment_Entry_Server(); },
        [] { return true; });
}

uint32_t CWeelMain::Cmd_Payment_Entry_Server() {
    return Ins_Payment_Entry([this](uint32_t status, CEngRetPacket* ret, void*) {
        if (status == kPay_Unreachable) return mRsp;
        GTDUser* user = m_pLooper->m_pUser;
        if (Pay_Ok(status, ret) && user) {
            Cecord_Payment_AccountInfo rec;
            std::memset(&rec, 0, sizeof rec);
            rec.nCode = m_pLooper->Code();
            rec.nFlag = kFlag_Fresh;
            if (ret->SeekChar(kTagPay_Opened)) {
                rec.nFlag |= kFlag_Opened;
                if (ret->SeekChar(kTagPay_Has_Password) & 1) rec.nFlag |= kFlag_Password;
                if (ret->SeekChar(kTagPay_Gesture_On) & 1) rec.nFlag |= kFlag_Gesture;
                uint32_t len = 0;
                const unsigned char* d = ret->SeekData(kTagPay_Password, &len);
                if (d && len == 16) Digest_Text(d, rec.s829);
                Put_Text(rec.s300, sizeof rec.s300, ret->SeekString(kTagPay_Card_No));
                const char* phone = ret->SeekString(kTagPay_Phone);
                if (*phone) Put_Text(rec.s862, sizeof rec.s862, phone);
                rec.n16 = ret->SeekInt(kTagPay_Balance);
            }
            uint32_t len = 0;
            const unsigned char* v = ret->SeekData(kTagPay_Real_Name, &len);
            if (v) {
                CDriveTLV n = Element_Of(v, len);
                auto* raw = reinterpret_cast<uint8_t*>(&rec);
                Put_Text(rec.s24, sizeof rec.s24, n.SeekString(kTagPay_Legal_Name));
                Put_Text(rec.s125, sizeof rec.s125, n.SeekString(kTagPay_Cert_Type));
                Put_Text(rec.s128, sizeof rec.s128, n.SeekString(kTagPay_Cert_Number));
                Put_Text(rec.s161, sizeof rec.s161, n.SeekString(kTagPay_Cert_Expiry));
                Put_Text(rec.s178, sizeof rec.s178, n.SeekString(kTagPay_Address));
                Put_Text(rec.s279, sizeof rec.s279, n.SeekString(kTagPay_Profession));
                Put_Text_At(raw, kCheck_Text, kCheck_Text_Size, n.SeekString(kTagPay_Check_Text));
                rec.nFlag |= (n.SeekChar(kTagPay_Check_State) & 0x1Fu) << kState_Shift;
                pf::secureZero(n.GetBuf(), n.GetLen());
            }
            if (!user->Insert_Payment_AccountInfo(reinterpret_cast<const uint8_t*>(&rec)))
                TD_LOG("钱包基本信息存储失败！");
            pf::secureZero(&rec, sizeof rec);
        }
        Take_Answer(mRsp, ret);
        return mRsp;
    });
}

void CWeelMain::Cmd_Payment_FriendInfo() {
    Pass_Through(&CWeelServer::Ins_Payment_FriendInfo);
}

// Gesture password.

void CWeelMain::Cmd_Payment_SetGesturePasswd() {
    mRsp.Reset();
    uint32_t op = mAsk.SeekInt(kTagWeel_Kind);
    if (op == kGesture_None) return;
    Cmd_Payment_SetGesturePasswd_Server(op);
}

uint32_t CWeelMain::Cmd_Payment_SetGesturePasswd_Server(uint32_t op) {
    CEngAskData kept = mAsk;
    return Ins_Payment_SetGesturePasswd(
        [this, kept, op](uint32_t status, CEngRetPacket* ret, void*) mutable {
            if (status == kPay_Unreachable) {
                pf::secureZero(kept.GetBuf(), kept.GetLen());
                return mRsp;
            }
            GTDUser* user = m_pLooper->m_pUser;
            Gable_Payment_AccountInfo* table = user ? user->m_pAccountInfo : nullptr;
            uint64_t code = m_pLooper->Code();
            Cecord_Payment_AccountInfo rec;
            std::memset(&rec, 0, sizeof rec);
            rec.nCode = code;
            auto* raw = reinterpret_cast<const uint8_t*>(&rec);
            if (table && status == 0 && (op == kGesture_Set || op == kGesture_Validate)) {
                rec.nFlag = kFlag_Gesture;
                Digest_Of(kept.SeekString(kTagPay_Password), rec.s829);
                table->Update_AccountInfo(code, raw, kPart_Gesture);
            } else if (table && status == 0 && op == kGesture_Change) {
                rec.nFlag = kFlag_Gesture;
                Digest_Of(kept.SeekString(kTagPay_New_Password), rec.s829);
                table->Update_AccountInfo(code, raw, kPart_Gesture);
            } else if (table && status == 0 && op == kGesture_Off) {
                table->Delete_AccountInfo(code, 1);
            } else if (table && op == kGesture_Validate &&
                       (status == kPay_Gesture_Wrong || status == kPay_Gesture_Locked)) {
                uint32_t failures = kLocked_Failures;
                uint32_t lock = ret ? ret->SeekInt(kTagWeel_Time) : 0;
                if (status == kPay_Gesture_Wrong) {
                    failures = (ret ? ret->SeekInt(kTagWeel_More) : 0) & 7u;
                    if (failures < kLock_From) lock = 0;
                }
                rec.nFlag = failures << kFailure_Shift;
                rec.n20 = lock;
                table->Update_AccountInfo(code, raw, kPart_Lock);
            }
            pf::secureZero(&rec, sizeof rec);
            pf::secureZero(kept.GetBuf(), kept.GetLen());
            Take_Answer(mRsp, ret);
            return mRsp;
        });
}

// Bank cards.

void CWeelMain::Cmd_Payment_SignBankAcc() {
    uint32_t len = 0;
    const unsigned char* v = mAsk.SeekData(kTagPay_Bank_Card, &len);
    CDriveTLV element = Element_Of(v, len);
    Ins_Payment_SignBankAcc([this, element](uint32_t status, CEngRetPacket* ret, void*) mutable {
        if (status == kPay_Unreachable) return mRsp;
        Take_Answer(mRsp, ret);
        GTDUser* user = m_pLooper->m_pUser;
        if (Pay_Ok(status, ret) && user && element.GetLen()) {
            Cecord_Payment_BankCard card;
            if (Card_From(element, m_pLooper->Code(), card))
                user->Insert_Payment_BankCard(card.nOwner, 1u,
                                              reinterpret_cast<const uint8_t*>(&card));
            pf::secureZero(&card, sizeof card);
        }
        pf::secureZero(element.GetBuf(), element.GetLen());
        return mRsp;
    });
}

void CWeelMain::Cmd_Payment_UnSignBankAcc() {
    std::string number;
    uint32_t len = 0;
    const unsigned char* v = mAsk.SeekData(kTagPay_Bank_Card, &len);
    if (v) {
        CDriveTLV element = Element_Of(v, len);
        number = element.SeekString(kTagPay_Card_Number);
        pf::secureZero(element.GetBuf(), element.GetLen());
    }
    Ins_Payment_UnSignBankAcc([this, number](uint32_t status, CEngRetPacket* ret, void*) mutable {
        if (status == kPay_Unreachable) return mRsp;
        Take_Answer(mRsp, ret);
        GTDUser* user = m_pLooper->m_pUser;
        if (Pay_Ok(status, ret) && user && !number.empty())
            user->m_pBankCard->Delete_BankCard(m_pLooper->Code(), number.c_str());
        pf::secureZero(number.data(), number.size());
        return mRsp;
    });
}

void CWeelMain::Cmd_Payment_QuerySignBankAcct() {
    mRsp.Reset();
    uint32_t source = mAsk.SeekInt(kTagWeel_Source);
    if (source == 0 || source > kSource_Fallback) return;
    GTDUser* user = m_pLooper->m_pUser;
    uint32_t cards = 0;
    By_Source(
        source,
        [&] {
            if (user) cards = user->Select_Payment_BankCard(&mRsp);
        },
        [this] { return Cmd_Payment_QuerySignBankAcct_Server(); }, [&] { return cards > 0; });
}

// A successful card list is the whole set: cards it no longer names are dropped.
uint32_t CWeelMain::Cmd_Payment_QuerySignBankAcct_Server() {
    return Ins_Payment_QuerySignBankAcct([this](uint32_t status, CEngRetPacket* ret, void*) {
        if (status == kPay_Unreachable) return mRsp;
        GTDUser* user = m_pLooper->m_pUser;
        if (Pay_Ok(status, ret) && user) {
            uint64_t owner = m_pLooper->Code();
            std::set<std::string> listed;
            bool complete = true;
            for (int ok = ret->SeekTLV(kTagPay_Bank_Card); ok; ok = ret->NextTLV()) {
                uint32_t len = 0;
                const unsigned char* v = ret->GetData(&len);
                Cecord_Payment_BankCard card;
                if (Card_From(Element_Of(v, len), owner, card)) {
                    listed.insert(card.sNumber);
                    user->Insert_Payment_BankCard(owner, 1u,
                                                  reinterpret_cast<const uint8_t*>(&card));
                } else {
                    complete = false;
                }
                pf::secureZero(&card, sizeof card);
            }
            if (complete) {
                CDriveTLV stored;
                user->Select_Payment_BankCard(&stored);
                std::vector<std::string> gone;
                for (int ok = stored.SeekTLV(kTagPay_Bank_Card); ok; ok = stored.NextTLV()) {
                    uint32_t len = 0;
                    const unsigned char* v = stored.GetData(&len);
                    CDriveTLV e = Element_Of(v, len);
                    std::string number = e.SeekString(kTagPay_Card_Number);
                    if (!listed.count(number)) gone.push_back(number);
                    pf::secureZero(e.GetBuf(), e.GetLen());
                    pf::secureZero(number.data(), number.size());
                }
                for (auto& number : gone) {
                    user->m_pBankCard->Delete_BankCard(owner, number.c_str());
                    pf::secureZero(number.data(), number.size());
                }
                pf::secureZero(stored.GetBuf(), stored.GetLen());
            }
            for (auto& n : listed) pf::secureZero(const_cast<char*>(n.data()), n.size());
        }
        Take_Answer(mRsp, ret);
        return mRsp;
    });
}

// Money movements: a successful answer carries the server's new balance.

void CWeelMain::Cmd_Payment_Balance(uint32_t (CWeelServer::*ins)(const CEngRspHandler&)) {
    (this->*ins)([this](uint32_t status, CEngRetPacket* ret, void*) {
        if (status == kPay_Unreachable) return mRsp;
        GTDUser* user = m_pLooper->m_pUser;
        // An answer that names no balance leaves the stored one as it was.
        if (Pay_Ok(status, ret) && user && ret->SeekTLV(kTagPay_Balance)) {
            Cecord_Payment_AccountInfo rec;
            std::memset(&rec, 0, sizeof rec);
            rec.nCode = m_pLooper->Code();
            rec.n16 = ret->SeekInt(kTagPay_Balance);
            if (!user->m_pAccountInfo->Update_AccountInfo(
                    rec.nCode, reinterpret_cast<const uint8_t*>(&rec), kPart_Balance))
                TD_LOG("钱包基本信息存储失败！");
        }
        Take_Answer(mRsp, ret);
        return mRsp;
    });
}

// Real-name check and its images.

void CWeelMain::Cmd_Payment_RealName() {
    uint32_t len = 0;
    const unsigned char* v = mAsk.SeekData(kTagPay_Real_Name, &len);
    CDriveTLV element = Element_Of(v, len);
    Ins_Payment_RealName([this, element](uint32_t status, CEngRetPacket* ret, void*) mutable {
        if (status == kPay_Unreachable) {
            pf::secureZero(element.GetBuf(), element.GetLen());
            return mRsp;
        }
        GTDUser* user = m_pLooper->m_pUser;
        if (Pay_Ok(status, ret) && user && element.GetLen()) {
            Cecord_Payment_AccountInfo rec;
            std::memset(&rec, 0, sizeof rec);
            rec.nCode = m_pLooper->Code();
            Put_Text(rec.s24, sizeof rec.s24, element.SeekString(kTagPay_Legal_Name));
            Put_Text(rec.s125, sizeof rec.s125, element.SeekString(kTagPay_Cert_Type));
            Put_Text(rec.s128, sizeof rec.s128, element.SeekString(kTagPay_Cert_Number));
            Put_Text(rec.s161, sizeof rec.s161, element.SeekString(kTagPay_Cert_Expiry));
            Put_Text(rec.s178, sizeof rec.s178, element.SeekString(kTagPay_Address));
            if (!user->Insert_Payment_AccountInfo(reinterpret_cast<const uint8_t*>(&rec)))
                TD_LOG("钱包基本信息存储失败！");
            pf::secureZero(&rec, sizeof rec);
        }
        pf::secureZero(element.GetBuf(), element.GetLen());
        Take_Answer(mRsp, ret);
        return mRsp;
    });
}

void CWeelMain::Cmd_Payment_FileUpload() {
    std::string type = mAsk.SeekString(kTagPay_File_Type);
    uint32_t len = 0;
    const unsigned char* v = mAsk.SeekData(kTagPay_File, &len);
    std::string file = v ? std::string(reinterpret_cast<const char*>(v), len) : std::string();
    bool has = v != nullptr;
    Ins_Payment_FileUpload([this, type, file, has](uint32_t status, CEngRetPacket* ret, void*) {
        if (status == kPay_Unreachable) return mRsp;
        GTDUser* user = m_pLooper->m_pUser;
        if (Pay_Ok(status, ret) && user && has) {
            uint32_t slot = 0;
            for (uint32_t i = 0; i < 3; ++i)
                if (type == kSlot_Names[i]) slot = i + 1;
            Cecord_Payment_AccountInfo rec;
            std::memset(&rec, 0, sizeof rec);
            rec.nCode = m_pLooper->Code();
            rec.nFlag = slot << kSlot_Shift;
            if (!user->m_pAccountInfo->Set_Attach(rec.nCode, reinterpret_cast<const uint8_t*>(&rec),
                                                  file.data(), static_cast<uint32_t>(file.size())))
                TD_LOG("钱包基本信息存储失败！");
        }
        Take_Answer(mRsp, ret);
        return mRsp;
    });
}

void CWeelMain::Cmd_Payment_GetFile() {
    mRsp.Reset();
    uint32_t source = mAsk.SeekInt(kTagWeel_Source);
    if (source == 0 || source > kSource_Fallback) return;
    GTDUser* user = m_pLooper->m_pUser;
    Cecord_Payment_AccountInfo rec;
    std::memset(&rec, 0, sizeof rec);
    bool complete = user && user->m_pAccountInfo->Get_AccountInfo(m_pLooper->Code(),
                                                                  reinterpret_cast<uint8_t*>(&rec));
    for (auto& a : rec.aAttach) complete = complete && a[0] && a[1];
    auto local = [&] {
        if (!complete) return;
        for (uint32_t i = 0; i < 3; ++i) {
            user->m_pAccountInfo->Read_Pool(rec.aAttach[i][0], rec.aAttach[i][1],
                                            [&](const uint8_t* bytes, uint32_t n) {
                                                CDriveTLV t;
                                                t.AddString(kTagPay_File_Type, kSlot_Names[i]);
                                                t.AddTLV(kTagPay_File, bytes, n);
                                                mRsp.AddTLV(kTagWeel_Item, t.GetBuf(), t.GetLen());
                                            });
        }
    };
    By_Source(
        source, local, [this] { return Cmd_Payment_GetFile_Server(); }, [&] { return complete; });
    pf::secureZero(&rec, sizeof rec);
}

uint32_t CWeelMain::Cmd_Payment_GetFile_Server() {
    return Ins_Payment_GetFile([this](uint32_t status, CEngRetPacket* ret, void*) {
        if (status != kPay_Unreachable) Take_Answer(mRsp, ret);
        return mRsp;
    });
}
