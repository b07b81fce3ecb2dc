#include <gtest/gtest.h>

#include "platform/ui/UITestDriver.h"
#include "platform/web/FakeWebEngine.h"
#include "platform/web/UIWebView.h"

namespace pf {
namespace {

struct Recorder : UIWebViewDelegate {
    std::vector<std::string> events;
    void webViewDidStartLoad(UIWebView&) override { events.push_back("start"); }
    void webViewDidFinishLoad(UIWebView&) override { events.push_back("finish"); }
    void webViewDidFailLoad(UIWebView&, int code, const std::string&) override {
        events.push_back("fail " + std::to_string(code));
    }
};

class WebViewTest : public ::testing::Test {
protected:
    UITestDriver driver;
    std::shared_ptr<UIWebView> web = std::make_shared<UIWebView>(CGRect(0, 0, 320, 480));
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    FakeWebEngine& fake() { return dynamic_cast<FakeWebEngine&>(web->engine()); }
    void SetUp() override { web->delegate = recorder; }
};

TEST(WebViewOrigin, OriginsAreSchemeHostAndPortOnly) {
    struct Case {
        const char* url;
        const char* origin;
    } cases[] = {
        {"https://Portal.Example/a?b#c", "https://portal.example"},
        {"https://portal.example:443/x", "https://portal.example"},
        {"https://portal.example:8443", "https://portal.example:8443"},
        {"http://portal.example:80/", "http://portal.example"},
        {"https://portal.example@evil.example/", "https://evil.example"},
        {"https://evil.example\\@portal.example/", "https://evil.example"},
        {"javascript:alert(1)", ""},
        {"no scheme", ""},
        {"https:///path", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(UIWebView::originOf(c.url), c.origin) << c.url;
}

TEST_F(WebViewTest, OnlyWebAddressesLoad) {
    for (const char* url :
         {"javascript:alert(1)", "file:///etc/passwd", "data:text/html,x", "tel:1", ""}) {
        web->loadRequest(URLRequest::withURL(url));
        EXPECT_EQ(recorder->events.back(), "fail -1002") << url;
    }
    EXPECT_TRUE(fake().requests.empty());
    web->loadRequest(URLRequest::withURL("https://portal.example/a"));
    web->loadRequest(URLRequest::withURL("http://example.org/"));
    web->loadRequest(URLRequest::withURL("about:blank"));
    EXPECT_EQ(fake().requests.size(), 3u);
    // A page cannot lead the view off the web either.
    EXPECT_FALSE(fake().finishLoad("", "file:///etc/passwd"));
}

TEST_F(WebViewTest, FunctionsReachOnlyTheAdmittedOrigin) {
    std::vector<std::string> calls;
    web->setScriptFunctions(
        {{"closeWebView", [&](const Json& args) { calls.push_back(args.dump()); }}},
        "https://portal.example");
    EXPECT_EQ(fake().functionNames, (std::vector<std::string>{"closeWebView"}));
    struct Case {
        const char* page;
        bool reached;
    } cases[] = {
        {"https://portal.example/p", true},
        {"http://portal.example/p", false},
        {"https://portal.example.evil.example/p", false},
        {"https://evil.example/?https://portal.example", false},
        {"https://portal.example:8443/p", false},
    };
    for (const auto& c : cases) {
        calls.clear();
        web->loadRequest(URLRequest::withURL(c.page));
        ASSERT_TRUE(fake().finishLoad());
        fake().callFunction("closeWebView", Json::array({1, "x"}));
        EXPECT_EQ(calls.size(), c.reached ? 1u : 0u) << c.page;
    }
    web->loadRequest(URLRequest::withURL("https://portal.example/p"));
    fake().finishLoad();
    web->removeScriptFunctions();
    calls.clear();
    fake().callFunction("closeWebView");
    EXPECT_TRUE(calls.empty());
}

TEST_F(WebViewTest, HistoryAndScripts) {
    web->loadRequest(URLRequest::withURL("https://a.example/1"));
    fake().finishLoad("one");
    EXPECT_FALSE(web->canGoBack());
    fake().finishLoad("two", "https://a.example/2");
    EXPECT_TRUE(web->canGoBack());
    EXPECT_EQ(web->documentTitle(), "two");
    web->goBack();
    EXPECT_EQ(web->currentURL(), "https://a.example/1");
    fake().scriptResult = [](const std::string& s) -> std::optional<std::string> {
        return s == "1+1" ? std::optional<std::string>("2") : std::nullopt;
    };
    std::optional<std::string> got;
    web->evaluateJavaScript("1+1", [&](std::optional<std::string> r) { got = r; });
    EXPECT_FALSE(got);  // answers arrive on the main queue
    driver.runUntilIdle();
    EXPECT_EQ(got, "2");
}

// What a page sends is untrusted: only a well-formed call with the view's secret passes,
// and no argument can make a reader fail.
TEST(WebScriptCall, DecodesOnlyWellFormedCallsAndReadsArgumentsLeniently) {
    auto call =
        decodeScriptCall(R"({"s":"k","name":"openMap","args":[1e300,"2.5",true,null]})", "k");
    ASSERT_TRUE(call);
    EXPECT_EQ(call->name, "openMap");
    EXPECT_EQ(scriptArgText(call->args, 0), "1e+300");
    EXPECT_EQ(scriptArgInt64(call->args, 1), 2);
    EXPECT_DOUBLE_EQ(scriptArgNumber(call->args, 1), 2.5);
    EXPECT_EQ(scriptArgText(call->args, 2), "true");
    EXPECT_EQ(scriptArgText(call->args, 3), "");
    EXPECT_EQ(scriptArgText(call->args, 9), "");
    EXPECT_EQ(scriptArgText(Json::parse("[-4.0]"), 0), "-4");

    std::string deep = R"({"s":"k","name":"f","args":[)" + std::string(100000, '[');
    const std::string refused[] = {
        R"({"s":"x","name":"f"})", R"({"s":"k"})", R"({"s":"k","name":7})", "[]", "not json", deep};
    for (const std::string& text : refused) EXPECT_FALSE(decodeScriptCall(text, "k")) << text;
    EXPECT_EQ(decodeScriptCall(R"({"s":"k","name":"f","args":{}})", "k")->args, Json::array());

    Json args = Json::array({R"({"elementCode":5})", Json{{"type", 4}}, "[[[", 3});
    EXPECT_EQ(jsonInt(*scriptArgJson(args, 0), "elementCode"), 5);
    EXPECT_EQ(jsonInt(*scriptArgJson(args, 1), "type"), 4);
    EXPECT_FALSE(scriptArgJson(args, 2));
    EXPECT_FALSE(scriptArgJson(args, 3));
}

TEST(WebScriptLiteral, EscapesEverythingThatEndsAString) {
    struct Case {
        std::string text;
        std::string literal;
    } cases[] = {
        {"plain 中文", "\"plain 中文\""},
        {"a\"b", "\"a\\\"b\""},
        {"a\\b", "\"a\\\\b\""},
        {"line\nbreak\r", "\"line\\nbreak\\r\""},
        {"</script>", "\"\\u003c/script>\""},
        {"\xE2\x80\xA8", "\"\\u2028\""},
        {std::string("\x01", 1), "\"\\u0001\""},
        {"\");alert(1);(\"", "\"\\\");alert(1);(\\\"\""},
    };
    for (const auto& c : cases) EXPECT_EQ(javaScriptStringLiteral(c.text), c.literal);
}

}  // namespace
}  // namespace pf
