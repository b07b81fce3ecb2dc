// The application object's screen as a backend sees it: every window of
// UIApplication drawn by level, input handed to it, the profile's size and scale.
#pragma once

#include <string>

#include "platform/window/screen_host.h"

typedef struct _GtkWidget GtkWidget;

namespace pf {

class UIView;
class UIWindow;
class DesktopWindow;

class ApplicationScreen : public ScreenHost {
public:
    CGSize screenSize() const override;
    CGFloat screenScale() const override;
    void drawScreen(CGContext& ctx, const CGRect& dirty) override;
    bool needsDisplay() override;
    void touch(ScreenTouchPhase phase, CGPoint point, int finger) override;
    void scrollWheel(CGPoint point, CGFloat dx, CGFloat dy) override;
    void insertText(const std::string& text) override;
    void deleteBackward() override;
    void setMarkedText(const std::string& text, size_t selectedLocation16) override;
    void unmarkText() override;
    void setInputLanguage(const std::string& language) override;
    void sendReturnKey() override;
};

// Runs the application in a desktop window until it is closed: launches it, makes
// it inactive while the window lacks focus, sends it to the background while the
// window is minimised and terminates it on close. Returns 1 when no display opens.
int runDesktopApplication(const std::string& title = "Tidemar");

// One window (with its subviews, laid out) as a PNG at the screen scale.
bool renderWindowToPNG(UIWindow& window, const std::string& path);

// A view's frame on the screen, in points (through its window's frame).
CGRect screenFrameOfView(const UIView& view);
// Places a native widget (the browser's web view) over a view; call again after layout.
void placeNativeWidgetOverView(DesktopWindow& window, GtkWidget* widget, const UIView& view);

}  // namespace pf
