// The WAV/AMR converter: frame counts and file sizes both ways, the header it writes, and what it
// refuses without leaving a file behind.
#include "client/messages/input/AudioConverter.h"

#include <gtest/gtest.h>

#include <cstring>

#include "client/messages/api/TDXMsgVoice.h"
#include "client/messages/model/TDXDataMedia.h"
#include "platform/base/files.h"
#include "platform/media/audio/amr.h"
#include "platform/media/audio/wav.h"
#include "tests/client/messages/input/InputFixture.h"

namespace {

uint32_t le32(const std::string& s, size_t at) {
    uint32_t v;
    std::memcpy(&v, s.data() + at, 4);
    return v;
}

class AudioConverterTest : public InputTest {
protected:
    std::string wavOf(size_t samples) {
        pf::PcmAudio audio;
        audio.samples = tone(1.5);
        audio.samples.resize(samples);
        const std::string path = dir / "in.wav";
        EXPECT_TRUE(pf::writeWavFile(path, audio));
        return path;
    }
    void writeRaw(const std::string& path, const std::string& bytes) {
        ASSERT_TRUE(pf::writeFileAtomic(path, bytes));
    }
};

TEST_F(AudioConverterTest, EncodesWholeFramesAndDecodesToTheFortyEightByteHeader) {
    struct Case {
        size_t samples, frames;
    } cases[] = {{8000, 50}, {8100, 50}, {159, 0}};
    for (auto c : cases) {
        SCOPED_TRACE(c.samples);
        const std::string amr = dir / "out.amr";
        EXPECT_EQ(AudioConverter::amrEncodeWavFile(wavOf(c.samples), amr, 1, 16), c.frames);
        const std::string bytes = read(amr);
        ASSERT_EQ(bytes.size(), 6 + 32 * c.frames);
        EXPECT_EQ(bytes.substr(0, 6), "#!AMR\n");
        if (c.frames) {
            EXPECT_EQ(uint8_t(bytes[6]), 0x3C);
        }
    }

    ASSERT_TRUE(AudioConverter::converter(wavOf(8000), dir / "a.amr", true));
    ASSERT_TRUE(AudioConverter::converter(dir / "a.amr", dir / "a.wav", false));
    const std::string wav = read(dir / "a.wav");
    ASSERT_EQ(wav.size(), 16048u);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    EXPECT_EQ(le32(wav, 4), 16040u);
    EXPECT_EQ(le32(wav, 16), 20u);
    EXPECT_EQ(le32(wav, 24), 8000u);
    EXPECT_EQ(wav.substr(40, 4), "data");
    EXPECT_EQ(le32(wav, 44), 16000u);
    // The platform's reader takes it, and the tone survived the round trip.
    auto audio = pf::readWavFile(dir / "a.wav", nullptr);
    ASSERT_TRUE(audio);
    EXPECT_EQ(audio->samples.size(), 8000u);
    int peak = 0;
    for (auto s : audio->samples) peak = std::max(peak, std::abs(int(s)));
    EXPECT_GT(peak, 8000);
}

TEST_F(AudioConverterTest, FindsTheSamplesBehindOtherChunksAndStereoIsAveraged) {
    using namespace std::string_literals;
    // RIFF, a 16-byte format chunk, a LIST chunk, then one frame of two channels.
    std::string f = "RIFF\0\0\0\0WAVEfmt \x10\0\0\0"s + std::string(16, '\0') +
                    "LIST\x04\0\0\0abcd"s + "data\0\0\0\0"s;
    for (int i = 0; i < 160; ++i) f += "\x10\0\x30\0"s;  // left 16, right 48
    writeRaw(dir / "stereo.wav", f);
    EXPECT_EQ(AudioConverter::amrEncodeWavFile(dir / "stereo.wav", dir / "s.amr", 2, 16), 1u);
    EXPECT_EQ(read(dir / "s.amr").size(), 6u + 32u);
    // Read as mono the same bytes make two frames; as 8-bit stereo, two as well.
    EXPECT_EQ(AudioConverter::amrEncodeWavFile(dir / "stereo.wav", dir / "m.amr", 1, 16), 2u);
    EXPECT_EQ(AudioConverter::amrEncodeWavFile(dir / "stereo.wav", dir / "b.amr", 2, 8), 2u);
    EXPECT_EQ(AudioConverter::amrEncodeWavFile(dir / "stereo.wav", dir / "x.amr", 3, 16), 0u);

    // No data chunk: the magic alone, and a failed conversion.
    writeRaw(dir / "nodata.wav", "RIFF\0\0\0\0WAVEfmt \x10\0\0\0"s + std::string(16, '\0'));
    EXPECT_FALSE(AudioConverter::converter(dir / "nodata.wav", dir / "n.amr", true));
    EXPECT_EQ(read(dir / "n.amr"), "#!AMR\n");
}

TEST_F(AudioConverterTest, RefusesBadSourcesWithoutLeavingATarget) {
    const std::string clip = amrClip(0.2);
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"magic without newline", "#!AMR" + clip.substr(6)},
        {"comfort-noise first frame", std::string("#!AMR\n") + char(8 << 3 | 4) + "xxxxx"},
        {"no-data first frame", std::string("#!AMR\n") + char(15 << 3 | 4)},
        {"not an AMR file at all", "RIFF"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeRaw(dir / "bad.amr", c.bytes);
        EXPECT_FALSE(AudioConverter::converter(dir / "bad.amr", dir / "bad.wav", false));
        EXPECT_FALSE(pf::fileExists(dir / "bad.wav"));
    }
    EXPECT_FALSE(AudioConverter::converter(dir / "missing.wav", dir / "m.amr", true));
    EXPECT_FALSE(pf::fileExists(dir / "m.amr"));
    writeRaw(dir / "ok.amr", clip);
    EXPECT_FALSE(AudioConverter::converter(dir / "ok.amr", dir / "语音.wav", false));
}

