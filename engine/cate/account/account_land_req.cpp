// Plain land requests: links, entry requests and replies, visitors, topics,
// poker, fish drops, grid administration and the server test.
#include "engine/bridge/TDEngineNames.h"
#include "engine/cate/account/account_step.h"
#include "engine/cate/account/account_table.h"
#include "engine/cate/account/account_tlv.h"
#include "engine/main/engine_code.h"
#include "engine/main/engine_ins.h"

namespace {

constexpr uint32_t kGridServer = 132;

// A handler's step that answers the server's body, whatever the status or on status 0 only.
CEngRspHandler Body_Step(CEngCate* m, bool always) {
    return [m, always](uint32_t st, CEngRetPacket* ret, void*) {
        if (ret && ret->GetLen() && (always || st == 0))
            m->mRsp.SetData(ret->GetBuf(), ret->GetLen());
        return m->mRsp;
    };
}

constexpr Account_Bind kLandReq[] = {
    {_Cmd_Acct_Server_Test, &CAccountMain::Cmd_Server_Data_Test, nullptr,
     &CAccountServer::Ins_Server_Data_Test},
    {_Cmd_Acct_Land_Get_Link_Data, &CAccountMain::Cmd_Land_Get_Link_Data, nullptr,
     &CAccountServer::Ins_Land_Get_Link_Data},
    {_Cmd_Acct_Land_Set_Apply_EntryAsk, &CAccountMain::Cmd_Land_Set_Apply_EntryAsk, nullptr,
     &CAccountServer::Ins_Land_Set_Apply_EntryAsk},
    {_Cmd_Acct_Land_Set_Apply_EntryReply, &CAccountMain::Cmd_Land_Set_Apply_EntryReply, nullptr,
     &CAccountServer::Ins_Land_Set_Apply_EntryReply},
    {_Cmd_Acct_Land_Set_Verify, &CAccountMain::Cmd_Land_Set_Verify, nullptr,
     &CAccountServer::Ins_Land_Set_Verify},
    {_Cmd_Acct_Land_Fish_Push, nullptr, nullptr, &CAccountServer::Ins_Land_Fish_Push},
    {_Cmd_Acct_Land_Get_Visitor, &CAccountMain::Cmd_Land_Get_Visitor, nullptr,
     &CAccountServer::Ins_Land_Get_Visitor},
    {_Cmd_Acct_Land_Set_Topic, &CAccountMain::Cmd_Land_Set_Topic, nullptr,
     &CAccountServer::Ins_Land_Set_Topic},
    {_Cmd_Acct_Land_Set_Topic_Public, &CAccountMain::Cmd_Land_Set_Topic_Public, nullptr,
     &CAccountServer::Ins_Land_Set_Topic_Public},
    {_Cmd_Acct_Fish_Land_Push, &CAccountMain::Cmd_Fish_Ins_Push, nullptr,
     &CAccountServer::Ins_Game_Net_Push},
    {_Cmd_Land_Poker_Get, &CAccountMain::Cmd_Land_Poker_Get, nullptr,
     &CAccountServer::Ins_Land_Poker_Get},
    {_Cmd_Land_Poker_Set, &CAccountMain::Cmd_Land_Poker_Set, nullptr,
     &CAccountServer::Ins_Land_Poker_Set},
    {_Cmd_Topic_Grid_Setup, nullptr, nullptr, &CAccountServer::Ins_Topic_Grid_Setup},
    {_Cmd_Topic_Grid_Remove, nullptr, nullptr, &CAccountServer::Ins_Topic_Grid_Remove},
};

}  // namespace

const Account_Family g_acctLandReq = Account_Rows(kLandReq);

CAccountServer::Fill CAccountServer::Body_If_Ok() {
    return [this](uint32_t st, CEngRetPacket* ret) {
        if (st == 0 && ret && ret->GetLen()) mRsp.SetData(ret->GetBuf(), ret->GetLen());
    };
}

// ---- builders ----

