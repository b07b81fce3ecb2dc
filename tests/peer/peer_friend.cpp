#include "tests/peer/peer_friend.h"

#include <algorithm>
#include <cstring>

#include "engine/bridge/TDEngineNames.h"
#include "engine/main/engine_ins.h"
#include "share/drive/drive_bytes.h"

namespace {

constexpr uint16_t kTagNote = 269;
constexpr uint16_t kTagSymbol = 786;
constexpr uint16_t kTagCharms = 1288;
constexpr uint16_t kTagBlack = 708;
constexpr uint16_t kTagSound = 32774;
constexpr uint16_t kTagVibrate = 282;
constexpr uint16_t kTagRename = 257;
constexpr uint16_t kStatusNotFriendPeer = 1536;
constexpr uint16_t kFriendRefused = 1537;
constexpr uint8_t kNoticeAsk = 32;
constexpr uint8_t kNoticeAccepted = 33;
constexpr uint16_t kTagSealCounts = 1287;
constexpr uint16_t kTagSealDay = 130;
constexpr uint32_t kCharmTableBytes = 80;
constexpr uint8_t kTopSeal = 8;

void Put_Le(std::vector<uint8_t>& v, size_t at, uint64_t x, int n) {
    for (int i = 0; i < n; ++i) v[at + i] = static_cast<uint8_t>(x >> (8 * i));
}

uint32_t Set_Bit(uint32_t w, int bit, bool on) {
    return on ? (w | (1u << bit)) : (w & ~(1u << bit));
}

}  // namespace

CPeerFriend::CPeerFriend(CTestPeer& peer) {
    auto on = [&](uint32_t ins, PeerReply (CPeerFriend::*fn)(const PeerRequest&)) {
        peer.On(ins, [this, fn](const PeerRequest& r) {
            if (!r.bCheckOk) return PeerReply::Status(kStatusSessionTaken);
            return (this->*fn)(r);
        });
    };
    on(_Ins_Friend_List_Friend, &CPeerFriend::List_Friend);
    on(_Ins_Friend_List_Note, &CPeerFriend::List_Note);
    on(_Ins_Friend_Get_Friend, &CPeerFriend::Get_Friend);
    on(_Ins_Friend_Get_Note, &CPeerFriend::Get_Note);
    on(_Ins_Friend_List_Code, &CPeerFriend::List_Code);
    on(_Ins_Friend_Ask, &CPeerFriend::Ask);
    on(_Ins_Friend_Ack, &CPeerFriend::Ack);
    on(_Ins_Friend_Reply, &CPeerFriend::Reply);
    on(_Ins_Friend_Del, &CPeerFriend::Del);
    on(_Ins_Friend_Set, &CPeerFriend::Set);
    on(_Ins_Friend_Check, &CPeerFriend::Check);
    on(_Ins_Friend_Set_Team, &CPeerFriend::Set_Team);
    on(_Ins_Friend_Team_Join, &CPeerFriend::Team_Join);
    on(_Ins_Friend_List_Team, &CPeerFriend::List_Team);
    on(_Ins_Friend_Get_Team, &CPeerFriend::Get_Team);
    on(_Ins_Friend_Symbol, &CPeerFriend::Symbol);
    on(_Ins_Friend_List_Symbol, &CPeerFriend::List_Symbol);
    on(_Ins_Friend_Seal, &CPeerFriend::Seal);
    on(_Ins_Friend_Seal_Detail, &CPeerFriend::Seal_Detail);
    on(_Ins_Friend_Symbol_Public, &CPeerFriend::Symbol_Public);
}

void CPeerFriend::Seed(const std::vector<uint64_t>& accounts) {
    for (size_t i = 0; i < accounts.size(); ++i)
        for (size_t j = i + 1; j < accounts.size(); ++j) Befriend(accounts[i], accounts[j]);
}

void CPeerFriend::Befriend(uint64_t a, uint64_t b) {
    std::lock_guard<std::mutex> g(m_lock);
    ++m_nListTime;
    m_friends[a][b].created = m_nListTime;
    m_friends[b][a].created = m_nListTime;
    m_requests.erase({a, b});
    m_requests.erase({b, a});
}

