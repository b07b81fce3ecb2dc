#include "client/shell/pages/TDXVCSegmented.h"

#include <cstdlib>

#include "client/shell/TDXNavigationController.h"
#include "client/shell/pages/TDXVCMySeg.h"
#include "tests/client/shell/ShellFixture.h"

using namespace pf;

namespace {

struct Heard : TDXVCSegmentedDelegate {
    std::vector<int64_t> indexes;
    void segmentDidChangeToIndex(int64_t i) override { indexes.push_back(i); }
};

class SegmentedTest : public ShellTest {
protected:
    template <class T = TDXVCSegmented>
    std::shared_ptr<T> show() {
        auto screen = std::make_shared<T>();
        nav = TDXNavigationController::withRoot(screen);
        driver->showRoot(nav);
        settle();
        screen->delegateSeg = heard;
        return screen;
    }
    static std::vector<UIButton*> buttons(TDXVCSegmented& s) {
        std::vector<UIButton*> out;
        for (auto& v : s.segmentScr()->subviews())
            if (auto* b = dynamic_cast<UIButton*>(v.get())) out.push_back(b);
        return out;
    }
    static int64_t selected(TDXVCSegmented& s) {
        for (auto* b : buttons(s))
            if (b->isSelected()) return b->tag() - 100;
        return -1;
    }
    std::shared_ptr<TDXNavigationController> nav;
    std::shared_ptr<Heard> heard = std::make_shared<Heard>();
};

TEST_F(SegmentedTest, TitlesMakeEqualSegmentsAndAMatchingUnderline) {
    auto s = show();
    s->setArrSegment({});
    EXPECT_TRUE(buttons(*s).empty());
    for (size_t n : {2u, 5u}) {
        std::vector<std::string> titles(n, "t");
        s->setArrSegment(titles);
        auto b = buttons(*s);
        ASSERT_EQ(b.size(), n);
        EXPECT_DOUBLE_EQ(b.back()->frame().size.width, 375.0 / double(n));
        EXPECT_DOUBLE_EQ(b.back()->frame().origin.x, 375.0 / double(n) * double(n - 1));
        EXPECT_DOUBLE_EQ(s->viewBottomLine()->frame().size.width, 375.0 / double(n));
        EXPECT_EQ(selected(*s), 0);
    }
    s->setArrSegment({});
    EXPECT_EQ(buttons(*s).size(), 5u);
}

TEST_F(SegmentedTest, PagesPullTheUnderlineAndTheSelection) {
    auto s = show();
    s->setArrSegment({"a", "b"});
    auto* pages = s->scrollVContent();
    pages->setContentOffset(CGPoint(375 * 0.25, -64));
    EXPECT_NEAR(s->viewBottomLine()->frame().origin.x, 375.0 / 2 * 0.25, 1e-3);
    EXPECT_EQ(selected(*s), 0);
    pages->setContentOffset(CGPoint(375 * 0.5, -64));
    EXPECT_EQ(s->currentIndex, 1);
    EXPECT_EQ(selected(*s), 1);
    EXPECT_TRUE(heard->indexes.empty());  // told only once the pages stop
}

TEST_F(SegmentedTest, TapsPageAndTellAfterTheSlide) {
    auto s = show();
    s->setArrSegment({"a", "b", "c"});
    auto* third = buttons(*s)[2];
    s->scrollVContent()->scrollEnabled = false;
    s->selectSegment(*third);
    EXPECT_EQ(selected(*s), 0);
    EXPECT_EQ(s->currentIndex, 0);

    s->scrollVContent()->scrollEnabled = true;
    s->selectSegment(*third);
    EXPECT_EQ(selected(*s), 2);
    EXPECT_EQ(s->currentIndex, 2);
    EXPECT_TRUE(heard->indexes.empty());
    advance(0.25);
    EXPECT_EQ(heard->indexes, (std::vector<int64_t>{2}));
    EXPECT_DOUBLE_EQ(s->scrollVContent()->contentOffset().x, 750);
    EXPECT_DOUBLE_EQ(s->viewBottomLine()->frame().origin.x, 250);
}

TEST_F(SegmentedTest, ColoursReachExistingButtonsOnly) {
    auto s = show();
    s->setArrSegment({"a", "b"});
    s->setColor_seg_nor(UIColor::redColor());
    s->setColor_seg_sel(UIColor::greenColor());
    EXPECT_EQ(buttons(*s)[1]->titleColorForState(UIControlStateNormal), UIColor::redColor());
    EXPECT_EQ(s->viewBottomLine()->backgroundColor(), UIColor::greenColor());
    s->setArrSegment({"a", "b", "c"});
    EXPECT_EQ(buttons(*s)[1]->titleColorForState(UIControlStateNormal),
              UIColor::colorWithRGB255(0x99, 0x99, 0x99));
    EXPECT_EQ(buttons(*s)[1]->titleColorForState(UIControlStateSelected),
              UIColor::colorWithRGB255(0x16, 0xa8, 0xef));
}

TEST_F(SegmentedTest, SearchOverlayLiftsTheBarsAndGivesThemBack) {
    auto s = show();
    CGRect bar = s->segmentScr()->frame(), pages = s->scrollVContent()->frame();
    s->displayWillShow();
    EXPECT_DOUBLE_EQ(s->segmentScr()->frame().origin.y, bar.origin.y - 108);
    EXPECT_DOUBLE_EQ(s->scrollVContent()->frame().origin.y, pages.origin.y - 43);
    s->displayWillHide();
    EXPECT_EQ(s->segmentScr()->frame(), bar);
    EXPECT_EQ(s->scrollVContent()->frame(), pages);
}

TEST_F(SegmentedTest, SampleListsTenRowsUnderFourSegments) {
    auto s = show<TDXVCMySeg>();
    EXPECT_EQ(s->arrSegment().size(), 4u);
    ASSERT_NE(s->table(), nullptr);
    EXPECT_DOUBLE_EQ(s->table()->frame().size.height,
                     s->scrollVContent()->bounds().size.height - 64);
    s->scrollVContent()->setContentOffset(CGPoint(375 * 3, -64));
    EXPECT_EQ(s->currentIndex, 3);
    s->selectSegment(*buttons(*s)[0]);
    advance(0.3);
    EXPECT_EQ(s->numberOfRows(*s->table(), 0), 10);
    EXPECT_EQ(driver->frameOnScreen(s->table()).origin.y, 107);
    if (const char* dir = std::getenv("TIDEMAR_SNAPSHOT_DIR")) {
        EXPECT_TRUE(driver->snapshot(std::string(dir) + "/segmented_sample.png"));
    }
    s->cleanSelf();
    EXPECT_EQ(s->scrollVContent(), nullptr);
}

}  // namespace
