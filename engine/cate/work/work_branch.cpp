// A circle's branch tree and employees: which downloads a circle still needs, the paged
// download that stores what the server sends, and the answers from the stored tables.
#include <algorithm>
#include <cstring>

#include "engine/cate/work/work_main.h"
#include "engine/gable/gable_msg.h"
#include "engine/gable/gable_work.h"
#include "engine/grive/grive_user.h"
#include "engine/main/engine_looper.h"
#include "engine/main/engine_packet.h"
#include "share/drive/drive_clock.h"
#include "share/drive/drive_log.h"

namespace {

constexpr uint32_t kBranch_Name_At = 64;
constexpr uint32_t kBranch_Name_Size = 64;
constexpr uint32_t kEmployee_Name_At = 32;
constexpr uint32_t kEmployee_Name_Size = 32;
constexpr uint32_t kLocal_Employee = 56;

uint32_t Mark(GTDUser* user, int32_t kind, uint64_t company) {
    Cecord_DownLoadSetting d{};
    if (user) user->Get_DownLoadSetting(kind, company, &d);
    return d.nSecond;
}

void Set_Mark(GTDUser* user, int32_t kind, uint64_t company, uint32_t value) {
    Cecord_DownLoadSetting d{};
    d.nKind = kind;
    d.nSecond = value;
    d.nCode = company;
    user->Insert_DownLoadSetting(&d);
}

template <class T>
T Field(const uint8_t* p, uint32_t at) {
    T v;
    std::memcpy(&v, p + at, sizeof v);
    return v;
}

// A name field as text, however it ends.
std::string Name(const uint8_t* p, uint32_t size) {
    return std::string(reinterpret_cast<const char*>(p),
                       strnlen(reinterpret_cast<const char*>(p), size));
}

void Log_Branch(const char* what, const uint8_t* body) {
    TD_LOG("%s: %s，部门编号：%lld， 群：%lld，上级：%d", what,
           Name(body + kBranch_Name_At, kBranch_Name_Size).c_str(),
           static_cast<long long>(Field<uint64_t>(body, 0)),
           static_cast<long long>(Field<uint64_t>(body, 16)), Field<uint16_t>(body, 24));
}

void Log_Employee(const char* what, const uint8_t* body) {
    TD_LOG("%s: %s，Code：%lld，部门编号：%d， 群：%d", what,
           Name(body + kEmployee_Name_At, kEmployee_Name_Size).c_str(),
           static_cast<long long>(Field<uint64_t>(body, 0)), Field<uint16_t>(body, 24),
           static_cast<int>((Field<uint32_t>(body, 8) >> 12) & 0xFF));
}

const uint8_t* Employee_Body(const Cecord_Work_Employee* r) {
    return reinterpret_cast<const uint8_t*>(r) + 32;
}

}  // namespace

void CWorkMain::Check_Company_Download(uint64_t company) {
    GTDUser* user = User();
    if (!user || Mark(user, kMark_Tree, company) == 0) {
        CDriveTLV t;
        t.AddLargeInt(kTagWork_Company, company);
        t.AddInt(kTagWork_Mode, kDown_Branches);
        t.AddInt(kTagWork_Get_Type, kWork_Server);
        t.AddInt(kTagWork_Branch, 0);
        m_pLooper->Post_Cmd_TLV(_Cmd_Entity_Work_PlayerDownload, &t);
    }
    if (!user || Mark(user, kMark_Employees, company) == 0) {
        CDriveTLV t;
        t.AddLargeInt(kTagWork_Company, company);
        t.AddInt(kTagWork_Mode, kDown_Employees);
        t.AddInt(kTagWork_Get_Type, kWork_Server);
        m_pLooper->Post_Cmd_TLV(_Cmd_Entity_Work_PlayerDownload, &t);
    }
}

