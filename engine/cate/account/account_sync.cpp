// Account initialisation: the resource import after a first login on the
// device, the first synchronisation after every login, and the push filters.
#include <cstring>
#include <memory>

#include "engine/bridge/TDEngineNames.h"
#include "engine/cate/account/account_session.h"
#include "engine/cate/account/account_table.h"
#include "engine/cate/chain/chain_main.h"
#include "engine/cate/public/public_main.h"
#include "engine/gable/gable_wallet.h"
#include "engine/grive/grive_public.h"
#include "engine/grive/grive_shared.h"
#include "engine/grive/grive_user.h"
#include "engine/main/engine_looper.h"
#include "engine/main/engine_main.h"
#include "share/drive/drive_clock.h"
#include "share/drive/drive_log.h"

namespace {

constexpr uint64_t kSetCommonFishs = 11;
constexpr uint64_t kSetSurnames = 5;
constexpr uint64_t kSetVersion = 8;
constexpr uint32_t kHour = 3601;
constexpr uint32_t kWeek = 604800;

struct Progress {
    uint32_t total = 0;
    uint32_t done = 0;
};

constexpr Account_Bind kSync[] = {
    {_Cmd_Acct_Init, &CAccountMain::Cmd_Account_Init, nullptr, nullptr},
};

// 0x81 without a readable street list, 0x83 when it is older than a week, 0 otherwise.
uint8_t streetFlag(GTDPublic* pub) {
    uint8_t flag = 0x81;
    if (!pub) return flag;
    uint32_t now = Drive_Now_Sec();
    pub->Get_VariableSetting(1, [&](Cecord_Setting_Variable* rec, void*, int) {
        if (!rec) return;
        flag = now - rec->nTime > kWeek ? 0x83 : 0;
    });
    return flag;
}

}  // namespace

const Account_Family g_acctSync = Account_Rows(kSync);

void CAccountMain::Cmd_Account_Init() {
    GTDPublic* pub = GTD_Public();
    uint32_t version = g_nClientVersion;
    if (pub) pub->Set_Setting(acnt::kSetImport, 0, &version, 4);

    // A setting that was never written (or cannot be read) counts as 0.
    auto setting = [pub](uint64_t key) { return pub ? pub->Select_Setting(key) : 0; };
    auto* publicData = dynamic_cast<CPublicMain*>(Looper()->Get_Cate(0));
    auto* chain = dynamic_cast<CChainMain*>(Looper()->Get_Cate(_Cmd_Chain_Street_Check));
    const Account_Bind* versionBind = Account_Find_Bind(_Cmd_Operator_Ins_GetVersion);
    bool fishes = publicData && setting(kSetCommonFishs) == 0;
    bool surnames = publicData && setting(kSetSurnames) == 0;
    bool versionStep = setting(kSetVersion) != 0 && versionBind && versionBind->step;
    uint8_t street = chain ? streetFlag(pub) : 0;

    auto progress = std::make_shared<Progress>();
    progress->total = fishes + surnames + versionStep + (street != 0);
    if (progress->total == 0) {
        mRsp.Reset();
        mRsp.AddInt(_Tag_Status, 0);
        mRsp.AddInt(_Tag_Level, 100);
        return;
    }
    // Every step reports here once, through the answer of this command; the total is fixed
    // before the first step starts, so a step that reports at once cannot end the run.
    auto report = [this, progress](uint32_t code) -> CEngRspHandler {
        return [this, progress, code](uint32_t status, CEngRetPacket*, void*) {
            ++progress->done;
            mRsp.Reset();
            mRsp.AddInt(_Tag_Step_Cmd, code);
            mRsp.AddInt(_Tag_Status, status);
            mRsp.AddInt(_Tag_Level, progress->done * 100 / progress->total);
            mRsp.m_nStatus = progress->done >= progress->total ? 0 : kStatusLocal;
            return mRsp;
        };
    };
    // The steps of other modules take this command's serial, so their reports reach its caller.
    auto prepare = [this](CEngCate& cate, uint32_t cmd) {
        cate.mAsk.Reset();
        cate.mRsp.Reset();
        cate.mAsk.m_nCmd = cmd;
        cate.mAsk.m_nSerial = mAsk.m_nSerial;
    };
    if (fishes) {
        prepare(*publicData, _Cmd_Public_Down_CommonFishs);
        publicData->Cmd_Public_Down_CommonFishs(report(_Cmd_Public_Down_CommonFishs));
    }
    if (surnames) {
        prepare(*publicData, _Cmd_Public_Down_Surname_Name);
        publicData->Cmd_Public_Down_Surname_Name(report(_Cmd_Public_Down_Surname_Name));
    }
    if (versionStep) {
        mAsk.AddChar(_Tag_Type, 2);
        (this->*(versionBind->step))(report(_Cmd_Operator_Ins_GetVersion));
    }
    if (street) {
        prepare(*chain, _Cmd_Chain_Street_Check);
        chain->mAsk.AddChar(_Tag_Flag, street);
        chain->Cmd_Chain_Street_Check(report(_Cmd_Chain_Street_Check));
    }
    // Unless the steps have all reported already, an empty intermediate answer goes out now,
    // when the version step's request has not taken this command's answer over.
    if (progress->done < progress->total) {
        uint8_t post = mRsp.m_bPost;
        mRsp.Clear();
        mRsp.m_bPost = post;
        mRsp.m_nStatus = kStatusLocal;
    }
}

