#include "platform/window/application_screen.h"

#include "platform/ui/UIView.h"
#include "platform/ui/UIWindow.h"
#include "platform/window/desktop_window.h"

namespace pf {

CGSize ApplicationScreen::screenSize() const { return UIScreen::mainScreen().bounds().size; }
CGFloat ApplicationScreen::screenScale() const { return UIScreen::mainScreen().scale(); }

void ApplicationScreen::drawScreen(CGContext& ctx, const CGRect&) {
    UIApplication::sharedApplication().render(ctx);
}

bool ApplicationScreen::needsDisplay() { return UIApplication::sharedApplication().prepareFrame(); }

void ApplicationScreen::touch(ScreenTouchPhase phase, CGPoint point, int finger) {
    UITouchPhase p = phase == ScreenTouchPhase::Began   ? UITouchPhase::Began
                     : phase == ScreenTouchPhase::Moved ? UITouchPhase::Moved
                     : phase == ScreenTouchPhase::Ended ? UITouchPhase::Ended
                                                        : UITouchPhase::Cancelled;
    UIApplication::sharedApplication().sendTouch(p, point, finger);
}

void ApplicationScreen::insertText(const std::string& text) {
    UIApplication::sharedApplication().insertText(text);
}
void ApplicationScreen::deleteBackward() { UIApplication::sharedApplication().deleteBackward(); }
void ApplicationScreen::setMarkedText(const std::string& text, size_t selected) {
    UIApplication::sharedApplication().setMarkedText(text, selected);
}
void ApplicationScreen::unmarkText() { UIApplication::sharedApplication().unmarkText(); }
void ApplicationScreen::setInputLanguage(const std::string& language) {
    UIApplication::sharedApplication().setInputLanguage(language);
}
void ApplicationScreen::sendReturnKey() { UIApplication::sharedApplication().sendReturnKey(); }

CGRect screenFrameOfView(const UIView& view) {
    CGRect r = view.convertRectToView(view.bounds(), nullptr);
    if (UIWindow* w = view.window()) r = r.offsetBy(w->frame().origin.x, w->frame().origin.y);
    return r;
}

void placeNativeWidgetOverView(DesktopWindow& window, GtkWidget* widget, const UIView& view) {
    window.placeNativeWidget(widget, screenFrameOfView(view));
}

}  // namespace pf
