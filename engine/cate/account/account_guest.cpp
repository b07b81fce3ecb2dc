// Guest accounts: the server registers an account for the device identifier
// and the engine logs into it with a password derived from that identifier.
#include <string.h>

#include <cstring>
#include <string>

#include "engine/bridge/TDEngineNames.h"
#include "engine/cate/account/account_session.h"
#include "engine/cate/account/account_table.h"
#include "engine/gable/gable_public.h"
#include "engine/grive/grive_public.h"
#include "engine/grive/grive_shared.h"
#include "engine/main/engine_code.h"
#include "engine/main/engine_ins.h"
#include "engine/main/engine_looper.h"
#include "engine/main/engine_main.h"
#include "engine/transmit/drive_addr.h"
#include "share/drive/drive_log.h"

namespace {

constexpr uint32_t kRecordSize = 136;
constexpr size_t kGuestPassword = 16;

constexpr Account_Bind kGuest[] = {
    {_Cmd_Acct_Tourism_Source, nullptr, &CAccountServer::Ins_Tourism_Source,
     &CAccountServer::Ins_Tourism_Source},
    {_Cmd_Acct_Tourism_Register, &CAccountMain::Cmd_Acct_Tourism_Register, nullptr,
     &CAccountServer::Ins_Tourism_Register},
    {_Cmd_Acct_Tourism_Verify, &CAccountMain::Cmd_Acct_Tourism_Verify, nullptr,
     &CAccountServer::Ins_Tourism_Verify},
    {_Cmd_Acct_Tourism_Recycle, nullptr, nullptr, &CAccountServer::Ins_Tourism_Recycle},
    {_Cmd_Acct_Tourism_Login, &CAccountMain::Cmd_Acct_Tourism_Login, nullptr, nullptr},
};

uint64_t registerTarget() {
    CTDCode c;
    c.SetServer(129);
    return c.GetData();
}

// The guest's server is listed before anyone (the guest login among them) addresses it.
void listServer(uint32_t status, CEngRetPacket* ret) {
    uint32_t len = 0;
    const unsigned char* rec = status == 0 && ret ? ret->SeekData(_Tag_Addr, &len) : nullptr;
    if (rec && len >= kRecordSize && g_nEngineMode != 2)
        if (Drive_Addr* addr = Drive_Addr_Get()) addr->Add_Addr(rec);
}

void guestAnswer(CEngRspData& rsp, uint32_t status, CEngRetPacket* ret) {
    if (status != 0 || !ret) return;
    uint32_t len = 0;
    const unsigned char* rec = ret->SeekData(_Tag_Addr, &len);
    if (rec && len >= kRecordSize) {
        rsp.AddTLV(_Tag_Addr, rec, kRecordSize);
        std::string host(reinterpret_cast<const char*>(rec + 8),
                         strnlen(reinterpret_cast<const char*>(rec + 8), 64));
        rsp.AddString(_Tag_Host, host.c_str());
    }
    if (ret->SeekTLV(_Tag_Account)) rsp.AddLargeInt(_Tag_Code, ret->GetLargeInt());
}

// The registration and the check share their request.
void guestRequest(CEngAskPacket* ask, CEngAskData& args, uint32_t ins) {
    std::string device = args.SeekString(_Tag_Device);
    CTDCode target(String_To_Code(device.c_str(), nullptr));
    target.SetServer(129);
    ask->Clear();
    ask->Set_Ins(ins);
    ask->Set_Code(target.GetData());
    ask->AddString(_Tag_Name, device.c_str());
    ask->AddInt(_Tag_Version, 1);
}

}  // namespace

const Account_Family g_acctGuest = Account_Rows(kGuest);

void CAccountServer::Ins_Tourism_Source(const CEngRspHandler& step) {
    uint32_t count = mAsk.SeekInt(_Tag_Count), kind = mAsk.SeekInt(_Tag_Addr);
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Tourism_Register_Resource);
    m_pAsk->Set_Code(registerTarget());
    m_pAsk->AddInt(_Tag_Count, count);
    m_pAsk->AddInt(_Tag_Addr, kind);
    Send_Ask(true, nullptr, Step(step, [this](uint32_t status, CEngRetPacket* ret) {
                 if (status == 0) mRsp.AddInt(_Tag_Count, ret ? ret->SeekInt(_Tag_Count) : 0);
             }));
}

