// Datagrams reaching the heartbeat's receiver, as a sequence: acknowledgements addressed
// to this user, answers to the heartbeat just sent, new heartbeats and raw bytes. The
// receiver may post a record once only and an answer once per heartbeat.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/transmit/eng_ack.h"
#include "fuzz/common/fuzz_input.h"

namespace {

constexpr uint64_t kUser = (uint64_t(5) << 39) | (uint64_t(77) << 6) | 3;

int g_posted = 0;

CEngAck* Ack() {
    static CEngAck* ack = [] {
        CEngAckOwner o;
        o.nUserCode = kUser;
        o.nextSerial = [] {
            static uint32_t serial = 100;
            return ++serial;
        };
        o.postCmd = [](uint32_t, const CDriveTLV* tlv) {
            ++g_posted;
            if (tlv && tlv->GetLen() > 4 * 1024 * 1024) __builtin_trap();
        };
        return new CEngAck(o);
    }();
    return ack;
}

std::vector<uint8_t> AckDatagram(const std::vector<uint8_t>& record) {
    std::vector<uint8_t> d(24, 0);
    uint64_t w = 0x66AB | ((kUser >> 39) & 0xFFFFFF) << 16 | (kUser & 0x3F) << 40 |
                 ((kUser >> 6) & 0xFFF) << 46;
    TD_Put64(d.data(), w);
    std::copy_n(record.begin(), std::min<size_t>(record.size(), 16), d.begin() + 8);
    return d;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 65536) return 0;
    CEngAck* ack = Ack();
    FuzzInput in(data, size);
    while (!in.empty()) {
        uint8_t kind = in.u8();
        std::vector<uint8_t> d;
        switch (kind & 3) {
            case 0:
                d = AckDatagram(in.bytes(16));
                if (kind & 4) d.resize(d.size() - 1 + (kind >> 7) * 2);  // a wrong size
                break;
            case 1: {
                CTDRet ret;
                ret.Set_Status(kind & 8 ? in.u16() : 0);
                ret.Set_Serial(ack->Last_Serial() + (kind & 4 ? 1 : 0));
                std::vector<uint8_t> body = in.run(4096);
                if (!body.empty()) ret.SetData(body.data(), static_cast<uint32_t>(body.size()));
                d.assign(ret.Get_Packet(), ret.Get_Packet() + ret.Get_Packet_Len());
                break;
            }
            case 2:
                ack->Send_Heartbeat();  // not started: a new serial, nothing sent
                continue;
            default:
                d = in.run(1024);
                break;
        }
        // Whatever the first delivery did, the same datagram again posts nothing.
        ack->On_Datagram(d.data(), static_cast<int>(d.size()));
        int after = g_posted;
        ack->On_Datagram(d.data(), static_cast<int>(d.size()));
        if (g_posted != after) __builtin_trap();
    }
    return 0;
}
