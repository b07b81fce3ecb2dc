#include "tests/peer/peer_msg.h"

#include <algorithm>
#include <cstring>

#include "engine/bridge/TDEngineNames.h"
#include "engine/main/engine_code.h"
#include "engine/main/engine_ins.h"
#include "engine/transmit/td_packet.h"
#include "share/drive/drive_clock.h"
#include "share/drive/drive_crypto.h"

namespace {

// Tags of message requests (the engine's message module names them the same way).
enum : uint16_t {
    kTagPrivate = 0x7C,
    kTagPacket = 0x8009,
    kTagRange = 0x8404,
    kTagMedia = 0x8408,
    kTagStart = 0x8401,
    kTagEnd = 0x8402,
    kTagTotal = 0x8403,
    kTagMessage = 0x810,
    kTagOwner = 0x600,
    kTagCode16 = 0x8012,
    kTagMore = 0x294,
};

enum : uint16_t {
    kMsgStNoAccount = 80,
    kMsgStBad = 1,
    kMsgStNoMedia = 2,
    kMsgStNotMember = 1186,
};

constexpr size_t kMsgHead = 56;
constexpr uint32_t kMsgPage = 200;
constexpr uint32_t kMsgBeatAcks = 16;
// The largest part a client may upload.
constexpr uint32_t kMsgMaxPart = 64u << 20;

uint64_t Msg_Peer_Get64(const uint8_t* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}
void Msg_Peer_Put64(uint8_t* p, uint64_t v) {
    std::memcpy(p, &v, 8);
}

std::pair<uint64_t, uint64_t> Msg_Pair_Of(uint64_t a, uint64_t b) {
    return a < b ? std::make_pair(a, b) : std::make_pair(b, a);
}

CPeerMsg::Digest Msg_Digest_Of(const uint8_t* tag) {
    CPeerMsg::Digest d{};
    uint64_t code = Msg_Peer_Get64(tag);
    d[0] = static_cast<uint8_t>(code >> 18);
    d[1] = static_cast<uint8_t>(code >> 26);
    std::memcpy(d.data() + 2, tag + 18, 14);
    return d;
}

}  // namespace

CPeerMsg::CPeerMsg(CTestPeer& peer, Keys keys) : m_peer(peer), m_keys(std::move(keys)) {
    auto on = [this](uint32_t ins, PeerReply (CPeerMsg::*fn)(const PeerRequest&)) {
        m_peer.On(ins, [this, fn](const PeerRequest& r) { return (this->*fn)(r); });
    };
    on(_Ins_Ack_Pull, &CPeerMsg::Ack_Pull);
    on(_Ins_Chat_Set_Letter, &CPeerMsg::Set_Letter);
    on(_Ins_Chat_Set_Room, &CPeerMsg::Set_Room);
    on(_Ins_Room_Ins_Msg, &CPeerMsg::Get_Room);
    on(_Ins_Chat_Set_Media, &CPeerMsg::Set_Media);
    on(_Ins_Chat_Set_Append, &CPeerMsg::Set_Append);
    on(_Ins_Chat_Get_Media, &CPeerMsg::Get_Media);
    m_peer.On(_Ins_Msg_Get_Owner, [this](const PeerRequest& r) {
        CDriveTLV b(r.body);
        return Get_Pair(r, b.SeekLargeInt(kTagOwner));
    });
    m_peer.On(_Ins_Msg_Get_Guest, [this](const PeerRequest& r) { return Get_Pair(r, r.nCode); });
    m_peer.On(_Ins_Msg_Delete_Message, [this](const PeerRequest& r) { return Revoke(r, false); });
    m_peer.On(_Ins_Room_Ins_Delete, [this](const PeerRequest& r) { return Revoke(r, true); });
    // Push registrations are taken as they come: nothing is pushed to a phone from here.
    m_peer.On(_Ins_Ack_Push_Set, [](const PeerRequest&) { return PeerReply::Silent(); });
}

