// Fish papers: the shared paper requests of the driver level, the paper
// builders, and the public paper list that answers from the device, the
// server or both.
#include <cstring>
#include <ctime>

#include "engine/bridge/TDEngineNames.h"
#include "engine/cate/account/account_step.h"
#include "engine/cate/account/account_table.h"
#include "engine/cate/account/account_tlv.h"
#include "engine/grive/grive_user.h"
#include "engine/main/engine_ins.h"
#include "engine/main/engine_looper.h"
#include "engine/main/engine_task.h"
#include "share/drive/drive_clock.h"
#include "share/drive/drive_log.h"

namespace {

constexpr uint32_t kTitleSize = 96;
constexpr uint32_t kImageHead =
    8;  // the server's image value starts with bytes the client never sees

// The paper's state for the client: 1 new, 2 seen on today's local date, 0 otherwise.
uint8_t Paper_State(const Cecord_Paper_Title_New* r) {
    if (r->nFlag & 2u) return 1;
    if (!r->nRead) return 0;
    time_t seen = r->nRead, now = static_cast<time_t>(Drive_Now_Sec());
    struct tm a {
    }, b{};
    localtime_r(&seen, &a);
    localtime_r(&now, &b);
    return a.tm_year == b.tm_year && a.tm_yday == b.tm_yday ? 2 : 0;
}

// The driver's answer step: the server's status, then a caller's step decides,
// or the server's body is the answer.
CEngRspHandler Paper_Step(CEngCate* m, const CEngRspHandler& step) {
    return [m, step](uint32_t st, CEngRetPacket* ret, void* user) {
        m->mRsp.Reset();
        m->mRsp.m_nStatus = st;
        if (step) return step(st, ret, user);
        if (ret && ret->GetLen()) m->mRsp.SetData(ret->GetBuf(), ret->GetLen());
        return m->mRsp;
    };
}

constexpr Account_Bind kPaper[] = {
    {_Cmd_Acct_Paper_Ins_Edit, nullptr, nullptr, &CAccountServer::Ins_Paper_Ins_Edit},
    {_Cmd_Acct_Paper_Ins_Delete, nullptr, nullptr, &CAccountServer::Ins_Paper_Ins_Delete},
    {_Cmd_Acct_Paper_Ins_Operator, &CAccountMain::Cmd_Paper_Ins_Operator, nullptr,
     &CAccountServer::Ins_Paper_Ins_Operator},
    {_Cmd_Acct_Paper_Ins_GetList, &CAccountMain::Cmd_Paper_Ins_GetList, nullptr,
     &CAccountServer::Ins_Paper_Ins_GetList},
    {_Cmd_Acct_Paper_Ins_GetItem, &CAccountMain::Cmd_Paper_Ins_GetItem, nullptr,
     &CAccountServer::Ins_Paper_Ins_GetItem},
    {_Cmd_Acct_Paper_Ins_Set_UpdateStatus, nullptr, nullptr,
     &CAccountServer::Ins_Paper_Ins_Set_UpdateStatus},
    {_Cmd_Acct_Paper_Ins_View, &CAccountMain::Cmd_Paper_Ins_View, nullptr,
     &CAccountServer::Ins_Paper_Ins_View},
    {_Cmd_Acct_Paper_Ins_RoleEdit, nullptr, nullptr, &CAccountServer::Ins_Paper_Ins_RoleEdit},
    {_Cmd_Acct_Paper_Ins_RoleDelete, nullptr, nullptr, &CAccountServer::Ins_Paper_Ins_RoleDelete},
    {_Cmd_Acct_Paper_Ins_RoleGetList, &CAccountMain::Cmd_Paper_Ins_RoleGetList, nullptr,
     &CAccountServer::Ins_Paper_Ins_RoleGetList},
    {_Cmd_Acct_Paper_Ins_Set_RoleUpdateStatus, nullptr, nullptr,
     &CAccountServer::Ins_Paper_Ins_Set_RoleUpdateStatus},
    {_Cmd_Acct_Paper_Ins_PublicGetList, &CAccountMain::Cmd_Paper_Ins_PublicGetList, nullptr,
     &CAccountServer::Ins_Paper_Ins_PublicGetList},
    {_Cmd_Acct_Paper_Eg_ChangeNewType, &CAccountMain::Cmd_Paper_Eg_ChangeNewType, nullptr, nullptr},
};

}  // namespace

