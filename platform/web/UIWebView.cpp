#include "platform/web/UIWebView.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/base/number.h"
#include "platform/web/FakeWebEngine.h"

namespace pf {

namespace {

WebEngineFactory& factory() {
    static WebEngineFactory f;
    return f;
}

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

}  // namespace

void setWebEngineFactory(WebEngineFactory f) {
    factory() = std::move(f);
}

std::string UIWebView::originOf(const std::string& url) {
    size_t sep = url.find("://");
    if (sep == std::string::npos || sep == 0) return {};
    std::string scheme = lower(url.substr(0, sep));
    for (char c : scheme)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.')
            return {};
    size_t start = sep + 3;
    size_t end = url.find_first_of("/?#\\", start);
    std::string authority =
        url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // Credentials before '@' are not the host: "https://portal@elsewhere/" is elsewhere.
    if (size_t at = authority.rfind('@'); at != std::string::npos)
        authority = authority.substr(at + 1);
    authority = lower(authority);
    if (authority.empty()) return {};
    if (scheme == "https" && authority.ends_with(":443")) authority.resize(authority.size() - 4);
    if (scheme == "http" && authority.ends_with(":80")) authority.resize(authority.size() - 3);
    return scheme + "://" + authority;
}

bool UIWebView::isLoadableURL(const std::string& url) {
    if (url == "about:blank") return true;
    std::string origin = originOf(url);
    return origin.starts_with("http://") || origin.starts_with("https://");
}

UIWebView::UIWebView(const CGRect& frame) : UIView(frame) {
    engine_ = factory() ? factory()() : nullptr;
    if (!engine_) engine_ = std::make_unique<FakeWebEngine>();
    engine_->attach(this, this);
}

UIWebView::~UIWebView() {
    engine_->attach(nullptr, nullptr);
}

void UIWebView::loadRequest(const URLRequest& request) {
    if (!isLoadableURL(request.url)) {
        if (auto d = delegate.lock())
            d->webViewDidFailLoad(*this, kWebErrorUnsupportedURL, "unsupported URL");
        return;
    }
    engine_->loadRequest(request);
}

void UIWebView::reload() {
    engine_->reload();
}
void UIWebView::stopLoading() {
    engine_->stopLoading();
}
bool UIWebView::canGoBack() const {
    return engine_->canGoBack();
}
void UIWebView::goBack() {
    engine_->goBack();
}
std::string UIWebView::currentURL() const {
    return engine_->currentURL();
}
std::string UIWebView::documentTitle() const {
    return engine_->documentTitle();
}

void UIWebView::evaluateJavaScript(const std::string& script,
                                   std::function<void(std::optional<std::string>)> done) {
    engine_->evaluateJavaScript(
        script, done ? std::move(done) : [](std::optional<std::string>) {});
}

void UIWebView::setScriptFunctions(std::map<std::string, ScriptFunction> functions,
                                   const std::string& allowedOrigin) {
    functions_ = std::move(functions);
    origin_ = lower(allowedOrigin);
    std::vector<std::string> names;
    for (auto& [name, f] : functions_) names.push_back(name);
    engine_->setScriptFunctionNames(origin_.empty() ? std::vector<std::string>{} : names, origin_);
}

void UIWebView::removeScriptFunctions() {
    setScriptFunctions({}, {});
}

void UIWebView::layoutSubviews() {
    engine_->viewGeometryChanged();
}
void UIWebView::didMoveToWindow() {
    engine_->viewGeometryChanged();
}
void UIWebView::drawRect(CGContext&, const CGRect&) {
    engine_->viewGeometryChanged();
}

bool UIWebView::engineShouldNavigate(const std::string& url) {
    return isLoadableURL(url);
}

void UIWebView::engineDidStart() {
    loading_ = true;
    if (auto d = delegate.lock()) d->webViewDidStartLoad(*this);
}

void UIWebView::engineDidFinish() {
    loading_ = false;
    if (auto d = delegate.lock()) d->webViewDidFinishLoad(*this);
}

void UIWebView::engineDidFail(int code, const std::string& message) {
    loading_ = false;
    if (auto d = delegate.lock()) d->webViewDidFailLoad(*this, code, message);
}

void UIWebView::engineProgress(double fraction) {
    if (auto d = delegate.lock()) d->webViewProgress(*this, std::clamp(fraction, 0.0, 1.0));
}

void UIWebView::engineScriptCall(const std::string& pageURL, const std::string& name,
                                 const Json& args) {
    // The engine injects only into admitted pages; a page that navigated since must not be
    // able to reach the functions either.
    if (origin_.empty() || originOf(pageURL) != origin_ || originOf(currentURL()) != origin_)
        return;
    auto it = functions_.find(name);
    if (it == functions_.end() || !it->second) return;
    auto f = it->second;  // the call may replace the functions
    f(args.is_array() ? args : Json::array());
}

std::optional<ScriptCall> decodeScriptCall(std::string_view text, const std::string& secret) {
    auto message = parseJson(text);
    if (!message || !message->is_object() || secret.empty()) return std::nullopt;
    const Json* s = jsonMember(*message, "s");
    const Json* name = jsonMember(*message, "name");
    if (!s || !s->is_string() || *s != secret) return std::nullopt;
    if (!name || !name->is_string()) return std::nullopt;
    const Json* args = jsonMember(*message, "args");
    return ScriptCall{name->get<std::string>(), args && args->is_array() ? *args : Json::array()};
}

std::string scriptArgText(const Json& args, size_t i) {
    if (!args.is_array() || i >= args.size()) return {};
    const Json& a = args[i];
    if (a.is_string()) return a.get<std::string>();
    if (a.is_number_integer()) return a.dump();
    if (a.is_number()) {
        double d = a.get<double>();
        // Whole numbers a page sends as floating point print without a fraction.
        if (std::fabs(d) < 9e15 && d == std::trunc(d)) return std::to_string(int64_t(d));
        return a.dump();
    }
    if (a.is_boolean()) return a.get<bool>() ? "true" : "false";
    return {};
}

int64_t scriptArgInt64(const Json& args, size_t i) {
    return longLongValue(scriptArgText(args, i));
}

double scriptArgNumber(const Json& args, size_t i) {
    if (!args.is_array() || i >= args.size()) return 0;
    if (args[i].is_number()) return args[i].get<double>();
    if (args[i].is_string()) return doubleValue(args[i].get<std::string>());
    return 0;
}

std::optional<Json> scriptArgJson(const Json& args, size_t i) {
    if (!args.is_array() || i >= args.size()) return std::nullopt;
    const Json& a = args[i];
    if (a.is_object() || a.is_array()) return a;
    if (!a.is_string()) return std::nullopt;
    return parseJson(a.get<std::string>());
}

std::string javaScriptStringLiteral(const std::string& text) {
    std::string out = "\"";
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '<':
                out += "\\u003c";
                break;  // never closes a surrounding script element
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else if (c == 0xE2 && i + 2 < text.size() &&
                           static_cast<unsigned char>(text[i + 1]) == 0x80 &&
                           (static_cast<unsigned char>(text[i + 2]) == 0xA8 ||
                            static_cast<unsigned char>(text[i + 2]) == 0xA9)) {
                    out += static_cast<unsigned char>(text[i + 2]) == 0xA8 ? "\\u2028" : "\\u2029";
                    i += 2;
                } else {
                    out += char(c);
                }
        }
    }
    out += "\"";
    return out;
}

}  // namespace pf
