// Operator services: account numbers and free products, step uploads, work
// roles, unlocking, private data, app versions with their download location,
// the fish-number maps, and certificate and land permit allocations.
#include <string.h>

#include <cstring>

#include "engine/bridge/TDEngineNames.h"
#include "engine/cate/account/account_session.h"
#include "engine/cate/account/account_step.h"
#include "engine/cate/account/account_table.h"
#include "engine/cate/account/account_tlv.h"
#include "engine/grive/grive_public.h"
#include "engine/grive/grive_shared.h"
#include "engine/main/engine_code.h"
#include "engine/main/engine_ins.h"
#include "engine/main/engine_looper.h"
#include "share/drive/drive_clock.h"
#include "share/drive/drive_crypto.h"

namespace {

constexpr uint8_t kVersionMaps = 2;  // request type of the fish-number map download
constexpr uint32_t kVersionSize = 24;
constexpr uint32_t kSettingMapTime = 8;  // public setting: when the maps were last downloaded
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
    {_Cmd_Operator_Ins_Tidemar, nullptr, &CAccountMain::Cmd_Operator_Ins_Tidemar,
     &CAccountServer::Ins_Operator_Ins_Tidemar},
    {_Cmd_Operator_Ins_CreateProduct, &CAccountMain::Cmd_Operator_Ins_CreateProduct, nullptr,
     &CAccountServer::Ins_Operator_Ins_CreateProduct},
    {_Cmd_Operator_Ins_Roads, nullptr, &CAccountMain::Cmd_Operator_Ins_Roads,
     &CAccountServer::Ins_Operator_Ins_Roads},
    {_Cmd_Operator_Ins_Add, nullptr, nullptr, &CAccountServer::Ins_Operator_Ins_Add},
    {_Cmd_Operator_Ins_Del, nullptr, nullptr, &CAccountServer::Ins_Operator_Ins_Del},
    {_Cmd_Operator_Ins_UnLock, nullptr, nullptr, &CAccountServer::Ins_Operator_Ins_UnLock},
    {_Cmd_Operator_Ins_PlayerSecret, nullptr, nullptr,
     &CAccountServer::Ins_Operator_Ins_PlayerSecret},
    {_Cmd_Operator_Ins_SetVersion, nullptr, nullptr, &CAccountServer::Ins_Operator_Ins_SetVersion},
    {_Cmd_Operator_Ins_GetVersion, nullptr, &CAccountMain::Cmd_Operator_Ins_GetVersion,
     &CAccountServer::Ins_Operator_Ins_GetVersion},
    {_Cmd_Operator_Ins_SetUrl, nullptr, nullptr, &CAccountServer::Ins_Operator_Ins_SetUrl},
    {_Cmd_Operator_Ins_GetUrl, &CAccountMain::Cmd_Operator_Ins_GetUrl, nullptr,
     &CAccountServer::Ins_Operator_Ins_GetUrl},
    {_Cmd_Operator_Ins_SystenAddOperatorRole, nullptr, nullptr,
     &CAccountServer::Ins_Operator_Ins_AddOperatorRole},
    {_Cmd_Control_License_Allocate, &CAccountMain::Cmd_Control_License_Allocate, nullptr,
     &CAccountServer::Ins_Control_License_Allocate},
    {_Cmd_Control_License_Square, nullptr, nullptr, &CAccountServer::Ins_Control_License_Square},
    {_Cmd_Control_License_GetList, nullptr, nullptr, &CAccountServer::Ins_Control_License_GetList},
};

}  // namespace

const Account_Family g_acctOperator = Account_Rows(kOperator);

// ---- builders ----