void CAccountServer::Ins_Tourism_Register(const CEngRspHandler& step) {
    guestRequest(m_pAsk, mAsk, _Ins_Tourism_Register_Tourism);
    Send_Ask(true, nullptr,
             Step(
                 step, [this](uint32_t st, CEngRetPacket* ret) { guestAnswer(mRsp, st, ret); },
                 listServer));
}

void CAccountServer::Ins_Tourism_Verify(const CEngRspHandler& step) {
    guestRequest(m_pAsk, mAsk, _Ins_Tourism_Register_Verify);
    Send_Ask(true, nullptr,
             Step(
                 step, [this](uint32_t st, CEngRetPacket* ret) { guestAnswer(mRsp, st, ret); },
                 listServer));
}

// The service names no instruction for it, and a request without one is not sent.
void CAccountServer::Ins_Tourism_Recycle(const CEngRspHandler&) {
    Not_Support_Cmd();
}

void CAccountMain::Cmd_Acct_Tourism_Register() {
    Ins_Tourism_Register(nullptr);
}

void CAccountMain::Cmd_Acct_Tourism_Verify() {
    Ins_Tourism_Verify(nullptr);
}

void CAccountMain::Cmd_Acct_Tourism_Login() {
    auto ctx = std::make_shared<Account_Login_Args>();
    ctx->typed = mAsk.SeekString(_Tag_Account);
    // A guest login sends no device name, verification code or log switch.
    mAsk.DeleteTag(_Tag_DeviceName);
    mAsk.DeleteTag(_Tag_VerifyCode);
    mAsk.DeleteTag(_Tag_Version);
    ctx->args = mAsk;

    CEngRspHandler stepC = [this, ctx](uint32_t status, CEngRetPacket* ret, void*) -> CEngRspData {
        ctx->Wipe();
        if (status != 0 || !ret) return mRsp;
        uint64_t code = ctx->code;
        Register_Push_Filters();
        mRsp.Reset();
        mRsp.AddLargeInt(_Tag_Code, code);
        mRsp.AddChar(_Tag_Flag, 1);
        Cecord_Account rec{};
        rec.nCode = code;
        rec.nHidden = 1;
        std::strncpy(rec.aName, ctx->typed.c_str(), sizeof rec.aName - 1);
        uint32_t counter = 0;
        GTDPublic* pub = GTD_Public();
        if (pub) {
            CTDAutoLock g(pub->Mutex(0));
            pub->Account()->Clear_Working();
            if (pub->Account()->Update_Working(&rec)) counter = (rec.nHidden >> 1) & 0xFFFF;
        }
        mRsp.AddShort(_Tag_Count, static_cast<uint16_t>(counter));
        Account_Make_Active(pub, code);
        if (ret->SeekTLV(_Tag_Flag)) mRsp.AddChar(_Tag_P1, ret->GetChar());
        Looper()->Post_Cmd(_Cmd_Acct_Init, nullptr, 0);
        return mRsp;
    };

    CEngRspHandler stepB = [this, ctx, stepC](uint32_t status, CEngRetPacket*,
                                              void*) -> CEngRspData {
        if (status != 0) {
            ctx->Wipe();
            return mRsp;
        }
        mRsp.m_bPost = 0;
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
        std::string device = ctx->args.SeekString(_Tag_Device);
        std::string password = device.substr(0, kGuestPassword);
        ctx->args.DeleteTag(_Tag_Code);
        ctx->args.DeleteTag(_Tag_Password);
        ctx->args.AddLargeInt(_Tag_Code, code);
        ctx->args.AddString(_Tag_Password, password.c_str());
        explicit_bzero(password.data(), password.size());
        mAsk = ctx->args;
        Ins_Account_Random(stepB);
        Account_Wipe(mAsk);
        return mRsp;
    };

    Ins_Tourism_Register(stepA);
    Account_Wipe(mAsk);
    Account_Wipe_Command(Looper());
}
