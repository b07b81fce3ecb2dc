// The main screen's size in points (W and H of the media screens' layouts).
#pragma once

#include "platform/ui/UIWindow.h"

inline pf::CGSize mediaScreenSize() {
    return pf::UIScreen::mainScreen().bounds().size;
}
