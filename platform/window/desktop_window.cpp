#include "platform/window/desktop_window.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "platform/dispatch/run_loop.h"
#include "platform/graphics/context.h"
#include "platform/graphics/image.h"

namespace pf {

namespace {

void logLine(const std::string& what) {
    std::fprintf(stderr, "window: %s\n", what.c_str());
}

// UTF-16 length of the first `bytes` bytes of valid UTF-8.
size_t utf16Units(const char* s, size_t bytes) {
    size_t units = 0;
    const char* end = s + bytes;
    for (const char* p = s; p < end && *p; p = g_utf8_next_char(p))
        units += g_utf8_get_char(p) >= 0x10000 ? 2 : 1;
    return units;
}

}  // namespace

struct DesktopWindow::Impl {
    ScreenHost& host;
    GtkWidget* window = nullptr;
    GtkWidget* overlay = nullptr;
    GtkWidget* area = nullptr;
    GtkWidget* fixed = nullptr;
    GtkIMContext* im = nullptr;
    std::map<GtkWidget*, CGRect> natives;
    int draws = 0;
    bool open = false;
    bool pressed = false;
    guint tick = 0;
    bool composing = false;

    explicit Impl(ScreenHost& h) : host(h) {}

    CGPoint toScreen(double x, double y) const { return {x, y}; }

    static gboolean onDraw(GtkWidget*, cairo_t* cr, gpointer self) {
        auto* m = static_cast<Impl*>(self);
        double x0, y0, x1, y1;
        cairo_clip_extents(cr, &x0, &y0, &x1, &y1);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_paint(cr);
        {
            CGContext ctx(cr, gtk_widget_get_scale_factor(m->area));
            m->host.drawScreen(ctx, CGRect(x0, y0, x1 - x0, y1 - y0));
        }
        ++m->draws;
        return TRUE;
    }

    static gboolean onButton(GtkWidget* w, GdkEventButton* e, gpointer self) {
        auto* m = static_cast<Impl*>(self);
        if (e->button != 1) return FALSE;
        gtk_widget_grab_focus(w);
        if (e->type == GDK_BUTTON_PRESS) {
            m->pressed = true;
            m->host.touch(ScreenTouchPhase::Began, m->toScreen(e->x, e->y), 0);
        } else if (e->type == GDK_BUTTON_RELEASE && m->pressed) {
            m->pressed = false;
            m->host.touch(ScreenTouchPhase::Ended, m->toScreen(e->x, e->y), 0);
        }
        m->runMainQueue();
        return TRUE;
    }

    static gboolean onMotion(GtkWidget*, GdkEventMotion* e, gpointer self) {
        auto* m = static_cast<Impl*>(self);
        if (!m->pressed) return FALSE;
        m->host.touch(ScreenTouchPhase::Moved, m->toScreen(e->x, e->y), 0);
        m->runMainQueue();
        return TRUE;
    }

    static gboolean onScroll(GtkWidget*, GdkEventScroll* e, gpointer self) {
        auto* m = static_cast<Impl*>(self);
        // One wheel notch moves about three lines of a list.
        constexpr double kNotch = 40;
        double dx = 0, dy = 0;
        switch (e->direction) {
            case GDK_SCROLL_UP:
                dy = -kNotch;
                break;
            case GDK_SCROLL_DOWN:
                dy = kNotch;
                break;
            case GDK_SCROLL_LEFT:
                dx = -kNotch;
                break;
            case GDK_SCROLL_RIGHT:
                dx = kNotch;
                break;
            case GDK_SCROLL_SMOOTH:
                dx = e->delta_x * kNotch;
                dy = e->delta_y * kNotch;
                break;
        }
        if (dx == 0 && dy == 0) return FALSE;
        m->host.scrollWheel(m->toScreen(e->x, e->y), dx, dy);
        m->runMainQueue();
        return TRUE;
    }