bool CPeerFriend::Are_Friends(uint64_t a, uint64_t b) {
    std::lock_guard<std::mutex> g(m_lock);
    auto it = m_friends.find(a);
    return it != m_friends.end() && it->second.count(b);
}

bool CPeerFriend::Has_Request(uint64_t from, uint64_t to) {
    std::lock_guard<std::mutex> g(m_lock);
    return m_requests.count({from, to}) != 0;
}

CPeerFriend::Friend CPeerFriend::Get(uint64_t owner, uint64_t code) {
    std::lock_guard<std::mutex> g(m_lock);
    return m_friends[owner][code];
}

void CPeerFriend::Set_Scores(uint64_t owner, uint64_t code, uint32_t received, uint32_t sent) {
    std::lock_guard<std::mutex> g(m_lock);
    Friend& f = m_friends[owner][code];
    f.received = received;
    f.sent = sent;
}

void CPeerFriend::Set_Page_Size(uint32_t n) {
    std::lock_guard<std::mutex> g(m_lock);
    m_nPageSize = n ? n : 1;
}

void CPeerFriend::Set_Charms(uint64_t owner, uint64_t code, uint16_t type, uint16_t sent,
                             uint16_t received) {
    std::lock_guard<std::mutex> g(m_lock);
    m_charms[{owner, code}][type] = {sent, received};
}

std::vector<uint8_t> CPeerFriend::Friend_Record(uint64_t code, const Friend& f) const {
    std::vector<uint8_t> v(64, 0);
    Put_Le(v, 0, code, 8);
    Put_Le(v, 8, f.flags | (f.note.empty() ? 0u : 1u << 7), 4);
    Put_Le(v, 16, f.created, 4);
    Put_Le(v, 24, f.created, 4);
    Put_Le(v, 32, f.received, 4);
    Put_Le(v, 36, f.sent, 4);
    Put_Le(v, 56, f.deleteTime, 4);
    Put_Le(v, 60, f.created, 4);
    return v;
}

std::vector<uint8_t> CPeerFriend::Note_Record(uint64_t code, const Friend& f) const {
    std::vector<uint8_t> v(64, 0);
    Put_Le(v, 0, code, 8);
    Put_Le(v, 28, f.created, 4);
    std::memcpy(v.data() + 32, f.note.data(), std::min<size_t>(f.note.size(), 32));
    return v;
}

PeerReply CPeerFriend::List_Friend(const PeerRequest& r) {
    CDriveTLV body(r.body);
    uint32_t start = body.SeekInt(_Tag_Start);
    std::lock_guard<std::mutex> g(m_lock);
    PeerReply rep;
    const auto& mine = m_friends[r.nCode];
    uint32_t i = 0, sent = 0;
    for (auto& [code, f] : mine) {
        if (i++ < start) continue;
        if (sent == m_nPageSize) break;
        ++sent;
        auto rec = Friend_Record(code, f);
        rep.body.AddTLV(_Tag_Friend, rec.data(), 64);
        if (!f.note.empty()) {
            auto note = Note_Record(code, f);
            rep.body.AddTLV(kTagNote, note.data(), 64);
        }
    }
    uint32_t left =
        mine.size() > start + sent ? static_cast<uint32_t>(mine.size() - start - sent) : 0;
    rep.body.AddInt(_Tag_Count, (left + m_nPageSize - 1) / m_nPageSize);
    rep.body.AddInt(_Tag_Time, m_nListTime);
    return rep;
}

PeerReply CPeerFriend::List_Note(const PeerRequest& r) {
    std::lock_guard<std::mutex> g(m_lock);
    PeerReply rep;
    for (auto& [code, f] : m_friends[r.nCode])
        if (!f.note.empty()) {
            auto note = Note_Record(code, f);
            rep.body.AddTLV(_Tag_Friend, note.data(), 64);
        }
    rep.body.AddInt(_Tag_Count, 0);
    rep.body.AddInt(_Tag_Time, m_nListTime);
    return rep;
}

