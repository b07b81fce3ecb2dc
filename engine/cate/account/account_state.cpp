// Which account is logged in on the device: the working account, the
// start-up entry that re-opens its loopers from the stored session records,
// deleting accounts, switching to a vice account, logout and the re-sync of
// the login with the notification server, and the red-point replay.
#include <string.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine/bridge/TDEngineNames.h"
#include "engine/cate/account/account_session.h"
#include "engine/cate/account/account_table.h"
#include "engine/gable/gable_msg.h"
#include "engine/grive/grive_public.h"
#include "engine/grive/grive_shared.h"
#include "engine/grive/grive_user.h"
#include "engine/main/engine_ins.h"
#include "engine/main/engine_looper.h"
#include "engine/main/engine_main.h"
#include "share/drive/drive_log.h"

namespace {

constexpr uint32_t kCmdOtherTerminal = 70;

constexpr Account_Bind kState[] = {
    {_Cmd_Acct_Logout, &CAccountMain::Cmd_Account_Logout, nullptr,
     &CAccountServer::Ins_Account_Logout},
    {_Cmd_Acct_Account_Working, &CAccountMain::Cmd_Account_Working, nullptr, nullptr},
    {_Cmd_Acct_Account_Entry, &CAccountMain::Cmd_Account_Entry, nullptr, nullptr},
    {_Cmd_Acct_Account_Delete, &CAccountMain::Cmd_Account_Delete, nullptr, nullptr},
    {_Cmd_Acct_SyncAck, &CAccountMain::Cmd_Account_SyncAck, nullptr,
     &CAccountServer::Ins_Account_SyncAck},
    {_Cmd_Acct_Account_Switch, &CAccountMain::Cmd_Account_Switch, nullptr, nullptr},
    {_Cmd_Acct_RedPoidCheck, &CAccountMain::Cmd_Acct_RedPoidCheck, nullptr, nullptr},
};

uint64_t vice(const Cecord_Account& a, int i) {
    uint64_t v;
    std::memcpy(&v, a.aData + 8 * i, 8);
    return v;
}

bool working(Cecord_Account& out) {
    GTDPublic* pub = GTD_Public();
    if (!pub) return false;
    CTDAutoLock g(pub->Mutex(0));
    Cecord_Account* r = pub->Account()->Select_Working();
    if (r) out = *r;
    return r != nullptr;
}

// Index of the active account: 0 the main one, 1-3 a vice account.
uint8_t activeIndex() {
    GTDPublic* pub = GTD_Public();
    uint64_t v = pub ? pub->Select_Setting(acnt::kSetActive) : 0;
    return v <= 3 ? static_cast<uint8_t>(v) : 0;
}

// Zeroes the packet keys of a stored session record and of its looper's copy.
void zeroKeys(GTDPublic* pub, uint64_t code) {
    if (!code) return;
    uint8_t rec[acnt::kSession];
    bool stored = false;
    if (CEngLooper* l = CEngLooper::Find_Looper(code)) {
        l->Session(rec);
        stored = true;
        std::memset(rec + 8, 0, 32);
        CEngLooper::Open_Looper(rec, code);
    } else if (pub) {
        std::memset(rec, 0, sizeof rec);
        std::memcpy(rec, &code, 8);
        stored = pub->Get_Cession(rec) == 1;
        std::memset(rec + 8, 0, 32);
    }
    if (stored && pub && g_nEngineMode != 2) pub->Set_Cession(rec);
    explicit_bzero(rec, sizeof rec);
}

}  // namespace

const Account_Family g_acctState = Account_Rows(kState);

bool CAccountMain::Cmd_Account_Working(uint8_t* record96) {
    Cecord_Account a{};
    if (!working(a)) return false;
    if (record96) std::memcpy(record96, &a, sizeof a);
    return true;
}

