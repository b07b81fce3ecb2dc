// Reports and the fish police: reporting, appeals, duty and review requests,
// the report records kept on the device, and the staff requests of the
// system operators.
#include <cstring>

#include "engine/cate/account/account_step.h"
#include "engine/cate/account/account_table.h"
#include "engine/cate/account/account_tlv.h"
#include "engine/gable/gable_report.h"
#include "engine/grive/grive_user.h"
#include "engine/main/engine_code.h"
#include "engine/main/engine_looper.h"

namespace {

constexpr uint32_t _Ins_Police_Ins_Set = 0x3058001;
constexpr uint32_t _Ins_Police_Ins_GetList = 0x3058003;
constexpr uint32_t _Ins_Chat_Police_Police = 0x4018102;
constexpr uint32_t _Ins_Chat_Police_Report = 0x4018101;
constexpr uint32_t _Ins_Chat_Police_Judge = 0x4018103;
constexpr uint32_t _Ins_Chat_Get_List = 0x4018005;
constexpr uint32_t _Ins_Police_Ins_Reported = 0x1058004;
constexpr uint32_t _Ins_Chat_Get_Police = 0x4018004;
constexpr uint32_t _Ins_Police_Ins_ReportedInfo = 0x1058005;
constexpr uint32_t _Ins_Police_Ins_ReporterList = 0x1058006;
constexpr uint32_t _Ins_Chat_Police_Appeal = 0x4018104;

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
    {0x1B1, nullptr, nullptr, &CAccountServer::Ins_Police_Ins_Set},
    {0x1B2, nullptr, nullptr, &CAccountServer::Ins_Police_Ins_GetList},
    {0x1B3, &CAccountMain::Cmd_Chat_Set_Police, nullptr, &CAccountServer::Ins_Chat_Set_Police},
    {0x1B4, &CAccountMain::Cmd_Chat_Set_Report, nullptr, &CAccountServer::Ins_Chat_Set_Report},
    {0x1B5, &CAccountMain::Cmd_Chat_Set_Judge, nullptr, &CAccountServer::Ins_Chat_Set_Judge},
    {0x1B6, &CAccountMain::Cmd_Chat_Get_List, nullptr, &CAccountServer::Ins_Chat_Get_List},
    {0x1B7, &CAccountMain::Cmd_Police_Ins_Reported, nullptr,
     &CAccountServer::Ins_Police_Ins_Reported},
    {0x1B8, &CAccountMain::Cmd_Chat_Get_Police, nullptr, &CAccountServer::Ins_Chat_Get_Police},
    {0x1B9, &CAccountMain::Cmd_Police_Ins_ReportedInfo, nullptr,
     &CAccountServer::Ins_Police_Ins_ReportedInfo},
    {0x1BA, &CAccountMain::Cmd_Police_Ins_ReporterList, nullptr,
     &CAccountServer::Ins_Police_Ins_ReporterList},
    {0x1BB, &CAccountMain::Cmd_Chat_Set_Appeal, nullptr, &CAccountServer::Ins_Chat_Set_Appeal},
    {0x1BC, &CAccountMain::Cmd_Police_Get_RepoterCode, nullptr, nullptr},
    {0x1BD, &CAccountMain::Cmd_Police_Get_AppointRepoterCode, nullptr, nullptr},
};

}  // namespace

const Account_Family g_acctPolice = Account_Rows(kPolice);

// ---- builders ----

void CAccountServer::Ins_Police_Ins_Set(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Police_Ins_Set);
    m_pAsk->Set_Code(Acct_Server_Code(kAcctSystemServer));
    m_pAsk->Set_Param(mAsk.SeekInt(739));
    Add_Short_If(mAsk, 692, *m_pAsk);
    Add_Char_If(mAsk, 707, *m_pAsk);
    Add_Int_If(mAsk, 742, *m_pAsk);
    m_pAsk->AddLargeInt(48, mAsk.SeekLargeInt(51));
    Send_Ask(true, nullptr, Step(step, Status_Only()));
}

void CAccountServer::Ins_Police_Ins_GetList(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Police_Ins_GetList);
    m_pAsk->Set_Code(Acct_Server_Code(kAcctSystemServer));
    m_pAsk->AddInt(647, mAsk.SeekInt(647));
    m_pAsk->AddInt(706, mAsk.SeekInt(706));
    Add_Large_If(mAsk, 51, *m_pAsk);
    Add_Short_If(mAsk, 692, *m_pAsk);
    Add_Char_If(mAsk, 707, *m_pAsk);
    Add_Int_If(mAsk, 742, *m_pAsk);
    Add_Int_If(mAsk, 670, *m_pAsk);
    Add_Int_If(mAsk, 671, *m_pAsk);
    Send_Ask(false, nullptr, Step(step, Body_If_Ok()));
}

