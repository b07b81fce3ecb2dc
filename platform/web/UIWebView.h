// The embedded web view: a view whose content is a web engine. The client talks only to
// UIWebView; the engine behind it is WebKitGTK in the desktop window and a scriptable fake in
// tests and headless runs. Only http and https pages load, and the native functions a screen
// offers to pages reach only pages its bridge policy admits.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/json.h"
#include "platform/ui/UIView.h"

namespace pf {

struct URLRequest {
    std::string url;
    std::string method = "GET";
    std::string body;
    std::map<std::string, std::string> headers;
    double timeoutInterval = 60;

    static URLRequest withURL(std::string url, double timeout = 60) {
        URLRequest r;
        r.url = std::move(url);
        r.timeoutInterval = timeout;
        return r;
    }
};

// Load errors the view reports besides the engine's own codes.
constexpr int kWebErrorCancelled = -999;
constexpr int kWebErrorUnsupportedURL = -1002;
// A load the page replaced (a redirect, a download) before it finished.
constexpr int kWebErrorFrameLoadInterrupted = 101;

class UIWebView;

class UIWebViewDelegate {
public:
    virtual ~UIWebViewDelegate() = default;
    virtual void webViewDidStartLoad(UIWebView& webView) {}
    virtual void webViewDidFinishLoad(UIWebView& webView) {}
    virtual void webViewDidFailLoad(UIWebView& webView, int code, const std::string& message) {}
    // An estimate of the load, 0 to 1.
    virtual void webViewProgress(UIWebView& webView, double fraction) {}
};

// What a web engine reports to the view it serves; the view filters and forwards.
class WebEngineClient {
public:
    virtual ~WebEngineClient() = default;
    // Asked before every main-frame navigation; false cancels it.
    virtual bool engineShouldNavigate(const std::string& url) = 0;
    virtual void engineDidStart() = 0;
    virtual void engineDidFinish() = 0;
    virtual void engineDidFail(int code, const std::string& message) = 0;
    virtual void engineProgress(double fraction) = 0;
    // A page called a native function; `pageURL` is the address of the page that called.
    virtual void engineScriptCall(const std::string& pageURL, const std::string& name,
                                  const Json& args) = 0;
};

class WebEngine {
public:
    virtual ~WebEngine() = default;
    virtual void attach(WebEngineClient* client, UIWebView* view) = 0;
    virtual void loadRequest(const URLRequest& request) = 0;
    virtual void reload() = 0;
    virtual void stopLoading() = 0;
    virtual bool canGoBack() const = 0;
    virtual void goBack() = 0;
    virtual std::string currentURL() const = 0;
    virtual std::string documentTitle() const = 0;
    // The script's result as text (numbers and booleans as their text); nullopt on an error
    // or an undefined result. The completion runs on the main queue.
    virtual void evaluateJavaScript(const std::string& script,
                                    std::function<void(std::optional<std::string>)> done) = 0;
    // Defines window.<name>(...) in pages whose address the view admits; calls come back
    // through engineScriptCall with the arguments as a JSON array.
    virtual void setScriptFunctionNames(const std::vector<std::string>& names,
                                        const std::string& allowedOrigin) = 0;
    // The view moved, resized, was hidden or left its window.
    virtual void viewGeometryChanged() {}
};

using WebEngineFactory = std::function<std::unique_ptr<WebEngine>()>;
// The engine new web views get; unset: the fake engine.
void setWebEngineFactory(WebEngineFactory factory);

class UIWebView : public UIView, private WebEngineClient {
public:
    explicit UIWebView(const CGRect& frame);
    ~UIWebView() override;

    std::weak_ptr<UIWebViewDelegate> delegate;
    bool scalesPageToFit = false;

    // Refuses anything but http and https (and about:blank) with kWebErrorUnsupportedURL.
    void loadRequest(const URLRequest& request);
    void reload();
    void stopLoading();
    bool canGoBack() const;
    void goBack();
    bool isLoading() const { return loading_; }
    // The page's current address and document title ("" before a page).
    std::string currentURL() const;
    std::string documentTitle() const;
    void evaluateJavaScript(const std::string& script,
                            std::function<void(std::optional<std::string>)> done = nullptr);

    // The native functions pages may call, by name. They reach only pages at exactly this
    // origin ("https://host[:port]"); an empty origin offers them to no page.
    using ScriptFunction = std::function<void(const Json& args)>;
    void setScriptFunctions(std::map<std::string, ScriptFunction> functions,
                            const std::string& allowedOrigin);
    void removeScriptFunctions();
    const std::string& allowedOrigin() const { return origin_; }

    WebEngine& engine() { return *engine_; }

    // http(s) addresses and about:blank.
    static bool isLoadableURL(const std::string& url);
    // "scheme://host[:port]" of an address, lower-cased; "" when it has none.
    static std::string originOf(const std::string& url);

    void layoutSubviews() override;
    void didMoveToWindow() override;
    void drawRect(CGContext& ctx, const CGRect& rect) override;

private:
    bool engineShouldNavigate(const std::string& url) override;
    void engineDidStart() override;
    void engineDidFinish() override;
    void engineDidFail(int code, const std::string& message) override;
    void engineProgress(double fraction) override;
    void engineScriptCall(const std::string& pageURL, const std::string& name,
                          const Json& args) override;

    std::unique_ptr<WebEngine> engine_;
    std::map<std::string, ScriptFunction> functions_;
    std::string origin_;
    bool loading_ = false;
};

// A script string literal of any text: quotes, backslashes, line breaks and the separators
// scripts treat as line ends are escaped.
std::string javaScriptStringLiteral(const std::string& text);

// A native call as a page's message carries it: {"s": secret, "name": ..., "args": [...]}.
// Nullopt for any other text, or a secret that is not `secret`; args missing or not an
// array read as an empty array.
struct ScriptCall {
    std::string name;
    Json args;
};
std::optional<ScriptCall> decodeScriptCall(std::string_view text, const std::string& secret);

// The arguments of a script call, read leniently: missing or of another kind reads as "" or 0.
// Text gives strings as they are and numbers as their text.
std::string scriptArgText(const Json& args, size_t i);
int64_t scriptArgInt64(const Json& args, size_t i);
double scriptArgNumber(const Json& args, size_t i);
// An argument that is JSON: an object or array as sent, or JSON text the page serialised;
// nullopt otherwise.
std::optional<Json> scriptArgJson(const Json& args, size_t i);

}  // namespace pf
