#include "platform/window/url_opener.h"

#include <gtest/gtest.h>

#include "platform/ui/UITestDriver.h"
#include "platform/ui/UIWindow.h"

namespace pf {
namespace {

class URLOpenerTest : public ::testing::Test {
protected:
    UITestDriver driver;  // a fresh application object
    void SetUp() override { DesktopURLOpener::clearRecorded(); }
    void TearDown() override {
        DesktopURLOpener::setProgram("xdg-open");
        DesktopURLOpener::clearRecorded();
    }
};

TEST_F(URLOpenerTest, KnowsTheSchemesItOpens) {
    struct Case {
        const char* url;
        URLKind kind;
    };
    const Case cases[] = {
        {"https://www.example.com/a?b=1", URLKind::Web},
        {"HTTP://x", URLKind::Web},
        {"mailto:kefu@example.com", URLKind::Mail},
        {"tel://10086", URLKind::Telephone},
        {"telprompt:10086", URLKind::Telephone},
        {"sms:10086", URLKind::Message},
        {UIApplicationOpenSettingsURLString, URLKind::Settings},
        {"weixin://app", URLKind::Unknown},
        {"file:///etc/passwd", URLKind::Unknown},
        {"no scheme", URLKind::Unknown},
        {":x", URLKind::Unknown},
    };
    auto& app = UIApplication::sharedApplication();
    for (const auto& c : cases) {
        EXPECT_EQ(urlKind(c.url), c.kind) << c.url;
        EXPECT_EQ(app.canOpenURL(c.url), c.kind != URLKind::Unknown) << c.url;
    }
}

TEST_F(URLOpenerTest, WebAddressesBecomeOneArgumentOfTheOpener) {
    // Whatever the address holds, it stays one argument: no shell ever reads it.
    const std::string sneaky = "https://example.com/;rm -rf ~;$(id)`id`|cat&";
    EXPECT_EQ(DesktopURLOpener::command(sneaky), (std::vector<std::string>{"xdg-open", sneaky}));
    EXPECT_EQ(DesktopURLOpener::command("mailto:a@b.c"),
              (std::vector<std::string>{"xdg-open", "mailto:a@b.c"}));
    for (const std::string& refused :
         {std::string("https://a\nb"), std::string("https://a\x7f"), std::string("-https://x"),
          std::string("https://") + std::string(9000, 'a'), std::string("tel:10086"),
          std::string("javascript:alert(1)"), std::string()})
        EXPECT_TRUE(DesktopURLOpener::command(refused).empty()) << refused.substr(0, 40);

    // Started without waiting for it; a program that cannot start is a failure.
    DesktopURLOpener::setProgram("true");
    EXPECT_TRUE(DesktopURLOpener::open("https://example.com"));
    DesktopURLOpener::setProgram("/nonexistent/opener");
    EXPECT_FALSE(DesktopURLOpener::open("https://example.com"));
    EXPECT_FALSE(DesktopURLOpener::open("javascript:alert(1)"));
    EXPECT_TRUE(DesktopURLOpener::recorded().empty());
}

TEST_F(URLOpenerTest, CallsAndMessagesAreNotedThroughTheApplication) {
    DesktopURLOpener::setProgram("/nonexistent/opener");  // nothing may start here
    DesktopURLOpener::install();
    auto& app = UIApplication::sharedApplication();
    EXPECT_TRUE(app.openURL("tel://10086"));
    EXPECT_TRUE(app.openURL("sms:10086"));
    EXPECT_TRUE(app.openURL(UIApplicationOpenSettingsURLString));
    EXPECT_FALSE(app.openURL("weixin://app"));
    EXPECT_EQ(DesktopURLOpener::recorded(),
              (std::vector<std::string>{"tel://10086", "sms:10086", "app-settings:"}));
    EXPECT_EQ(app.openedURLs().size(), 3u);
}

}  // namespace
}  // namespace pf