void CAccountServer::Land_Request(uint32_t ins, uint32_t param) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(ins);
    m_pAsk->Set_Code(mAsk.SeekLargeInt(_Tag_Land));
    m_pAsk->Set_Param(param);
}

void CAccountServer::Ins_Land_Get_Link_Data(const CEngRspHandler& step) {
    Land_Request(_Ins_Land_Get_Link_Data, mAsk.SeekInt(_Tag_Mode));
    for (uint16_t tag : {_Tag_Start, _Tag_Count, _Tag_Kind})
        if (uint32_t v = mAsk.SeekInt(tag)) m_pAsk->AddInt(tag, v);
    Send_Ask(true, nullptr, Step(step, Body_If_Ok(), Body_If_Ok()));
}

void CAccountServer::Ins_Land_Set_Apply_EntryAsk(const CEngRspHandler& step) {
    Land_Request(_Ins_Land_Set_Apply_EntryAsk, 0);
    m_pAsk->AddLargeInt(_Tag_Code, mAsk.SeekLargeInt(_Tag_Code));
    m_pAsk->AddLargeInt(_Tag_From, mAsk.SeekLargeInt(_Tag_From));
    if (Acct_Has(mAsk, _Tag_Text)) m_pAsk->AddString(_Tag_Text, mAsk.SeekString(_Tag_Text));
    CEngCate* m = this;
    Send_Ask(true, nullptr, [m, step](uint32_t st, CEngRetPacket* ret, void* user) {
        m->mRsp.Reset();
        m->mRsp.m_nStatus = st;
        if (st == 0 && ret)
            if (uint64_t entry = ret->SeekLargeInt(_Tag_Entry))
                m->mRsp.AddLargeInt(_Tag_Entry, entry);
        if (step) return step(st, ret, user);
        return m->mRsp;
    });
}

void CAccountServer::Ins_Land_Set_Apply_EntryReply(const CEngRspHandler& step) {
    Land_Request(_Ins_Land_Set_Apply_EntryReply, 0);
    m_pAsk->AddLargeInt(_Tag_Code, mAsk.SeekLargeInt(_Tag_Code));
    m_pAsk->AddLargeInt(_Tag_From, mAsk.SeekLargeInt(_Tag_From));
    if (uint8_t reply = mAsk.SeekChar(_Tag_VerifyCode)) m_pAsk->AddChar(_Tag_VerifyCode, reply);
    if (Acct_Has(mAsk, _Tag_Text)) m_pAsk->AddString(_Tag_Text, mAsk.SeekString(_Tag_Text));
    Send_Ask(true, nullptr, Step(step, Status_Only()));
}

void CAccountServer::Ins_Land_Set_Verify(const CEngRspHandler& step) {
    Land_Request(_Ins_Land_Set_Verify, 0);
    Send_Ask(true, nullptr, Step(step, Status_Only()));
}

void CAccountServer::Ins_Land_Fish_Push(const CEngRspHandler& step) {
    Land_Request(_Ins_Land_Things_Push, 0);
    Send_Ask(true, nullptr, Step(step, Status_Only()));
}

void CAccountServer::Ins_Land_Get_Visitor(const CEngRspHandler& step) {
    Land_Request(_Ins_Land_Get_Visitor, 0);
    Send_Ask(true, nullptr, Step(step, Body_If_Ok(), Body_If_Ok()));
}

void CAccountServer::Land_Topic(uint32_t ins, const CEngRspHandler& step) {
    Land_Request(ins, mAsk.SeekInt(_Tag_Mode));
    m_pAsk->AddString(_Tag_Text, mAsk.SeekString(_Tag_Text));
    if (Acct_Has(mAsk, _Tag_Code)) m_pAsk->AddLargeInt(_Tag_Code, mAsk.SeekLargeInt(_Tag_Code));
    Send_Ask(true, nullptr, Step(step, Status_Only()));
}

void CAccountServer::Ins_Land_Set_Topic(const CEngRspHandler& step) {
    Land_Topic(_Ins_Land_Set_Topic, step);
}
void CAccountServer::Ins_Land_Set_Topic_Public(const CEngRspHandler& step) {
    Land_Topic(_Ins_Land_Set_Topic_Public, step);
}

