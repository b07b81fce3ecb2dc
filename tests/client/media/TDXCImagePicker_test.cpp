// The shared camera wrapper: picture and video set-ups, showing above alerts and hiding, a
// fresh camera screen after each hide, and the chat sheet's take-photo row handing the photo
// to its block.
#include "client/media/picker/TDXCImagePicker.h"

#include <gtest/gtest.h>

#include "client/media/TDXMediaScreens.h"
#include "client/messages/chat/TDXVCChat.h"
#include "platform/graphics/image.h"
#include "platform/media/video/CameraCapture.h"
#include "platform/media/video/CameraSource.h"
#include "platform/ui/UIWindow.h"
#include "tests/client/media/MediaFixture.h"

namespace {

using namespace pf;

struct CameraReceiver : UIImagePickerControllerDelegate {
    int finished = 0;
    void imagePickerControllerDidFinishPickingMediaWithInfo(UIImagePickerController&,
                                                            const UIImagePickerInfo&) override {
        ++finished;
    }
};

class ImagePickerWrapperTest : public MediaTest {
protected:
    void SetUp() override {
        MediaTest::SetUp();
        CameraCapture::permission().setStatus(AVAuthorizationStatus::Authorized);
        UIImagePickerController::cameraSource() = [] {
            return std::make_shared<ScriptedCameraSource>(
                [](int) {
                    return UIImage::imageWithColor(UIColor(0.2, 0.7, 0.3, 1), CGSize{60, 40}, 1);
                },
                10);
        };
        opener = std::make_shared<UIViewController>();
        window = driver->showRoot(opener);
    }
    void TearDown() override {
        TDXCImagePicker::hidePicker(false);
        settle();
        UIImagePickerController::cameraSource() = [] { return CameraCapture::defaultSource(); };
        MediaTest::TearDown();
    }
    std::shared_ptr<UIViewController> opener;
    std::shared_ptr<UIWindow> window;
};

TEST_F(ImagePickerWrapperTest, SwitchesKindShowsAboveAlertsAndStartsAfreshAfterHiding) {
    auto receiver = std::make_shared<CameraReceiver>();
    auto wrapper = TDXCImagePicker::sharedInstance();
    wrapper->setIsPickImage(false);
    wrapper->setDelegate(receiver);
    auto camera = TDXCImagePicker::imagePicker();
    ASSERT_TRUE(camera);
    EXPECT_EQ(camera->mediaTypes, std::vector<std::string>{"public.movie"});
    EXPECT_EQ(camera->videoMaximumDuration, 60);
    EXPECT_EQ(camera->videoQuality, UIImagePickerControllerQualityType::Medium);
    EXPECT_EQ(camera->cameraCaptureMode, UIImagePickerControllerCameraCaptureMode::Video);

    TDXCImagePicker::showPicker(false);
    settle();
    EXPECT_EQ(window->windowLevel(), UIWindowLevelAlert + 100);
    EXPECT_TRUE(driver->isVisible(camera->btnShutter()));
    TDXCImagePicker::hidePicker(false);
    settle();
    EXPECT_EQ(window->windowLevel(), UIWindowLevelNormal);
    EXPECT_FALSE(TDXCImagePicker::imagePicker());
    EXPECT_FALSE(camera->delegate.lock()) << "the old camera no longer reports";

    TDXCImagePicker::sharedInstance();
    auto fresh = TDXCImagePicker::imagePicker();
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh, camera);
    EXPECT_EQ(fresh->mediaTypes, std::vector<std::string>{"public.image"});
    EXPECT_EQ(fresh->sourceType, UIImagePickerControllerSourceType::Camera);
    EXPECT_FALSE(fresh->delegate.lock()) << "a new camera gets a delegate only when set anew";
    EXPECT_TRUE(wrapper->delegate());
}

TEST_F(ImagePickerWrapperTest, TheChatSheetsTakePhotoRowSendsThePhotoToItsBlock) {
    std::vector<TDXChatPicked> got;
    auto byName = std::make_shared<TDXCPhotoPickerByName>();
    byName->lib = std::make_shared<ALAssetsLibrary>(*photos);
    TDXVCChat::PhotoBlock block = [&](const std::vector<TDXChatPicked>& p) { got = p; };
    byName->mDicParam =
        std::make_shared<std::map<std::string, std::any>>(std::map<std::string, std::any>{
            {"isPickImage", true}, {"maxSelectCount", 9}, {TDXVCChat::kPickerBlock, block}});
    opener->presentViewController(byName, true);
    driver->runUntilIdle();
    settle();
    byName->didSelectRow(*byName->tableView(), NSIndexPath::forRow(0, 0));
    settle();
    auto camera = TDXCImagePicker::imagePicker();
    ASSERT_TRUE(camera);
    ASSERT_TRUE(driver->isVisible(camera->btnShutter()));
    advance(0.3);
    snapshot("med_chat_camera");
    ASSERT_TRUE(driver->tap(camera->btnShutter()));
    driver->runUntilIdle();
    settle();
    ASSERT_EQ(got.size(), 1u);
    ASSERT_TRUE(got[0].image);
    EXPECT_EQ(got[0].image->pixelWidth(), 60);
    EXPECT_FALSE(TDXCImagePicker::imagePicker()) << "the camera hides after the photo";
    EXPECT_EQ(window->windowLevel(), UIWindowLevelNormal);
}

}  // namespace
