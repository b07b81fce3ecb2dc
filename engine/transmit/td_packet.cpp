#include "engine/transmit/td_packet.h"

#include <cstring>

#include "share/drive/drive_crypto.h"
#include "share/drive/drive_mem.h"

namespace {

// The two packet classes differ only in header size, magic and where the
// length word sits; this carries what they share.
struct Shape {
    uint32_t head;
    uint32_t magic;
    uint32_t lenAt;
};
constexpr Shape kAsk{TD_ASK_HEAD, TD_ASK_MAGIC, 24};
constexpr Shape kRet{TD_RET_HEAD, TD_RET_MAGIC, 20};

// Owned buffers keep 15 spare bytes so padding to whole blocks always fits.
unsigned char* NewPacket(const Shape& s, int32_t& cap) {
    auto* p = static_cast<unsigned char*>(Drive_Calloc(s.head + 15));
    if (p) TD_Put16(p, static_cast<uint16_t>(s.magic));
    cap = p ? static_cast<int32_t>(s.head) : 0;
    return p;
}

int GrowPacket(const Shape& s, unsigned char*& p, int32_t& cap, bool attached, unsigned n) {
    if (n > TD_PACKET_MAX) return 0;
    if (cap >= 0 && static_cast<unsigned>(cap) >= n) return 1;
    if (attached) return 0;
    auto* q = static_cast<unsigned char*>(Drive_Realloc(p, size_t(cap) + 15, size_t(n) + 15));
    if (!q) return 0;
    p = q;
    cap = static_cast<int32_t>(n);
    return 1;
}

uint32_t BodyLen(const Shape& s, const unsigned char* p) {
    return TD_Get32(p + s.lenAt) >> 4;
}
uint32_t Pad(const Shape& s, const unsigned char* p) {
    return TD_Get32(p + s.lenAt) & 15;
}

}  // namespace

#define TD_PACKET_COMMON(Class, S)                                                          \
    void Class::SetBodyLen(uint32_t len) {                                                  \
        TD_Put32(m_pPacket + S.lenAt, (len << 4) | Pad(S, m_pPacket));                      \
    }                                                                                       \
    void Class::Reattach() {                                                                \
        uint32_t room = static_cast<uint32_t>(m_nPacketCap) - S.head;                       \
        uint32_t len = BodyLen(S, m_pPacket);                                               \
        if (len > room) len = room;                                                         \
        Attach(m_pPacket + S.head, room, len);                                              \
    }                                                                                       \
    Class::Class(unsigned char* buffer, int length) {                                       \
        if (buffer && length >= static_cast<int>(S.head)) {                                 \
            m_pPacket = buffer;                                                             \
            m_nPacketCap = length;                                                          \
            m_bAttached = true;                                                             \
        } else {                                                                            \
            m_pPacket = NewPacket(S, m_nPacketCap);                                         \
        }                                                                                   \
        if (m_pPacket) Reattach();                                                          \
    }                                                                                       \
    Class::~Class() {                                                                       \
        Attach(nullptr, 0, 0);                                                              \
        if (!m_bAttached) Drive_Free(m_pPacket);                                            \
    }                                                                                       \
    int Class::Reserve(unsigned n) {                                                        \
        if (!m_pPacket) return 0;                                                           \
        if (n <= TD_PACKET_MAX && static_cast<unsigned>(m_nPacketCap) >= n) return 1;       \
        unsigned char* p = m_pPacket;                                                       \
        Attach(nullptr, 0, 0);                                                              \
        int ok = GrowPacket(S, p, m_nPacketCap, m_bAttached, n);                            \
        m_pPacket = p;                                                                      \
        Reattach();                                                                         \
        return ok;                                                                          \
    }                                                                                       \
    void Class::Clear() {                                                                   \
        if (!m_pPacket) return;                                                             \
        CDriveTLV::Clear();                                                                 \
        std::memset(m_pPacket, 0, S.head);                                                  \
        TD_Put16(m_pPacket, static_cast<uint16_t>(S.magic));                                \
    }                                                                                       \
    int Class::SetData(const void* data, unsigned len) {                                    \
        if (!m_pPacket) return 0;                                                           \
        if (len == 0) return 1;                                                             \
        if (!data) return 0;                                                                \
        uint64_t need = uint64_t(S.head) + BodyLen(S, m_pPacket) + Pad(S, m_pPacket) + len; \
        if (need > TD_PACKET_MAX || !Reserve(static_cast<unsigned>(need))) return 0;        \
        uint32_t body = BodyLen(S, m_pPacket);                                              \
        std::memmove(m_pPacket + S.head + body, data, len);                                 \
        SetBodyLen(body + len);                                                             \
        Reattach();                                                                         \
        return 1;                                                                           \
    }                                                                                       \
    int Class::Assign(const CDriveTLV& other) {                                             \
        return SetData(other.GetBuf(), other.GetLen());                                     \
    }                                                                                       \
    int Class::AddTLV(unsigned short tag, const void* value, unsigned len) {                \
        if (!m_pPacket || !value || len == 0) return 0;                                     \
        uint64_t need =                                                                     \
            uint64_t(S.head) + BodyLen(S, m_pPacket) + CDriveTLV::Get_TLV_Size(len) + 8;    \
        if (need > TD_PACKET_MAX) return 0;                                                 \
        if (!Reserve(static_cast<unsigned>(need))) return 0;                                \
        if (!CDriveTLV::AddTLV(tag, value, len)) return 0;                                  \
        SetBodyLen(GetLen());                                                               \
        return 1;                                                                           \
    }                                                                                       \
    int Class::DeleteTag(unsigned short tag) {                                              \
        CDriveTLV::DeleteTag(tag);                                                          \
        if (m_pPacket) SetBodyLen(GetLen());                                                \
        return 1;                                                                           \
    }