    static gboolean onGrabBroken(GtkWidget*, GdkEvent*, gpointer self) {
        auto* m = static_cast<Impl*>(self);
        if (m->pressed) {
            m->pressed = false;
            m->host.touch(ScreenTouchPhase::Cancelled, {0, 0}, 0);
        }
        return FALSE;
    }

    static gboolean onKey(GtkWidget*, GdkEventKey* e, gpointer self) {
        auto* m = static_cast<Impl*>(self);
        // The input method sees every key first: it may be composing.
        if (gtk_im_context_filter_keypress(m->im, e)) {
            m->runMainQueue();
            return TRUE;
        }
        if (e->type != GDK_KEY_PRESS) return FALSE;
        switch (e->keyval) {
            case GDK_KEY_BackSpace:
                m->host.deleteBackward();
                break;
            case GDK_KEY_Return:
            case GDK_KEY_KP_Enter:
                m->host.sendReturnKey();
                break;
            default: {
                if (e->state & (GDK_CONTROL_MASK | GDK_MOD1_MASK)) return FALSE;
                gunichar c = gdk_keyval_to_unicode(e->keyval);
                if (c == 0 || g_unichar_iscntrl(c)) return FALSE;
                char buf[8];
                int n = g_unichar_to_utf8(c, buf);
                m->host.insertText(std::string(buf, static_cast<size_t>(n)));
            }
        }
        m->runMainQueue();
        return TRUE;
    }

    static void onCommit(GtkIMContext*, const char* text, gpointer self) {
        auto* m = static_cast<Impl*>(self);
        if (m->composing) {
            m->composing = false;
            m->host.unmarkText();
        }
        m->host.insertText(text ? text : "");
        m->runMainQueue();
    }

    static void onPreeditChanged(GtkIMContext* im, gpointer self) {
        auto* m = static_cast<Impl*>(self);
        char* text = nullptr;
        int cursor = 0;
        gtk_im_context_get_preedit_string(im, &text, nullptr, &cursor);
        std::string s = text ? text : "";
        g_free(text);
        const char* p = s.c_str();
        size_t bytes = static_cast<size_t>(g_utf8_offset_to_pointer(p, std::max(0, cursor)) - p);
        if (s.empty()) {
            if (m->composing) m->host.unmarkText();
            m->composing = false;
        } else {
            m->composing = true;
            m->host.setMarkedText(s, utf16Units(p, std::min(bytes, s.size())));
        }
        m->updateCaret();
        m->runMainQueue();
    }

    static gboolean onFocus(GtkWidget*, GdkEventFocus* e, gpointer self) {
        auto* m = static_cast<Impl*>(self);
        if (e->in) {
            gtk_im_context_focus_in(m->im);
        } else {
            gtk_im_context_focus_out(m->im);
        }
        return FALSE;
    }

    static void onRealize(GtkWidget* w, gpointer self) {
        auto* m = static_cast<Impl*>(self);
        gtk_im_context_set_client_window(m->im, gtk_widget_get_window(w));
        const char* language = pango_language_to_string(gtk_get_default_language());
        m->host.setInputLanguage(language ? language : "");
    }

    static gboolean onTick(GtkWidget* w, GdkFrameClock*, gpointer self) {
        auto* m = static_cast<Impl*>(self);
        if (m->host.needsDisplay()) gtk_widget_queue_draw(w);
        return G_SOURCE_CONTINUE;
    }

    static void onDestroy(GtkWidget*, gpointer self) {
        auto* m = static_cast<Impl*>(self);
        m->open = false;
        m->window = nullptr;
        m->area = nullptr;
        m->fixed = nullptr;
        m->overlay = nullptr;
    }

    void updateCaret() {
        CGRect r = host.caretRect();
        GdkRectangle g{static_cast<int>(r.origin.x), static_cast<int>(r.origin.y),
                       std::max(1, static_cast<int>(r.size.width)),
                       std::max(1, static_cast<int>(r.size.height))};
        gtk_im_context_set_cursor_location(im, &g);
    }

