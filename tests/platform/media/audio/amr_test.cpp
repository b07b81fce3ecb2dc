#include "platform/media/audio/amr.h"

#include <gtest/gtest.h>
#include <opencore-amrnb/interf_enc.h>

#include "tests/platform/media/audio/audio_fixture.h"

namespace {

TEST(Amr, FrameSizeFollowsTheHeaderMode) {
    const size_t speech[8] = {13, 14, 16, 18, 20, 21, 27, 32};
    for (uint8_t mode = 0; mode < 8; ++mode) {
        EXPECT_EQ(pf::amrFrameSize(uint8_t(mode << 3 | 0x04)), speech[mode]) << int(mode);
        EXPECT_EQ(pf::amrFrameSize(uint8_t(mode << 3)), speech[mode]) << "without the quality bit";
    }
    EXPECT_EQ(pf::amrFrameSize(8 << 3), 6u);
    EXPECT_EQ(pf::amrFrameSize(15 << 3), 1u);
    for (uint8_t type = 9; type < 15; ++type) EXPECT_EQ(pf::amrFrameSize(uint8_t(type << 3)), 0u);
}

TEST(Amr, RoundTripKeepsDurationAndLevel) {
    // Speech-like: a 300 Hz voice with a 1.2 kHz overtone, rising and falling.
    std::vector<int16_t> pcm = tone(1.0, 300, 0.3);
    const std::vector<int16_t> over = tone(1.0, 1200, 0.1);
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = int16_t(double(pcm[i] + over[i]) * (0.5 + 0.5 * std::sin(double(i) / 800)));

    const std::string file = pf::encodeAmr(pcm);
    ASSERT_EQ(file.substr(0, 6), "#!AMR\n");
    ASSERT_EQ(file.size(), 6 + 50 * 32u);  // 12.2 kbit/s: 32 bytes per 20 ms
    EXPECT_EQ(uint8_t(file[6]), 0x3C);
    EXPECT_EQ(pf::amrFrameCount(bytesOf(file)), 50u);

    std::vector<int16_t> back;
    std::string error;
    ASSERT_TRUE(pf::decodeAmr(bytesOf(file), back, &error)) << error;
    ASSERT_EQ(back.size(), pcm.size());
    // The codec is lossy and the first frames settle in; the level past them must hold.
    const std::span<const int16_t> in(pcm.data() + 800, pcm.size() - 800);
    const std::span<const int16_t> out(back.data() + 800, back.size() - 800);
    EXPECT_NEAR(rms(out) / rms(in), 1.0, 0.25);
}

TEST(Amr, PartFrameIsFilledWithSilence) {
    const std::string file = pf::encodeAmr(tone(0.0251, 400, 0.2));  // 200 samples
    EXPECT_EQ(pf::amrFrameCount(bytesOf(file)), 2u);
    EXPECT_EQ(pf::encodeAmr({}), "#!AMR\n");
}

TEST(Amr, DecodesFramesOfEveryMode) {
    // One frame in each mode, as another encoder might mix them.
    void* enc = Encoder_Interface_init(0);
    const std::vector<int16_t> pcm = tone(0.02, 500, 0.3);
    std::string file(pf::kAmrMagic);
    for (int mode = MR475; mode <= MR122; ++mode) {
        uint8_t frame[32];
        const int n = Encoder_Interface_Encode(enc, Mode(mode), pcm.data(), frame, 0);
        ASSERT_EQ(size_t(n), pf::amrFrameSize(frame[0])) << mode;
        file.append(reinterpret_cast<char*>(frame), size_t(n));
    }
    Encoder_Interface_exit(enc);
    file.push_back(char(15 << 3 | 4));  // "no data"
    std::vector<int16_t> out;
    std::string error;
    ASSERT_TRUE(pf::decodeAmr(bytesOf(file), out, &error)) << error;
    EXPECT_EQ(out.size(), 9 * pf::kAmrFrameSamples);
}

TEST(Amr, DamageGivesAnErrorAndKeepsTheFramesBefore) {
    const std::string good = pf::encodeAmr(tone(0.04, 500, 0.3));  // two frames
    struct Case {
        const char* name;
        std::string file;
        size_t framesKept;
    } cases[] = {
        {"no magic", good.substr(1), 0},
        {"empty", "", 0},
        {"unknown frame type", good + char(10 << 3) + std::string(31, '\0'), 2},
        {"last frame cut short", good.substr(0, good.size() - 1), 1},
    };
    for (const Case& c : cases) {
        std::vector<int16_t> out;
        std::string error;
        EXPECT_FALSE(pf::decodeAmr(bytesOf(c.file), out, &error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
        EXPECT_EQ(out.size(), c.framesKept * pf::kAmrFrameSamples) << c.name;
    }
}

TEST(Amr, DecoderRefusesAFrameOfTheWrongLength) {
    pf::AmrDecoder decoder;
    int16_t pcm[pf::kAmrFrameSamples];
    const uint8_t shortFrame[5] = {0x3C, 1, 2, 3, 4};
    EXPECT_FALSE(decoder.decode(shortFrame, pcm));
    EXPECT_FALSE(decoder.decode({}, pcm));
    EXPECT_EQ(rms(pcm), 0);
}

}  // namespace