void CAccountServer::Ins_Operator_Ins_Tidemar(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Operator_Ins_Tidemar);
    m_pAsk->Set_Param(mAsk.SeekInt(_Tag_Mode));
    m_pAsk->AddString(_Tag_Name, mAsk.SeekString(_Tag_Name));
    m_pAsk->AddString(_Tag_NickName, mAsk.SeekString(_Tag_NickName));
    m_pAsk->AddLargeInt(_Tag_Code, mAsk.SeekLargeInt(_Tag_Code));
    m_pAsk->AddChar(_Tag_Kind, mAsk.SeekChar(_Tag_Kind));
    m_pAsk->AddChar(_Tag_Type, mAsk.SeekChar(_Tag_Type));
    const char* password = mAsk.SeekString(_Tag_Password);
    uint8_t digest[16];
    CTDCrypto crypto;
    crypto.MD5(password, static_cast<unsigned>(std::strlen(password)), digest);
    m_pAsk->AddTLV(_Tag_Password, digest, sizeof digest);
    explicit_bzero(digest, sizeof digest);
    Send_Ask(true, nullptr, Step(step, Status_Only()));
}

void CAccountServer::Ins_Operator_Ins_CreateProduct(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Operator_Ins_CreateProduct);
    m_pAsk->Set_Code(mAsk.SeekLargeInt(_Tag_Code));
    m_pAsk->AddString(_Tag_Name, mAsk.SeekString(_Tag_Name));
    m_pAsk->AddString(_Tag_NickName, mAsk.SeekString(_Tag_NickName));
    m_pAsk->AddInt(_Tag_Index, mAsk.SeekInt(_Tag_Index));
    m_pAsk->AddChar(_Tag_Kind, mAsk.SeekChar(_Tag_Kind));
    Send_Ask(true, nullptr, Step(step, Status_Only()));
}

void CAccountServer::Ins_Operator_Ins_Roads(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Operator_Ins_Roads);
    m_pAsk->AddInt(_Tag_Count, mAsk.SeekInt(_Tag_Index));
    m_pAsk->AddChar(_Tag_Flag, mAsk.SeekChar(_Tag_Flag));
    Send_Ask(true, nullptr, Step(step, Status_Only()));
}

void CAccountServer::Ins_Operator_Ins_Add(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Operator_Ins_Add);
    m_pAsk->Set_Code(mAsk.SeekLargeInt(_Tag_Code));
    m_pAsk->AddInt(_Tag_Role, mAsk.SeekInt(_Tag_Role));
    m_pAsk->AddInt(_Tag_Time, mAsk.SeekInt(_Tag_Time));
    m_pAsk->AddLargeInt(_Tag_Code, mAsk.SeekLargeInt(_Tag_Code));
    m_pAsk->AddLargeInt(_Tag_Player, mAsk.SeekLargeInt(_Tag_Player));
    m_pAsk->AddString(_Tag_NickName, mAsk.SeekString(_Tag_NickName));
    m_pAsk->AddString(_Tag_Type, mAsk.SeekString(_Tag_Type));
    Send_Ask(true, nullptr, Step(step, Status_Only()));
}

void CAccountServer::Ins_Operator_Ins_Del(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Operator_Ins_Del);
    m_pAsk->Set_Code(mAsk.SeekLargeInt(_Tag_Code));
    m_pAsk->AddInt(_Tag_Role, mAsk.SeekInt(_Tag_Role));
    m_pAsk->AddLargeInt(_Tag_Code, mAsk.SeekLargeInt(_Tag_Code));
    m_pAsk->AddLargeInt(_Tag_Player, mAsk.SeekLargeInt(_Tag_Player));
    Send_Ask(true, nullptr, Step(step, Status_Only()));
}

void CAccountServer::Ins_Operator_Ins_UnLock(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Operator_Ins_UnLock);
    m_pAsk->Set_Code(mAsk.SeekLargeInt(_Tag_Code));
    Send_Ask(true, nullptr, Step(step, Status_Only()));
}

void CAccountServer::Ins_Operator_Ins_PlayerSecret(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Operator_Ins_PlayerSecret);
    m_pAsk->Set_Code(mAsk.SeekLargeInt(_Tag_Code));
    m_pAsk->Set_Param(mAsk.SeekInt(_Tag_Mode));
    CAccountServer* m = this;
    Send_Ask(true, nullptr, [m, step](uint32_t st, CEngRetPacket* ret, void* user) {
        m->mRsp.Reset();
        m->mRsp.m_nStatus = st;
        if (step) return step(st, ret, user);
        if (st == 0 && ret) {
            Acct_Copy_First(*ret, _Tag_Phone, m->mRsp);
            if (ret->SeekTLV(_Tag_Flag)) m->mRsp.AddChar(_Tag_Flag, ret->GetChar());
        }
        return m->mRsp;
    });
}

