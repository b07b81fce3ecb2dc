#include <gtest/gtest.h>

#include "platform/dispatch/dispatch.h"
#include "platform/media/video/AVAsset.h"
#include "platform/media/video/AVAssetExportSession.h"
#include "tests/platform/media/video/film_fixture.h"

namespace pf {
namespace {

using Preset = AVAssetExportPreset;
using Status = AVAssetExportSessionStatus;

// Only the finished film is left in the folder: no partial or temporary file.
std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    auto entries = contentsOfDirectory(folder);
    if (entries)
        for (const auto& e : *entries) names.push_back(e.name);
    return names;
}

TEST(AVAssetExportSession, ExportsAtEachPresetKeepingSoundRotationAndLength) {
    struct Case {
        Preset preset;
        int width, height, sampleRate, channels;
    };
    const Case cases[] = {{Preset::MediumQuality, 480, 270, 44100, 1},
                          {Preset::LowQuality, 192, 108, 22050, 1}};
    test::ScratchFolder in, out;
    const auto source = in.file("source.mp4");
    ASSERT_TRUE(test::writeFilm(source, 640, 360, 20, 10, test::paintHalves, 90, true));
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.preset));
        auto session = AVAssetExportSession::exportSessionWithAsset(
            AVURLAsset::assetWithPath(source), c.preset);
        ASSERT_TRUE(session);
        session->outputURL = out.file(std::to_string(int(c.preset)) + ".mp4");
        ASSERT_TRUE(session->exportNow()) << session->error();
        EXPECT_EQ(session->status(), Status::Completed);
        EXPECT_FLOAT_EQ(session->progress(), 1);

        auto result = AVURLAsset::assetWithPath(session->outputURL);
        ASSERT_TRUE(result->isPlayable()) << result->error();
        EXPECT_NEAR(result->duration(), 2.0, 0.15);
        auto video = result->tracksWithMediaType(AVMediaType::Video);
        auto audio = result->tracksWithMediaType(AVMediaType::Audio);
        ASSERT_EQ(video.size(), 1u);
        ASSERT_EQ(audio.size(), 1u);
        EXPECT_EQ(video[0].width, c.width);
        EXPECT_EQ(video[0].height, c.height);
        EXPECT_EQ(video[0].rotation, 90);
        EXPECT_EQ(audio[0].codec, "aac");
        EXPECT_EQ(audio[0].sampleRate, c.sampleRate);
        // Still upright after the trip: red on top.
        auto image = AVAssetImageGenerator::firstFrame(session->outputURL);
        ASSERT_TRUE(image);
        EXPECT_TRUE(test::isRed(image->pixelColor(image->pixelWidth() / 2, 10)));
    }
    EXPECT_EQ(namesIn(out.path), (std::vector<std::string>{"0.mp4", "1.mp4"}));
}

TEST(AVAssetExportSession, NeverReplacesAFileAndLeavesNothingBehindOnFailure) {
    test::ScratchFolder dir;
    const auto source = dir.file("source.mp4");
    ASSERT_TRUE(test::writeFilm(source, 64, 32, 5, 10, test::paintGrey));
    const auto taken = dir.file("taken.mp4");
    ASSERT_TRUE(writeFileAtomic(taken, "keep me"));

    AVAssetExportSession session(AVURLAsset::assetWithPath(source), Preset::MediumQuality);
    session.outputURL = taken;
    EXPECT_FALSE(session.exportNow());
    EXPECT_EQ(session.status(), Status::Failed);
    EXPECT_EQ(readFile(taken).value(), "keep me");

    AVAssetExportSession nowhere(AVURLAsset::assetWithPath(source), Preset::MediumQuality);
    nowhere.outputURL = dir.file("no/such/folder/film.mp4");
    EXPECT_FALSE(nowhere.exportNow());
    EXPECT_FALSE(nowhere.error().empty());

    AVAssetExportSession cancelled(AVURLAsset::assetWithPath(source), Preset::LowQuality);
    cancelled.outputURL = dir.file("cancelled.mp4");
    cancelled.cancelExport();
    EXPECT_FALSE(cancelled.exportNow());
    EXPECT_EQ(cancelled.status(), Status::Cancelled);
    EXPECT_EQ(namesIn(dir.path), (std::vector<std::string>{"source.mp4", "taken.mp4"}));
}

TEST(AVAssetExportSession, ExportsOffTheCallersThreadAndCallsBackOnce) {
    ManualClock clock;
    test::ScratchFolder dir;
    const auto source = dir.file("source.mp4");
    ASSERT_TRUE(test::writeFilm(source, 64, 32, 5, 10, test::paintGrey));
    auto session = AVAssetExportSession::exportSessionWithAsset(AVURLAsset::assetWithPath(source),
                                                                Preset::LowQuality);
    session->outputURL = dir.file("out.mp4");
    int calls = 0;
    session->exportAsynchronously([&] { ++calls; });
    EXPECT_EQ(session->status(), Status::Waiting);
    EXPECT_EQ(calls, 0);
    clock.runUntilIdle();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(session->status(), Status::Completed) << session->error();
    EXPECT_TRUE(fileExists(session->outputURL));
}

}  // namespace
}  // namespace pf
