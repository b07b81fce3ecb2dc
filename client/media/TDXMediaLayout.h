// Small helpers of the media screens: the main screen's size in points (W and H of their
// layouts) and printf-style texts.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "platform/graphics/bezier_path.h"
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

// The cropper's mask outline for a crop type over its mask rectangle: an oval for the head
// picture (1), the rectangle for the framed types (2 to 4), none otherwise.
inline std::optional<pf::UIBezierPath> mediaCropMaskPath(int64_t cropType, const pf::CGRect& r) {
    if (cropType == 1) return pf::UIBezierPath::bezierPathWithOvalInRect(r);
    if (cropType < 2 || cropType > 4) return std::nullopt;
    pf::UIBezierPath path;
    path.moveToPoint({r.origin.x, r.origin.y});
    path.addLineToPoint({r.origin.x, r.origin.y + r.size.height});
    path.addLineToPoint({r.origin.x + r.size.width, r.origin.y + r.size.height});
    path.addLineToPoint({r.origin.x + r.size.width, r.origin.y});
    path.closePath();
    return path;
}
