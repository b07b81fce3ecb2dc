// A headless 375x667@2 screen with a scripted engine and a logged-in account, a navigation
// stack to push the circle screens on, and helpers to read what they show.
#pragma once

#include <memory>
#include <string>

#include "../../shell/ShellFixture.h"
#include "platform/ui/UIViewController.h"

namespace pf {
class UIView;
}

class CircleTest : public ShellTest {
protected:
    static constexpr uint64_t kSelf = 0x200000001;
    static constexpr uint64_t kOther = 0x200000002;
    // The command a circle post or a picture item of a post goes out with.
    static constexpr int32_t kCmdCircleSend = 0x802;

    void SetUp() override;
    void TearDown() override;
    // Pushes `vc` on the stack and lets it load and lay out.
    void show(const std::shared_ptr<pf::UIViewController>& vc);
    // The text the HUD shows now (empty when none).
    static std::string hudText();
    // Renders the window to a PNG under the temporary folder; returns its path.
    std::string render(const std::string& name);
    // The first view under `root` whose text reads `text`, or null.
    static pf::UIView* findText(pf::UIView* root, const std::string& text);

    std::shared_ptr<pf::UINavigationController> nav;
};
