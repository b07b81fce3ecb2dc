// The user's work circles: the stored company list and how it is downloaded and answered,
// the kind of an organisation, membership changes from work messages and the removal of a
// circle the user left.
#include <cstring>
#include <map>

#include "engine/cate/public/public_main.h"
#include "engine/cate/work/work_main.h"
#include "engine/gable/gable_msg.h"
#include "engine/gable/gable_public.h"
#include "engine/gable/gable_work.h"
#include "engine/grive/grive_player.h"
#include "engine/grive/grive_public.h"
#include "engine/grive/grive_shared.h"
#include "engine/grive/grive_user.h"
#include "engine/main/engine_looper.h"
#include "engine/main/engine_packet.h"
#include "engine/main/engine_seam.h"
#include "share/drive/drive_clock.h"
#include "share/drive/drive_log.h"

namespace {

constexpr uint32_t kInfo_Companies = 32;  // the part of the player information
constexpr uint32_t kRole_Owner = 3;
constexpr uint32_t kRole_Operator = 1;
constexpr uint32_t kRight_Own = 1;
constexpr uint32_t kRight_Role = 2;
constexpr uint32_t kRight_Other = 3;
constexpr uint16_t kPicture_Company = 256;
constexpr uint16_t kPicture_Personal = 1024;
constexpr uint16_t kPicture_Room = 1536;

enum : uint32_t {
    kOp_Joined = 0,
    kOp_Role = 1,
    kOp_Member_Joined = 4,
    kOp_Member_Left = 5,
};

enum : uint32_t {
    kDelete_Left = 2,
    kDelete_Dissolved = 3,
};

uint32_t Slots_For(uint32_t n) {
    return n / 10 * 10 + 10;
}

std::vector<Cecord_Work_Company> Load_List(GTDUser* user, bool* stored) {
    std::vector<Cecord_Work_Company> list;
    *stored = user && user->Get_GataList([&](const uint8_t* p, uint32_t n) {
        list.resize(n / kWork_Company_Entry);
        if (!list.empty()) std::memcpy(list.data(), p, list.size() * kWork_Company_Entry);
    });
    return list;
}

bool Store_List(GTDUser* user, const std::vector<Cecord_Work_Company>& list) {
    return user->Set_GataList(list.data(),
                              static_cast<uint32_t>(list.size() * kWork_Company_Entry)) > 0;
}

std::vector<uint64_t> Packed_Codes(const unsigned char* v, uint32_t n) {
    std::vector<uint64_t> out;
    for (uint32_t o = 0; v && o + 8 <= n; o += 8) {
        uint64_t c;
        std::memcpy(&c, v + o, 8);
        if (c) out.push_back(c);
    }
    return out;
}

// One element of a company-list answer by the list filter; false when the filter hides it.
bool Company_Element(CDriveTLV& out, const Cecord_Work_Company& e, uint8_t filter, uint64_t own) {
    uint32_t type = Work_Code_Type(e.nCode);
    CDriveTLV el;
    if (filter == 1) {
        if (type == kWork_Code_Personal) {
            el.AddInt(kTagWork_Right, e.nCode == own ? kRight_Own : kRight_Other);
            el.AddLargeInt(kTagWork_Company, e.nCode);
            el.AddChar(kTagWork_Type, 0);
        } else if (type == kWork_Code_Organisation && (e.nFlag & kCompany_Role)) {
            el.AddLargeInt(kTagWork_Company, e.nCode);
            el.AddChar(kTagWork_Type, 1);
            el.AddInt(kTagWork_Right, kRight_Role);
        } else {
            return false;
        }
    } else {
        if (filter == 2 && !(e.nFlag & kCompany_Member)) return false;
        el.AddLargeInt(kTagWork_Company, e.nCode);
        el.AddChar(kTagWork_Type, type == kWork_Code_Organisation ? 1 : 0);
    }
    out.AddTLV(kTagWork_Item, el.GetBuf(), el.GetLen());
    return true;
}

}  // namespace

