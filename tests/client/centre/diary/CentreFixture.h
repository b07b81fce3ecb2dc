// What the personal centre's screen tests share: a headless 375x667@2 screen on the manual clock,
// a fresh app root with a logged-in account, the audio session and virtual devices at their
// defaults, and a PNG written under the temporary folder to look at.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "platform/ui/UITestDriver.h"
#include "platform/ui/UIViewController.h"
#include "tests/platform/base/temp_dir.h"

class CentreTest : public ::testing::Test {
protected:
    static constexpr uint64_t kSelf = 0x200000001;

    void SetUp() override;
    void TearDown() override;

    // Lets the virtual microphone hear a tone and answers the microphone question with yes.
    static void allowMicrophone();
    // Renders the screen to <temp>/<name>.png and says where.
    std::string snapshot(const std::string& name);

    std::unique_ptr<pf::UITestDriver> driver;
    std::shared_ptr<pf::UIViewController> screen;
    TempDir dir;
};
