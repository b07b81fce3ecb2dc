// The recording HUD's statuses: which it takes, when it closes, and how it comes back.
#include "client/messages/input/TDXVoiceHud.h"

#include <gtest/gtest.h>

#include "tests/client/messages/input/InputFixture.h"

namespace {

class VoiceHudTest : public InputTest {
protected:
    void SetUp() override {
        InputTest::SetUp();
        hud = TDXVoiceHud::initWithCenter({187.5, 333.5}, {130, 130});
        screen->view()->addSubview(hud);
    }
    double opacity() {
        auto v = hud->layer().presentationValue("opacity");
        return v ? v->number() : hud->layer().opacity;
    }
    std::shared_ptr<TDXVoiceHud> hud;
};

TEST_F(VoiceHudTest, ClosingStatusesCloseAfterTheirDelayAndLaterOnesAreIgnored) {
    EXPECT_TRUE(hud->isHidden());
    EXPECT_EQ(hud->frame(), screen->view()->bounds());
    EXPECT_EQ(hud->hudView()->center(), (pf::CGPoint{187.5, 333.5}));
    hud->recordBegin();  // the first start shows at once
    EXPECT_FALSE(hud->isHidden());
    EXPECT_FALSE(hud->viewVolume()->isHidden());
    hud->recordVolumeChanged(0.25);
    ASSERT_TRUE(hud->volumeLayer());
    EXPECT_DOUBLE_EQ(hud->volumeLayer()->frame.origin.y, 0.75 * 35.5);

    struct Case {
        void (TDXVoiceHud::*status)();
        const char* title;
        double closesAfter;
    } cases[] = {
        {&TDXVoiceHud::recordDidCancel, "取消发送", 0.5},
        {&TDXVoiceHud::recordTimeLack, "语音录取\n时间太短", 0.5},
        {&TDXVoiceHud::recordTimeOver, "语音录取\n最多60S", 0.3},
        {&TDXVoiceHud::recordEnd, "手指上滑\n取消发送", 0.2},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.title);
        hud->recordBegin();
        driver->settle();
        ((*hud).*c.status)();
        EXPECT_EQ(hud->labelTitle()->text(), c.title);
        EXPECT_TRUE(hud->isClosed());
        hud->recordWillCancel();  // ignored once closing
        EXPECT_EQ(hud->labelTitle()->text(), c.title);
        driver->advance(c.closesAfter - 0.05);
        EXPECT_DOUBLE_EQ(opacity(), 1.0);
        driver->advance(0.3);
        EXPECT_NEAR(opacity(), 0.0, 1e-9);  // faded out, still in place
    }

    // A start during a pending close cancels it and fades back in.
    hud->recordBegin();
    hud->recordDidCancel();
    hud->recordBegin();
    driver->advance(1.0);
    EXPECT_DOUBLE_EQ(opacity(), 1.0);
    EXPECT_FALSE(hud->isClosed());
    hud->removeFromSuperview();
    EXPECT_EQ(hud->hudView(), nullptr);
}

}  // namespace
