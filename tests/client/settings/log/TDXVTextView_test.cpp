// The searchable text view: literal, case-insensitive matches, marks per line, the window the
// marks are trimmed to while scrolling, and a reset search that stops adding marks.
#include "client/settings/log/TDXVTextView.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/ui/CALayer.h"
#include "platform/ui/UIViewController.h"
#include "tests/client/shell/ShellFixture.h"

namespace {

class TextViewTest : public ShellTest {
protected:
    std::shared_ptr<TDXVTextView> tv;
    std::shared_ptr<pf::UIViewController> vc;

    std::shared_ptr<TDXVTextView> make(const std::string& text, pf::CGRect frame) {
        vc = std::make_shared<pf::UIViewController>();
        driver->showRoot(vc);
        tv = std::make_shared<TDXVTextView>(frame);
        tv->setFont(pf::UIFont::systemFontOfSize(11));
        tv->setText(text);
        vc->view()->addSubview(tv);
        tv->layoutIfNeeded();
        return tv;
    }
    static std::string lines(int count) {
        std::string s;
        for (int i = 0; i < count; ++i) s += "ab\n";
        return s;
    }
};

TEST_F(TextViewTest, FindsEveryLiteralMatchWithoutCase) {
    make("xxABxxab", {{0, 0}, {300, 200}});
    EXPECT_TRUE(tv->scrollToString(std::string("ab"), 1));
    EXPECT_EQ(tv->rangeOfFoundString(), (pf::NSRange{2, 2}));
    tv->getAllHighlightRanges();
    EXPECT_EQ(tv->arrAllRanges(), (std::vector<pf::NSRange>{{2, 2}, {6, 2}}));
    EXPECT_EQ(tv->setSecondHighlight().size(), 2u);

    tv->setText("axb and a.b");
    tv->scrollToString(std::string("a.b"), 1);
    tv->getAllHighlightRanges();
    EXPECT_EQ(tv->arrAllRanges(), (std::vector<pf::NSRange>{{8, 3}}));

    EXPECT_FALSE(tv->scrollToString(std::nullopt, 1));
    tv->scrollToString(std::string("zz"), 1);
    EXPECT_EQ(tv->rangeOfFoundString().location, TDXVTextView::kNotFound);
    EXPECT_TRUE(tv->setSecondHighlight().empty());
}

TEST_F(TextViewTest, AMatchOverTwoLinesGetsTwoMarksAndNeighboursOneEach) {
    make("hello\nworld", {{0, 0}, {300, 200}});
    auto views = tv->addHighlightAtTextRange({3, 5});
    ASSERT_EQ(views.size(), 2u);
    EXPECT_LT(views[0]->frame().origin.y, views[1]->frame().origin.y);
    // Corner radius defaults to a fifth of the mark's height.
    EXPECT_DOUBLE_EQ(views[0]->layer().cornerRadius, 0.2 * views[0]->frame().size.height);

    make("abab", {{0, 0}, {300, 200}});
    tv->scrollToString(std::string("ab"), 1);
    EXPECT_EQ(tv->setSecondHighlight().size(), 2u);
}

TEST_F(TextViewTest, ScrollingTrimsMarksToAWindowAroundTheVisibleText) {
    make(lines(600), {{0, 0}, {300, 2400}});
    tv->scrollToString(std::string("ab"), 1);
    settle();
    const size_t first = tv->drawnRangeCount();
    ASSERT_GT(first, TDXVTextView::kCacheLimit);
    EXPECT_TRUE(tv->isRangeDrawn({0, 2}));

    // Bring the end of the text into view; the pass after scrolling stops adds its marks
    // and drops those far above, but never the found match.
    ASSERT_GT(tv->maxContentOffset().y, 1000);
    tv->setContentOffset(tv->maxContentOffset());
    EXPECT_TRUE(tv->isRefreshing());
    advance(0.15);
    EXPECT_FALSE(tv->isRefreshing());
    EXPECT_TRUE(tv->isRangeDrawn({3 * 599, 2}));
    EXPECT_TRUE(tv->isRangeDrawn({0, 2}));
    EXPECT_FALSE(tv->isRangeDrawn({3 * 10, 2}));

    // A reset search adds nothing more and leaves the marks until they are cleared.
    const size_t marks = tv->setSecondHighlight().size();
    tv->resetSearch();
    tv->setContentOffset(tv->minContentOffset());
    advance(0.2);
    EXPECT_EQ(tv->setSecondHighlight().size(), marks);
    tv->initializeSecondaryHighlights();
    EXPECT_TRUE(tv->setSecondHighlight().empty());
}

TEST_F(TextViewTest, MarksPaintUnderTheText) {
    make("find the needle here", {{0, 0}, {300, 60}});
    tv->setColorHighlite(pf::UIColor::colorWithRGB255(255, 0, 0));
    tv->scrollToString(std::string("needle"), 1);
    ASSERT_EQ(tv->setSecondHighlight().size(), 1u);
    driver->snapshot(
        (std::filesystem::temp_directory_path() / "settings_log_textview.png").string());
    pf::CGRect mark = tv->setSecondHighlight()[0]->frame();
    pf::CGRect at = driver->frameOnScreen(tv.get());
    // The mark's left edge sits before the glyphs start: it shows the mark colour.
    pf::UIColor c = driver->colorAt(
        {at.origin.x + mark.origin.x + 1, at.origin.y + mark.origin.y + mark.size.height / 2});
    EXPECT_GT(c.red, 0.8);
    EXPECT_LT(c.green, 0.3);
}

}  // namespace
