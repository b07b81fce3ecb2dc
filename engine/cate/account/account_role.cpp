// Roles: grants and withdrawals by a root user, role lists, and the hand-over
// of administrator and product roles.
#include <cstring>

#include "engine/cate/account/account_step.h"
#include "engine/cate/account/account_table.h"
#include "engine/cate/account/account_tlv.h"
#include "engine/gable/gable_rank.h"
#include "engine/grive/grive_user.h"
#include "engine/main/engine_code.h"
#include "engine/main/engine_looper.h"

namespace {

constexpr uint32_t _Ins_Role_Set_Authorize = 0x18000;
constexpr uint32_t _Ins_Role_Set_Cancel = 0x18002;
constexpr uint32_t _Ins_Role_Get_Player = 0x18081;
constexpr uint32_t _Ins_Role_Get_Role = 0x18082;
constexpr uint32_t _Ins_Operator_Ins_AdminRole = 0x41b008c;
constexpr uint32_t _Ins_Collect_Role_AdminDelivery = 0x4010101;
constexpr uint32_t _Ins_Collect_Role_Delivery = 0x4010100;

constexpr uint32_t kStatusProductRefused = 537;
constexpr uint32_t kFreeProductLimit = 3073;  // product codes from here on are not handed over

constexpr Account_Bind kRole[] = {
    {0x124, &CAccountMain::Cmd_Role_Set_Authorize, nullptr,
     &CAccountServer::Ins_Role_Set_Authorize},
    {0x125, &CAccountMain::Cmd_Role_Set_Cancel, nullptr, &CAccountServer::Ins_Role_Set_Cancel},
    {0x126, nullptr, &CAccountMain::Cmd_Role_Get_Player, &CAccountServer::Ins_Role_Get_Player},
    {0x127, &CAccountMain::Cmd_Role_Get_Role, nullptr, &CAccountServer::Ins_Role_Get_Role},
    {0x128, nullptr, &CAccountMain::Cmd_Role_ManageElement,
     &CAccountServer::Ins_Role_ManageElement},
    {0x129, &CAccountMain::Cmd_Role_AdminDelivery, nullptr,
     &CAccountServer::Ins_Role_AdminDelivery},
    {0x141, &CAccountMain::Cmd_Collect_Role_Delivery, nullptr,
     &CAccountServer::Ins_Collect_Role_Delivery},
};

}  // namespace

const Account_Family g_acctRole = Account_Rows(kRole);

// ---- builders ----

void CAccountServer::Root_Request(uint32_t ins) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(ins);
    m_pAsk->Set_Code(Acct_Server_Code(kAcctSystemServer));
}

// Root requests carry a check over their body keyed by the login token.
void CAccountServer::Root_Check() {
    Set_Check(m_pAsk->GetBuf(), m_pAsk->GetLen(), m_aToken);
}

void CAccountServer::Ins_Role_Set_Authorize(const CEngRspHandler& step) {
    Root_Request(_Ins_Role_Set_Authorize);
    m_pAsk->AddShort(714, static_cast<uint16_t>(mAsk.SeekInt(714)));
    m_pAsk->AddInt(656, mAsk.SeekInt(656));
    m_pAsk->AddLargeInt(51, mAsk.SeekLargeInt(51));
    m_pAsk->AddString(256, mAsk.SeekString(256));
    Root_Check();
    Send_Ask(true, nullptr, Step(step, Status_Only()));
}

void CAccountServer::Ins_Role_Set_Cancel(const CEngRspHandler& step) {
    Root_Request(_Ins_Role_Set_Cancel);
    m_pAsk->AddShort(714, static_cast<uint16_t>(mAsk.SeekInt(714)));
    m_pAsk->AddLargeInt(51, mAsk.SeekLargeInt(51));
    Root_Check();
    Send_Ask(true, nullptr, Step(step, Status_Only()));
}

void CAccountServer::Ins_Role_Get_Player(const CEngRspHandler& step) {
    Root_Request(_Ins_Role_Get_Player);
    m_pAsk->AddInt(714, mAsk.SeekInt(714));
    m_pAsk->AddLargeInt(51, mAsk.SeekLargeInt(51));
    Root_Check();
    Send_Ask(false, nullptr, Step(step));
}

void CAccountServer::Ins_Role_Get_Role(const CEngRspHandler& step) {
    Root_Request(_Ins_Role_Get_Role);
    m_pAsk->AddInt(714, mAsk.SeekInt(714));
    Root_Check();
    Send_Ask(false, nullptr, Step(step));
}

void CAccountServer::Ins_Role_ManageElement(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Operator_Ins_AdminRole);
    m_pAsk->AddLargeInt(48, mAsk.SeekLargeInt(48));
    Send_Ask(true, nullptr, Step(step, Status_Only()));
}

void CAccountServer::Ins_Role_AdminDelivery(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Collect_Role_AdminDelivery);
    m_pAsk->AddLargeInt(48, mAsk.SeekLargeInt(48));
    Send_Ask(true, nullptr, Step(step, Status_Only()));
}

void CAccountServer::Ins_Collect_Role_Delivery(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Collect_Role_Delivery);
    m_pAsk->AddInt(714, mAsk.SeekInt(714));
    m_pAsk->AddLargeInt(640, mAsk.SeekLargeInt(48));
    Send_Ask(true, nullptr, Step(step, Status_Only()));
}

// ---- handlers ----

void CAccountMain::Cmd_Role_Set_Authorize() {
    Ins_Role_Set_Authorize(Acct_Pass(this));
}
void CAccountMain::Cmd_Role_Set_Cancel() {
    Ins_Role_Set_Cancel(Acct_Pass(this));
}
void CAccountMain::Cmd_Role_Get_Role() {
    Ins_Role_Get_Role(Acct_Pass(this));
}
void CAccountMain::Cmd_Collect_Role_Delivery() {
    Ins_Collect_Role_Delivery(Acct_Pass(this));
}

void CAccountMain::Cmd_Role_Get_Player(const CEngRspHandler& step) {
    CAccountMain* m = this;
    Ins_Role_Get_Player([m, step](uint32_t st, CEngRetPacket* ret, void* user) {
        if (st == 0 && ret) {
            GTDUser* store = m->Looper()->m_pUser;
            for (int ok = ret->SeekTLV(651); ok; ok = ret->NextTLV()) {
                uint32_t len = 0;
                const unsigned char* v = ret->GetData(&len);
                if (!v || len < sizeof(Record_Role) || !store) continue;
                Record_Role role;
                std::memcpy(&role, v, sizeof role);
                store->Insert_Role(&role);
            }
        }
        if (step) return step(st, ret, user);
        return m->mRsp;
    });
}

void CAccountMain::Cmd_Role_ManageElement(const CEngRspHandler& step) {
    mRsp.Reset();
    Ins_Role_ManageElement(step ? step : Acct_Pass(this));
}

void CAccountMain::Cmd_Role_AdminDelivery() {
    mRsp.Reset();
    CTDCode product(mAsk.SeekLargeInt(48));
    if (product.GetType() == 3 && product.GetCode() >= kFreeProductLimit) {
        mRsp.m_nStatus = kStatusProductRefused;
        return;
    }
    Ins_Role_AdminDelivery(Acct_Pass(this));
}