void CPeerMsg::Seed(const std::vector<uint64_t>& accounts) {
    std::lock_guard<std::mutex> g(m_lock);
    for (uint64_t a : accounts) m_accounts[a];
}

void CPeerMsg::Set_Room_Members(Members members) {
    std::lock_guard<std::mutex> g(m_lock);
    m_members = std::move(members);
}

bool CPeerMsg::Signed(const PeerRequest& r, uint64_t& user) {
    user = r.nFrom;
    if (!m_accounts.count(user)) return false;
    std::array<uint8_t, 16> a{}, b{};
    if (!m_keys || !m_keys(user, a, b)) return false;
    if (TD_Ins_Class(r.nIns) != 0) return r.bCheckOk;
    // Class-0 requests (heartbeats, ack pulls) carry the check over the user's code alone.
    uint8_t code[8], check[8];
    TD_Put64(code, user);
    CTDCrypto c;
    c.Make_Check(code, 8, a.data(), check);
    return std::memcmp(check, r.check.data(), 8) == 0;
}

uint64_t CPeerMsg::Next_Time() {
    uint64_t t = Drive_Now_Us();
    // Acknowledgements carry milliseconds, and a client drops one it has just seen: two
    // messages never share a millisecond.
    if (t < m_nLastTime + 1000) t = m_nLastTime + 1000;
    m_nLastTime = t;
    return t;
}

uint64_t CPeerMsg::Store(std::vector<Message>& list, std::vector<uint8_t> rec, uint64_t from) {
    uint64_t t = Next_Time();
    uint64_t code = (t / 1000000) | ((t % 1000000) << 32);
    Msg_Peer_Put64(rec.data(), code);
    Msg_Peer_Put64(rec.data() + 24, from);
    // What the server keeps is accepted: no local bits, no progress.
    uint64_t flag = Msg_Peer_Get64(rec.data() + 8) & ~(0x1FFull << 9);
    Msg_Peer_Put64(rec.data() + 8, flag);
    list.push_back(Message{t, std::move(rec)});
    return code;
}

void CPeerMsg::Announce(uint64_t to, uint64_t object, uint64_t time, std::vector<uint16_t>& ports,
                        std::vector<std::vector<uint8_t>>& datagrams) {
    auto it = m_accounts.find(to);
    if (it == m_accounts.end()) return;
    Ack a;
    a.time = time;
    Msg_Peer_Put64(a.rec.data(), object);
    Msg_Peer_Put64(a.rec.data() + 8, (1ull << 48) | ((time / 1000) & 0xFFFFFFFFFFFFull));
    // One waiting acknowledgement per conversation: the newest says it all.
    auto& acks = it->second.acks;
    acks.erase(std::remove_if(acks.begin(), acks.end(),
                              [&](const Ack& x) { return Msg_Peer_Get64(x.rec.data()) == object; }),
               acks.end());
    acks.push_back(a);
    if (it->second.beatPort) {
        ports.push_back(it->second.beatPort);
        datagrams.push_back(CTestPeer::Ack_Datagram(to, a.rec.data()));
    }
}

void CPeerMsg::Push(const std::vector<uint16_t>& ports,
                    const std::vector<std::vector<uint8_t>>& d) {
    for (size_t i = 0; i < ports.size(); ++i) m_peer.PushToPort(ports[i], d[i]);
    std::lock_guard<std::mutex> g(m_lock);
    m_nPushes += static_cast<int>(ports.size());
}

