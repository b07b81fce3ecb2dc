#include <gtest/gtest.h>

#include "client/foundation/TDXAppSettings.h"
#include "client/foundation/UIHelper.h"
#include "platform/ui/UITestDriver.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"
#include "tests/client/foundation/Fixture.h"

namespace {

struct Screen : pf::UIViewController {
    explicit Screen(std::string n) : name(std::move(n)) {}
    std::string name;
};

class Shortcuts : public FoundationTest {
protected:
    void SetUp() override {
        FoundationTest::SetUp();
        driver.emplace();
        for (int i = 0; i < 3; ++i)
            stacks.push_back(std::make_shared<pf::UINavigationController>(
                std::make_shared<Screen>("root" + std::to_string(i))));
        tabs = std::make_shared<pf::UITabBarController>();
        tabs->setViewControllers({stacks[0], stacks[1], stacks[2]});
        driver->showRoot(tabs);
        auto& n = UIHelper::navigation();
        n.mainTabController = [this] { return tabs; };
        n.cleanScreen = [this](pf::UIViewController& vc) {
            cleaned.push_back(static_cast<Screen&>(vc).name);
        };
        n.mallScreen = [](bool web) { return std::make_shared<Screen>(web ? "mall web" : "mall"); };
    }
    void TearDown() override {
        driver->advance(1);  // let animated pushes finish: their completions hold the screens
        UIHelper::navigation() = {};
        UIHelper::helpOverlay() = nullptr;
        driver.reset();
        FoundationTest::TearDown();
    }
    void push(size_t tab, const std::string& name) {
        stacks[tab]->pushViewController(std::make_shared<Screen>(name), false);
    }
    std::vector<std::string> names(size_t tab) {
        std::vector<std::string> r;
        for (auto& vc : stacks[tab]->viewControllers()) r.push_back(static_cast<Screen&>(*vc).name);
        return r;
    }
    std::optional<pf::UITestDriver> driver;
    std::vector<std::shared_ptr<pf::UINavigationController>> stacks;
    std::shared_ptr<pf::UITabBarController> tabs;
    std::vector<std::string> cleaned;
};

TEST_F(Shortcuts, PushOnTheMessageTabFromItselfOrFromAnother) {
    push(0, "chat");
    tabs->setSelectedIndex(0);
    UIHelper::pushToMessageController(std::make_shared<Screen>("new"));
    EXPECT_EQ(cleaned, std::vector<std::string>{"chat"});
    EXPECT_EQ(names(0), (std::vector<std::string>{"root0", "new"}))
        << "popped to its root and pushed at once";

    push(2, "game");
    push(2, "pond");
    tabs->setSelectedIndex(2);
    cleaned.clear();
    UIHelper::pushToMessageController(std::make_shared<Screen>("late"));
    EXPECT_EQ(cleaned, (std::vector<std::string>{"game", "pond", "new"}));
    EXPECT_EQ(names(2), std::vector<std::string>{"root2"});
    EXPECT_EQ(tabs->selectedIndex(), 0u);
    EXPECT_EQ(names(0).back(), "new") << "the push waits for the tab switch";
    driver->advance(0.01);
    EXPECT_EQ(names(0), (std::vector<std::string>{"root0", "new", "late"}))
        << "the message stack is not popped";
}

TEST_F(Shortcuts, PopToTheWorkAndMessageRoots) {
    push(0, "chat");
    push(1, "diary");
    tabs->setSelectedIndex(0);
    stacks[0]->setNavigationBarHidden(true);
    pf::UIApplication::sharedApplication().setStatusBarHidden(true);
    UIHelper::popToWork();
    EXPECT_FALSE(stacks[0]->isNavigationBarHidden());
    EXPECT_FALSE(pf::UIApplication::sharedApplication().isStatusBarHidden());
    EXPECT_EQ(cleaned, (std::vector<std::string>{"chat", "diary"}));
    EXPECT_EQ(names(0), std::vector<std::string>{"root0"});
    EXPECT_EQ(names(1), (std::vector<std::string>{"root1", "diary"}))
        << "the target keeps its screens";
    EXPECT_EQ(tabs->selectedIndex(), 1u);

    UIHelper::popToWork();
    EXPECT_EQ(names(1), std::vector<std::string>{"root1"});

    UIHelper::pushToMall();
    EXPECT_EQ(names(1).back(), "mall");

    UIHelper::navigation() = {};
    UIHelper::popToMessage();  // logged out: nothing to do
    EXPECT_EQ(tabs->selectedIndex(), 1u);
}

TEST_F(Shortcuts, HelpKeysAreRememberedOnceShown) {
    login(88);
    std::vector<TDXHelpEntry> shown;
    std::function<void(const std::string&)> dismiss;
    UIHelper::helpOverlay() = [&](const std::vector<TDXHelpEntry>& e,
                                  std::function<void(const std::string&)> d) {
        shown = e;
        dismiss = d;
    };
    int done = 0;
    UIHelper::showHelpViewWithKey("ic_helpCircle", {3, 4}, {10, 20, 30, 40},
                                  [&](bool ok) { done += ok; });
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].frame, pf::CGRect(10, 20, 30, 40));
    EXPECT_EQ(shown[0].delta.y, 4);
    EXPECT_FALSE(TDXAppSettings::sharedInstance()->hasShowHelpCircle);
    dismiss("ic_helpCircle");
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(TDXAppSettings::sharedInstance()->hasShowHelpCircle);
    TDXAppSettings::dispose();
    EXPECT_TRUE(TDXAppSettings::sharedInstance()->hasShowHelpCircle)
        << "saved to the settings file";
}

}  // namespace
