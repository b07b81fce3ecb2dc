#include "tests/peer/peer_photo.h"

#include <cstring>

#include "engine/bridge/TDEngineNames.h"
#include "engine/main/engine_code.h"
#include "engine/main/engine_ins.h"
#include "platform/graphics/context.h"
#include "platform/graphics/image.h"

namespace {

constexpr uint64_t kElementBits = 0x7FFFFF800003FFFFull;
constexpr uint16_t kHeadType = 496;
constexpr uint16_t kTagRecord = 1796;
constexpr int kSides[3] = {48, 96, 160};
const uint16_t kSizeTags[3] = {_Tag_Thumb, _Tag_Media, _Tag_Raw};

uint64_t Avatar_Code(uint64_t element) {
    CTDPhotoCode c(element & kElementBits);
    c.SetIndex(1);
    c.SetType(30);
    return c.GetData();
}

std::vector<uint8_t> With_Head(const std::vector<uint8_t>& bytes, bool original) {
    std::vector<uint8_t> v(8 + bytes.size(), 0);
    std::memcpy(v.data(), &kHeadType, 2);
    v[3] = original ? 1 : 0;
    auto n = static_cast<uint32_t>(bytes.size());
    std::memcpy(v.data() + 4, &n, 4);
    std::memcpy(v.data() + 8, bytes.data(), bytes.size());
    return v;
}

}  // namespace

CPeerPhoto::CPeerPhoto(CTestPeer& peer) {
    peer.On(_Ins_Photo_Get_System, [this](const PeerRequest& r) { return Get_System(r); });
    peer.On(_Ins_Photo_Set_System, [this](const PeerRequest& r) { return Set_System(r); });
    peer.On(_Ins_Photo_Set_Del, [this](const PeerRequest& r) { return Set_Del(r); });
}

std::vector<uint8_t> CPeerPhoto::Drawn_Picture(uint64_t seed, int side) {
    pf::UIGraphicsImageContext ctx({double(side), double(side)}, true, 1);
    auto& g = ctx.context();
    g.setFillColor(pf::UIColor(1, 1, 1));
    g.fillRect({{0, 0}, {double(side), double(side)}});
    uint64_t h = seed * 0x9E3779B97F4A7C15ull;
    g.setFillColor(pf::UIColor(0.2 + 0.6 * ((h >> 8) & 0xFF) / 255.0,
                               0.2 + 0.6 * ((h >> 24) & 0xFF) / 255.0,
                               0.2 + 0.6 * ((h >> 40) & 0xFF) / 255.0));
    g.fillEllipseInRect({{side * 0.1, side * 0.1}, {side * 0.8, side * 0.8}});
    auto img = ctx.image();
    return img ? img->pngData() : std::vector<uint8_t>{};
}

uint64_t CPeerPhoto::Avatar_Photo_Code(uint64_t account) {
    return Avatar_Code(account);
}

void CPeerPhoto::Set_Name_Sink(std::function<void(uint64_t, const std::string&)> sink) {
    std::lock_guard<std::mutex> g(m_lock);
    m_nameSink = std::move(sink);
}

void CPeerPhoto::Seed(const std::vector<uint64_t>& accounts) {
    std::lock_guard<std::mutex> g(m_lock);
    for (uint64_t code : accounts) {
        Element& e = m_photos[Avatar_Code(code)];
        for (int i = 0; i < 3; ++i)
            if (e.sizes[i].empty()) e.sizes[i] = Drawn_Picture(code, kSides[i]);
    }
}

void CPeerPhoto::Set_Start_Photo(uint64_t issuer) {
    std::lock_guard<std::mutex> g(m_lock);
    // Kept by element: the client names its slot and picture key, the advert is the same.
    Element& e = m_photos[issuer & kElementBits];
    for (int i = 0; i < 3; ++i) e.sizes[i] = Drawn_Picture(issuer ^ 0xAD, kSides[i] * 2);
    e.mark = 1;
}

std::vector<uint8_t> CPeerPhoto::Picture(uint64_t photoCode, int slot) {
    std::lock_guard<std::mutex> g(m_lock);
    auto it = m_photos.find(photoCode);
    if (it == m_photos.end() || slot < 0 || slot > 2) return {};
    return it->second.sizes[slot];
}

PeerReply CPeerPhoto::Get_System(const PeerRequest& r) {
    CDriveTLV body(r.body);
    bool start = body.SeekTLV(_Tag_Time) != 0;
    std::lock_guard<std::mutex> g(m_lock);
    auto it = m_photos.find(r.nCode);
    if (start) {
        it = m_photos.find(r.nCode & kElementBits);
        if (it == m_photos.end()) it = m_photos.find(0);
    }
    PeerReply rep;
    unsigned char record[64] = {};
    std::memcpy(record, &r.nCode, 8);
    rep.body.AddTLV(kTagRecord, record, sizeof record);
    if (start) rep.body.AddInt(_Tag_Time, it == m_photos.end() ? 0 : it->second.mark);
    if (it == m_photos.end()) return rep;
    const Element& e = it->second;
    for (int i = 0; i < 3; ++i)
        if (body.SeekChar(kSizeTags[i]) && !e.sizes[i].empty()) {
            auto v = With_Head(e.sizes[i], i == 2);
            rep.body.AddTLV(kSizeTags[i], v.data(), static_cast<uint32_t>(v.size()));
        }
    if (body.SeekChar(_Tag_Text)) {
        if (!e.name.empty()) rep.body.AddString(_Tag_NickName, e.name.c_str());
        if (!e.sign.empty()) rep.body.AddString(_Tag_Sign, e.sign.c_str());
    }
    return rep;
}

PeerReply CPeerPhoto::Set_System(const PeerRequest& r) {
    // Only the session's own account may change pictures.
    if (!r.bCheckOk) return PeerReply::Status(kStatusSessionTaken);
    CDriveTLV body(r.body);
    std::function<void(uint64_t, const std::string&)> sink;
    std::string named;
    {
        std::lock_guard<std::mutex> g(m_lock);
        Element& e = m_photos[r.nCode];
        for (int i = 0; i < 3; ++i) {
            uint32_t len = 0;
            const unsigned char* v = body.SeekData(kSizeTags[i], &len);
            // The value is the picture behind its 8-byte head.
            if (v && len > 8) e.sizes[i].assign(v + 8, v + len);
        }
        if (body.SeekTLV(_Tag_NickName)) {
            e.name = body.SeekString(_Tag_NickName);
            named = e.name;
            sink = m_nameSink;
        }
        if (body.SeekTLV(_Tag_Sign)) e.sign = body.SeekString(_Tag_Sign);
    }
    if (sink && !named.empty()) sink(r.nCode, named);
    PeerReply rep;
    rep.body.AddLargeInt(_Tag_Upload, r.nCode);
    return rep;
}

PeerReply CPeerPhoto::Set_Del(const PeerRequest& r) {
    if (!r.bCheckOk) return PeerReply::Status(kStatusSessionTaken);
    std::lock_guard<std::mutex> g(m_lock);
    m_photos.erase(r.nCode);
    return PeerReply{};
}
