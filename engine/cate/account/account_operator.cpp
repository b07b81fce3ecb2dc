// Operator services: account numbers and free products, step uploads, work
// roles, unlocking, private data, app versions with their download location,
// the fish-number maps, and certificate and land permit allocations.
#include <string.h>

#include <cstring>

#include "engine/cate/account/account_session.h"
#include "engine/cate/account/account_step.h"
#include "engine/cate/account/account_table.h"
#include "engine/cate/account/account_tlv.h"
#include "engine/grive/grive_public.h"
#include "engine/grive/grive_shared.h"
#include "engine/main/engine_code.h"
#include "engine/main/engine_looper.h"
#include "share/drive/drive_clock.h"
#include "share/drive/drive_crypto.h"

namespace {

constexpr uint32_t _Ins_Operator_Ins_Tidemar = 0x41b0087;
constexpr uint32_t _Ins_Operator_Ins_CreateProduct = 0x31b008b;
constexpr uint32_t _Ins_Operator_Ins_Roads = 0x41b0090;
constexpr uint32_t _Ins_Operator_Ins_Add = 0x41b0085;
constexpr uint32_t _Ins_Operator_Ins_Del = 0x41b0086;
constexpr uint32_t _Ins_Operator_Ins_UnLock = 0x31b0092;
constexpr uint32_t _Ins_Operator_Ins_PlayerSecret = 0x11b0093;
constexpr uint32_t _Ins_Operator_Ins_SetVersion = 0x31b0097;
constexpr uint32_t _Ins_Operator_Ins_GetVersion = 0x11b0098;
constexpr uint32_t _Ins_Operator_Ins_SetUrl = 0x31b0099;
constexpr uint32_t _Ins_Operator_Ins_GetUrl = 0x11b009a;
constexpr uint32_t _Ins_Operator_Ins_AddOperatorRole = 0x31b009c;
constexpr uint32_t _Ins_Control_License_Allocate = 0x3050001;
constexpr uint32_t _Ins_Control_License_Square = 0x3050002;
constexpr uint32_t _Ins_Control_License_GetList = 0x3050003;

constexpr uint8_t kVersionMaps = 2;  // request type of the fish-number map download
constexpr uint32_t kVersionSize = 24;
constexpr uint32_t kSettingMapTime = 8;  // public setting: when the maps were last downloaded
constexpr uint32_t kEventRedDot = 104;
constexpr uint32_t kRedDotNewVersion = 8233;

// Stores a value of consecutive 8-byte entries as indexes 0, 1, ... of a map.
void Store_Map(GTDPublic* pub, CDriveTLV& ret, uint16_t tag, int selector) {
    uint32_t len = 0;
    const unsigned char* v = Acct_Value(ret, tag, &len);
    for (uint32_t j = 0; v && (j + 1) * 8 <= len; ++j) {
        uint64_t e;
        std::memcpy(&e, v + j * 8, 8);
        pub->Insert_FishNum_Map(j, e, selector);
    }
}

constexpr Account_Bind kOperator[] = {
    {0x132, nullptr, &CAccountMain::Cmd_Operator_Ins_Tidemar,
     &CAccountServer::Ins_Operator_Ins_Tidemar},
    {0x133, &CAccountMain::Cmd_Operator_Ins_CreateProduct, nullptr,
     &CAccountServer::Ins_Operator_Ins_CreateProduct},
    {0x134, nullptr, &CAccountMain::Cmd_Operator_Ins_Roads,
     &CAccountServer::Ins_Operator_Ins_Roads},
    {0x135, nullptr, nullptr, &CAccountServer::Ins_Operator_Ins_Add},
    {0x136, nullptr, nullptr, &CAccountServer::Ins_Operator_Ins_Del},
    {0x137, nullptr, nullptr, &CAccountServer::Ins_Operator_Ins_UnLock},
    {0x138, nullptr, nullptr, &CAccountServer::Ins_Operator_Ins_PlayerSecret},
    {0x13A, nullptr, nullptr, &CAccountServer::Ins_Operator_Ins_SetVersion},
    {0x13B, nullptr, &CAccountMain::Cmd_Operator_Ins_GetVersion,
     &CAccountServer::Ins_Operator_Ins_GetVersion},
    {0x13C, nullptr, nullptr, &CAccountServer::Ins_Operator_Ins_SetUrl},
    {0x13D, &CAccountMain::Cmd_Operator_Ins_GetUrl, nullptr,
     &CAccountServer::Ins_Operator_Ins_GetUrl},
    {0x140, nullptr, nullptr, &CAccountServer::Ins_Operator_Ins_AddOperatorRole},
    {0x142, &CAccountMain::Cmd_Control_License_Allocate, nullptr,
     &CAccountServer::Ins_Control_License_Allocate},
    {0x143, nullptr, nullptr, &CAccountServer::Ins_Control_License_Square},
    {0x144, nullptr, nullptr, &CAccountServer::Ins_Control_License_GetList},
};

}  // namespace