void CWorkMain::SaveCompanyList(const std::vector<Cecord_Work_Company>& entries) {
    GTDUser* user = User();
    if (entries.empty() || !user) return;
    bool stored = false;
    std::vector<Cecord_Work_Company> list = Load_List(user, &stored);
    if (list.empty()) {
        // Nothing kept yet (an empty block counts as none): the entries start the list.
        list.assign(Slots_For(static_cast<uint32_t>(entries.size())), Cecord_Work_Company{});
        size_t i = 0;
        for (const Cecord_Work_Company& e : entries) {
            if (!e.nCode) continue;
            list[i++] = Cecord_Work_Company{e.nCode, e.nFlag, 0};
            TD_LOG("\n\n ** 公司code ＝ %lld\n", static_cast<long long>(e.nCode));
        }
        Store_List(user, list);
        return;
    }
    if (list.size() % 10) list.resize(Slots_For(static_cast<uint32_t>(list.size())));
    std::vector<Cecord_Work_Company> extra;
    for (const Cecord_Work_Company& e : entries) {
        if (!e.nCode) continue;
        Cecord_Work_Company* same = nullptr;
        Cecord_Work_Company* empty = nullptr;
        for (Cecord_Work_Company& s : list) {
            if (s.nCode == e.nCode) {
                same = &s;
                break;
            }
            if (!s.nCode && !empty) empty = &s;
        }
        if (same) {
            same->nFlag |= e.nFlag & (kCompany_Member | kCompany_Role);
        } else if (empty) {
            *empty = Cecord_Work_Company{e.nCode, e.nFlag, 0};
        } else {
            // A code twice in one merge is merged into its first copy.
            bool twice = false;
            for (Cecord_Work_Company& x : extra)
                if (x.nCode == e.nCode) {
                    x.nFlag |= e.nFlag & (kCompany_Member | kCompany_Role);
                    twice = true;
                }
            if (!twice) extra.push_back(Cecord_Work_Company{e.nCode, e.nFlag, 0});
        }
        TD_LOG("\n\n ** 公司code ＝ %lld\n", static_cast<long long>(e.nCode));
    }
    if (!extra.empty()) {
        size_t old = list.size();
        list.resize(Slots_For(static_cast<uint32_t>(old + extra.size())));
        std::memcpy(&list[old], extra.data(), extra.size() * kWork_Company_Entry);
    }
    Store_List(user, list);
}

bool CWorkMain::Ask_Player_Companies(const CEngRspHandler& then) {
    CEngCate* cate = m_pLooper->Get_Cate(0x0300);
    auto* player = dynamic_cast<CEngPlayerAsk*>(cate);
    if (!player) {
        mRsp.m_nStatus = kStatusNoModule;
        return false;
    }
    cate->mAsk = mAsk;
    cate->mAsk.DeleteTag(kTagWork_Player);
    cate->mAsk.DeleteTag(kTagWork_Mode);
    cate->mAsk.AddLargeInt(kTagWork_Player, m_pLooper->Code());
    cate->mAsk.AddInt(kTagWork_Mode, kInfo_Companies);
    Pending();
    player->Ins_Player_Get_InfoA(then);
    return true;
}

void CWorkMain::Cmd_Download_MyCompanies(const CEngRspHandler& callback) {
    Ask_Player_Companies([this, callback](uint32_t status, CEngRetPacket* ret, void* user) {
        mRsp.Reset();
        mRsp.m_nStatus = status;
        uint32_t n = 0;
        const unsigned char* v = ret ? ret->SeekData(kTagWork_Company, &n) : nullptr;
        if (status == 0 && v) {
            std::vector<Cecord_Work_Company> entries;
            for (uint64_t c : Packed_Codes(v, n))
                entries.push_back(Cecord_Work_Company{c, kCompany_Member, 0});
            SaveCompanyList(entries);
        }
        if (callback) return callback(status, ret, user);
        if (ret && ret->GetLen()) mRsp.SetData(ret->GetBuf(), ret->GetLen());
        return mRsp;
    });
}

