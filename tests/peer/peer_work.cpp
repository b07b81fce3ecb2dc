#include "tests/peer/peer_work.h"

#include <algorithm>
#include <cstring>

#include "engine/cate/work/work_main.h"
#include "engine/main/engine_code.h"
#include "engine/main/engine_ins.h"
#include "share/drive/drive_bytes.h"
#include "share/drive/drive_clock.h"

namespace {

constexpr uint32_t kPage = 1000;
constexpr uint32_t kAssess_Entry = 24;
constexpr uint32_t kRole_Owner_Kind = 3;
constexpr uint32_t kOwner_Role = 7;

CDriveTLV Element(std::initializer_list<std::pair<uint16_t, uint64_t>> values) {
    CDriveTLV t;
    for (const auto& [tag, v] : values) t.AddLargeInt(tag, v);
    return t;
}

}  // namespace

CPeerWork::CPeerWork(CTestPeer& peer, CPeerPlayer& players, uint32_t server)
    : m_players(players), m_nServer(server) {
    auto on = [&](uint32_t ins, PeerReply (CPeerWork::*fn)(const PeerRequest&)) {
        peer.On(ins & ~(7u << 21), [this, fn](const PeerRequest& r) { return (this->*fn)(r); });
    };
    on(_Ins_Work_Ins_PlayerDownload, &CPeerWork::Download);
    on(_Ins_Work_Ins_Action, &CPeerWork::Action);
    on(_Ins_Work_Ins_List, &CPeerWork::List);
    on(_Ins_Work_Ins_Lookup, &CPeerWork::Lookup);
    on(_Ins_Work_Ins_Late, &CPeerWork::Late);
    on(_Ins_Work_Ins_Location, &CPeerWork::Plain);
    on(_Ins_Work_Ins_Lucky, &CPeerWork::Plain);
    on(_Ins_Work_Ins_Merit, &CPeerWork::Merit);
    on(_Ins_Work_Ins_Achieve, &CPeerWork::History);
    on(_Ins_Work_Vote_Rank, &CPeerWork::Vote_Rank);
    on(_Ins_Work_Ins_GetRank, &CPeerWork::Rank);
    on(_Ins_Work_Ins_SetFlag, &CPeerWork::Set_Flag);
    on(_Ins_Work_Ins_SetEata, &CPeerWork::Set_Profile);
    on(_Ins_Work_Ins_GetEata, &CPeerWork::Get_Profile);
    on(_Ins_Work_Ins_PlayerOut, &CPeerWork::Player_Out);
    on(_Ins_Work_Task_List, &CPeerWork::Task_List);
    on(_Ins_Work_Task_Ask, &CPeerWork::Task_Ask);
    on(_Ins_Work_Task_Score, &CPeerWork::Task_Score);
    on(_Ins_Work_Task_Set, &CPeerWork::Task_Set);
    on(_Ins_Work_Task_Target, &CPeerWork::Target_Op);
    on(_Ins_Work_Task_TargetReport, &CPeerWork::Target_Report);
    on(_Ins_Work_Diary_Today, &CPeerWork::Diary_Today);
    on(_Ins_Work_Diary_History, &CPeerWork::Diary_History);
    on(_Ins_Work_Ins_Lesson, &CPeerWork::Lessons);
    on(_Ins_Work_Fire_Device, &CPeerWork::Fire_Device);
    on(_Ins_Work_Fire_DeviceRepair, &CPeerWork::Fire_Repair);
    for (uint32_t ins : {_Ins_Work_Fire_DeviceList, _Ins_Work_Fire_DeviceType,
                         _Ins_Work_Fire_FireManList, _Ins_Work_Fire_UIMessageList})
        on(ins, &CPeerWork::Fire_List);
    for (uint32_t ins : {_Ins_Work_Fire_License, _Ins_Work_Fire_Ask, _Ins_Work_Fire_DeviceQR,
                         _Ins_Work_Fire_DeviceScan, _Ins_Work_Fire_Public,
                         _Ins_Work_Fire_CreateShow, _Ins_Work_Fire_JoinShow, _Ins_Work_Fire_OutFire,
                         _Ins_Land_Fire_Get, _Ins_Work_Fire_Member, _Ins_Work_Fire_Detail})
        on(ins, &CPeerWork::Fire_Plain);
    for (uint32_t ins : {_Ins_Work_Diary_Submit, _Ins_Work_Diary_Note, _Ins_Work_Diary_Reply,
                         _Ins_Work_Diary_Del, _Ins_Work_Diary_Check, _Ins_Work_Diary_Reward,
                         _Ins_Work_Vote_Merit, _Ins_Work_Vote_Vote, _Ins_Work_Vote_Dislike})
        on(ins, &CPeerWork::Diary_Act);
    on(_Ins_Work_Ins_Statistics, &CPeerWork::Statistics);
    on(_Ins_Work_Study_List, &CPeerWork::Study_List);
    on(_Ins_Work_Study_Submit, &CPeerWork::Study_Submit);
    on(_Ins_Work_Study_Answer, &CPeerWork::Study_Submit);
    // The companies an account works in are part of its player information.
    players.Set_Info_Part(32, [this](uint64_t account, CDriveTLV& body) {
        std::lock_guard<std::mutex> g(m_lock);
        std::vector<uint64_t> codes;
        for (const auto& [code, c] : m_companies)
            for (const Employee& e : c.employees)
                if (e.code == account) codes.push_back(code);
        body.AddTLV(kTagWork_Company, codes.data(), static_cast<uint32_t>(codes.size() * 8));
    });
}

uint64_t CPeerWork::Company_Code(uint32_t n) const {
    CTDCode c;
    c.SetType(kWork_Code_Organisation);
    c.SetCode(n);
    c.SetServer(m_nServer);
    return c.GetData();
}