void CAccountServer::Ins_Operator_Ins_SetVersion(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Operator_Ins_SetVersion);
    m_pAsk->Set_Code(mAsk.SeekLargeInt(_Tag_Code));
    Acct_Copy_First(mAsk, _Tag_Version, *m_pAsk);
    Send_Ask(true, nullptr, Step(step, Status_Only()));
}

void CAccountServer::Ins_Operator_Ins_GetVersion(const CEngRspHandler& step) {
    uint8_t type = mAsk.SeekChar(_Tag_Type);
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Operator_Ins_GetVersion);
    m_pAsk->Set_Param(type);
    m_pAsk->AddInt(_Tag_Data, mAsk.SeekInt(_Tag_Data));
    m_pAsk->AddLargeInt(_Tag_Issuer, mAsk.SeekLargeInt(_Tag_Issuer));
    Send_Ask(type != kVersionMaps, nullptr, Step(step));
}

void CAccountServer::Ins_Operator_Ins_SetUrl(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Operator_Ins_SetUrl);
    m_pAsk->Set_Code(mAsk.SeekLargeInt(_Tag_Code));
    m_pAsk->AddInt(_Tag_Version, mAsk.SeekInt(_Tag_Version));
    m_pAsk->AddInt(_Tag_Type, mAsk.SeekInt(_Tag_Type));
    m_pAsk->AddLargeInt(_Tag_Issuer, mAsk.SeekLargeInt(_Tag_Issuer));
    m_pAsk->AddInt(_Tag_Size, mAsk.SeekInt(_Tag_Size));
    m_pAsk->AddString(_Tag_Url, mAsk.SeekString(_Tag_Url));
    m_pAsk->AddString(_Tag_Text, mAsk.SeekString(_Tag_Text));
    Send_Ask(true, nullptr, Step(step, Status_Only()));
}

void CAccountServer::Ins_Operator_Ins_GetUrl(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Operator_Ins_GetUrl);
    m_pAsk->AddInt(_Tag_Version, mAsk.SeekInt(_Tag_Version));
    m_pAsk->AddLargeInt(_Tag_Issuer, mAsk.SeekLargeInt(_Tag_Issuer));
    m_pAsk->AddInt(_Tag_Type, mAsk.SeekInt(_Tag_Type));
    Send_Ask(true, nullptr, Step(step));
}

void CAccountServer::Ins_Operator_Ins_AddOperatorRole(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Operator_Ins_AddOperatorRole);
    m_pAsk->Set_Code(mAsk.SeekLargeInt(_Tag_Code));
    m_pAsk->Set_Param(mAsk.SeekInt(_Tag_Mode));
    m_pAsk->AddLargeInt(_Tag_Account, mAsk.SeekLargeInt(_Tag_Account));
    m_pAsk->AddLargeInt(_Tag_FriendCode, mAsk.SeekLargeInt(_Tag_FriendCode));
    m_pAsk->AddLargeInt(_Tag_Code, mAsk.SeekLargeInt(_Tag_Member));
    m_pAsk->AddString(_Tag_NickName, mAsk.SeekString(_Tag_NickName));
    Send_Ask(true, nullptr, Step(step, Status_Only()));
}

void CAccountServer::Ins_Control_License_Allocate(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Control_License_Allocate);
    m_pAsk->Set_Code(Acct_Server_Code(kAcctSystemServer));
    m_pAsk->AddChar(_Tag_Kind, mAsk.SeekChar(_Tag_Kind));
    m_pAsk->AddChar(_Tag_Level, mAsk.SeekChar(_Tag_Level));
    m_pAsk->AddLargeInt(_Tag_Player, mAsk.SeekLargeInt(_Tag_Player));
    m_pAsk->AddInt(_Tag_Count, mAsk.SeekInt(_Tag_Count));
    m_pAsk->AddInt(_Tag_Time, mAsk.SeekInt(_Tag_Time));
    m_pAsk->AddChar(_Tag_Type, mAsk.SeekChar(_Tag_Type));
    m_pAsk->AddLargeInt(_Tag_Issuer, mAsk.SeekLargeInt(_Tag_Issuer));
    Send_Ask(true, nullptr, Step(step, Status_Only()));
}

