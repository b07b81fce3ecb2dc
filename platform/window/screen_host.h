// What a backend shows and feeds: the app's whole screen. The view layer's
// application object implements this; the backends (headless PNG rendering
// and the GTK desktop window) only draw it and pass input to it.
#pragma once

#include <cstddef>
#include <string>

#include "platform/graphics/geometry.h"

namespace pf {

class CGContext;

enum class ScreenTouchPhase { Began, Moved, Ended, Cancelled };

class ScreenHost {
public:
    virtual ~ScreenHost() = default;

    // The screen profile: size in points and pixels per point.
    virtual CGSize screenSize() const = 0;
    virtual CGFloat screenScale() const = 0;

    // Lays out and draws every visible window, by level, into `ctx`, whose
    // user space is the screen in points. `dirty` is the area to repaint.
    virtual void drawScreen(CGContext& ctx, const CGRect& dirty) = 0;
    // Runs pending layout; true when anything changed since the last drawScreen
    // (running animations count).
    virtual bool needsDisplay() { return true; }

    // Input, in screen points.
    virtual void touch(ScreenTouchPhase phase, CGPoint point, int finger) {}
    // A mouse wheel or touchpad scroll at `point`, in points; positive `dy` moves the content
    // up (shows what lies below).
    virtual void scrollWheel(CGPoint point, CGFloat dx, CGFloat dy) {}
    virtual void insertText(const std::string& text) {}
    virtual void deleteBackward() {}
    // Composition from an input method: the marked text and the caret inside it (UTF-16).
    virtual void setMarkedText(const std::string& text, size_t selectedLocation16) {}
    virtual void unmarkText() {}
    virtual void setInputLanguage(const std::string& language) {}
    virtual void sendReturnKey() {}
    // Where the caret of the text being edited is, so the input method's window can follow.
    virtual CGRect caretRect() const { return CGRect(0, 0, 0, 0); }
};

}  // namespace pf
