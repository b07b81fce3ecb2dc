// The AMR decoder over any frames: the input follows the magic, so the frame walker and the
// codec see the bytes, then the player decodes the same file as it plays.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "fuzz/common/fuzz_audio.h"
#include "fuzz/common/fuzz_input.h"
#include "platform/media/audio/amr.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string dir = Fuzz_Scratch_Dir("amr");
    std::string file(pf::kAmrMagic);
    file.append(reinterpret_cast<const char*>(data), size);
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(file.data()),
                                         file.size());

    std::vector<int16_t> pcm;
    std::string error;
    const bool ok = pf::decodeAmr(bytes, pcm, &error);
    if (ok != error.empty()) __builtin_trap();
    if (pcm.size() != pf::amrFrameCount(bytes) * pf::kAmrFrameSamples) __builtin_trap();

    Fuzz_Play_Audio(dir + "/input.amr", file);
    return 0;
}