void CAccountServer::Ins_Chat_Set_Police(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Chat_Police_Police);
    m_pAsk->AddChar(739, mAsk.SeekChar(739));
    m_pAsk->AddShort(692, mAsk.SeekShort(692));
    Send_Ask(false, nullptr, Step(step, Status_Only()));
}

void CAccountServer::Ins_Chat_Set_Report(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Chat_Police_Report);
    m_pAsk->AddChar(662, mAsk.SeekChar(662));
    m_pAsk->AddChar(660, mAsk.SeekChar(660));
    m_pAsk->AddInt(692, mAsk.SeekInt(692));
    Acct_Add_Field(mAsk, 651, kContentSize, *m_pAsk, 651);
    m_pAsk->AddLargeInt(32777, mAsk.SeekLargeInt(32777));
    Send_Ask(false, nullptr, Step(step, Status_Only()));
}

void CAccountServer::Ins_Chat_Set_Judge(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Chat_Police_Judge);
    m_pAsk->AddChar(662, mAsk.SeekChar(662));
    m_pAsk->AddChar(2570, mAsk.SeekChar(2570));
    m_pAsk->AddInt(713, mAsk.SeekInt(713));
    m_pAsk->AddLargeInt(48, mAsk.SeekLargeInt(48));
    m_pAsk->AddChar(692, mAsk.SeekChar(692));
    Send_Ask(false, nullptr, Step(step, Status_Only()));
}

void CAccountServer::Ins_Chat_Get_List(const CEngRspHandler& step) {
    uint32_t kind = mAsk.SeekInt(739);
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Chat_Get_List);
    m_pAsk->Set_Param(kind);
    m_pAsk->AddChar(739, static_cast<uint8_t>(kind));
    if (uint32_t v = mAsk.SeekInt(647)) m_pAsk->AddInt(647, v);
    if (uint32_t v = mAsk.SeekInt(669)) m_pAsk->AddInt(669, v);
    if (uint8_t v = static_cast<uint8_t>(mAsk.SeekInt(682))) m_pAsk->AddChar(682, v);
    Send_Ask(false, nullptr, Step(step));
}

void CAccountServer::Ins_Police_Ins_Reported(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Police_Ins_Reported);
    uint64_t report = mAsk.SeekLargeInt(48);
    m_pAsk->Set_Code(Get_Police_Code(report));
    m_pAsk->AddInt(713, mAsk.SeekInt(713));
    m_pAsk->AddLargeInt(48, report);
    m_pAsk->AddChar(660, mAsk.SeekChar(660));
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
    uint64_t report = mAsk.SeekLargeInt(48);
    m_pAsk->Set_Code(Get_Police_Code(report));
    m_pAsk->AddLargeInt(48, report);
    m_pAsk->AddLargeInt(32777, mAsk.SeekLargeInt(32777));
    m_pAsk->AddLargeInt(55, mAsk.SeekLargeInt(55));
    Send_Ask(false, nullptr, Step(step));
}

void CAccountServer::Ins_Police_Ins_ReporterList(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Police_Ins_ReporterList);
    uint64_t report = mAsk.SeekLargeInt(48);
    m_pAsk->Set_Code(Get_Police_Code(report));
    if (uint32_t v = mAsk.SeekInt(647)) m_pAsk->AddInt(647, v);
    if (uint32_t v = mAsk.SeekInt(669)) m_pAsk->AddInt(669, v);
    m_pAsk->AddLargeInt(48, report);
    m_pAsk->AddLargeInt(32777, mAsk.SeekLargeInt(32777));
    Send_Ask(false, nullptr, Step(step));
}

void CAccountServer::Ins_Chat_Set_Appeal(const CEngRspHandler& step) {
    m_pAsk->Clear();
    m_pAsk->Set_Ins(_Ins_Chat_Police_Appeal);
    m_pAsk->AddLargeInt(48, mAsk.SeekLargeInt(48));
    Acct_Add_Field(mAsk, 651, kContentSize, *m_pAsk, 651);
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
    Ins_Chat_Get_Police(Block_Step(this, 651, kPoliceInfoSize));
}