void CWorkMain::Cmd_Work_DownLoad(const CEngRspHandler& callback) {
    Cmd_Download_MyCompanies([this, callback](uint32_t status, CEngRetPacket* ret, void* user) {
        uint32_t n = 0;
        const unsigned char* v = ret ? ret->SeekData(kTagWork_Company, &n) : nullptr;
        if (status == 0)
            for (uint64_t c : Packed_Codes(v, n)) {
                TD_LOG("获取公司code：%lld", static_cast<long long>(c));
                Check_Company_Download(c);
            }
        if (callback) return callback(status, ret, user);
        mRsp.Reset();
        mRsp.m_nStatus = status;
        return mRsp;
    });
}

void CWorkMain::Cmd_Work_HavedCompanies() {
    uint32_t mode = mAsk.SeekInt(kTagWork_Get_Type);
    if (mode != kWork_Local && mode != kWork_Server && mode != kWork_Both) mode = kWork_Fallback;
    By_Mode(
        mode, [this] { return Get_HaveCompanies_Local(); }, [this] { Get_HaveCompanies(); });
}

bool CWorkMain::Get_HaveCompanies_Local() {
    bool stored = false;
    std::vector<Cecord_Work_Company> list = Load_List(User(), &stored);
    if (!stored) {
        mRsp.m_nStatus = kStatusNoData;
        return false;
    }
    uint8_t filter = mAsk.SeekChar(kTagWork_Filter);
    for (const Cecord_Work_Company& e : list)
        if (e.nCode) Company_Element(mRsp, e, filter, m_pLooper->Code());
    mRsp.m_nStatus = 0;
    return true;
}

void CWorkMain::Get_HaveCompanies() {
    CEngAskData kept = mAsk;
    Ask_Player_Companies([this, kept](uint32_t status, CEngRetPacket* ret, void*) {
        mRsp.Reset();
        mRsp.m_nStatus = status;
        if (status != 0) return mRsp;
        uint32_t n = 0;
        const unsigned char* v = ret ? ret->SeekData(kTagWork_Company, &n) : nullptr;
        std::vector<uint64_t> codes = Packed_Codes(v, n);
        mAsk = kept;
        CEngCate* cate = m_pLooper->Get_Cate(0x0300);
        auto* player = dynamic_cast<CEngPlayerAsk*>(cate);
        if (!player) {
            mRsp.m_nStatus = kStatusNoModule;
            return mRsp;
        }
        cate->mAsk = kept;
        CEngAskData copy = kept;
        uint8_t filter = copy.SeekChar(kTagWork_Filter);
        Pending();
        player->Ins_Operator_Ins_OperatorRole(
            [this, codes, filter](uint32_t st, CEngRetPacket* r, void*) {
                return HaveCompanies_Roles(st, r, codes, filter);
            });
        return mRsp;
    });
}

