// Reports and the fish police: reporting, appeals, duty and review requests,
// the report records kept on the device, and the staff requests of the
// system operators.
#include <cstring>

#include "engine/bridge/TDEngineNames.h"
#include "engine/cate/account/account_step.h"
#include "engine/cate/account/account_table.h"
#include "engine/cate/account/account_tlv.h"
#include "engine/gable/gable_report.h"
#include "engine/grive/grive_user.h"
#include "engine/main/engine_code.h"
#include "engine/main/engine_ins.h"
#include "engine/main/engine_looper.h"

namespace {

constexpr uint32_t kContentSize = 64;  // the reported content
constexpr uint32_t kPoliceInfoSize = 72;
constexpr uint32_t kReporterSize = 160;
constexpr uint32_t kCountsSize = 16;  // eight 16-bit counts, one per reason

// Adds a 2-byte tag when the command has it.
void Add_Short_If(CDriveTLV& from, uint16_t tag, CDriveTLV& to) {
    if (from.SeekTLV(tag)) to.AddShort(tag, from.GetShort());
}
void Add_Char_If(CDriveTLV& from, uint16_t tag, CDriveTLV& to) {
    if (from.SeekTLV(tag)) to.AddChar(tag, from.GetChar());
}
void Add_Int_If(CDriveTLV& from, uint16_t tag, CDriveTLV& to) {
    if (from.SeekTLV(tag)) to.AddInt(tag, from.GetInt());
}
void Add_Large_If(CDriveTLV& from, uint16_t tag, CDriveTLV& to) {
    if (from.SeekTLV(tag)) to.AddLargeInt(tag, from.GetLargeInt());
}

// A command step that answers the first element of `tag` of the server's body
// at a fixed width, on status 0.
CEngRspHandler Block_Step(CEngCate* m, uint16_t tag, uint32_t width) {
    return [m, tag, width](uint32_t st, CEngRetPacket* ret, void*) {
        if (st == 0 && ret && ret->SeekTLV(tag)) {
            std::vector<uint8_t> block(width);
            Acct_Field(*ret, tag, block.data(), width);
            m->mRsp.AddTLV(tag, block.data(), width);
        }
        return m->mRsp;
    };
}

constexpr Account_Bind kPolice[] = {
    {_Cmd_Police_Ins_Set, nullptr, nullptr, &CAccountServer::Ins_Police_Ins_Set},
    {_Cmd_Police_Ins_GetList, nullptr, nullptr, &CAccountServer::Ins_Police_Ins_GetList},
    {_Cmd_Chat_Set_Police, &CAccountMain::Cmd_Chat_Set_Police, nullptr,
     &CAccountServer::Ins_Chat_Set_Police},
    {_Cmd_Chat_Set_Report, &CAccountMain::Cmd_Chat_Set_Report, nullptr,
     &CAccountServer::Ins_Chat_Set_Report},
    {_Cmd_Chat_Set_Judge, &CAccountMain::Cmd_Chat_Set_Judge, nullptr,
     &CAccountServer::Ins_Chat_Set_Judge},
    {_Cmd_Chat_Get_List, &CAccountMain::Cmd_Chat_Get_List, nullptr,
     &CAccountServer::Ins_Chat_Get_List},
    {_Cmd_Police_Ins_Reported, &CAccountMain::Cmd_Police_Ins_Reported, nullptr,
     &CAccountServer::Ins_Police_Ins_Reported},
    {_Cmd_Chat_Get_Police, &CAccountMain::Cmd_Chat_Get_Police, nullptr,
     &CAccountServer::Ins_Chat_Get_Police},
    {_Cmd_Police_Ins_ReportedInfo, &CAccountMain::Cmd_Police_Ins_ReportedInfo, nullptr,
     &CAccountServer::Ins_Police_Ins_ReportedInfo},
    {_Cmd_Police_Ins_ReporterList, &CAccountMain::Cmd_Police_Ins_ReporterList, nullptr,
     &CAccountServer::Ins_Police_Ins_ReporterList},
    {_Cmd_Chat_Set_Appeal, &CAccountMain::Cmd_Chat_Set_Appeal, nullptr,
     &CAccountServer::Ins_Chat_Set_Appeal},
    {_Cmd_Police_Get_RepoterCode, &CAccountMain::Cmd_Police_Get_RepoterCode, nullptr, nullptr},
    {_Cmd_Police_Get_AppointRepoterCode, &CAccountMain::Cmd_Police_Get_AppointRepoterCode, nullptr,
     nullptr},
};

}  // namespace

const Account_Family g_acctPolice = Account_Rows(kPolice);

