// A TCP answer put together from the pieces a stream delivers: a header that is well
// formed most of the time around a fuzzed body, cut at fuzzed places, with bytes that
// may follow. Whatever is taken as whole must be exactly one answer.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/transmit/td_packet.h"
#include "engine/transmit/transmit_tcp.h"
#include "fuzz/common/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 65536) return 0;
    FuzzInput in(data, size);
    uint8_t mode = in.u8();
    std::vector<uint8_t> cuts = in.run(16);
    std::vector<uint8_t> stream;
    if (mode & 1) {
        stream = in.rest();
    } else {
        CTDRet ret;
        ret.Set_Status(in.u16());
        ret.Set_Serial(in.u32());
        std::vector<uint8_t> body = in.run(255 * 16);
        if (!body.empty()) ret.SetData(body.data(), static_cast<uint32_t>(body.size()));
        stream.assign(ret.Get_Packet(), ret.Get_Packet() + ret.Get_Packet_Len());
        if (mode & 2) TD_Put32(stream.data() + 20, in.u32());  // a header that lies
        std::vector<uint8_t> tail = in.rest();
        stream.insert(stream.end(), tail.begin(), tail.end());
    }
    CTDRetAssembler answer;
    size_t at = 0, cut = 0;
    CTDRetAssembler::State state = CTDRetAssembler::More;
    while (state == CTDRetAssembler::More && at < stream.size()) {
        uint32_t room = 0;
        unsigned char* space = answer.Space(&room);
        if (!space || room == 0) __builtin_trap();  // a buffer that cannot take more
        size_t piece = cut < cuts.size() ? cuts[cut++] + 1 : stream.size() - at;
        piece = std::min<size_t>({piece, room, stream.size() - at});
        std::memcpy(space, stream.data() + at, piece);
        at += piece;
        state = answer.Took(static_cast<uint32_t>(piece));
    }
    if (state == CTDRetAssembler::Whole) {
        if (answer.Size() < TD_RET_HEAD || answer.Size() > answer.Capacity()) __builtin_trap();
        CTDRet ret;
        if (CTDRet::Is_Answer(answer.Bytes(), answer.Size())) {
            if (!ret.Set_Packet(answer.Bytes(), answer.Size())) __builtin_trap();
            ret.SeekString(1);
        }
    }
    return 0;
}