const Account_Family g_acctOperator = Account_Rows(kOperator);

// ---- builders ----

void CAccountServer::Ins_Operator_Ins_Tidemar(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Operator_Ins_Tidemar);
    m_pAsk->Set_Param(mAsk.SeekInt(739));
    m_pAsk->AddString(3, mAsk.SeekString(3));
    m_pAsk->AddString(256, mAsk.SeekString(256));
    m_pAsk->AddLargeInt(48, mAsk.SeekLargeInt(48));
    m_pAsk->AddChar(692, mAsk.SeekChar(692));
    m_pAsk->AddChar(662, mAsk.SeekChar(662));
    const char* password = mAsk.SeekString(125);
    uint8_t digest[16];
    CTDCrypto crypto;
    crypto.MD5(password, static_cast<unsigned>(std::strlen(password)), digest);
    m_pAsk->AddTLV(125, digest, sizeof digest);
    explicit_bzero(digest, sizeof digest);
    Send_Ask(true, nullptr, Step(step, Status_Only()));
}

void CAccountServer::Ins_Operator_Ins_CreateProduct(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Operator_Ins_CreateProduct);
    m_pAsk->Set_Code(mAsk.SeekLargeInt(48));
    m_pAsk->AddString(3, mAsk.SeekString(3));
    m_pAsk->AddString(256, mAsk.SeekString(256));
    m_pAsk->AddInt(706, mAsk.SeekInt(706));
    m_pAsk->AddChar(692, mAsk.SeekChar(692));
    Send_Ask(true, nullptr, Step(step, Status_Only()));
}

void CAccountServer::Ins_Operator_Ins_Roads(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Operator_Ins_Roads);
    m_pAsk->AddInt(669, mAsk.SeekInt(706));
    m_pAsk->AddChar(660, mAsk.SeekChar(660));
    Send_Ask(true, nullptr, Step(step, Status_Only()));
}

void CAccountServer::Ins_Operator_Ins_Add(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Operator_Ins_Add);
    m_pAsk->Set_Code(mAsk.SeekLargeInt(48));
    m_pAsk->AddInt(714, mAsk.SeekInt(714));
    m_pAsk->AddInt(656, mAsk.SeekInt(656));
    m_pAsk->AddLargeInt(48, mAsk.SeekLargeInt(48));
    m_pAsk->AddLargeInt(51, mAsk.SeekLargeInt(51));
    m_pAsk->AddString(256, mAsk.SeekString(256));
    m_pAsk->AddString(662, mAsk.SeekString(662));
    Send_Ask(true, nullptr, Step(step, Status_Only()));
}

void CAccountServer::Ins_Operator_Ins_Del(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Operator_Ins_Del);
    m_pAsk->Set_Code(mAsk.SeekLargeInt(48));
    m_pAsk->AddInt(714, mAsk.SeekInt(714));
    m_pAsk->AddLargeInt(48, mAsk.SeekLargeInt(48));
    m_pAsk->AddLargeInt(51, mAsk.SeekLargeInt(51));
    Send_Ask(true, nullptr, Step(step, Status_Only()));
}

void CAccountServer::Ins_Operator_Ins_UnLock(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Operator_Ins_UnLock);
    m_pAsk->Set_Code(mAsk.SeekLargeInt(48));
    Send_Ask(true, nullptr, Step(step, Status_Only()));
}