bool CWorkMain::Store_Branch(uint64_t company, const unsigned char* body, uint32_t len,
                             uint16_t tag, const char* what) {
    if (!body || !len) return false;
    Cecord_Work_Branch r{};
    std::memcpy(r.aData, body, std::min<uint32_t>(len, kWork_Branch_Body));
    uint16_t parent = Field<uint16_t>(r.aData, 24);
    r.nCompany = company;
    r.nFlag = uint32_t{parent} << 1;
    r.nTime = Drive_Now_Sec();
    r.nBranch = Field<uint64_t>(r.aData, 0);
    if (GTDUser* user = User()) user->Insert_Work_Branch(&r);
    Log_Branch(what, r.aData);
    if (tag == kTagWork_Branch) mRsp.AddTLV(tag, body, len);
    if (tag == kTagWork_Branch_Alt) mRsp.AddTLV(tag, r.aData, kWork_Branch_Body);
    return true;
}

bool CWorkMain::Store_Employee(uint64_t company, const unsigned char* body, uint32_t len,
                               const char* what) {
    if (!body || !len) return false;
    Cecord_Work_Employee r{};
    auto* rb = reinterpret_cast<uint8_t*>(&r) + 32;
    std::memcpy(rb, body, std::min<uint32_t>(len, kWork_Employee_Body));
    r.nCompany = company;
    r.nFlag = ((Field<uint32_t>(rb, 8) >> 9) & 7) << 1;
    r.nBranch = Field<uint32_t>(rb, 24);
    r.nPerson = Field<uint64_t>(rb, 0);
    if (GTDUser* user = User()) user->Insert_Work_Employee(&r);
    Log_Employee(what, rb);
    return true;
}

void CWorkMain::Cmd_Entity_Work_PlayerDownload(const CEngRspHandler& callback) {
    uint32_t mode = mAsk.SeekInt(kTagWork_Get_Type);
    uint32_t kind = mAsk.SeekInt(kTagWork_Mode);
    if (mode == kWork_Server) {
        Work_Download_FromServer(callback, false);
        return;
    }
    if (mode != kWork_Local && mode != kWork_Fallback) mode = kWork_Both;
    By_Mode(
        mode, [this, kind] { return Work_Download_FromLocal(kind); },
        [this] { Work_Download_FromServer(CEngRspHandler(), false); });
}

bool CWorkMain::Work_Download_FromLocal(uint32_t kind) {
    mRsp.m_nStatus = 0;
    GTDUser* user = User();
    if (!user) return true;
    uint64_t company = mAsk.SeekLargeInt(kTagWork_Company);
    uint32_t branch = mAsk.SeekInt(kTagWork_Branch);
    auto fail = [this] {
        mRsp.m_nStatus = kStatusNoData;
        return false;
    };
    auto append_branch = [this](const char* what) {
        return [this, what](const Cecord_Work_Branch* b) {
            mRsp.AddTLV(kTagWork_Branch, b->aData, kWork_Branch_Body);
            Log_Branch(what, b->aData);
        };
    };
    if (kind & kDown_Branches) {
        uint32_t n =
            branch ? (user->Select_Work_Branch_ByNumber(
                          company, branch,
                          append_branch("Work_Download_FromLocal从本地获取所有部门")) > 0
                          ? 1
                          : 0)
                   : user->Select_Work_Branch(
                         company, 0, append_branch("Work_Download_FromLocal从本地获取同级部门"));
        if (!n) return fail();
    }
    if (kind & (kDown_Employees | kDown_One_Employee)) {
        uint32_t last = 0;
        uint32_t n = user->Select_Work_Employee_ByKey(
            company, branch, mAsk.SeekLargeInt(kTagWork_Employee),
            [&](const Cecord_Work_Employee* e) {
                mRsp.AddTLV(kTagWork_Employee, Employee_Body(e), kWork_Employee_Body);
                Log_Employee("从本地获取职员", Employee_Body(e));
                last = e->nBranch & 0xFFFF;
            });
        if (!n) return fail();
        if ((kind & kDown_One_Employee) && last)
            user->Select_Work_Branch(company, last, append_branch("从本地获取部门"));
    }
    if ((kind & kDown_One_Branch) && branch) {
        if (!user->Select_Work_Branch(company, branch, append_branch("从本地获取部门")))
            return fail();
    }
    return true;
}

