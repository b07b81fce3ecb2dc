// Roles: grants and withdrawals by a root user, role lists, and the hand-over
// of administrator and product roles.
#include <cstring>

#include "engine/bridge/TDEngineNames.h"
#include "engine/cate/account/account_step.h"
#include "engine/cate/account/account_table.h"
#include "engine/cate/account/account_tlv.h"
#include "engine/gable/gable_rank.h"
#include "engine/grive/grive_user.h"
#include "engine/main/engine_code.h"
#include "engine/main/engine_ins.h"
#include "engine/main/engine_looper.h"

namespace {

constexpr uint32_t kStatusProductRefused = 537;
constexpr uint32_t kFreeProductLimit = 3073;  // product codes from here on are not handed over

constexpr Account_Bind kRole[] = {
    {_Cmd_Role_Set_Authorize, &CAccountMain::Cmd_Role_Set_Authorize, nullptr,
     &CAccountServer::Ins_Role_Set_Authorize},
    {_Cmd_Role_Set_Cancel, &CAccountMain::Cmd_Role_Set_Cancel, nullptr,
     &CAccountServer::Ins_Role_Set_Cancel},
    {_Cmd_Role_Get_Player, nullptr, &CAccountMain::Cmd_Role_Get_Player,
     &CAccountServer::Ins_Role_Get_Player},
    {_Cmd_Role_Get_Role, &CAccountMain::Cmd_Role_Get_Role, nullptr,
     &CAccountServer::Ins_Role_Get_Role},
    {_Cmd_Role_ManageElement, nullptr, &CAccountMain::Cmd_Role_ManageElement,
     &CAccountServer::Ins_Role_ManageElement},
    {_Cmd_Role_AdminDelivery, &CAccountMain::Cmd_Role_AdminDelivery, nullptr,
     &CAccountServer::Ins_Role_AdminDelivery},
    {_Cmd_Collect_Role_Delivery, &CAccountMain::Cmd_Collect_Role_Delivery, nullptr,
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
    m_pAsk->AddShort(_Tag_Role, static_cast<uint16_t>(mAsk.SeekInt(_Tag_Role)));
    m_pAsk->AddInt(_Tag_Time, mAsk.SeekInt(_Tag_Time));
    m_pAsk->AddLargeInt(_Tag_Player, mAsk.SeekLargeInt(_Tag_Player));
    m_pAsk->AddString(_Tag_NickName, mAsk.SeekString(_Tag_NickName));
    Root_Check();
    Send_Ask(true, nullptr, Step(step, Status_Only()));
}

void CAccountServer::Ins_Role_Set_Cancel(const CEngRspHandler& step) {
    Root_Request(_Ins_Role_Set_Cancel);
    m_pAsk->AddShort(_Tag_Role, static_cast<uint16_t>(mAsk.SeekInt(_Tag_Role)));
    m_pAsk->AddLargeInt(_Tag_Player, mAsk.SeekLargeInt(_Tag_Player));
    Root_Check();
    Send_Ask(true, nullptr, Step(step, Status_Only()));
}

void CAccountServer::Ins_Role_Get_Player(const CEngRspHandler& step) {
    Root_Request(_Ins_Role_Get_Player);
    m_pAsk->AddInt(_Tag_Role, mAsk.SeekInt(_Tag_Role));
    m_pAsk->AddLargeInt(_Tag_Player, mAsk.SeekLargeInt(_Tag_Player));
    Root_Check();
    Send_Ask(false, nullptr, Step(step));
}

void CAccountServer::Ins_Role_Get_Role(const CEngRspHandler& step) {
    Root_Request(_Ins_Role_Get_Role);
    m_pAsk->AddInt(_Tag_Role, mAsk.SeekInt(_Tag_Role));
    Root_Check();
    Send_Ask(false, nullptr, Step(step));
}

void CAccountServer::Ins_Role_ManageElement(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Operator_Ins_AdminRole);
    m_pAsk->AddLargeInt(_Tag_Code, mAsk.SeekLargeInt(_Tag_Code));
    Send_Ask(true, nullptr, Step(step, Status_Only()));
}

void CAccountServer::Ins_Role_AdminDelivery(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Collect_Role_AdminDelivery);
    m_pAsk->AddLargeInt(_Tag_Code, mAsk.SeekLargeInt(_Tag_Code));
    Send_Ask(true, nullptr, Step(step, Status_Only()));
}

void CAccountServer::Ins_Collect_Role_Delivery(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Collect_Role_Delivery);
    m_pAsk->AddInt(_Tag_Role, mAsk.SeekInt(_Tag_Role));
    m_pAsk->AddLargeInt(_Tag_Rights, mAsk.SeekLargeInt(_Tag_Code));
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
            for (int ok = ret->SeekTLV(_Tag_Data); ok; ok = ret->NextTLV()) {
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
    CTDCode product(mAsk.SeekLargeInt(_Tag_Code));
    if (product.GetType() == 3 && product.GetCode() >= kFreeProductLimit) {
        mRsp.m_nStatus = kStatusProductRefused;
        return;
    }
    Ins_Role_AdminDelivery(Acct_Pass(this));
}
