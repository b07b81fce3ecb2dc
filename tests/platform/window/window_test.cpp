#include <gtest/gtest.h>
#include <gtk/gtk.h>
#if defined(TIDEMAR_SANITIZE)
#include <sanitizer/lsan_interface.h>
#endif

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

#include "platform/dispatch/queue.h"
#include "platform/dispatch/run_loop.h"
#include "platform/graphics/context.h"
#include "platform/graphics/image.h"
#include "platform/ui/UIWindow.h"
#include "platform/window/application_screen.h"
#include "platform/window/desktop_window.h"
#include "platform/window/headless.h"

namespace pf {
namespace {

// A screen with one red square and what it was sent.
struct FakeScreen : ScreenHost {
    CGSize size{375, 667};
    CGFloat scale = 2;
    int draws = 0;
    std::vector<std::pair<ScreenTouchPhase, CGPoint>> touches;
    std::string typed;
    std::string marked;
    int backspaces = 0;

    CGSize screenSize() const override { return size; }
    CGFloat screenScale() const override { return scale; }
    void drawScreen(CGContext& ctx, const CGRect&) override {
        ++draws;
        ctx.setFillColor(UIColor::whiteColor());
        ctx.fillRect(CGRect({0, 0}, size));
        ctx.setFillColor(UIColor::redColor());
        ctx.fillRect(CGRect(10, 10, 20, 20));
    }
    void touch(ScreenTouchPhase p, CGPoint pt, int) override { touches.emplace_back(p, pt); }
    void insertText(const std::string& t) override { typed += t; }
    void deleteBackward() override { ++backspaces; }
    std::function<void(const std::string&)> onMarked;
    void setMarkedText(const std::string& t, size_t) override {
        marked = t;
        if (onMarked) onMarked(t);
    }
    void unmarkText() override { marked.clear(); }
};

TEST(Headless, RendersTheScreenAtItsScale) {
    FakeScreen screen;
    auto img = renderScreen(screen);
    ASSERT_TRUE(img);
    EXPECT_EQ(img->pixelWidth(), 750);
    EXPECT_EQ(img->pixelHeight(), 1334);
    EXPECT_EQ(img->pixelColor(40, 40), UIColor::redColor());
    EXPECT_EQ(img->pixelColor(70, 70), UIColor::whiteColor());
    screen.size = {414, 736};
    screen.scale = 3;
    EXPECT_EQ(renderScreen(screen)->pixelWidth(), 1242);
    EXPECT_FALSE(renderScreenToPNG(screen, "/nonexistent-dir/x.png"));
}

// Needs a display: run under xvfb-run.
class Desktop : public ::testing::Test {
protected:
    void SetUp() override {
        // GTK's built-in input method, whatever the machine is set to.
        setenv("GTK_IM_MODULE", "gtk-im-context-simple", 1);
        if (!std::getenv("DISPLAY") || !DesktopWindow::initialize()) GTEST_SKIP() << "no display";
    }
    // Turns the GLib loop until `done`; the X server answers in its own time, so
    // this waits on the loop (bounded by a guard source) rather than counting turns.
    template <class F>
    bool spin(F done) {
        bool expired = false;
        guint guard = g_timeout_add(
            5000,
            [](gpointer flag) {
                *static_cast<bool*>(flag) = true;
                return G_SOURCE_REMOVE;
            },
            &expired);
        while (!done() && !expired) g_main_context_iteration(nullptr, TRUE);
        if (!expired) g_source_remove(guard);
        return done();
    }
};

TEST_F(Desktop, OpensAtTheProfileSizeDrawsAndTakesInput) {
    FakeScreen screen;
    DesktopWindow win(screen);
    ASSERT_TRUE(win.isOpen());
    win.show();
    ASSERT_TRUE(spin([&] { return win.drawCount() > 0; }));
    EXPECT_GT(screen.draws, 0);
    EXPECT_EQ(gtk_widget_get_allocated_width(win.drawingArea()), 375);
    EXPECT_EQ(gtk_widget_get_allocated_height(win.drawingArea()), 667);

    // A click through GTK's own event dispatch becomes a touch.
    GdkWindow* gdkWin = gtk_widget_get_window(win.drawingArea());
    for (GdkEventType type : {GDK_BUTTON_PRESS, GDK_BUTTON_RELEASE}) {
        GdkEvent* e = gdk_event_new(type);
        e->button.window = GDK_WINDOW(g_object_ref(gdkWin));
        e->button.x = 20;
        e->button.y = 30;
        e->button.button = 1;
        gdk_event_set_device(
            e, gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default())));
        gtk_main_do_event(e);
        gdk_event_free(e);
    }
    ASSERT_EQ(screen.touches.size(), 2u);
    EXPECT_EQ(screen.touches[0].first, ScreenTouchPhase::Began);
    EXPECT_EQ(screen.touches[1].first, ScreenTouchPhase::Ended);
    EXPECT_EQ(screen.touches[1].second, (CGPoint{20, 30}));

    // Keys: printable ones are typed, Backspace deletes.
    for (guint key : {guint(GDK_KEY_a), guint(GDK_KEY_BackSpace)}) {
        GdkEvent* e = gdk_event_new(GDK_KEY_PRESS);
        e->key.window = GDK_WINDOW(g_object_ref(gdkWin));
        e->key.keyval = key;
        gdk_event_set_device(
            e, gdk_seat_get_keyboard(gdk_display_get_default_seat(gdk_display_get_default())));
        gtk_widget_event(win.drawingArea(), e);
        gdk_event_free(e);
    }
    EXPECT_EQ(screen.typed, "a");
    EXPECT_EQ(screen.backspaces, 1);

