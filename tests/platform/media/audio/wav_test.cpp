#include "platform/media/audio/wav.h"

#include <gtest/gtest.h>

#include "tests/platform/media/audio/audio_fixture.h"

namespace {

void put16(std::string& s, uint16_t v) {
    s.push_back(char(v & 0xFF));
    s.push_back(char(v >> 8));
}
void put32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(char((v >> (8 * i)) & 0xFF));
}
std::string chunk(const std::string& id, const std::string& body, uint32_t declared) {
    std::string c = id;
    put32(c, declared);
    c += body;
    if (body.size() & 1) c.push_back('\0');
    return c;
}
std::string chunk(const std::string& id, const std::string& body) {
    return chunk(id, body, uint32_t(body.size()));
}

// A format body of `size` bytes (16, 18 or 40) in the layout that size has in the wild.
std::string formatBody(size_t size, uint16_t channels, uint16_t bits, uint16_t tag = 1,
                       uint32_t rate = 8000) {
    std::string f;
    put16(f, size == 40 ? 0xFFFE : tag);
    put16(f, channels);
    put32(f, rate);
    put32(f, rate * channels * bits / 8);
    put16(f, uint16_t(channels * bits / 8));
    put16(f, bits);
    if (size >= 18) put16(f, uint16_t(size - 18));
    if (size == 40) {
        put16(f, bits);
        put32(f, channels == 1 ? 4 : 3);
        put16(f, tag);  // the sub-format GUID begins with the plain tag
        f += std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
    }
    return f;
}

std::string riff(const std::string& chunks) {
    std::string w = "RIFF";
    put32(w, uint32_t(4 + chunks.size()));
    return w + "WAVE" + chunks;
}

std::string samples16(std::initializer_list<int16_t> v) {
    std::string s;
    for (int16_t x : v) put16(s, uint16_t(x));
    return s;
}

TEST(Wav, ReadsEveryFormatChunkSizeAndSkipsPaddedChunks) {
    // An odd-sized chunk before the samples: its pad byte must be skipped too.
    const std::string extra = chunk("LIST", "INFOabc");
    for (size_t size : {16u, 18u, 40u}) {
        SCOPED_TRACE(size);
        const std::string file = riff(chunk("fmt ", formatBody(size, 1, 16)) + extra +
                                      chunk("data", samples16({1, -2, 300})));
        std::string error;
        auto layout = pf::parseWav(bytesOf(file), &error);
        ASSERT_TRUE(layout) << error;
        EXPECT_EQ(layout->format.sampleRate, 8000u);
        EXPECT_EQ(layout->format.channels, 1);
        EXPECT_EQ(layout->format.formatTag, pf::kWavFormatPcm);
        EXPECT_EQ(layout->dataSize, 6u);
        EXPECT_EQ(pf::wavSamples(bytesOf(file), *layout).samples,
                  (std::vector<int16_t>{1, -2, 300}));
    }
}

TEST(Wav, MixesChannelsAndWidensEightBits) {
    const std::string stereo = riff(chunk("fmt ", formatBody(16, 2, 16)) +
                                    chunk("data", samples16({100, 300, -32768, -32768})));
    auto layout = pf::parseWav(bytesOf(stereo), nullptr);
    ASSERT_TRUE(layout);
    EXPECT_EQ(pf::wavSamples(bytesOf(stereo), *layout).samples,
              (std::vector<int16_t>{200, -32768}));

    const std::string eight =
        riff(chunk("fmt ", formatBody(16, 1, 8)) + chunk("data", std::string("\x80\xFF\x00", 3)));
    layout = pf::parseWav(bytesOf(eight), nullptr);
    ASSERT_TRUE(layout);
    EXPECT_EQ(pf::wavSamples(bytesOf(eight), *layout).samples,
              (std::vector<int16_t>{0, 127 * 256, -32768}));
}

TEST(Wav, DeclaredSamplesBeyondTheEndAreCutToWhatIsThere) {
    std::string file =
        riff(chunk("fmt ", formatBody(16, 1, 16)) + chunk("data", samples16({5, 6, 7}), 1000));
    file.pop_back();  // half a sample
    auto layout = pf::parseWav(bytesOf(file), nullptr);
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->dataSize, 1000u);
    EXPECT_EQ(layout->dataAvailable, 5u);
    EXPECT_EQ(pf::wavSamples(bytesOf(file), *layout).samples, (std::vector<int16_t>{5, 6}));
}

TEST(Wav, RefusesWhatItCannotRead) {
    const std::string data = chunk("data", samples16({1}));
    std::string shortFormat = formatBody(16, 1, 16).substr(0, 14);
    struct Case {
        const char* name;
        std::string file;
    } cases[] = {
        {"empty", ""},
        {"not RIFF", "RIFX" + riff(chunk("fmt ", formatBody(16, 1, 16)) + data).substr(4)},
        {"no format", riff(data)},
        {"samples before format", riff(data + chunk("fmt ", formatBody(16, 1, 16)))},
        {"format too short", riff(chunk("fmt ", shortFormat) + data)},
        {"format past the end", riff(chunk("fmt ", formatBody(16, 1, 16), 4000))},
        {"no samples", riff(chunk("fmt ", formatBody(16, 1, 16)))},
        {"compressed", riff(chunk("fmt ", formatBody(16, 1, 16, 0x11)) + data)},
        {"extensible float", riff(chunk("fmt ", formatBody(40, 1, 16, 3)) + data)},
        {"24 bits", riff(chunk("fmt ", formatBody(16, 1, 24)) + data)},
        {"no channels", riff(chunk("fmt ", formatBody(16, 0, 16)) + data)},
        {"huge rate", riff(chunk("fmt ", formatBody(16, 1, 16, 1, 0xFFFFFFFF)) + data)},
        {"chunk size overflows",
         riff(chunk("JUNK", "", 0xFFFFFFFF) + chunk("fmt ", formatBody(16, 1, 16)) + data)},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(pf::parseWav(bytesOf(c.file), &error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
}

TEST(Wav, WrittenFilesReadBack) {
    TempDir dir;
    pf::PcmAudio audio{8000, tone(0.1, 440, 0.5)};
    ASSERT_TRUE(pf::writeWavFile(dir / "a.wav", audio));
    auto back = pf::readWavFile(dir / "a.wav", nullptr);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->sampleRate, 8000u);
    EXPECT_EQ(back->samples, audio.samples);
    std::string error;
    EXPECT_FALSE(pf::readWavFile(dir / "missing.wav", &error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
