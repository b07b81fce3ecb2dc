// Account initialisation: the resource import after a first login on the
// device, the first synchronisation after every login, and the push filters.
#include <cstring>
#include <memory>

#include "engine/bridge/TDEngineNames.h"
#include "engine/cate/account/account_session.h"
#include "engine/cate/account/account_table.h"
#include "engine/gable/gable_wallet.h"
#include "engine/grive/grive_public.h"
#include "engine/grive/grive_shared.h"
#include "engine/grive/grive_user.h"
#include "engine/main/engine_looper.h"
#include "engine/main/engine_main.h"
#include "share/drive/drive_clock.h"
#include "share/drive/drive_log.h"

namespace {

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

    // Steps of other modules run as their own commands on this looper; only the
    // version step, a request of this module, reports its progress here.
    bool fishes = Looper()->Get_Cate(0) && pub && pub->Select_Setting(11) == 0;
    bool surnames = Looper()->Get_Cate(0) && pub && pub->Select_Setting(5) == 0;
    const Account_Bind* versionBind = Account_Find_Bind(_Cmd_Operator_Ins_GetVersion);
    bool versionStep = pub && pub->Select_Setting(8) != 0 && versionBind && versionBind->step;
    uint8_t street = Looper()->Get_Cate(_Cmd_Chain_Street_Check) ? streetFlag(pub) : 0;

    if (fishes) Looper()->Post_Cmd(_Cmd_Public_Down_CommonFishs, nullptr, 0);
    if (surnames) Looper()->Post_Cmd(_Cmd_Public_Down_Surname_Name, nullptr, 0);
    if (street) {
        CDriveTLV t;
        t.AddChar(_Tag_Flag, street);
        Looper()->Post_Cmd_TLV(_Cmd_Chain_Street_Check, &t);
    }

    if (!versionStep) {
        mRsp.Reset();
        mRsp.AddInt(_Tag_Status, 0);
        mRsp.AddInt(_Tag_Level, 100);
        return;
    }
    auto progress = std::make_shared<Progress>();
    progress->total = 1;
    auto report = [this, progress](uint32_t code, uint32_t status) {
        ++progress->done;
        mRsp.Reset();
        mRsp.AddInt(_Tag_Step_Cmd, code);
        mRsp.AddInt(_Tag_Status, status);
        mRsp.AddInt(_Tag_Level, progress->total ? progress->done * 100 / progress->total : 0);
        mRsp.m_nStatus = progress->done >= progress->total ? 0 : kStatusLocal;
        return mRsp;
    };
    mAsk.AddChar(_Tag_Type, 2);
    (this->*(versionBind->step))([report](uint32_t status, CEngRetPacket*, void*) {
        return report(_Cmd_Operator_Ins_GetVersion, status);
    });
    // A step that reported at once has already made the final answer. Otherwise
    // an empty intermediate answer goes out unless the step's request took over.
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
