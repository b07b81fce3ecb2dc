// A fresh app root, bundle and login state for every foundation test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "client/core/TDXClientEnv.h"
#include "client/foundation/TDXBuildSettings.h"
#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXThemeConfig.h"
#include "platform/base/approot.h"
#include "platform/base/files.h"

class FoundationTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Logs account `code` in (mode: its account mode) or out (code 0).
    void login(uint64_t code, uint8_t mode = 0);
    // A copy of the default edition in a scratch folder that the test may change.
    std::string copyBundle();
    void writePlist(const std::string& path, const std::string& xmlDict);
    std::string root;
};
