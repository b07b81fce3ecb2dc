// What the input bar, recording and voice tests share: a headless 375x667@2 screen on the manual
// clock, a fresh app root with a logged-in account, the audio session and virtual devices at
// their defaults, and makers of sound files and voice messages.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "client/messages/model/TDXDataMsg.h"
#include "platform/ui/UITestDriver.h"
#include "platform/ui/UIViewController.h"
#include "tests/platform/base/temp_dir.h"

class InputTest : public ::testing::Test {
protected:
    static constexpr uint64_t kSelf = 0x200000001;
    static constexpr uint64_t kOther = 0x200000002;

    void SetUp() override;
    void TearDown() override;

    // `seconds` of a 440 Hz tone at half scale, 8 kHz mono.
    static std::vector<int16_t> tone(double seconds);
    // The bytes of an AMR clip of `seconds` of tone.
    static std::string amrClip(double seconds);
    // A received voice message carrying `amr`, named by `md5` (its own digest when empty).
    static TDXMsg voiceMsg(const std::string& amr, std::string md5 = {});
    static std::string read(const std::string& path);

    std::unique_ptr<pf::UITestDriver> driver;
    std::shared_ptr<pf::UIViewController> screen;
    TempDir dir;
};