void CAccountMain::Cmd_Account_Working() {
    uint8_t index = activeIndex();
    Cecord_Account a{};
    mRsp.Reset();
    if (!Cmd_Account_Working(reinterpret_cast<uint8_t*>(&a))) {
        TD_LOG("提示：Cmd_Account_Working,当前没有已登录帐号");
        return;
    }
    uint64_t active = index == 0 ? a.nCode : vice(a, index - 1);
    uint8_t guest = a.nHidden & 1u;
    uint16_t count = static_cast<uint16_t>((a.nHidden >> 1) & 0xFFFF);
    mRsp.AddLargeInt(_Tag_Code, a.nCode);
    for (int i = 0; i < 3; ++i)
        if (vice(a, i)) mRsp.AddLargeInt(_Tag_Vice, vice(a, i));
    mRsp.AddLargeInt(_Tag_FriendCode, active);
    mRsp.AddChar(_Tag_Flag, guest);
    mRsp.AddShort(_Tag_Count, count);
    TD_LOG("提示：Cmd_Account_Working，出参打印，nCode=%llu,nActiveCode=%llu,nFlag=%d,nCount=%d",
           static_cast<unsigned long long>(a.nCode), static_cast<unsigned long long>(active), guest,
           count);
    if (g_nActiveCode.load() != active) g_nActiveCode = active;
    uint64_t none = 0;
    g_nMainAccountCode.compare_exchange_strong(none, a.nCode);
    none = 0;
    gnUserCode.compare_exchange_strong(none, a.nCode);
}

void CAccountMain::Cmd_Account_Entry() {
    uint8_t f = mAsk.SeekChar(_Tag_Flag);
    Cmd_Account_Working();
    GTDPublic* pub = GTD_Public();
    Cecord_Account a{};
    if (!Cmd_Account_Working(reinterpret_cast<uint8_t*>(&a))) {
        TD_LOG("提示：Cmd_Account_Entry，当前没有登录帐号");
        mRsp.Reset();
        if (pub) {
            CTDAutoLock g(pub->Mutex(0));
            pub->Account()->Get_Account_List(&mRsp);
        }
        TD_LOG("Cmd_Account_Entry结束");
        return;
    }
    TD_LOG("提示：Cmd_Account_Entry，当前有帐号登录，nFlag = %d", f);
    mRsp.AddChar(_Tag_Addr, acnt::Address_Mode());
    if (f == 0) {
        uint64_t codes[4] = {a.nCode, vice(a, 0), vice(a, 1), vice(a, 2)};
        for (uint64_t c : codes) {
            if (!c) continue;
            uint8_t rec[acnt::kSession];
            acnt::Load_Session(pub, c, rec);
            acnt::Refresh_Session(rec);
            CEngLooper::Open_Looper(rec, c);
            explicit_bzero(rec, sizeof rec);
        }
    }
    if (CEngLooper* l = CEngLooper::Open_Looper(nullptr, a.nCode)) {
        uint64_t family = l->m_pUser ? l->m_pUser->Select_Setting(acnt::kSetFamily) : 0;
        uint64_t issuer = l->m_pUser ? l->m_pUser->Select_Setting(acnt::kSetIssuer) : 0;
        mRsp.AddLargeInt(_Tag_Family, family);
        mRsp.AddLargeInt(_Tag_Issuer, issuer);
        mRsp.AddChar(_Tag_P2,
                     static_cast<uint8_t>(pub ? pub->Select_Setting(acnt::kSetImport) : 0));
        TD_LOG(
            "提示：Cmd_Account_Entry，找到looper，nCode=%llu，打印出参，nIssuer=%llu,nFamily=%llu",
            static_cast<unsigned long long>(a.nCode), static_cast<unsigned long long>(issuer),
            static_cast<unsigned long long>(family));
        if (l->m_pUser) {
            // The stored other-terminal login flag, for the messaging module.
            CDriveTLV t;
            t.AddInt(_Tag_Status, static_cast<uint32_t>(l->m_pUser->Select_Setting(8274)));
            l->Post_Cmd_TLV(kCmdOtherTerminal, &t);
        }
        l->Post_Cmd(_Cmd_Acct_RedPoidCheck, nullptr, 0);
        l->Timers()->Add_Timer(60000, _Cmd_Msg_Get_Timing, nullptr);
        Register_Push_Filters();
    }
    TD_LOG("Cmd_Account_Entry结束");
}