TD_PACKET_COMMON(CTDAsk, kAsk)
TD_PACKET_COMMON(CTDRet, kRet)

namespace {

int EncryptBody(const Shape& s, unsigned char* p, int32_t cap, bool attached,
                const unsigned char key[16], CTDCrypto* crypto) {
    uint32_t body = BodyLen(s, p);
    uint32_t pad = (16 - body % 16) % 16;
    // An owned buffer always has the 15 spare bytes; an attached one may not.
    uint64_t room = uint64_t(cap) + (attached ? 0 : 15);
    if (uint64_t(s.head) + body + pad > room) return 0;
    TD_Put32(p + s.lenAt, (body << 4) | pad);
    crypto->Encrypt(p + s.head, p + s.head, body + pad, key);
    return 1;
}

}  // namespace

int CTDAsk::Make_Check(const unsigned char key[16], CTDCrypto* crypto) {
    crypto->Make_Check(m_pPacket + 12, Get_Packet_Len() - 12, key, m_pPacket + 4);
    return 1;
}

int CTDAsk::Encrypt_Body(const unsigned char key[16], CTDCrypto* crypto) {
    return EncryptBody(kAsk, m_pPacket, m_nPacketCap, m_bAttached, key, crypto);
}

int CTDRet::Encrypt_Body(const unsigned char key[16], CTDCrypto* crypto) {
    return EncryptBody(kRet, m_pPacket, m_nPacketCap, m_bAttached, key, crypto);
}

uint64_t CTDRet::Get_Packet_Len(const void* raw) {
    uint32_t w = TD_Get32(static_cast<const uint8_t*>(raw) + 20);
    return uint64_t(TD_RET_HEAD) + (w >> 4) + (w & 15);
}

bool CTDRet::Is_Answer(const void* raw, uint64_t len) {
    return raw && len >= TD_RET_HEAD && TD_Get16(raw) == TD_RET_MAGIC && Get_Packet_Len(raw) == len;
}

int CTDRet::Set_Packet(const unsigned char* bytes, uint32_t len) {
    Clear();
    if (!Is_Answer(bytes, len) || len > TD_PACKET_MAX) return 0;
    if (!Reserve(static_cast<unsigned>(len))) return 0;
    std::memcpy(m_pPacket, bytes, len);
    Reattach();
    return 1;
}

int CTDRet::Decrypt_Body(const unsigned char key[16], CTDCrypto* crypto) {
    uint32_t span = Get_Body_Len() + Get_Pad();
    if (span % 16 != 0) return 0;
    crypto->Decrypt(m_pPacket + TD_RET_HEAD, m_pPacket + TD_RET_HEAD, span, key);
    TD_Put32(m_pPacket + 20, Get_Body_Len() << 4);
    return 1;
}