PeerReply CPeerFriend::Get_Friend(const PeerRequest& r) {
    CDriveTLV body(r.body);
    uint64_t code = body.SeekLargeInt(_Tag_Friend);
    std::lock_guard<std::mutex> g(m_lock);
    auto& mine = m_friends[r.nCode];
    auto it = mine.find(code);
    if (it == mine.end()) return PeerReply::Status(kStatusNotFriendPeer);
    PeerReply rep;
    auto rec = Friend_Record(code, it->second);
    rep.body.AddTLV(_Tag_Friend, rec.data(), 64);
    return rep;
}

PeerReply CPeerFriend::Get_Note(const PeerRequest& r) {
    CDriveTLV body(r.body);
    uint64_t code = body.SeekLargeInt(_Tag_Friend);
    std::lock_guard<std::mutex> g(m_lock);
    auto& mine = m_friends[r.nCode];
    auto it = mine.find(code);
    if (it == mine.end()) return PeerReply::Status(kStatusNotFriendPeer);
    PeerReply rep;
    auto note = Note_Record(code, it->second);
    rep.body.AddTLV(_Tag_Friend, note.data(), 64);
    return rep;
}

PeerReply CPeerFriend::List_Code(const PeerRequest& r) {
    std::lock_guard<std::mutex> g(m_lock);
    PeerReply rep;
    for (auto& [code, f] : m_friends[r.nCode]) rep.body.AddLargeInt(_Tag_Friend, code);
    return rep;
}

PeerReply CPeerFriend::Ask(const PeerRequest& r) {
    CDriveTLV body(r.body);
    uint64_t to = body.SeekLargeInt(_Tag_Friend);
    std::string words = body.SeekTLV(_Tag_Detail) ? body.SeekString(_Tag_Detail) : "";
    {
        std::lock_guard<std::mutex> g(m_lock);
        if (!to || to == r.nCode) return PeerReply::Status(kFriendRefused);
        if (m_friends[r.nCode].count(to)) return PeerReply::Status(kFriendRefused);
        m_requests.insert({r.nCode, to});
    }
    Notify(r.nCode, to, kNoticeAsk, words);
    return {};
}

PeerReply CPeerFriend::Ack(const PeerRequest& r) {
    CDriveTLV body(r.body);
    uint64_t from = body.SeekLargeInt(_Tag_Friend);
    {
        std::lock_guard<std::mutex> g(m_lock);
        // Only a request that was made can be accepted.
        if (!m_requests.count({from, r.nCode})) return PeerReply::Status(kFriendRefused);
    }
    Befriend(from, r.nCode);
    Notify(r.nCode, from, kNoticeAccepted, "");
    return {};
}

void CPeerFriend::Request(uint64_t from, uint64_t to, const std::string& words) {
    {
        std::lock_guard<std::mutex> g(m_lock);
        m_requests.insert({from, to});
    }
    Notify(from, to, kNoticeAsk, words);
}

void CPeerFriend::Set_Notice_Sink(Notice sink) {
    std::lock_guard<std::mutex> g(m_lock);
    m_notice = std::move(sink);
}

// Outside m_lock: the sink takes the message side's lock.
void CPeerFriend::Notify(uint64_t player, uint64_t to, uint8_t msgType, const std::string& words) {
    Notice sink;
    {
        std::lock_guard<std::mutex> g(m_lock);
        sink = m_notice;
    }
    if (sink) sink(player, to, msgType, words);
}

// A reply in the temporary chat needs an open request between the two, either way.
PeerReply CPeerFriend::Reply(const PeerRequest& r) {
    CDriveTLV body(r.body);
    uint64_t other = body.SeekLargeInt(_Tag_By);
    std::lock_guard<std::mutex> g(m_lock);
    if (!m_requests.count({other, r.nCode}) && !m_requests.count({r.nCode, other}))
        return PeerReply::Status(kFriendRefused);
    return {};
}

PeerReply CPeerFriend::Del(const PeerRequest& r) {
    CDriveTLV body(r.body);
    uint64_t code = body.SeekLargeInt(_Tag_Friend);
    std::lock_guard<std::mutex> g(m_lock);
    if (!m_friends[r.nCode].erase(code)) return PeerReply::Status(kStatusNotFriendPeer);
    m_friends[code].erase(r.nCode);
    return {};
}

