// Completions that own the last reference to the views they animate: a view may
// go away from inside the animation bookkeeping and nothing may touch it after.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/CALayer.h"
#include "platform/ui/UITestDriver.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"

namespace pf {
namespace {

// Counts its own end, so a test can see when the last reference went.
class TrackedView : public UIView {
public:
    explicit TrackedView(int* gone) : UIView(CGRect(0, 0, 40, 40)), gone_(gone) {}
    ~TrackedView() override { ++*gone_; }

private:
    int* gone_;
};

class AnimationLifetimeTest : public ::testing::Test {
protected:
    UITestDriver driver;
    std::shared_ptr<UIViewController> root = std::make_shared<UIViewController>();
    UIView& rootView() { return *root->view(); }
    int gone = 0;

    void SetUp() override { driver.showRoot(root); }

    std::shared_ptr<UIView> addTracked() {
        auto v = std::make_shared<TrackedView>(&gone);
        rootView().addSubview(v);
        return v;
    }
};

TEST_F(AnimationLifetimeTest, CompletionOwningTheViewRemovesItFromItsParent) {
    for (bool removeFirst : {false, true}) {
        SCOPED_TRACE(removeFirst ? "removed before" : "removed in the completion");
        gone = 0;
        auto v = addTracked();
        bool finished = false;
        UIView::animate(
            0.5,
            [&] {
                v->setAlpha(0);
                v->setCenter({100, 100});
            },
            [v, &finished](bool f) {
                finished = f;
                v->removeFromSuperview();
            });
        if (removeFirst) v->removeFromSuperview();
        v.reset();
        EXPECT_EQ(gone, 0);
        driver.advance(0.25);
        EXPECT_EQ(gone, 0);
        driver.advance(0.3);
        EXPECT_TRUE(finished);
        EXPECT_EQ(gone, 1);
        EXPECT_TRUE(rootView().subviews().empty());
    }
}

TEST_F(AnimationLifetimeTest, StoppingARepeatingAnimationThatOwnsItsViewLetsTheViewGoAfterwards) {
    // The screen reaches the view by tag, takes it out, then stops its pulse: the
    // pulse's completion is all that still owns it.
    struct Case {
        const char* name;
        std::function<void(UIView&)> stop;
    };
    const std::vector<Case> cases = {
        {"a plain change", [](UIView& v) { v.setBounds(CGRect(0, 0, 40, 40)); }},
        {"a frame change (two properties)", [](UIView& v) { v.setFrame(CGRect(5, 5, 20, 20)); }},
        {"a new animation",
         [](UIView& v) { UIView::animate(0.2, [&v] { v.setBounds(CGRect(0, 0, 40, 40)); }); }},
        {"removing the animations", [](UIView& v) { v.removeAllAnimations(); }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        gone = 0;
        auto v = addTracked();
        v->setTag(7);
        UIView::animate(
            0.5, 0, UIViewAnimationOptionRepeat | UIViewAnimationOptionAutoreverse,
            [&] { v->setBounds(CGRect(0, 0, 48, 48)); }, [v](bool) { v->removeFromSuperview(); });
        v.reset();
        driver.advance(0.2);
        UIView* found = rootView().viewWithTag(7);
        ASSERT_NE(found, nullptr);
        found->removeFromSuperview();
        EXPECT_EQ(gone, 0);
        c.stop(*found);
        driver.advance(0.5);
        EXPECT_EQ(gone, 1);
    }
}

TEST_F(AnimationLifetimeTest, CompletionRemovesOtherAnimatingViewsAndStartsANewAnimation) {
    auto a = addTracked(), b = addTracked(), c = addTracked();
    std::vector<std::shared_ptr<UIView>> others{b, c};
    UIView::animate(
        0.5, [&] { a->setAlpha(0); },
        [a, others](bool) {
            for (auto& o : others) o->removeFromSuperview();
            a->removeFromSuperview();
            UIView::animate(0.5, [a] { a->setAlpha(1); });
        });
    UIView::animate(
        1.0,
        [&] {
            b->setAlpha(0);
            c->setCenter({200, 200});
        },
        [b, c](bool) {});
    a.reset();
    b.reset();
    c.reset();
    others.clear();
    driver.advance(0.6);
    EXPECT_EQ(gone, 1);  // the first view; the others wait for their own completion
    EXPECT_TRUE(rootView().subviews().empty());
    driver.advance(0.6);
    EXPECT_EQ(gone, 3);
}

TEST_F(AnimationLifetimeTest, LayerAnimationCompletionOwningTheView) {
    // The second completion lets go of itself first, as one breaking the cycle
    // animation -> completion -> view -> layer -> animation would.
    for (bool clearsItself : {false, true}) {
        SCOPED_TRACE(clearsItself ? "clears itself" : "kept");
        gone = 0;
        auto v = addTracked();
        auto anim = CABasicAnimation::animationWithKeyPath("opacity");
        anim->duration = 0.5;
        std::weak_ptr<CABasicAnimation> weakAnim = anim;
        anim->completion = [v, weakAnim, clearsItself](bool) {
            if (auto a = weakAnim.lock(); a && clearsItself) a->completion = nullptr;
            v->removeFromSuperview();
        };
        v->layer().addAnimation(anim, "fade");
        anim.reset();
        v.reset();
        driver.advance(0.6);
        EXPECT_EQ(gone, 1);
    }
}

// A navigation controller hiding its bar with an animation, and the bar, the
// controller or its whole view going away before the animation ends.
TEST(NavigationBarAnimationLifetimeTest, ControllerGoneBeforeTheBarAnimationEnds) {
    struct Case {
        const char* name;
        bool hide;
        bool barTakenOutFirst;
    };
    const Case cases[] = {
        {"hiding", true, false},
        {"hiding, the bar taken out first", true, true},
        {"showing", false, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        UITestDriver driver;
        auto nav = std::make_shared<UINavigationController>(std::make_shared<UIViewController>());
        driver.showRoot(nav);
        driver.settle();
        if (!c.hide) nav->setNavigationBarHidden(true);
        std::weak_ptr<UIResponder> bar = nav->navigationBar().weak_from_this();
        std::weak_ptr<UIViewController> weakNav = nav;
        nav->setNavigationBarHidden(c.hide, true);
        driver.advance(0.1);
        if (c.barTakenOutFirst) nav->navigationBar().removeFromSuperview();
        driver.window()->setRootViewController(std::make_shared<UIViewController>());
        nav.reset();
        EXPECT_TRUE(weakNav.expired());
        EXPECT_FALSE(bar.expired());  // the running animation's completion still holds it
        driver.settle();
        EXPECT_TRUE(bar.expired());
        driver.settle();
    }
}

TEST(NavigationBarAnimationLifetimeTest, ScreenTornDownBeforeTheBarAnimationEnds) {
    // The completion that would have hidden the bar never runs once its clock is
    // gone; the bar must not outlive the screen on it nor turn up in the next
    // screen's animations.
    std::weak_ptr<UIResponder> bar;
    {
        UITestDriver driver;
        auto nav = std::make_shared<UINavigationController>(std::make_shared<UIViewController>());
        driver.showRoot(nav);
        driver.settle();
        bar = nav->navigationBar().weak_from_this();
        nav->setNavigationBarHidden(true, true);
        driver.advance(0.1);
    }
    EXPECT_TRUE(bar.expired());

    UITestDriver driver;
    auto root = std::make_shared<UIViewController>();
    driver.showRoot(root);
    auto v = std::make_shared<UIView>(CGRect(0, 0, 10, 10));
    root->view()->addSubview(v);
    bool finished = false;
    UIView::animate(
        0.3, [&] { v->setAlpha(0); }, [&](bool f) { finished = f; });
    driver.advance(0.1);
    EXPECT_TRUE(v->isAnimating());
    driver.settle();
    EXPECT_TRUE(finished);
    EXPECT_FALSE(v->isAnimating());
}

}  // namespace
}  // namespace pf
