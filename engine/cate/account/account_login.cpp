// Login and the session record: home lookup, server random and the login
// proper, whose answer makes the session records of the account and its vice
// accounts, opens their loopers and records the account on the device.
#include <string.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/bridge/TDEngineNames.h"
#include "engine/cate/account/account_session.h"
#include "engine/cate/account/account_table.h"
#include "engine/grive/grive_public.h"
#include "engine/grive/grive_shared.h"
#include "engine/grive/grive_user.h"
#include "engine/main/engine_code.h"
#include "engine/main/engine_config.h"
#include "engine/main/engine_ins.h"
#include "engine/main/engine_looper.h"
#include "engine/main/engine_main.h"
#include "engine/transmit/drive_addr.h"
#include "share/drive/drive_crypto.h"
#include "share/drive/drive_log.h"

namespace {

constexpr Account_Bind kLogin[] = {
    {_Cmd_Acct_Login, &CAccountMain::Cmd_Account_Login, nullptr,
     &CAccountServer::Ins_Account_Login},
    {_Cmd_Acct_Random, nullptr, nullptr, &CAccountServer::Ins_Account_Random},
};

void md5(const std::string& s, uint8_t out[16]) {
    CTDCrypto c;
    c.MD5(s.data(), static_cast<unsigned>(s.size()), out);
}

// The vice codes of a login answer, in order; at most three are kept.
void viceCodes(CEngRetPacket* ret, uint64_t out[3]) {
    out[0] = out[1] = out[2] = 0;
    int i = 0;
    for (int ok = ret->SeekTLV(_Tag_Vice); ok && i < 3; ok = ret->NextTLV(), ++i) {
        uint32_t len = 0;
        const unsigned char* v = ret->GetData(&len);
        CDriveTLV e(v, static_cast<int>(len));
        out[i] = e.SeekLargeInt(_Tag_Code);
    }
}

}  // namespace

const Account_Family g_acctLogin = Account_Rows(kLogin);

namespace acnt {

void Refresh_Session(uint8_t* rec) {
    uint32_t at128, at136;
    std::memcpy(&at128, rec + 128, 4);
    std::memcpy(&at136, rec + 136, 4);
    at128 = (at128 & 0x80000000u) | (at136 & 0x7FFFFFFFu);
    std::memcpy(rec + 128, &at128, 4);
}

void Load_Session(GTDPublic* pub, uint64_t code, uint8_t* rec) {
    std::memset(rec, 0, kSession);
    std::memcpy(rec, &code, 8);
    if (pub) pub->Get_Cession(rec);
    std::memcpy(rec, &code, 8);
}

uint8_t Address_Mode() {
    Drive_Addr* addr = Drive_Addr_Get();
    return addr ? addr->Get_Kind() : 0;
}

}  // namespace acnt

uint64_t Account_Take_Code(Account_Login_Args& ctx, CEngRspData& rsp, CEngLooper* looper,
                           uint32_t status, CEngRetPacket* ret) {
    uint64_t code = status == 0 && ret ? ret->SeekLargeInt(_Tag_Account) : 0;
    if (code == 0) {
        ctx.Wipe();
        if (status == 0) rsp.m_nStatus = kStatusFailed;
        return 0;
    }
    ctx.code = code;
    if (Record_Engine_Ask* r = looper ? looper->Current() : nullptr) r->code = code;
    return code;
}

void Account_Make_Active(GTDPublic* pub, uint64_t code) {
    uint8_t active = 0;
    if (pub) pub->Set_Setting(acnt::kSetActive, 0, &active, 1);
    g_nMainAccountCode = code;
    g_nActiveCode = code;
    gnUserCode = code;
}

void CAccountServer::Ins_Account_Random(const CEngRspHandler& step) {
    uint64_t code = mAsk.SeekLargeInt(_Tag_Code);
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Operator_Ins_Random);
    m_pAsk->Set_Code(code);
    m_pAsk->Set_From(code);
    Fill keep = [this](uint32_t status, CEngRetPacket* ret) {
        uint32_t len = 0;
        const unsigned char* v = status == 0 && ret ? ret->SeekData(_Tag_Random, &len) : nullptr;
        if (v && len >= 16) std::memcpy(m_aRandom, v, 16);
    };
    Send_Ask(false, nullptr, Step(step, nullptr, keep));
}

