// Small helpers of the media screens: the main screen's size in points (W and H of their
// layouts) and printf-style texts.
#pragma once

#include <cstdio>
#include <string>

#include "platform/ui/UIWindow.h"

inline pf::CGSize mediaScreenSize() {
    return pf::UIScreen::mainScreen().bounds().size;
}

template <class... A>
std::string mediaFormat(const char* fmt, A... args) {
    char buf[256];
    std::snprintf(buf, sizeof buf, fmt, args...);
    return buf;
}
