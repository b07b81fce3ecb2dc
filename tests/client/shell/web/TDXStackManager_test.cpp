#include "client/shell/web/TDXStackManager.h"

#include "client/shell/TDXNavigationController.h"
#include "client/shell/web/TDXVCWeb.h"
#include "tests/client/shell/ShellFixture.h"

using namespace pf;

namespace {

struct Base : TDXViewController {};
struct Derived : Base {};

class StackTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        TDXVCWeb::registerScreens();
        TDXStackManager::registerClass<Base>("Base");
    }
    // Shows a stack of the given screens and returns how many a call removed.
    template <class F>
    size_t removed(std::vector<std::shared_ptr<UIViewController>> screens, F&& pop) {
        auto nav = TDXNavigationController::withRoot(screens[0]);
        driver->showRoot(nav);
        settle();
        for (size_t i = 1; i < screens.size(); ++i) nav->pushViewController(screens[i], false);
        settle();
        size_t n = pop(*nav).size();
        settle();
        return n;
    }
    static std::shared_ptr<UIViewController> plain() {
        return std::make_shared<TDXViewController>();
    }
};

TEST_F(StackTest, ReturnsToTheFirstMatchFromTheRootOrOneBack) {
    auto byName = [](const std::string& name) {
        return [name](UINavigationController& nav) {
            return TDXStackManager::popToViewControllerWithClassName(nav, name, true);
        };
    };
    auto web = [] { return std::make_shared<TDXVCWeb>(); };
    EXPECT_EQ(removed({plain(), plain(), web(), plain(), plain()}, byName("TDXVCWeb")), 2u);
    EXPECT_EQ(removed({plain(), plain(), plain()}, byName("TDXVCWeb")), 1u);
    EXPECT_EQ(removed({plain(), web(), plain(), web(), plain()}, byName("TDXVCWeb")), 3u);
    EXPECT_EQ(removed({plain(), plain(), web()}, byName("TDXVCWeb")), 0u);
    EXPECT_EQ(removed({plain()}, byName("TDXVCWeb")), 0u);
    EXPECT_EQ(removed({plain(), plain(), plain()}, byName("NoSuchClass")), 1u);
    // Stand-ins answer to the class they stand in for.
    EXPECT_EQ(removed({plain(), std::make_shared<TDXVCStandIn>("TDXVCQRCard"), plain(), plain()},
                      byName("TDXVCQRCard")),
              2u);
}

TEST_F(StackTest, ExactClassMatchesNoSubclass) {
    std::vector<std::shared_ptr<UIViewController>> screens = {plain(), std::make_shared<Derived>(),
                                                              plain(), plain()};
    EXPECT_EQ(removed(screens,
                      [](UINavigationController& nav) {
                          return TDXStackManager::popToViewControllerWithClassName(nav, "Base",
                                                                                   true);
                      }),
              2u);
    screens = {plain(), std::make_shared<Derived>(), plain(), plain()};
    EXPECT_EQ(removed(screens,
                      [](UINavigationController& nav) {
                          return TDXStackManager::popToViewControllerWithClass(nav, typeid(Base),
                                                                               false);
                      }),
              1u);
}

}  // namespace
