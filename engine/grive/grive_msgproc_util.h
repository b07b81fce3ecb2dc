// Helpers the message processors share: the stored 64-byte message record as a walk
// hands it over, reads of a record's extension, and rebuilding a record from a new one.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/grive/grive_msgproc.h"
#include "share/drive/drive_tlv.h"

class GTDMessage;

constexpr uint32_t kStored_Size = 64;

// The stored record of a message table (little-endian, read field by field).
struct TDStored {
    uint64_t nKey;
    uint32_t nFlag;  // bits 5-6 circle level, 7-8 deleted mark, 11-31 body length
    uint64_t nOther;
    uint64_t nFrom;
    uint64_t nSendID;
    uint64_t nSender;
    uint32_t nStatus;
    uint8_t nClass;
    uint8_t nType;

    static TDStored Read(const uint8_t* p) {
        TDStored s;
        std::memcpy(&s.nKey, p, 8);
        std::memcpy(&s.nFlag, p + 8, 4);
        std::memcpy(&s.nOther, p + 16, 8);
        std::memcpy(&s.nFrom, p + 24, 8);
        std::memcpy(&s.nSendID, p + 32, 8);
        std::memcpy(&s.nSender, p + 40, 8);
        std::memcpy(&s.nStatus, p + 48, 4);
        s.nClass = p[56];
        s.nType = p[57];
        return s;
    }
    bool Deleted() const { return (nFlag & 0x180) != 0; }
    uint32_t Body_Len() const { return nFlag >> 11; }
    // The message code: circle items are keyed by their main post.
    uint64_t Code() const { return (nFlag & 0x40) ? nOther : nKey; }
};

inline Record_Cessage Read_Head(const uint8_t* p) {
    Record_Cessage h;
    std::memcpy(&h, p, sizeof h);
    return h;
}
inline const Record_Cessage* As_Csg(const uint8_t* p) {
    return reinterpret_cast<const Record_Cessage*>(p);
}

// Exact-key lookups run in forward order, so that among records sharing a key the
// first one stored is the one found.
inline Gable_Message* Keyed(Gable_Message* t) {
    if (t) t->Set_Reverse(0);
    return t;
}

// Send box entries of the user's own circle items, keyed by send identifier.
void SendBox_Delete(GTDMessage* store, uint64_t nSendID);
void SendBox_Write(GTDMessage* store, const Cecord_SendBox& e);

// Reads of a record's extension (bytes 56 to the end); 0 when absent or malformed.
uint32_t Csg_Ext_Int(const uint8_t* rec, uint32_t nLen, uint16_t tag);
uint64_t Csg_Ext_Large(const uint8_t* rec, uint32_t nLen, uint16_t tag);
bool Csg_Ext_Has(const uint8_t* rec, uint32_t nLen, uint16_t tag);
// `rec`'s header followed by `ext`; false when the result is too long or memory short.
bool Csg_Build(const uint8_t* rec, const CDriveTLV& ext, std::vector<uint8_t>& out);
// Replaces every `tag` element of `ext` by one holding `value`.
void Tlv_Replace(CDriveTLV& ext, uint16_t tag, const void* value, uint32_t nLen);

// The stored body of message `code` of a table (kind 0 lookup); false when absent or
// unreadable. Leaves the table positioned on the record.
bool Read_Body(Gable_Message* t, uint64_t code, std::vector<uint8_t>& out);