PeerReply CPeerFriend::Set(const PeerRequest& r) {
    CDriveTLV body(r.body);
    uint64_t code = body.SeekLargeInt(_Tag_Friend);
    std::lock_guard<std::mutex> g(m_lock);
    auto& mine = m_friends[r.nCode];
    auto it = mine.find(code);
    if (it == mine.end()) return PeerReply::Status(kStatusNotFriendPeer);
    Friend& f = it->second;
    switch (r.nParam) {
        case 2:
            f.note = body.SeekTLV(_Tag_NickName) ? body.SeekString(_Tag_NickName) : "";
            break;
        case 3:
            f.flags = Set_Bit(f.flags, 18, body.SeekChar(673) & 1);
            break;
        case 4:
            f.flags = Set_Bit(f.flags, 10, body.SeekChar(_Tag_Read) & 1);
            break;
        case 5:
            if (!body.SeekTLV(kTagSound)) return PeerReply::Status(kFriendRefused);
            f.sound = body.SeekChar(kTagSound) & 1;
            break;
        case 6:
            if (!body.SeekTLV(kTagVibrate)) return PeerReply::Status(kFriendRefused);
            f.vibrate = body.SeekChar(kTagVibrate) & 1;
            break;
        case 7:
            f.flags = (f.flags & ~(15u << 24)) | ((body.SeekChar(672) & 15u) << 24);
            break;
        case 8:
            f.flags = Set_Bit(f.flags, 16, body.SeekChar(kTagBlack) & 1);
            break;
        default:
            return PeerReply::Status(kFriendRefused);
    }
    return {};
}

PeerReply CPeerFriend::Check(const PeerRequest& r) {
    CDriveTLV body(r.body);
    uint64_t code = body.SeekLargeInt(_Tag_Friend);
    std::lock_guard<std::mutex> g(m_lock);
    PeerReply rep;
    rep.body.AddChar(_Tag_Flag, m_friends[r.nCode].count(code) ? 0 : 2);
    return rep;
}

CDriveTLV CPeerFriend::Team_Body(uint64_t code, const Team& t) const {
    std::vector<uint8_t> rec(64, 0);
    Put_Le(rec, 0, code, 8);
    Put_Le(rec, 8, (static_cast<uint32_t>(t.members.size()) & 0x7FFF) << 2, 4);
    std::memcpy(rec.data() + 32, t.name.data(), std::min<size_t>(t.name.size(), 31));
    CDriveTLV b;
    b.AddTLV(_Tag_Friend_Team, rec.data(), 64);
    for (uint64_t m : t.members) b.AddLargeInt(_Tag_Friend, m);
    return b;
}

PeerReply CPeerFriend::Set_Team(const PeerRequest& r) {
    CDriveTLV body(r.body);
    std::lock_guard<std::mutex> g(m_lock);
    auto& teams = m_teams[r.nCode];
    PeerReply rep;
    uint64_t code = body.SeekInt(_Tag_Friend_Team);
    switch (r.nParam) {
        case 1: {
            uint64_t c = m_nNextTeam++;
            teams[c].name = body.SeekString(_Tag_NickName);
            rep.body.AddLargeInt(_Tag_Friend_Team, c);
            break;
        }
        case 2:
            if (!teams.count(code)) return PeerReply::Status(kFriendRefused);
            teams[code].name = body.SeekString(kTagRename);
            break;
        case 3:
            if (!teams.erase(code)) return PeerReply::Status(kFriendRefused);
            break;
        default:
            return PeerReply::Status(kFriendRefused);
    }
    return rep;
}

