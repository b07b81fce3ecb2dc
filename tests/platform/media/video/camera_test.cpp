#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/dispatch/dispatch.h"
#include "platform/media/video/AVAsset.h"
#include "platform/media/video/CameraCapture.h"
#include "platform/media/video/CameraSource.h"
#include "tests/platform/media/video/film_fixture.h"

namespace pf {
namespace {

using namespace std::chrono_literals;

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        CameraCapture::permission().setStatus(AVAuthorizationStatus::Authorized);
        camera.onFinish = [this](const CameraResult& r) { results.push_back(r); };
        camera.onFail = [this](const std::string& e) { errors.push_back(e); };
    }
    void TearDown() override {
        CameraCapture::permission().setStatus(AVAuthorizationStatus::NotDetermined);
        if (!camera.folder().empty()) removeTree(camera.folder());
    }

    ManualClock clock;
    std::shared_ptr<ScriptedCameraSource> source = std::make_shared<ScriptedCameraSource>(
        [](int index) { return test::paint(32, 16, index, test::paintHalves); }, 10);
    CameraCapture camera{source};
    std::vector<CameraResult> results;
    std::vector<std::string> errors;
};

TEST_F(CameraTest, TakesAPicture) {
    ASSERT_TRUE(camera.takePicture());
    EXPECT_TRUE(results.empty());  // delivered on the main queue
    clock.runUntilIdle();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].mediaType, kUTTypeImage);
    EXPECT_TRUE(results[0].mediaURL.empty());
    ASSERT_TRUE(results[0].originalImage);
    EXPECT_TRUE(test::isRed(results[0].originalImage->pixelColor(4, 8)));
}

TEST_F(CameraTest, ThePreviewShowsLivePicturesAlsoWhileFilmingAndStopsWhenAsked) {
    std::vector<int> shown;
    camera.onPreview = [&](const std::shared_ptr<UIImage>& p) { shown.push_back(p ? 1 : 0); };
    ASSERT_TRUE(camera.startPreview());
    clock.advance(500ms);
    EXPECT_EQ(shown.size(), 5u) << "ten pictures a second";
    ASSERT_TRUE(camera.startVideoCapture());
    const int before = source->picturesTaken();
    clock.advance(300ms);
    EXPECT_EQ(source->picturesTaken() - before, 3) << "the film's pictures feed the preview";
    EXPECT_EQ(shown.size(), 8u);
    camera.stopVideoCapture();
    camera.stopPreview();
    shown.clear();
    clock.advance(500ms);
    EXPECT_TRUE(shown.empty());

    CameraCapture::permission().setStatus(AVAuthorizationStatus::Denied);
    CameraCapture denied{source};
    EXPECT_FALSE(denied.startPreview());
}

TEST_F(CameraTest, AFilmEndsAtItsMaximumDurationOnTheClock) {
    camera.videoMaximumDuration = 1.5;
    ASSERT_TRUE(camera.startVideoCapture());
    clock.advance(1s);
    EXPECT_TRUE(camera.isCapturingVideo());
    EXPECT_TRUE(results.empty());
    clock.advance(500ms);
    EXPECT_FALSE(camera.isCapturingVideo());
    ASSERT_EQ(results.size(), 1u) << (errors.empty() ? "" : errors[0]);
    const auto film = results[0];
    EXPECT_EQ(film.mediaType, kUTTypeMovie);
    EXPECT_DOUBLE_EQ(film.duration, 1.5);
    EXPECT_EQ(source->picturesTaken(), 15);

    struct stat st {};
    ASSERT_EQ(stat(camera.folder().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(film.mediaURL.rfind(camera.folder() + "/", 0), 0u);
    EXPECT_EQ(contentsOfDirectory(camera.folder())->size(), 1u);
    auto asset = AVURLAsset::assetWithPath(film.mediaURL);
    ASSERT_TRUE(asset->isPlayable()) << asset->error();
    EXPECT_NEAR(asset->duration(), 1.5, 0.05);
    clock.advance(5s);
    EXPECT_EQ(results.size(), 1u);

    // Stopped by hand, the next film is shorter and has a name of its own.
    ASSERT_TRUE(camera.startVideoCapture());
    clock.advance(300ms);
    camera.stopVideoCapture();
    clock.runUntilIdle();
    ASSERT_EQ(results.size(), 2u);
    EXPECT_NE(results[1].mediaURL, film.mediaURL);
    EXPECT_NEAR(results[1].duration, 0.4, 1e-9);  // the first picture and three more
}

TEST_F(CameraTest, RefusalsAndFailuresReachOnFailAndLeaveNoFilm) {
    CameraCapture::permission().setStatus(AVAuthorizationStatus::Denied);
    EXPECT_FALSE(camera.takePicture());
    EXPECT_FALSE(camera.startVideoCapture());
    CameraCapture::permission().setStatus(AVAuthorizationStatus::Authorized);

    source->failFrom(5, "unplugged");
    ASSERT_TRUE(camera.startVideoCapture());
    EXPECT_FALSE(camera.takePicture());  // busy filming
    clock.advance(2s);
    EXPECT_FALSE(camera.isCapturingVideo());
    EXPECT_TRUE(results.empty());
    EXPECT_TRUE(contentsOfDirectory(camera.folder())->empty());
    clock.runUntilIdle();
    EXPECT_EQ(errors,
              (std::vector<std::string>{"no access to the camera", "no access to the camera",
                                        "the camera is filming", "unplugged"}));

    auto broken = std::make_shared<ScriptedCameraSource>(nullptr);
    broken->setStartError("no such camera");
    CameraCapture other(broken);
    std::string error;
    other.onFail = [&](const std::string& e) { error = e; };
    EXPECT_FALSE(other.takePicture());
    clock.runUntilIdle();
    EXPECT_EQ(error, "no such camera");

    DeviceCameraSource missing("/nonexistent/video9");
    EXPECT_FALSE(missing.start(error));
    EXPECT_NE(error.find("/nonexistent/video9"), std::string::npos);
}

}  // namespace
}  // namespace pf
