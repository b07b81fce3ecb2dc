// The real engine under a display: a local page loads, the bridge goes both ways, and the
// engine's widget sits over its view in the desktop window.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <chrono>
#include <cstdlib>

#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"
#include "platform/web/UIWebView.h"
#include "platform/web/webkit/WebKitWebEngine.h"
#include "platform/window/application_screen.h"
#include "platform/window/desktop_window.h"
#include "tests/support/loopback_http_server.h"

namespace pf {
namespace {

struct Loads : UIWebViewDelegate {
    int finished = 0;
    void webViewDidFinishLoad(UIWebView&) override { ++finished; }
};

// Turns the GLib loop until `done` or a generous wall-clock limit (WebKit runs in its own
// processes, so no manual clock can drive it).
template <class F>
bool pump(F&& done, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    auto until = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < until)
        g_main_context_iteration(nullptr, FALSE);
    return done();
}

TEST(WebKitEngine, LoadsALocalPageAndRoundTripsTheBridge) {
    if (!std::getenv("DISPLAY") || !DesktopWindow::initialize()) GTEST_SKIP() << "no display";
    testing_http::LoopbackServer server([](const std::string&) {
        return testing_http::answer(
            "200 OK",
            "<html><head><title>Bridge</title></head><body>"
            "<script>function reply(v){ window.answer = v; }</script></body></html>");
    });
    installWebKitEngine();
    auto web = std::make_shared<UIWebView>(CGRect(0, 0, 320, 480));
    auto loads = std::make_shared<Loads>();
    web->delegate = loads;
    std::string origin = UIWebView::originOf(server.url("/"));
    std::vector<std::string> received;
    web->setScriptFunctions(
        {{"setWebTitle", [&](const Json& args) { received.push_back(args.dump()); }}}, origin);
    web->loadRequest(URLRequest::withURL(server.url("/page")));
    ASSERT_TRUE(pump([&] { return loads->finished > 0 && !web->documentTitle().empty(); }));
    EXPECT_EQ(web->documentTitle(), "Bridge");

    std::optional<std::string> result;
    bool answered = false;
    web->evaluateJavaScript("setWebTitle('from page', 2); 'done'",
                            [&](std::optional<std::string> r) {
                                result = r;
                                answered = true;
                            });
    ASSERT_TRUE(pump([&] { return answered && !received.empty(); }));
    EXPECT_EQ(result, "done");
    EXPECT_EQ(received[0], "[\"from page\",2]");

    // A forged message without the page's secret is dropped.
    answered = false;
    web->evaluateJavaScript(
        "window.webkit.messageHandlers.tidemarBridge.postMessage(JSON.stringify({s:'x',name:'"
        "setWebTitle',args:[]})); 1",
        [&](std::optional<std::string>) { answered = true; });
    ASSERT_TRUE(pump([&] { return answered; }));
    // Let a forged call arrive if it were going to.
    pump([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_EQ(received.size(), 1u);
    setWebEngineFactory(nullptr);
}

GtkWidget* findWebView(GtkWidget* w) {
    if (WEBKIT_IS_WEB_VIEW(w)) return w;
    if (!GTK_IS_CONTAINER(w)) return nullptr;
    GList* children = gtk_container_get_children(GTK_CONTAINER(w));
    GtkWidget* found = nullptr;
    for (GList* l = children; l && !found; l = l->next) found = findWebView(GTK_WIDGET(l->data));
    g_list_free(children);
    return found;
}

TEST(WebKitEngine, SitsOverItsViewInTheDesktopWindowWhileShown) {
    if (!std::getenv("DISPLAY") || !DesktopWindow::initialize()) GTEST_SKIP() << "no display";
    installWebKitEngine();
    ApplicationScreen host;
    DesktopWindow desktop(host);
    desktop.show();
    auto screen = std::make_shared<UIViewController>();
    auto window = std::make_shared<UIWindow>(UIScreen::mainScreen().bounds());
    window->setRootViewController(screen);
    window->makeKeyAndVisible();
    auto web = std::make_shared<UIWebView>(CGRect(10, 64, 300, 400));
    screen->view()->addSubview(web);
    web->engine().viewGeometryChanged();
    GtkWidget* native = findWebView(desktop.gtkWindow());
    ASSERT_NE(native, nullptr);
    ASSERT_TRUE(pump([&] { return gtk_widget_get_allocated_width(native) == 300; }));
    int x = 0, y = 0;
    gtk_widget_translate_coordinates(native, desktop.drawingArea(), 0, 0, &x, &y);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 64);

    web->setHidden(true);
    web->engine().viewGeometryChanged();
    EXPECT_EQ(findWebView(desktop.gtkWindow()), nullptr);
    web.reset();
    window->setHidden(true);
    setWebEngineFactory(nullptr);
}

}  // namespace
}  // namespace pf