const Account_Family g_acctPaper = Account_Rows(kPaper);

// ---- driver level ----

void CAccountDriver::Edit_Paper(const CEngRspHandler& step, uint32_t ins) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(ins);
    m_pAsk->Set_Code(mAsk.SeekLargeInt(_Tag_Element));
    uint64_t paper = mAsk.SeekLargeInt(_Tag_Paper);
    if (paper == 0) m_pAsk->Set_Param(1);
    m_pAsk->AddLargeInt(_Tag_Paper, paper);
    for (uint16_t tag : {_Tag_Part, _Tag_Paper_Flag, _Tag_CircleReply})
        if (Acct_Has(mAsk, tag)) m_pAsk->AddChar(tag, mAsk.SeekChar(tag));
    if (Acct_Has(mAsk, _Tag_Gift_Kind))
        m_pAsk->AddChar(_Tag_Gift_Kind, static_cast<uint8_t>(mAsk.SeekInt(_Tag_Gift_Kind)));
    if (Acct_Has(mAsk, _Tag_Unit)) Acct_Add_Field(mAsk, _Tag_Unit, 4, *m_pAsk, 1288);
    Acct_Copy_First(mAsk, _Tag_Data, *m_pAsk);
    Acct_Copy_All(mAsk, _Tag_Paper_Edit, *m_pAsk);
    CEngCate* m = this;
    Send_Ask(true, nullptr, [m, step](uint32_t st, CEngRetPacket* ret, void* user) {
        m->mRsp.Reset();
        m->mRsp.m_nStatus = st;
        if (ret && ret->GetLen()) m->mRsp.SetData(ret->GetBuf(), ret->GetLen());
        if (step) return step(st, ret, user);
        return m->mRsp;
    });
}

void CAccountDriver::Update_PaperSatus(const CEngRspHandler& step, uint32_t ins) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(ins);
    m_pAsk->Set_Code(mAsk.SeekLargeInt(_Tag_Element));
    m_pAsk->AddLargeInt(_Tag_Paper, mAsk.SeekLargeInt(_Tag_Paper));
    Send_Ask(true, nullptr, Paper_Step(this, step));
}

void CAccountDriver::Delete_Paper(const CEngRspHandler& step, uint32_t ins) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(ins);
    m_pAsk->Set_Code(mAsk.SeekLargeInt(_Tag_Element));
    m_pAsk->AddLargeInt(_Tag_Paper, mAsk.SeekLargeInt(_Tag_Paper));
    Send_Ask(true, nullptr, Paper_Step(this, step));
}

void CAccountDriver::Download_PaperTitle(const CEngRspHandler& step, uint32_t ins, uint8_t kind) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(ins);
    m_pAsk->Set_Code(mAsk.SeekLargeInt(_Tag_Element));
    m_pAsk->AddLargeInt(_Tag_Paper, mAsk.SeekLargeInt(_Tag_Paper));
    m_pAsk->AddChar(_Tag_Status, kind);
    m_pAsk->AddInt(_Tag_Offset, mAsk.SeekInt(_Tag_Offset));
    m_pAsk->AddInt(_Tag_Count, mAsk.SeekInt(_Tag_Count));
    CEngRspHandler inner = Paper_Step(this, step);
    Send_Ask(false, nullptr, [inner](uint32_t st, CEngRetPacket* ret, void* user) {
        if (ret && st == 0)
            TD_LOG("paper titles: %u, left %u", ret->SeekInt(_Tag_Total), ret->SeekInt(_Tag_Pull));
        return inner(st, ret, user);
    });
}

// ---- server level ----