PeerReply CPeerMsg::Ack_Pull(const PeerRequest& r) {
    std::lock_guard<std::mutex> g(m_lock);
    uint64_t user = 0;
    if (!Signed(r, user)) return PeerReply::Status(kStatusSessionTaken);
    Account& a = m_accounts[user];
    // The heartbeat's socket is where pushed acknowledgements go.
    if (!r.bTcp && r.nParam == 1) a.beatPort = r.nSrcPort;
    CDriveTLV body(r.body);
    uint64_t since = body.SeekLargeInt(_Tag_Time);
    uint32_t limit = body.SeekInt(_Tag_Count);
    if (r.nParam == 1 || limit == 0 || limit > kMsgBeatAcks * 256)
        limit = r.nParam == 1 ? kMsgBeatAcks : limit;
    // What the client has confirmed (its since-time) is not kept any longer.
    a.acks.erase(
        std::remove_if(a.acks.begin(), a.acks.end(), [&](const Ack& x) { return x.time <= since; }),
        a.acks.end());
    PeerReply rep;
    uint32_t n = 0;
    uint64_t last = since;
    for (const Ack& x : a.acks) {
        if (n == limit) break;
        rep.body.AddTLV(_Tag_Ack_Record, x.rec.data(), 16);
        last = std::max(last, x.time);
        ++n;
    }
    rep.body.AddLargeInt(_Tag_Time, last);
    rep.body.AddInt(_Tag_Pull, a.acks.size() > n ? 1 : 0);
    return rep;
}

PeerReply CPeerMsg::Set_Letter(const PeerRequest& r) {
    std::vector<uint16_t> ports;
    std::vector<std::vector<uint8_t>> datagrams;
    PeerReply rep;
    {
        std::lock_guard<std::mutex> g(m_lock);
        uint64_t user = 0;
        if (!Signed(r, user)) return PeerReply::Status(kStatusSessionTaken);
        CDriveTLV body(r.body);
        uint32_t n = 0;
        const unsigned char* v = body.SeekData(kTagPacket, &n);
        uint64_t to = body.SeekLargeInt(kTagPrivate);
        if (!v || n < kMsgHead || Msg_Peer_Get64(v + 40) != to) return PeerReply::Status(kMsgStBad);
        if (!m_accounts.count(to)) return PeerReply::Status(kMsgStNoAccount);
        uint64_t code = Store(m_pairs[Msg_Pair_Of(user, to)], std::vector<uint8_t>(v, v + n), user);
        uint8_t id[16] = {};
        Msg_Peer_Put64(id + 8, code);
        rep.body.AddTLV(kTagCode16, id, 16);
        Announce(to, user, m_nLastTime, ports, datagrams);
    }
    Push(ports, datagrams);
    return rep;
}

PeerReply CPeerMsg::Set_Room(const PeerRequest& r) {
    Members members;
    {
        std::lock_guard<std::mutex> g(m_lock);
        members = m_members;
    }
    CDriveTLV body(r.body);
    uint64_t room = body.SeekLargeInt(_Tag_Room);
    std::vector<uint64_t> who = members ? members(room) : std::vector<uint64_t>{};
    std::vector<uint16_t> ports;
    std::vector<std::vector<uint8_t>> datagrams;
    PeerReply rep;
    {
        std::lock_guard<std::mutex> g(m_lock);
        uint64_t user = 0;
        if (!Signed(r, user)) return PeerReply::Status(kStatusSessionTaken);
        if (std::find(who.begin(), who.end(), user) == who.end())
            return PeerReply::Status(kMsgStNotMember);
        uint32_t n = 0;
        const unsigned char* v = body.SeekData(kTagPacket, &n);
        if (!v || n < kMsgHead || Msg_Peer_Get64(v + 40) != room)
            return PeerReply::Status(kMsgStBad);
        uint64_t code = Store(m_rooms[room], std::vector<uint8_t>(v, v + n), user);
        uint8_t id[16] = {};
        Msg_Peer_Put64(id + 8, code);
        rep.body.AddTLV(kTagCode16, id, 16);
        for (uint64_t m : who)
            if (m != user) Announce(m, room, m_nLastTime, ports, datagrams);
    }
    Push(ports, datagrams);
    return rep;
}

