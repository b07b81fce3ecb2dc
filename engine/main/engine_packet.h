// What the module base needs of a request packet and an answer packet. The
// transport provides the real packet classes (header, check, encryption);
// the plain ones here keep the frame running without it.
#pragma once

#include <cstdint>
#include <vector>

#include "share/drive/drive_tlv.h"

// A request: header fields plus a TLV body (the CDriveTLV part).
class CEngAskPacket : public CDriveTLV {
public:
    static constexpr uint32_t kHeadSize = 56;

    virtual uint32_t Get_Packet_Len() const = 0;  // header + body (+ pad)
    virtual void Set_Ins(uint32_t ins) = 0;
    virtual uint32_t Get_Ins() const = 0;
    virtual void Set_Param(uint32_t param) = 0;
    virtual void Set_Code(uint64_t target) = 0;  // target code
    virtual uint64_t Get_Code() const = 0;
    virtual void Set_From(uint64_t second) = 0;  // second code
    virtual uint64_t Get_From() const = 0;
    virtual void Set_Flags(uint32_t flags) = 0;
    virtual uint32_t Get_Flags() const = 0;
    virtual void Set_Serial(uint32_t serial) = 0;
    virtual void Set_Session_Byte(uint8_t b) = 0;  // header byte 31
    // Check over the header from byte 12 and the plain body, with a 16-byte key.
    virtual void Make_Check(const uint8_t* key16) = 0;
    virtual int Encrypt_Body(const uint8_t* key16) = 0;
    // The whole packet as it goes on the wire.
    virtual const unsigned char* Get_Packet() = 0;
};

class CEngRetPacket : public CDriveTLV {
public:
    static constexpr uint32_t kHeadSize = 24;

    // Takes a received answer (header and body); 0 when it is not one.
    virtual int Set_Packet(const unsigned char* bytes, uint32_t len) = 0;
    virtual int Decrypt_Body(const uint8_t* key16) = 0;
};

// Unprotected stand-ins with the same header layout; used when no transport
// supplies its own packets (and by tests of the frame).
class CEngPlainAsk : public CEngAskPacket {
public:
    CEngPlainAsk();
    void Clear() override;
    uint32_t Get_Packet_Len() const override { return kHeadSize + GetLen(); }
    void Set_Ins(uint32_t v) override { m_nIns = v; }
    uint32_t Get_Ins() const override { return m_nIns; }
    void Set_Param(uint32_t v) override { m_nParam = v; }
    void Set_Code(uint64_t v) override { m_nCode = v; }
    uint64_t Get_Code() const override { return m_nCode; }
    void Set_From(uint64_t v) override { m_nFrom = v; }
    uint64_t Get_From() const override { return m_nFrom; }
    void Set_Flags(uint32_t v) override { m_nFlags = v; }
    uint32_t Get_Flags() const override { return m_nFlags; }
    void Set_Serial(uint32_t v) override { m_nSerial = v; }
    void Set_Session_Byte(uint8_t b) override { m_nSession = b; }
    void Make_Check(const uint8_t*) override { ++m_nChecks; }
    int Encrypt_Body(const uint8_t*) override { return 1; }
    const unsigned char* Get_Packet() override;

    uint32_t m_nIns = 0, m_nParam = 0, m_nFlags = 0, m_nSerial = 0;
    uint64_t m_nCode = 0, m_nFrom = 0;
    uint8_t m_nSession = 0;
    uint32_t m_nChecks = 0;

private:
    std::vector<unsigned char> m_wire;
};

class CEngPlainRet : public CEngRetPacket {
public:
    int Set_Packet(const unsigned char* bytes, uint32_t len) override;
    int Decrypt_Body(const uint8_t*) override { return 1; }
    uint16_t m_nStatus = 0;
    uint32_t m_nSerial = 0;
};