void CAccountMain::Cmd_Chat_Get_List() {
    uint32_t kind = mAsk.SeekInt(739);
    CAccountMain* m = this;
    Ins_Chat_Get_List([m, kind](uint32_t st, CEngRetPacket* ret, void*) {
        CEngRspData& a = m->mRsp;
        if (st != 0 || !ret) return a;
        // Only the first record of an answer is kept.
        Record_Chat_Report rec{};
        bool have = Acct_Field(*ret, 651, &rec, sizeof rec);
        GTDUser* user = m->Looper()->m_pUser;
        if (have && user) {
            if (kind & 1) user->Insert_Reporter(&rec);
            if (kind & 2) user->Insert_Beporter(&rec);
        }
        if (have && (kind & 3)) a.AddTLV(651, &rec, sizeof rec);
        if (ret->SeekTLV(674)) a.AddInt(674, ret->GetInt());
        return a;
    });
}

void CAccountMain::Cmd_Police_Ins_Reported() {
    uint64_t report = mAsk.SeekLargeInt(48);
    CAccountMain* m = this;
    Ins_Police_Ins_Reported([m, report](uint32_t st, CEngRetPacket* ret, void*) {
        CEngRspData& a = m->mRsp;
        if (st != 0 || !ret) return a;
        Cecord_Police_Data rec{};
        rec.nCode = report;
        uint8_t content[kContentSize];
        if (Acct_Field(*ret, 651, content, sizeof content)) {
            a.AddTLV(651, content, sizeof content);
            std::memcpy(reinterpret_cast<uint8_t*>(&rec) + 40, content, sizeof content);
        }
        rec.nSerious = ret->SeekInt(5);
        a.AddInt(5, rec.nSerious);
        uint8_t counts[kCountsSize];
        if (Acct_Field(*ret, 646, counts, sizeof counts)) {
            a.AddTLV(651, counts, sizeof counts);
            std::memcpy(rec.nReports, counts, sizeof counts);
        }
        rec.nClass = ret->SeekChar(692);
        a.AddChar(692, rec.nClass);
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
        Acct_Field(*ret, 651, counts, sizeof counts);
        a.AddTLV(651, counts, sizeof counts);
        a.AddInt(5, ret->SeekInt(5));
        return a;
    });
}

void CAccountMain::Cmd_Police_Ins_ReporterList() {
    CAccountMain* m = this;
    CEngRspHandler block = Block_Step(this, 651, kReporterSize);
    Ins_Police_Ins_ReporterList([m, block](uint32_t st, CEngRetPacket* ret, void* user) {
        block(st, ret, user);
        if (st == 0 && ret && ret->SeekTLV(674)) m->mRsp.AddInt(674, ret->GetInt());
        return m->mRsp;
    });
}

void CAccountMain::Cmd_Police_Get_RepoterCode() {
    mRsp.Reset();
    uint32_t kind = mAsk.SeekInt(739);
    GTDUser* user = Looper()->m_pUser;
    uint32_t n = 0;
    auto pair = [this](uint64_t code, uint64_t message) {
        CDriveTLV e;
        e.AddLargeInt(48, code);
        e.AddLargeInt(32786, message);
        mRsp.AddTLV(651, e.GetBuf(), e.GetLen());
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
                    e.AddLargeInt(48, code);
                    e.AddLargeInt(32786, message);
                    e.AddLargeInt(55, creator);
                    e.AddChar(662, cls);
                    mRsp.AddTLV(651, e.GetBuf(), e.GetLen());
                });
        }
    }
    if (n == 0) {
        mRsp.Reset();
        mRsp.m_nStatus = kAcctStatusNoData;
    }
}

void CAccountMain::Cmd_Police_Get_AppointRepoterCode() {
    mRsp.Reset();
    uint64_t code = mAsk.SeekLargeInt(48), message = mAsk.SeekLargeInt(32786);
    uint32_t kind = mAsk.SeekInt(739);
    GTDUser* user = Looper()->m_pUser;
    int found = 0;
    auto whole = [this](const Record_Chat_Report* r) { mRsp.AddTLV(651, r, sizeof *r); };
    if (user) {
        if (kind == 1) {
            found = user->Get_Reporter(code, message, whole);
        } else if (kind == 2) {
            found = user->Get_Beporter(code, message, whole);
        } else if (kind == 3 && code) {
            found = user->Get_PoliceData(code, [this](const Cecord_Police_Data* r) {
                for (uint16_t c : r->nReports) mRsp.AddShort(646, c);
                mRsp.AddInt(669, r->nSerious);
                mRsp.AddTLV(651, reinterpret_cast<const uint8_t*>(r) + 40, 32);
            });
        }
    }
    if (!found) {
        mRsp.Reset();
        mRsp.m_nStatus = kAcctStatusNoData;
    }
}
