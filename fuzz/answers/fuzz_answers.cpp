// Answer packets as the transports and loopers take them off the wire. Most inputs are
// a fuzzed body inside a well-formed header, protected with the key the receiver holds,
// so that the size rule and the decryption pass and the body's elements are walked;
// the rest are raw bytes for the packet check itself.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "engine/transmit/td_packet.h"
#include "fuzz/common/fuzz_input.h"
#include "share/drive/drive_crypto.h"

namespace {

const unsigned char kKey[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

void Walk(CDriveTLV& tlv, int depth) {
    for (uint16_t tag :
         {uint16_t(1), uint16_t(656), uint16_t(674), uint16_t(32774), uint16_t(34304)}) {
        for (int found = tlv.SeekTLV(tag); found; found = tlv.NextTLV()) {
            uint32_t len = 0;
            const unsigned char* v = tlv.GetData(&len);
            volatile unsigned char sink = 0;
            for (uint32_t i = 0; v && i < len; ++i) sink = sink ^ v[i];
            if (v && len && depth < 2) {
                // Records carry elements of their own.
                std::vector<unsigned char> copy(v, v + len);
                CDriveTLV inner;
                inner.Attach(copy.data(), len);
                Walk(inner, depth + 1);
            }
        }
        tlv.SeekString(tag);
        tlv.SeekLargeInt(tag);
        tlv.SeekInt(tag);
        tlv.CountTag(tag);
    }
}

void Receive(const unsigned char* bytes, size_t size, bool encrypted) {
    CTDRet ret;
    if (!CTDRet::Is_Answer(bytes, size)) {
        if (ret.Set_Packet(bytes, static_cast<uint32_t>(size))) __builtin_trap();
        return;
    }
    if (!ret.Set_Packet(bytes, static_cast<uint32_t>(size))) return;
    CTDCrypto crypto;
    if (encrypted) ret.Decrypt_Body(kKey, &crypto);
    Walk(ret, 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 65536) return 0;
    FuzzInput in(data, size);
    uint8_t mode = in.u8();
    if (mode & 0x80) {
        std::vector<uint8_t> raw = in.rest();
        Receive(raw.data(), raw.size(), mode & 1);
        return 0;
    }
    CTDRet packet;
    packet.Set_Status(in.u16());
    packet.Set_Serial(in.u32());
    std::vector<uint8_t> body = in.rest();
    if (!body.empty()) packet.SetData(body.data(), static_cast<uint32_t>(body.size()));
    CTDCrypto crypto;
    bool encrypted = mode & 1;
    if (encrypted) packet.Encrypt_Body(kKey, &crypto);
    std::vector<uint8_t> wire(packet.Get_Packet(), packet.Get_Packet() + packet.Get_Packet_Len());
    // Now and then a header that lies about the body or its padding.
    if (mode & 2) TD_Put32(wire.data() + 20, TD_Get32(wire.data() + 20) ^ (mode >> 2));
    Receive(wire.data(), wire.size(), encrypted);
    return 0;
}
