#include <gtest/gtest.h>

#include <cmath>

#include "platform/graphics/image.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UITestDriver.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"

namespace pf {
namespace {

class LayersTest : public ::testing::Test {
protected:
    UITestDriver driver;
    std::shared_ptr<UIViewController> root = std::make_shared<UIViewController>();
    UIView& rootView() { return *root->view(); }
    void SetUp() override {
        driver.showRoot(root);
        rootView().setBackgroundColor(UIColor::whiteColor());
    }
    double scale(const CALayer& l) { return l.presentationValue("transform.scale")->number(); }
    std::string at(CGPoint p) { return driver.colorAt(p).hexString(); }
};

// A pop-in: one group that eases a keyframe scale and keeps its end.
TEST_F(LayersTest, GroupHoldsItsEndWhenNotRemovedAndFilledForwards) {
    auto layer = CALayer::layer();
    auto pop = CAKeyframeAnimation::animationWithKeyPath("transform.scale");
    pop->values = {0.0, 1.2, 0.7, 1.0};
    pop->keyTimes = {0, 0.4, 0.7, 1.0};
    pop->duration = 0.25;
    auto group = CAAnimationGroup::animation();
    group->animations = {pop};
    group->duration = 0.25;
    group->removedOnCompletion = false;
    group->fillMode = CAFillMode::Forwards;
    bool finished = false;
    group->completion = [&](bool f) { finished = f; };
    layer->addAnimation(group, "showanimation");
    EXPECT_NEAR(scale(*layer), 0, 1e-9);
    driver.advance(0.1);  // 40% of the way: the overshoot
    EXPECT_NEAR(scale(*layer), 1.2, 1e-6);
    driver.advance(1.0);
    EXPECT_TRUE(finished);
    EXPECT_NEAR(scale(*layer), 1.0, 1e-9);
    EXPECT_NE(layer->animationForKey("showanimation"), nullptr);
    EXPECT_FALSE(layer->presentationValue("opacity")) << "no child animates it";

    // Removed on completion, the same group leaves no value behind.
    auto once = CAAnimationGroup::animation();
    once->animations = {pop};
    once->duration = 0.25;
    layer->addAnimation(once, "showanimation");
    driver.advance(0.3);
    EXPECT_FALSE(layer->presentationValue("transform.scale"));
    EXPECT_TRUE(layer->animationKeys().empty());
}

// A map pin's pulse: a group that reverses and repeats for ever.
TEST_F(LayersTest, GroupAutoreversesForEverAndTimesItsChildrenFromItsStart) {
    auto layer = CALayer::layer();
    auto zoom = CAKeyframeAnimation::animationWithKeyPath("transform.scale");
    zoom->values = {0.7, 1.2};
    zoom->duration = 1.5;
    auto late = CABasicAnimation::animationWithKeyPath("opacity");
    late->fromValue = 0.0;
    late->toValue = 1.0;
    late->beginTime = 1.0;  // from one second into each pass
    late->duration = 0.25;
    auto group = CAAnimationGroup::animation();
    group->animations = {zoom, late};
    group->duration = 1.5;
    group->autoreverses = true;
    group->repeatCount = HUGE_VAL;
    group->removedOnCompletion = false;
    group->fillMode = CAFillMode::Forwards;
    bool called = false;
    group->completion = [&](bool) { called = true; };
    layer->addAnimation(group, "startZoom");

    EXPECT_NEAR(scale(*layer), 0.7, 1e-9);
    EXPECT_FALSE(layer->presentationValue("opacity")) << "before the child begins";
    driver.advance(0.75);
    EXPECT_NEAR(scale(*layer), 0.95, 1e-6);
    driver.advance(0.375);  // 1.125 s: the late child is half-way
    EXPECT_NEAR(layer->presentationValue("opacity")->number(), 0.5, 1e-6);
    driver.advance(0.375);  // 1.5 s: the top, then back down
    EXPECT_NEAR(scale(*layer), 1.2, 1e-6);
    EXPECT_FALSE(layer->presentationValue("opacity")) << "ended without a fill of its own";
    driver.advance(1.5);
    EXPECT_NEAR(scale(*layer), 0.7, 1e-6);
    driver.advance(60);
    EXPECT_FALSE(called);
    EXPECT_NE(layer->animationForKey("startZoom"), nullptr);
}

TEST_F(LayersTest, FillModesCoverTheDelayAndTheEnd) {
    struct Case {
        CAFillMode mode;
        bool during, after;
    };
    const Case cases[] = {{CAFillMode::Removed, false, false},
                          {CAFillMode::Backwards, true, false},
                          {CAFillMode::Forwards, false, true},
                          {CAFillMode::Both, true, true}};
    for (const auto& c : cases) {
        auto layer = CALayer::layer();
        auto fade = CABasicAnimation::animationWithKeyPath("opacity");
        fade->fromValue = 0.2;
        fade->toValue = 0.8;
        fade->beginTime = 1;
        fade->duration = 1;
        fade->fillMode = c.mode;
        layer->addAnimation(fade, "fade");
        driver.advance(0.5);
        auto v = layer->presentationValue("opacity");
        EXPECT_EQ(v.has_value(), c.during) << int(c.mode);
        if (v) {
            EXPECT_NEAR(v->number(), 0.2, 1e-9);
        }
        driver.advance(2);
        v = layer->presentationValue("opacity");
        EXPECT_EQ(v.has_value(), c.after) << int(c.mode);
        if (v) {
            EXPECT_NEAR(v->number(), 0.8, 1e-9);
        }
    }
}

TEST_F(LayersTest, TransactionCompletesWhenItsAnimationsHaveEnded) {
    auto a = CALayer::layer(), b = CALayer::layer();
    std::vector<std::string> done;
    auto fade = [](double seconds) {
        auto f = CABasicAnimation::animationWithKeyPath("opacity");
        f->fromValue = 0.0;
        f->toValue = 1.0;
        f->duration = seconds;
        return f;
    };
    EXPECT_FALSE(CATransaction::disableActions());
    CATransaction::begin();
    CATransaction::setDisableActions(true);
    EXPECT_TRUE(CATransaction::disableActions());
    CATransaction::setCompletionBlock([&] { done.push_back("outer"); });
    a->addAnimation(fade(1), "fade");
    CATransaction::begin();  // nested: inherits the flag, has its own completion
    EXPECT_TRUE(CATransaction::disableActions());
    CATransaction::setCompletionBlock([&] { done.push_back("inner"); });
    b->addAnimation(fade(0.5), "fade");
    CATransaction::commit();
    CATransaction::commit();
    EXPECT_FALSE(CATransaction::disableActions());
    driver.advance(0.6);
    EXPECT_EQ(done, std::vector<std::string>{"inner"});
    driver.advance(0.5);
    EXPECT_EQ(done, (std::vector<std::string>{"inner", "outer"}));

    // Removing an animation ends it for its transaction; with none, the completion comes
    // on the next turn of the main queue.
    done.clear();
    CATransaction::begin();
    CATransaction::setCompletionBlock([&] { done.push_back("removed"); });
    auto forever = fade(1);
    forever->repeatCount = HUGE_VAL;
    a->addAnimation(forever, "spin");
    CATransaction::commit();
    driver.advance(10);
    EXPECT_TRUE(done.empty());
    a->removeAnimation("spin");
    driver.runUntilIdle();
    EXPECT_EQ(done, std::vector<std::string>{"removed"});
    CATransaction::begin();
    CATransaction::setCompletionBlock([&] { done.push_back("empty"); });
    CATransaction::commit();
    EXPECT_EQ(done.size(), 1u);
    driver.runUntilIdle();
    EXPECT_EQ(done.back(), "empty");
}

TEST_F(LayersTest, AnchorPointPlacesAndPivotsViewsAndSublayers) {
    // A pin whose bottom centre sits on its point: the view moves up by half its height.
    auto pin = std::make_shared<UIView>(CGRect(100, 100, 20, 40));
    pin->setBackgroundColor(UIColor::redColor());
    rootView().addSubview(pin);
    pin->layer().setAnchorPoint({0.5, 1.0});
    EXPECT_EQ(pin->center(), (CGPoint{110, 120}));
    EXPECT_EQ(pin->frame(), CGRect(100, 80, 20, 40));
    EXPECT_EQ(pin->convertPointToView({0, 0}, &rootView()), (CGPoint{100, 80}));
    EXPECT_EQ(at({110, 85}), "#ff0000");
    EXPECT_EQ(at({110, 125}), "#ffffff");
    // It turns about its bottom centre: a half turn puts it below the point.
    pin->setTransform(CGAffineTransform::makeRotation(M_PI));
    EXPECT_EQ(at({110, 135}), "#ff0000");
    EXPECT_EQ(at({110, 105}), "#ffffff");
    // A frame set afterwards places the bounds there, anchor and all.
    pin->setTransform({});
    pin->setFrame(CGRect(10, 10, 20, 40));
    EXPECT_EQ(pin->center(), (CGPoint{20, 50}));

    auto dot = CALayer::layer();
    dot->frame = CGRect(200, 200, 20, 20);
    dot->setAnchorPoint({0, 0});
    EXPECT_EQ(dot->frame, CGRect(210, 210, 20, 20)) << "the position stays";
    dot->setPosition({50, 60});
    EXPECT_EQ(dot->frame.origin, (CGPoint{50, 60}));
}

TEST_F(LayersTest, ZPositionOrdersSiblingsWhenDrawn) {
    auto red = CALayer::layer(), blue = CALayer::layer();
    red->frame = CGRect(10, 10, 50, 50);
    red->backgroundColor = UIColor::redColor();
    blue->frame = CGRect(30, 30, 50, 50);
    blue->backgroundColor = UIColor::blueColor();
    rootView().layer().addSublayer(red);
    rootView().layer().addSublayer(blue);
    EXPECT_EQ(at({40, 40}), "#0000ff");
    red->zPosition = 10;
    EXPECT_EQ(at({40, 40}), "#ff0000");

    auto under = std::make_shared<UIView>(CGRect(100, 100, 50, 50));
    auto over = std::make_shared<UIView>(CGRect(120, 120, 50, 50));
    under->setBackgroundColor(UIColor::greenColor());
    over->setBackgroundColor(UIColor::blackColor());
    rootView().addSubview(under);
    rootView().addSubview(over);
    under->layer().zPosition = 1;
    EXPECT_EQ(at({130, 130}), "#00ff00");
    // Touches still follow the subview order.
    EXPECT_EQ(rootView().hitTest({130, 130}, nullptr), over.get());
}

TEST_F(LayersTest, ShapeMaskShowsOnlyItsFilledPart) {
    auto v = std::make_shared<UIView>(CGRect(50, 50, 100, 100));
    v->setBackgroundColor(UIColor::redColor());
    auto round = CAShapeLayer::layer();
    round->frame = CGRect(0, 0, 100, 100);
    round->path = UIBezierPath::bezierPathWithOvalInRect(CGRect(0, 0, 100, 100));
    v->layer().mask = round;
    rootView().addSubview(v);
    EXPECT_EQ(at({100, 100}), "#ff0000");
    EXPECT_EQ(at({53, 53}), "#ffffff");
    // A sublayer's mask works in its own bounds.
    auto bar = CALayer::layer();
    bar->frame = CGRect(200, 50, 100, 20);
    bar->backgroundColor = UIColor::blueColor();
    auto left = CALayer::layer();
    left->frame = CGRect(0, 0, 50, 20);
    left->backgroundColor = UIColor::blackColor();
    bar->mask = left;
    rootView().layer().addSublayer(bar);
    EXPECT_EQ(at({220, 60}), "#0000ff");
    EXPECT_EQ(at({280, 60}), "#ffffff");
}

TEST_F(LayersTest, TextLayerDrawsOneTruncatedLineOrWrapsToItsWidth) {
    // Dark pixels in a rect of the screen, from one picture of it.
    std::shared_ptr<UIImage> shot;
    auto inked = [&](CGRect r) {
        if (!shot) shot = rootView().snapshotImage(true, 1);
        int n = 0;
        for (int y = int(r.minY()); y < int(r.maxY()); ++y)
            for (int x = int(r.minX()); x < int(r.maxX()); ++x)
                if (shot->pixelColor(x, y).red < 0.5) ++n;
        return n;
    };
    const std::string text = "钓鱼的人在湖边等了一整天终于等到了一条大鱼";
    auto line = CATextLayer::layer();
    line->frame = CGRect(10, 100, 120, 60);
    line->string = text;
    line->fontSize = 17;
    line->foregroundColor = UIColor::blackColor();
    line->alignmentMode = CATextLayerAlignmentMode::Center;
    line->truncationMode = CATextLayerTruncationMode::Middle;
    rootView().layer().addSublayer(line);
    EXPECT_GT(inked(CGRect(10, 100, 120, 25)), 50);
    EXPECT_EQ(inked(CGRect(10, 128, 120, 30)), 0) << "one line only";
    EXPECT_EQ(inked(CGRect(140, 100, 100, 25)), 0) << "cut within the width";

    auto wrap = CATextLayer::layer();
    wrap->frame = CGRect(10, 200, 120, 100);
    wrap->string = text;
    wrap->fontSize = 17;
    wrap->foregroundColor = UIColor::blackColor();
    wrap->wrapped = true;
    rootView().layer().addSublayer(wrap);
    shot = nullptr;
    EXPECT_GT(inked(CGRect(10, 225, 120, 25)), 50) << "a second line";
    // Its own attributes win over the layer's defaults.
    auto rich = CATextLayer::layer();
    rich->frame = CGRect(200, 100, 100, 30);
    TextAttributes red;
    red.foregroundColor = UIColor::redColor();
    rich->attributedString = std::make_shared<NSAttributedString>("红色", red);
    rich->fontSize = 20;
    rootView().layer().addSublayer(rich);
    EXPECT_EQ(rich->displayString().attributesAtIndex(0).font->pointSize(), 20);
    EXPECT_EQ(rich->displayString().attributesAtIndex(0).foregroundColor->hexString(), "#ff0000");
}

}  // namespace
}  // namespace pf
