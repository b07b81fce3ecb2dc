#include "client/account/ui/TDXVLoginParts.h"

#include "platform/ui/UIViewController.h"
#include "tests/client/account/ui/AccountFixture.h"

namespace {

struct LogoHost : TDXVTidemarLogoDelegate {
    int taps = 0, finished = 0;
    void tidemarLogoDidClicked(TDXVTidemarLogo&) override { ++taps; }
    void tidemarLogoDidFinishedAnimation(TDXVTidemarLogo&) override { ++finished; }
};

class LoginPartsTest : public AccountTest {
protected:
    std::shared_ptr<pf::UIViewController> host = std::make_shared<pf::UIViewController>();
    void SetUp() override {
        AccountTest::SetUp();
        driver->showRoot(host);
    }
};

TEST_F(LoginPartsTest, TheButtonShrinksWhilePressedAndShowsOneBusyFace) {
    auto b = TDXVLoginButton::initWithFrame(pf::CGRect(40, 300, 200, 44));
    host->view()->addSubview(b);
    b->sendActionsForControlEvents(pf::UIControlEventTouchDown);
    EXPECT_DOUBLE_EQ(b->bounds().size.width, 180);
    EXPECT_DOUBLE_EQ(b->bounds().size.height, 39.6);
    b->sendActionsForControlEvents(pf::UIControlEventTouchUpOutside);
    EXPECT_DOUBLE_EQ(b->bounds().size.width, 200);

    size_t before = b->subviews().size();
    b->startAnimation();
    b->startAnimation();
    EXPECT_EQ(b->subviews().size(), before + 1);
    ASSERT_NE(b->viewLoginAnimationBg(), nullptr);
    b->stopAnimation();
    EXPECT_EQ(b->viewLoginAnimationBg(), nullptr);
    EXPECT_EQ(b->subviews().size(), before);
    EXPECT_EQ(b->titleForState(pf::UIControlStateNormal), "登录");
}

TEST_F(LoginPartsTest, ARestartedEntranceReportsItsOwnEndOnce) {
    auto logo = TDXVTidemarLogo::initWithFrame(pf::CGRect(100, 80, 120, 120));
    auto h = std::make_shared<LogoHost>();
    logo->delegate = h;
    host->view()->addSubview(logo);
    EXPECT_EQ(logo->mArrLayers().size(), 5u);
    EXPECT_TRUE(TDXVTidemarLogo::getBezierPathForPart(5, logo->bounds()).isEmpty());

    auto run = [&](double s) {
        advance(s);
        driver->runUntilIdle();
    };
    logo->startAnimation();
    run(0.5);
    logo->startAnimation();
    run(1.45);
    EXPECT_EQ(h->finished, 0) << "the last part takes 1.48 s after its delay";
    run(0.2);
    EXPECT_EQ(h->finished, 1);
    run(2);
    EXPECT_EQ(h->finished, 1);

    auto kept = logo->mArrLayers()[0]->animationForKey("animationX");
    logo->allowedAnimate = false;
    logo->startAnimation();
    EXPECT_EQ(logo->mArrLayers()[0]->animationForKey("animationX"), kept);
    EXPECT_TRUE(driver->tap(logo.get()));
    EXPECT_EQ(h->taps, 1);
}

}  // namespace