void CAccountMain::Cmd_Account_Delete() {
    mRsp.Reset();
    GTDPublic* pub = GTD_Public();
    if (!pub) return;
    if (mAsk.SeekTLV(_Tag_Account)) {
        std::string name = mAsk.SeekString(_Tag_Account);
        uint64_t code;
        {
            CTDAutoLock g(pub->Mutex(0));
            code = pub->Account()->Delete_Account(name.c_str());
        }
        if (code) pub->Delete_Cession(code);
        return;
    }
    // Every account goes, and with it every session record the device keeps.
    std::vector<uint64_t> codes;
    {
        CTDAutoLock g(pub->Mutex(0));
        Gable_Account* t = pub->Account();
        t->Walk(0, [&](Cecord_Account& r) {
            codes.push_back(r.nCode);
            for (int i = 0; i < 3; ++i)
                if (vice(r, i)) codes.push_back(vice(r, i));
            return kWalk_Next;
        });
        t->Delete_All();
        // Accounts still in use stay, and so do their records.
        std::vector<uint64_t> gone;
        for (uint64_t c : codes)
            if (!t->Is_Account(c)) gone.push_back(c);
        codes.swap(gone);
    }
    for (uint64_t c : codes) pub->Delete_Cession(c);
}

void CAccountMain::Cmd_Account_Switch() {
    uint64_t target = mAsk.SeekLargeInt(_Tag_Code);
    Cecord_Account a{};
    mRsp.Reset();
    if (!Cmd_Account_Working(reinterpret_cast<uint8_t*>(&a))) {
        TD_LOG("提示：Cmd_Account_Switch，没有已登录帐号，nToCode=%llu",
               static_cast<unsigned long long>(target));
        return;
    }
    int index = -1;
    uint64_t candidates[4] = {a.nCode, vice(a, 0), vice(a, 1), vice(a, 2)};
    for (int i = 0; i < 4 && index < 0; ++i)
        if (target && candidates[i] == target) index = i;
    if (index < 0) {
        TD_LOG("错误：Cmd_Account_Switch，不是本帐号或副帐号，nToCode=%llu",
               static_cast<unsigned long long>(target));
        mRsp.m_nStatus = kStatusFailed;
        return;
    }
    CEngLooper* l = CEngLooper::Open_Looper(nullptr, target);
    if (!l) {
        mRsp.m_nStatus = kStatusNoLooper;
        return;
    }
    GTDPublic* pub = GTD_Public();
    uint8_t i8 = static_cast<uint8_t>(index);
    if (pub) pub->Set_Setting(acnt::kSetActive, 0, &i8, 1);
    CDriveTLV own;
    own.AddChar(acnt::kTagOwnRelate, 1);
    l->Post_Cmd_TLV(acnt::kCmdOwnWork, &own);
    g_nActiveCode = target;
}

void CAccountServer::Ins_Account_Logout(const CEngRspHandler& step) {
    uint64_t code = mAsk.SeekLargeInt(_Tag_Code);
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Operator_Ins_Logout);
    m_pAsk->Set_Code(code);
    Send_Ask(false, nullptr, Step(step));
}