PeerReply CPeerMsg::Page(const std::vector<Message>& list, const PeerRequest& r) {
    CDriveTLV body(r.body);
    uint64_t start = 0, end = ~0ull;
    uint32_t n = 0;
    if (const unsigned char* v = body.SeekData(kTagRange, &n); v && n == 16) {
        start = Msg_Peer_Get64(v);
        end = Msg_Peer_Get64(v + 8);
    }
    uint32_t limit = body.SeekInt(_Tag_Count);
    if (limit == 0 || limit > kMsgPage) limit = kMsgPage;
    std::vector<const Message*> in;
    for (const Message& m : list)
        if (m.time >= start && m.time <= end) in.push_back(&m);
    PeerReply rep;
    size_t from = in.size() > limit ? in.size() - limit : 0;
    for (size_t i = from; i < in.size(); ++i)
        rep.body.AddTLV(kTagMessage, in[i]->rec.data(), static_cast<uint32_t>(in[i]->rec.size()));
    if (!in.empty()) {
        uint8_t span[16];
        Msg_Peer_Put64(span, in[from]->time);
        Msg_Peer_Put64(span + 8, in.back()->time);
        rep.body.AddTLV(_Tag_Time, span, 16);
    }
    // Older messages wait for a later pull.
    if (from > 0) rep.body.AddInt(kTagMore, 1);
    return rep;
}

PeerReply CPeerMsg::Get_Pair(const PeerRequest& r, uint64_t other) {
    std::lock_guard<std::mutex> g(m_lock);
    uint64_t user = 0;
    if (!Signed(r, user)) return PeerReply::Status(kStatusSessionTaken);
    return Page(m_pairs[Msg_Pair_Of(user, other)], r);
}

PeerReply CPeerMsg::Get_Room(const PeerRequest& r) {
    Members members;
    {
        std::lock_guard<std::mutex> g(m_lock);
        members = m_members;
    }
    std::vector<uint64_t> who = members ? members(r.nCode) : std::vector<uint64_t>{};
    std::lock_guard<std::mutex> g(m_lock);
    uint64_t user = 0;
    if (!Signed(r, user)) return PeerReply::Status(kStatusSessionTaken);
    auto events = m_roomEvents.find({user, r.nCode});
    bool member = std::find(who.begin(), who.end(), user) != who.end();
    // One who has just left may still fetch the event that says so.
    if (!member && events == m_roomEvents.end()) return PeerReply::Status(kMsgStNotMember);
    std::vector<Message> all = member ? m_rooms[r.nCode] : std::vector<Message>{};
    if (events != m_roomEvents.end()) {
        all.insert(all.end(), events->second.begin(), events->second.end());
        std::sort(all.begin(), all.end(),
                  [](const Message& a, const Message& b) { return a.time < b.time; });
    }
    return Page(all, r);
}

void CPeerMsg::Room_Event(uint64_t account, const std::vector<uint8_t>& record) {
    if (record.size() < kMsgHead) return;
    std::vector<uint16_t> ports;
    std::vector<std::vector<uint8_t>> datagrams;
    {
        std::lock_guard<std::mutex> g(m_lock);
        if (!m_accounts.count(account)) return;
        uint64_t room = Msg_Peer_Get64(record.data() + 40);
        Store(m_roomEvents[{account, room}], record, Msg_Peer_Get64(record.data() + 24));
        Announce(account, room, m_nLastTime, ports, datagrams);
    }
    Push(ports, datagrams);
}

