// The drop animation: pictures falling one per tick, the end of a drop, and its flight paths.
#include "client/messages/chat/TDXCAKeyAnimation.h"

#include "CellsFixture.h"
#include "client/messages/chat/TDXCAKeyframeAnimation.h"
#include "platform/ui/UIImageView.h"

using namespace pf;

namespace {

class StopCounter : public TDXKeyAnimationDelegate {
public:
    void animationKeyDidStop() override { ++stops; }
    int stops = 0;
};

size_t picturesOn(UIView& host) {
    size_t n = 0;
    for (auto& v : host.subviews()) n += dynamic_cast<UIImageView*>(v.get()) != nullptr;
    return n;
}

}  // namespace

TEST_F(CellsTest, NinePicturesFallThreeTenthsApartAndGoWhenTheLastLands) {
    auto counter = std::make_shared<StopCounter>();
    auto drop = TDXCAKeyAnimation::initWithImageName("ic_dropping0265", 9, 3, screen);
    drop->delegate = counter;
    auto& host = *screen->view();
    const size_t before = picturesOn(host);
    drop->animationStar();
    driver->advance(0.31);
    EXPECT_EQ(picturesOn(host) - before, 1u);
    driver->advance(0.3 * 7);
    EXPECT_EQ(picturesOn(host) - before, 8u);
    driver->advance(0.3);
    EXPECT_EQ(picturesOn(host) - before, 9u);
    EXPECT_FALSE(drop->isTicking()) << "the ninth picture ends the ticks";
    EXPECT_EQ(counter->stops, 0) << "pictures are still falling";
    driver->advance(4.1);
    driver->runUntilIdle();
    EXPECT_EQ(picturesOn(host), before);
    EXPECT_EQ(counter->stops, 1);
}

TEST_F(CellsTest, StoppingADropRemovesThePicturesAtOnce) {
    auto counter = std::make_shared<StopCounter>();
    auto drop = TDXCAKeyAnimation::initWithImageName("ic_dropping0265", 9, 3, screen);
    drop->delegate = counter;
    drop->animationStar();
    driver->advance(1.0);
    ASSERT_GT(picturesOn(*screen->view()), 0u);
    drop->animationStop();
    EXPECT_EQ(picturesOn(*screen->view()), 0u);
    EXPECT_FALSE(drop->isTicking());
    driver->advance(5);
    EXPECT_EQ(picturesOn(*screen->view()), 0u);
    EXPECT_EQ(counter->stops, 0) << "a stopped drop does not report an end";
}

TEST_F(CellsTest, FlightPaths) {
    uint32_t next = 0;
    const auto saved = TDXCAKeyframeAnimation::randomSource();
    TDXCAKeyframeAnimation::randomSource() = [&] { return next += 7919; };
    EXPECT_DOUBLE_EQ(TDXCAKeyframeAnimation::getRandomFloat(9, 4), 4);
    for (int i = 0; i < 20; ++i) {
        const uint32_t v = TDXCAKeyframeAnimation::getRandomNumberBetween(1, 5);
        EXPECT_GE(v, 1u);
        EXPECT_LE(v, 5u);
    }
    const auto fall = TDXCAKeyframeAnimation::pathFall();
    const CGRect box = fall.bounds();
    EXPECT_GE(box.origin.y, 0);
    EXPECT_LE(box.maxY(), 667 + 1e-9);
    EXPECT_LE(box.maxX(), 375 * 1.5) << "control points stay near the screen";

    // Way points move right by 1 to 5; all but the last segment bounce.
    auto ways =
        TDXCAKeyframeAnimation::animationWithKeyPath("position", {{10, 100}, {50, 200}, {90, 300}});
    ASSERT_EQ(ways->wayPoints().size(), 3u);
    for (auto p : ways->wayPoints()) EXPECT_GE(static_cast<int>(p.x) % 10, 1);
    ways->setAnimationType(TDXCAKeyframeAnimation::kWayPoints);
    ASSERT_TRUE(ways->path);
    EXPECT_FALSE(ways->path->isEmpty());
    auto lone = TDXCAKeyframeAnimation::animationWithKeyPath("position", {{10, 10}});
    lone->setAnimationType(TDXCAKeyframeAnimation::kWayPoints);
    EXPECT_TRUE(lone->path->isEmpty());
    TDXCAKeyframeAnimation::randomSource() = saved;
}
