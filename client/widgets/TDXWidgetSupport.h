// Small lookups the shared widgets have in common: the screen, the theme and the window a
// widget puts itself into.
#pragma once

#include <functional>
#include <string>

#include "client/foundation/TDXThemeConfig.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"

namespace tdxw {

inline TDXThemeConfig& theme() {
    return TDXThemeConfig::sharedInstance();
}
inline pf::CGRect screenBounds() {
    return pf::UIScreen::mainScreen().bounds();
}
inline double screenWidth() {
    return screenBounds().size.width;
}
inline double screenHeight() {
    return screenBounds().size.height;
}
inline bool isLargeScreen() {
    return pf::UIScreen::mainScreen().scale() > 2;
}

// The front-most application window at the normal level, or null.
pf::UIWindow* frontNormalWindow();
// The text of a key of the app's default string table (empty when missing).
std::string localized(const std::string& key, const std::string& table = {});
// The frame of the edit screens: the "完成" item on the right calling `finish`, the title,
// and the screens' background.
void setupEditScreen(pf::UIViewController& vc, const std::string& title,
                     std::function<void()> finish);

}  // namespace tdxw
