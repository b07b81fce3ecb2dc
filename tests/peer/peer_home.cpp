#include "tests/peer/peer_home.h"

#include <algorithm>
#include <cstring>

#include "engine/bridge/TDEngineNames.h"
#include "engine/main/engine_code.h"
#include "engine/main/engine_ins.h"

namespace {

// Servers of the circle messages (random codes of that field).
constexpr uint32_t kHome_Message_Server = 259;
constexpr uint32_t kHome_Land_Type = 6;
constexpr uint16_t kTag_Resident = 825, kTag_Residents = 832, kTag_Sponsor = 2311, kTag_Title = 839,
                   kTag_Extension = 650, kTag_Branch = 667;
constexpr uint16_t kStatus_No_Worker = 522, kStatus_No_Resident = 524, kStatus_Refused = 91;

// A member, branch or message element: 32-byte head, then its extension.
std::vector<uint8_t> Peer_Home_Element(uint64_t code, const uint8_t* more, size_t moreLen,
                                       const CDriveTLV& ext) {
    std::vector<uint8_t> e(32, 0);
    std::memcpy(e.data(), &code, 8);
    if (more) std::memcpy(e.data() + 8, more, std::min<size_t>(moreLen, 20));
    uint32_t n = ext.GetLen();
    std::memcpy(e.data() + 28, &n, 4);
    e.insert(e.end(), ext.GetBuf(), ext.GetBuf() + n);
    return e;
}

void Peer_Home_Add(CDriveTLV& body, uint16_t tag, const std::vector<uint8_t>& e) {
    body.AddTLV(tag, e.data(), static_cast<uint32_t>(e.size()));
}

CDriveTLV Peer_Home_Person(const std::string& name) {
    CDriveTLV ext;
    ext.AddString(_Tag_NickName, name.c_str());
    ext.AddString(_Tag_Phone, "13800000000");
    return ext;
}

}  // namespace

CPeerHome::CPeerHome(CTestPeer& peer, uint32_t server) : m_nServer(server) {
    peer.AddServer(kHome_Message_Server, "127.0.0.1", peer.UdpPort());
    peer.On(_Ins_Resident_Ins_Info, [this](const PeerRequest& r) { return Info(r); });
    peer.On(_Ins_Resident_Ins_GetInfo, [this](const PeerRequest& r) { return Profile(r); });
    peer.On(_Ins_Resident_Ins_GetBranch, [this](const PeerRequest& r) { return Branches(r); });
    peer.On(_Ins_Resident_Ins_SetMessage, [this](const PeerRequest& r) { return Set_Message(r); });
    peer.On(_Ins_Resident_Ins_GetMessage, [this](const PeerRequest& r) { return Get_Message(r); });
    peer.On(_Ins_Resident_Ins_Join, [this](const PeerRequest& r) { return Join(r); });
    peer.On(_Ins_Resident_Ins_GetJoin, [this](const PeerRequest& r) { return Get_Join(r); });
    for (uint32_t ins :
         {_Ins_Resident_Ins_Inform, _Ins_Resident_Ins_Vote, _Ins_Resident_Ins_ActivityShow,
          _Ins_Resident_Ins_SetActivity, _Ins_Resident_Ins_SetReconment, _Ins_Resident_Ins_Reply,
          _Ins_Resident_Ins_Accept, _Ins_Resident_Ins_SetInfo})
        peer.On(ins, [this](const PeerRequest& r) { return Member_Only(r); });
    // Anyone may apply.
    peer.On(_Ins_Resident_Ins_Ask, [](const PeerRequest&) { return PeerReply{}; });
}

void CPeerHome::Seed(const std::vector<uint64_t>& accounts) {
    std::lock_guard<std::mutex> g(m_lock);
    CTDCode land;
    land.SetServer(m_nServer);
    land.SetType(kHome_Land_Type);
    land.SetCode(28);
    m_nLand = land.GetData();
    m_residents.clear();
    m_workers.clear();
    for (size_t i = 0; i < accounts.size(); ++i)
        m_residents.push_back(Member{accounts[i], "居民" + std::to_string(i + 1)});
    if (!accounts.empty()) m_workers.push_back(Member{accounts[0], "网格员"});
}

bool CPeerHome::Is_Member(uint64_t code) {
    for (auto& m : m_residents)
        if (m.code == code) return true;
    return false;
}