void CAccountServer::Ins_Account_Login(const CEngRspHandler& step) {
    std::string password = mAsk.SeekString(_Tag_Password);
    uint64_t code = mAsk.SeekLargeInt(_Tag_Code);
    std::string device = mAsk.SeekString(_Tag_Device);
    std::string verify = mAsk.SeekString(_Tag_VerifyCode);
    std::string name = mAsk.SeekString(_Tag_DeviceName);
    uint8_t log = mAsk.SeekChar(_Tag_Version);
    bool noRecord = mAsk.SeekTLV(_Tag_Offset) != 0;
    uint8_t noRecordValue = noRecord ? mAsk.GetChar() : 0;
    m_nLoginCode = code;

    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Operator_Ins_Login);
    m_pAsk->Set_Code(code);
    m_pAsk->Set_From(code);
    m_pAsk->AddChar(_Tag_Version, log);

    CTDCrypto c;
    uint8_t key[16], block[16];
    md5(password, key);
    explicit_bzero(password.data(), password.size());
    c.Encrypt(m_aRandom, m_aToken, 16, key);
    explicit_bzero(key, sizeof key);
    Set_Check(&code, 8, m_aToken);
    Account_Check_Block(block);
    c.Encrypt(block, block, 16, m_aToken);
    m_pAsk->AddTLV(_Tag_Data, block, 16);
    m_pAsk->AddLargeInt(_Tag_Device, String_To_Code(device.c_str(), nullptr));
    m_pAsk->AddString(_Tag_DeviceName, name.c_str());
    m_pAsk->AddChar(_Tag_Mode, static_cast<uint8_t>(g_nEngineMode));
    if (!verify.empty()) {
        md5(verify, key);
        c.Encrypt(m_aRandom, block, 16, key);
        m_pAsk->AddTLV(_Tag_VerifyProof, block, 16);
        explicit_bzero(key, sizeof key);
        explicit_bzero(verify.data(), verify.size());
    }
    if (noRecord) m_pAsk->AddChar(_Tag_Offset, noRecordValue);

    Fill session = [this](uint32_t status, CEngRetPacket* ret) {
        if (status == kStatusWrongPassword) {
            mRsp.AddInt(_Tag_Status_Value, ret ? ret->SeekInt(_Tag_Status_Value) : 0);
            return;
        }
        if (status != 0 || !ret) return;
        GTDPublic* pub = g_nEngineMode == 2 ? nullptr : GTD_Public();
        CTDCrypto crypto;
        uint8_t main[acnt::kSession];
        acnt::Load_Session(pub, m_nLoginCode, main);
        if (pub) acnt::Refresh_Session(main);
        uint32_t roads;
        std::memcpy(&roads, main + 140, 4);
        TD_LOG("\n**  login data init daily roads = %d  ***\n", roads);
        main[81] = static_cast<uint8_t>(ret->SeekInt(_Tag_Start));
        std::memcpy(main + 8, m_aToken, 16);
        main[84] = 1;
        uint32_t len = 0;
        const unsigned char* sealed = ret->SeekData(_Tag_Data, &len);
        if (sealed && len >= 16) crypto.Decrypt(sealed, main + 24, 16, m_aToken);

        // Every record first, then the loopers: a full looper table fails the
        // login before anything is stored.
        std::vector<std::vector<uint8_t>> records{
            std::vector<uint8_t>(main, main + acnt::kSession)};
        explicit_bzero(main, sizeof main);
        for (int ok = ret->SeekTLV(_Tag_Vice); ok; ok = ret->NextTLV()) {
            uint32_t n = 0;
            const unsigned char* v = ret->GetData(&n);
            CDriveTLV e(v, static_cast<int>(n));
            std::vector<uint8_t> r(acnt::kSession, 0);
            std::memcpy(r.data() + 8, m_aToken, 16);
            uint32_t kl = 0;
            const unsigned char* k = e.SeekData(_Tag_Data, &kl);
            if (k && kl >= 16) crypto.Decrypt(k, r.data() + 24, 16, m_aToken);
            uint64_t vice = e.SeekLargeInt(_Tag_Code);
            std::memcpy(r.data(), &vice, 8);
            r[81] = static_cast<uint8_t>(e.SeekInt(_Tag_Start));
            if (vice) records.push_back(std::move(r));
        }
        int needed = 0;
        for (auto& r : records) {
            uint64_t c;
            std::memcpy(&c, r.data(), 8);
            needed += CEngLooper::Find_Looper(c) == nullptr;
        }
        int open = CEngLooper::Open_Count() - (CEngLooper::Find_Looper(0) ? 1 : 0);
        bool ok = needed <= CEngLooper::kSlots - 1 - open;
        for (auto& r : records) {
            uint64_t c;
            std::memcpy(&c, r.data(), 8);
            CEngLooper* l = ok ? CEngLooper::Open_Looper(r.data(), c) : nullptr;
            if (!l) {
                ok = false;
                break;
            }
            l->Clear_Class4_Lock();
        }
        if (ok && pub)
            for (auto& r : records) pub->Set_Cession(r.data());
        for (auto& r : records) explicit_bzero(r.data(), r.size());
        if (!ok) {
            TD_LOG("错误：没有空闲的looper，登录失败");
            mRsp.Reset();
            mRsp.m_nStatus = kStatusNoLooper;
        }
    };
    Fill plain = [this](uint32_t status, CEngRetPacket*) {
        if (status != 0) return;
        std::string host;
        uint32_t ports[3] = {};
        Engine_Transport()->Get_Local_Addr(host, ports);
        mRsp.AddString(_Tag_Host, host.c_str());
    };
    Send_Ask(false, nullptr,
             [this, step, session, plain](uint32_t status, CEngRetPacket* ret, void* user) {
                 mRsp.Reset();
                 mRsp.m_nStatus = status;
                 session(status, ret);
                 // A login that could not open its loopers fails as a whole.
                 uint32_t st = mRsp.m_nStatus;
                 if (step) return step(st, st == status ? ret : nullptr, user);
                 plain(st, ret);
                 return mRsp;
             });
}