uint64_t CPeerWork::Seed(const std::vector<uint64_t>& members) {
    uint64_t code;
    {
        std::lock_guard<std::mutex> g(m_lock);
        code = Company_Code(m_nNext++);
        Company& c = m_companies[code];
        c.branches = {
            {1, 0, code + 1, "总部"}, {2, 1, code + 2, "捕捞部"}, {3, 1, code + 3, "销售部"}};
        c.lessons = {{32, 0, {}, "出勤"}, {300, 2u << 2, {}, "捕捞"}};
        std::string device = Fire_Block(code + 100, (1u << 1) | (2u << 13), 128);
        TD_Put32(device.data() + 52, 121000000);
        TD_Put32(device.data() + 56, 31000000);
        TD_Put32(device.data() + 60, static_cast<uint32_t>(members.empty() ? 0 : members[0]));
        std::memcpy(device.data() + 80, "灭火器", sizeof("灭火器"));
        c.fire[kFire_Devices] = {device};
        c.fire[kFire_Types] = {Fire_Block(1, 1u << 13, 64), Fire_Block(2, 0, 64)};
        c.fire[kFire_Records] = {Fire_Block(code + 200, 1u << 1, 32),
                                 Fire_Block(code + 201, 2u << 1, 32)};
        c.fire[kFire_Messages] = {Fire_Block(code + 300, 0, 40)};
    }
    if (!members.empty()) {
        CPeerPlayer::Profile p = m_players.Get_Profile(members[0]);
        uint8_t role[32] = {};
        TD_Put64(role, members[0]);
        TD_Put32(role + 8, kRole_Owner_Kind << 16);
        TD_Put64(role + 24, code);
        p.roles.emplace_back(reinterpret_cast<const char*>(role), sizeof role);
        m_players.Set_Profile(members[0], p);
    }
    for (size_t i = 0; i < members.size(); ++i)
        Add_Employee(code, Employee{members[i], static_cast<uint16_t>(i == 0 ? 2 : 3),
                                    i == 0 ? kOwner_Role : 1, i == 0 ? "船长" : "渔工"});
    return code;
}

void CPeerWork::Add_Employee(uint64_t company, const Employee& e) {
    std::lock_guard<std::mutex> g(m_lock);
    Company& c = m_companies[company];
    c.employees.push_back(e);
    ++c.stamp;
}

void CPeerWork::Add_Branch(uint64_t company, const Branch& b) {
    std::lock_guard<std::mutex> g(m_lock);
    m_companies[company].branches.push_back(b);
}

void CPeerWork::Set_Stamp(uint64_t company, uint32_t stamp) {
    std::lock_guard<std::mutex> g(m_lock);
    m_companies[company].stamp = stamp;
}

std::vector<CPeerWork::Summary> CPeerWork::Summaries(uint64_t company) {
    std::lock_guard<std::mutex> g(m_lock);
    return m_companies[company].summaries;
}

size_t CPeerWork::Clock_Ins(uint64_t company) {
    std::lock_guard<std::mutex> g(m_lock);
    return m_companies[company].clocks.size();
}

std::vector<uint8_t> CPeerWork::Branch_Body(const Branch& b) {
    std::vector<uint8_t> body(kWork_Branch_Body);
    TD_Put64(body.data(), b.number);
    TD_Put64(body.data() + 16, b.room);
    TD_Put32(body.data() + 24, b.parent | b.modes);
    std::memcpy(body.data() + 64, b.name.data(), std::min<size_t>(b.name.size(), 63));
    return body;
}

std::vector<uint8_t> CPeerWork::Employee_Body(const Employee& e) {
    std::vector<uint8_t> body(kWork_Employee_Body);
    TD_Put64(body.data(), e.code);
    TD_Put32(body.data() + 8, (e.role & 7) << 9);
    TD_Put32(body.data() + 24, e.branch);
    std::memcpy(body.data() + 32, e.name.data(), std::min<size_t>(e.name.size(), 31));
    return body;
}

CPeerWork::Company* CPeerWork::Member_Of(const PeerRequest& r, uint16_t* status) {
    *status = 0;
    if (!r.bCheckOk) {
        *status = kStatusSessionTaken;
        return nullptr;
    }
    auto it = m_companies.find(r.nCode);
    if (it == m_companies.end()) {
        *status = kNo_Company;
        return nullptr;
    }
    for (const Employee& e : it->second.employees)
        if (e.code == r.nFrom) return &it->second;
    *status = kNot_Member;
    return nullptr;
}

PeerReply CPeerWork::Download(const PeerRequest& r) {
    std::lock_guard<std::mutex> g(m_lock);
    uint16_t status;
    Company* c = Member_Of(r, &status);
    if (!c) return PeerReply::Status(status);
    CDriveTLV b(r.body);
    uint32_t kind = r.nParam;
    uint32_t branch = b.SeekInt(kTagWork_Branch);
    PeerReply rep;
    auto add_branch = [&](const Branch& x) {
        auto body = Branch_Body(x);
        rep.body.AddTLV(kTagWork_Branch, body.data(), static_cast<uint32_t>(body.size()));
    };
    auto add_branch_no = [&](uint64_t number) {
        for (const Branch& x : c->branches)
            if (x.number == number) add_branch(x);
    };
    if (kind & kDown_Branches)
        for (const Branch& x : c->branches)
            if (branch == 0 || x.parent == branch) add_branch(x);
    if (kind & kDown_Employees) {
        std::vector<const Employee*> all;
        for (const Employee& e : c->employees)
            if (branch == 0 || e.branch == branch) all.push_back(&e);
        uint32_t start = b.SeekInt(kTagWork_Start);
        uint32_t end = std::min<uint32_t>(start + kPage, static_cast<uint32_t>(all.size()));
        for (uint32_t i = start; i < end; ++i) {
            auto body = Employee_Body(*all[i]);
            rep.body.AddTLV(kTagWork_Employee, body.data(), static_cast<uint32_t>(body.size()));
        }
        rep.body.AddInt(kTagWork_More, end < all.size() ? 1 : 0);
        rep.body.AddInt(kTagWork_First_Count, static_cast<uint32_t>(all.size()));
        rep.body.AddInt(kTagWork_Time, c->stamp);
    }
    if (kind & kDown_One_Employee) {
        uint64_t who = b.SeekLargeInt(kTagWork_Employee);
        for (const Employee& e : c->employees)
            if (e.code == who) {
                auto body = Employee_Body(e);
                rep.body.AddTLV(kTagWork_Employee, body.data(), static_cast<uint32_t>(body.size()));
                add_branch_no(e.branch);
            }
    }
    if (kind & kDown_One_Branch) add_branch_no(branch);
    if (kind & kDown_Values)
        for (const Branch& x : c->branches)
            rep.body.AddInt(kTagWork_Branch_Alt, static_cast<uint32_t>(x.number));
    return rep;
}