    // Input handlers run the main queue at once, so a tap's work does not wait a turn.
    void runMainQueue() {
        RunLoop::main().runOnce();
        if (area && host.needsDisplay()) gtk_widget_queue_draw(area);
    }
};

namespace {

// The main queue's wake-up: one idle source at a time, running the loop's ready work.
gboolean mainQueuePass(gpointer) {
    return RunLoop::main().runOnce() ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
}

}  // namespace

bool DesktopWindow::initialize() {
    static int state = 0;  // 0 untried, 1 ready, 2 failed
    if (state == 0) {
        // The accessibility bridge talks to a session bus the app does not use.
        setenv("NO_AT_BRIDGE", "1", 0);
        state = gtk_init_check(nullptr, nullptr) ? 1 : 2;
        if (state == 2) {
            logLine("cannot open a display (is DISPLAY set? try xvfb-run)");
        } else {
            RunLoop::main().bindToCurrentThread();
            // g_idle_add is safe from any thread; the dispatch timer thread calls this.
            RunLoop::main().setWakeup([] { g_idle_add(mainQueuePass, nullptr); });
            g_idle_add(mainQueuePass, nullptr);
        }
    }
    return state == 1;
}

namespace {
DesktopWindow* currentWindow = nullptr;
}  // namespace

DesktopWindow* DesktopWindow::current() {
    return currentWindow;
}

DesktopWindow::DesktopWindow(ScreenHost& host, const std::string& title)
    : impl_(std::make_unique<Impl>(host)) {
    currentWindow = this;
    Impl& m = *impl_;
    if (!initialize()) return;
    CGSize size = host.screenSize();
    m.window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(m.window), title.c_str());
    gtk_window_set_resizable(GTK_WINDOW(m.window), FALSE);
    m.overlay = gtk_overlay_new();
    m.area = gtk_drawing_area_new();
    gtk_widget_set_size_request(m.area, static_cast<int>(size.width),
                                static_cast<int>(size.height));
    gtk_widget_set_can_focus(m.area, TRUE);
    gtk_widget_add_events(m.area, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK |
                                      GDK_POINTER_MOTION_MASK | GDK_SCROLL_MASK |
                                      GDK_SMOOTH_SCROLL_MASK | GDK_KEY_PRESS_MASK |
                                      GDK_KEY_RELEASE_MASK | GDK_FOCUS_CHANGE_MASK);
    m.fixed = gtk_fixed_new();
    gtk_container_add(GTK_CONTAINER(m.overlay), m.area);
    gtk_overlay_add_overlay(GTK_OVERLAY(m.overlay), m.fixed);
    // Events fall through the empty overlay to the drawing area.
    gtk_overlay_set_overlay_pass_through(GTK_OVERLAY(m.overlay), m.fixed, TRUE);
    gtk_container_add(GTK_CONTAINER(m.window), m.overlay);

    m.im = gtk_im_multicontext_new();
    g_signal_connect(m.im, "commit", G_CALLBACK(Impl::onCommit), &m);
    g_signal_connect(m.im, "preedit-changed", G_CALLBACK(Impl::onPreeditChanged), &m);
    g_signal_connect(m.area, "draw", G_CALLBACK(Impl::onDraw), &m);
    g_signal_connect(m.area, "button-press-event", G_CALLBACK(Impl::onButton), &m);
    g_signal_connect(m.area, "button-release-event", G_CALLBACK(Impl::onButton), &m);
    g_signal_connect(m.area, "motion-notify-event", G_CALLBACK(Impl::onMotion), &m);
    g_signal_connect(m.area, "scroll-event", G_CALLBACK(Impl::onScroll), &m);
    g_signal_connect(m.area, "grab-broken-event", G_CALLBACK(Impl::onGrabBroken), &m);
    g_signal_connect(m.area, "key-press-event", G_CALLBACK(Impl::onKey), &m);
    g_signal_connect(m.area, "key-release-event", G_CALLBACK(Impl::onKey), &m);
    g_signal_connect(m.area, "focus-in-event", G_CALLBACK(Impl::onFocus), &m);
    g_signal_connect(m.area, "focus-out-event", G_CALLBACK(Impl::onFocus), &m);
    g_signal_connect(m.area, "realize", G_CALLBACK(Impl::onRealize), &m);
    g_signal_connect(m.window, "destroy", G_CALLBACK(Impl::onDestroy), &m);
    m.tick = gtk_widget_add_tick_callback(m.area, Impl::onTick, &m, nullptr);
    m.open = true;
}