void CAccountMain::Cmd_Account_Logout() {
    CEngLooper* l = Looper();
    if (mAsk.SeekChar(_Tag_Flag) == 0) {
        mAsk.AddLargeInt(_Tag_Code, l->Code());
        // Sent without waiting: the logout holds whatever the server answers.
        Ins_Account_Logout([](uint32_t, CEngRetPacket*, void*) {
            CEngRspData r;
            r.m_bPost = 0;
            return r;
        });
    }
    GTDPublic* pub = GTD_Public();
    Cecord_Account a{};
    bool any = Cmd_Account_Working(reinterpret_cast<uint8_t*>(&a));
    // The record keeps what other modules wrote in it; its keys do not outlive the session.
    zeroKeys(pub, l->Code());
    if (any) {
        if (a.nCode != l->Code()) zeroKeys(pub, a.nCode);
        for (int i = 0; i < 3; ++i)
            if (vice(a, i) != l->Code()) zeroKeys(pub, vice(a, i));
    }
    Clear_Push_Filters();
    if (CEngCate* msg = l->Get_Cate(_Cmd_Msg_RegisterCB)) {
        msg->mAsk.Reset();
        msg->mRsp.Reset();
        msg->mAsk.AddInt(_Tag_P1, 1);
        msg->mAsk.m_nCmd = _Cmd_Msg_RegisterCB;
        msg->On_Cmd();
        msg->mAsk.Reset();
        msg->mRsp.Reset();
    }
    if (pub) {
        CTDAutoLock g(pub->Mutex(0));
        pub->Account()->Clear_Working();
    }
    g_nMainAccountCode = 0;
    g_nActiveCode = 0;
    gnUserCode = 0;
    Engine_Post_Cmd(_Cmd_Acct_Close, nullptr, 0, 0);
    mRsp.Reset();
}

void CAccountServer::Ins_Account_SyncAck(const CEngRspHandler& step) {
    uint64_t code = Looper()->Code();
    uint8_t key[16];
    Looper()->Key_A(key);
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Operator_Ins_Ack);
    m_pAsk->Set_Code(code);
    Set_Check(&code, 8, key);
    explicit_bzero(key, sizeof key);
    CEngLooper* l = Looper();
    Send_Ask(false, nullptr, Step(step, nullptr, [l](uint32_t status, CEngRetPacket*) {
                 if (status == kStatusSessionTaken) l->Post_Cmd(_Cmd_Msg_AckStop, nullptr, 0);
             }));
}

void CAccountMain::Cmd_Account_SyncAck() {
    Ins_Account_SyncAck([this](uint32_t status, CEngRetPacket* ret, void*) {
        if (status == kStatusSessionExpired) {
            mRsp.AddInt(_Tag_Status, 1);
        } else if (status == kStatusSessionTaken) {
            if (ret && ret->GetLen()) mRsp.SetData(ret->GetBuf(), ret->GetLen());
            mRsp.AddInt(_Tag_Status, 0);
        }
        if ((status == kStatusSessionExpired || status == kStatusSessionTaken) &&
            g_nMainAccountCode.load() == Looper()->Code())
            Looper()->Msg_Notify(kNotify_Login_Other, &mRsp);
        return mRsp;
    });
}

void CAccountMain::Cmd_Acct_RedPoidCheck() {
    mRsp.Reset();
    GTDUser* user = Looper()->m_pUser;
    if (!user) {
        TD_LOG(
            "\n\n ** CAccountMain::Cmd_Acct_RedPoidCheck -- m_pLooper->m_pUser can't be "
            "nullptr.\n");
        return;
    }
    std::vector<std::pair<uint32_t, uint64_t>> dots;
    user->Select_Setting_Callback(0, [&](const Cecord_Setting* s) {
        uint64_t v;
        std::memcpy(&v, s->aValue, 8);
        if (s->nKey >= 8216 && s->nKey <= 8255 && v)
            dots.emplace_back(static_cast<uint32_t>(s->nKey), v);
        return 0;
    });
    for (auto& [key, value] : dots) {
        CDriveTLV t;
        t.AddInt(_Tag_Eg_Key, key);
        t.AddLargeInt(_Tag_Eg_Value, value);
        Looper()->Msg_Notify(kNotify_Setting, &t);
    }
}
