// The phone's status bar state beyond shown or hidden: during a call it doubles to 40 pt, which
// UIApplication::statusBarFrame() then reports. UIApplication::reset() turns it off.
#pragma once

namespace pf {

bool isInCallStatusBar();
void setInCallStatusBar(bool on);

}  // namespace pf