    // Composition through GTK's own input method: hold Ctrl+Shift, type U and hex digits, let go.
    std::vector<std::string> markedSeen;
    screen.onMarked = [&](const std::string& m) { markedSeen.push_back(m); };
    auto key = [&](guint keyval, guint state, GdkEventType type = GDK_KEY_PRESS) {
        GdkEvent* e = gdk_event_new(type);
        e->key.is_modifier = keyval == GDK_KEY_Control_L || keyval == GDK_KEY_Shift_L;
        e->key.window = GDK_WINDOW(g_object_ref(gdkWin));
        e->key.keyval = keyval;
        e->key.state = state;
        gdk_event_set_device(
            e, gdk_seat_get_keyboard(gdk_display_get_default_seat(gdk_display_get_default())));
        gtk_widget_event(win.drawingArea(), e);
        gdk_event_free(e);
    };
    const guint held = GDK_CONTROL_MASK | GDK_SHIFT_MASK;
    key(GDK_KEY_U, held);
    for (guint k : {guint(GDK_KEY_4), guint(GDK_KEY_f), guint(GDK_KEY_6), guint(GDK_KEY_0)})
        key(k, held);
    ASSERT_FALSE(markedSeen.empty());
    EXPECT_NE(markedSeen.back().find("4f60"), std::string::npos) << markedSeen.back();
    key(GDK_KEY_Control_L, held, GDK_KEY_RELEASE);
    key(GDK_KEY_Shift_L, GDK_SHIFT_MASK, GDK_KEY_RELEASE);
    EXPECT_EQ(screen.typed, "a\xE4\xBD\xA0");  // 你
    EXPECT_TRUE(screen.marked.empty());

    // The main queue runs from the GLib loop.
    bool ran = false;
    mainQueue()->async([&] { ran = true; });
    EXPECT_TRUE(spin([&] { return ran; }));

    // A native widget sits over a frame.
    GtkWidget* label = gtk_label_new("native");
    win.placeNativeWidget(label, CGRect(50, 100, 200, 40));
    ASSERT_TRUE(spin([&] { return gtk_widget_get_allocated_width(label) == 200; }));
    int x = 0, y = 0;
    gtk_widget_translate_coordinates(label, win.drawingArea(), 0, 0, &x, &y);
    EXPECT_EQ(x, 50);
    EXPECT_EQ(y, 100);
    if (const char* dir = std::getenv("TIDEMAR_SNAPSHOT_DIR")) {
        spin([&] { return !gtk_events_pending(); });
        GdkWindow* top = gtk_widget_get_window(win.gtkWindow());
        GdkPixbuf* shot = gdk_pixbuf_get_from_window(top, 0, 0, gdk_window_get_width(top),
                                                     gdk_window_get_height(top));
        ASSERT_TRUE(shot);
        EXPECT_TRUE(gdk_pixbuf_save(shot, (std::string(dir) + "/desktop_window.png").c_str(), "png",
                                    nullptr, nullptr));
        g_object_unref(shot);
    }
    win.removeNativeWidget(label);
    win.close();
    EXPECT_FALSE(win.isOpen());
}

}  // namespace
}  // namespace pf

namespace pf {
namespace {

TEST(DesktopApplication, LaunchesRunsAndTerminates) {
    setenv("GTK_IM_MODULE", "gtk-im-context-simple", 1);
    if (!std::getenv("DISPLAY") || !DesktopWindow::initialize()) GTEST_SKIP() << "no display";
    struct Delegate : UIApplicationDelegate {
        bool launched = false, terminated = false;
        bool didFinishLaunching(UIApplication&) override {
            launched = true;
            // Close the window once the loop runs: the run returns and the app terminates.
            mainQueue()->async([] {
                GList* tops = gtk_window_list_toplevels();
                for (GList* l = tops; l; l = l->next) gtk_widget_destroy(GTK_WIDGET(l->data));
                g_list_free(tops);
            });
            return true;
        }
        void applicationWillTerminate(UIApplication&) override { terminated = true; }
    };
    auto delegate = std::make_shared<Delegate>();
    UIApplication::sharedApplication().setDelegate(delegate);
    EXPECT_EQ(runDesktopApplication("test"), 0);
    EXPECT_TRUE(delegate->launched);
    EXPECT_TRUE(delegate->terminated);
    UIApplication::sharedApplication().setDelegate(nullptr);
}

}  // namespace
}  // namespace pf

#if defined(TIDEMAR_SANITIZE)
namespace pf {
namespace {

// The block a handler forgets, kept where the leak checker cannot see it.
constexpr uintptr_t kHide = 0x5A5A5A5A5A5A5A5A;
uintptr_t hiddenBlock = 0;

void forgetBlock(GObject*, GParamSpec*, gpointer) {
    hiddenBlock = reinterpret_cast<uintptr_t>(new int[8]) ^ kHide;
}

// What GLib, GTK and the web view keep for themselves is theirs; a block our own signal
// handler forgets is still a leak, though a library called the handler.
TEST(LeakCheck, ALeakInOurOwnSignalHandlerIsReported) {
    if (!std::getenv("DISPLAY") || !DesktopWindow::initialize()) GTEST_SKIP() << "no display";
    GtkWidget* label = gtk_label_new("a");
    g_object_ref_sink(label);
    g_signal_connect(label, "notify::label", G_CALLBACK(forgetBlock), nullptr);
    ASSERT_EQ(0, __lsan_do_recoverable_leak_check());
    gtk_label_set_label(GTK_LABEL(label), "b");
    ASSERT_NE(hiddenBlock, 0u);
    EXPECT_EQ(1, __lsan_do_recoverable_leak_check());
    delete[] reinterpret_cast<int*>(hiddenBlock ^ kHide);
    g_object_unref(label);
}

}  // namespace
}  // namespace pf
#endif
