// A fresh app root, bundle, theme and headless screen for every tab-bar test.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/ui/UITestDriver.h"
#include "platform/ui/UIViewController.h"

class TabbarTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Shows an empty screen whose view hosts what the test adds.
    pf::UIView& showHost();

    std::unique_ptr<pf::UITestDriver> driver;
    std::shared_ptr<pf::UIViewController> screen;
    std::string root;
};
