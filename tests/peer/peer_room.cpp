#include "tests/peer/peer_room.h"

#include <algorithm>
#include <cstring>

#include "engine/bridge/TDEngineNames.h"
#include "engine/cate/room/room_main.h"
#include "engine/cate/room/room_util.h"
#include "engine/main/engine_code.h"
#include "engine/main/engine_ins.h"
#include "share/drive/drive_clock.h"

namespace {

// What the peer refuses with that the engine does not act on.
constexpr uint16_t kPeer_Not_Allowed = 1418;
constexpr uint32_t kPeer_List_Page = 1000;

// Roles as the group and member records carry them.
enum : uint32_t {
    kRole_Member = 1,
    kRole_Admin = 2,
    kRole_Owner = 3,
};

// What an admin command asks for (tag _Tag_Part).
constexpr uint32_t kAdmin_Dismiss = 1;

// Operations of the owner's instruction (its parameter word).
enum : uint32_t {
    kOwner_Create = 128,
    kOwner_Free = 129,
    kOwner_Admin = 131,
};

void Copy_Room_Name(uint8_t* field, size_t size, const std::string& s) {
    size_t n = std::min(s.size(), size - 1);
    // Never half a character.
    while (n > 0 && n < s.size() && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
    std::memcpy(field, s.data(), n);
}

}  // namespace

CPeerRoom::CPeerRoom(CTestPeer& peer, uint32_t serverValue) : m_nServer(serverValue) {
    peer.On(_Ins_Room_Ins_Owner, [this](const PeerRequest& r) { return Owner(r); });
    peer.On(_Ins_Room_Ins_Member, [this](const PeerRequest& r) { return Membership(r); });
    peer.On(_Ins_Room_Ins_Data, [this](const PeerRequest& r) { return Data(r); });
    peer.On(_Ins_Chat_Set_Setup, [this](const PeerRequest& r) { return Setup(r); });
    peer.On(_Ins_Chat_Set_Group, [this](const PeerRequest& r) { return Personal(r); });
    peer.On(_Ins_Chat_Room_List, [this](const PeerRequest& r) { return List(r); });
    peer.On(_Ins_Room_Ins_Apply, [this](const PeerRequest& r) { return Apply(r); });
    peer.On(_Ins_Chat_DonateFish, [this](const PeerRequest& r) { return Donate(r); });
    peer.On(_Ins_Room_Disable_Forbit, [this](const PeerRequest& r) { return Forbit(r); });
    peer.On(_Ins_Chat_Update_DelTime, [this](const PeerRequest& r) { return DelTime(r); });
}

uint64_t CPeerRoom::Seed(const std::vector<uint64_t>& accounts, const std::string& name) {
    if (accounts.empty()) return 0;
    std::lock_guard<std::mutex> g(m_lock);
    uint64_t code = Create_Locked(accounts.front(), name, 0);
    Room& room = m_rooms[code];
    for (size_t i = 1; i < accounts.size(); ++i) Join(room, accounts[i], kRole_Member);
    return code;
}

void CPeerRoom::Set_Free_Entry(uint64_t room, bool on) {
    std::lock_guard<std::mutex> g(m_lock);
    Room* r = Find(room);
    if (!r) return;
    uint16_t flags = Room_Get<uint16_t>(r->data.data(), room_data::kFlags);
    flags =
        on ? static_cast<uint16_t>(flags | (1u << 1)) : static_cast<uint16_t>(flags & ~(1u << 1));
    Room_Put<uint16_t>(r->data.data(), room_data::kFlags, flags);
}

std::vector<uint64_t> CPeerRoom::Members(uint64_t room) {
    std::lock_guard<std::mutex> g(m_lock);
    Room* r = Find(room);
    return r ? r->order : std::vector<uint64_t>{};
}

std::string CPeerRoom::Name(uint64_t room) {
    std::lock_guard<std::mutex> g(m_lock);
    Room* r = Find(room);
    return r ? r->name : std::string();
}

std::vector<uint64_t> CPeerRoom::Rooms_Of(uint64_t account) {
    std::lock_guard<std::mutex> g(m_lock);
    std::vector<uint64_t> out;
    for (auto& [code, room] : m_rooms)
        if (room.members.count(account)) out.push_back(code);
    return out;
}

void CPeerRoom::Set_Push_Sink(Push_Sink sink) {
    std::lock_guard<std::mutex> g(m_lock);
    m_sink = std::move(sink);
}

std::vector<std::vector<uint8_t>> CPeerRoom::Take_Pushes(uint64_t account) {
    std::lock_guard<std::mutex> g(m_lock);
    auto out = std::move(m_kept[account]);
    m_kept.erase(account);
    return out;
}

// Rooms and members.

uint64_t CPeerRoom::Create_Locked(uint64_t owner, const std::string& name, uint8_t kind) {
    uint32_t n = m_nNext++;
    CTDRoomCode c;
    c.SetType(kRoom_Code_Type);
    c.SetServer(m_nServer);
    c.SetRoomType(kind);
    c.SetNumber(n & 0xFF);
    c.SetCode(n >> 8);
    Room& room = m_rooms[c.GetData()];
    room.code = c.GetData();
    room.name = name;
    Room_Put<uint64_t>(room.data.data(), 0, room.code);
    Join(room, owner, kRole_Owner);
    return room.code;
}

CPeerRoom::Room* CPeerRoom::Find(uint64_t room) {
    auto it = m_rooms.find(room);
    return it == m_rooms.end() ? nullptr : &it->second;
}

void CPeerRoom::Join(Room& room, uint64_t account, uint32_t role) {
    if (!account || room.members.count(account)) return;
    Member m;
    m.role = role;
    m.joined = Drive_Now_Sec();
    room.members[account] = m;
    room.order.push_back(account);
    room.applicants.erase(std::remove(room.applicants.begin(), room.applicants.end(), account),
                          room.applicants.end());
    Room_Put<uint16_t>(room.data.data(), room_data::kMembers,
                       static_cast<uint16_t>(room.order.size()));
}

void CPeerRoom::Drop(Room& room, uint64_t account) {
    if (!room.members.erase(account)) return;
    room.order.erase(std::remove(room.order.begin(), room.order.end(), account), room.order.end());
    Room_Put<uint16_t>(room.data.data(), room_data::kMembers,
                       static_cast<uint16_t>(room.order.size()));
    // A room whose owner left passes to the member who joined first.
    bool owned = std::any_of(room.members.begin(), room.members.end(),
                             [](const auto& m) { return m.second.role == kRole_Owner; });
    if (!owned && !room.order.empty()) room.members[room.order.front()].role = kRole_Owner;
}

bool CPeerRoom::Manages(const Room& room, uint64_t account) const {
    auto it = room.members.find(account);
    return it != room.members.end() &&
           (it->second.role == kRole_Owner || it->second.role == kRole_Admin);
}

std::array<uint8_t, 32> CPeerRoom::Group_Record(const Room& room, uint64_t account) const {
    std::array<uint8_t, 32> g{};
    const Member& m = room.members.at(account);
    Room_Put<uint64_t>(g.data(), 0, room.code);
    Room_Put<uint32_t>(g.data(), 8, ((m.role & 3u) << 2) | ((m.notice & 3u) << 13));
    Room_Put<uint32_t>(g.data(), room_group::kToken, m.joined);
    Room_Put<uint32_t>(g.data(), room_group::kDelTime, m.delTime);
    return g;
}

std::array<uint8_t, 64> CPeerRoom::Member_Record(const Room& room, uint64_t account) const {
    std::array<uint8_t, 64> rec{};
    const Member& m = room.members.at(account);
    Room_Put<uint64_t>(rec.data(), 0, account);
    // The room's number rides in the flag word, so a member row knows its room.
    uint32_t number = CTDRoomCode(room.code).GetNumber();
    Room_Put<uint32_t>(rec.data(), 8,
                       ((m.role & 7u) << 3) | ((number & 0xFFu) << 6) | ((m.notice & 3u) << 30));
    Copy_Room_Name(rec.data() + 32, 32, m.nick);
    return rec;
}

// Room events.

void CPeerRoom::Queue(uint64_t account, uint8_t type, uint64_t sender, uint64_t receiver,
                      uint64_t room, const CDriveTLV& body) {
    std::vector<uint8_t> rec(56 + body.GetLen(), 0);
    uint64_t now = Drive_Now_Ms();
    Room_Put<uint64_t>(rec.data(), 0, (now / 1000) | (((now % 1000) * 1000) << 32));
    rec[14] = kRoom_Msg_Class;
    rec[15] = type;
    Room_Put<uint64_t>(rec.data(), 16, receiver);
    Room_Put<uint64_t>(rec.data(), 24, sender);
    Room_Put<uint64_t>(rec.data(), 40, room);
    if (body.GetLen()) std::memcpy(rec.data() + 56, body.GetBuf(), body.GetLen());
    m_outbox.push_back(Push{account, std::move(rec)});
}

void CPeerRoom::Announce(const Room& room, uint8_t type, uint64_t sender, const CDriveTLV& body,
                         uint64_t except) {
    for (uint64_t m : room.order)
        if (m != except) Queue(m, type, sender, 0, room.code, body);
}

void CPeerRoom::Flush() {
    std::vector<Push> out;
    Push_Sink sink;
    {
        std::lock_guard<std::mutex> g(m_lock);
        out.swap(m_outbox);
        sink = m_sink;
        if (!sink) {
            for (auto& p : out) m_kept[p.account].push_back(std::move(p.record));
            return;
        }
    }
    for (auto& p : out) sink(p.account, p.record);
}

// Handlers. Every one answers the account that signed the request (its second code).

PeerReply CPeerRoom::Owner(const PeerRequest& r) {
    if (!r.bCheckOk) return PeerReply::Status(kStatusSessionTaken);
    PeerReply rep;
    {
        std::lock_guard<std::mutex> g(m_lock);
        CDriveTLV body = r.body;
        if (r.nParam == kOwner_Create) {
            uint64_t code =
                Create_Locked(r.nFrom, body.SeekString(_Tag_Room_Name), body.SeekChar(_Tag_Type));
            Room& room = m_rooms[code];
            rep.body.AddTLV(_Tag_Room, room.data.data(), static_cast<uint32_t>(room.data.size()));
            rep.body.AddString(_Tag_Room_Name, room.name.c_str());
            return rep;
        }
        uint64_t code = body.SeekLargeInt(_Tag_Room);
        Room* room = Find(code);
        if (!room) return PeerReply::Status(kRoom_Gone);
        if (!room->members.count(r.nFrom)) return PeerReply::Status(kRoom_No_Group);
        if (r.nParam == kOwner_Free) {
            if (room->members[r.nFrom].role != kRole_Owner)
                return PeerReply::Status(kPeer_Not_Allowed);
            Announce(*room, kRoom_Event_Gone, code, CDriveTLV(), r.nFrom);
            m_rooms.erase(code);
        } else if (r.nParam == kOwner_Admin) {
            uint64_t member = body.SeekLargeInt(_Tag_Room_Single);
            if (room->members[r.nFrom].role != kRole_Owner || !room->members.count(member) ||
                member == r.nFrom)
                return PeerReply::Status(kPeer_Not_Allowed);
            uint32_t role = body.SeekInt(_Tag_Part) == kAdmin_Dismiss ? uint32_t{kRole_Member}
                                                                      : uint32_t{kRole_Admin};
            room->members[member].role = role;
            CDriveTLV ev;
            ev.AddLargeInt(_Tag_Player, member);
            ev.AddInt(_Tag_Part, role);
            Announce(*room, kRoom_Event_Admin, r.nFrom, ev, r.nFrom);
        }
    }
    Flush();
    return rep;
}

PeerReply CPeerRoom::Membership(const PeerRequest& r) {
    if (!r.bCheckOk) return PeerReply::Status(kStatusSessionTaken);
    {
        std::lock_guard<std::mutex> g(m_lock);
        Room* room = Find(r.nCode);
        if (!room) return PeerReply::Status(kRoom_Gone);
        CDriveTLV body = r.body;
        std::vector<uint64_t> listed;
        for (int ok = body.SeekTLV(_Tag_Player); ok; ok = body.NextTLV())
            listed.push_back(body.GetLargeInt());
        bool member = room->members.count(r.nFrom) != 0;
        switch (r.nParam) {
            case kRoom_Op_Invite:
                // Members invite; agreeing to an application is the managers' to do.
                if (!member || (body.SeekChar(_Tag_Ack_Record) && !Manages(*room, r.nFrom)))
                    return PeerReply::Status(member ? kPeer_Not_Allowed : uint16_t{kRoom_No_Group});
                for (uint64_t m : listed) Join(*room, m, kRole_Member);
                break;
            case kRoom_Op_Remove:
                if (!Manages(*room, r.nFrom)) return PeerReply::Status(kPeer_Not_Allowed);
                for (uint64_t m : listed) {
                    if (m == r.nFrom || !room->members.count(m)) continue;
                    CDriveTLV ev;
                    ev.AddLargeInt(_Tag_Player, m);
                    ev.AddLargeInt(_Tag_Room, room->code);
                    Announce(*room, kRoom_Event_Left, r.nFrom, ev, r.nFrom);
                    Drop(*room, m);
                }
                break;
            case kRoom_Op_Leave: {
                if (!member) return PeerReply::Status(kRoom_No_Group);
                Drop(*room, r.nFrom);
                CDriveTLV ev;
                ev.AddLargeInt(_Tag_Player, r.nFrom);
                ev.AddLargeInt(_Tag_Room, room->code);
                Announce(*room, kRoom_Event_Left, r.nFrom, ev, r.nFrom);
                if (room->order.empty()) m_rooms.erase(r.nCode);
                break;
            }
            case kRoom_Op_Accept:
                if (member) return PeerReply::Status(kRoom_Is_Member);
                Join(*room, r.nFrom, kRole_Member);
                break;
            default:
                break;
        }
    }
    Flush();
    return PeerReply();
}

PeerReply CPeerRoom::Data(const PeerRequest& r) {
    std::lock_guard<std::mutex> g(m_lock);
    Room* room = Find(r.nCode);
    if (!room) return PeerReply::Status(kRoom_Gone);
    PeerReply rep;
    if (r.nParam == kRoom_Want_Silence) {
        rep.body.AddInt(_Tag_Begin, Room_Get<uint32_t>(room->data.data(), room_data::kSilence));
        rep.body.AddInt(_Tag_End, 0);
        rep.body.AddChar(_Tag_Room_Silence,
                         (Room_Get<uint16_t>(room->data.data(), room_data::kFlags) >> 9) & 3);
        return rep;
    }
    if (r.nParam & kRoom_Want_Data) {
        rep.body.AddTLV(_Tag_Room, room->data.data(), static_cast<uint32_t>(room->data.size()));
        rep.body.AddString(_Tag_NickName, room->name.c_str());
        if (!room->sign.empty()) rep.body.AddString(_Tag_Sign, room->sign.c_str());
    }
    if (r.nParam & kRoom_Want_Members) {
        for (uint64_t m : room->order) {
            auto rec = Member_Record(*room, m);
            rep.body.AddTLV(_Tag_Room_Members, rec.data(), static_cast<uint32_t>(rec.size()));
        }
    }
    if (r.nParam & kRoom_Want_Member) {
        CDriveTLV body = r.body;
        uint64_t m = body.SeekLargeInt(_Tag_Player);
        if (room->members.count(m)) {
            auto rec = Member_Record(*room, m);
            rep.body.AddTLV(_Tag_Room_Single, rec.data(), static_cast<uint32_t>(rec.size()));
        }
    }
    return rep;
}

PeerReply CPeerRoom::Setup(const PeerRequest& r) {
    if (!r.bCheckOk) return PeerReply::Status(kStatusSessionTaken);
    {
        std::lock_guard<std::mutex> g(m_lock);
        CDriveTLV body = r.body;
        Room* room = Find(body.SeekLargeInt(_Tag_Room));
        if (!room) return PeerReply::Status(kRoom_Gone);
        if (!room->members.count(r.nFrom)) return PeerReply::Status(kRoom_No_Group);
        // Moving a room into the assistant is the member's own affair.
        if (r.nParam == 12) return PeerReply();
        if (!Manages(*room, r.nFrom)) return PeerReply::Status(kPeer_Not_Allowed);
        uint8_t* data = room->data.data();
        auto flag = [&](uint32_t bit, uint8_t v) {
            uint16_t f = Room_Get<uint16_t>(data, room_data::kFlags);
            f = (v & 1) ? (f | (1u << bit)) : (f & ~(1u << bit));
            Room_Put<uint16_t>(data, room_data::kFlags, f);
        };
        CDriveTLV ev;
        switch (r.nParam) {
            case 1:
                flag(1, body.SeekChar(_Tag_Room_Free));
                ev.AddChar(_Tag_Room_Free, body.SeekChar(_Tag_Room_Free));
                break;
            case 3:
                room->name = body.SeekString(_Tag_Room_Name);
                ev.AddString(_Tag_Room_Name, room->name.c_str());
                break;
            case 5:
                flag(6, body.SeekChar(_Tag_Room_Hall));
                ev.AddChar(_Tag_Room_Hall, body.SeekChar(_Tag_Room_Hall));
                break;
            case 6:
                flag(7, body.SeekChar(_Tag_Gift));
                ev.AddChar(_Tag_Gift, body.SeekChar(_Tag_Gift));
                break;
            case 8:
                data[room_data::kBubble] = body.SeekChar(_Tag_Room_Bubble);
                ev.AddChar(_Tag_Room_Bubble, data[room_data::kBubble]);
                break;
            case 9:
                Room_Put<uint64_t>(data, room_data::kSponsor, body.SeekLargeInt(_Tag_Room_Sponsor));
                ev.AddLargeInt(_Tag_Room_Sponsor, body.SeekLargeInt(_Tag_Room_Sponsor));
                break;
            case 10: {
                uint8_t mode = body.SeekChar(_Tag_Room_Silence) & 3;
                uint16_t f = Room_Get<uint16_t>(data, room_data::kFlags);
                Room_Put<uint16_t>(data, room_data::kFlags,
                                   static_cast<uint16_t>((f & ~(3u << 9)) | (mode << 9)));
                Room_Put<uint32_t>(data, room_data::kSilence, body.SeekInt(_Tag_Time));
                ev.AddChar(_Tag_Room_Silence, mode);
                if (body.SeekTLV(_Tag_Time)) ev.AddInt(_Tag_Time, body.SeekInt(_Tag_Time));
                break;
            }
            case 11:
                Room_Put<uint32_t>(data, room_data::kSilence, body.SeekInt(_Tag_Time));
                ev.AddInt(_Tag_Time, body.SeekInt(_Tag_Time));
                break;
            case 16:
                room->sign = body.SeekString(_Tag_Sign);
                ev.AddString(_Tag_Sign, room->sign.c_str());
                break;
            default:
                break;
        }
        if (ev.GetLen()) Announce(*room, kRoom_Event_Setup, r.nFrom, ev, r.nFrom);
    }
    Flush();
    return PeerReply();
}

PeerReply CPeerRoom::Personal(const PeerRequest& r) {
    if (!r.bCheckOk) return PeerReply::Status(kStatusSessionTaken);
    {
        std::lock_guard<std::mutex> g(m_lock);
        CDriveTLV body = r.body;
        Room* room = Find(body.SeekLargeInt(_Tag_Room));
        if (!room) return PeerReply::Status(kRoom_Gone);
        auto it = room->members.find(r.nFrom);
        if (it == room->members.end()) return PeerReply::Status(kRoom_No_Group);
        if (r.nParam == 1) {
            it->second.notice = body.SeekChar(_Tag_Dialog_Last) & 3;
        } else if (r.nParam == 0) {
            it->second.nick = body.SeekString(_Tag_NickName);
            CDriveTLV ev;
            ev.AddString(_Tag_NickName, it->second.nick.c_str());
            Announce(*room, kRoom_Event_Nick, r.nFrom, ev, r.nFrom);
        }
    }
    Flush();
    return PeerReply();
}

PeerReply CPeerRoom::List(const PeerRequest& r) {
    if (!r.bCheckOk) return PeerReply::Status(kStatusSessionTaken);
    std::lock_guard<std::mutex> g(m_lock);
    CDriveTLV body = r.body;
    PeerReply rep;
    if (r.nParam == 1) {
        Room* room = Find(body.SeekLargeInt(_Tag_Room));
        if (!room) return PeerReply::Status(kRoom_Gone);
        if (!room->members.count(r.nFrom)) return PeerReply::Status(kRoom_No_Group);
        auto rec = Group_Record(*room, r.nFrom);
        rep.body.AddTLV(_Tag_Group, rec.data(), static_cast<uint32_t>(rec.size()));
        return rep;
    }
    uint32_t start = body.SeekInt(_Tag_Time);
    uint32_t skip = body.SeekInt(_Tag_Start);
    std::vector<const Room*> mine;
    for (auto& [code, room] : m_rooms) {
        auto it = room.members.find(r.nFrom);
        if (it != room.members.end() && it->second.joined >= start) mine.push_back(&room);
    }
    uint32_t end = std::min<uint32_t>(static_cast<uint32_t>(mine.size()), skip + kPeer_List_Page);
    for (uint32_t i = skip; i < end; ++i) {
        auto rec = Group_Record(*mine[i], r.nFrom);
        rep.body.AddTLV(_Tag_Group, rec.data(), static_cast<uint32_t>(rec.size()));
    }
    bool more = end < mine.size();
    rep.body.AddInt(_Tag_Count, more ? 1 : 0);
    if (!more) rep.body.AddInt(_Tag_Time, Drive_Now_Sec());
    return rep;
}

PeerReply CPeerRoom::Apply(const PeerRequest& r) {
    if (!r.bCheckOk) return PeerReply::Status(kStatusSessionTaken);
    std::lock_guard<std::mutex> g(m_lock);
    Room* room = Find(r.nCode);
    if (!room) return PeerReply::Status(kRoom_Gone);
    if (room->members.count(r.nFrom)) return PeerReply::Status(kRoom_Is_Member);
    // A room with free entry takes anyone; the others wait for a manager to agree.
    if (Room_Get<uint16_t>(room->data.data(), room_data::kFlags) & (1u << 1)) {
        Join(*room, r.nFrom, kRole_Member);
        return PeerReply();
    }
    if (std::find(room->applicants.begin(), room->applicants.end(), r.nFrom) ==
        room->applicants.end())
        room->applicants.push_back(r.nFrom);
    return PeerReply::Status(kRoom_Apply_Wait);
}

PeerReply CPeerRoom::Donate(const PeerRequest& r) {
    if (!r.bCheckOk) return PeerReply::Status(kStatusSessionTaken);
    {
        std::lock_guard<std::mutex> g(m_lock);
        CDriveTLV body = r.body;
        Room* room = Find(body.SeekLargeInt(_Tag_Room));
        if (!room) return PeerReply::Status(kRoom_Gone);
        if (!room->members.count(r.nFrom)) return PeerReply::Status(kRoom_No_Group);
        uint32_t fish = body.SeekInt(_Tag_Fish);
        if (fish == 0) return PeerReply::Status(kRoom_No_Fish);
        uint8_t* data = room->data.data();
        Room_Put<uint32_t>(data, room_data::kDonated,
                           Room_Get<uint32_t>(data, room_data::kDonated) + fish);
        CDriveTLV ev;
        ev.AddInt(_Tag_Fish, fish);
        Announce(*room, kRoom_Event_Donate, r.nFrom, ev, r.nFrom);
    }
    Flush();
    return PeerReply();
}

PeerReply CPeerRoom::Forbit(const PeerRequest& r) {
    if (!r.bCheckOk) return PeerReply::Status(kStatusSessionTaken);
    {
        std::lock_guard<std::mutex> g(m_lock);
        Room* room = Find(r.nCode);
        if (!room) return PeerReply::Status(kRoom_Gone);
        if (!Manages(*room, r.nFrom)) return PeerReply::Status(kPeer_Not_Allowed);
        uint8_t* data = room->data.data();
        Room_Put<uint16_t>(
            data, room_data::kFlags,
            static_cast<uint16_t>(Room_Get<uint16_t>(data, room_data::kFlags) & ~(3u << 9)));
        Room_Put<uint32_t>(data, room_data::kSilence, 0);
        CDriveTLV ev;
        ev.AddChar(_Tag_Room_Silence, 0);
        Announce(*room, kRoom_Event_Setup, r.nFrom, ev, r.nFrom);
    }
    Flush();
    return PeerReply();
}

PeerReply CPeerRoom::DelTime(const PeerRequest& r) {
    if (!r.bCheckOk) return PeerReply::Status(kStatusSessionTaken);
    std::lock_guard<std::mutex> g(m_lock);
    CDriveTLV body = r.body;
    Room* room = Find(body.SeekLargeInt(_Tag_Room));
    if (!room) return PeerReply::Status(kRoom_Gone);
    auto it = room->members.find(r.nFrom);
    if (it == room->members.end()) return PeerReply::Status(kRoom_No_Group);
    it->second.delTime = Drive_Now_Sec();
    PeerReply rep;
    rep.body.AddInt(_Tag_Time, it->second.delTime);
    return rep;
}