CEngRspData CWorkMain::HaveCompanies_Roles(uint32_t status, CEngRetPacket* ret,
                                           const std::vector<uint64_t>& codes, uint8_t filter) {
    mRsp.Reset();
    mRsp.m_nStatus = status;
    if (status != 0) return mRsp;
    mRsp.AddChar(kTagWork_From_Server, 1);
    std::map<uint64_t, uint32_t> flags;
    for (uint64_t c : codes) flags[c] |= kCompany_Member;
    uint32_t now = Drive_Now_Sec();
    for (int ok = ret ? ret->SeekTLV(kTagWork_Item) : 0; ok; ok = ret->NextTLV()) {
        if (ret->GetTagLen() < 32) continue;
        const unsigned char* r = ret->GetValue();
        uint32_t word, expiry;
        uint64_t code;
        std::memcpy(&word, r + 8, 4);
        std::memcpy(&expiry, r + 20, 4);
        std::memcpy(&code, r + 24, 8);
        uint32_t kind = word >> 16;
        bool owner = kind == kRole_Owner && code;
        bool oper = kind == kRole_Operator && code &&
                    Work_Code_Type(code) == kWork_Code_Organisation &&
                    (expiry == 0 || expiry >= now);
        if (owner || oper) flags[code] |= kCompany_Role;
    }
    std::vector<Cecord_Work_Company> list(Slots_For(static_cast<uint32_t>(flags.size())));
    size_t i = 0;
    for (const auto& [code, f] : flags) {
        list[i] = Cecord_Work_Company{code, f, 0};
        uint32_t type = Work_Code_Type(code);
        if (filter == 1 || type == kWork_Code_Personal || type == kWork_Code_Organisation)
            Company_Element(mRsp, list[i], filter, m_pLooper->Code());
        ++i;
    }
    if (GTDUser* user = User()) Store_List(user, list);
    mRsp.m_bPost = 1;
    return mRsp;
}

void CWorkMain::Cmd_Work_CompayiesType() {
    uint32_t mode = mAsk.SeekChar(kTagWork_Access);
    if (mode != kWork_Local && mode != kWork_Server && mode != kWork_Both) mode = kWork_Fallback;
    By_Mode(
        mode, [this] { return Get_Work_CompayiesType_Local(); },
        [this] { Get_Work_CompayiesType_Server(); });
}

bool CWorkMain::Get_Work_CompayiesType_Local() {
    uint64_t code = mAsk.SeekLargeInt(kTagWork_Company);
    if (!code) {
        TD_LOG(
            "\n\n ** CWorkMain::Get_Work_CompayiesType_Local -- _Tag_EntityCode insert can't "
            "be 0.\n");
        mRsp.m_nStatus = kStatusWorkNotCompany;
        return false;
    }
    switch (Work_Code_Type(code)) {
        case kWork_Code_Personal:
            mRsp.AddChar(kTagWork_Type, 1);
            return true;
        case kWork_Code_Organisation: {
            uint8_t brief[sizeof(Cecord_Data_eBrief)] = {};
            GTDPublic* pub = GTD_Public();
            if (!pub || !pub->Find_eBrief(0, code, brief)) {
                mRsp.m_nStatus = kStatusNoData;
                return false;
            }
            mRsp.AddChar(kTagWork_Type, brief[32] >> 4);
            return true;
        }
        default:
            TD_LOG("\n\n ** CWorkMain::Get_Work_CompayiesType_Local －－ 入参公司code有错。\n");
            mRsp.m_nStatus = kStatusWorkNotCompany;
            return false;
    }
}

bool CWorkMain::Get_Work_CompayiesType_Server() {
    uint64_t code = mAsk.SeekLargeInt(kTagWork_Company);
    uint32_t type = Work_Code_Type(code);
    if (code && type == kWork_Code_Personal) {
        mRsp.Reset();
        mRsp.AddChar(kTagWork_Type, 1);
        return true;
    }
    if (!code || type != kWork_Code_Organisation) {
        TD_LOG("\n\n ** CWorkMain::Get_Work_CompayiesType_Server －－ 入参公司code有错。\n");
        mRsp.Reset();
        mRsp.m_nStatus = kStatusWorkNotCompany;
        return false;
    }
    auto* pub = dynamic_cast<CPublicMain*>(m_pLooper->Get_Cate(0));
    if (!pub) {
        mRsp.Reset();
        mRsp.m_nStatus = kStatusNoModule;
        return false;
    }
    pub->mAsk = mAsk;
    pub->mAsk.DeleteTag(kTagWork_Code);
    pub->mAsk.DeleteTag(kTagWork_Get_Type);
    pub->mAsk.AddLargeInt(kTagWork_Code, code);
    pub->mAsk.AddInt(kTagWork_Get_Type, kWork_Server);
    Pending();
    pub->Brief_Download_From_Server([this](uint32_t status, CEngRetPacket* ret, void*) {
        mRsp.Reset();
        mRsp.m_nStatus = status;
        if (status == 0 && ret)
            for (int ok = ret->SeekTLV(kTagWork_Item); ok; ok = ret->NextTLV())
                if (ret->GetTagLen() > 8) mRsp.AddChar(kTagWork_Type, ret->GetValue()[8] >> 4);
        return mRsp;
    });
    return true;
}