uint32_t CWorkMain::Work_Download_FromServer(const CEngRspHandler& callback, bool continuation) {
    uint64_t company = mAsk.SeekLargeInt(kTagWork_Company);
    mAsk.DeleteTag(kTagWork_Time);
    mAsk.AddInt(kTagWork_Time, Mark(User(), kMark_Stamp, company));
    if (continuation) mRsp.m_bPost = 0;
    CEngAskData kept = mAsk;
    CEngRspData earlier = mRsp;
    return Ins_Entity_Work_PlayerDownload(
        [this, kept, earlier, callback, continuation](uint32_t status, CEngRetPacket* ret, void*) {
            return Download_Answer(status, ret, kept, earlier, callback, continuation);
        });
}

CEngRspData CWorkMain::Download_Answer(uint32_t status, CEngRetPacket* ret, const CEngAskData& kept,
                                       const CEngRspData& earlier, const CEngRspHandler& callback,
                                       bool continuation) {
    mRsp.Reset();
    if (continuation) {
        mRsp = earlier;
        mRsp.DeleteTag(kTagWork_From_Server);
    }
    mRsp.m_nStatus = status;
    CEngAskData ask = kept;
    uint64_t company = ask.SeekLargeInt(kTagWork_Company);
    uint32_t kind = ask.SeekInt(kTagWork_Mode);
    TD_LOG("\n\n ** 下载公司%lld数据\n", static_cast<long long>(company));
    GTDUser* user = User();
    bool ok = status == 0 && ret;
    if (ok && (kind & kDown_Branches)) {
        uint32_t stored = 0;
        for (int e = ret->SeekTLV(kTagWork_Branch); e; e = ret->NextTLV())
            stored += Store_Branch(company, ret->GetValue(), ret->GetTagLen(), kTagWork_Branch,
                                   "从服务器下载部门");
        if (stored && ask.SeekInt(kTagWork_Branch) == 0 && user)
            Set_Mark(user, kMark_Tree, company, Drive_Now_Sec());
    }
    if (callback) return callback(status, ret, nullptr);
    mRsp.m_bPost = 1;
    if (!ok) return mRsp;
    auto first_branch = [&] {
        if (ret->SeekTLV(kTagWork_Branch))
            Store_Branch(company, ret->GetValue(), ret->GetTagLen(), kTagWork_Branch,
                         "从服务器下载部门");
    };
    if ((kind & kDown_One_Branch) && !(kind & kDown_Branches)) first_branch();
    bool more = false;
    if (kind & (kDown_Employees | kDown_One_Employee)) {
        uint32_t stored = 0;
        for (int e = ret->SeekTLV(kTagWork_Employee); e; e = ret->NextTLV()) {
            if (!Store_Employee(company, ret->GetValue(), ret->GetTagLen(), "从服务器下载职员"))
                continue;
            mRsp.AddTLV(kTagWork_Employee, ret->GetValue(), ret->GetTagLen());
            ++stored;
        }
        uint32_t start = ask.SeekInt(kTagWork_Start);
        if (start == 0 && ret->SeekTLV(kTagWork_First_Count))
            mRsp.AddInt(kTagWork_First_Count, ret->SeekInt(kTagWork_First_Count));
        if (stored && user) {
            Set_Mark(user, kMark_Stamp, company, ret->SeekInt(kTagWork_Time));
            Set_Mark(user, kMark_Employees, company, Drive_Now_Sec());
        }
        if ((kind & kDown_One_Employee) && !(kind & (kDown_Branches | kDown_One_Branch)))
            first_branch();
        more = (kind & kDown_Employees) && ret->SeekInt(kTagWork_More) >= 1;
        if (more) {
            mRsp.AddChar(kTagWork_From_Server, 1);
            mAsk.Reset();
            mAsk.m_nCmd = kept.m_nCmd;
            mAsk.m_nSerial = kept.m_nSerial;
            mAsk.AddInt(kTagWork_Mode, kind);
            mAsk.AddInt(kTagWork_Start, start + kWork_Page);
            mAsk.AddInt(kTagWork_Count, kWork_Page);
            mAsk.AddLargeInt(kTagWork_Company, company);
            // A page that could not leave has answered 0x10066 with the pages so far.
            if (!Work_Download_FromServer(CEngRspHandler(), true)) return mRsp;
            mRsp.m_nStatus = kStatusLocal;
            mRsp.m_bPost = 1;
            return mRsp;
        }
    }
    if (kind & kDown_Byte) mRsp.AddChar(kTagWork_Byte, ret->SeekChar(kTagWork_Byte));
    if (kind & kDown_Values) {
        for (int e = ret->SeekTLV(kTagWork_Branch_Alt); e; e = ret->NextTLV())
            mRsp.AddTLV(kTagWork_Branch_Alt, ret->GetValue(), ret->GetTagLen());
        mRsp.AddLargeInt(kTagWork_Company, company);
    }
    mRsp.AddChar(kTagWork_From_Server, 1);
    mRsp.m_bPost = 1;
    return mRsp;
}

