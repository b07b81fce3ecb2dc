#include "tests/peer/peer_player.h"

#include <cstring>

#include "engine/bridge/TDEngineNames.h"
#include "engine/cate/player/player_record.h"
#include "engine/main/engine_ins.h"

namespace {

constexpr uint16_t kTagSurname = 18, kTagZodiac = 19, kTagHoroscope = 20, kTagRegion = 144,
                   kTagBirthday = 267, kTagGender = 268, kTagSafe = 679, kTagStep = 644;
constexpr uint32_t kKindPersonal = 1;
constexpr uint32_t kSetRegion = 1;
constexpr uint32_t kGetPhone = 4;
constexpr uint32_t kSwitchRecord = 1;
constexpr uint16_t kStatusRefused = 2;
constexpr uint16_t kStatusNoPlayer = 404;

std::string Le(uint64_t v, size_t n) {
    std::string s(n, '\0');
    std::memcpy(s.data(), &v, n);
    return s;
}

}  // namespace

CPeerPlayer::CPeerPlayer(CTestPeer& peer) {
    peer.On(_Ins_Fish_Ins_GetInfo, [this](const PeerRequest& r) { return Get_Info(r); });
    peer.On(_Ins_Fish_Ins_SetInfo, [this](const PeerRequest& r) { return Set_Info(r); });
    peer.On(_Ins_Operator_Ins_Public, [this](const PeerRequest& r) { return Public(r); });
    peer.On(_Ins_Operator_Ins_SetInfo,
            [this](const PeerRequest& r) { return Operator_SetInfo(r); });
    peer.On(_Ins_Operator_Ins_OperatorRole, [this](const PeerRequest& r) { return Roles(r); });
    peer.On(_Ins_Operator_Ins_GetLicense, [this](const PeerRequest& r) { return Licences(r); });
    peer.On(_Ins_Chat_Set_Step, [this](const PeerRequest& r) { return Set_Step(r); });
    peer.On(_Ins_Chat_Get_Step, [this](const PeerRequest& r) { return Get_Step(r); });
    peer.On(_Ins_Chat_Set_Phonebook_AllowByPhone,
            [this](const PeerRequest& r) { return Phone_Switch(r, true); });
    peer.On(_Ins_Chat_Set_Phonebook_Enable,
            [this](const PeerRequest& r) { return Phone_Switch(r, false); });
    peer.On(_Ins_Omen_Ins_Rank, [this](const PeerRequest& r) { return Omen_Rank(r); });
    peer.On(_Ins_Omen_Ins_Up, [this](const PeerRequest& r) { return Omen_Up(r); });
}

void CPeerPlayer::Seed(const std::vector<uint64_t>& accounts) {
    std::lock_guard<std::mutex> g(m_lock);
    uint32_t n = 0;
    for (uint64_t code : accounts) {
        Profile& p = m_players[code];
        ++n;
        p.nBirthday = 19900101 + n;
        p.nGender = 1 + n % 2;
        p.nZodiac = 3 + n;
        p.nHoroscope = 5 + n;
        p.nSurname = 10 + n;
        p.strAccount = "tide" + std::to_string(1000 + n);
        p.nRegister = 1700000000 + n;
        p.nRegion = uint64_t{0x100 + n} << 42;
        p.strPhone = "1380000000" + std::to_string(n);
        p.nRoadToday = 3000 * n;
        // A manager's role at a merchant of the service, without expiry.
        uint64_t merchant = (uint64_t{2} << 34) | (uint64_t{500 + n} << 6);
        std::string role = Le(code, 8) + Le(uint64_t{3} << 16, 4) + std::string(4, '\0') +
                           Le(1700000000, 4) + std::string(4, '\0') + Le(merchant, 8);
        p.roles = {role};
        p.licences = {Le(9000 + n, 8) + Le(uint64_t{1} << 1, 8) + Le(merchant, 8) +
                      std::string(40, '\0')};
    }
}

void CPeerPlayer::Set_Profile(uint64_t code, const Profile& p) {
    std::lock_guard<std::mutex> g(m_lock);
    m_players[code] = p;
}