void Account_Own_Work(CAccountMain& m) {
    CEngLooper* l = m.Looper();
    GTDUser* user = l->m_pUser;
    if (user && m.mAsk.SeekTLV(_Tag_Family)) {
        uint64_t family = m.mAsk.SeekLargeInt(_Tag_Family);
        uint64_t issuer = m.mAsk.SeekLargeInt(_Tag_Issuer);
        user->Set_Setting(acnt::kSetFamily, 0, &family, 8);
        user->Set_Setting(acnt::kSetIssuer, 0, &issuer, 8);
    }
    if (m.mAsk.SeekTLV(acnt::kTagOwnRelate)) {
        l->m_nRelateMark = 0;
        uint64_t zero = 0;
        if (user) user->Set_Setting(acnt::kSetRelateMark, 0, &zero, 8);
    }
    if (m.mAsk.SeekChar(_Tag_P1)) m.Cmd_Account_Init_Player();
}

void CAccountMain::Cmd_Account_Init_Player() {
    CEngLooper* l = Looper();
    uint64_t code = l->Code();
    GTDUser* user = l->m_pUser;
    if (code == 0 || !user) return;
    uint32_t now = Drive_Now_Sec();
    auto due = [now](uint64_t stored) { return now - static_cast<uint32_t>(stored) >= kHour; };

    // The steps go to their modules as commands of this looper, so that each
    // module runs them on its own thread whenever it exists.
    if (due(user->Select_Setting(8195))) {
        CDriveTLV t;
        t.AddInt(_Tag_Mode, 6);
        t.AddInt(_Tag_Type, 0);
        t.AddLargeInt(_Tag_Account, code);
        l->Post_Cmd_TLV(_Cmd_Friend_List_Friend, &t);
    }
    uint64_t cubs = user->Select_Setting(8200);
    if (due(cubs)) {
        CDriveTLV t;
        t.AddInt(_Tag_Time, static_cast<uint32_t>(cubs));
        t.AddInt(_Tag_Part, 6);
        t.AddLargeInt(_Tag_Account, code);
        t.AddInt(_Tag_Get_Type, 2);
        t.AddInt(_Tag_Limit, 100);
        l->Post_Cmd_TLV(_Cmd_Gift_All, &t);
    }
    uint8_t session[acnt::kSession];
    l->Session(session);
    uint32_t rooms;
    std::memcpy(&rooms, session + 152, 4);
    explicit_bzero(session, sizeof session);
    if (due(rooms)) {
        CDriveTLV t;
        t.AddInt(_Tag_Time, rooms);
        t.AddInt(_Tag_Start, 0);
        t.AddLargeInt(_Tag_Account, code);
        t.AddInt(_Tag_Get_Type, 2);
        t.AddInt(_Tag_Mode, 0);
        l->Post_Cmd_TLV(_Cmd_Room_List_Room, &t);
    }
    l->Post_Cmd(_Cmd_Work_DownLoad, nullptr, 0);
    l->Post_Cmd(_Cmd_Player_Get_PlayerEntityRole, nullptr, 0);
    l->Post_Cmd(_Cmd_Player_Get_License, nullptr, 0);

    if (user->Select_Setting(8211) == 0) l->Post_Cmd(_Cmd_Common_Fish_Write, nullptr, 0);

    if (Gable_Payment_AccountInfo* info = user->m_pAccountInfo) {
        Cecord_Payment_AccountInfo rec{};
        if (info->Get_AccountInfo(code, reinterpret_cast<uint8_t*>(&rec)) &&
            (rec.nFlag & 0x2000u)) {
            Cecord_Payment_AccountInfo zero{};
            info->Update_AccountInfo(code, reinterpret_cast<const uint8_t*>(&zero), 5);
        }
        explicit_bzero(&rec, sizeof rec);
    }
}