void CAccountServer::Ins_Paper_Ins_Edit(const CEngRspHandler& step) {
    Edit_Paper(step, _Ins_Paper_Set_Create);
}
void CAccountServer::Ins_Paper_Ins_Delete(const CEngRspHandler& step) {
    Delete_Paper(step, _Ins_Paper_Set_Delete);
}
void CAccountServer::Ins_Paper_Ins_RoleEdit(const CEngRspHandler& step) {
    Edit_Paper(step, _Ins_Paper_Set_RoleCreate);
}
void CAccountServer::Ins_Paper_Ins_RoleDelete(const CEngRspHandler& step) {
    Delete_Paper(step, _Ins_Paper_Set_RoleDelete);
}
void CAccountServer::Ins_Paper_Ins_Set_UpdateStatus(const CEngRspHandler& step) {
    Update_PaperSatus(step, _Ins_Paper_Set_UpdateStatus);
}
void CAccountServer::Ins_Paper_Ins_Set_RoleUpdateStatus(const CEngRspHandler& step) {
    Update_PaperSatus(step, _Ins_Paper_Set_RoleUpdateStatus);
}
void CAccountServer::Ins_Paper_Ins_GetList(const CEngRspHandler& step) {
    Download_PaperTitle(step, _Ins_Paper_Get_Title, mAsk.SeekChar(_Tag_Status));
}
void CAccountServer::Ins_Paper_Ins_RoleGetList(const CEngRspHandler& step) {
    Download_PaperTitle(step, _Ins_Paper_Get_RoleTitle, mAsk.SeekChar(_Tag_Status));
}
void CAccountServer::Ins_Paper_Ins_PublicGetList(const CEngRspHandler& step) {
    Download_PaperTitle(step, _Ins_Paper_Get_PublicTitle, 2);
}

void CAccountServer::Ins_Paper_Ins_Operator(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Paper_Set_Operator);
    m_pAsk->AddLargeInt(_Tag_Paper, mAsk.SeekLargeInt(_Tag_Paper));
    // One action per request: a comment, or else the first rating given.
    if (Acct_Has(mAsk, _Tag_Detail)) {
        m_pAsk->AddString(_Tag_Detail, mAsk.SeekString(_Tag_Detail));
    } else {
        for (uint16_t tag : {_Tag_Rating1, _Tag_Rating2, _Tag_Rating3})
            if (Acct_Has(mAsk, tag)) {
                m_pAsk->AddChar(tag, mAsk.SeekChar(tag));
                break;
            }
    }
    Send_Ask(true, nullptr, Step(step));
}

void CAccountServer::Ins_Paper_Ins_GetItem(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Paper_Get_PublicItem);
    m_pAsk->AddLargeInt(_Tag_Paper, mAsk.SeekLargeInt(_Tag_Paper));
    Send_Ask(false, nullptr, Step(step));
}

void CAccountServer::Ins_Paper_Ins_View(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Paper_Set_View);
    uint64_t paper = mAsk.SeekLargeInt(_Tag_Paper);
    m_pAsk->Set_Code(paper);
    m_pAsk->AddLargeInt(_Tag_Paper, paper);
    Send_Ask(true, nullptr, Step(step));
}

// ---- command level ----

void CAccountMain::Cmd_Paper_Ins_Operator() {
    Ins_Paper_Ins_Operator(Acct_Pass(this));
}
void CAccountMain::Cmd_Paper_Ins_GetList() {
    Ins_Paper_Ins_GetList(Acct_Pass(this));
}
void CAccountMain::Cmd_Paper_Ins_GetItem() {
    Ins_Paper_Ins_GetItem(Acct_Pass(this));
}
void CAccountMain::Cmd_Paper_Ins_View() {
    Ins_Paper_Ins_View(Acct_Pass(this));
}
void CAccountMain::Cmd_Paper_Ins_RoleGetList() {
    Ins_Paper_Ins_RoleGetList(Acct_Pass(this));
}

void CAccountMain::Cmd_Paper_Eg_ChangeNewType() {
    mRsp.Reset();
    if (GTDUser* user = Looper()->m_pUser) user->Touch_Paper_Title(mAsk.SeekLargeInt(_Tag_Paper));
}

void CAccountMain::Cmd_Paper_Ins_PublicGetList() {
    uint32_t mode = mAsk.SeekInt(_Tag_Get_Type);
    if (mode == 2) {
        Paper_PublicGetList_Server();
        return;
    }
    Paper_PublicGetList_Local();
    if (mode == 1) return;
    if (mode == 4) {
        mRsp.SeekTLV(_Tag_Count);
        if (mRsp.GetInt() == 0) Paper_PublicGetList_Server();
        return;
    }
    Paper_PublicGetList_Server();
    // Sent: the local list goes out now as the intermediate answer. Failed at
    // once: the failure the step wrote is the only answer.
    if (!mRsp.m_bPost) {
        mRsp.m_nStatus = kStatusLocal;
        mRsp.m_bPost = 1;
    }
}