PeerReply CPeerFriend::Team_Join(const PeerRequest& r) {
    CDriveTLV body(r.body);
    std::lock_guard<std::mutex> g(m_lock);
    auto it = m_teams[r.nCode].find(body.SeekInt(_Tag_Friend_Team));
    if (it == m_teams[r.nCode].end()) return PeerReply::Status(kFriendRefused);
    auto& members = it->second.members;
    for (int ok = body.SeekTLV(_Tag_Friend); ok; ok = body.NextTLV()) {
        uint64_t c = body.GetLargeInt();
        auto at = std::find(members.begin(), members.end(), c);
        if (r.nParam == 1 && at == members.end() && m_friends[r.nCode].count(c))
            members.push_back(c);
        if (r.nParam == 2 && at != members.end()) members.erase(at);
    }
    return {};
}

PeerReply CPeerFriend::List_Team(const PeerRequest& r) {
    std::lock_guard<std::mutex> g(m_lock);
    PeerReply rep;
    for (auto& [code, t] : m_teams[r.nCode]) {
        CDriveTLV b = Team_Body(code, t);
        rep.body.AddTLV(_Tag_Data, b.GetBuf(), b.GetLen());
    }
    return rep;
}

PeerReply CPeerFriend::Get_Team(const PeerRequest& r) {
    CDriveTLV body(r.body);
    std::lock_guard<std::mutex> g(m_lock);
    auto it = m_teams[r.nCode].find(body.SeekInt(_Tag_Friend_Team));
    if (it == m_teams[r.nCode].end()) return PeerReply::Status(kFriendRefused);
    PeerReply rep;
    rep.body = Team_Body(it->first, it->second);
    return rep;
}

PeerReply CPeerFriend::Symbol(const PeerRequest& r) {
    CDriveTLV body(r.body);
    uint64_t code = body.SeekLargeInt(_Tag_Friend);
    uint16_t type = body.SeekShort(kTagSymbol);
    std::lock_guard<std::mutex> g(m_lock);
    if (!m_friends[r.nCode].count(code)) return PeerReply::Status(kStatusNotFriendPeer);
    ++m_charms[{r.nCode, code}][type].first;
    ++m_charms[{code, r.nCode}][type].second;
    return {};
}

PeerReply CPeerFriend::List_Symbol(const PeerRequest& r) {
    CDriveTLV body(r.body);
    uint64_t code = body.SeekLargeInt(_Tag_Friend);
    std::lock_guard<std::mutex> g(m_lock);
    PeerReply rep;
    for (auto& [type, n] : m_charms[{r.nCode, code}]) {
        std::vector<uint8_t> rec(16, 0);
        Put_Le(rec, 0, code, 8);
        Put_Le(rec, 8, uint32_t(type) << 1, 2);
        Put_Le(rec, 10, n.first, 2);
        Put_Le(rec, 12, n.second, 2);
        rep.body.AddTLV(kTagCharms, rec.data(), 16);
    }
    return rep;
}

PeerReply CPeerFriend::Seal(const PeerRequest& r) {
    CDriveTLV body(r.body);
    uint64_t code = body.SeekLargeInt(_Tag_Friend);
    uint8_t type = body.SeekChar(_Tag_Type);
    uint8_t day = body.SeekChar(kTagSealDay);
    std::lock_guard<std::mutex> g(m_lock);
    if (!m_friends[r.nCode].count(code)) return PeerReply::Status(kStatusNotFriendPeer);
    if (type < 1 || type > kTopSeal || day < 1 || day > 7) return PeerReply::Status(kFriendRefused);
    uint32_t& held = m_sealCounts[r.nCode][type - 1];
    if (held == 0) return PeerReply::Status(kFriendRefused);
    auto& week = m_stamps[code];
    // One day of a friend's week per stamping account; a stamp only covers a lower seal.
    for (uint8_t d = 1; d <= 7; ++d)
        if (d != day && week[d - 1].from == r.nCode && week[d - 1].type)
            return PeerReply::Status(kFriendRefused);
    if (week[day - 1].type >= type) return PeerReply::Status(kFriendRefused);
    --held;
    week[day - 1] = {r.nCode, type};
    return {};
}

