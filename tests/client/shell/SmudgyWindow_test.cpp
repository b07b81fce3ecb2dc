#include "client/shell/SmudgyWindow.h"

#include "client/shell/AppDelegate.h"
#include "tests/client/shell/ShellFixture.h"

namespace {

class Drawer : public TDXDrawerHost {
public:
    std::vector<double> moves;
    int adjusted = 0;
    void toggleDrawerToContentX(int, double x) override { moves.push_back(x); }
    void adjustDrawer() override { ++adjusted; }
};

using SmudgyTest = ShellTest;

TEST_F(SmudgyTest, TouchMarksOnlyWhenAskedAndDragsOnlyWhenArmed) {
    auto app = std::make_shared<AppDelegate>();
    pf::UIApplication::sharedApplication().setDelegate(app);
    auto w = std::make_shared<SmudgyWindow>(pf::CGRect(0, 0, 375, 667));
    w->makeKeyAndVisible();
    w->sendTouch(pf::UITouchPhase::Began, pf::CGPoint(10, 10));
    w->sendTouch(pf::UITouchPhase::Ended, pf::CGPoint(10, 10));
    EXPECT_EQ(w->smudgeContainer(), nullptr) << "never made while the display is off";
    w->setShowTouch(true);
    w->sendTouch(pf::UITouchPhase::Began, pf::CGPoint(10, 10));
    EXPECT_NE(w->smudgeContainer(), nullptr);

    auto drawer = std::make_shared<Drawer>();
    app->vcLeftPanel = drawer;
    w->handleLeftPanel(pf::UITouchPhase::Began, 50);
    w->handleLeftPanel(pf::UITouchPhase::Moved, 90);
    EXPECT_EQ(drawer->moves, (std::vector<double>{40})) << "the panel follows the finger";
    w->handleLeftPanel(pf::UITouchPhase::Cancelled, 120);
    EXPECT_EQ(drawer->adjusted, 0) << "a cancelled touch leaves the panel";
    w->handleLeftPanel(pf::UITouchPhase::Ended, 120);
    EXPECT_EQ(drawer->adjusted, 1);
    w->sendTouch(pf::UITouchPhase::Ended, pf::CGPoint(10, 10));
    EXPECT_EQ(drawer->adjusted, 1)
        << "without main tabs and an armed drag no touch reaches the drawer";
}

}  // namespace
