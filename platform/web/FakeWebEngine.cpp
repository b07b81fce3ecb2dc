#include "platform/web/FakeWebEngine.h"

#include "platform/dispatch/queue.h"

namespace pf {

namespace {
FakeWebEngine* lastEngine = nullptr;
}  // namespace

FakeWebEngine::FakeWebEngine() {
    lastEngine = this;
}

FakeWebEngine::~FakeWebEngine() {
    if (lastEngine == this) lastEngine = nullptr;
}

FakeWebEngine* FakeWebEngine::last() {
    return lastEngine;
}

void FakeWebEngine::attach(WebEngineClient* client, UIWebView*) {
    client_ = client;
}

void FakeWebEngine::loadRequest(const URLRequest& request) {
    if (client_ && !client_->engineShouldNavigate(request.url)) return;
    requests.push_back(request);
    pending_ = request.url;
    if (client_) client_->engineDidStart();
}

void FakeWebEngine::reload() {
    ++reloads;
    if (history_.empty()) return;
    pending_ = history_[index_];
    if (client_) client_->engineDidStart();
}

void FakeWebEngine::goBack() {
    if (index_ == 0) return;
    --index_;
    history_.resize(index_ + 1);
    pending_.reset();
    if (client_) {
        client_->engineDidStart();
        client_->engineDidFinish();
    }
}

std::string FakeWebEngine::currentURL() const {
    return history_.empty() ? std::string() : history_[index_];
}

bool FakeWebEngine::finishLoad(const std::string& title, const std::string& url) {
    std::string target = !url.empty() ? url : pending_.value_or(currentURL());
    if (!url.empty() && client_ && !client_->engineShouldNavigate(url)) return false;
    bool isReload = !history_.empty() && pending_ && *pending_ == history_[index_] && url.empty();
    if (!isReload) {
        if (!history_.empty()) history_.resize(index_ + 1);
        history_.push_back(target);
        index_ = history_.size() - 1;
    }
    pending_.reset();
    title_ = title;
    if (client_) client_->engineDidFinish();
    return true;
}

void FakeWebEngine::failLoad(int code, const std::string& message) {
    pending_.reset();
    if (client_) client_->engineDidFail(code, message);
}

void FakeWebEngine::progress(double fraction) {
    if (client_) client_->engineProgress(fraction);
}

void FakeWebEngine::evaluateJavaScript(const std::string& script,
                                       std::function<void(std::optional<std::string>)> done) {
    scripts.push_back(script);
    std::optional<std::string> result = scriptResult ? scriptResult(script) : std::nullopt;
    mainQueue()->async([done = std::move(done), result] {
        if (done) done(result);
    });
}

void FakeWebEngine::setScriptFunctionNames(const std::vector<std::string>& names,
                                           const std::string& allowedOrigin) {
    functionNames = names;
    functionOrigin = allowedOrigin;
}

void FakeWebEngine::callFunction(const std::string& name, const Json& args) {
    if (!client_) return;
    // Like the real engine: only pages of the admitted origin have the functions at all.
    if (functionOrigin.empty() || UIWebView::originOf(currentURL()) != functionOrigin) return;
    bool offered = false;
    for (auto& n : functionNames) offered |= n == name;
    if (offered) client_->engineScriptCall(currentURL(), name, args);
}

}  // namespace pf
