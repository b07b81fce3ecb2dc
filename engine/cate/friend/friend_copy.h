// Bounded reads of server records for the friend and phone-book modules: a record is taken
// only when its element is long enough, and texts of fixed fields end on a whole character.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "share/drive/drive_store_log.h"
#include "share/drive/drive_tlv.h"

namespace frd {

// The text of a fixed field that may lack its NUL, cut before an unfinished UTF-8 character.
inline std::string Field_Text(const void* field, size_t size) {
    const char* p = static_cast<const char*>(field);
    const void* z = std::memchr(p, 0, size);
    size_t n = z ? static_cast<size_t>(static_cast<const char*>(z) - p) : size;
    // Step back over a lead byte whose continuation bytes were cut off.
    size_t i = n;
    while (i > 0 && (static_cast<unsigned char>(p[i - 1]) & 0xC0) == 0x80) --i;
    if (i > 0) {
        unsigned char lead = static_cast<unsigned char>(p[i - 1]);
        size_t want = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        if (n - (i - 1) < want) n = i - 1;
    }
    return std::string(p, n);
}

// Copies the value at the TLV's cursor into a zeroed record of `size` bytes. A value shorter
// than the record is skipped (false, with a log line naming `what`); a longer one is cut.
inline bool Take_Record(const CDriveTLV& tlv, void* record, size_t size, const char* what) {
    std::memset(record, 0, size);
    uint32_t len = 0;
    const unsigned char* v = tlv.GetData(&len);
    if (!v || len < size) {
        DRIVE_LOG("%s: element of %u bytes is shorter than its record (%zu), skipped", what, len,
                  size);
        return false;
    }
    std::memcpy(record, v, size);
    return true;
}

// Copies at most `size` bytes of the value at the cursor into a zeroed buffer; the length
// copied.
inline uint32_t Take_Upto(const CDriveTLV& tlv, void* buffer, size_t size) {
    std::memset(buffer, 0, size);
    uint32_t len = 0;
    const unsigned char* v = tlv.GetData(&len);
    if (!v) return 0;
    uint32_t n = len < size ? len : static_cast<uint32_t>(size);
    std::memcpy(buffer, v, n);
    return n;
}

}  // namespace frd
