// A headless 375x667@2 screen, a fresh app root with the expression files of the default edition
// written for a logged-in account, and a board owner that records what the boards tell it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/core/TDXData.h"
#include "client/messages/input/TDXFaceBoard.h"
#include "platform/ui/UITestDriver.h"
#include "platform/ui/UIViewController.h"

class BoardOwner : public TDXFaceBoardDelagate {
public:
    void faceBoardItemClicked(const TDXChatMorePtr& mode) override;
    bool faceBoardCanSendText() override { return hasText; }
    bool canSendTextAnswers() const override { return true; }
    void faceBoardOprWithType(int8_t type) override { oprs.push_back(type); }
    std::vector<TDXChatMorePtr> picked;
    std::vector<int> oprs;
    bool hasText = false;
};

// A conversation record that is not a player: a room.
class BoardRoom : public TDXData {};

class BoardTest : public ::testing::Test {
protected:
    static constexpr uint64_t kSelf = 0x200000001;

    void SetUp() override;
    void TearDown() override;

    // Puts the view at the foot of the screen and lets it settle.
    void show(const std::shared_ptr<pf::UIView>& view);
    void settle() { driver->settle(0.5); }
    // A screen point inside a view (its centre by default).
    pf::CGPoint pointIn(const pf::UIView* view, double dx = -1, double dy = -1) const;
    // Writes a PNG of the screen under the build's scratch folder.
    void snapshot(const std::string& name);

    std::unique_ptr<pf::UITestDriver> driver;
    std::shared_ptr<pf::UIViewController> screen;
    std::shared_ptr<BoardOwner> owner = std::make_shared<BoardOwner>();
    std::string root;
};
