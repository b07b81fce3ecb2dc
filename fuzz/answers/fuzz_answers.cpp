// Received bytes taken as an answer packet: the size rule, the copy, the
// decryption of the body and a walk over its elements.
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "engine/transmit/td_packet.h"
#include "share/drive/drive_crypto.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const unsigned char key[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    if (!CTDRet::Is_Answer(data, size)) {
        CTDRet ret;
        if (ret.Set_Packet(data, size)) __builtin_trap();  // must refuse what is not an answer
        return 0;
    }
    CTDRet ret;
    if (!ret.Set_Packet(data, size)) return 0;
    CTDCrypto crypto;
    if (size > 24 && (data[24] & 1)) ret.Decrypt_Body(key, &crypto);
    for (uint16_t tag :
         {uint16_t(1), uint16_t(656), uint16_t(674), uint16_t(32774), uint16_t(34304)}) {
        for (int found = ret.SeekTLV(tag); found; found = ret.NextTLV()) {
            uint32_t len = 0;
            const unsigned char* v = ret.GetData(&len);
            volatile unsigned char sink = 0;
            for (uint32_t i = 0; v && i < len; ++i) sink = sink ^ v[i];
        }
        ret.SeekString(tag);
        ret.SeekLargeInt(tag);
    }
    return 0;
}
