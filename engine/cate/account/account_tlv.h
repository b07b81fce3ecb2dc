// Small readers and writers the account module's request builders and answer
// steps share: fixed-width fields cut or zero-filled from TLV values, and the
// copying of command tags into a request body.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "share/drive/drive_bytes.h"
#include "share/drive/drive_tlv.h"

// The value of the first element of `tag` copied into an n-byte field: cut when
// longer, zero-filled when shorter. False (field all zero) when the tag is absent.
inline bool Acct_Field(CDriveTLV& t, uint16_t tag, void* out, uint32_t n) {
    std::memset(out, 0, n);
    if (!t.SeekTLV(tag)) return false;
    uint32_t len = 0;
    const unsigned char* v = t.GetData(&len);
    if (v && len) std::memcpy(out, v, len < n ? len : n);
    return true;
}

// The value of the first element of `tag` when it has one; null otherwise.
inline const unsigned char* Acct_Value(CDriveTLV& t, uint16_t tag, uint32_t* len) {
    *len = 0;
    const unsigned char* v = t.SeekData(tag, len);
    return v && *len ? v : nullptr;
}

inline bool Acct_Has(CDriveTLV& t, uint16_t tag) {
    return t.SeekTLV(tag) != 0;
}

// Appends every element of `tag` of `from` unchanged.
inline void Acct_Copy_All(CDriveTLV& from, uint16_t tag, CDriveTLV& to) {
    for (int ok = from.SeekTLV(tag); ok; ok = from.NextTLV()) {
        uint32_t len = 0;
        const unsigned char* v = from.GetData(&len);
        to.AddTLV(tag, v, len);
    }
}

// Appends the first element of `tag` unchanged when present and not empty.
inline void Acct_Copy_First(CDriveTLV& from, uint16_t tag, CDriveTLV& to) {
    uint32_t len = 0;
    if (const unsigned char* v = Acct_Value(from, tag, &len)) to.AddTLV(tag, v, len);
}

// Appends an n-byte field made from the first element of `tag` (see Acct_Field).
inline void Acct_Add_Field(CDriveTLV& from, uint16_t tag, uint32_t n, CDriveTLV& to,
                           uint16_t outTag) {
    std::vector<unsigned char> buf(n);
    Acct_Field(from, tag, buf.data(), n);
    to.AddTLV(outTag, buf.data(), n);
}

// Appends every element of `from` except those of `skip`, in order.
inline void Acct_Copy_Except(const CDriveTLV& from, uint16_t skip, CDriveTLV& to) {
    CDriveTLV copy(from);
    copy.DeleteTag(skip);
    if (copy.GetLen()) to.SetData(copy.GetBuf(), copy.GetLen());
}

// The length of the whole elements at the start of `b`: a zero tag (padding)
// or an element running past the end ends them.
inline uint32_t Acct_Whole_Length(const unsigned char* b, uint32_t n) {
    uint32_t o = 0;
    while (o + 3 <= n) {
        if ((b[o] | b[o + 1]) == 0) break;
        uint64_t len = b[o + 2], head = 3;
        if (len & 0x80) {
            uint32_t k = len & 0x7F;
            if (k < 1 || k > 4 || o + 3 + k > n) break;
            len = TD_GetN(b + o + 3, k);
            head += k;
        }
        if (o + head + len > n) break;
        o += static_cast<uint32_t>(head + len);
    }
    return o;
}