// ---- builders ----

void CAccountServer::Ins_Police_Ins_Set(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Police_Ins_Set);
    m_pAsk->Set_Code(Acct_Server_Code(kAcctSystemServer));
    m_pAsk->Set_Param(mAsk.SeekInt(_Tag_Mode));
    Add_Short_If(mAsk, _Tag_Kind, *m_pAsk);
    Add_Char_If(mAsk, _Tag_Level, *m_pAsk);
    Add_Int_If(mAsk, _Tag_Police_Kind, *m_pAsk);
    m_pAsk->AddLargeInt(_Tag_Code, mAsk.SeekLargeInt(_Tag_Player));
    Send_Ask(true, nullptr, Step(step, Status_Only()));
}

void CAccountServer::Ins_Police_Ins_GetList(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Police_Ins_GetList);
    m_pAsk->Set_Code(Acct_Server_Code(kAcctSystemServer));
    m_pAsk->AddInt(_Tag_Start, mAsk.SeekInt(_Tag_Start));
    m_pAsk->AddInt(_Tag_Index, mAsk.SeekInt(_Tag_Index));
    Add_Large_If(mAsk, _Tag_Player, *m_pAsk);
    Add_Short_If(mAsk, _Tag_Kind, *m_pAsk);
    Add_Char_If(mAsk, _Tag_Level, *m_pAsk);
    Add_Int_If(mAsk, _Tag_Police_Kind, *m_pAsk);
    Add_Int_If(mAsk, _Tag_Begin, *m_pAsk);
    Add_Int_If(mAsk, _Tag_End, *m_pAsk);
    Send_Ask(false, nullptr, Step(step, Body_If_Ok()));
}

void CAccountServer::Ins_Chat_Set_Police(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Chat_Police_Police);
    m_pAsk->AddChar(_Tag_Mode, mAsk.SeekChar(_Tag_Mode));
    m_pAsk->AddShort(_Tag_Kind, mAsk.SeekShort(_Tag_Kind));
    Send_Ask(false, nullptr, Step(step, Status_Only()));
}

void CAccountServer::Ins_Chat_Set_Report(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Chat_Police_Report);
    m_pAsk->AddChar(_Tag_Type, mAsk.SeekChar(_Tag_Type));
    m_pAsk->AddChar(_Tag_Flag, mAsk.SeekChar(_Tag_Flag));
    m_pAsk->AddInt(_Tag_Kind, mAsk.SeekInt(_Tag_Kind));
    Acct_Add_Field(mAsk, _Tag_Data, kContentSize, *m_pAsk, 651);
    m_pAsk->AddLargeInt(_Tag_Dialog_Last, mAsk.SeekLargeInt(_Tag_Dialog_Last));
    Send_Ask(false, nullptr, Step(step, Status_Only()));
}

void CAccountServer::Ins_Chat_Set_Judge(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Chat_Police_Judge);
    m_pAsk->AddChar(_Tag_Type, mAsk.SeekChar(_Tag_Type));
    m_pAsk->AddChar(_Tag_Judge, mAsk.SeekChar(_Tag_Judge));
    m_pAsk->AddInt(_Tag_Token, mAsk.SeekInt(_Tag_Token));
    m_pAsk->AddLargeInt(_Tag_Code, mAsk.SeekLargeInt(_Tag_Code));
    m_pAsk->AddChar(_Tag_Kind, mAsk.SeekChar(_Tag_Kind));
    Send_Ask(false, nullptr, Step(step, Status_Only()));
}

void CAccountServer::Ins_Chat_Get_List(const CEngRspHandler& step) {
    uint32_t kind = mAsk.SeekInt(_Tag_Mode);
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Chat_Get_List);
    m_pAsk->Set_Param(kind);
    m_pAsk->AddChar(_Tag_Mode, static_cast<uint8_t>(kind));
    if (uint32_t v = mAsk.SeekInt(_Tag_Start)) m_pAsk->AddInt(_Tag_Start, v);
    if (uint32_t v = mAsk.SeekInt(_Tag_Count)) m_pAsk->AddInt(_Tag_Count, v);
    if (uint8_t v = static_cast<uint8_t>(mAsk.SeekInt(_Tag_Status)))
        m_pAsk->AddChar(_Tag_Status, v);
    Send_Ask(false, nullptr, Step(step));
}

void CAccountServer::Ins_Police_Ins_Reported(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Police_Ins_Reported);
    uint64_t report = mAsk.SeekLargeInt(_Tag_Code);
    m_pAsk->Set_Code(Get_Police_Code(report));
    m_pAsk->AddInt(_Tag_Token, mAsk.SeekInt(_Tag_Token));
    m_pAsk->AddLargeInt(_Tag_Code, report);
    m_pAsk->AddChar(_Tag_Flag, mAsk.SeekChar(_Tag_Flag));
    Send_Ask(false, nullptr, Step(step));
}

