#include "engine/cate/account/account_main.h"

#include <cstring>
#include <memory>

#include "engine/bridge/TDEngineNames.h"
#include "engine/cate/account/account_table.h"
#include "engine/cate/timer/timer_main.h"
#include "engine/grive/grive_public.h"
#include "engine/grive/grive_shared.h"
#include "engine/main/engine_looper.h"
#include "share/drive/drive_log.h"

namespace {

constexpr uint32_t kPushHead = 56;

// (module code, type, subtype, class); -1 = any.
constexpr int32_t kFilters[18][4] = {
    {0x100, 9, -1, 0},   {0xF00, 1, -1, 0},   {0xF00, 22, 39, 0},  {0x1600, 3, -1, 0},
    {0x1700, 11, -1, 0}, {0x1300, 18, -1, 0}, {0x1200, 10, -1, 1}, {0xA00, 200, -1, 0},
    {0x400, 17, -1, 0},  {0x300, 20, -1, 0},  {0x900, 22, -1, 0},  {0x1000, 22, 34, 0},
    {0x300, 12, -1, 0},  {0x1B00, 29, -1, 0}, {0x1000, 16, -1, 0}, {0x1C00, 30, -1, 0},
    {0x1300, 22, -1, 0}, {0x1C00, 22, -1, 0},
};

constexpr Account_Bind kFrame[] = {
    {_Cmd_Acct_Account_List, &CAccountMain::Cmd_Account_List, nullptr, nullptr},
    {_Cmd_Account_SetWebToken, nullptr, nullptr, &CAccountServer::Ins_Account_SetWebToken},
    {_Cmd_Acct_Close, nullptr, &CAccountServer::Ins_Account_Close,
     &CAccountServer::Ins_Account_Close},
};

}  // namespace

const Account_Family g_acctFrame = Account_Rows(kFrame);

CAccountMain::CAccountMain(uint32_t number, CEngLooper* looper) : CAccountServer(number, looper) {}

CAccountMain::~CAccountMain() = default;

void CAccountMain::On_Push(const void* record, uint32_t len) {
    if (!record || len < kPushHead) return;
    auto* b = static_cast<const uint8_t*>(record);
    if (b[14] != 9) return;
    uint8_t sub = b[15];
    if (sub != 32 && sub != 33 && sub != 34) return;
    CDriveTLV body(b + kPushHead, static_cast<int>(len - kPushHead));
    std::string text = body.SeekString(_Tag_Text);
    if (sub == 32)
        TD_LOG("领地入驻申请：%s, nCode=%llu, nFrom=%llu", text.c_str(),
               static_cast<unsigned long long>(body.SeekLargeInt(_Tag_Code)),
               static_cast<unsigned long long>(body.SeekLargeInt(_Tag_From)));
    else
        TD_LOG("领地入驻申请%s：%s", sub == 33 ? "已同意" : "被拒绝", text.c_str());
}

void CAccountMain::Register_Push_Filters() {
    TD_LOG("模块注册消息通知");
    for (const auto& f : kFilters) CEngLooper::Register_All(f);
}

void CAccountMain::Clear_Push_Filters() {
    TD_LOG("模块清除消息通知注册");
    for (const auto& f : kFilters) CEngLooper::Unregister_All(f);
}

void CAccountMain::Cmd_Account_List() {
    mRsp.Reset();
    GTDPublic* pub = GTD_Public();
    if (!pub) {
        mRsp.AddInt(_Tag_Count, 0);
        return;
    }
    CTDAutoLock g(pub->Mutex(0));
    pub->Account()->Get_Account_List(&mRsp);
}

namespace {

// The timer module's roads upload, sent by this looper's account module.
uint32_t sendRoads(CEngLooper* looper, uint32_t uiSerial, uint32_t steps,
                   const CEngRspHandler& handler) {
    const Account_Bind* b = Account_Find_Bind(_Cmd_Operator_Ins_Roads);
    auto* m = looper ? dynamic_cast<CAccountMain*>(looper->Get_Cate(0x100)) : nullptr;
    if (!b || !b->step || !m) {
        if (handler) handler(kStatusNotSent, looper ? looper->Ret() : nullptr, nullptr);
        return 0;
    }
    m->mAsk.Reset();
    m->mRsp.Reset();
    m->mAsk.m_nCmd = _Cmd_Operator_Ins_Roads;
    m->mAsk.m_nSerial = uiSerial;
    m->mAsk.AddInt(_Tag_Index, steps);
    // A step run before the builder returns means the request never left.
    auto inCall = std::make_shared<bool>(true);
    auto atOnce = std::make_shared<bool>(false);
    (m->*(b->step))([handler, inCall, atOnce](uint32_t status, CEngRetPacket* ret, void* user) {
        if (*inCall) *atOnce = true;
        return handler ? handler(status, ret, user) : CEngRspData();
    });
    *inCall = false;
    m->mAsk.Reset();
    m->mRsp.Reset();
    return *atOnce ? 0 : 1;
}

}  // namespace

void Account_Install() {
    Engine_Register_Cate(1, [](uint32_t n, CEngLooper* l) { return new CAccountMain(n, l); });
    Timer_Set_Roads_Sender(sendRoads);
}