void CPeerPlayer::Set_Info_Part(uint32_t part, Info_Part fill) {
    std::lock_guard<std::mutex> g(m_lock);
    m_parts[part] = std::move(fill);
}

CPeerPlayer::Profile CPeerPlayer::Get_Profile(uint64_t code) {
    std::lock_guard<std::mutex> g(m_lock);
    return m_players[code];
}

// Anyone may read a player's personal data; only the player may write it.
PeerReply CPeerPlayer::Get_Info(const PeerRequest& r) {
    std::lock_guard<std::mutex> g(m_lock);
    auto it = m_players.find(r.nCode);
    if (it == m_players.end()) return PeerReply::Status(kStatusNoPlayer);
    PeerReply rep;
    if (r.nParam == kKindPersonal) {
        const Profile& p = it->second;
        uint64_t word = (p.nGender & 3) | (p.nZodiac & 15) << 2 | (p.nHoroscope & 15) << 6 |
                        uint64_t{p.nSurname & 0xFFFF} << 10;
        std::string v = Le(p.nBirthday, 4) + Le(word, 8) + std::string(76, '\0');
        rep.body.AddTLV(_Tag_Data, v.data(), static_cast<uint32_t>(v.size()));
    }
    return rep;
}

PeerReply CPeerPlayer::Set_Info(const PeerRequest& r) {
    if (!r.bCheckOk) return PeerReply::Status(kStatusSessionTaken);
    CDriveTLV b(r.body);
    std::lock_guard<std::mutex> g(m_lock);
    Profile& p = m_players[r.nFrom];
    if (b.SeekTLV(kTagBirthday)) p.nBirthday = b.SeekInt(kTagBirthday);
    if (b.SeekTLV(kTagGender)) p.nGender = b.SeekChar(kTagGender);
    if (b.SeekTLV(kTagZodiac)) p.nZodiac = b.SeekChar(kTagZodiac);
    if (b.SeekTLV(kTagHoroscope)) p.nHoroscope = b.SeekChar(kTagHoroscope);
    if (b.SeekTLV(kTagSurname)) p.nSurname = b.SeekShort(kTagSurname);
    return PeerReply{};
}

PeerReply CPeerPlayer::Public(const PeerRequest& r) {
    std::lock_guard<std::mutex> g(m_lock);
    auto it = m_players.find(r.nCode);
    if (it == m_players.end()) return PeerReply::Status(kStatusNoPlayer);
    PeerReply rep;
    rep.body.AddString(_Tag_Name, it->second.strAccount.c_str());
    rep.body.AddInt(_Tag_Time, it->second.nRegister);
    rep.body.AddLargeInt(kTagRegion, it->second.nRegion);
    return rep;
}

PeerReply CPeerPlayer::Operator_SetInfo(const PeerRequest& r) {
    if (!r.bCheckOk) return PeerReply::Status(kStatusSessionTaken);
    CDriveTLV b(r.body);
    std::lock_guard<std::mutex> g(m_lock);
    Profile& p = m_players[r.nFrom];
    PeerReply rep;
    if (r.nParam == kSetRegion)
        p.nRegion = b.SeekLargeInt(kTagRegion);
    else if (r.nParam == kGetPhone && !p.strPhone.empty())
        rep.body.AddString(_Tag_Phone, p.strPhone.c_str());
    return rep;
}

PeerReply CPeerPlayer::Roles(const PeerRequest& r) {
    if (!r.bCheckOk) return PeerReply::Status(kStatusSessionTaken);
    std::lock_guard<std::mutex> g(m_lock);
    PeerReply rep;
    for (const std::string& role : m_players[r.nFrom].roles)
        rep.body.AddTLV(_Tag_Data, role.data(), static_cast<uint32_t>(role.size()));
    return rep;
}

PeerReply CPeerPlayer::Licences(const PeerRequest& r) {
    if (!r.bCheckOk) return PeerReply::Status(kStatusSessionTaken);
    std::lock_guard<std::mutex> g(m_lock);
    PeerReply rep;
    for (const std::string& l : m_players[r.nFrom].licences)
        rep.body.AddTLV(_Tag_Data, l.data(), static_cast<uint32_t>(l.size()));
    return rep;
}