void CWorkMain::Notify_Company(uint32_t notice, uint64_t company, uint64_t member) {
    CDriveTLV t;
    t.AddInt(kTagWork_Notice, notice);
    t.AddLargeInt(kTagWork_Company, company);
    t.AddLargeInt(kTagWork_Member, member);
    m_pLooper->Msg_Notify(kWork_Notify_Kind, &t);
}

void CWorkMain::Cmd_Work_Down_CompanyData() {
    uint32_t op = mAsk.SeekInt(kTagWork_Access);
    GTDUser* user = User();
    auto post_download = [this](uint64_t company, uint32_t kind, uint64_t employee) {
        CDriveTLV t;
        t.AddLargeInt(kTagWork_Company, company);
        t.AddInt(kTagWork_Get_Type, kWork_Server);
        t.AddInt(kTagWork_Mode, kind);
        if (kind == kDown_One_Employee)
            t.AddLargeInt(kTagWork_Employee, employee);
        else
            t.AddInt(kTagWork_Branch, 0);
        m_pLooper->Post_Cmd_TLV(_Cmd_Entity_Work_PlayerDownload, &t);
    };
    switch (op) {
        case kOp_Joined: {
            uint64_t company = mAsk.SeekLargeInt(kTagWork_Company);
            uint64_t player = mAsk.SeekLargeInt(kTagWork_Member);
            if (!company) return;
            if (player == m_pLooper->Code()) {
                SaveCompanyList({Cecord_Work_Company{company, kCompany_Member, 0}});
                TD_LOG("\n\n ** 要下载信息的公司 code = %lld\n", static_cast<long long>(company));
                Check_Company_Download(company);
                Notify_Company(kNotice_Joined, company, player);
            } else {
                post_download(company, kDown_One_Employee, player);
                TD_LOG("\n\n ** 加入工作圈 enditycode=%lld 有新职员 employee=%lld 加入\n",
                       static_cast<long long>(company), static_cast<long long>(player));
            }
            return;
        }
        case kOp_Role: {
            uint64_t company = mAsk.SeekLargeInt(kTagWork_Company);
            uint64_t employee = mAsk.SeekLargeInt(kTagWork_Employee);
            uint32_t role = mAsk.SeekChar(kTagWork_Role) & 7;
            if (!user || !user->Update_Work_Employee_State(company, employee, role, 0, 1))
                TD_LOG("\n\n ** 改变角色职位，本地无数据\n");
            return;
        }
        case kOp_Member_Joined:
        case kOp_Member_Left: {
            uint64_t company = mAsk.SeekLargeInt(kTagWork_Entity);
            uint64_t employee = mAsk.SeekLargeInt(kTagWork_Employee);
            if (!company) return;
            if (op == kOp_Member_Joined) {
                post_download(company, kDown_One_Employee, employee);
                TD_LOG("\n\n ** 工作圈 enditycode=%lld 有新职员 employee=%lld 加入\n",
                       static_cast<long long>(company), static_cast<long long>(employee));
            } else {
                if (user) user->Delete_Work_Employee(company, employee);
                TD_LOG("\n\n ** 工作圈 enditycode=%lld 有职员 employee=%lld 退出\n",
                       static_cast<long long>(company), static_cast<long long>(employee));
            }
            post_download(company, kDown_Branches, 0);
            return;
        }
        default:
            return;
    }
}