void CAccountServer::Ins_Chat_Get_Police(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Chat_Get_Police);
    Send_Ask(false, nullptr, Step(step));
}

void CAccountServer::Ins_Police_Ins_ReportedInfo(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Police_Ins_ReportedInfo);
    uint64_t report = mAsk.SeekLargeInt(_Tag_Code);
    m_pAsk->Set_Code(Get_Police_Code(report));
    m_pAsk->AddLargeInt(_Tag_Code, report);
    m_pAsk->AddLargeInt(_Tag_Dialog_Last, mAsk.SeekLargeInt(_Tag_Dialog_Last));
    m_pAsk->AddLargeInt(_Tag_FriendCode, mAsk.SeekLargeInt(_Tag_FriendCode));
    Send_Ask(false, nullptr, Step(step));
}

void CAccountServer::Ins_Police_Ins_ReporterList(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Police_Ins_ReporterList);
    uint64_t report = mAsk.SeekLargeInt(_Tag_Code);
    m_pAsk->Set_Code(Get_Police_Code(report));
    if (uint32_t v = mAsk.SeekInt(_Tag_Start)) m_pAsk->AddInt(_Tag_Start, v);
    if (uint32_t v = mAsk.SeekInt(_Tag_Count)) m_pAsk->AddInt(_Tag_Count, v);
    m_pAsk->AddLargeInt(_Tag_Code, report);
    m_pAsk->AddLargeInt(_Tag_Dialog_Last, mAsk.SeekLargeInt(_Tag_Dialog_Last));
    Send_Ask(false, nullptr, Step(step));
}

void CAccountServer::Ins_Chat_Set_Appeal(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Chat_Police_Appeal);
    m_pAsk->AddLargeInt(_Tag_Code, mAsk.SeekLargeInt(_Tag_Code));
    Acct_Add_Field(mAsk, _Tag_Data, kContentSize, *m_pAsk, 651);
    Send_Ask(false, nullptr, Step(step, Status_Only()));
}

// ---- handlers ----

void CAccountMain::Cmd_Chat_Set_Police() {
    Ins_Chat_Set_Police(Acct_Pass(this));
}
void CAccountMain::Cmd_Chat_Set_Report() {
    Ins_Chat_Set_Report(Acct_Pass(this));
}
void CAccountMain::Cmd_Chat_Set_Judge() {
    Ins_Chat_Set_Judge(Acct_Pass(this));
}
void CAccountMain::Cmd_Chat_Set_Appeal() {
    Ins_Chat_Set_Appeal(Acct_Pass(this));
}
void CAccountMain::Cmd_Chat_Get_Police() {
    Ins_Chat_Get_Police(Block_Step(this, _Tag_Data, kPoliceInfoSize));
}

void CAccountMain::Cmd_Chat_Get_List() {
    uint32_t kind = mAsk.SeekInt(_Tag_Mode);
    CAccountMain* m = this;
    Ins_Chat_Get_List([m, kind](uint32_t st, CEngRetPacket* ret, void*) {
        CEngRspData& a = m->mRsp;
        if (st != 0 || !ret) return a;
        // Only the first record of an answer is kept.
        Record_Chat_Report rec{};
        bool have = Acct_Field(*ret, _Tag_Data, &rec, sizeof rec);
        GTDUser* user = m->Looper()->m_pUser;
        if (have && user) {
            if (kind & 1) user->Insert_Reporter(&rec);
            if (kind & 2) user->Insert_Beporter(&rec);
        }
        if (have && (kind & 3)) a.AddTLV(_Tag_Data, &rec, sizeof rec);
        if (ret->SeekTLV(_Tag_Pull)) a.AddInt(_Tag_Pull, ret->GetInt());
        return a;
    });
}