PeerReply CPeerWork::Action(const PeerRequest& r) {
    std::lock_guard<std::mutex> g(m_lock);
    uint16_t status;
    Company* c = Member_Of(r, &status);
    if (!c) return PeerReply::Status(status);
    CDriveTLV b(r.body);
    Clock k{r.nFrom, Drive_Now_Sec(), b.SeekChar(kTagWork_Type),
            static_cast<int32_t>(b.SeekInt(kTagWork_Lng)),
            static_cast<int32_t>(b.SeekInt(kTagWork_Lat))};
    c->clocks.push_back(k);
    PeerReply rep;
    rep.body.AddInt(kTagWork_Time, k.time);
    rep.body.AddChar(kTagWork_Type, k.type);
    return rep;
}

PeerReply CPeerWork::List(const PeerRequest& r) {
    std::lock_guard<std::mutex> g(m_lock);
    uint16_t status;
    Company* c = Member_Of(r, &status);
    if (!c) return PeerReply::Status(status);
    PeerReply rep;
    rep.body.AddInt(kTagWork_Count, static_cast<uint32_t>(c->clocks.size()));
    return rep;
}

PeerReply CPeerWork::Lookup(const PeerRequest& r) {
    std::lock_guard<std::mutex> g(m_lock);
    uint16_t status;
    Company* c = Member_Of(r, &status);
    if (!c) return PeerReply::Status(status);
    CDriveTLV b(r.body);
    uint32_t from = b.SeekInt(kTagWork_Start), to = b.SeekInt(kTagWork_End);
    PeerReply rep;
    for (const Clock& k : c->clocks) {
        if (k.time < from || (to && k.time > to)) continue;
        uint8_t row[16] = {};
        TD_Put64(row, k.member);
        TD_Put32(row + 8, k.time);
        row[12] = k.type;
        rep.body.AddTLV(kTagWork_Item, row, sizeof row);
    }
    return rep;
}

PeerReply CPeerWork::Late(const PeerRequest& r) {
    std::lock_guard<std::mutex> g(m_lock);
    uint16_t status;
    Company* c = Member_Of(r, &status);
    if (!c) return PeerReply::Status(status);
    CDriveTLV b(r.body);
    uint64_t worker = b.SeekLargeInt(kTagWork_Worker);
    bool known = std::any_of(c->employees.begin(), c->employees.end(),
                             [&](const Employee& e) { return e.code == worker; });
    if (!known) return PeerReply::Status(kNot_Member);
    c->late[worker].push_back(b.SeekInt(kTagWork_Time));
    return PeerReply{};
}

PeerReply CPeerWork::Plain(const PeerRequest& r) {
    std::lock_guard<std::mutex> g(m_lock);
    uint16_t status;
    if (!Member_Of(r, &status)) return PeerReply::Status(status);
    PeerReply rep;
    rep.body.AddInt(kTagWork_Count, 1);
    return rep;
}

PeerReply CPeerWork::Merit(const PeerRequest& r) {
    std::lock_guard<std::mutex> g(m_lock);
    uint16_t status;
    Company* c = Member_Of(r, &status);
    if (!c) return PeerReply::Status(status);
    CDriveTLV b(r.body);
    PeerReply rep;
    auto find = [&]() -> Summary* {
        uint64_t code = b.SeekLargeInt(kTagWork_Summary);
        for (Summary& s : c->summaries)
            if (s.code == code) return &s;
        return nullptr;
    };
    switch (r.nParam) {
        case 1: {
            const char* text = b.SeekString(kTagWork_Text);
            Summary s{m_nNextSummary++, r.nFrom, Drive_Now_Sec(), 0, 0, text ? text : ""};
            c->summaries.push_back(s);
            rep.body.AddLargeInt(kTagWork_Summary, s.code);
            return rep;
        }
        case 2:
        case 3: {
            Summary* s = find();
            if (!s) return PeerReply::Status(kNo_Company);
            if (r.nParam == 2) ++s->likes;
            if (r.nParam == 3) s->award = b.SeekChar(kTagWork_Type);
            return rep;
        }
        case 4: {
            uint32_t from = b.SeekInt(kTagWork_Rank);
            for (const Summary& s : c->summaries) {
                if (s.time > from) continue;
                CDriveTLV e = Element({{kTagWork_Worker, s.author}, {kTagWork_Summary, s.code}});
                e.AddString(kTagWork_Text, s.text.c_str());
                e.AddInt(kTagWork_Time, s.time);
                rep.body.AddTLV(kTagWork_Item, e.GetBuf(), e.GetLen());
            }
            return rep;
        }
        default:
            return PeerReply::Status(kNo_Company);
    }
}