void CAccountServer::Ins_Control_License_Square(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Control_License_Square);
    m_pAsk->Set_Code(Acct_Server_Code(kAcctSystemServer));
    m_pAsk->AddLargeInt(_Tag_Player, mAsk.SeekLargeInt(_Tag_Player));
    m_pAsk->AddInt(_Tag_Count, mAsk.SeekInt(_Tag_Count));
    Send_Ask(true, nullptr, Step(step, Status_Only()));
}

void CAccountServer::Ins_Control_License_GetList(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Control_License_GetList);
    m_pAsk->Set_Code(Acct_Server_Code(kAcctSystemServer));
    m_pAsk->AddInt(_Tag_Start, mAsk.SeekInt(_Tag_Start));
    m_pAsk->AddInt(_Tag_Index, mAsk.SeekInt(_Tag_Index));
    for (uint16_t tag : {_Tag_Code, _Tag_Player, _Tag_Seal})
        if (mAsk.SeekTLV(tag)) m_pAsk->AddLargeInt(tag, mAsk.GetLargeInt());
    for (uint16_t tag : {_Tag_Kind, _Tag_Level, _Tag_Flag})
        if (mAsk.SeekTLV(tag)) m_pAsk->AddChar(tag, mAsk.GetChar());
    for (uint16_t tag : {_Tag_Begin, _Tag_End})
        if (mAsk.SeekTLV(tag)) m_pAsk->AddInt(tag, mAsk.GetInt());
    if (mAsk.SeekTLV(_Tag_Status)) m_pAsk->AddChar(_Tag_Status, mAsk.GetChar());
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
            Acct_Copy_First(*ret, _Tag_Url, m->mRsp);
            Acct_Copy_First(*ret, _Tag_Text, m->mRsp);
            if (ret->SeekTLV(_Tag_Size)) m->mRsp.AddInt(_Tag_Size, ret->GetInt());
        }
        return m->mRsp;
    });
}

void CAccountMain::Cmd_Operator_Ins_GetVersion(const CEngRspHandler& step) {
    uint32_t current = mAsk.SeekInt(_Tag_Version);
    uint8_t type = mAsk.SeekChar(_Tag_Type);
    uint32_t index = mAsk.SeekInt(_Tag_Index);
    CAccountMain* m = this;
    Ins_Operator_Ins_GetVersion(
        [m, step, current, type, index](uint32_t st, CEngRetPacket* ret, void* user) {
            if (st == 0 && ret) {
                if (type == kVersionMaps) {
                    if (GTDPublic* pub = GTD_Public()) {
                        Store_Map(pub, *ret, _Tag_P1, 0);
                        Store_Map(pub, *ret, _Tag_P2, 1);
                        uint8_t first[8];
                        uint64_t e;
                        if (Acct_Field(*ret, _Tag_P3, first, sizeof first)) {
                            std::memcpy(&e, first, 8);
                            pub->Insert_FishNum_Map(index, e, 0);
                        }
                        uint64_t now = Drive_Now_Sec();
                        pub->Set_Setting(kSettingMapTime, 0, &now, sizeof now);
                    }
                } else {
                    uint8_t version[kVersionSize];
                    if (Acct_Field(*ret, _Tag_Version, version, sizeof version)) {
                        uint32_t now;
                        std::memcpy(&now, version + 4, 4);
                        if (now != current) {
                            m->mRsp.AddTLV(_Tag_Version, version, sizeof version);
                            CDriveTLV dot;
                            dot.AddLargeInt(_Tag_Eg_Value, 1);
                            dot.AddInt(_Tag_Eg_Key, kRedDotNewVersion);
                            m->Looper()->Msg_Notify(kNotify_Setting, &dot);
                        }
                    }
                }
            }
            if (step) return step(st, ret, user);
            return m->mRsp;
        });
}
