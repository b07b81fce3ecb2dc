#include <gtest/gtest.h>

#include <cmath>

#include "platform/graphics/context.h"
#include "platform/graphics/image.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UITestDriver.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"

namespace pf {
namespace {

class ViewTreeTest : public ::testing::Test {
protected:
    UITestDriver driver;
    std::shared_ptr<UIViewController> root = std::make_shared<UIViewController>();
    UIView& rootView() { return *root->view(); }
    void show() { driver.showRoot(root); }
};

TEST_F(ViewTreeTest, FrameBoundsCenterAndTransformStayConsistent) {
    auto v = std::make_shared<UIView>(CGRect(10, 20, 100, 50));
    EXPECT_EQ(v->center(), (CGPoint{60, 45}));
    EXPECT_EQ(v->bounds(), CGRect(0, 0, 100, 50));
    v->setTransform(CGAffineTransform::makeScale(2, 2));
    // The frame is the transformed bounds around the centre; the bounds stay.
    EXPECT_EQ(v->frame(), CGRect(-40, -5, 200, 100));
    EXPECT_EQ(v->bounds(), CGRect(0, 0, 100, 50));
    v->setTransform({});
    v->setCenter({0, 0});
    EXPECT_EQ(v->frame(), CGRect(-50, -25, 100, 50));
}

TEST_F(ViewTreeTest, SubviewOrderOperations) {
    auto p = std::make_shared<UIView>();
    auto a = std::make_shared<UIView>(), b = std::make_shared<UIView>(),
         c = std::make_shared<UIView>();
    p->addSubview(a);
    p->addSubview(b);
    p->insertSubview(c, 0);
    auto order = [&] {
        std::vector<UIView*> o;
        for (auto& s : p->subviews()) o.push_back(s.get());
        return o;
    };
    EXPECT_EQ(order(), (std::vector<UIView*>{c.get(), a.get(), b.get()}));
    p->bringSubviewToFront(c.get());
    EXPECT_EQ(order(), (std::vector<UIView*>{a.get(), b.get(), c.get()}));
    p->sendSubviewToBack(b.get());
    EXPECT_EQ(order(), (std::vector<UIView*>{b.get(), a.get(), c.get()}));
    p->insertSubviewAbove(b, a.get());
    EXPECT_EQ(order(), (std::vector<UIView*>{a.get(), b.get(), c.get()}));
    p->exchangeSubviews(0, 2);
    EXPECT_EQ(order(), (std::vector<UIView*>{c.get(), b.get(), a.get()}));
    // Adding a view to another parent moves it; adding an ancestor is refused.
    auto q = std::make_shared<UIView>();
    q->addSubview(b);
    EXPECT_EQ(b->superview(), q.get());
    EXPECT_EQ(p->subviews().size(), 2u);
    a->addSubview(p);
    EXPECT_EQ(p->superview(), nullptr);
    b->removeFromSuperview();
    EXPECT_TRUE(q->subviews().empty());
    c->setTag(7);
    EXPECT_EQ(p->viewWithTag(7), c.get());
}

TEST_F(ViewTreeTest, HitTestingFollowsOrderHiddenInteractionAndClipping) {
    show();
    auto back = std::make_shared<UIView>(CGRect(0, 0, 200, 200));
    auto front = std::make_shared<UIView>(CGRect(50, 50, 100, 100));
    auto child = std::make_shared<UIView>(CGRect(90, 90, 40, 40));  // sticks out of front
    rootView().addSubview(back);
    rootView().addSubview(front);
    front->addSubview(child);
    UIWindow& w = *driver.window();
    EXPECT_EQ(w.hitTest({60, 60}, nullptr), front.get());
    EXPECT_EQ(w.hitTest({10, 10}, nullptr), back.get());
    EXPECT_EQ(w.hitTest({170, 170}, nullptr), child.get());  // outside front, not clipped
    front->setClipsToBounds(true);
    EXPECT_EQ(w.hitTest({170, 170}, nullptr), back.get());
    front->setUserInteractionEnabled(false);
    EXPECT_EQ(w.hitTest({60, 60}, nullptr), back.get());
    front->setUserInteractionEnabled(true);
    front->setHidden(true);
    EXPECT_EQ(w.hitTest({60, 60}, nullptr), back.get());
    front->setHidden(false);
    front->setAlpha(0);
    EXPECT_EQ(w.hitTest({60, 60}, nullptr), back.get());
}

TEST_F(ViewTreeTest, CoordinateConversionThroughBoundsOriginAndTransform) {
    auto a = std::make_shared<UIView>(CGRect(100, 100, 100, 100));
    auto b = std::make_shared<UIView>(CGRect(10, 10, 50, 50));
    rootView().addSubview(a);
    a->addSubview(b);
    EXPECT_EQ(b->convertPointToView({0, 0}, &rootView()), (CGPoint{110, 110}));
    a->setBounds(CGRect(0, 30, 100, 100));  // scrolled by 30
    EXPECT_EQ(b->convertPointToView({0, 0}, &rootView()), (CGPoint{110, 80}));
    EXPECT_EQ(rootView().convertPointToView({110, 80}, b.get()), (CGPoint{0, 0}));
    a->setBounds(CGRect(0, 0, 100, 100));
    a->setTransform(CGAffineTransform::makeScale(2, 2));  // about its centre (150,150)
    CGPoint p = b->convertPointToView({0, 0}, &rootView());
    EXPECT_NEAR(p.x, 70, 1e-9);
    EXPECT_NEAR(p.y, 70, 1e-9);
    CGRect r = b->convertRectToView(b->bounds(), &rootView());
    EXPECT_NEAR(r.size.width, 100, 1e-9);
}

class CountingView : public UIView {
public:
    int layouts = 0;
    void layoutSubviews() override { ++layouts; }
};

TEST_F(ViewTreeTest, LayoutIsDeferredToOnePassAndAutoresizingFollowsTheParent) {
    show();
    auto v = std::make_shared<CountingView>();
    v->setFrame(CGRect(0, 0, 100, 100));
    rootView().addSubview(v);
    driver.runUntilIdle();
    int before = v->layouts;
    v->setNeedsLayout();
    v->setNeedsLayout();
    v->setNeedsLayout();
    EXPECT_EQ(v->layouts, before);  // deferred
    driver.runUntilIdle();
    EXPECT_EQ(v->layouts, before + 1);  // coalesced
    v->setNeedsLayout();
    v->layoutIfNeeded();
    EXPECT_EQ(v->layouts, before + 2);  // immediate

    auto child = std::make_shared<UIView>(CGRect(10, 10, 80, 20));
    child->setAutoresizingMask(UIViewAutoresizingFlexibleWidth |
                               UIViewAutoresizingFlexibleTopMargin);
    v->addSubview(child);
    v->setFrame(CGRect(0, 0, 200, 150));
    EXPECT_EQ(child->frame(), CGRect(10, 60, 180, 20));
}

TEST_F(ViewTreeTest, AssociatedDataLivesWithTheView) {
    static const char kKey = 0;
    auto v = std::make_shared<UIView>();
    auto data = std::make_shared<std::string>("x");
    v->setAssociatedObject(&kKey, data);
    EXPECT_EQ(*v->associated<std::string>(&kKey), "x");
    v->setAssociatedObject(&kKey, nullptr);
    EXPECT_EQ(v->associatedObject(&kKey), nullptr);
}

TEST_F(ViewTreeTest, BlockAnimationMovesTheDrawnValueOnTheClockAndCompletesWhenDue) {
    show();
    auto v = std::make_shared<UIView>(CGRect(0, 0, 100, 100));
    rootView().addSubview(v);
    int completions = 0;
    bool finished = false;
    UIView::animate(
        1.0, 0, UIViewAnimationOptionCurveLinear,
        [&] {
            v->setAlpha(0);
            v->setCenter({150, 50});
        },
        [&](bool f) { ++completions, finished = f; });
    // The model changes at once; the drawn value starts where it was.
    EXPECT_EQ(v->alpha(), 0);
    EXPECT_EQ(v->center(), (CGPoint{150, 50}));
    EXPECT_NEAR(v->presentationAlpha(), 1, 1e-9);
    EXPECT_TRUE(v->isAnimating());
    driver.advance(0.5);
    EXPECT_NEAR(v->presentationAlpha(), 0.5, 1e-6);
    EXPECT_NEAR(v->presentationCenter().x, 100, 1e-6);
    EXPECT_EQ(completions, 0);
    driver.advance(0.5);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(finished);
    EXPECT_FALSE(v->isAnimating());
    EXPECT_NEAR(v->presentationCenter().x, 150, 1e-9);
}

TEST_F(ViewTreeTest, DelayedSpringAndKeyframeAnimations) {
    show();
    auto v = std::make_shared<UIView>(CGRect(0, 0, 10, 10));
    rootView().addSubview(v);
    UIView::animateSpring(1.0, 0.5, 0.5, 0, 0, [&] { v->setCenter({105, 5}); });
    driver.advance(0.4);
    EXPECT_NEAR(v->presentationCenter().x, 5, 1e-9);  // not started yet
    driver.advance(0.5);
    EXPECT_GT(v->presentationCenter().x, 60);  // a spring overshoots towards the end
    driver.advance(0.6);
    EXPECT_NEAR(v->presentationCenter().x, 105, 1e-9);

    UIView::animateKeyframes(1.0, 0, 0, [&] {
        UIView::addKeyframe(0, 0.5, [&] { v->setAlpha(0.2); });
        UIView::addKeyframe(0.5, 0.5, [&] { v->setAlpha(1.0); });
    });
    driver.advance(0.25);
    EXPECT_NEAR(v->presentationAlpha(), 0.6, 1e-6);
    driver.advance(0.25);
    EXPECT_NEAR(v->presentationAlpha(), 0.2, 1e-6);
    driver.advance(0.25);
    EXPECT_NEAR(v->presentationAlpha(), 0.6, 1e-6);
}

TEST_F(ViewTreeTest, RemovingAnimationsReportsUnfinishedAndAnimatingViewsIgnoreTouches) {
    show();
    auto b = std::make_shared<UIButton>(CGRect(0, 100, 100, 40));
    rootView().addSubview(b);
    int taps = 0;
    b->addAction(UIControlEventTouchUpInside, [&](UIControl&) { ++taps; });
    bool finished = true;
    UIView::animate(
        1.0, [&] { b->setAlpha(0.5); }, [&](bool f) { finished = f; });
    EXPECT_FALSE(driver.tapAt({50, 120}) && taps > 0);
    EXPECT_EQ(taps, 0);
    b->removeAllAnimations();
    driver.runUntilIdle();
    EXPECT_FALSE(finished);
    driver.tapAt({50, 120});
    EXPECT_EQ(taps, 1);
    UIView::animate(1.0, 0, UIViewAnimationOptionAllowUserInteraction, [&] { b->setAlpha(1); });
    driver.tapAt({50, 120});
    EXPECT_EQ(taps, 2);
}

TEST_F(ViewTreeTest, LayerKeyframeAnimationRepeatsAndAutoreverses) {
    auto layer = CALayer::layer();
    auto a = CAKeyframeAnimation::animationWithKeyPath("opacity");
    a->values = {0.0, 1.0};
    a->duration = 1;
    a->repeatCount = 2;
    a->autoreverses = true;
    bool done = false;
    a->completion = [&](bool f) { done = f; };
    layer->addAnimation(a, "blink");
    driver.advance(0.25);
    EXPECT_NEAR(layer->presentationValue("opacity")->number(), 0.25, 1e-6);
    driver.advance(1.0);  // 1.25: on the way back
    EXPECT_NEAR(layer->presentationValue("opacity")->number(), 0.75, 1e-6);
    driver.advance(2.74);
    EXPECT_FALSE(done);
    driver.advance(0.02);
    EXPECT_TRUE(done);
    EXPECT_FALSE(layer->presentationValue("opacity"));
}

TEST_F(ViewTreeTest, DisplayLinkCallsOncePerFrameUntilInvalidated) {
    int frames = 0;
    auto link = CADisplayLink::displayLinkWithTarget([&](CADisplayLink&) { ++frames; });
    link->addToRunLoop();
    driver.advance(0.5);
    EXPECT_EQ(frames, 30);
    link->setPaused(true);
    driver.advance(0.5);
    EXPECT_EQ(frames, 30);
    link->setPaused(false);
    link->invalidate();
    driver.advance(0.5);
    EXPECT_EQ(frames, 30);
}

TEST_F(ViewTreeTest, KeyframeAlongAPathIsPaced) {
    auto a = CAKeyframeAnimation::animationWithKeyPath("position");
    UIBezierPath p;
    p.moveToPoint({0, 0});
    p.addLineToPoint({30, 0});
    p.addLineToPoint({30, 10});
    a->path = p;
    CGPoint mid = a->valueAt(0.5).point();
    EXPECT_NEAR(mid.x, 20, 0.5);
    EXPECT_NEAR(mid.y, 0, 0.5);
}

TEST_F(ViewTreeTest, RenderingDrawsBackgroundsCornersAndAlpha) {
    show();
    rootView().setBackgroundColor(UIColor::whiteColor());
    auto red = std::make_shared<UIView>(CGRect(10, 10, 100, 100));
    red->setBackgroundColor(UIColor::redColor());
    red->layer().cornerRadius = 30;
    rootView().addSubview(red);
    auto half = std::make_shared<UIView>(CGRect(200, 10, 50, 50));
    half->setBackgroundColor(UIColor::blackColor());
    half->setAlpha(0.5);
    rootView().addSubview(half);
    auto shape = CAShapeLayer::layer();
    shape->frame = CGRect(0, 300, 100, 100);
    shape->path = UIBezierPath::bezierPathWithRect(CGRect(0, 0, 50, 50));
    shape->fillColor = UIColor::blueColor();
    rootView().layer().addSublayer(shape);

    EXPECT_EQ(driver.colorAt({60, 60}).hexString(), "#ff0000");
    EXPECT_EQ(driver.colorAt({11, 11}).hexString(), "#ffffff");  // rounded corner
    UIColor g = driver.colorAt({225, 35});
    EXPECT_NEAR(g.red, 0.5, 0.02);
    EXPECT_EQ(driver.colorAt({25, 325}).hexString(), "#0000ff");
    EXPECT_EQ(driver.colorAt({75, 375}).hexString(), "#ffffff");
}

TEST_F(ViewTreeTest, GesturesRecognizeAndCancelTheViewsTouches) {
    show();
    auto v = std::make_shared<UIView>(CGRect(0, 100, 300, 300));
    rootView().addSubview(v);
    int taps = 0, longs = 0, swipes = 0;
    v->addGestureRecognizer(
        std::make_shared<UITapGestureRecognizer>([&](UIGestureRecognizer&) { ++taps; }));
    v->addGestureRecognizer(
        std::make_shared<UILongPressGestureRecognizer>([&](UIGestureRecognizer& g) {
            if (g.state() == UIGestureRecognizerState::Began) ++longs;
        }));
    auto sw = std::make_shared<UISwipeGestureRecognizer>([&](UIGestureRecognizer&) { ++swipes; });
    sw->direction = UISwipeGestureRecognizerDirectionLeft;
    v->addGestureRecognizer(sw);
    EXPECT_TRUE(driver.tap(v.get()));
    EXPECT_EQ(taps, 1);
    EXPECT_TRUE(driver.longPress(v.get(), 0.8));
    EXPECT_EQ(longs, 1);
    EXPECT_EQ(taps, 1);
    driver.swipe({250, 200}, {50, 200});
    EXPECT_EQ(swipes, 1);
    driver.swipe({50, 200}, {250, 200});  // wrong way
    EXPECT_EQ(swipes, 1);
    // A button inside a view with a tap recognizer keeps its own taps.
    auto b = std::make_shared<UIButton>(CGRect(0, 0, 50, 50));
    int clicks = 0;
    b->addAction(UIControlEventTouchUpInside, [&](UIControl&) { ++clicks; });
    v->addSubview(b);
    EXPECT_TRUE(driver.tap(b.get()));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(taps, 1);
}

}  // namespace
}  // namespace pf