void CAccountMain::Cmd_Police_Ins_Reported() {
    uint64_t report = mAsk.SeekLargeInt(_Tag_Code);
    CAccountMain* m = this;
    Ins_Police_Ins_Reported([m, report](uint32_t st, CEngRetPacket* ret, void*) {
        CEngRspData& a = m->mRsp;
        if (st != 0 || !ret) return a;
        Cecord_Police_Data rec{};
        rec.nCode = report;
        uint8_t content[kContentSize];
        if (Acct_Field(*ret, _Tag_Data, content, sizeof content)) {
            a.AddTLV(_Tag_Data, content, sizeof content);
            std::memcpy(reinterpret_cast<uint8_t*>(&rec) + 40, content, sizeof content);
        }
        rec.nSerious = ret->SeekInt(_Tag_Account);
        a.AddInt(_Tag_Account, rec.nSerious);
        uint8_t counts[kCountsSize];
        if (Acct_Field(*ret, _Tag_Reports, counts, sizeof counts)) {
            a.AddTLV(_Tag_Data, counts, sizeof counts);
            std::memcpy(rec.nReports, counts, sizeof counts);
        }
        rec.nClass = ret->SeekChar(_Tag_Kind);
        a.AddChar(_Tag_Kind, rec.nClass);
        if (GTDUser* user = m->Looper()->m_pUser) user->Insert_PoliceData(1, &rec);
        return a;
    });
}

void CAccountMain::Cmd_Police_Ins_ReportedInfo() {
    CAccountMain* m = this;
    Ins_Police_Ins_ReportedInfo([m](uint32_t st, CEngRetPacket* ret, void*) {
        CEngRspData& a = m->mRsp;
        if (st != 0 || !ret) return a;
        uint8_t counts[kCountsSize];
        Acct_Field(*ret, _Tag_Data, counts, sizeof counts);
        a.AddTLV(_Tag_Data, counts, sizeof counts);
        a.AddInt(_Tag_Account, ret->SeekInt(_Tag_Account));
        return a;
    });
}

void CAccountMain::Cmd_Police_Ins_ReporterList() {
    CAccountMain* m = this;
    CEngRspHandler block = Block_Step(this, _Tag_Data, kReporterSize);
    Ins_Police_Ins_ReporterList([m, block](uint32_t st, CEngRetPacket* ret, void* user) {
        block(st, ret, user);
        if (st == 0 && ret && ret->SeekTLV(_Tag_Pull)) m->mRsp.AddInt(_Tag_Pull, ret->GetInt());
        return m->mRsp;
    });
}

void CAccountMain::Cmd_Police_Get_RepoterCode() {
    mRsp.Reset();
    uint32_t kind = mAsk.SeekInt(_Tag_Mode);
    GTDUser* user = Looper()->m_pUser;
    uint32_t n = 0;
    auto pair = [this](uint64_t code, uint64_t message) {
        CDriveTLV e;
        e.AddLargeInt(_Tag_Code, code);
        e.AddLargeInt(_Tag_MsgCode, message);
        mRsp.AddTLV(_Tag_Data, e.GetBuf(), e.GetLen());
    };
    if (user) {
        if (kind == 1) {
            n = user->Select_Reporter(pair);
        } else if (kind == 2) {
            n = user->Select_Beporter(pair);
        } else if (kind == 3) {
            n = user->Select_PoliceData(
                [this](uint64_t code, uint64_t message, uint64_t creator, uint8_t cls) {
                    CDriveTLV e;
                    e.AddLargeInt(_Tag_Code, code);
                    e.AddLargeInt(_Tag_MsgCode, message);
                    e.AddLargeInt(_Tag_FriendCode, creator);
                    e.AddChar(_Tag_Type, cls);
                    mRsp.AddTLV(_Tag_Data, e.GetBuf(), e.GetLen());
                });
        }
    }
    if (n == 0) {
        mRsp.Reset();
        mRsp.m_nStatus = kStatusNoData;
    }
}

void CAccountMain::Cmd_Police_Get_AppointRepoterCode() {
    mRsp.Reset();
    uint64_t code = mAsk.SeekLargeInt(_Tag_Code), message = mAsk.SeekLargeInt(_Tag_MsgCode);
    uint32_t kind = mAsk.SeekInt(_Tag_Mode);
    GTDUser* user = Looper()->m_pUser;
    int found = 0;
    auto whole = [this](const Record_Chat_Report* r) { mRsp.AddTLV(_Tag_Data, r, sizeof *r); };
    if (user) {
        if (kind == 1) {
            found = user->Get_Reporter(code, message, whole);
        } else if (kind == 2) {
            found = user->Get_Beporter(code, message, whole);
        } else if (kind == 3 && code) {
            found = user->Get_PoliceData(code, [this](const Cecord_Police_Data* r) {
                for (uint16_t c : r->nReports) mRsp.AddShort(_Tag_Reports, c);
                mRsp.AddInt(_Tag_Count, r->nSerious);
                mRsp.AddTLV(_Tag_Data, reinterpret_cast<const uint8_t*>(r) + 40, 32);
            });
        }
    }
    if (!found) {
        mRsp.Reset();
        mRsp.m_nStatus = kStatusNoData;
    }
}
