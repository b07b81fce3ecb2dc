// Plain land requests: links, entry requests and replies, visitors, topics,
// poker, fish drops, grid administration and the server test.
#include "engine/cate/account/account_step.h"
#include "engine/cate/account/account_table.h"
#include "engine/cate/account/account_tlv.h"
#include "engine/main/engine_code.h"

namespace {

constexpr uint32_t _Ins_Land_Get_Link_Data = 0x100001;
constexpr uint32_t _Ins_Land_Get_Visitor = 0x100002;
constexpr uint32_t _Ins_Land_Set_Apply_EntryAsk = 0x100081;
constexpr uint32_t _Ins_Land_Set_Apply_EntryReply = 0x100082;
constexpr uint32_t _Ins_Land_Set_Verify = 0x100083;
constexpr uint32_t _Ins_Land_Set_Topic = 0x3100084;
constexpr uint32_t _Ins_Land_Set_Topic_Public = 0x100085;
constexpr uint32_t _Ins_Land_Things_Push = 0x100100;
constexpr uint32_t _Ins_Land_Poker_Get = 0x1100200;
constexpr uint32_t _Ins_Land_Poker_Set = 0x1100201;
constexpr uint32_t _Ins_Game_Net_PlayerPush = 0xC040205;
constexpr uint32_t _Ins_Server_Data_Test = 0x1F8001;
constexpr uint32_t _Ins_Topic_Grid_Setup = 0x3020102;
constexpr uint32_t _Ins_Topic_Grid_Remove = 0x3020103;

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
    {0x11A, &CAccountMain::Cmd_Server_Data_Test, nullptr, &CAccountServer::Ins_Server_Data_Test},
    {0x153, &CAccountMain::Cmd_Land_Get_Link_Data, nullptr,
     &CAccountServer::Ins_Land_Get_Link_Data},
    {0x154, &CAccountMain::Cmd_Land_Set_Apply_EntryAsk, nullptr,
     &CAccountServer::Ins_Land_Set_Apply_EntryAsk},
    {0x155, &CAccountMain::Cmd_Land_Set_Apply_EntryReply, nullptr,
     &CAccountServer::Ins_Land_Set_Apply_EntryReply},
    {0x156, &CAccountMain::Cmd_Land_Set_Verify, nullptr, &CAccountServer::Ins_Land_Set_Verify},
    {0x157, nullptr, nullptr, &CAccountServer::Ins_Land_Fish_Push},
    {0x158, &CAccountMain::Cmd_Land_Get_Visitor, nullptr, &CAccountServer::Ins_Land_Get_Visitor},
    {0x15C, &CAccountMain::Cmd_Land_Set_Topic, nullptr, &CAccountServer::Ins_Land_Set_Topic},
    {0x15D, &CAccountMain::Cmd_Land_Set_Topic_Public, nullptr,
     &CAccountServer::Ins_Land_Set_Topic_Public},
    {0x171, &CAccountMain::Cmd_Fish_Ins_Push, nullptr, &CAccountServer::Ins_Game_Net_Push},
    {0x1C0, &CAccountMain::Cmd_Land_Poker_Get, nullptr, &CAccountServer::Ins_Land_Poker_Get},
    {0x1C1, &CAccountMain::Cmd_Land_Poker_Set, nullptr, &CAccountServer::Ins_Land_Poker_Set},
    {0x1CA, nullptr, nullptr, &CAccountServer::Ins_Topic_Grid_Setup},
    {0x1CB, nullptr, nullptr, &CAccountServer::Ins_Topic_Grid_Remove},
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
    m_pAsk->Set_Code(mAsk.SeekLargeInt(338));
    m_pAsk->Set_Param(param);
}

void CAccountServer::Ins_Land_Get_Link_Data(const CEngRspHandler& step) {
    Land_Request(_Ins_Land_Get_Link_Data, mAsk.SeekInt(739));
    for (uint16_t tag : {uint16_t(647), uint16_t(669), uint16_t(692)})
        if (uint32_t v = mAsk.SeekInt(tag)) m_pAsk->AddInt(tag, v);
    Send_Ask(true, nullptr, Step(step, Body_If_Ok(), Body_If_Ok()));
}

void CAccountServer::Ins_Land_Set_Apply_EntryAsk(const CEngRspHandler& step) {
    Land_Request(_Ins_Land_Set_Apply_EntryAsk, 0);
    m_pAsk->AddLargeInt(48, mAsk.SeekLargeInt(48));
    m_pAsk->AddLargeInt(290, mAsk.SeekLargeInt(290));
    if (Acct_Has(mAsk, 658)) m_pAsk->AddString(658, mAsk.SeekString(658));
    CEngCate* m = this;
    Send_Ask(true, nullptr, [m, step](uint32_t st, CEngRetPacket* ret, void* user) {
        m->mRsp.Reset();
        m->mRsp.m_nStatus = st;
        if (st == 0 && ret)
            if (uint64_t entry = ret->SeekLargeInt(2052)) m->mRsp.AddLargeInt(2052, entry);
        if (step) return step(st, ret, user);
        return m->mRsp;
    });
}

void CAccountServer::Ins_Land_Set_Apply_EntryReply(const CEngRspHandler& step) {
    Land_Request(_Ins_Land_Set_Apply_EntryReply, 0);
    m_pAsk->AddLargeInt(48, mAsk.SeekLargeInt(48));
    m_pAsk->AddLargeInt(290, mAsk.SeekLargeInt(290));
    if (uint8_t reply = mAsk.SeekChar(679)) m_pAsk->AddChar(679, reply);
    if (Acct_Has(mAsk, 658)) m_pAsk->AddString(658, mAsk.SeekString(658));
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
    Land_Request(ins, mAsk.SeekInt(739));
    m_pAsk->AddString(658, mAsk.SeekString(658));
    if (Acct_Has(mAsk, 48)) m_pAsk->AddLargeInt(48, mAsk.SeekLargeInt(48));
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
    m_pAsk->Set_Code(mAsk.SeekLargeInt(290));
    if (mAsk.GetLen()) m_pAsk->SetData(mAsk.GetBuf(), mAsk.GetLen());
    Send_Ask(true, nullptr, Step(step, Body_If_Ok(), Body_If_Ok()));
}

void CAccountServer::Land_Poker(uint32_t ins, const CEngRspHandler& step) {
    Land_Request(ins, 0);
    Acct_Copy_Except(mAsk, 338, *m_pAsk);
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
    m_pAsk->Set_Code(Acct_Server_Code(mAsk.SeekInt(34304) & 0xFFFFFF));
    m_pAsk->AddLargeInt(48, mAsk.SeekLargeInt(48));
    m_pAsk->AddInt(656, mAsk.SeekInt(656));
    m_pAsk->AddInt(706, mAsk.SeekInt(706));
    Send_Ask(mAsk.SeekChar(662) == 1, nullptr, Step(step, Status_Only()));
}

void CAccountServer::Grid_Request(uint32_t ins, const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(ins);
    m_pAsk->Set_Code(Acct_Server_Code(kGridServer));
    Acct_Copy_First(mAsk, 651, *m_pAsk);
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