TEST_F(AudioConverterTest, SkipsStrayBytesBetweenFramesAndDecodesAnEmptyClipAsOneFrame) {
    const std::string clip = amrClip(0.06);  // three frames
    ASSERT_EQ(clip.size(), 6u + 3 * 32);
    std::string noisy = clip.substr(0, 38) + "\x01\x02\x03" + clip.substr(38, 32) + "\xff" +
                        clip.substr(70) +
                        std::string("\x3C\0", 2);  // a cut frame at the end is dropped
    writeRaw(dir / "noisy.amr", noisy);
    EXPECT_EQ(AudioConverter::amrDecodeToWavFile(dir / "noisy.amr", dir / "noisy.wav"), 3u);

    writeRaw(dir / "empty.amr", "#!AMR\n");
    EXPECT_EQ(AudioConverter::amrDecodeToWavFile(dir / "empty.amr", dir / "empty.wav"), 1u);
    EXPECT_EQ(read(dir / "empty.wav").size(), 48u + 320u);
}

TEST_F(AudioConverterTest, PulledClipsDecodeOnlyWhenTheirBytesMatchTheName) {
    AudioConverter::installPullDecoder();
    const std::string clip = amrClip(0.1);
    const std::string md5 = TDXDataMedia::getMediaMD5(
        std::span(reinterpret_cast<const uint8_t*>(clip.data()), clip.size()));
    writeRaw(dir / "pulled.amr", clip);
    auto& decode = TDXMsgVoice::decoder();
    EXPECT_FALSE(decode(dir / "pulled.amr", dir / ("0123456789abcdef0123456789abcdef.wav")));
    EXPECT_FALSE(pf::fileExists(dir / "0123456789abcdef0123456789abcdef.wav"));
    EXPECT_TRUE(decode(dir / "pulled.amr", dir / (md5 + ".wav")));
    TDXMsgVoice::decoder() = nullptr;
}

}  // namespace
