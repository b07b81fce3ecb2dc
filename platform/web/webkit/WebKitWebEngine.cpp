#include "platform/web/webkit/WebKitWebEngine.h"

#include <webkit2/webkit2.h>

#include <memory>
#include <random>

#include "platform/base/json.h"
#include "platform/web/UIWebView.h"
#include "platform/window/application_screen.h"
#include "platform/window/desktop_window.h"

namespace pf {

namespace {

constexpr const char* kHandler = "tidemarBridge";

std::string htmlEscape(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string percentDecode(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '+') {
            out += ' ';
        } else if (s[i] == '%' && i + 2 < s.size() &&
                   std::isxdigit(static_cast<unsigned char>(s[i + 1])) &&
                   std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
            out += char(std::stoi(s.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

std::string randomSecret() {
    std::random_device rd;
    static const char* hex = "0123456789abcdef";
    std::string s;
    for (int i = 0; i < 32; ++i) s += hex[rd() & 15];
    return s;
}

class WebKitWebEngine : public WebEngine {
public:
    WebKitWebEngine() {
        content_ = webkit_user_content_manager_new();
        webkit_user_content_manager_register_script_message_handler(content_, kHandler);
        g_signal_connect(content_, "script-message-received::tidemarBridge", G_CALLBACK(onMessage),
                         this);
        widget_ = webkit_web_view_new_with_user_content_manager(content_);
        g_object_ref_sink(widget_);
        g_signal_connect(widget_, "load-changed", G_CALLBACK(onLoadChanged), this);
        g_signal_connect(widget_, "load-failed", G_CALLBACK(onLoadFailed), this);
        g_signal_connect(widget_, "notify::estimated-load-progress", G_CALLBACK(onProgress), this);
        g_signal_connect(widget_, "decide-policy", G_CALLBACK(onDecidePolicy), this);
    }

    ~WebKitWebEngine() override {
        *alive_ = false;
        g_signal_handlers_disconnect_by_data(content_, this);
        g_signal_handlers_disconnect_by_data(widget_, this);
        if (auto* w = DesktopWindow::current()) w->removeNativeWidget(widget_);
        webkit_web_view_stop_loading(WEBKIT_WEB_VIEW(widget_));
        g_object_unref(widget_);
        g_object_unref(content_);
    }

    void attach(WebEngineClient* client, UIWebView* view) override {
        client_ = client;
        view_ = view;
    }

    void loadRequest(const URLRequest& request) override {
        if (request.method == "POST") {
            // WebKitGTK cannot post a body of its own; a form of ours posts it for us.
            std::string html = "<html><body><form id=\"f\" method=\"post\" action=\"" +
                               htmlEscape(request.url) + "\">";
            size_t start = 0;
            while (start <= request.body.size()) {
                size_t end = request.body.find('&', start);
                std::string pair = request.body.substr(
                    start, end == std::string::npos ? std::string::npos : end - start);
                if (!pair.empty()) {
                    size_t eq = pair.find('=');
                    std::string key = percentDecode(pair.substr(0, eq));
                    std::string value =
                        eq == std::string::npos ? "" : percentDecode(pair.substr(eq + 1));
                    html += "<input type=\"hidden\" name=\"" + htmlEscape(key) + "\" value=\"" +
                            htmlEscape(value) + "\">";
                }
                if (end == std::string::npos) break;
                start = end + 1;
            }
            html += "</form><script>document.getElementById('f').submit();</script></body></html>";
            webkit_web_view_load_html(WEBKIT_WEB_VIEW(widget_), html.c_str(), "about:blank");
            return;
        }
        WebKitURIRequest* r = webkit_uri_request_new(request.url.c_str());
        if (SoupMessageHeaders* headers = webkit_uri_request_get_http_headers(r))
            for (auto& [k, v] : request.headers)
                soup_message_headers_replace(headers, k.c_str(), v.c_str());
        webkit_web_view_load_request(WEBKIT_WEB_VIEW(widget_), r);
        g_object_unref(r);
    }

    void reload() override { webkit_web_view_reload(WEBKIT_WEB_VIEW(widget_)); }
    void stopLoading() override { webkit_web_view_stop_loading(WEBKIT_WEB_VIEW(widget_)); }
    bool canGoBack() const override {
        return webkit_web_view_can_go_back(WEBKIT_WEB_VIEW(widget_));
    }
    void goBack() override { webkit_web_view_go_back(WEBKIT_WEB_VIEW(widget_)); }

    std::string currentURL() const override {
        const char* uri = webkit_web_view_get_uri(WEBKIT_WEB_VIEW(widget_));
        return uri ? uri : "";
    }

    std::string documentTitle() const override {
        const char* t = webkit_web_view_get_title(WEBKIT_WEB_VIEW(widget_));
        return t ? t : "";
    }

    struct Pending {
        std::shared_ptr<bool> alive;
        std::function<void(std::optional<std::string>)> done;
    };

    void evaluateJavaScript(const std::string& script,
                            std::function<void(std::optional<std::string>)> done) override {
        auto* p = new Pending{alive_, std::move(done)};
        webkit_web_view_evaluate_javascript(WEBKIT_WEB_VIEW(widget_), script.c_str(), -1, nullptr,
                                            nullptr, nullptr, onEvaluated, p);
    }

    void setScriptFunctionNames(const std::vector<std::string>& names,
                                const std::string& allowedOrigin) override {
        webkit_user_content_manager_remove_all_scripts(content_);
        secret_ = randomSecret();
        origin_ = allowedOrigin;
        if (names.empty() || allowedOrigin.empty()) {
            script_.clear();
            return;
        }
        // The script itself checks the page's origin: injection patterns cannot name a port.
        script_ =
            "(function(){if(location.origin!==" + javaScriptStringLiteral(allowedOrigin) +
            ")return;var s=" + javaScriptStringLiteral(secret_) +
            ";var h=window.webkit&&window.webkit.messageHandlers&&window.webkit.messageHandlers." +
            kHandler +
            ";if(!h)return;var "
            "post=function(n,a){h.postMessage(JSON.stringify({s:s,name:n,args:a}));};";
        for (auto& name : names)
            script_ += "window[" + javaScriptStringLiteral(name) + "]=function(){post(" +
                       javaScriptStringLiteral(name) + ",Array.prototype.slice.call(arguments));};";
        script_ += "})();";
        WebKitUserScript* us =
            webkit_user_script_new(script_.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                   WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
        webkit_user_content_manager_add_script(content_, us);
        webkit_user_script_unref(us);
        // The page on show has loaded already: give it the functions now.
        if (UIWebView::originOf(currentURL()) == origin_) evaluateJavaScript(script_, nullptr);
    }

    void viewGeometryChanged() override {
        DesktopWindow* w = DesktopWindow::current();
        if (!w || !view_) return;
        bool shown = view_->window() != nullptr;
        for (const UIView* v = view_; v && shown; v = v->superview())
            shown = !v->isHidden() && v->alpha() > 0;
        if (shown)
            placeNativeWidgetOverView(*w, widget_, *view_);
        else
            w->removeNativeWidget(widget_);
    }

private:
    static void onLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
        auto* self = static_cast<WebKitWebEngine*>(data);
        if (!self->client_) return;
        if (event == WEBKIT_LOAD_STARTED) self->client_->engineDidStart();
        if (event == WEBKIT_LOAD_FINISHED && !self->failed_) self->client_->engineDidFinish();
        if (event == WEBKIT_LOAD_STARTED) self->failed_ = false;
    }

    static gboolean onLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar*, GError* error,
                                 gpointer data) {
        auto* self = static_cast<WebKitWebEngine*>(data);
        self->failed_ = true;
        if (!self->client_) return FALSE;
        int code = error ? error->code : 0;
        if (error && error->domain == WEBKIT_NETWORK_ERROR &&
            error->code == WEBKIT_NETWORK_ERROR_CANCELLED)
            code = kWebErrorCancelled;
        else if (error && error->domain == WEBKIT_POLICY_ERROR &&
                 error->code == WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE)
            code = kWebErrorFrameLoadInterrupted;
        self->client_->engineDidFail(code, error && error->message ? error->message : "");
        return FALSE;
    }

    static void onProgress(WebKitWebView* view, GParamSpec*, gpointer data) {
        auto* self = static_cast<WebKitWebEngine*>(data);
        if (self->client_)
            self->client_->engineProgress(webkit_web_view_get_estimated_load_progress(view));
    }

    static gboolean onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                                   WebKitPolicyDecisionType type, gpointer data) {
        auto* self = static_cast<WebKitWebEngine*>(data);
        if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
        WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
            WEBKIT_NAVIGATION_POLICY_DECISION(decision));
        WebKitURIRequest* r = webkit_navigation_action_get_request(action);
        const char* uri = r ? webkit_uri_request_get_uri(r) : nullptr;
        std::string url = uri ? uri : "";
        // Our own form page for posts is the one non-web page we load.
        if (url == "about:blank") return FALSE;
        if (!self->client_ || !self->client_->engineShouldNavigate(url)) {
            webkit_policy_decision_ignore(decision);
            return TRUE;
        }
        return FALSE;
    }

    static void onMessage(WebKitUserContentManager*, WebKitJavascriptResult* result,
                          gpointer data) {
        auto* self = static_cast<WebKitWebEngine*>(data);
        if (!self->client_ || !result) return;
        JSCValue* value = webkit_javascript_result_get_js_value(result);
        if (!value || !jsc_value_is_string(value)) return;
        char* text = jsc_value_to_string(value);
        auto call = decodeScriptCall(text ? text : "", self->secret_);
        g_free(text);
        if (call) self->client_->engineScriptCall(self->currentURL(), call->name, call->args);
    }

    static void onEvaluated(GObject* object, GAsyncResult* res, gpointer data) {
        std::unique_ptr<Pending> p(static_cast<Pending*>(data));
        GError* error = nullptr;
        JSCValue* value =
            webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(object), res, &error);
        std::optional<std::string> out;
        if (value && !jsc_value_is_undefined(value) && !jsc_value_is_null(value)) {
            char* s = jsc_value_to_string(value);
            if (s) out = s;
            g_free(s);
        }
        if (value) g_object_unref(value);
        if (error) g_error_free(error);
        if (*p->alive && p->done) p->done(out);
    }

    GtkWidget* widget_ = nullptr;
    WebKitUserContentManager* content_ = nullptr;
    WebEngineClient* client_ = nullptr;
    UIWebView* view_ = nullptr;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::string secret_, origin_, script_;
    bool failed_ = false;
};

}  // namespace

void installWebKitEngine() {
    setWebEngineFactory([] { return std::make_unique<WebKitWebEngine>(); });
}

}  // namespace pf