PeerReply CPeerPlayer::Set_Step(const PeerRequest& r) {
    if (!r.bCheckOk) return PeerReply::Status(kStatusSessionTaken);
    // The switches are the user's own.
    if (r.nCode != r.nFrom) return PeerReply::Status(kStatusRefused);
    CDriveTLV b(r.body);
    std::lock_guard<std::mutex> g(m_lock);
    Profile& p = m_players[r.nFrom];
    if (r.nParam == kSafeParam) {
        if (!b.SeekTLV(kTagSafe)) return PeerReply::Status(kStatusRefused);
        p.bSafe = b.SeekChar(kTagSafe) & 1;
        return PeerReply{};
    }
    for (const Player_Step_Switch& sw : kPlayerSwitches) {
        if (sw.nKind != r.nParam || !b.SeekTLV(sw.nSet)) continue;
        uint32_t w;
        std::memcpy(&w, p.step.data() + sw.nAt, 4);
        w = (w & ~(1u << sw.nBit)) | ((b.SeekChar(sw.nSet) & 1u) << sw.nBit);
        std::memcpy(p.step.data() + sw.nAt, &w, 4);
    }
    return PeerReply{};
}

PeerReply CPeerPlayer::Get_Step(const PeerRequest& r) {
    if (!r.bCheckOk) return PeerReply::Status(kStatusSessionTaken);
    if (r.nCode != r.nFrom) return PeerReply::Status(kStatusRefused);
    std::lock_guard<std::mutex> g(m_lock);
    Profile& p = m_players[r.nFrom];
    PeerReply rep;
    if (r.nParam & kSwitchRecord) {
        rep.body.AddTLV(kTagStep, p.step.data(), static_cast<uint32_t>(p.step.size()));
        rep.body.AddChar(kTagSafe, p.bSafe);
    }
    for (const auto& [part, fill] : m_parts)
        if ((r.nParam & part) && fill) fill(r.nFrom, rep.body);
    return rep;
}

PeerReply CPeerPlayer::Phone_Switch(const PeerRequest& r, bool allowByPhone) {
    if (!r.bCheckOk) return PeerReply::Status(kStatusSessionTaken);
    CDriveTLV b(r.body);
    if (!b.SeekTLV(_Tag_Flag)) return PeerReply::Status(kStatusRefused);
    std::lock_guard<std::mutex> g(m_lock);
    Profile& p = m_players[r.nFrom];
    (allowByPhone ? p.bAllowByPhone : p.bPhoneBook) = b.SeekChar(_Tag_Flag) & 1;
    return PeerReply{};
}

// Anyone may see a player's omen ranking; entry 0's today value is the walking count.
PeerReply CPeerPlayer::Omen_Rank(const PeerRequest& r) {
    std::lock_guard<std::mutex> g(m_lock);
    auto it = m_players.find(r.nCode);
    if (it == m_players.end()) return PeerReply::Status(kStatusNoPlayer);
    std::string block(376, '\0');
    std::memcpy(block.data(), &r.nCode, 8);
    std::memcpy(block.data() + 16, &it->second.nRoadToday, 4);
    std::memcpy(block.data() + 24, &it->second.nLikes, 4);
    PeerReply rep;
    rep.body.AddTLV(_Tag_Data, block.data(), static_cast<uint32_t>(block.size()));
    return rep;
}

PeerReply CPeerPlayer::Omen_Up(const PeerRequest& r) {
    if (!r.bCheckOk) return PeerReply::Status(kStatusSessionTaken);
    CDriveTLV b(r.body);
    uint64_t liked = b.SeekLargeInt(_Tag_Friend);
    // A player does not like their own place.
    if (liked == r.nFrom) return PeerReply::Status(kStatusRefused);
    std::lock_guard<std::mutex> g(m_lock);
    auto it = m_players.find(liked);
    if (it == m_players.end()) return PeerReply::Status(kStatusNoPlayer);
    ++it->second.nLikes;
    return PeerReply{};
}