void CWorkMain::Cmd_Work_DeleteCompanyData() {
    uint64_t company = mAsk.SeekLargeInt(kTagWork_Company);
    switch (mAsk.SeekInt(kTagWork_Filter)) {
        case kDelete_Dissolved:
            TD_LOG("\n\n ** 进入解散\n");
            Delete_Company_Local(company, 0);
            break;
        case kDelete_Left: {
            uint64_t member = mAsk.SeekLargeInt(kTagWork_Employee);
            if (!member) break;
            if (member == m_pLooper->Code()) {
                Delete_Company_Local(company, 1);
                break;
            }
            if (GTDUser* user = User()) user->Delete_Work_Employee(company, member);
            TD_LOG("\n\n ** 某某离开工作圈，引擎强推消息\n");
            Notify_Company(kNotice_Left, company, member);
            break;
        }
        default:
            break;
    }
    mRsp.Reset();
}

void CWorkMain::Delete_Company_Local(uint64_t company, int flag) {
    GTDUser* user = User();
    if (!company || !user) return;
    // Pictures and names of the circle.
    bool personal = Work_Code_Type(company) == kWork_Code_Personal;
    if (GTDPlayer* players = GTD_Player()) players->Delete_Pame(personal ? 4 : 1, company, company);
    for (uint32_t kind : {personal ? kPicture_Personal : kPicture_Company, kPicture_Room}) {
        CDriveTLV t;
        t.AddLargeInt(kTagWork_Player, company);
        t.AddInt(kTagWork_Get_Type, kWork_Local);
        t.AddInt(kTagWork_Picture_Kind, kind);
        m_pLooper->Post_Cmd_TLV(_Cmd_Acct_Player_Set_Del, &t);
    }
    Cecord_Work_BranchSubmit submits{};
    submits.nKey = company;
    user->Delete_Work_BranchSubmit(&submits);
    // Messages and the dialog of the circle go after this command.
    CDriveTLV del;
    del.AddLargeInt(kTagWork_User, company);
    del.AddInt(kTagWork_Zone, 2);
    del.AddInt(kTagWork_Flag, 1);
    m_pLooper->Post_Cmd_TLV(_Cmd_Msg_Del_Target, &del);
    bool stored = false;
    std::vector<Cecord_Work_Company> list = Load_List(user, &stored);
    if (!stored) return;
    bool found = false;
    for (Cecord_Work_Company& e : list)
        if (e.nCode == company) {
            e = Cecord_Work_Company{};
            found = true;
        }
    if (found) {
        TD_LOG("\n\n ** 删除公司成功 \n ");
        if (!Store_List(user, list)) TD_LOG("\n\n 删除公司后，刷新数据库失败；\n");
        user->Delete_Work_BranchsAndEmployees(company);
        Notify_Company(flag == 1 ? kNotice_Left : kNotice_Dissolved, company, m_pLooper->Code());
    }
    user->Delete_DownLoadSetting(kMark_Tree, company);
    user->Delete_DownLoadSetting(kMark_Employees, company);
}

void CWorkMain::Cmd_Work_Eg_LastEntity() {
    GTDUser* user = User();
    if (!user) return;
    switch (mAsk.SeekInt(kTagWork_Mode)) {
        case 2: {
            Cecord_DownLoadSetting r{};
            r.nKind = kMark_Last_Chosen;
            r.nCode = mAsk.SeekLargeInt(kTagWork_Company);
            user->Insert_DownLoadSetting_Kind(&r);
            return;
        }
        case 1: {
            Cecord_DownLoadSetting r{};
            if (!user->Get_DownLoadSetting_Sub(kMark_Last_Chosen, 0, 0, &r, 0)) {
                mRsp.m_nStatus = kStatusNoData;
                return;
            }
            mRsp.AddLargeInt(kTagWork_Company, r.nCode);
            return;
        }
        default:
            return;
    }
}