void CAccountServer::Ins_Game_Net_Push(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Game_Net_PlayerPush);
    m_pAsk->Set_Code(mAsk.SeekLargeInt(_Tag_From));
    if (mAsk.GetLen()) m_pAsk->SetData(mAsk.GetBuf(), mAsk.GetLen());
    Send_Ask(true, nullptr, Step(step, Body_If_Ok(), Body_If_Ok()));
}

void CAccountServer::Land_Poker(uint32_t ins, const CEngRspHandler& step) {
    Land_Request(ins, 0);
    Acct_Copy_Except(mAsk, _Tag_Land, *m_pAsk);
    Send_Ask(true, nullptr, Step(step, Status_Only()));
}

void CAccountServer::Ins_Land_Poker_Get(const CEngRspHandler& step) {
    Land_Poker(_Ins_Land_Poker_Get, step);
}
void CAccountServer::Ins_Land_Poker_Set(const CEngRspHandler& step) {
    Land_Poker(_Ins_Land_Poker_Set, step);
}

void CAccountServer::Ins_Server_Data_Test(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Server_Data_Test);
    m_pAsk->Set_Code(Acct_Server_Code(mAsk.SeekInt(_Tag_Addr) & 0xFFFFFF));
    m_pAsk->AddLargeInt(_Tag_Code, mAsk.SeekLargeInt(_Tag_Code));
    m_pAsk->AddInt(_Tag_Time, mAsk.SeekInt(_Tag_Time));
    m_pAsk->AddInt(_Tag_Index, mAsk.SeekInt(_Tag_Index));
    Send_Ask(mAsk.SeekChar(_Tag_Type) == 1, nullptr, Step(step, Status_Only()));
}

void CAccountServer::Grid_Request(uint32_t ins, const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(ins);
    m_pAsk->Set_Code(Acct_Server_Code(kGridServer));
    Acct_Copy_First(mAsk, _Tag_Data, *m_pAsk);
    Send_Ask(true, nullptr, Step(step, Status_Only()));
}

void CAccountServer::Ins_Topic_Grid_Setup(const CEngRspHandler& step) {
    Grid_Request(_Ins_Topic_Grid_Setup, step);
}
void CAccountServer::Ins_Topic_Grid_Remove(const CEngRspHandler& step) {
    Grid_Request(_Ins_Topic_Grid_Remove, step);
}

// ---- handlers ----

void CAccountMain::Cmd_Land_Get_Link_Data() {
    Ins_Land_Get_Link_Data(Acct_Pass(this));
}
void CAccountMain::Cmd_Land_Set_Apply_EntryAsk() {
    Ins_Land_Set_Apply_EntryAsk(Acct_Pass(this));
}
void CAccountMain::Cmd_Land_Set_Apply_EntryReply() {
    Ins_Land_Set_Apply_EntryReply(Acct_Pass(this));
}
void CAccountMain::Cmd_Land_Set_Verify() {
    Ins_Land_Set_Verify(Acct_Pass(this));
}
void CAccountMain::Cmd_Land_Get_Visitor() {
    Ins_Land_Get_Visitor(Acct_Pass(this));
}
void CAccountMain::Cmd_Land_Set_Topic() {
    Ins_Land_Set_Topic(Body_Step(this, true));
}
void CAccountMain::Cmd_Land_Set_Topic_Public() {
    Ins_Land_Set_Topic_Public(Body_Step(this, true));
}
void CAccountMain::Cmd_Fish_Ins_Push() {
    Ins_Game_Net_Push(Acct_Pass(this));
}
void CAccountMain::Cmd_Land_Poker_Get() {
    Ins_Land_Poker_Get(Body_Step(this, false));
}
void CAccountMain::Cmd_Land_Poker_Set() {
    Ins_Land_Poker_Set(Body_Step(this, false));
}
void CAccountMain::Cmd_Server_Data_Test() {
    Ins_Server_Data_Test(Acct_Pass(this));
}
