// The WAV reader over any bytes: chunk walking, format checks and sample conversion, then the
// player over the same bytes as a file.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "fuzz/common/fuzz_audio.h"
#include "fuzz/common/fuzz_input.h"
#include "platform/media/audio/wav.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string dir = Fuzz_Scratch_Dir("wav");
    std::span<const uint8_t> bytes(data, size);
    std::string error;
    if (auto layout = pf::parseWav(bytes, &error)) {
        if (layout->dataOffset + layout->dataAvailable > size) __builtin_trap();
        pf::PcmAudio audio = pf::wavSamples(bytes, *layout);
        if (audio.samples.size() != layout->dataAvailable / layout->format.blockAlign)
            __builtin_trap();
    } else if (error.empty()) {
        __builtin_trap();
    }
    Fuzz_Play_Audio(dir + "/input.wav", std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
