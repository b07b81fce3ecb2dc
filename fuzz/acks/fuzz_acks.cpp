// Datagrams as the heartbeat receiver takes them from the ack server.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/transmit/eng_ack.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CEngAck* ack = [] {
        CEngAckOwner o;
        o.nUserCode = (uint64_t(5) << 39) | (uint64_t(77) << 6) | 3;
        o.postCmd = [](uint32_t, const CDriveTLV* tlv) {
            if (tlv && tlv->GetLen() > 4 * 1024 * 1024) __builtin_trap();
        };
        return new CEngAck(o);
    }();
    if (size > 65536) return 0;
    // Let answers match the heartbeat serial half of the time.
    std::vector<uint8_t> d(data, data + size);
    if (size >= 24 && (size & 1)) {
        uint32_t s = ack->Last_Serial();
        std::memcpy(d.data() + 16, &s, 4);
    }
    ack->On_Datagram(d.data(), static_cast<int>(d.size()));
    return 0;
}
