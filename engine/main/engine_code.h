// Element codes: 64-bit identifiers with bit fields gate 0-5, code 6-17,
// sub 18-21, number 22-33 (serial = 18-33), type 34-38, server 39-62.
#pragma once

#include <cstdint>
#include <string>

class CTDCode {
public:
    CTDCode() = default;
    explicit CTDCode(uint64_t v) : m_nData(v) {}
    uint64_t GetData() const { return m_nData; }

    uint32_t GetGate() const { return Get(0, 6); }
    uint32_t GetCode() const { return Get(6, 12); }
    uint32_t GetSub() const { return Get(18, 4); }
    uint32_t GetNumber() const { return Get(22, 12); }
    uint32_t GetSerial() const { return Get(18, 16); }
    uint32_t GetType() const { return Get(34, 5); }
    uint32_t GetServer() const { return Get(39, 24); }
    void SetGate(uint64_t v) { Set(0, 6, v); }
    void SetCode(uint64_t v) { Set(6, 12, v); }
    void SetSub(uint64_t v) { Set(18, 4, v); }
    void SetNumber(uint64_t v) { Set(22, 12, v); }
    void SetSerial(uint64_t v) { Set(18, 16, v); }
    void SetType(uint64_t v) { Set(34, 5, v); }
    void SetServer(uint64_t v) { Set(39, 24, v); }

protected:
    uint32_t Get(int shift, int width) const {
        return static_cast<uint32_t>((m_nData >> shift) & ((uint64_t{1} << width) - 1));
    }
    void Set(int shift, int width, uint64_t v) {
        uint64_t mask = ((uint64_t{1} << width) - 1) << shift;
        m_nData = (m_nData & ~mask) | ((v << shift) & mask);
    }
    uint64_t m_nData = 0;
};

// Room layout: room type 18-25, room number 26-33.
class CTDRoomCode : public CTDCode {
public:
    using CTDCode::CTDCode;
    uint32_t GetRoomType() const { return Get(18, 8); }
    uint32_t GetNumber() const { return Get(26, 8); }
    void SetRoomType(uint64_t v) { Set(18, 8, v); }
    void SetNumber(uint64_t v) { Set(26, 8, v); }
};

// Photo layout: index 22-29, kind 30-33.
class CTDPhotoCode : public CTDCode {
public:
    using CTDCode::CTDCode;
    uint32_t GetIndex() const { return Get(22, 8); }
    uint32_t GetKind() const { return Get(30, 4); }
    void SetIndex(uint64_t v) { Set(22, 8, v); }
    void SetKind(uint64_t v) { Set(30, 4, v); }
};

// The 24-bit server field: variant in bits 0-6, server number in 7-23.
class CTDServerCode {
public:
    explicit CTDServerCode(uint32_t v = 0) : m_nData(v) {}
    void SetKind(uint32_t variant) { m_nData = (m_nData & 0xFFFF80u) | (variant & 0x7Fu); }
    uint32_t GetData() const { return m_nData; }

private:
    uint32_t m_nData;
};

// Byte-wise sum (8 lanes) and XOR (4 lanes) of the text; top bits cleared.
uint64_t String_To_Code(const char* text, uint32_t* out31);
// Coordinates in millionths of a degree.
uint64_t Gps_To_Code(uint32_t longitude, uint32_t latitude);
// "+44..." keeps the digits; otherwise 86 goes in front. Any non-digit gives 0.
uint64_t Phone_To_Number(const char* text);
std::string Code_To_String(uint64_t code);