void CAccountMain::Paper_PublicGetList_Local() {
    mRsp.Reset();
    uint64_t owner = mAsk.SeekLargeInt(_Tag_Element), paper = mAsk.SeekLargeInt(_Tag_Paper);
    GTDUser* user = Looper()->m_pUser;
    // Counted as handed over: the table hands one of several papers sharing an order value.
    uint32_t n = 0;
    if (user) {
        user->Select_Paper_Title(
            paper, owner,
            [this, &n](const Cecord_Paper_Title_New* r, const uint8_t* data, uint32_t len) {
                ++n;
                CDriveTLV e;
                e.AddChar(_Tag_State, Paper_State(r));
                e.AddTLV(_Tag_Mode, reinterpret_cast<const uint8_t*>(r) + 32, kTitleSize);
                if (len) e.AddTLV(_Tag_Data, data, len);
                mRsp.AddTLV(_Tag_Record, e.GetBuf(), e.GetLen());
            });
    }
    if (n == 0) {
        mRsp.Reset();
        mRsp.m_nStatus = kStatusNoData;
    }
    mRsp.AddInt(_Tag_Count, n);
}

void CAccountMain::Paper_PublicGetList_Server() {
    uint64_t owner = mAsk.SeekLargeInt(_Tag_Element);
    CAccountMain* m = this;
    CEngRspHandler step = [m, owner](uint32_t st, CEngRetPacket* ret, void*) {
        CEngRspData& a = m->mRsp;
        if (st != 0 || !ret) {
            a.AddInt(_Tag_Count, 0);
            a.AddChar(_Tag_From_Server, 1);
            return a;
        }
        GTDUser* user = m->Looper()->m_pUser;
        uint32_t count = 0;
        CDriveTLV body(*ret);
        for (int ok = body.SeekTLV(_Tag_Record); ok; ok = body.NextTLV()) {
            uint32_t len = 0;
            const unsigned char* v = body.GetData(&len);
            if (!v || !len) continue;
            CDriveTLV item(v, static_cast<int>(len));
            CDriveTLV e;
            Cecord_Paper_Title_New rec{};
            uint32_t tlen = 0;
            bool titled = false;
            if (const unsigned char* t = Acct_Value(item, _Tag_Mode, &tlen)) {
                uint8_t title[kTitleSize] = {};
                std::memcpy(title, t, tlen < kTitleSize ? tlen : kTitleSize);
                std::memcpy(&rec.nCode, title, 8);
                rec.nGroup = owner;
                std::memcpy(reinterpret_cast<uint8_t*>(&rec) + 32, title, kTitleSize);
                e.AddTLV(_Tag_Mode, title, kTitleSize);
                titled = true;
                ++count;
            }
            uint32_t dlen = 0;
            if (const unsigned char* d = Acct_Value(item, _Tag_Data, &dlen)) {
                CDriveTLV data(d, static_cast<int>(dlen));
                CDriveTLV reduced;
                if (Acct_Has(data, _Tag_NickName)) Acct_Copy_First(data, _Tag_NickName, reduced);
                uint32_t ilen = 0;
                const unsigned char* img = Acct_Value(data, _Tag_Image, &ilen);
                if (img && ilen > kImageHead)
                    reduced.AddTLV(_Tag_Image, img + kImageHead, ilen - kImageHead);
                if (reduced.GetLen()) e.AddTLV(_Tag_Data, reduced.GetBuf(), reduced.GetLen());
                if (user && titled) {
                    int state = user->Insert_Paper_Title(&rec, reduced.GetBuf(), reduced.GetLen());
                    e.AddChar(_Tag_State, static_cast<uint8_t>(state < 0 ? 0 : state));
                }
            }
            if (e.GetLen()) a.AddTLV(_Tag_Record, e.GetBuf(), e.GetLen());
        }
        a.AddInt(_Tag_Count, count);
        a.AddChar(_Tag_From_Server, 1);
        return a;
    };
    Ins_Paper_Ins_PublicGetList(step);
}