void CAccountServer::Ins_Operator_Ins_PlayerSecret(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Operator_Ins_PlayerSecret);
    m_pAsk->Set_Code(mAsk.SeekLargeInt(48));
    m_pAsk->Set_Param(mAsk.SeekInt(739));
    CAccountServer* m = this;
    Send_Ask(true, nullptr, [m, step](uint32_t st, CEngRetPacket* ret, void* user) {
        m->mRsp.Reset();
        m->mRsp.m_nStatus = st;
        if (step) return step(st, ret, user);
        if (st == 0 && ret) {
            Acct_Copy_First(*ret, 4, m->mRsp);
            if (ret->SeekTLV(660)) m->mRsp.AddChar(660, ret->GetChar());
        }
        return m->mRsp;
    });
}

void CAccountServer::Ins_Operator_Ins_SetVersion(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Operator_Ins_SetVersion);
    m_pAsk->Set_Code(mAsk.SeekLargeInt(48));
    Acct_Copy_First(mAsk, 663, *m_pAsk);
    Send_Ask(true, nullptr, Step(step, Status_Only()));
}

void CAccountServer::Ins_Operator_Ins_GetVersion(const CEngRspHandler& step) {
    uint8_t type = mAsk.SeekChar(662);
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Operator_Ins_GetVersion);
    m_pAsk->Set_Param(type);
    m_pAsk->AddInt(651, mAsk.SeekInt(651));
    m_pAsk->AddLargeInt(815, mAsk.SeekLargeInt(815));
    Send_Ask(type != kVersionMaps, nullptr, Step(step));
}

void CAccountServer::Ins_Operator_Ins_SetUrl(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Operator_Ins_SetUrl);
    m_pAsk->Set_Code(mAsk.SeekLargeInt(48));
    m_pAsk->AddInt(663, mAsk.SeekInt(663));
    m_pAsk->AddInt(662, mAsk.SeekInt(662));
    m_pAsk->AddLargeInt(815, mAsk.SeekLargeInt(815));
    m_pAsk->AddInt(710, mAsk.SeekInt(710));
    m_pAsk->AddString(266, mAsk.SeekString(266));
    m_pAsk->AddString(658, mAsk.SeekString(658));
    Send_Ask(true, nullptr, Step(step, Status_Only()));
}

void CAccountServer::Ins_Operator_Ins_GetUrl(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Operator_Ins_GetUrl);
    m_pAsk->AddInt(663, mAsk.SeekInt(663));
    m_pAsk->AddLargeInt(815, mAsk.SeekLargeInt(815));
    m_pAsk->AddInt(662, mAsk.SeekInt(662));
    Send_Ask(true, nullptr, Step(step));
}

void CAccountServer::Ins_Operator_Ins_AddOperatorRole(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Operator_Ins_AddOperatorRole);
    m_pAsk->Set_Code(mAsk.SeekLargeInt(48));
    m_pAsk->Set_Param(mAsk.SeekInt(739));
    m_pAsk->AddLargeInt(5, mAsk.SeekLargeInt(5));
    m_pAsk->AddLargeInt(55, mAsk.SeekLargeInt(55));
    m_pAsk->AddLargeInt(48, mAsk.SeekLargeInt(56));
    m_pAsk->AddString(256, mAsk.SeekString(256));
    Send_Ask(true, nullptr, Step(step, Status_Only()));
}

void CAccountServer::Ins_Control_License_Allocate(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Control_License_Allocate);
    m_pAsk->Set_Code(Acct_Server_Code(kAcctSystemServer));
    m_pAsk->AddChar(692, mAsk.SeekChar(692));
    m_pAsk->AddChar(707, mAsk.SeekChar(707));
    m_pAsk->AddLargeInt(51, mAsk.SeekLargeInt(51));
    m_pAsk->AddInt(669, mAsk.SeekInt(669));
    m_pAsk->AddInt(656, mAsk.SeekInt(656));
    m_pAsk->AddChar(662, mAsk.SeekChar(662));
    m_pAsk->AddLargeInt(815, mAsk.SeekLargeInt(815));
    Send_Ask(true, nullptr, Step(step, Status_Only()));
}

void CAccountServer::Ins_Control_License_Square(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Control_License_Square);
    m_pAsk->Set_Code(Acct_Server_Code(kAcctSystemServer));
    m_pAsk->AddLargeInt(51, mAsk.SeekLargeInt(51));
    m_pAsk->AddInt(669, mAsk.SeekInt(669));
    Send_Ask(true, nullptr, Step(step, Status_Only()));
}