PeerReply CPeerWork::History(const PeerRequest& r) {
    std::lock_guard<std::mutex> g(m_lock);
    uint16_t status;
    Company* c = Member_Of(r, &status);
    if (!c) return PeerReply::Status(status);
    CDriveTLV b(r.body);
    uint64_t who = b.SeekLargeInt(kTagWork_Worker);
    PeerReply rep;
    for (const Summary& s : c->summaries) {
        if (s.author != who) continue;
        CDriveTLV e = Element({{kTagWork_Summary, s.code}});
        e.AddString(kTagWork_Text, s.text.c_str());
        rep.body.AddTLV(kTagWork_Item, e.GetBuf(), e.GetLen());
    }
    return rep;
}

PeerReply CPeerWork::Vote_Rank(const PeerRequest& r) {
    std::lock_guard<std::mutex> g(m_lock);
    uint16_t status;
    Company* c = Member_Of(r, &status);
    if (!c) return PeerReply::Status(status);
    std::vector<uint8_t> packed;
    for (const Employee& e : c->employees) {
        uint8_t row[kAssess_Entry] = {};
        TD_Put64(row, e.code);
        uint32_t score = 0;
        for (const Summary& s : c->summaries)
            if (s.author == e.code) score += 1 + s.likes;
        TD_Put32(row + 8, score);
        packed.insert(packed.end(), row, row + sizeof row);
    }
    PeerReply rep;
    rep.body.AddTLV(kTagWork_Item, packed.data(), static_cast<uint32_t>(packed.size()));
    return rep;
}

PeerReply CPeerWork::Rank(const PeerRequest& r) {
    std::lock_guard<std::mutex> g(m_lock);
    uint16_t status;
    Company* c = Member_Of(r, &status);
    if (!c) return PeerReply::Status(status);
    std::vector<uint8_t> packed;
    for (const Employee& e : c->employees) {
        uint8_t row[16] = {};
        TD_Put64(row, e.code);
        packed.insert(packed.end(), row, row + sizeof row);
    }
    PeerReply rep;
    rep.body.AddTLV(kTagWork_Rank, packed.data(), static_cast<uint32_t>(packed.size()));
    return rep;
}

bool CPeerWork::Phone_Hidden(uint64_t company, uint64_t member) {
    std::lock_guard<std::mutex> g(m_lock);
    return m_companies[company].hidden[member];
}

bool CPeerWork::Works_In(uint64_t company, uint64_t member) {
    std::lock_guard<std::mutex> g(m_lock);
    for (const Employee& e : m_companies[company].employees)
        if (e.code == member) return true;
    return false;
}

PeerReply CPeerWork::Set_Flag(const PeerRequest& r) {
    std::lock_guard<std::mutex> g(m_lock);
    uint16_t status;
    Company* c = Member_Of(r, &status);
    if (!c) return PeerReply::Status(status);
    CDriveTLV b(r.body);
    if (!b.SeekTLV(kTagWork_Flag)) return PeerReply::Status(kNot_Member);
    c->hidden[r.nFrom] = b.SeekChar(kTagWork_Flag) & 1;
    return PeerReply{};
}

PeerReply CPeerWork::Set_Profile(const PeerRequest& r) {
    std::lock_guard<std::mutex> g(m_lock);
    uint16_t status;
    Company* c = Member_Of(r, &status);
    if (!c) return PeerReply::Status(status);
    CDriveTLV b(r.body);
    // Only the member himself or the company's owner (the first member) edits a profile.
    uint64_t who = b.SeekLargeInt(kTagWork_Code);
    if (!who) who = r.nFrom;
    if (who != r.nFrom && (c->employees.empty() || c->employees[0].code != r.nFrom))
        return PeerReply::Status(kNot_Member);
    auto text = [&](uint16_t tag) {
        const char* v = b.SeekString(tag);
        return std::string(v ? v : "");
    };
    Profile& p = c->profiles[who];
    p = Profile{text(kTagWork_Name),     text(kTagWork_Receiver), text(kTagWork_Phone),
                text(kTagWork_Identity), text(kTagWork_Address),  b.SeekChar(kTagWork_Sex),
                b.SeekChar(kTagWork_Age)};
    return PeerReply{};
}

PeerReply CPeerWork::Get_Profile(const PeerRequest& r) {
    std::lock_guard<std::mutex> g(m_lock);
    uint16_t status;
    Company* c = Member_Of(r, &status);
    if (!c) return PeerReply::Status(status);
    CDriveTLV b(r.body);
    uint64_t who = b.SeekLargeInt(kTagWork_Code);
    if (!who) who = r.nFrom;
    PeerReply rep;
    if (r.nParam & 1) {
        uint32_t score = 0;
        for (const Summary& s : c->summaries)
            if (s.author == who) score += 1 + s.likes;
        rep.body.AddInt(kTagWork_Score_A, score);
        rep.body.AddInt(kTagWork_Score_B, 0);
        rep.body.AddInt(kTagWork_Score_C, 0);
        rep.body.AddInt(kTagWork_Bonus, 0);
    }
    if (r.nParam & 2) {
        const Profile& p = c->profiles[who];
        rep.body.AddString(kTagWork_Address, p.address.c_str());
        rep.body.AddString(kTagWork_Name, p.name.c_str());
        rep.body.AddString(kTagWork_Receiver, p.work.c_str());
        rep.body.AddChar(kTagWork_Sex, p.sex);
        rep.body.AddChar(kTagWork_Age, p.age);
        rep.body.AddString(kTagWork_Phone, p.phone.c_str());
        rep.body.AddString(kTagWork_Identity, p.identity.c_str());
    }
    return rep;
}

PeerReply CPeerWork::Player_Out(const PeerRequest& r) {
    std::lock_guard<std::mutex> g(m_lock);
    uint16_t status;
    Company* c = Member_Of(r, &status);
    if (!c) return PeerReply::Status(status);
    c->employees.erase(std::remove_if(c->employees.begin(), c->employees.end(),
                                      [&](const Employee& e) { return e.code == r.nFrom; }),
                       c->employees.end());
    return PeerReply{};
}

