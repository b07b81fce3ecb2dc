#include "client/shell/branch/TDXVCBranchSideslipTab.h"

#include "client/core/TDXClientEnv.h"
#include "client/foundation/TDXAppSettings.h"
#include "client/foundation/TDXDataAccount.h"
#include "platform/ui/CALayer.h"
#include "tests/client/shell/ShellFixture.h"

using namespace pf;

namespace {

class SidePanelTest : public ShellTest {
protected:
    std::shared_ptr<TDXVCBranchSideslipTab> show(bool visitor, int weekday) {
        auto panel = std::make_shared<TDXVCBranchSideslipTab>();
        panel->account = std::make_shared<TDXDataAccount>();
        panel->account->isVisitor = visitor;
        panel->weekday = [weekday] { return weekday; };
        driver->showRoot(panel);
        settle();
        return panel;
    }
    static std::vector<bool> orange(TDXVCBranchSideslipTab& p) {
        std::vector<bool> out;
        for (int i = 1; i < 7; ++i) {
            auto* m = p.btnSigned()->viewWithTag(TDXVCBranchSideslipTab::kTagDayFirst + i);
            out.push_back(m->layer().borderColor == UIColor::colorWithRGB255(0xff, 0x98, 0x00));
        }
        return out;
    }
};

TEST_F(SidePanelTest, PanelWidthIsCapped) {
    EXPECT_EQ(TDXVCBranchSideslipTab::panelWidth(320), 280);
    EXPECT_EQ(TDXVCBranchSideslipTab::panelWidth(414), 374);
    EXPECT_EQ(TDXVCBranchSideslipTab::panelWidth(768), 374);
}

TEST_F(SidePanelTest, TodaysMarkerIsOrange) {
    EXPECT_EQ(orange(*show(false, 1)), std::vector<bool>(6, false));
    EXPECT_EQ(orange(*show(false, 3)),
              (std::vector<bool>{false, true, false, false, false, false}));
    EXPECT_EQ(orange(*show(false, 7)),
              (std::vector<bool>{false, false, false, false, false, true}));
}

TEST_F(SidePanelTest, VisitorsGetARegisterButtonAndNewsADot) {
    auto member = show(false, 1);
    EXPECT_EQ(member->view()->viewWithTag(TDXVCBranchSideslipTab::kTagRegister), nullptr);
    EXPECT_EQ(member->viewNotify(), nullptr);

    TDXLoginAccount a;
    a.accountCode = 5;
    TDXClientEnv::setLoginAccount(a);
    TDXAppSettings::sharedInstance()->hasNewSystem = true;
    auto visitor = show(true, 1);
    EXPECT_NE(visitor->view()->viewWithTag(TDXVCBranchSideslipTab::kTagRegister), nullptr);
    EXPECT_NE(visitor->viewNotify(), nullptr);
    EXPECT_EQ(visitor->numberOfRows(*visitor->tableView(), 0), 4);
    EXPECT_EQ(visitor->numberOfRows(*visitor->tableView(), 1), 2);
}

}  // namespace