std::vector<CDriveTLV> CPeerHome::Published() {
    std::lock_guard<std::mutex> g(m_lock);
    return m_published;
}

uint64_t CPeerHome::Add_Message(uint8_t cls, const std::string& title) {
    std::lock_guard<std::mutex> g(m_lock);
    Message m{m_nLand + ((m_messages.size() + 1) << 22), cls, 0, {}};
    m.ext.AddString(kTag_Title, title.c_str());
    m_messages.push_back(m);
    ++m_nMark;
    return m.code;
}

PeerReply CPeerHome::Member_Only(const PeerRequest& r) {
    std::lock_guard<std::mutex> g(m_lock);
    return Is_Member(r.nFrom) ? PeerReply{} : PeerReply::Status(kStatus_Refused);
}

PeerReply CPeerHome::Info(const PeerRequest& r) {
    std::lock_guard<std::mutex> g(m_lock);
    CDriveTLV body(r.body);
    uint64_t person = body.SeekLargeInt(_Tag_Code);
    PeerReply rep;
    bool ours = r.nCode == m_nLand;
    auto find = [&](const std::vector<Member>& list) -> const Member* {
        for (auto& m : list)
            if (m.code == person) return &m;
        return nullptr;
    };
    if (r.nParam & 1) {
        for (auto& m : ours ? m_workers : std::vector<Member>{})
            Peer_Home_Add(rep.body, _Tag_P1,
                          Peer_Home_Element(m.code, nullptr, 0, Peer_Home_Person(m.name)));
        rep.body.AddInt(_Tag_Time, m_nMark);
    }
    if (r.nParam & 2) {
        const Member* m = ours ? find(m_workers) : nullptr;
        if (!m) return PeerReply::Status(kStatus_No_Worker);
        Peer_Home_Add(rep.body, _Tag_P2,
                      Peer_Home_Element(m->code, nullptr, 0, Peer_Home_Person(m->name)));
    }
    if (r.nParam & 4) rep.body.AddInt(_Tag_Time, m_nMark);
    if (r.nParam & 16) {
        const Member* m = ours ? find(m_residents) : nullptr;
        if (!m) return PeerReply::Status(kStatus_No_Resident);
        Peer_Home_Add(rep.body, kTag_Resident,
                      Peer_Home_Element(m->code, nullptr, 0, Peer_Home_Person(m->name)));
    }
    if (r.nParam & 32) {
        for (auto& m : ours ? m_residents : std::vector<Member>{})
            Peer_Home_Add(rep.body, kTag_Residents,
                          Peer_Home_Element(m.code, nullptr, 0, Peer_Home_Person(m.name)));
        if (!(r.nParam & 1)) rep.body.AddInt(_Tag_Time, m_nMark);
    }
    return rep;
}

PeerReply CPeerHome::Profile(const PeerRequest& r) {
    std::lock_guard<std::mutex> g(m_lock);
    if (r.nCode != m_nLand) return PeerReply::Status(kStatus_Refused);
    PeerReply rep;
    rep.body.AddLargeInt(kTag_Sponsor, m_workers.empty() ? 0 : m_workers[0].code);
    uint8_t head[40] = {};
    std::memcpy(head, &m_nLand, 8);
    rep.body.AddTLV(_Tag_Data, head, sizeof head);
    CDriveTLV ext;
    ext.AddString(_Tag_Address, "海湾路 28 号");
    ext.AddString(_Tag_Phone, "0591-2800000");
    ext.AddString(_Tag_Url, "");
    ext.AddString(_Tag_Detail, "临海的居民小区");
    rep.body.AddTLV(kTag_Extension, ext.GetBuf(), ext.GetLen());
    return rep;
}

PeerReply CPeerHome::Branches(const PeerRequest& r) {
    std::lock_guard<std::mutex> g(m_lock);
    if (r.nCode != m_nLand) return PeerReply::Status(kStatus_Refused);
    struct Branch {
        uint64_t code;
        uint32_t parent;
        const char* name;
    };
    static const Branch kBranches[] = {{1, 0, "业委会"}, {2, 0, "物业"}, {3, 1, "一号楼"}};
    CDriveTLV body(r.body);
    PeerReply rep;
    auto element = [](const Branch& b) {
        uint8_t more[20] = {};
        std::memcpy(more + 4, &b.parent, 4);  // the parent lies at head offset 12
        CDriveTLV ext;
        ext.AddString(_Tag_NickName, b.name);
        return Peer_Home_Element(b.code, more, sizeof more, ext);
    };
    if (r.nParam == 1) {
        uint64_t code = body.SeekLargeInt(kTag_Branch);
        for (auto& b : kBranches)
            if (b.code == code) Peer_Home_Add(rep.body, _Tag_P2, element(b));
    } else if (r.nParam == 2) {
        uint64_t parent = body.SeekLargeInt(_Tag_Parent);
        for (auto& b : kBranches)
            if (b.parent == parent) Peer_Home_Add(rep.body, _Tag_P1, element(b));
        rep.body.AddInt(_Tag_Time, m_nMark);
    }
    return rep;
}