uint64_t CPeerWork::Seed_Task(uint64_t company, uint64_t sponsor, const std::string& title,
                              uint32_t end, const std::vector<uint64_t>& members) {
    std::lock_guard<std::mutex> g(m_lock);
    Task t;
    t.code = m_nNextTask++;
    t.sponsor = sponsor;
    t.end = end;
    t.final = end + 86400;
    t.title = title;
    t.members = members;
    m_companies[company].tasks.push_back(t);
    return t.code;
}

uint32_t CPeerWork::Points(uint64_t company, uint64_t task, uint64_t member) {
    std::lock_guard<std::mutex> g(m_lock);
    for (const Task& t : m_companies[company].tasks)
        if (t.code == task) {
            auto it = t.points.find(member);
            return it == t.points.end() ? 0 : it->second;
        }
    return 0;
}

std::vector<uint8_t> CPeerWork::Task_Element(const Task& t) {
    std::vector<uint8_t> e(64);
    TD_Put64(e.data(), t.sponsor);
    TD_Put64(e.data() + 24, t.code);
    TD_Put32(e.data() + 32, t.end);
    TD_Put32(e.data() + 36, t.final);
    CDriveTLV detail;
    detail.AddString(kTagWork_Name, t.title.c_str());
    e.insert(e.end(), detail.GetBuf(), detail.GetBuf() + detail.GetLen());
    return e;
}

PeerReply CPeerWork::Task_List(const PeerRequest& r) {
    std::lock_guard<std::mutex> g(m_lock);
    uint16_t status;
    Company* c = Member_Of(r, &status);
    if (!c) return PeerReply::Status(status);
    CDriveTLV b(r.body);
    PeerReply rep;
    uint64_t code = b.SeekLargeInt(kTagWork_Link);
    auto participant = [&](uint64_t member, const Task& t) {
        uint8_t p[32] = {};
        TD_Put64(p, member);
        TD_Put64(p + 8, uint64_t{t.points.count(member) ? t.points.at(member) : 0} << 1);
        TD_Put64(p + 24, t.code);
        return std::string(reinterpret_cast<char*>(p), sizeof p);
    };
    switch (r.nParam) {
        case 1:
            for (const Task& t : c->tasks) {
                auto e = Task_Element(t);
                rep.body.AddTLV(kTagWork_Item, e.data(), static_cast<uint32_t>(e.size()));
            }
            return rep;
        case 768: {
            uint32_t n = 0;
            const unsigned char* pairs = b.SeekData(kTagWork_Item, &n);
            for (uint32_t o = 0; pairs && o + 16 <= n; o += 16)
                for (const Task& t : c->tasks)
                    if (t.code == TD_Get64(pairs + o + 8)) {
                        auto e = Task_Element(t);
                        rep.body.AddTLV(_Tag_P4, e.data(), static_cast<uint32_t>(e.size()));
                    }
            return rep;
        }
        case 2:
            for (const Task& t : c->tasks)
                for (uint64_t m : t.members)
                    if (m == r.nFrom) {
                        std::string p = participant(m, t);
                        rep.body.AddTLV(_Tag_P1, p.data(), 32);
                    }
            return rep;
        case 256:
            for (const Task& t : c->tasks)
                if (t.code == code)
                    for (uint64_t m : t.members) {
                        std::string p = participant(m, t);
                        rep.body.AddTLV(_Tag_P2, p.data(), 32);
                    }
            return rep;
        default:
            return rep;
    }
}

PeerReply CPeerWork::Task_Ask(const PeerRequest& r) {
    std::lock_guard<std::mutex> g(m_lock);
    uint16_t status;
    Company* c = Member_Of(r, &status);
    if (!c) return PeerReply::Status(status);
    CDriveTLV b(r.body);
    for (Task& t : c->tasks)
        if (t.code == b.SeekLargeInt(kTagWork_Link)) {
            if (std::find(t.members.begin(), t.members.end(), r.nFrom) != t.members.end())
                return PeerReply::Status(kNot_Member);
            t.members.push_back(r.nFrom);
            return PeerReply{};
        }
    return PeerReply::Status(kNo_Company);
}

PeerReply CPeerWork::Task_Score(const PeerRequest& r) {
    std::lock_guard<std::mutex> g(m_lock);
    uint16_t status;
    Company* c = Member_Of(r, &status);
    if (!c) return PeerReply::Status(status);
    CDriveTLV b(r.body);
    for (Task& t : c->tasks) {
        if (t.code != b.SeekLargeInt(kTagWork_Link)) continue;
        // Only the publisher awards, and only the task's receivers.
        if (t.sponsor != r.nFrom) return PeerReply::Status(kNot_Member);
        std::vector<uint64_t> chosen;
        for (int ok = b.SeekTLV(kTagWork_Code); ok; ok = b.NextTLV())
            for (uint32_t o = 0; o + 8 <= b.GetTagLen(); o += 8)
                chosen.push_back(TD_Get64(b.GetValue() + o));
        for (uint64_t m : chosen)
            if (std::find(t.members.begin(), t.members.end(), m) == t.members.end())
                return PeerReply::Status(kNot_Member);
        for (uint64_t m : chosen) t.points[m] += 1;
        return PeerReply{};
    }
    return PeerReply::Status(kNo_Company);
}

PeerReply CPeerWork::Task_Set(const PeerRequest& r) {
    std::lock_guard<std::mutex> g(m_lock);
    uint16_t status;
    Company* c = Member_Of(r, &status);
    if (!c) return PeerReply::Status(status);
    CDriveTLV b(r.body);
    for (Task& t : c->tasks)
        if (t.code == b.SeekLargeInt(kTagWork_Link)) {
            // A walker closes his mission when his route ends; other settings are the
            // publisher's.
            if (r.nParam != 256 && t.sponsor != r.nFrom) return PeerReply::Status(kNot_Member);
            t.done = true;
            return PeerReply{};
        }
    return PeerReply::Status(kNo_Company);
}

