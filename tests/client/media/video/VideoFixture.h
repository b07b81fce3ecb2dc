// Shell screens over a scripted camera whose pictures tell their index, with a way to wait for
// the work the recorder and the exports do off the main queue.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "client/media/video/TDXVCTakeVideo.h"
#include "client/widgets/TDXHUD.h"
#include "platform/graphics/image.h"
#include "platform/media/video/CameraCapture.h"
#include "platform/media/video/CameraSource.h"
#include "platform/ui/UILabel.h"
#include "tests/client/shell/ShellFixture.h"
#include "tests/platform/media/video/film_fixture.h"

class VideoTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        pf::CameraCapture::permission().setStatus(pf::AVAuthorizationStatus::Authorized);
        // Few, small pictures: half a minute of film stays quick to write.
        camera = std::make_shared<pf::ScriptedCameraSource>(
            [](int i) { return pf::test::paint(64, 48, i % 12, pf::test::paintGrey); }, 5);
        TDXVCTakeVideo::cameraSource() = [this] { return camera; };
    }
    void TearDown() override {
        TDXVCTakeVideo::cameraSource() = [] { return pf::CameraCapture::defaultSource(); };
        ShellTest::TearDown();
    }
    template <class P>
    bool waitFor(P done) {
        for (int i = 0; i < 400000 && !done(); ++i) {
            driver->runUntilIdle();
            std::this_thread::yield();
        }
        return done();
    }
    static std::string hudText() {
        return TDXHUD::isVisible() ? TDXHUD::sharedView()->stringLabel()->text() : std::string();
    }
    std::shared_ptr<pf::ScriptedCameraSource> camera;
};
