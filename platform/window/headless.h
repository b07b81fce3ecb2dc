// The headless backend: draws the screen into an image at the screen scale.
#pragma once

#include <memory>
#include <string>

#include "platform/window/screen_host.h"

namespace pf {

class UIImage;

// The whole screen as drawn now, at the screen's scale (a 375x667@2 screen gives 750x1334 pixels).
std::shared_ptr<UIImage> renderScreen(ScreenHost& host);
// The same, written as a PNG; false when it cannot be written.
bool renderScreenToPNG(ScreenHost& host, const std::string& path);

}  // namespace pf