bool CPeerWork::Task_Done(uint64_t company, uint64_t task) {
    std::lock_guard<std::mutex> g(m_lock);
    for (const Task& t : m_companies[company].tasks)
        if (t.code == task) return t.done;
    return false;
}

uint64_t CPeerWork::Seed_Target(uint64_t company, int32_t lng, int32_t lat, uint32_t type) {
    std::lock_guard<std::mutex> g(m_lock);
    Target t{m_nNextTask++, lng, lat, type, Drive_Now_Sec(), {}};
    m_companies[company].targets.push_back(t);
    return t.code;
}

void CPeerWork::Remove_Target(uint64_t company, uint64_t code) {
    std::lock_guard<std::mutex> g(m_lock);
    auto& all = m_companies[company].targets;
    all.erase(
        std::remove_if(all.begin(), all.end(), [&](const Target& t) { return t.code == code; }),
        all.end());
}

namespace {

std::string Target_Value(const CPeerWork::Target& t) {
    uint8_t v[64] = {};
    TD_Put64(v, t.code);
    TD_Put32(v + 32, static_cast<uint32_t>(t.lng));
    TD_Put32(v + 36, static_cast<uint32_t>(t.lat));
    TD_Put32(v + 48, t.time);
    return std::string(reinterpret_cast<char*>(v), sizeof v);
}

}  // namespace

PeerReply CPeerWork::Target_Op(const PeerRequest& r) {
    std::lock_guard<std::mutex> g(m_lock);
    uint16_t status;
    Company* c = Member_Of(r, &status);
    if (!c) return PeerReply::Status(status);
    CDriveTLV b(r.body);
    uint64_t code = b.SeekLargeInt(kTagWork_Code);
    PeerReply rep;
    switch (r.nParam) {
        case 0:
            for (Target& t : c->targets)
                if (t.code == code) {
                    t.claimed_by.push_back(r.nFrom);
                    return rep;
                }
            return PeerReply::Status(kNo_Company);
        case 129:
        case 128:
            for (const Target& t : c->targets)
                if (r.nParam == 128 || t.code == code) {
                    std::string v = Target_Value(t);
                    rep.body.AddTLV(kTagWork_Item, v.data(), 64);
                }
            rep.body.AddInt(kTagWork_Time, Drive_Now_Sec());
            return rep;
        default:
            return rep;
    }
}

PeerReply CPeerWork::Target_Report(const PeerRequest& r) {
    std::lock_guard<std::mutex> g(m_lock);
    uint16_t status;
    Company* c = Member_Of(r, &status);
    if (!c) return PeerReply::Status(status);
    CDriveTLV b(r.body);
    PeerReply rep;
    if (r.nParam == 129) {
        for (const Target& t : c->targets)
            if (t.type == b.SeekInt(kTagWork_Type)) {
                std::string v = Target_Value(t);
                rep.body.AddTLV(kTagWork_Item, v.data(), 64);
            }
    } else if (r.nParam == 130) {
        for (const Target& t : c->targets)
            if (t.code == b.SeekLargeInt(kTagWork_Code))
                for (uint64_t who : t.claimed_by) {
                    uint8_t v[32] = {};
                    TD_Put64(v, who);
                    TD_Put64(v + 8, t.code);
                    rep.body.AddTLV(kTagWork_Item, v, sizeof v);
                }
    }
    rep.body.AddInt(kTagWork_Time, Drive_Now_Sec());
    return rep;
}

void CPeerWork::Add_Diary_Day(uint64_t company, uint32_t branch, const std::string& day) {
    std::lock_guard<std::mutex> g(m_lock);
    m_companies[company].diaries.push_back({branch, Drive_Now_Sec(), day});
}

std::string CPeerWork::Diary_Day(uint64_t member, uint32_t time, const std::string& text,
                                 uint32_t lesson) {
    uint8_t head[32] = {};
    TD_Put64(head, member);
    TD_Put32(head + 16, time);
    uint8_t note[32] = {};
    TD_Put32(note, lesson);
    TD_Put16(note + 16, 1);
    TD_Put16(note + 20, static_cast<uint16_t>(32 + text.size() + 1));
    TD_Put32(note + 24, time);
    std::string day(reinterpret_cast<char*>(head), 32);
    day.append(reinterpret_cast<char*>(note), 32);
    day.append(text);
    day.push_back('\0');
    return day;
}

PeerReply CPeerWork::Diary_Today(const PeerRequest& r) {
    std::lock_guard<std::mutex> g(m_lock);
    uint16_t status;
    Company* c = Member_Of(r, &status);
    if (!c) return PeerReply::Status(status);
    CDriveTLV b(r.body);
    uint32_t since = b.SeekInt(kTagWork_Start);
    uint32_t branch = b.SeekInt(kTagWork_Branch_Alt);
    PeerReply rep;
    for (const auto& d : c->diaries)
        if ((!branch || d.branch == branch) && (!since || d.arrived > since))
            rep.body.AddTLV(kTagWork_Item, d.block.data(), static_cast<uint32_t>(d.block.size()));
    rep.body.AddInt(kTagWork_Time, Drive_Now_Sec());
    return rep;
}

PeerReply CPeerWork::Diary_History(const PeerRequest& r) {
    std::lock_guard<std::mutex> g(m_lock);
    uint16_t status;
    Company* c = Member_Of(r, &status);
    if (!c) return PeerReply::Status(status);
    CDriveTLV b(r.body);
    uint64_t who = b.SeekLargeInt(kTagWork_Employee);
    PeerReply rep;
    for (const auto& d : c->diaries)
        if (d.block.size() >= 8 && TD_Get64(d.block.data()) == who)
            rep.body.AddTLV(kTagWork_Item, d.block.data(), static_cast<uint32_t>(d.block.size()));
    return rep;
}