void CAccountServer::Ins_Control_License_GetList(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Control_License_GetList);
    m_pAsk->Set_Code(Acct_Server_Code(kAcctSystemServer));
    m_pAsk->AddInt(647, mAsk.SeekInt(647));
    m_pAsk->AddInt(706, mAsk.SeekInt(706));
    for (uint16_t tag : {uint16_t(48), uint16_t(51), uint16_t(657)})
        if (mAsk.SeekTLV(tag)) m_pAsk->AddLargeInt(tag, mAsk.GetLargeInt());
    for (uint16_t tag : {uint16_t(692), uint16_t(707), uint16_t(660)})
        if (mAsk.SeekTLV(tag)) m_pAsk->AddChar(tag, mAsk.GetChar());
    for (uint16_t tag : {uint16_t(670), uint16_t(671)})
        if (mAsk.SeekTLV(tag)) m_pAsk->AddInt(tag, mAsk.GetInt());
    if (mAsk.SeekTLV(682)) m_pAsk->AddChar(682, mAsk.GetChar());
    Send_Ask(false, nullptr, Step(step, Body_If_Ok()));
}

// ---- handlers ----

void CAccountMain::Cmd_Operator_Ins_Tidemar(const CEngRspHandler& step) {
    Ins_Operator_Ins_Tidemar(step ? step : Acct_Pass(this));
    // The arguments held the account's password; only its digest went out.
    Account_Wipe(mAsk);
    Account_Wipe_Command(Looper());
}
void CAccountMain::Cmd_Operator_Ins_CreateProduct() {
    Ins_Operator_Ins_CreateProduct(Acct_Pass(this));
}
void CAccountMain::Cmd_Operator_Ins_Roads(const CEngRspHandler& step) {
    Ins_Operator_Ins_Roads(step ? step : Acct_Pass(this));
}
void CAccountMain::Cmd_Control_License_Allocate() {
    Ins_Control_License_Allocate(Acct_Pass(this));
}

void CAccountMain::Cmd_Operator_Ins_GetUrl() {
    CAccountMain* m = this;
    Ins_Operator_Ins_GetUrl([m](uint32_t st, CEngRetPacket* ret, void*) {
        if (st == 0 && ret) {
            Acct_Copy_First(*ret, 266, m->mRsp);
            Acct_Copy_First(*ret, 658, m->mRsp);
            if (ret->SeekTLV(710)) m->mRsp.AddInt(710, ret->GetInt());
        }
        return m->mRsp;
    });
}

void CAccountMain::Cmd_Operator_Ins_GetVersion(const CEngRspHandler& step) {
    uint32_t current = mAsk.SeekInt(663);
    uint8_t type = mAsk.SeekChar(662);
    uint32_t index = mAsk.SeekInt(706);
    CAccountMain* m = this;
    Ins_Operator_Ins_GetVersion(
        [m, step, current, type, index](uint32_t st, CEngRetPacket* ret, void* user) {
            if (st == 0 && ret) {
                if (type == kVersionMaps) {
                    if (GTDPublic* pub = GTD_Public()) {
                        Store_Map(pub, *ret, 696, 0);
                        Store_Map(pub, *ret, 697, 1);
                        uint8_t first[8];
                        uint64_t e;
                        if (Acct_Field(*ret, 737, first, sizeof first)) {
                            std::memcpy(&e, first, 8);
                            pub->Insert_FishNum_Map(index, e, 0);
                        }
                        uint64_t now = Drive_Now_Sec();
                        pub->Set_Setting(kSettingMapTime, 0, &now, sizeof now);
                    }
                } else {
                    uint8_t version[kVersionSize];
                    if (Acct_Field(*ret, 663, version, sizeof version)) {
                        uint32_t now;
                        std::memcpy(&now, version + 4, 4);
                        if (now != current) {
                            m->mRsp.AddTLV(663, version, sizeof version);
                            CDriveTLV dot;
                            dot.AddLargeInt(35080, 1);
                            dot.AddInt(35079, kRedDotNewVersion);
                            m->Looper()->Msg_Notify(kEventRedDot, &dot);
                        }
                    }
                }
            }
            if (step) return step(st, ret, user);
            return m->mRsp;
        });
}
