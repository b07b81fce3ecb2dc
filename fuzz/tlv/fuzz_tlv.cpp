// Every reading operation of the TLV container over untrusted bytes, then the
// removals, which move data within the buffer.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "share/drive/drive_tlv.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    uint16_t tag = static_cast<uint16_t>(data[0] | data[1] << 8);
    std::vector<unsigned char> bytes(data + 2, data + size);
    CDriveTLV tlv;
    tlv.Attach(bytes.data(), static_cast<uint32_t>(bytes.size()));
    tlv.CountTag(tag);
    for (int found = tlv.SeekTLV8(tag); found; found = tlv.NextTLV8()) {
        uint32_t len = 0;
        const unsigned char* v = tlv.GetData(&len);
        volatile unsigned char sink = 0;
        for (uint32_t i = 0; v && i < len; ++i) sink = sink ^ v[i];
        tlv.GetString();
        tlv.GetLargeInt();
    }
    tlv.SeekChar(tag);
    tlv.SeekShort(tag);
    tlv.SeekInt(tag);
    tlv.SeekString(tag);
    tlv.SeekCharArray(tag);
    CDriveTLV owned(bytes.data(), static_cast<int>(bytes.size()));
    if (owned.SeekTLV(tag)) {
        uint32_t len = 0;
        const unsigned char* v = owned.GetData(&len);
        owned.DeleteValue(v, len);
    }
    owned.DeleteTag(tag);
    owned.SetInt(tag ? tag : 1, 5);
    return 0;
}