void CPeerWork::Add_Lesson(uint64_t company, const Lesson& l) {
    std::lock_guard<std::mutex> g(m_lock);
    m_companies[company].lessons.push_back(l);
}

void CPeerWork::Add_Stat(uint64_t company, const Stat& st) {
    std::lock_guard<std::mutex> g(m_lock);
    m_companies[company].stats.push_back(st);
}

void CPeerWork::Add_Study(uint64_t company, const Study& st) {
    std::lock_guard<std::mutex> g(m_lock);
    m_companies[company].studies.push_back(st);
}

size_t CPeerWork::Study_Submits(uint64_t company) {
    std::lock_guard<std::mutex> g(m_lock);
    return m_companies[company].study_submits;
}

std::vector<uint8_t> CPeerWork::Lesson_Block(const Lesson& l) {
    std::vector<uint8_t> b(64);
    TD_Put64(b.data(), l.code);
    TD_Put32(b.data() + 8, l.flags);
    TD_Put64(b.data() + 16, l.checkers[0]);
    TD_Put64(b.data() + 24, l.checkers[1]);
    std::memcpy(b.data() + 32, l.name.data(), std::min<size_t>(l.name.size(), 31));
    return b;
}

PeerReply CPeerWork::Lessons(const PeerRequest& r) {
    std::lock_guard<std::mutex> g(m_lock);
    uint16_t status;
    Company* c = Member_Of(r, &status);
    if (!c) return PeerReply::Status(status);
    CDriveTLV b(r.body);
    uint64_t code = b.SeekInt(647);
    PeerReply rep;
    if (r.nParam == 0) {
        // Only the owner sets subjects; a new one gets the next code of the company's own.
        bool owner = false;
        for (const Employee& e : c->employees)
            if (e.code == r.nFrom && e.role == kOwner_Role) owner = true;
        if (!owner) return PeerReply::Status(kNot_Member);
        Lesson l;
        const char* name = b.SeekString(kTagWork_Name);
        l.name = name ? name : "";
        uint32_t n = 0;
        const unsigned char* v = b.SeekData(kTagWork_Worker, &n);
        if (v && n >= 16) {
            l.checkers[0] = TD_Get64(v);
            l.checkers[1] = TD_Get64(v + 8);
        }
        if (l.checkers[0] || l.checkers[1]) l.flags |= 2;
        l.code = 256;
        for (const Lesson& x : c->lessons) l.code = std::max(l.code, x.code + 1);
        c->lessons.push_back(l);
        auto block = Lesson_Block(l);
        rep.body.AddTLV(kTagWork_Item, block.data(), static_cast<uint32_t>(block.size()));
        return rep;
    }
    for (const Lesson& l : c->lessons)
        if (!code || l.code == code) {
            auto block = Lesson_Block(l);
            rep.body.AddTLV(kTagWork_Item, block.data(), static_cast<uint32_t>(block.size()));
        }
    return rep;
}

PeerReply CPeerWork::Statistics(const PeerRequest& r) {
    std::lock_guard<std::mutex> g(m_lock);
    uint16_t status;
    Company* c = Member_Of(r, &status);
    if (!c) return PeerReply::Status(status);
    CDriveTLV b(r.body);
    PeerReply rep;
    for (const Stat& st : c->stats) {
        if (r.nParam == 1 && st.employee != b.SeekLargeInt(kTagWork_Worker)) continue;
        if (r.nParam == 2 && st.lesson != b.SeekInt(647)) continue;
        uint8_t block[32] = {};
        TD_Put64(block, st.employee);
        TD_Put64(block + 8, (st.lesson << 1) | (uint64_t{st.time} << 32));
        TD_Put32(block + 16, st.total);
        TD_Put32(block + 20, st.year);
        TD_Put32(block + 24, st.month);
        TD_Put32(block + 28, st.today);
        rep.body.AddTLV(kTagWork_Item, block, sizeof block);
    }
    return rep;
}

PeerReply CPeerWork::Study_List(const PeerRequest& r) {
    std::lock_guard<std::mutex> g(m_lock);
    uint16_t status;
    Company* c = Member_Of(r, &status);
    if (!c) return PeerReply::Status(status);
    CDriveTLV b(r.body);
    uint64_t linker = b.SeekLargeInt(kTagWork_Link);
    uint32_t type = b.SeekChar(kTagWork_Type);
    uint32_t since = b.SeekInt(kTagWork_Time);
    PeerReply rep;
    if (type == 2) {
        for (const Employee& e : c->employees) {
            bool studied = false;
            for (const Study& st : c->studies)
                if (st.player == e.code && st.linker == linker) studied = true;
            if (!studied) rep.body.AddLargeInt(kTagWork_Code, e.code);
        }
        return rep;
    }
    uint32_t last = since;
    for (const Study& st : c->studies) {
        if ((linker && st.linker != linker) || st.time <= since || (type && st.status != type))
            continue;
        uint8_t block[32] = {};
        TD_Put64(block, st.player);
        TD_Put64(block + 8, (uint64_t{1} << 29) | st.status);
        TD_Put32(block + 20, st.time);
        TD_Put64(block + 24, st.linker);
        rep.body.AddTLV(kTagWork_Item, block, sizeof block);
        last = std::max(last, st.time);
    }
    rep.body.AddInt(kTagWork_Time, last);
    return rep;
}

PeerReply CPeerWork::Study_Submit(const PeerRequest& r) {
    std::lock_guard<std::mutex> g(m_lock);
    uint16_t status;
    Company* c = Member_Of(r, &status);
    if (!c) return PeerReply::Status(status);
    ++c->study_submits;
    PeerReply rep;
    rep.body.AddInt(kTagWork_Time, static_cast<uint32_t>(c->study_submits));
    return rep;
}

std::vector<std::pair<uint32_t, CDriveTLV>> CPeerWork::Diary_Acts(uint64_t company) {
    std::lock_guard<std::mutex> g(m_lock);
    return m_companies[company].acts;
}

