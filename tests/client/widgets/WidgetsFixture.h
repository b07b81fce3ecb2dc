// A fresh bundle, theme and headless screen for every widget test, with the overlay and the
// alert torn down in between.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/base/notification.h"
#include "platform/ui/UITestDriver.h"
#include "platform/ui/UIViewController.h"

class WidgetsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Shows an empty screen in a key window; the driver's clock is the manual clock.
    void showScreen();
    // Records the names of the overlay's notifications in order.
    void recordHUDNotifications();
    double advance(double seconds);

    std::unique_ptr<pf::UITestDriver> driver;
    std::shared_ptr<pf::UIViewController> screen;
    std::vector<std::string> posted;
    std::string root;

private:
    std::vector<pf::ObserverToken> tokens_;
};
