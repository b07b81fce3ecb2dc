#include "platform/window/application_screen.h"

#include <glib-unix.h>
#include <gtk/gtk.h>

#include <csignal>

#include "platform/graphics/image.h"
#include "platform/ui/UIView.h"
#include "platform/ui/UIWindow.h"
#include "platform/ui/render.h"
#include "platform/window/desktop_window.h"
#include "platform/window/url_opener.h"

namespace pf {

CGSize ApplicationScreen::screenSize() const {
    return UIScreen::mainScreen().bounds().size;
}
CGFloat ApplicationScreen::screenScale() const {
    return UIScreen::mainScreen().scale();
}

void ApplicationScreen::drawScreen(CGContext& ctx, const CGRect&) {
    UIApplication::sharedApplication().render(ctx);
}

bool ApplicationScreen::needsDisplay() {
    return UIApplication::sharedApplication().prepareFrame();
}

void ApplicationScreen::touch(ScreenTouchPhase phase, CGPoint point, int finger) {
    UITouchPhase p = phase == ScreenTouchPhase::Began   ? UITouchPhase::Began
                     : phase == ScreenTouchPhase::Moved ? UITouchPhase::Moved
                     : phase == ScreenTouchPhase::Ended ? UITouchPhase::Ended
                                                        : UITouchPhase::Cancelled;
    UIApplication::sharedApplication().sendTouch(p, point, finger);
}

void ApplicationScreen::scrollWheel(CGPoint point, CGFloat dx, CGFloat dy) {
    UIApplication::sharedApplication().sendScrollWheel(point, dx, dy);
}

void ApplicationScreen::insertText(const std::string& text) {
    UIApplication::sharedApplication().insertText(text);
}
void ApplicationScreen::deleteBackward() {
    UIApplication::sharedApplication().deleteBackward();
}
void ApplicationScreen::setMarkedText(const std::string& text, size_t selected) {
    UIApplication::sharedApplication().setMarkedText(text, selected);
}
void ApplicationScreen::unmarkText() {
    UIApplication::sharedApplication().unmarkText();
}
void ApplicationScreen::setInputLanguage(const std::string& language) {
    UIApplication::sharedApplication().setInputLanguage(language);
}
void ApplicationScreen::sendReturnKey() {
    UIApplication::sharedApplication().sendReturnKey();
}

namespace {

gboolean onWindowFocus(GtkWidget*, GdkEventFocus* e, gpointer) {
    UIApplication& app = UIApplication::sharedApplication();
    if (app.applicationState() == UIApplicationState::Background) return FALSE;
    if (e->in) {
        app.becomeActive();
    } else {
        app.resignActive();
    }
    return FALSE;
}

gboolean onWindowState(GtkWidget*, GdkEventWindowState* e, gpointer) {
    if (!(e->changed_mask & GDK_WINDOW_STATE_ICONIFIED)) return FALSE;
    UIApplication& app = UIApplication::sharedApplication();
    if (e->new_window_state & GDK_WINDOW_STATE_ICONIFIED) {
        app.enterBackground();
    } else {
        app.enterForeground();
        app.becomeActive();
    }
    return FALSE;
}

// Ending the process (an interrupt, or a stop from the run script) closes the window, so the
// application terminates as it does when the window is closed.
gboolean onQuitSignal(gpointer window) {
    static_cast<DesktopWindow*>(window)->close();
    return G_SOURCE_CONTINUE;
}

}  // namespace

int runDesktopApplication(const std::string& title) {
    if (!DesktopWindow::initialize()) return 1;
    ApplicationScreen host;
    DesktopWindow window(host, title);
    g_signal_connect(window.gtkWindow(), "focus-in-event", G_CALLBACK(onWindowFocus), nullptr);
    g_signal_connect(window.gtkWindow(), "focus-out-event", G_CALLBACK(onWindowFocus), nullptr);
    g_signal_connect(window.gtkWindow(), "window-state-event", G_CALLBACK(onWindowState), nullptr);
    guint sources[] = {g_unix_signal_add(SIGTERM, onQuitSignal, &window),
                       g_unix_signal_add(SIGINT, onQuitSignal, &window)};
    UIApplication& app = UIApplication::sharedApplication();
    DesktopURLOpener::install();
    // The desktop has a real keyboard: no panel slides up over the screen for typing.
    app.setShowsSystemKeyboard(false);
    app.launch();
    window.show();
    window.run();
    for (guint s : sources) g_source_remove(s);
    app.terminate();
    return 0;
}

bool renderWindowToPNG(UIWindow& window, const std::string& path) {
    window.layoutPass();
    auto img = renderViewToImage(window, UIScreen::mainScreen().scale());
    return img && img->writePNG(path);
}

CGRect screenFrameOfView(const UIView& view) {
    CGRect r = view.convertRectToView(view.bounds(), nullptr);
    if (UIWindow* w = view.window()) r = r.offsetBy(w->frame().origin.x, w->frame().origin.y);
    return r;
}

void placeNativeWidgetOverView(DesktopWindow& window, GtkWidget* widget, const UIView& view) {
    window.placeNativeWidget(widget, screenFrameOfView(view));
}

}  // namespace pf
