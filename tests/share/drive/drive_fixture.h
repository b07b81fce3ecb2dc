// A fresh engine root per test, removed afterwards.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "share/drive/drive_file.h"

class DriveRootTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/tidemar-drive-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(tmpl));
        root_ = tmpl;
        Drive_Set_Root(root_.c_str());
    }
    void TearDown() override { std::filesystem::remove_all(root_); }
    std::string root_;
};
