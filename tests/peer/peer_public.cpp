#include "tests/peer/peer_public.h"

#include <algorithm>
#include <cstring>

#include "engine/bridge/TDEngineNames.h"
#include "engine/main/engine_code.h"
#include "engine/main/engine_ins.h"
#include "share/drive/drive_clock.h"

namespace {

constexpr uint32_t kFishServer = 258;
constexpr uint32_t kTypePlayer = 3;
constexpr uint64_t kFishCodeBase = 16384;
// A player brief element: the code, then 144 bytes with the name 12 bytes in.
constexpr size_t kPlayerBrief = 8 + 144;
constexpr size_t kBriefName = 20;
constexpr size_t kBriefNameMax = 51;
// A general or entity brief element: the code, then 64 bytes.
constexpr size_t kGeneralBrief = 8 + 64;

// A player's seals sit right after the first byte of the record part of its brief.
constexpr size_t kBriefSeals = 8 + 1;

void Add_Brief(CDriveTLV& to, uint64_t code, const std::string& name,
               const CPeerPublic::SealSource& seals) {
    const bool player = CTDCode(code).GetType() == kTypePlayer;
    std::vector<uint8_t> e(player ? kPlayerBrief : kGeneralBrief, 0);
    std::memcpy(e.data(), &code, 8);
    if (player && seals) {
        auto week = seals(code);
        std::memcpy(e.data() + kBriefSeals, week.data(), week.size());
    }
    std::memcpy(e.data() + kBriefName, name.data(), std::min(name.size(), kBriefNameMax));
    to.AddTLV(_Tag_Data, e.data(), static_cast<uint32_t>(e.size()));
}

// A region element: code, 24 bytes the client does not read, a word, then the name in 64 bytes.
constexpr size_t kRegionRecord = 104;
constexpr size_t kRegionName = 40;
constexpr uint64_t kCity = 0x3FF000000ull, kProvince = 0x3FC00000000ull,
                   kNation = 0x7FC0000000000ull;

// Whether `code` is listed under `parent`: the nations under 0, the provinces under a
// nation, the cities under a province.
bool Region_Under(uint64_t code, uint64_t parent) {
    if ((parent & kNation) == 0) return (code & kNation) && !(code & (kProvince | kCity));
    if ((parent & kProvince) == 0)
        return (code & kNation) == (parent & kNation) && (code & kProvince) && !(code & kCity);
    return (code & (kNation | kProvince)) == (parent & (kNation | kProvince)) && (code & kCity);
}

}  // namespace

uint64_t CPeerPublic::Region_Code(uint32_t nation, uint32_t province, uint32_t city) {
    return (uint64_t{nation & 0x1FF} << 42) | (uint64_t{province & 0xFF} << 34) |
           (uint64_t{city & 0x3FF} << 24);
}

CPeerPublic::CPeerPublic(CTestPeer& peer) {
    m_fishes = {{101, "黑鲷"}, {102, "鲈鱼"}, {103, "石斑鱼"}};
    m_surnames = {{1, "王"}, {2, "李"}, {3, "张"}, {4, "刘"}};
    m_regions = {{Region_Code(1), "中国"},        {Region_Code(1, 1), "浙江"},
                 {Region_Code(1, 1, 1), "杭州"},  {Region_Code(1, 1, 2), "宁波"},
                 {Region_Code(1, 2), "广东"},     {Region_Code(1, 2, 1), "广州"},
                 {Region_Code(1, 2, 2), "深圳"},  {Region_Code(1, 3), "上海"},
                 {Region_Code(1, 3, 1), "上海市"}};
    peer.On(_Ins_Down_Ins_CommonFishs, [this](const PeerRequest& r) { return Common_Fishs(r); });
    peer.On(_Ins_Down_Surname_Name, [this](const PeerRequest& r) { return Surname_Names(r); });
    peer.On(_Ins_Brief_Ins_Data, [this](const PeerRequest& r) { return Briefs(r); });
    peer.On(_Ins_Down_Surname_Index, [this](const PeerRequest& r) { return Surname_Indexes(r); });
    peer.On(_Ins_Server_SystemTime, [this](const PeerRequest& r) { return System_Time(r); });
    peer.On(_Ins_Down_Ins_Geography, [this](const PeerRequest& r) { return Regions(r); });
}

void CPeerPublic::Seed(const std::map<uint64_t, std::string>& names) {
    std::lock_guard<std::mutex> g(m_lock);
    for (auto& [code, name] : names) m_names[code] = name;
}

PeerReply CPeerPublic::Surname_Indexes(const PeerRequest& r) {
    CDriveTLV body(r.body);
    std::lock_guard<std::mutex> g(m_lock);
    PeerReply rep;
    for (int ok = body.SeekTLV(_Tag_NickName); ok; ok = body.NextTLV()) {
        std::string name = body.GetString();
        for (auto& [index, known] : m_surnames) {
            if (known != name) continue;
            std::vector<uint8_t> e(4 + name.size() + 1, 0);
            std::memcpy(e.data(), &index, 4);
            std::memcpy(e.data() + 4, name.data(), name.size());
            rep.body.AddTLV(_Tag_Data, e.data(), static_cast<uint32_t>(e.size()));
            break;
        }
    }
    return rep;
}

