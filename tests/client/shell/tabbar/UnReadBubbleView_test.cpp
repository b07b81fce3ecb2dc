#include "client/shell/tabbar/UnReadBubbleView.h"

#include "platform/ui/UIWindow.h"
#include "tests/client/shell/tabbar/TabbarFixture.h"

using namespace pf;

namespace {

class BubbleTest : public TabbarTest {
protected:
    std::shared_ptr<UnReadBubbleView> makeBubble(int32_t count, bool changeToRight = false) {
        UIView& host = showHost();
        auto bubble = UnReadBubbleView::create(CGRect(100, 100, 18, 18), count,
                                               [this] { ++removed; },
                                               [this](bool began) { drags.push_back(began); });
        bubble->changeToRight = changeToRight;
        host.addSubview(bubble);
        return bubble;
    }
    int removed = 0;
    std::vector<bool> drags;
};

TEST_F(BubbleTest, CountPicksTextAndWidth) {
    struct Case {
        int32_t count;
        const char* text;
        double width;
    } cases[] = {{1, "1", 18},   {9, "9", 18},     {10, "10", 23},  {98, "98", 23},
                 {99, "99+", 31}, {150, "99+", 31}, {-3, "-3", 18}};
    auto bubble = makeBubble(0);
    EXPECT_TRUE(bubble->frontView()->isHidden());
    EXPECT_EQ(bubble->bubbleLabel()->text(), "");
    for (const auto& c : cases) {
        bubble->setCount(c.count);
        EXPECT_FALSE(bubble->frontView()->isHidden()) << c.count;
        EXPECT_EQ(bubble->bubbleLabel()->text(), c.text) << c.count;
        EXPECT_DOUBLE_EQ(bubble->frontView()->frame().size.width, c.width) << c.count;
        EXPECT_EQ(bubble->bubbleLabel()->frame(), bubble->frontView()->bounds()) << c.count;
    }
    bubble->setCount(0);
    EXPECT_TRUE(bubble->frontView()->isHidden());
}

TEST_F(BubbleTest, WideningKeepsTheChosenEdge) {
    auto left = makeBubble(9);
    double rightEdge = left->frontView()->frame().maxX();
    left->setCount(10);
    EXPECT_DOUBLE_EQ(left->frontView()->frame().maxX(), rightEdge);
    EXPECT_DOUBLE_EQ(left->frontView()->frame().origin.x, 95);

    auto right = makeBubble(9, true);
    right->setCount(10);
    EXPECT_DOUBLE_EQ(right->frontView()->frame().origin.x, 100);
    EXPECT_DOUBLE_EQ(right->frontView()->frame().maxX(), 123);
}

TEST_F(BubbleTest, DotModeShowsAnEightPointDotOnlyForCounts) {
    auto bubble = makeBubble(0);
    bubble->isDot = true;
    bubble->setCount(3);
    EXPECT_FALSE(bubble->frontView()->isHidden());
    EXPECT_EQ(bubble->frontView()->frame().size, CGSize(8, 8));
    bubble->setCount(0);
    EXPECT_TRUE(bubble->frontView()->isHidden());
}

TEST_F(BubbleTest, NegativeCountAtCreationCannotBeDragged) {
    auto bubble = makeBubble(-1);
    bubble->setAllowPan(true);
    EXPECT_EQ(bubble->pan(), nullptr);
    EXPECT_TRUE(bubble->frontView()->gestureRecognizers().empty());
}

TEST_F(BubbleTest, ShortDragSpringsBackAndReportsRest) {
    auto bubble = makeBubble(5);
    CGPoint home = bubble->frontView()->center();
    driver->drag(home, CGPoint(home.x + 50, home.y));
    driver->settle();
    EXPECT_EQ(drags, (std::vector<bool>{true, false}));
    EXPECT_EQ(removed, 0);
    EXPECT_EQ(bubble->frontView()->center(), home);
    EXPECT_TRUE(bubble->backView()->isHidden());
    EXPECT_FALSE(bubble->hasDisplayLink());
}

TEST_F(BubbleTest, LongDragBurstsAndReportsRemovalLater) {
    auto bubble = makeBubble(5);
    CGPoint home = bubble->frontView()->center();
    driver->drag(home, CGPoint(home.x + 100, home.y));
    EXPECT_EQ(bubble->count(), 0);
    EXPECT_EQ(removed, 0);
    driver->advance(0.2);
    driver->runUntilIdle();
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(drags, (std::vector<bool>{true}));
    // Rebuilt at rest, hidden because the count is 0.
    ASSERT_NE(bubble->frontView(), nullptr);
    EXPECT_TRUE(bubble->frontView()->isHidden());
}

TEST_F(BubbleTest, BrokenJointBroughtBackSpringsWithoutShape) {
    auto bubble = makeBubble(5);
    CGPoint home = bubble->frontView()->center();
    auto window = driver->window();
    window->sendTouch(UITouchPhase::Began, home);
    // Out past the breaking distance, then back to 10 points, in one gesture.
    for (int dx : {10, 30, 50, 70, 90, 100, 60, 30, 10}) {
        driver->advance(0.05);
        window->sendTouch(UITouchPhase::Moved, CGPoint(home.x + dx, home.y));
    }
    EXPECT_EQ(bubble->shapeLayer()->superlayer(), nullptr);
    EXPECT_TRUE(bubble->backView()->isHidden());
    driver->advance(0.05);
    window->sendTouch(UITouchPhase::Ended, CGPoint(home.x + 10, home.y));
    driver->settle();
    EXPECT_EQ(removed, 0);
    EXPECT_EQ(bubble->count(), 5);
    EXPECT_EQ(drags, (std::vector<bool>{true, false}));
    EXPECT_EQ(bubble->frontView()->center(), home);
}

TEST_F(BubbleTest, CleanedBubbleRebuildsNothing) {
    auto bubble = makeBubble(5);
    UIView* host = bubble->superview();
    size_t before = host->subviews().size();
    bubble->cleanSelf();
    EXPECT_EQ(bubble->frontView(), nullptr);
    EXPECT_EQ(host->subviews().size(), before - 3);
    bubble->setFrame(CGRect(10, 10, 18, 18));
    bubble->removeCompanions();
    EXPECT_EQ(bubble->frontView(), nullptr);
    EXPECT_EQ(host->subviews().size(), before - 3);
}

TEST_F(BubbleTest, FrameChangeRebuildsAtTheNewPlace) {
    auto bubble = makeBubble(5);
    bubble->setFrame(CGRect(40, 50, 20, 18));  // not square: applied as given
    EXPECT_EQ(bubble->frame(), CGRect(40, 50, 20, 18));
    EXPECT_EQ(bubble->frontView()->frame().origin, CGPoint(42, 50));
    EXPECT_EQ(bubble->frontView()->frame().size.width, 18);
}

}  // namespace