void CAccountMain::Cmd_Account_Login() {
    if (CEngLooper* l0 = CEngLooper::Open_Looper(nullptr, 0)) l0->Clear_Class4_Lock();
    GTDPublic* pub = GTD_Public();
    const EngineConfig& cfg = Engine_Config();
    Drive_Addr* addr = Drive_Addr_Get();

    auto ctx = std::make_shared<Account_Login_Args>();
    std::string text = mAsk.SeekString(_Tag_Account);
    bool test = !text.empty() && text.back() == '*';
    uint8_t mode = 0;
    Engine_Set_Addr("", 0, 0, 0);
    if (test) {
        // The marker never belongs to the account name; the test endpoints
        // it selects are honoured only in a development run.
        std::string testHost = mAsk.SeekString(_Tag_Host);
        text.pop_back();
        if (cfg.developRun) {
            mode = testHost.empty() ? 1 : 2;
            if (addr) addr->Set_Kind(mode);
            Engine_Set_Host(cfg.registerHost2.c_str(), cfg.registerPort2);
            if (mode == 2) {
                Engine_Set_Addr(testHost.c_str(), cfg.localPortA, cfg.localPortB, cfg.localPortC);
                if (pub)
                    pub->Set_Setting(acnt::kSetTestHost, 1, testHost.c_str(), testHost.size() + 1);
            }
            ctx->typed = text + "*";
        } else {
            TD_LOG("提示：测试登录只在开发模式下有效");
        }
        mAsk.DeleteTag(_Tag_Account);
        mAsk.AddString(_Tag_Account, text.c_str());
    }
    if (mode == 0) {
        if (addr) addr->Set_Kind(0);
        Engine_Set_Host(nullptr, 0);
        ctx->typed = text;
    }
    if (pub) pub->Set_Setting(acnt::kSetMode, 0, &mode, 1);
    ctx->args = mAsk;

    CEngRspHandler stepC = [this, ctx](uint32_t status, CEngRetPacket* ret, void*) -> CEngRspData {
        ctx->Wipe();
        if (status == kStatusAbnormal) {
            mRsp.AddLargeInt(_Tag_Code, ctx->code);
            return mRsp;
        }
        if (status != 0 || !ret) return mRsp;
        uint64_t code = ctx->code;
        CEngLooper* user = CEngLooper::Find_Looper(code);
        if (!user) {
            mRsp.Reset();
            mRsp.m_nStatus = kStatusNoLooper;
            return mRsp;
        }
        GTDPublic* pub = GTD_Public();
        Register_Push_Filters();
        uint8_t first = ret->SeekChar(_Tag_Flag);
        uint64_t family = ret->SeekLargeInt(_Tag_Family), issuer = ret->SeekLargeInt(_Tag_Issuer);
        uint8_t mode = acnt::Address_Mode();
        uint32_t imported = pub ? static_cast<uint32_t>(pub->Select_Setting(acnt::kSetImport)) : 0;
        uint64_t vice[3];
        viceCodes(ret, vice);
        uint32_t counter = 0;
        if (pub) {
            {
                CTDAutoLock g(pub->Mutex(0));
                pub->Account()->Clear_Working();
            }
            counter = pub->Insert_Account(code, ctx->typed.c_str(),
                                          reinterpret_cast<const uint8_t*>(vice));
        }
        TD_LOG("提示：登录成功，给UI返回数据，nAccountCode=%llu",
               static_cast<unsigned long long>(code));
        mRsp.Reset();
        mRsp.AddLargeInt(_Tag_Code, code);
        mRsp.AddTLV(_Tag_Vice, vice, sizeof vice);
        mRsp.AddShort(_Tag_Count, static_cast<uint16_t>(counter));
        mRsp.AddChar(_Tag_Flag, 0);
        mRsp.AddChar(_Tag_P1, first);
        mRsp.AddChar(_Tag_Addr, mode);
        mRsp.AddLargeInt(_Tag_Family, family);
        mRsp.AddLargeInt(_Tag_Issuer, issuer);
        mRsp.AddChar(_Tag_P2, imported == g_nClientVersion ? 1 : 0);
        Account_Make_Active(pub, code);
        if (counter == 1) user->Post_Cmd(_Cmd_Friend_List_Code, nullptr, 0);
        // The account's stores and modules belong to its own looper: the family
        // and issuer codes and the first synchronisation are its work.
        CDriveTLV own;
        own.AddLargeInt(_Tag_Family, family);
        own.AddLargeInt(_Tag_Issuer, issuer);
        own.AddChar(_Tag_P1, 1);
        // Kept in its place: a logout that follows must find it done.
        user->Post_Cmd_TLV(acnt::kCmdOwnWork | kCmdKeepBit, &own);
        // The user's work circles, with their branches and staff, follow every login.
        user->Post_Cmd_TLV(_Cmd_Work_DownLoad, nullptr);
        user->Timers()->Add_Timer(60000, _Cmd_Msg_Get_Timing, nullptr);
        return mRsp;
    };

    CEngRspHandler stepB = [this, ctx, stepC](uint32_t status, CEngRetPacket*,
                                              void*) -> CEngRspData {
        if (status != 0) {
            ctx->Wipe();
            return mRsp;
        }
        mRsp.m_bPost = 0;
        ctx->args.AddChar(_Tag_Version, static_cast<uint8_t>(g_nLogSwitch ? 1 : 0));
        mAsk = ctx->args;
        Ins_Account_Login(stepC);
        Account_Wipe(mAsk);
        return mRsp;
    };

    CEngRspHandler stepA = [this, ctx, stepB](uint32_t status, CEngRetPacket* ret,
                                              void*) -> CEngRspData {
        uint64_t code = Account_Take_Code(*ctx, mRsp, Looper(), status, ret);
        if (code == 0) return mRsp;
        mRsp.m_bPost = 0;
        ctx->args.DeleteTag(_Tag_Code);
        ctx->args.AddLargeInt(_Tag_Code, code);
        GTDPublic* pub = GTD_Public();
        bool known = false;
        if (pub) {
            CTDAutoLock g(pub->Mutex(0));
            known = pub->Account()->Is_Account(code) != 0;
        }
        if (!known) ctx->args.AddChar(_Tag_Offset, 1);
        mAsk = ctx->args;
        Ins_Account_Random(stepB);
        Account_Wipe(mAsk);
        return mRsp;
    };

    Ins_Account_Home(stepA);
    Account_Wipe(mAsk);
    Account_Wipe_Command(Looper());
}