// The service's clock in microseconds, and whether it is behind the client's (flag 1).
PeerReply CPeerPublic::System_Time(const PeerRequest& r) {
    CDriveTLV body(r.body);
    uint64_t client = body.SeekLargeInt(_Tag_MicroTime);
    uint64_t now = Drive_Now_Ms() * 1000;
    PeerReply rep;
    rep.body.AddLargeInt(_Tag_MicroTime, now);
    rep.body.AddChar(_Tag_Flag, now > client ? 0 : 1);
    return rep;
}

void CPeerPublic::Set_Fishes(const std::vector<std::pair<uint32_t, std::string>>& fishes) {
    std::lock_guard<std::mutex> g(m_lock);
    m_fishes = fishes;
}

void CPeerPublic::Set_Surnames(const std::map<uint32_t, std::string>& surnames) {
    std::lock_guard<std::mutex> g(m_lock);
    m_surnames = surnames;
}

PeerReply CPeerPublic::Common_Fishs(const PeerRequest&) {
    std::lock_guard<std::mutex> g(m_lock);
    std::vector<uint8_t> list;
    for (auto& [number, name] : m_fishes)
        for (int i = 0; i < 4; ++i) list.push_back(static_cast<uint8_t>(number >> (8 * i)));
    PeerReply rep;
    rep.body.AddTLV(_Tag_Data, list.data(), static_cast<uint32_t>(list.size()));
    return rep;
}

PeerReply CPeerPublic::Surname_Names(const PeerRequest& r) {
    std::lock_guard<std::mutex> g(m_lock);
    PeerReply rep;
    auto add = [&](uint32_t index, const std::string& name) {
        std::vector<uint8_t> e(4 + name.size() + 1, 0);
        std::memcpy(e.data(), &index, 4);
        std::memcpy(e.data() + 4, name.data(), name.size());
        rep.body.AddTLV(_Tag_Data, e.data(), static_cast<uint32_t>(e.size()));
    };
    if (r.nParam == 0) {
        for (auto& [index, name] : m_surnames) add(index, name);
    } else if (r.nParam == 1) {
        CDriveTLV body(r.body);
        for (int ok = body.SeekTLV(_Tag_Start); ok; ok = body.NextTLV())
            if (auto it = m_surnames.find(body.GetInt()); it != m_surnames.end())
                add(it->first, it->second);
    }
    return rep;
}

void CPeerPublic::Set_Seal_Source(SealSource source) {
    std::lock_guard<std::mutex> g(m_lock);
    m_seals = std::move(source);
}

PeerReply CPeerPublic::Briefs(const PeerRequest& r) {
    CDriveTLV body(r.body);
    uint32_t len = 0;
    const unsigned char* codes = body.SeekData(_Tag_Data, &len);
    std::lock_guard<std::mutex> g(m_lock);
    PeerReply rep;
    for (uint32_t i = 0; codes && i + 8 <= len; i += 8) {
        uint64_t code = 0;
        std::memcpy(&code, codes + i, 8);
        CTDCode c(code);
        if (auto it = m_names.find(code); it != m_names.end()) {
            Add_Brief(rep.body, code, it->second, m_seals);
            continue;
        }
        if (c.GetServer() != kFishServer || c.GetType() != kTypePlayer) continue;
        uint64_t number = (code & ((1ull << 34) - 1)) - kFishCodeBase;
        for (auto& [n, name] : m_fishes) {
            if (n != number) continue;
            std::vector<uint8_t> e(kPlayerBrief, 0);
            std::memcpy(e.data(), &code, 8);
            std::memcpy(e.data() + kBriefName, name.data(), std::min(name.size(), kBriefNameMax));
            rep.body.AddTLV(_Tag_Data, e.data(), static_cast<uint32_t>(e.size()));
        }
    }
    return rep;
}

void CPeerPublic::Set_Regions(const std::map<uint64_t, std::string>& regions) {
    std::lock_guard<std::mutex> g(m_lock);
    m_regions = regions;
}

// The regions directly under the parent in tag 48, then their count.
PeerReply CPeerPublic::Regions(const PeerRequest& r) {
    CDriveTLV body(r.body);
    const uint64_t parent = body.SeekLargeInt(_Tag_Code);
    std::lock_guard<std::mutex> g(m_lock);
    PeerReply rep;
    uint32_t n = 0;
    for (auto& [code, name] : m_regions) {
        if (!Region_Under(code, parent)) continue;
        std::vector<uint8_t> e(kRegionRecord, 0);
        std::memcpy(e.data(), &code, 8);
        std::memcpy(e.data() + kRegionName, name.data(),
                    std::min(name.size(), kRegionRecord - kRegionName - 1));
        rep.body.AddTLV(_Tag_Data, e.data(), static_cast<uint32_t>(e.size()));
        ++n;
    }
    rep.body.AddInt(_Tag_Count, n);
    return rep;
}