DesktopWindow::~DesktopWindow() {
    if (currentWindow == this) currentWindow = nullptr;
    Impl& m = *impl_;
    for (auto& [w, frame] : m.natives) g_object_unref(w);
    m.natives.clear();
    if (m.window) gtk_widget_destroy(m.window);
    if (m.im) {
        gtk_im_context_set_client_window(m.im, nullptr);
        g_object_unref(m.im);
    }
    // Let GTK finish tearing down before the host goes.
    while (g_main_context_pending(nullptr)) g_main_context_iteration(nullptr, FALSE);
}

void DesktopWindow::show() {
    if (!impl_->window) return;
    gtk_widget_show_all(impl_->window);
    gtk_widget_grab_focus(impl_->area);
}

void DesktopWindow::run() {
    while (impl_->open) g_main_context_iteration(nullptr, TRUE);
}

bool DesktopWindow::iterate() {
    return g_main_context_iteration(nullptr, FALSE);
}

void DesktopWindow::close() {
    if (impl_->window) gtk_widget_destroy(impl_->window);
}

bool DesktopWindow::isOpen() const {
    return impl_->open;
}

void DesktopWindow::setNeedsDisplay() {
    if (impl_->area) gtk_widget_queue_draw(impl_->area);
}

void DesktopWindow::setNeedsDisplayInRect(const CGRect& r) {
    if (!impl_->area) return;
    CGRect i = r.integral();
    gtk_widget_queue_draw_area(impl_->area, static_cast<int>(i.origin.x),
                               static_cast<int>(i.origin.y), static_cast<int>(i.size.width),
                               static_cast<int>(i.size.height));
}

void DesktopWindow::placeNativeWidget(GtkWidget* widget, const CGRect& frame) {
    Impl& m = *impl_;
    if (!m.fixed || !widget) return;
    CGRect f = frame.integral();
    auto it = m.natives.find(widget);
    if (it == m.natives.end()) {
        g_object_ref(widget);
        m.natives.emplace(widget, f);
        gtk_fixed_put(GTK_FIXED(m.fixed), widget, static_cast<int>(f.origin.x),
                      static_cast<int>(f.origin.y));
    } else {
        it->second = f;
        gtk_fixed_move(GTK_FIXED(m.fixed), widget, static_cast<int>(f.origin.x),
                       static_cast<int>(f.origin.y));
    }
    gtk_widget_set_size_request(widget, std::max(0, static_cast<int>(f.size.width)),
                                std::max(0, static_cast<int>(f.size.height)));
    gtk_widget_show(widget);
}

void DesktopWindow::removeNativeWidget(GtkWidget* widget) {
    Impl& m = *impl_;
    auto it = m.natives.find(widget);
    if (it == m.natives.end()) return;
    if (m.fixed) gtk_container_remove(GTK_CONTAINER(m.fixed), widget);
    g_object_unref(widget);
    m.natives.erase(it);
}

GtkWidget* DesktopWindow::gtkWindow() const {
    return impl_->window;
}
GtkWidget* DesktopWindow::drawingArea() const {
    return impl_->area;
}
int DesktopWindow::drawCount() const {
    return impl_->draws;
}

}  // namespace pf
