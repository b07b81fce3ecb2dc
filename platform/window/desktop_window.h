// The desktop backend: one GTK 3 window the size of the screen profile. The
// screen is drawn with the same cairo renderer into a drawing area; the mouse
// becomes touches, keys and GTK's input-method context become typing and
// composition; the main queue and its clock run from the GLib main loop; and
// native widgets (the browser's web view) can sit over a view's frame.
#pragma once

#include <memory>
#include <string>

#include "platform/window/screen_host.h"

typedef struct _GtkWidget GtkWidget;

namespace pf {

class DesktopWindow {
public:
    // Needs a display; false (with a log line) when GTK cannot open one.
    static bool initialize();

    explicit DesktopWindow(ScreenHost& host, const std::string& title = "Tidemar");
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    void show();
    // Runs the GLib main loop (and with it the main queue) until the window closes.
    void run();
    // One non-blocking turn of the GLib main loop; true when something was handled.
    bool iterate();
    void close();
    bool isOpen() const;

    // Asks for a repaint of an area (points) or of everything.
    void setNeedsDisplay();
    void setNeedsDisplayInRect(const CGRect& r);

    // Places a native widget over a frame in screen points; the window keeps a reference
    // until it is removed. Moving it again just updates the frame.
    void placeNativeWidget(GtkWidget* widget, const CGRect& frame);
    void removeNativeWidget(GtkWidget* widget);

    // The open desktop window, for views that place native widgets; none when headless.
    static DesktopWindow* current();

    GtkWidget* gtkWindow() const;
    GtkWidget* drawingArea() const;
    int drawCount() const;  // frames drawn so far

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace pf