PeerReply CPeerMsg::Set_Media(const PeerRequest& r) {
    std::lock_guard<std::mutex> g(m_lock);
    uint64_t user = 0;
    if (!Signed(r, user)) return PeerReply::Status(kStatusSessionTaken);
    CDriveTLV body(r.body);
    uint32_t n = 0;
    const unsigned char* tag = body.SeekData(kTagMedia, &n);
    if (!tag || n != 32) return PeerReply::Status(kMsgStBad);
    uint8_t held[32];
    std::memcpy(held, tag, 32);
    uint16_t bits;
    std::memcpy(&bits, held + 8, 2);
    auto it = m_media.find(Msg_Digest_Of(tag));
    for (int p = 0; p < 3; ++p) {
        bool complete = it != m_media.end() && it->second.totals[p] &&
                        it->second.parts[p].size() == it->second.totals[p];
        if (complete) bits = static_cast<uint16_t>(bits | (2u << (2 * p)));
    }
    std::memcpy(held + 8, &bits, 2);
    PeerReply rep;
    rep.body.AddTLV(kTagMedia, held, 32);
    return rep;
}

PeerReply CPeerMsg::Set_Append(const PeerRequest& r) {
    std::lock_guard<std::mutex> g(m_lock);
    uint64_t user = 0;
    if (!Signed(r, user)) return PeerReply::Status(kStatusSessionTaken);
    ++m_nUploads;
    CDriveTLV body(r.body);
    uint32_t n = 0, len = 0;
    const unsigned char* tag = body.SeekData(kTagMedia, &n);
    const unsigned char* chunk = body.SeekData(_Tag_Data, &len);
    uint32_t part = body.SeekInt(_Tag_Type), start = body.SeekInt(kTagStart),
             end = body.SeekInt(kTagEnd), total = body.SeekInt(kTagTotal);
    if (!tag || n != 32 || !chunk || part > 2 || total == 0 || total > kMsgMaxPart || end > total ||
        start >= end || end - start != len)
        return PeerReply::Status(kMsgStBad);
    Media& m = m_media[Msg_Digest_Of(tag)];
    uint16_t bits;
    std::memcpy(&bits, tag + 8, 2);
    m.cls = (bits >> 6) & 0x1F;
    auto& data = m.parts[part];
    // A part starts again when its first chunk comes anew or its length changed.
    if (start == 0 || m.totals[part] != total) {
        data.clear();
        m.totals[part] = total;
    }
    // A client resuming from its last stored range sends that range again.
    if (data.size() < start) return PeerReply::Status(kMsgStBad);
    data.resize(start);
    data.insert(data.end(), chunk, chunk + len);
    return PeerReply{};
}

PeerReply CPeerMsg::Get_Media(const PeerRequest& r) {
    std::lock_guard<std::mutex> g(m_lock);
    uint64_t user = 0;
    if (!Signed(r, user)) return PeerReply::Status(kStatusSessionTaken);
    ++m_nDownloads;
    CDriveTLV body(r.body);
    uint32_t n = 0;
    const unsigned char* tag = body.SeekData(kTagMedia, &n);
    uint32_t part = body.SeekInt(_Tag_Type), start = body.SeekInt(kTagStart),
             end = body.SeekInt(kTagEnd);
    if (!tag || n != 32 || part > 2 || start >= end) return PeerReply::Status(kMsgStBad);
    auto it = m_media.find(Msg_Digest_Of(tag));
    if (it == m_media.end()) return PeerReply::Status(kMsgStNoMedia);
    const auto& data = it->second.parts[part];
    uint32_t total = it->second.totals[part];
    if (!total || data.size() != total || start >= total) return PeerReply::Status(kMsgStNoMedia);
    end = std::min(end, total);
    PeerReply rep;
    rep.body.AddTLV(_Tag_Data, data.data() + start, end - start);
    rep.body.AddInt(_Tag_Size, total);
    return rep;
}