void CWorkMain::Cmd_Work_GetBranchAndWorker() {
    uint32_t mode = mAsk.SeekInt(kTagWork_Mode_Alt);
    if (mode != kWork_Local && mode != kWork_Server && mode != kWork_Fallback) mode = kWork_Both;
    By_Mode(
        mode, [this] { return GetBranchAndWorker_Local(); },
        [this] { GetBranchAndWorker_Server(); });
}

bool CWorkMain::GetBranchAndWorker_Local() {
    GTDUser* user = User();
    uint64_t company = mAsk.SeekLargeInt(kTagWork_Company);
    uint32_t branch = mAsk.SeekInt(kTagWork_Access);
    bool found = user && user->Select_Work_Branch_ByNumber(
                             company, branch, [this](const Cecord_Work_Branch* b) {
                                 mRsp.AddTLV(kTagWork_Branch_Alt, b->aData, kWork_Branch_Body);
                                 Log_Branch("本地取同级部门", b->aData);
                             }) > 0;
    bool ok = found;
    if (mAsk.SeekChar(kTagWork_With_Workers) == 1) {
        uint32_t n =
            user ? user->Select_Work_Employee_ByBranch(
                       company, branch,
                       [this](const Cecord_Work_Employee* e) {
                           mRsp.AddTLV(kTagWork_Employee, Employee_Body(e), kWork_Employee_Body);
                           Log_Employee("本地获取同级职员", Employee_Body(e));
                       })
                 : 0;
        if (!n) ok = false;
    }
    mRsp.m_nStatus = ok ? 0 : kStatusNoData;
    return ok;
}

void CWorkMain::GetBranchAndWorker_Server() {
    uint32_t branch = mAsk.SeekInt(kTagWork_Access);
    for (uint16_t tag : {kTagWork_Get_Type, kTagWork_Mode, kTagWork_Branch}) mAsk.DeleteTag(tag);
    mAsk.AddInt(kTagWork_Get_Type, kWork_Server);
    mAsk.AddInt(kTagWork_Mode, kDown_Branches);
    mAsk.AddInt(kTagWork_Branch, branch);
    CEngAskData kept = mAsk;
    Ins_Entity_Work_PlayerDownload(
        [this, kept, branch](uint32_t status, CEngRetPacket* ret, void*) {
            CEngAskData ask = kept;
            uint64_t company = ask.SeekLargeInt(kTagWork_Company);
            if (status == 0 && ret)
                for (int e = ret->SeekTLV(kTagWork_Branch); e; e = ret->NextTLV()) {
                    uint32_t len = ret->GetTagLen();
                    uint16_t parent = len >= 26 ? Field<uint16_t>(ret->GetValue(), 24) : 0;
                    bool show = branch != 0 || parent == 0;
                    Store_Branch(company, ret->GetValue(), len, show ? kTagWork_Branch_Alt : 0,
                                 "服务端获取同级部门");
                }
            if (status != 0 || ask.SeekChar(kTagWork_With_Workers) != 1) return mRsp;
            CEngRspData sofar = mRsp;
            mAsk = kept;
            mAsk.DeleteTag(kTagWork_Mode);
            mAsk.AddInt(kTagWork_Mode, kDown_Employees);
            Pending();
            Ins_Entity_Work_PlayerDownload(
                [this, sofar, company, branch](uint32_t st, CEngRetPacket* r, void*) {
                    mRsp = sofar;
                    mRsp.m_nStatus = st;
                    mRsp.m_bPost = 1;
                    if (st != 0 || !r) return mRsp;
                    for (int e = r->SeekTLV(kTagWork_Employee); e; e = r->NextTLV()) {
                        uint32_t len = r->GetTagLen();
                        if (!Store_Employee(company, r->GetValue(), len, "服务端获取同级职员"))
                            continue;
                        uint8_t body[kWork_Employee_Body] = {};
                        std::memcpy(body, r->GetValue(), std::min<uint32_t>(len, sizeof body));
                        if (Field<uint16_t>(body, 24) == branch)
                            mRsp.AddTLV(kTagWork_Employee, body, sizeof body);
                    }
                    return mRsp;
                });
            return mRsp;
        });
}