PeerReply CPeerHome::Set_Message(const PeerRequest& r) {
    std::lock_guard<std::mutex> g(m_lock);
    if (!Is_Member(r.nFrom)) return PeerReply::Status(kStatus_Refused);
    CDriveTLV body(r.body);
    Message m{m_nLand + ((m_messages.size() + 1) << 22), body.SeekChar(_Tag_Type), r.nFrom, {}};
    m.ext.AddString(kTag_Title, body.SeekString(kTag_Title));
    m.ext.AddString(_Tag_Detail, body.SeekString(_Tag_Detail));
    m.ext.AddLargeInt(kTag_Sponsor, r.nFrom);
    for (int ok = body.SeekTLV(_Tag_Msg_Media); ok; ok = body.NextTLV())
        m.ext.AddTLV(_Tag_Msg_Media, body.GetValue(), body.GetTagLen());
    m_messages.push_back(m);
    m_published.push_back(body);
    ++m_nMark;
    PeerReply rep;
    rep.body.AddLargeInt(_Tag_Code, m.code);
    return rep;
}

PeerReply CPeerHome::Get_Message(const PeerRequest& r) {
    std::lock_guard<std::mutex> g(m_lock);
    if (r.nCode != m_nLand) return PeerReply::Status(kStatus_Refused);
    CDriveTLV body(r.body);
    PeerReply rep;
    auto element = [](const Message& m) {
        uint8_t more[20] = {};
        uint16_t flags = static_cast<uint16_t>(((m.cls & 127) << 1) | (1u << 8));
        std::memcpy(more, &flags, 2);
        std::memcpy(more + 8, &m.player, 8);
        return Peer_Home_Element(m.code, more, sizeof more, m.ext);
    };
    uint64_t one = r.nParam == 1 ? body.SeekLargeInt(_Tag_Code) : 0;
    uint8_t cls = body.SeekChar(_Tag_Type);
    uint32_t since = body.SeekInt(_Tag_Time);
    for (auto& m : m_messages) {
        if (one ? m.code != one : (cls && m.cls != cls)) continue;
        if (!one && since >= m_nMark) continue;
        Peer_Home_Add(rep.body, _Tag_P1, element(m));
    }
    if (r.nParam == 2) rep.body.AddInt(_Tag_Time, m_nMark);
    return rep;
}

PeerReply CPeerHome::Join(const PeerRequest& r) {
    std::lock_guard<std::mutex> g(m_lock);
    if (!Is_Member(r.nFrom)) return PeerReply::Status(kStatus_Refused);
    CDriveTLV body(r.body);
    m_joins[{body.SeekLargeInt(_Tag_Code), r.nFrom}] += std::max(1u, body.SeekInt(_Tag_Count));
    ++m_nMark;
    return {};
}

PeerReply CPeerHome::Get_Join(const PeerRequest& r) {
    std::lock_guard<std::mutex> g(m_lock);
    if (r.nCode != m_nLand) return PeerReply::Status(kStatus_Refused);
    CDriveTLV body(r.body);
    uint64_t activity = r.nParam == 2 ? body.SeekLargeInt(_Tag_Code) : 0;
    PeerReply rep;
    for (auto& [key, count] : m_joins) {
        if (activity && key.first != activity) continue;
        if (r.nParam == 1 && key.second != r.nFrom) continue;
        uint8_t rec[32] = {};
        uint64_t flags = static_cast<uint64_t>(count) << 4;
        std::memcpy(rec, &key.first, 8);
        std::memcpy(rec + 8, &flags, 8);
        std::memcpy(rec + 16, &key.second, 8);
        rep.body.AddTLV(_Tag_Record, rec, sizeof rec);
    }
    rep.body.AddInt(_Tag_Time, m_nMark);
    return rep;
}