PeerReply CPeerMsg::Revoke(const PeerRequest& r, bool room) {
    std::lock_guard<std::mutex> g(m_lock);
    uint64_t user = 0;
    if (!Signed(r, user)) return PeerReply::Status(kStatusSessionTaken);
    CDriveTLV body(r.body);
    uint64_t code = body.SeekLargeInt(_Tag_Code);
    auto take = [&](std::vector<Message>& list) {
        auto it = std::find_if(list.begin(), list.end(), [&](const Message& m) {
            return Msg_Peer_Get64(m.rec.data()) == code &&
                   Msg_Peer_Get64(m.rec.data() + 24) == user;
        });
        if (it == list.end()) return false;
        list.erase(it);
        return true;
    };
    if (room) {
        auto it = m_rooms.find(body.SeekLargeInt(_Tag_Room));
        if (it != m_rooms.end() && take(it->second)) return PeerReply{};
        return PeerReply::Status(kMsgStBad);
    }
    for (auto& [pair, list] : m_pairs)
        if ((pair.first == user || pair.second == user) && take(list)) return PeerReply{};
    return PeerReply::Status(kMsgStBad);
}

// A text message record as the service stores it, addressed to a person or a room.
static std::vector<uint8_t> Text_Record(uint64_t to, const std::string& text) {
    CDriveTLV ext;
    ext.AddString(_Tag_SubmitText, text.c_str());
    std::vector<uint8_t> rec(kMsgHead + ext.GetLen(), 0);
    Msg_Peer_Put64(rec.data() + 8, (32ull << 56) | (100ull << 48));
    Msg_Peer_Put64(rec.data() + 40, to);
    std::memcpy(rec.data() + kMsgHead, ext.GetBuf(), ext.GetLen());
    return rec;
}

uint64_t CPeerMsg::Deliver(uint64_t from, uint64_t to, const std::string& text) {
    std::vector<uint16_t> ports;
    std::vector<std::vector<uint8_t>> datagrams;
    uint64_t code = 0;
    {
        std::lock_guard<std::mutex> g(m_lock);
        code = Store(m_pairs[Msg_Pair_Of(from, to)], Text_Record(to, text), from);
        Announce(to, from, m_nLastTime, ports, datagrams);
    }
    Push(ports, datagrams);
    return code;
}

uint64_t CPeerMsg::Deliver_Room(uint64_t from, uint64_t room, const std::string& text) {
    Members members;
    {
        std::lock_guard<std::mutex> g(m_lock);
        members = m_members;
    }
    std::vector<uint64_t> who = members ? members(room) : std::vector<uint64_t>{};
    std::vector<uint16_t> ports;
    std::vector<std::vector<uint8_t>> datagrams;
    uint64_t code = 0;
    {
        std::lock_guard<std::mutex> g(m_lock);
        code = Store(m_rooms[room], Text_Record(room, text), from);
        for (uint64_t m : who)
            if (m != from) Announce(m, room, m_nLastTime, ports, datagrams);
    }
    Push(ports, datagrams);
    return code;
}

uint64_t CPeerMsg::Deliver_System(uint64_t sender, uint64_t to, uint8_t msgClass, uint8_t msgType,
                                  const std::string& text) {
    std::vector<uint8_t> rec = Text_Record(sender, text);
    Msg_Peer_Put64(rec.data() + 8, (uint64_t{msgType} << 56) | (uint64_t{msgClass} << 48));
    std::vector<uint16_t> ports;
    std::vector<std::vector<uint8_t>> datagrams;
    uint64_t code = 0;
    {
        std::lock_guard<std::mutex> g(m_lock);
        code = Store(m_pairs[Msg_Pair_Of(sender, to)], std::move(rec), sender);
        Announce(to, sender, m_nLastTime, ports, datagrams);
    }
    Push(ports, datagrams);
    return code;
}

