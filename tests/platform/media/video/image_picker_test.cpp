// The camera screen over a scripted camera: the live picture, a picture taken, a film recorded
// to its longest duration, cancel, and a phone without a camera.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/base/files.h"
#include "platform/media/video/CameraCapture.h"
#include "platform/media/video/CameraSource.h"
#include "platform/media/video/UIImagePickerController.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITestDriver.h"
#include "tests/platform/media/video/film_fixture.h"

namespace pf {
namespace {

class Receiver : public UIImagePickerControllerDelegate {
public:
    void imagePickerControllerDidFinishPickingMediaWithInfo(UIImagePickerController&,
                                                            const UIImagePickerInfo& i) override {
        infos.push_back(i);
    }
    void imagePickerControllerDidCancel(UIImagePickerController&) override { ++cancels; }
    std::vector<UIImagePickerInfo> infos;
    int cancels = 0;
};

class ImagePickerTest : public ::testing::Test {
protected:
    void SetUp() override {
        CameraCapture::permission().setStatus(AVAuthorizationStatus::Authorized);
        UIImagePickerController::cameraSource() = [this] { return source; };
        driver.showRoot(root);
    }
    void TearDown() override {
        UIImagePickerController::cameraSource() = [] { return CameraCapture::defaultSource(); };
        CameraCapture::permission().setStatus(AVAuthorizationStatus::NotDetermined);
    }
    void open(UIImagePickerControllerCameraCaptureMode mode) {
        picker = std::make_shared<UIImagePickerController>();
        picker->sourceType = UIImagePickerControllerSourceType::Camera;
        picker->cameraCaptureMode = mode;
        picker->videoMaximumDuration = 2;
        picker->delegate = receiver;
        root->presentViewController(picker, false);
        driver.settle();
    }

    UITestDriver driver;
    std::shared_ptr<UIViewController> root = std::make_shared<UIViewController>();
    std::shared_ptr<ScriptedCameraSource> source = std::make_shared<ScriptedCameraSource>(
        [](int index) { return test::paint(64, 48, index, test::paintHalves); }, 10);
    std::shared_ptr<Receiver> receiver = std::make_shared<Receiver>();
    std::shared_ptr<UIImagePickerController> picker;
};

TEST_F(ImagePickerTest, ShowsTheLivePictureAndReportsAPictureTaken) {
    open(UIImagePickerControllerCameraCaptureMode::Photo);
    driver.advance(0.35);
    ASSERT_TRUE(picker->previewView()->image()) << "the live picture shows";
    EXPECT_GE(source->picturesTaken(), 3);
    driver.snapshot((std::filesystem::temp_directory_path() / "camera_screen.png").string());
    ASSERT_TRUE(driver.tap(picker->btnShutter()));
    driver.runUntilIdle();
    ASSERT_EQ(receiver->infos.size(), 1u);
    auto& info = receiver->infos[0];
    EXPECT_EQ(std::any_cast<std::string>(info.at(UIImagePickerControllerMediaType)), kUTTypeImage);
    EXPECT_TRUE(
        std::any_cast<std::shared_ptr<UIImage>>(info.at(UIImagePickerControllerOriginalImage)));
    EXPECT_TRUE(root->presentedViewController()) << "the delegate closes the screen";

    ASSERT_TRUE(driver.tap(picker->btnCancel()));
    EXPECT_EQ(receiver->cancels, 1);
    root->dismissViewController(false);
    driver.settle();
    const int taken = source->picturesTaken();
    driver.advance(1);
    EXPECT_EQ(source->picturesTaken(), taken) << "a closed screen stops the camera";
}

TEST_F(ImagePickerTest, RecordsAFilmThatEndsAtItsLongestDuration) {
    open(UIImagePickerControllerCameraCaptureMode::Video);
    ASSERT_TRUE(driver.tap(picker->btnShutter()));
    EXPECT_TRUE(picker->isCapturingVideo());
    driver.advance(1.05);
    EXPECT_EQ(picker->lblTime()->text(), "00:01");
    driver.advance(1.5);
    EXPECT_FALSE(picker->isCapturingVideo());
    ASSERT_EQ(receiver->infos.size(), 1u);
    const auto path =
        std::any_cast<std::string>(receiver->infos[0].at(UIImagePickerControllerMediaURL));
    EXPECT_TRUE(fileExists(path));
    removeTree(std::filesystem::path(path).parent_path().string());
}

TEST_F(ImagePickerTest, WithoutACameraTheSourceIsNotAvailable) {
    EXPECT_TRUE(
        UIImagePickerController::isSourceTypeAvailable(UIImagePickerControllerSourceType::Camera));
    UIImagePickerController::cameraSource() = [] { return std::shared_ptr<CameraSource>(); };
    EXPECT_FALSE(
        UIImagePickerController::isSourceTypeAvailable(UIImagePickerControllerSourceType::Camera));
}

}  // namespace
}  // namespace pf
