// The ring: what a value shows (sector, label, hiding), its animation, its spin and its look.
#include "client/media/browser/TDXVCircleProgress.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/ui/UITestDriver.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"

using namespace pf;

namespace {

class RingTest : public ::testing::Test {
protected:
    void SetUp() override {
        driver = std::make_unique<UITestDriver>("375x667@2");
        screen = std::make_shared<UIViewController>();
        driver->showRoot(screen);
        screen->view()->setBackgroundColor(UIColor(0, 0, 0, 1));
    }
    std::shared_ptr<TDXVCircleProgress> ring(CGRect frame = CGRect(100, 100, 60, 60)) {
        auto r = std::make_shared<TDXVCircleProgress>(frame);
        screen->view()->addSubview(r);
        return r;
    }
    std::unique_ptr<UITestDriver> driver;
    std::shared_ptr<UIViewController> screen;
};

TEST_F(RingTest, ValuesSetTheSectorTheLabelAndHideOnlyALabelledRingAtItsEnds) {
    struct Case {
        double value;
        bool half;
        double stored;
        const char* label;
        bool hidden;
    } cases[] = {
        {0.6, true, 0.3, "30", false},  {1.5, false, 1.0, "100", false},
        {100, false, 1.0, "100", true}, {0, false, 0.0, "0", true},
        {-2, false, 0.0, "0", true},    {1.0, false, 1.0, "100", false},
    };
    for (const auto& c : cases) {
        auto r = ring();
        r->setIsCreateProgressLable(true);
        if (c.half)
            r->setProgressForHalf(c.value, false);
        else
            r->setProgress(c.value);
        EXPECT_DOUBLE_EQ(r->progress(), c.stored) << c.value;
        ASSERT_NE(r->lblProgress(), nullptr);
        EXPECT_EQ(r->lblProgress()->text(), c.label) << c.value;
        EXPECT_EQ(r->isHidden(), c.hidden) << c.value;
    }
    auto plain = ring();
    plain->setProgress(0);
    EXPECT_FALSE(plain->isHidden()) << "a ring without a label only empties";
}

TEST_F(RingTest, AnAnimationKeepsTheOldValueUntilItEndsAndTakesHalfASecondForHalfARing) {
    auto r = ring();
    r->setProgress(0.2);
    r->setProgress(0.7, true);
    EXPECT_NEAR(r->progress(), 0.2, 1e-6);
    driver->advance(0.25);
    const double mid = r->circularProgressLayer().presentedProgress();
    EXPECT_GT(mid, 0.2);
    EXPECT_LT(mid, 0.7);
    EXPECT_NEAR(r->progress(), 0.2, 1e-6);
    driver->advance(0.3);
    EXPECT_NEAR(r->progress(), 0.7, 1e-6);
    // A new value during an animation ends it at its target first.
    r->setProgress(0.1, true);
    r->setProgress(0.9, false);
    EXPECT_NEAR(r->progress(), 0.9, 1e-6);
}

TEST_F(RingTest, ThicknessIsClampedAndTheSpinKeepsItsFirstDurationUntilAValueShows) {
    auto r = ring();
    r->setThicknessRatio(-0.5);
    EXPECT_EQ(r->thicknessRatio(), 0);
    r->setThicknessRatio(2);
    EXPECT_EQ(r->thicknessRatio(), 1);
    r->setRoundedCorners(1);
    EXPECT_EQ(r->roundedCorners(), 1);

    r->setIndeterminate(-1);
    EXPECT_TRUE(r->indeterminate());
    auto spin = r->layer().animationForKey(TDXVCircleProgress::kIndeterminateKey);
    r->indeterminateDuration = 7;
    r->setIndeterminate(1);
    EXPECT_EQ(r->layer().animationForKey(TDXVCircleProgress::kIndeterminateKey), spin);
    EXPECT_DOUBLE_EQ(spin->duration, 2.0);
    EXPECT_LT(std::static_pointer_cast<CABasicAnimation>(spin)->toValue.number(), 0);
    r->setProgress(0.5);
    EXPECT_FALSE(r->indeterminate()) << "any value shown ends the spin";
}

TEST_F(RingTest, DrawsATrackARingAndAHoleAroundTheCentreOfANonSquareFrame) {
    auto r = ring(CGRect(100, 100, 65, 60));
    r->setIsCreateProgressLable(true);
    r->setProgress(0.25);
    driver->runUntilIdle();
    // Centre (132.5, 130), radius 30, band 9 points: the right quarter is progress (white),
    // the left is track, the middle is the hole showing the black screen.
    EXPECT_GT(driver->colorAt(CGPoint{132.5 + 26, 130 - 10}).red, 0.95);
    const UIColor track = driver->colorAt(CGPoint{132.5 - 26, 130});
    EXPECT_GT(track.red, 0.2);
    EXPECT_LT(track.red, 0.5);
    EXPECT_LT(driver->colorAt(CGPoint{132.5 - 12, 130 + 12}).red, 0.05);
    EXPECT_EQ(r->lblProgress()->frame(), CGRect(12.5, 22.5, 40, 15));

    r->setInnerTintColor(UIColor(0, 0, 1, 1));
    EXPECT_GT(driver->colorAt(CGPoint{132.5 - 12, 130 + 12}).blue, 0.95);
    driver->snapshot((std::filesystem::temp_directory_path() / "med_ring.png").string());
}

}  // namespace