uint64_t CPeerMsg::Deliver_Friend_Notice(uint64_t player, uint64_t to, uint8_t msgType,
                                         const std::string& words) {
    constexpr uint8_t kFriendClass = 1;
    const uint64_t sender = System_Sender(to, kFriendClass);
    // The receiving engine files the words under the sender itself.
    CDriveTLV ext;
    ext.AddString(_Tag_Detail, words.c_str());
    std::vector<uint8_t> rec(kMsgHead + ext.GetLen(), 0);
    Msg_Peer_Put64(rec.data() + 8, (uint64_t{msgType} << 56) | (uint64_t{kFriendClass} << 48));
    Msg_Peer_Put64(rec.data() + 40, sender);
    std::memcpy(rec.data() + kMsgHead, ext.GetBuf(), ext.GetLen());
    std::vector<uint16_t> ports;
    std::vector<std::vector<uint8_t>> datagrams;
    uint64_t code = 0;
    {
        std::lock_guard<std::mutex> g(m_lock);
        code = Store(m_pairs[Msg_Pair_Of(sender, to)], std::move(rec), player);
        Announce(to, sender, m_nLastTime, ports, datagrams);
    }
    Push(ports, datagrams);
    return code;
}

uint64_t CPeerMsg::Deliver_Rank(uint64_t from, uint64_t to, uint8_t msgType,
                                const std::vector<uint8_t>& body) {
    constexpr uint8_t kRankClass = 20;
    const uint64_t conversation = System_Sender(to, kRankClass);
    std::vector<uint8_t> rec(kMsgHead + body.size(), 0);
    Msg_Peer_Put64(rec.data() + 8, (uint64_t{msgType} << 56) | (uint64_t{kRankClass} << 48));
    Msg_Peer_Put64(rec.data() + 40, conversation);
    if (!body.empty()) std::memcpy(rec.data() + kMsgHead, body.data(), body.size());
    std::vector<uint16_t> ports;
    std::vector<std::vector<uint8_t>> datagrams;
    uint64_t code = 0;
    {
        std::lock_guard<std::mutex> g(m_lock);
        code = Store(m_pairs[Msg_Pair_Of(conversation, to)], std::move(rec), from);
        Announce(to, conversation, m_nLastTime, ports, datagrams);
    }
    Push(ports, datagrams);
    return code;
}

uint64_t CPeerMsg::System_Sender(uint64_t account, uint32_t kind) {
    CTDCode c(account);
    c.SetType(31);
    c.SetNumber(kind);
    return c.GetData();
}

size_t CPeerMsg::Count(uint64_t a, uint64_t b) {
    std::lock_guard<std::mutex> g(m_lock);
    auto it = m_pairs.find(Msg_Pair_Of(a, b));
    return it == m_pairs.end() ? 0 : it->second.size();
}

bool CPeerMsg::Announced(uint64_t account, uint64_t object) {
    std::lock_guard<std::mutex> g(m_lock);
    auto it = m_accounts.find(account);
    if (it == m_accounts.end()) return false;
    for (const Ack& a : it->second.acks)
        if (Msg_Peer_Get64(a.rec.data()) == object) return true;
    return false;
}

size_t CPeerMsg::Room_Count(uint64_t room) {
    std::lock_guard<std::mutex> g(m_lock);
    auto it = m_rooms.find(room);
    return it == m_rooms.end() ? 0 : it->second.size();
}

bool CPeerMsg::Part(const Digest& digest, int part, std::vector<uint8_t>& out) {
    std::lock_guard<std::mutex> g(m_lock);
    auto it = m_media.find(digest);
    if (it == m_media.end() || part < 0 || part > 2) return false;
    const Media& m = it->second;
    if (!m.totals[part] || m.parts[part].size() != m.totals[part]) return false;
    out = m.parts[part];
    return true;
}

int CPeerMsg::Uploads() {
    std::lock_guard<std::mutex> g(m_lock);
    return m_nUploads;
}
int CPeerMsg::Downloads() {
    std::lock_guard<std::mutex> g(m_lock);
    return m_nDownloads;
}
int CPeerMsg::Pushes() {
    std::lock_guard<std::mutex> g(m_lock);
    return m_nPushes;
}
uint16_t CPeerMsg::Heartbeat_Port(uint64_t account) {
    std::lock_guard<std::mutex> g(m_lock);
    auto it = m_accounts.find(account);
    return it == m_accounts.end() ? 0 : it->second.beatPort;
}
