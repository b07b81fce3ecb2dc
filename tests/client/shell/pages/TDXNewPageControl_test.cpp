#include "client/shell/pages/TDXNewPageControl.h"

#include "platform/ui/UIViewController.h"
#include "tests/client/shell/ShellFixture.h"

using namespace pf;

namespace {

struct Taps : TDXNewPageControlDelegate {
    std::vector<int64_t> indexes;
    void pageControllDidClickedIndex(TDXNewPageControl&, int64_t i) override {
        indexes.push_back(i);
    }
};

size_t indicators(UIView& control) {
    size_t n = 0;
    for (auto& v : control.subviews()) n += v->tag() == TDXNewPageControl::kIndicatorTag;
    return n;
}

class PageControlTest : public ShellTest {};

TEST_F(PageControlTest, DotsAreCentredAtAFixedPitch) {
    TDXNewPageControl five(CGRect(0, 0, 320, 20));
    five.setNumberOfPages(5);
    std::vector<double> xs;
    for (auto& d : five.mArrPageViews()) xs.push_back(d->frame().origin.x);
    EXPECT_EQ(xs, (std::vector<double>{120, 138, 156, 174, 192}));
    TDXNewPageControl one(CGRect(0, 0, 320, 20));
    one.setNumberOfPages(1);
    EXPECT_DOUBLE_EQ(one.mArrPageViews()[0]->frame().origin.x, 156);

    five.setCurrentPageIndicatorView(std::make_shared<UIView>(CGRect(0, 0, 10, 10)));
    EXPECT_EQ(five.mArrPageViews().size(), 5u);
    EXPECT_EQ(five.subviews().size(), 6u);
    EXPECT_EQ(indicators(five), 1u);
}

TEST_F(PageControlTest, ProgressGlidesAndMirrorsOnTurns) {
    TDXNewPageControl c(CGRect(0, 0, 320, 20));
    c.setNumberOfPages(3);
    auto arrow = std::make_shared<UIView>(CGRect(0, 0, 10, 10));
    c.setCurrentPageIndicatorView(arrow);
    c.updataProgress(1.5);
    EXPECT_EQ(c.currentPage(), 2);
    EXPECT_DOUBLE_EQ(arrow->center().x, c.startPoint().x + 27);
    c.updataProgress(1.49);
    EXPECT_EQ(c.currentPage(), 1);
    EXPECT_EQ(arrow->transform(), CGAffineTransform::makeScale(-1, 1));
    c.updataProgress(1.2);  // still backwards: mirrored once only
    EXPECT_EQ(arrow->transform(), CGAffineTransform::makeScale(-1, 1));
    c.updataProgress(1.3);
    EXPECT_TRUE(arrow->transform().isIdentity());

    c.adjustWhenDirectionChange = false;
    c.updataProgress(0.2);
    EXPECT_TRUE(arrow->transform().isIdentity());
}

TEST_F(PageControlTest, ColoursSetEarlyApplyAndDotsReportTaps) {
    auto c = std::make_shared<TDXNewPageControl>(CGRect(0, 100, 320, 20));
    c->setPageIndicatorTintColor(UIColor::redColor());
    c->setCurrentPageIndicatorTintColor(UIColor::greenColor());
    c->setNumberOfPages(4);
    EXPECT_EQ(c->mArrPageViews()[3]->backgroundColor(), UIColor::redColor());
    ASSERT_NE(c->curPageIndicator(), nullptr);
    EXPECT_EQ(c->curPageIndicator()->backgroundColor(), UIColor::greenColor());

    auto taps = std::make_shared<Taps>();
    c->delegate = taps;
    auto screen = std::make_shared<UIViewController>();
    driver->showRoot(screen);
    screen->view()->addSubview(c);
    settle();
    EXPECT_TRUE(driver->tap(c->mArrPageViews()[2].get()));
    EXPECT_EQ(taps->indexes, (std::vector<int64_t>{2}));
}

}  // namespace
