#include "client/account/ui/TDXVLoginViews.h"

#include "client/account/ui/TDXVCAccountHelpArea.h"
#include "client/shell/TDXNavigationController.h"
#include "tests/client/account/ui/AccountFixture.h"

namespace {

struct AreaHost : TDXVCAccountHelpAreaDelegata {
    std::vector<std::pair<std::string, std::string>> chosen;
    void areaDidChooseAreaName(const std::string& n, const std::string& a) override {
        chosen.push_back({n, a});
    }
};

class AreaTest : public AccountTest {
protected:
    std::shared_ptr<TDXViewController> opener = std::make_shared<TDXViewController>();
    std::shared_ptr<TDXNavigationController> nav;
    std::shared_ptr<TDXVCAccountHelpArea> vc;
    std::shared_ptr<AreaHost> host = std::make_shared<AreaHost>();

    void open(bool withDelegate) {
        nav = TDXNavigationController::withRoot(opener);
        driver->showRoot(nav);
        vc = std::make_shared<TDXVCAccountHelpArea>();
        if (withDelegate) vc->delegate = host;
        nav->pushViewController(vc, false);
        settle();
    }
};

TEST_F(AreaTest, ATappedAreaIsReportedThenThePickerGoesBack) {
    open(true);
    auto* row = driver->findByText("中国\uFF65香港");
    ASSERT_NE(row, nullptr);
    driver->tapAt(driver->frameOnScreen(row).center());
    advance(0.1);
    EXPECT_TRUE(host->chosen.empty()) << "reported 0.2 s after the tap";
    advance(0.15);
    settle();
    ASSERT_EQ(host->chosen.size(), 1u);
    EXPECT_EQ(host->chosen[0], std::make_pair(std::string("中国\uFF65香港"), std::string("+852")));
    EXPECT_EQ(nav->topViewController().get(), opener.get());
}

TEST_F(AreaTest, BackOrNoDelegateReportsNothing) {
    open(false);
    driver->tapAt(driver->frameOnScreen(driver->findByText("中国")).center());
    advance(0.3);
    settle();
    EXPECT_EQ(nav->topViewController().get(), opener.get());
    open(true);
    vc->pullBack();
    settle();
    EXPECT_EQ(nav->topViewController().get(), opener.get());
    EXPECT_TRUE(host->chosen.empty());
}

struct FooterHost : TDXVLoginDetailFooterDelegate {
    std::vector<bool> changes;
    int details = 0;
    void agreeTermsDidChanged(bool agreed) override { changes.push_back(agreed); }
    void turnServiceDetailButtonDidClicked() override { ++details; }
};

TEST_F(AreaTest, TermsFooterRowsAndBar) {
    auto footer = TDXVLoginDetailFooter::initWithFrame(pf::CGRect(0, 0, 300, 30), 0);
    auto fh = std::make_shared<FooterHost>();
    footer->delegate = fh;
    EXPECT_TRUE(footer->isSelected());
    footer->btnArea()->sendActionsForControlEvents(pf::UIControlEventTouchUpInside);
    footer->btnArea()->sendActionsForControlEvents(pf::UIControlEventTouchUpInside);
    footer->btnDetail()->sendActionsForControlEvents(pf::UIControlEventTouchUpInside);
    EXPECT_EQ(fh->changes, (std::vector<bool>{false, true}));
    EXPECT_EQ(fh->details, 1);
    EXPECT_TRUE(
        TDXVLoginDetailFooter::initWithFrame(pf::CGRect(0, 0, 300, 30), 3)->subviews().empty());

    auto plain = TDXVLoginDetailCell::initWithFrame(pf::CGRect(0, 0, 300, 43), 7);
    plain->setPlaceHolder("p");
    plain->setAreaDesc("a");
    EXPECT_EQ(plain->textField(), nullptr);
    EXPECT_EQ(plain->areaDesc(), "a");
    auto code =
        TDXVLoginDetailCell::initWithFrame(pf::CGRect(0, 0, 300, 43), TDXVLoginDetailCell::kCode);
    code->layoutSubviews();
    EXPECT_DOUBLE_EQ(code->textField()->frame().size.width, 170);
    EXPECT_EQ(code->button()->titleForState(pf::UIControlStateNormal), "获取");
    EXPECT_TRUE(TDXVLoginDetailCell::initWithFrame(pf::CGRect(0, 0, 300, 43),
                                                   TDXVLoginDetailCell::kPassword)
                    ->textField()
                    ->isSecureTextEntry());

    auto bar = TDXVLoginNavigationBar::initWithFrame(pf::CGRect(0, 20, 375, 44));
    bar->setDividerLine(false);
    EXPECT_EQ(bar->viewDividerLine(), nullptr);
    bar->setDividerLine(true);
    auto* line = bar->viewDividerLine();
    bar->setDividerLine(true);
    EXPECT_EQ(bar->viewDividerLine(), line);
    bar->setDividerLine(false);
    EXPECT_TRUE(line->isHidden());
}

}  // namespace
