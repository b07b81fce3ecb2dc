// A web engine without a web: it records what the view asks and lets a test play the page
// (finish or fail a load, answer scripts, call the native functions). Headless runs use it too.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/web/UIWebView.h"

namespace pf {

class FakeWebEngine : public WebEngine {
public:
    FakeWebEngine();
    ~FakeWebEngine() override;

    // The engine of the web view made last (nullptr once it is gone).
    static FakeWebEngine* last();

    void attach(WebEngineClient* client, UIWebView* view) override;
    void loadRequest(const URLRequest& request) override;
    void reload() override;
    void stopLoading() override {}
    bool canGoBack() const override { return index_ > 0; }
    void goBack() override;
    std::string currentURL() const override;
    std::string documentTitle() const override { return title_; }
    void evaluateJavaScript(const std::string& script,
                            std::function<void(std::optional<std::string>)> done) override;
    void setScriptFunctionNames(const std::vector<std::string>& names,
                                const std::string& allowedOrigin) override;

    // Playing the page. A load ends the pending request (or navigates to `url` when given, as
    // a link the user followed would); false when the view refused the address.
    bool finishLoad(const std::string& title = {}, const std::string& url = {});
    void failLoad(int code, const std::string& message = "failed");
    void progress(double fraction);
    // The page calls a native function; nothing happens unless it was offered to this page.
    void callFunction(const std::string& name, const Json& args = Json::array());

    // What the view asked for.
    std::vector<URLRequest> requests;
    std::vector<std::string> scripts;
    int reloads = 0;
    std::vector<std::string> functionNames;
    std::string functionOrigin;
    // Answers evaluated scripts; unset: no result.
    std::function<std::optional<std::string>(const std::string& script)> scriptResult;

private:
    WebEngineClient* client_ = nullptr;
    std::vector<std::string> history_;
    size_t index_ = 0;
    std::optional<std::string> pending_;
    std::string title_;
};

}  // namespace pf
