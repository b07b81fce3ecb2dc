#include <gtest/gtest.h>

#include "platform/media/video/AVAsset.h"
#include "platform/media/video/AVAssetExportSession.h"
#include "platform/media/video/AVPlayer.h"
#include "platform/media/video/image_orientation.h"
#include "tests/platform/media/video/film_fixture.h"

namespace pf {
namespace {

using test::isBlue;
using test::isRed;

struct RotationCase {
    int rotation;
    int width, height;  // shown size
    CGPoint redAt, blueAt;
};

// The film stores 64x32 pictures, red on the left and blue on the right; what a viewer
// must see depends on the rotation the film declares.
TEST(AVAsset, FirstFrameIsShownUprightWhateverTheRotation) {
    const RotationCase cases[] = {
        {0, 64, 32, {10, 16}, {54, 16}},
        {90, 32, 64, {16, 10}, {16, 54}},
        {180, 64, 32, {54, 16}, {10, 16}},
        {270, 32, 64, {16, 54}, {16, 10}},
    };
    test::ScratchFolder dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rotation);
        const auto path = dir.file("r" + std::to_string(c.rotation) + ".mp4");
        ASSERT_TRUE(test::writeFilm(path, 64, 32, 3, 10, test::paintHalves, c.rotation));

        auto asset = AVURLAsset::assetWithPath(path);
        ASSERT_TRUE(asset->isPlayable()) << asset->error();
        auto video = asset->tracksWithMediaType(AVMediaType::Video);
        ASSERT_EQ(video.size(), 1u);
        EXPECT_EQ(video[0].rotation, c.rotation);
        EXPECT_EQ(video[0].width, 64);
        EXPECT_EQ(video[0].height, 32);

        std::string error;
        auto image = AVAssetImageGenerator::firstFrame(path, &error);
        ASSERT_TRUE(image) << error;
        EXPECT_EQ(image->pixelWidth(), c.width);
        EXPECT_EQ(image->pixelHeight(), c.height);
        EXPECT_TRUE(isRed(image->pixelColor(int(c.redAt.x), int(c.redAt.y))));
        EXPECT_TRUE(isBlue(image->pixelColor(int(c.blueAt.x), int(c.blueAt.y))));
    }
}

TEST(AVAsset, ReportsTracksAndDuration) {
    test::ScratchFolder dir;
    const auto path = dir.file("film.mp4");
    ASSERT_TRUE(test::writeFilm(path, 48, 32, 20, 10, test::paintGrey, 0, true));
    auto asset = AVURLAsset::assetWithPath(path);
    ASSERT_TRUE(asset->isPlayable()) << asset->error();
    EXPECT_NEAR(asset->duration(), 2.0, 0.1);
    auto video = asset->tracksWithMediaType(AVMediaType::Video);
    auto audio = asset->tracksWithMediaType(AVMediaType::Audio);
    ASSERT_EQ(video.size(), 1u);
    ASSERT_EQ(audio.size(), 1u);
    EXPECT_NEAR(video[0].frameRate, 10, 0.01);
    EXPECT_EQ(audio[0].codec, "aac");
    EXPECT_EQ(audio[0].sampleRate, 44100);
    EXPECT_EQ(audio[0].channels, 1);
}

// Every consumer of a file refuses bad media with a reason, and none of them crashes.
TEST(AVAsset, BadMediaGivesAClearErrorEverywhere) {
    test::ScratchFolder dir;
    const auto good = dir.file("good.mp4");
    ASSERT_TRUE(test::writeFilm(good, 64, 32, 10, 10, test::paintHalves));
    const auto bytes = readFile(good).value();

    struct Bad {
        std::string name;
        std::string data;
        bool write = true;
    };
    // A raw-video header declaring 16000x8000 pictures, with a sliver of picture data.
    std::string huge =
        "YUV4MPEG2 W16000 H8000 F25:1 Ip A1:1 C420jpeg\nFRAME\n" + std::string(64, 'x');
    const Bad cases[] = {
        {"missing.mp4", "", false},
        {"empty.mp4", ""},
        {"text.mp4", "this is not a film at all, only some words in a file"},
        {"half.mp4", bytes.substr(0, bytes.size() / 2)},
        {"headless.mp4", bytes.substr(bytes.size() / 2)},
        {"huge.y4m", huge},
        // A playlist dressed as a film would have the demuxer open other files (or hosts).
        {"playlist.mp4",
         "#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXTINF:1,\ngood.mp4\n#EXT-X-ENDLIST\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = dir.file(c.name);
        if (c.write) {
            ASSERT_TRUE(writeFileAtomic(path, c.data));
        }

        auto asset = AVURLAsset::assetWithPath(path);
        EXPECT_FALSE(asset->isPlayable());
        EXPECT_FALSE(asset->error().empty());

        std::string error;
        EXPECT_FALSE(AVAssetImageGenerator::firstFrame(path, &error));
        EXPECT_FALSE(error.empty());

        auto player = AVPlayer::playerWithPath(path);
        EXPECT_EQ(player->status(), AVPlayerStatus::Failed);
        EXPECT_FALSE(player->error().empty());
        player->play();
        EXPECT_FALSE(player->isPlaying());

        EXPECT_TRUE(AVAssetExportSession::exportPresetsCompatibleWithAsset(*asset).empty());
        auto session = AVAssetExportSession(asset, AVAssetExportPreset::MediumQuality);
        session.outputURL = dir.file(c.name + ".out.mp4");
        EXPECT_FALSE(session.exportNow());
        EXPECT_EQ(session.status(), AVAssetExportSessionStatus::Failed);
        EXPECT_FALSE(fileExists(session.outputURL));
    }
    auto hugeAsset = AVURLAsset::assetWithPath(dir.file("huge.y4m"));
    if (!hugeAsset->tracks().empty()) {
        EXPECT_NE(hugeAsset->error().find("size"), std::string::npos) << hugeAsset->error();
    }
}

TEST(ImageOrientation, ReadsTheExifOrientationAndSurvivesBrokenBlocks) {
    // SOI, APP1 "Exif" with a big-endian TIFF block whose one entry is orientation 6.
    const std::vector<uint8_t> jpeg = {0xFF, 0xD8, 0xFF, 0xE1, 0x00, 0x22, 'E', 'x', 'i',  'f',
                                       0,    0,    'M',  'M',  0,    42,   0,   0,   0,    8,
                                       0,    1,    0x01, 0x12, 0,    3,    0,   0,   0,    1,
                                       0,    6,    0,    0,    0,    0,    0,   0,   0xFF, 0xD9};
    EXPECT_EQ(jpegExifOrientation(jpeg), 6);
    for (size_t cut = 0; cut < 38; ++cut)  // cut inside the EXIF block
        EXPECT_EQ(jpegExifOrientation(std::span(jpeg).first(cut)), 1) << cut;
    auto bad = jpeg;
    bad[19] = 0xF0;  // the entry list points past the end
    EXPECT_EQ(jpegExifOrientation(bad), 1);
}

}  // namespace
}  // namespace pf