PeerReply CPeerFriend::Seal_Detail(const PeerRequest& r) {
    uint64_t user = r.nCode ? r.nCode : r.nFrom;
    std::lock_guard<std::mutex> g(m_lock);
    PeerReply rep;
    std::vector<uint8_t> days(7 * 8, 0), seals(8 * 4, 0), charms(4 * 2, 0);
    const auto& week = m_stamps[user];
    for (size_t d = 0; d < 7; ++d) Put_Le(days, 8 * d, week[d].type ? week[d].from : 0, 8);
    const auto& counts = m_sealCounts[user];
    for (size_t i = 0; i < 8; ++i) Put_Le(seals, 4 * i, counts[i], 4);
    const auto& levels = m_charmLevels[user];
    for (size_t i = 0; i < 4; ++i) Put_Le(charms, 2 * i, levels[i], 2);
    rep.body.AddTLV(_Tag_Seal, days.data(), static_cast<uint32_t>(days.size()));
    rep.body.AddTLV(kTagSealCounts, seals.data(), static_cast<uint32_t>(seals.size()));
    rep.body.AddTLV(kTagCharms, charms.data(), static_cast<uint32_t>(charms.size()));
    return rep;
}

PeerReply CPeerFriend::Symbol_Public(const PeerRequest& r) {
    uint64_t player = r.nCode ? r.nCode : r.nFrom;
    std::lock_guard<std::mutex> g(m_lock);
    // What the player's friends gave: the received counts of every friendship, by kind.
    std::vector<uint8_t> table(kCharmTableBytes, 0);
    for (auto& [pair, kinds] : m_charms) {
        if (pair.first != player) continue;
        for (auto& [type, n] : kinds) {
            uint32_t group = (type - 0x350u) / 0x10u, attribute = type & 0xFu;
            if (type < 0x350 || group > 3 || attribute > 9) continue;
            size_t at = 2 * (group * 10 + attribute);
            uint32_t sum = uint32_t(table[at]) | uint32_t(table[at + 1]) << 8;
            sum = std::min<uint32_t>(sum + n.second, 0xFFFF);
            Put_Le(table, at, sum, 2);
        }
    }
    PeerReply rep;
    rep.body.AddTLV(kTagCharms, table.data(), kCharmTableBytes);
    return rep;
}

void CPeerFriend::Set_Seal_Counts(uint64_t account, const std::array<uint32_t, 8>& counts) {
    std::lock_guard<std::mutex> g(m_lock);
    m_sealCounts[account] = counts;
}

void CPeerFriend::Set_Charm_Levels(uint64_t account, const std::array<uint16_t, 4>& counts) {
    std::lock_guard<std::mutex> g(m_lock);
    m_charmLevels[account] = counts;
}

CPeerFriend::Stamp CPeerFriend::Seal_On(uint64_t account, uint8_t day) {
    std::lock_guard<std::mutex> g(m_lock);
    if (day < 1 || day > 7) return {};
    return m_stamps[account][day - 1];
}

std::array<uint8_t, 7> CPeerFriend::Seals_Of(uint64_t account) {
    std::lock_guard<std::mutex> g(m_lock);
    std::array<uint8_t, 7> week{};
    const auto& stamps = m_stamps[account];
    for (size_t d = 0; d < 7; ++d) week[d] = stamps[d].type;
    return week;
}

void CPeerFriend::Seed_Charms(uint64_t a, uint64_t b) {
    // A warm friendship (heat from the scores), a few charms each way, seals and charms to give.
    Set_Scores(a, b, 900, 700);
    Set_Scores(b, a, 700, 900);
    Set_Charms(a, b, 0x350, 2, 1);
    Set_Charms(b, a, 0x350, 1, 2);
    Set_Charms(a, b, 0x362, 1, 0);
    Set_Charms(b, a, 0x362, 0, 1);
    Set_Charms(a, b, 0x384, 0, 3);
    Set_Charms(b, a, 0x384, 3, 0);
    for (uint64_t x : {a, b}) {
        Set_Seal_Counts(x, {3, 2, 2, 1, 1, 1, 0, 1});
        Set_Charm_Levels(x, {10, 5, 2, 0});
    }
    std::lock_guard<std::mutex> g(m_lock);
    m_stamps[a][1] = {b, 3};
    m_stamps[b][3] = {a, 4};
}
