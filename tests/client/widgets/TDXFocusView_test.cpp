#include "client/widgets/TDXFocusView.h"

#include "client/widgets/TDXPageControl.h"
#include "platform/ui/UIImageView.h"
#include "tests/client/widgets/WidgetsFixture.h"

using namespace pf;

namespace {

class FocusTest : public WidgetsTest {
protected:
    void SetUp() override {
        WidgetsTest::SetUp();
        showScreen();
        screen->view()->setBackgroundColor(UIColor::whiteColor());
    }
};

TEST_F(FocusTest, StepsAdvanceOnTapsAndTheLastOneCleansUp) {
    std::vector<std::string> shown;
    auto guide = TDXFocusView::init();
    TDXFocusView::Step first;
    first.focus["ic_animate001"] = CGRect(100, 200, 80, 40);
    TDXFocusView::Step missing;
    missing.focus["no_such_guide"] = CGRect(10, 10, 50, 50);
    missing.delta = CGPoint{7, 9};
    guide->setViews({first, missing}, [&](const std::string& name) { shown.push_back(name); });
    driver->settle();
    ASSERT_EQ(guide->focii().size(), 1u);
    EXPECT_EQ(guide->focii()[0]->frame().origin.y, 195) << "the hole sits 5 points up";
    EXPECT_GT(driver->colorAt({102, 230}).red, 0.9)
        << "the hole beside its picture shows the screen undimmed";
    EXPECT_LT(driver->colorAt({10, 400}).red, 0.3);
    EXPECT_TRUE(driver->tapAt({10, 400}));
    driver->settle();
    EXPECT_EQ(guide->index(), 1u);
    EXPECT_EQ(guide->focii()[0]->frame(), CGRect()) << "a step without a picture focuses nothing";
    EXPECT_EQ(guide->tagImageView()->frame().origin, (CGPoint{7, 9}));
    driver->tapAt({10, 400});
    driver->settle();
    EXPECT_EQ(shown, (std::vector<std::string>{"ic_animate001", "no_such_guide"}));
    EXPECT_EQ(TDXFocusView::current(), nullptr);
    EXPECT_EQ(guide->superview(), nullptr);
    TDXFocusView::dispose();  // nothing alive: only empties the slot
}

TEST_F(FocusTest, PageDotsTakeTheirColoursAtTheNextPageChange) {
    TDXPageControl dots({0, 0, 100, 20});
    dots.setNumberOfPages(5);
    dots.setCurrentPage(2);
    EXPECT_EQ(dots.currentPageIndicatorTintColor, dots.colorSel);
    dots.colorSel = UIColor::blackColor();
    EXPECT_NE(dots.currentPageIndicatorTintColor, dots.colorSel);
    dots.setCurrentPage(3);
    EXPECT_EQ(dots.currentPageIndicatorTintColor, UIColor::blackColor());
    EXPECT_EQ(dots.pageIndicatorTintColor, dots.colorNor);
}

}  // namespace
