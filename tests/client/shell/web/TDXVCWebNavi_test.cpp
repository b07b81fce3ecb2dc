#include "client/shell/web/TDXVCWebNavi.h"

#include "client/core/TDXClientEnv.h"
#include "client/core/TDXDataText.h"
#include "client/shell/TDXNavigationController.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/shell/web/TDXVCWeb.h"
#include "client/widgets/TDXHUD.h"
#include "platform/web/FakeWebEngine.h"
#include "tests/client/shell/ShellFixture.h"

using namespace pf;
namespace Nav = TDXNavigationItem;

namespace {

const std::string kPortal = "https://portal.tidemar.example";

class WebNaviTest : public ShellTest {
protected:
    void open(const std::string& url) {
        screen = std::make_shared<TDXVCWebNavi>();
        screen->webUrl = url;
        root = std::make_shared<TDXViewController>();
        nav = TDXNavigationController::withRoot(root);
        driver->showRoot(nav);
        settle();
        nav->pushViewController(screen, false);
        settle();
        page().finishLoad("标题");
        settle();
    }
    FakeWebEngine& page() { return dynamic_cast<FakeWebEngine&>(screen->webView()->engine()); }
    UIButton* rightButton() {
        return dynamic_cast<UIButton*>(Nav::rightView(screen->navigationItem()));
    }
    std::string title() {
        auto t = Nav::dataText(screen->navigationItem());
        return t ? t->showText() : std::string();
    }
    void menu(const std::string& json) {
        page().callFunction("setWebMenu", Json::array({json}));
        settle();
    }

    std::shared_ptr<TDXVCWebNavi> screen;
    std::shared_ptr<TDXViewController> root;
    std::shared_ptr<TDXNavigationController> nav;
};

TEST_F(WebNaviTest, OneEntryIsAButtonThatReportsItsId) {
    open(kPortal + "/m");
    EXPECT_EQ(page().requests[0].timeoutInterval, 10);
    menu(R"({"mode": 1, "menu": [{"id": "a\"b", "text": "加", "icon": 1}]})");
    ASSERT_NE(rightButton(), nullptr);
    rightButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    ASSERT_FALSE(page().scripts.empty());
    EXPECT_EQ(page().scripts.back(), "selectWebMenu(\"a\\\"b\")");
}

TEST_F(WebNaviTest, SeveralEntriesOpenADropListReportingTheChosenOne) {
    open(kPortal + "/m");
    menu(R"({"mode": 1, "menu": [{"id": "1", "text": "一", "icon": 3},
                                  {"id": "2", "text": "二", "icon": 0},
                                  {"id": "3", "text": "三", "icon": 11}]})");
    ASSERT_EQ(screen->menuEntries().size(), 3u);
    rightButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    settle();
    auto* drop = TDXHUD::sharedView()->menuDrop();
    ASSERT_NE(drop, nullptr);
    TDXMenuDropItem third("三", std::nullopt);
    third.index = 2;
    screen->menuDropDidSelectItem(*drop, third);
    EXPECT_EQ(page().scripts.back(), "selectWebMenu(\"3\")");
}

TEST_F(WebNaviTest, MenuDescriptionsThatMeanNothing) {
    open(kPortal + "/m");
    menu(R"({"mode": 1, "menu": [{"id": "x", "text": "x", "icon": 2}]})");
    menu(R"({"mode": 1, "menu": []})");
    EXPECT_NE(rightButton(), nullptr);  // an empty menu keeps the previous one
    EXPECT_EQ(screen->menuEntries().size(), 1u);
    for (const char* nothing : {R"({"mode": 0})", "not json", "[1,2]"}) {
        menu(R"({"mode": 1, "menu": [{"id": "x", "text": "x", "icon": 2}]})");
        menu(nothing);
        EXPECT_EQ(rightButton(), nullptr) << nothing;
    }
    page().callFunction("setWebMenu", Json::array());
    settle();
    EXPECT_EQ(rightButton(), nullptr);
}

TEST_F(WebNaviTest, IconNames) {
    EXPECT_EQ(TDXVCWebNavi::getImageName(1, true), "ic_navi_add");
    EXPECT_EQ(TDXVCWebNavi::getImageName(10, false), "ic_drop_copy");
    EXPECT_EQ(TDXVCWebNavi::getImageName(0, true), "");
    EXPECT_EQ(TDXVCWebNavi::getImageName(11, true), "");
}

TEST_F(WebNaviTest, TitleTakesTheLastArgument) {
    open(kPortal + "/m");
    EXPECT_EQ(title(), "标题");
    page().callFunction("setWebTitle", Json::array({"一", "二"}));
    settle();
    EXPECT_EQ(title(), "二");
}

TEST_F(WebNaviTest, BackBelongsToTheServicesOwnPages) {
    TDXWebSettings::shared().registrationHost = "portal.tidemar.example";
    open(kPortal + "/m");
    screen->pullBack();
    EXPECT_EQ(page().scripts.back(), "backWebPage()");
    EXPECT_EQ(nav->topViewController(), screen);

    TDXWebSettings::shared() = TDXWebSettings{};
    open("https://e.example/1");
    page().finishLoad("2", "https://e.example/2");
    screen->pullBack();
    EXPECT_EQ(page().currentURL(), "https://e.example/1");
    screen->pullBack();
    settle();
    EXPECT_EQ(nav->topViewController(), root);
}

TEST_F(WebNaviTest, ClosingAfterThePopDoesNothing) {
    open(kPortal + "/m");
    FakeWebEngine& engineOfPage = page();
    nav->popViewController(false);
    settle();
    EXPECT_TRUE(screen->hadCleaned());
    size_t stack = nav->viewControllers().size();
    if (FakeWebEngine::last() == &engineOfPage) engineOfPage.callFunction("closeWebView");
    settle();
    EXPECT_EQ(nav->viewControllers().size(), stack);
}

}  // namespace