void CWorkMain::Cmd_Work_Contacts() {
    uint32_t mode = mAsk.SeekChar(kTagWork_Access);
    if (mode == kWork_Both)
        mode = kWork_Fallback;
    else if (mode != kWork_Local && mode != kWork_Server)
        mode = kWork_Both;
    By_Mode(
        mode, [this] { return GetBranch_Name_Local(); }, [this] { GetBranch_Name_Server(); });
}

bool CWorkMain::GetBranch_Name_Local() {
    GTDUser* user = User();
    uint64_t company = mAsk.SeekLargeInt(kTagWork_Company);
    uint64_t branch = mAsk.SeekLargeInt(kTagWork_Branch_Alt);
    uint32_t n =
        user ? user->Select_Work_Branch(company, branch,
                                        [this](const Cecord_Work_Branch* b) {
                                            mRsp.AddTLV(kTagWork_Name, b->aData + kBranch_Name_At,
                                                        kBranch_Name_Size);
                                        })
             : 0;
    mRsp.m_nStatus = n ? 0 : kStatusNoData;
    return n > 0;
}

void CWorkMain::GetBranch_Name_Server() {
    mAsk.DeleteTag(kTagWork_Mode);
    mAsk.AddInt(kTagWork_Mode, kDown_Branches);
    uint64_t company = mAsk.SeekLargeInt(kTagWork_Company);
    uint64_t branch = mAsk.SeekLargeInt(kTagWork_Branch_Alt);
    Ins_Entity_Work_PlayerDownload(
        [this, company, branch](uint32_t status, CEngRetPacket* ret, void*) {
            if (status != 0 || !ret) return mRsp;
            for (int e = ret->SeekTLV(kTagWork_Branch); e; e = ret->NextTLV()) {
                uint32_t len = ret->GetTagLen();
                Store_Branch(company, ret->GetValue(), len, 0, "从服务器下载部门");
                uint8_t body[kWork_Branch_Body] = {};
                std::memcpy(body, ret->GetValue(), std::min<uint32_t>(len, sizeof body));
                if (Field<uint64_t>(body, 0) == branch)
                    mRsp.AddTLV(kTagWork_Name, body + kBranch_Name_At, kBranch_Name_Size);
            }
            return mRsp;
        });
}

void CWorkMain::Cmd_Work_GetlocalEmployee(CDriveTLV* out) {
    GTDUser* user = User();
    if (!out || !user) return;
    user->Select_Work_Employee(0, 0, [out](const Cecord_Work_Employee* e) {
        uint8_t item[kLocal_Employee] = {};
        std::memcpy(item, &e->nPerson, 8);
        std::memcpy(item + 8, &e->nCompany, 8);
        std::memcpy(item + 16, Employee_Body(e) + kEmployee_Name_At, kEmployee_Name_Size);
        out->AddTLV(kTagWork_Employee, item, sizeof item);
    });
}
