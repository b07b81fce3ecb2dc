#include "tests/peer/peer_honor.h"

#include <cstring>

#include "engine/bridge/TDEngineNames.h"
#include "engine/main/engine_ins.h"

namespace {

constexpr uint16_t kTag_Holder = 58, kTag_Md5 = 34319;
constexpr uint16_t kStatus_Liked = 522, kStatus_Gone = 523, kStatus_Bad = 91;
constexpr size_t kCertificate = 64, kTemplateSize = 192, kRecordTag = 32;

uint64_t Peer_Honor_Code(const std::vector<uint8_t>& rec) {
    uint64_t v;
    std::memcpy(&v, rec.data(), 8);
    return v;
}

}  // namespace

CPeerHonor::CPeerHonor(CTestPeer& peer) {
    peer.On(_Ins_Annual_Honor_GetBook, [this](const PeerRequest& r) { return Templates(r); });
    peer.On(_Ins_Annual_Honor_Public, [this](const PeerRequest& r) { return Public(r); });
    peer.On(_Ins_Annual_Honor_Send, [this](const PeerRequest& r) { return Award(r); });
    peer.On(_Ins_Annual_Honor_Message, [this](const PeerRequest& r) { return Message(r); });
    for (uint32_t ins :
         {_Ins_Annual_Honor_Setup, _Ins_Annual_Honor_RoleSetup, _Ins_Annual_Honor_Book,
          _Ins_Annual_Honor_RoleBook, _Ins_Annual_Honor_BindBook, _Ins_Annual_Honor_Fish,
          _Ins_Annual_Honor_BookVIP, _Ins_Annual_Honor_BookMember, _Ins_Annual_Honor_SortHonor})
        peer.On(ins, [](const PeerRequest&) { return PeerReply{}; });
}

std::vector<uint8_t> CPeerHonor::Template(uint64_t code, const std::string& title) {
    std::vector<uint8_t> t(kTemplateSize, 0);
    std::memcpy(t.data(), &code, 8);
    std::memcpy(t.data() + 32, title.data(), std::min<size_t>(title.size(), 63));
    return t;
}

uint64_t CPeerHonor::Award_Locked(uint64_t issuer, uint64_t templ, uint64_t to) {
    uint64_t code = (templ << 16) | m_nNext++;
    uint32_t created = ++m_nTime;
    std::vector<uint8_t> got(kCertificate, 0);
    std::memcpy(got.data(), &code, 8);
    std::memcpy(got.data() + 16, &created, 4);
    std::memcpy(got.data() + 24, &issuer, 8);
    m_received[to].push_back(got);
    std::vector<uint8_t> given(kCertificate, 0);
    std::memcpy(given.data(), &to, 8);
    std::memcpy(given.data() + 16, &code, 8);
    std::memcpy(given.data() + 28, &created, 4);
    m_issued[issuer].push_back(given);
    return code;
}

void CPeerHonor::Seed(const std::vector<uint64_t>& accounts) {
    std::lock_guard<std::mutex> g(m_lock);
    for (uint64_t holder : accounts) {
        uint64_t first = m_nNext++, second = m_nNext++;
        m_templates[holder] = {Template(first, "年度钓王"), Template(second, "优秀会员")};
        Award_Locked(holder, first, holder);
    }
}

std::vector<uint64_t> CPeerHonor::Received(uint64_t holder) {
    std::lock_guard<std::mutex> g(m_lock);
    std::vector<uint64_t> out;
    for (auto& rec : m_received[holder]) out.push_back(Peer_Honor_Code(rec));
    return out;
}

std::vector<CDriveTLV> CPeerHonor::Messages() {
    std::lock_guard<std::mutex> g(m_lock);
    return m_messages;
}

PeerReply CPeerHonor::Templates(const PeerRequest& r) {
    std::lock_guard<std::mutex> g(m_lock);
    CDriveTLV body(r.body);
    uint64_t code = body.SeekLargeInt(_Tag_Code);
    PeerReply rep;
    for (auto& t : m_templates[r.nCode])
        if (!code || Peer_Honor_Code(t) == code)
            rep.body.AddTLV(_Tag_Data, t.data(), static_cast<uint32_t>(t.size()));
    rep.body.AddInt(_Tag_Time, m_nTime);
    return rep;
}

PeerReply CPeerHonor::Public(const PeerRequest& r) {
    std::lock_guard<std::mutex> g(m_lock);
    CDriveTLV body(r.body);
    PeerReply rep;
    uint64_t holder = r.nCode;
    if (r.nParam == 0 || r.nParam == 2) {
        uint32_t since = body.SeekInt(_Tag_Time);
        auto& list = r.nParam == 0 ? m_received[holder] : m_issued[holder];
        for (auto& rec : list) {
            uint32_t created;
            std::memcpy(&created, rec.data() + (r.nParam == 0 ? 16 : 28), 4);
            if (created > since)
                rep.body.AddTLV(_Tag_Data, rec.data(), static_cast<uint32_t>(rec.size()));
        }
        rep.body.AddInt(_Tag_Time, m_nTime);
        return rep;
    }
    if (r.nParam == 3) {
        uint64_t code = body.SeekLargeInt(_Tag_Code);
        for (auto& rec : m_received[holder]) {
            if (Peer_Honor_Code(rec) != code) continue;
            uint32_t created;
            std::memcpy(&created, rec.data() + 16, 4);
            if (!m_likes.insert({r.nFrom, code}).second) {
                rep.nStatus = kStatus_Liked;
                rep.body.AddInt(_Tag_Time, created);
                return rep;
            }
            rep.body.AddInt(_Tag_Fish, kLikeFish);
            return rep;
        }
        return PeerReply::Status(kStatus_Gone);
    }
    return rep;
}

PeerReply CPeerHonor::Award(const PeerRequest& r) {
    std::lock_guard<std::mutex> g(m_lock);
    CDriveTLV body(r.body);
    uint64_t issuer = body.SeekLargeInt(kTag_Holder);
    uint64_t templ = body.SeekLargeInt(_Tag_Code);
    bool known = false;
    for (auto& t : m_templates[issuer]) known = known || Peer_Honor_Code(t) == templ;
    if (!known || issuer != r.nFrom) return PeerReply::Status(kStatus_Bad);
    uint32_t len = 0;
    const unsigned char* to = body.SeekData(_Tag_Taker, &len);
    for (uint32_t i = 0; to && i + 8 <= len; i += 8) {
        uint64_t code;
        std::memcpy(&code, to + i, 8);
        Award_Locked(issuer, templ, code);
    }
    return {};
}

// A message must name each picture by its media record and MD5, and count them.
PeerReply CPeerHonor::Message(const PeerRequest& r) {
    CDriveTLV command(r.body);
    uint32_t len = 0;
    const unsigned char* v = command.SeekData(_Tag_Data, &len);
    if (!v) return PeerReply::Status(kStatus_Bad);
    CDriveTLV body(v, static_cast<int>(len));
    uint32_t items = 0;
    for (int ok = body.SeekTLV(_Tag_Msg_Media); ok; ok = body.NextTLV(), ++items) {
        CDriveTLV item(body.GetValue(), static_cast<int>(body.GetTagLen()));
        uint32_t n = 0;
        if (!item.SeekData(_Tag_Msg_Media, &n) || n != kRecordTag ||
            std::strlen(item.SeekString(kTag_Md5)) != 32)
            return PeerReply::Status(kStatus_Bad);
    }
    if (body.SeekInt(_Tag_Count) != items) return PeerReply::Status(kStatus_Bad);
    std::lock_guard<std::mutex> g(m_lock);
    m_messages.push_back(body);
    return {};
}
