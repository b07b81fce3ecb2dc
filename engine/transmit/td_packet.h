// Request (CTDAsk, 56-byte header) and answer (CTDRet, 24-byte header)
// packets: a header in front of a TLV body whose length word the classes keep
// in step with every body change. Integers are little-endian.
#pragma once

#include <cstdint>

#include "engine/main/engine_packet.h"
#include "share/drive/drive_bytes.h"
#include "share/drive/drive_crypto.h"
#include "share/drive/drive_tlv.h"

enum : uint32_t {
    TD_ASK_MAGIC = 0xAA56,
    TD_RET_MAGIC = 0x55AB,
    TD_ASK_HEAD = 56,
    TD_RET_HEAD = 24,
    TD_PACKET_MAX = 0x1000000,
    TD_FLAG_TCP = 1u << 5,
    TD_INS_RET_ENCRYPTED = 1u << 21,
    TD_INS_ASK_ENCRYPTED = 1u << 22,
};

// The request class (kind & 7) chooses the key slot: 3 and 4 slot A, 1 slot B, others none.
inline uint32_t TD_Ins_Class(uint32_t ins) {
    return (ins >> 24) & 7;
}

class CTDAsk : public CEngAskPacket {
public:
    // With a buffer the packet lives in it (attached, never grown or freed);
    // without, a new empty owned packet.
    explicit CTDAsk(unsigned char* buffer = nullptr, int length = 0);
    ~CTDAsk() override;
    CTDAsk(const CTDAsk&) = delete;
    CTDAsk& operator=(const CTDAsk&) = delete;

    int Assign(const CDriveTLV& other) override;
    int SetData(const void* data, unsigned len) override;
    void Clear() override;
    int Reserve(unsigned n) override;
    int AddTLV(unsigned short tag, const void* value, unsigned len) override;
    int DeleteTag(unsigned short tag) override;

    void Set_Ins(uint32_t ins) override { TD_Put32(m_pPacket + 16, ins); }
    void Set_Param(uint32_t param) override { TD_Put32(m_pPacket + 32, param); }
    void Set_From(uint64_t code) override { TD_Put64(m_pPacket + 40, code); }
    void Set_Code(uint64_t code) override { TD_Put64(m_pPacket + 48, code); }
    void Set_Flags(uint32_t flags) override { TD_Put32(m_pPacket + 12, flags); }
    void Set_Serial(uint32_t serial) override { TD_Put32(m_pPacket + 20, serial); }
    void Set_Session_Byte(uint8_t b) override { m_pPacket[31] = b; }

    uint32_t Get_Ins() const override { return TD_Get32(m_pPacket + 16); }
    uint32_t Get_Param() const { return TD_Get32(m_pPacket + 32); }
    uint64_t Get_From() const override { return TD_Get64(m_pPacket + 40); }
    uint64_t Get_Code() const override { return TD_Get64(m_pPacket + 48); }
    uint32_t Get_Flags() const override { return TD_Get32(m_pPacket + 12); }
    uint32_t Get_Serial() const { return TD_Get32(m_pPacket + 20); }
    uint32_t Get_Body_Len() const { return TD_Get32(m_pPacket + 24) >> 4; }
    uint32_t Get_Pad() const { return TD_Get32(m_pPacket + 24) & 15; }

    uint32_t Get_Packet_Len() const override { return TD_ASK_HEAD + Get_Body_Len() + Get_Pad(); }
    const unsigned char* Get_Packet() const { return m_pPacket; }
    const unsigned char* Get_Packet() override { return m_pPacket; }
    // The header for writing (the check goes in bytes 4-11).
    unsigned char* Packet_Bytes() { return m_pPacket; }

    // With the packet's own cipher object.
    void Make_Check(const uint8_t* key16) override { Make_Check(key16, &m_crypto); }
    int Encrypt_Body(const uint8_t* key16) override { return Encrypt_Body(key16, &m_crypto); }
    // Check over bytes 12..end into bytes 4-11. Returns 1.
    int Make_Check(const unsigned char key[16], CTDCrypto* crypto);
    using CEngAskPacket::Make_Check;
    // Pads the body to whole blocks and encrypts it in place. Returns 1 (0 when
    // an attached buffer has no room for the pad).
    int Encrypt_Body(const unsigned char key[16], CTDCrypto* crypto);

private:
    void SetBodyLen(uint32_t len);
    void Reattach();

    int32_t m_nPacketCap = 0;
    bool m_bAttached = false;
    unsigned char* m_pPacket = nullptr;
    CTDCrypto m_crypto;
};

class CTDRet : public CEngRetPacket {
public:
    explicit CTDRet(unsigned char* buffer = nullptr, int length = 0);
    ~CTDRet() override;
    CTDRet(const CTDRet&) = delete;
    CTDRet& operator=(const CTDRet&) = delete;

    int Assign(const CDriveTLV& other) override;
    int SetData(const void* data, unsigned len) override;
    void Clear() override;
    int Reserve(unsigned n) override;
    int AddTLV(unsigned short tag, const void* value, unsigned len) override;
    int DeleteTag(unsigned short tag) override;

    uint16_t Get_Status() const { return TD_Get16(m_pPacket + 12); }
    uint32_t Get_Serial() const { return TD_Get32(m_pPacket + 16); }
    void Set_Status(uint16_t status) { TD_Put16(m_pPacket + 12, status); }
    void Set_Serial(uint32_t serial) { TD_Put32(m_pPacket + 16, serial); }
    uint32_t Get_Body_Len() const { return TD_Get32(m_pPacket + 20) >> 4; }
    uint32_t Get_Pad() const { return TD_Get32(m_pPacket + 20) & 15; }
    uint32_t Get_Packet_Len() const { return TD_RET_HEAD + Get_Body_Len() + Get_Pad(); }
    const unsigned char* Get_Packet() const { return m_pPacket; }
    unsigned char* Packet_Bytes() { return m_pPacket; }

    // Total size that the header of received bytes announces. REQUIRES: 24 readable bytes.
    static uint64_t Get_Packet_Len(const void* raw);
    // Whether `len` received bytes are one whole answer: magic, at least 24 bytes, size as
    // announced.
    static bool Is_Answer(const void* raw, uint64_t len);

    // Copies one received answer. 0 (packet left cleared) unless Is_Answer(bytes, len).
    int Set_Packet(const unsigned char* bytes, uint32_t len) override;
    // 0, changing nothing, when body + pad is not whole blocks; else decrypts and clears the pad.
    int Decrypt_Body(const unsigned char key[16], CTDCrypto* crypto);
    int Decrypt_Body(const uint8_t* key16) override { return Decrypt_Body(key16, &m_crypto); }
    // Server side: pads and encrypts the body (the answer of an encrypted-answer request).
    int Encrypt_Body(const unsigned char key[16], CTDCrypto* crypto);

private:
    void SetBodyLen(uint32_t len);
    void Reattach();

    int32_t m_nPacketCap = 0;
    bool m_bAttached = false;
    unsigned char* m_pPacket = nullptr;
    CTDCrypto m_crypto;
};