void CPeerWork::Set_Branch_Modes(uint64_t company, uint64_t number, uint32_t modes) {
    std::lock_guard<std::mutex> g(m_lock);
    for (Branch& b : m_companies[company].branches)
        if (b.number == number) b.modes = modes;
}

PeerReply CPeerWork::Diary_Act(const PeerRequest& r) {
    std::lock_guard<std::mutex> g(m_lock);
    uint16_t status;
    Company* c = Member_Of(r, &status);
    if (!c) return PeerReply::Status(status);
    CDriveTLV b(r.body);
    // A note is deleted by its diary's author or the owner.
    if ((r.nIns & ~(7u << 21)) == (_Ins_Work_Diary_Del & ~(7u << 21))) {
        bool owner = false;
        for (const Employee& e : c->employees)
            if (e.code == r.nFrom && e.role == kOwner_Role) owner = true;
        if (!owner && b.SeekLargeInt(kTagWork_Employee) != r.nFrom)
            return PeerReply::Status(kNot_Member);
    }
    c->acts.emplace_back(r.nIns & ~(7u << 21), b);
    PeerReply rep;
    rep.body.AddInt(689, static_cast<uint32_t>(c->acts.size()));
    return rep;
}

std::string CPeerWork::Fire_Block(uint64_t code, uint32_t word, uint32_t size) {
    std::string b(size, '\0');
    TD_Put64(b.data(), code);
    TD_Put32(b.data() + 8, word);
    return b;
}

std::vector<std::string> CPeerWork::Fire_Items(uint64_t company, uint32_t list) {
    std::lock_guard<std::mutex> g(m_lock);
    return m_companies[company].fire[list & 3];
}

void CPeerWork::Add_Fire_Item(uint64_t company, uint32_t list, const std::string& block) {
    std::lock_guard<std::mutex> g(m_lock);
    m_companies[company].fire[list & 3].push_back(block);
}

PeerReply CPeerWork::Fire_Device(const PeerRequest& r) {
    std::lock_guard<std::mutex> g(m_lock);
    uint16_t status;
    Company* c = Member_Of(r, &status);
    if (!c) return PeerReply::Status(status);
    CDriveTLV b(r.body);
    auto& devices = c->fire[kFire_Devices];
    uint64_t code = b.SeekLargeInt(kTagWork_Code);
    auto it = std::find_if(devices.begin(), devices.end(),
                           [&](const std::string& d) { return TD_Get64(d.data()) == code; });
    PeerReply rep;
    switch (r.nParam) {
        case 1: {
            code = b.SeekLargeInt(706) ? b.SeekLargeInt(706) : 0x6000 + devices.size();
            std::string d = Fire_Block(code, (b.SeekInt(kTagWork_Type) & 127) << 1, 128);
            TD_Put32(d.data() + 52, b.SeekInt(kTagWork_Lng));
            TD_Put32(d.data() + 56, b.SeekInt(kTagWork_Lat));
            devices.push_back(d);
            break;
        }
        case 3:
            if (it == devices.end()) return PeerReply::Status(kNo_Company);
            devices.erase(it);
            break;
        case 4:
            if (it == devices.end()) return PeerReply::Status(kNo_Company);
            if (b.SeekTLV(kTagWork_Lng)) TD_Put32(it->data() + 52, b.SeekInt(kTagWork_Lng));
            break;
        default:
            break;
    }
    rep.body.AddLargeInt(kTagWork_Code, code);
    return rep;
}

PeerReply CPeerWork::Fire_List(const PeerRequest& r) {
    std::lock_guard<std::mutex> g(m_lock);
    uint16_t status;
    Company* c = Member_Of(r, &status);
    if (!c) return PeerReply::Status(status);
    uint32_t ins = r.nIns & ~(7u << 21);
    uint32_t list = ins == (_Ins_Work_Fire_DeviceType & ~(7u << 21))      ? kFire_Types
                    : ins == (_Ins_Work_Fire_FireManList & ~(7u << 21))   ? kFire_Records
                    : ins == (_Ins_Work_Fire_UIMessageList & ~(7u << 21)) ? kFire_Messages
                                                                          : kFire_Devices;
    PeerReply rep;
    for (const std::string& item : c->fire[list])
        rep.body.AddTLV(kTagWork_Item, item.data(), static_cast<uint32_t>(item.size()));
    if (list == kFire_Messages) rep.body.AddInt(kTagWork_Time, ++c->fire_stamp + 5000);
    return rep;
}

PeerReply CPeerWork::Fire_Repair(const PeerRequest& r) {
    std::lock_guard<std::mutex> g(m_lock);
    uint16_t status;
    Company* c = Member_Of(r, &status);
    if (!c) return PeerReply::Status(status);
    CDriveTLV b(r.body);
    PeerReply rep;
    for (std::string& d : c->fire[kFire_Devices]) {
        uint32_t w = TD_Get32(d.data() + 8);
        if (r.nParam == 128 && ((w >> 13) & 7) != 1) {
            rep.body.AddTLV(kTagWork_Item, d.data(), static_cast<uint32_t>(d.size()));
        } else if (r.nParam == 0 && TD_Get64(d.data()) == b.SeekLargeInt(kTagWork_Code)) {
            TD_Put32(d.data() + 8, (w & ~(7u << 13)) | (1u << 13));
            rep.body.AddLargeInt(kTagWork_Code, TD_Get64(d.data()));
        }
    }
    return rep;
}

PeerReply CPeerWork::Fire_Plain(const PeerRequest& r) {
    std::lock_guard<std::mutex> g(m_lock);
    uint16_t status;
    Company* c = Member_Of(r, &status);
    if (!c) return PeerReply::Status(status);
    PeerReply rep;
    rep.body.AddInt(kTagWork_Mode, r.nParam);
    return rep;
}
