// Guest accounts: the server registers an account for the device identifier
// and the engine logs into it with a password derived from that identifier.
#include <string.h>

#include <cstring>
#include <string>

#include "engine/cate/account/account_session.h"
#include "engine/cate/account/account_table.h"
#include "engine/gable/gable_public.h"
#include "engine/grive/grive_public.h"
#include "engine/grive/grive_shared.h"
#include "engine/main/engine_code.h"
#include "engine/main/engine_looper.h"
#include "engine/main/engine_main.h"
#include "engine/transmit/drive_addr.h"
#include "share/drive/drive_log.h"

namespace {

constexpr uint32_t kInsSource = 0x00048003;
constexpr uint32_t kInsRegister = 0x00048001;
constexpr uint32_t kInsVerify = 0x00048002;

constexpr uint16_t kTagDevice3 = 3;
constexpr uint16_t kTagAccount = 5;
constexpr uint16_t kTagDevice = 7;
constexpr uint16_t kTagDeviceName = 12;
constexpr uint16_t kTagCode = 48;
constexpr uint16_t kTagPassword = 125;
constexpr uint16_t kTagGuest = 660;
constexpr uint16_t kTagLog = 663;
constexpr uint16_t kTagCount = 669;
constexpr uint16_t kTagVerify = 679;
constexpr uint16_t kTagFirstLogin = 696;
constexpr uint16_t kTagRecord = 34304;
constexpr uint16_t kTagHost = 34311;
constexpr uint32_t kRecordSize = 136;
constexpr size_t kGuestPassword = 16;

constexpr Account_Bind kGuest[] = {
    {0x108, nullptr, &CAccountServer::Ins_Tourism_Source, &CAccountServer::Ins_Tourism_Source},
    {0x109, &CAccountMain::Cmd_Acct_Tourism_Register, nullptr,
     &CAccountServer::Ins_Tourism_Register},
    {0x10A, &CAccountMain::Cmd_Acct_Tourism_Verify, nullptr, &CAccountServer::Ins_Tourism_Verify},
    {0x10C, nullptr, nullptr, &CAccountServer::Ins_Tourism_Recycle},
    {0x10D, &CAccountMain::Cmd_Acct_Tourism_Login, nullptr, nullptr},
};

uint64_t registerTarget() {
    CTDCode c;
    c.SetServer(129);
    return c.GetData();
}

// The guest's server is listed before anyone (the guest login among them) addresses it.
void listServer(uint32_t status, CEngRetPacket* ret) {
    uint32_t len = 0;
    const unsigned char* rec = status == 0 && ret ? ret->SeekData(kTagRecord, &len) : nullptr;
    if (rec && len >= kRecordSize && g_nEngineMode != 2)
        if (Drive_Addr* addr = Drive_Addr_Get()) addr->Add_Addr(rec);
}

void guestAnswer(CEngRspData& rsp, uint32_t status, CEngRetPacket* ret) {
    if (status != 0 || !ret) return;
    uint32_t len = 0;
    const unsigned char* rec = ret->SeekData(kTagRecord, &len);
    if (rec && len >= kRecordSize) {
        rsp.AddTLV(kTagRecord, rec, kRecordSize);
        std::string host(reinterpret_cast<const char*>(rec + 8),
                         strnlen(reinterpret_cast<const char*>(rec + 8), 64));
        rsp.AddString(kTagHost, host.c_str());
    }
    if (ret->SeekTLV(kTagAccount)) rsp.AddLargeInt(kTagCode, ret->GetLargeInt());
}

// The registration and the check share their request.
void guestRequest(CEngAskPacket* ask, CEngAskData& args, uint32_t ins) {
    std::string device = args.SeekString(kTagDevice);
    CTDCode target(String_To_Code(device.c_str(), nullptr));
    target.SetServer(129);
    ask->Clear();
    ask->Set_Ins(ins);
    ask->Set_Code(target.GetData());
    ask->AddString(kTagDevice3, device.c_str());
    ask->AddInt(kTagLog, 1);
}

}  // namespace

const Account_Family g_acctGuest = Account_Rows(kGuest);

void CAccountServer::Ins_Tourism_Source(const CEngRspHandler& step) {
    uint32_t count = mAsk.SeekInt(kTagCount), kind = mAsk.SeekInt(kTagRecord);
    m_pAsk->Clear();
    m_pAsk->Set_Ins(kInsSource);
    m_pAsk->Set_Code(registerTarget());
    m_pAsk->AddInt(kTagCount, count);
    m_pAsk->AddInt(kTagRecord, kind);
    Send_Ask(true, nullptr, Step(step, [this](uint32_t status, CEngRetPacket* ret) {
                 if (status == 0) mRsp.AddInt(kTagCount, ret ? ret->SeekInt(kTagCount) : 0);
             }));
}

void CAccountServer::Ins_Tourism_Register(const CEngRspHandler& step) {
    guestRequest(m_pAsk, mAsk, kInsRegister);
    Send_Ask(true, nullptr,
             Step(
                 step, [this](uint32_t st, CEngRetPacket* ret) { guestAnswer(mRsp, st, ret); },
                 listServer));
}

void CAccountServer::Ins_Tourism_Verify(const CEngRspHandler& step) {
    guestRequest(m_pAsk, mAsk, kInsVerify);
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
    ctx->typed = mAsk.SeekString(kTagAccount);
    // A guest login sends no device name, verification code or log switch.
    mAsk.DeleteTag(kTagDeviceName);
    mAsk.DeleteTag(kTagVerify);
    mAsk.DeleteTag(kTagLog);
    ctx->args = mAsk;

    CEngRspHandler stepC = [this, ctx](uint32_t status, CEngRetPacket* ret, void*) -> CEngRspData {
        ctx->Wipe();
        if (status != 0 || !ret) return mRsp;
        uint64_t code = ctx->code;
        Register_Push_Filters();
        mRsp.Reset();
        mRsp.AddLargeInt(kTagCode, code);
        mRsp.AddChar(kTagGuest, 1);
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
        mRsp.AddShort(kTagCount, static_cast<uint16_t>(counter));
        uint8_t active = 0;
        if (pub) pub->Set_Setting(acnt::kSetActive, 0, &active, 1);
        g_nMainAccountCode = code;
        g_nActiveCode = code;
        gnUserCode = code;
        if (ret->SeekTLV(kTagGuest)) mRsp.AddChar(kTagFirstLogin, ret->GetChar());
        Looper()->Post_Cmd(acnt::kCmdAcctInit, nullptr, 0);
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
        if (status != 0) {
            ctx->Wipe();
            return mRsp;
        }
        uint64_t code = ret ? ret->SeekLargeInt(kTagAccount) : 0;
        if (code == 0) {
            // An answer without the account's code gives nothing to log into.
            ctx->Wipe();
            mRsp.m_nStatus = kStatusFailed;
            return mRsp;
        }
        mRsp.m_bPost = 0;
        ctx->code = code;
        if (Record_Engine_Ask* r = Looper()->Current()) r->code = code;
        std::string device = ctx->args.SeekString(kTagDevice);
        std::string password = device.substr(0, kGuestPassword);
        ctx->args.DeleteTag(kTagCode);
        ctx->args.DeleteTag(kTagPassword);
        ctx->args.AddLargeInt(kTagCode, code);
        ctx->args.AddString(kTagPassword, password.c_str());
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
