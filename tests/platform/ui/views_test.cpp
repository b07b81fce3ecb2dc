#include <gtest/gtest.h>

#include <cmath>

#include "platform/base/notification.h"
#include "platform/graphics/context.h"
#include "platform/graphics/image.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UIMenuController.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UITestDriver.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"

namespace pf {
namespace {

class ViewsTest : public ::testing::Test {
protected:
    UITestDriver driver;
    std::shared_ptr<UIViewController> root = std::make_shared<UIViewController>();
    UIView& rootView() { return *root->view(); }
    void SetUp() override {
        driver.showRoot(root);
        rootView().setBackgroundColor(UIColor::whiteColor());
    }
};

TEST_F(ViewsTest, FrameObserversHearEveryWayTheFrameMoves) {
    auto v = std::make_shared<UIView>(CGRect(0, 0, 100, 50));
    std::vector<std::pair<CGRect, CGRect>> seen;  // old, new
    int token = v->addFrameObserver(
        [&](UIView& view, const CGRect& old) { seen.emplace_back(old, view.frame()); });
    v->setFrame(CGRect(10, 0, 100, 50));
    v->setCenter({60, 75});
    v->setBounds(CGRect(0, 0, 100, 60));
    v->setBounds(CGRect(5, 5, 100, 60));  // scrolls the content, the frame stays
    v->setTransform(CGAffineTransform::makeScale(2, 2));
    v->setFrame(v->frame());  // no change, no call
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0], std::make_pair(CGRect(0, 0, 100, 50), CGRect(10, 0, 100, 50)));
    EXPECT_EQ(seen[1].second, CGRect(10, 50, 100, 50));
    EXPECT_EQ(seen[2].second, CGRect(10, 45, 100, 60));
    EXPECT_EQ(seen[3].second, CGRect(-40, 15, 200, 120));
    // An observer may remove itself while it is told.
    int second = 0;
    int self = 0;
    self = v->addFrameObserver([&](UIView& view, const CGRect&) {
        ++second;
        view.removeFrameObserver(self);
    });
    v->removeFrameObserver(token);
    v->setCenter({0, 0});
    v->setCenter({1, 1});
    EXPECT_EQ(second, 1);
    EXPECT_EQ(seen.size(), 4u);
}

TEST_F(ViewsTest, SnapshotsDrawTheHierarchyAsItShows) {
    auto card = std::make_shared<UIView>(CGRect(20, 100, 100, 60));
    card->setBackgroundColor(UIColor::blueColor());
    auto badge = std::make_shared<UIView>(CGRect(80, 0, 20, 20));
    badge->setBackgroundColor(UIColor::redColor());
    card->addSubview(badge);
    rootView().addSubview(card);

    auto img = card->snapshotImage(true, 2);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->pixelWidth(), 200);
    EXPECT_EQ(img->pixelHeight(), 120);
    EXPECT_EQ(img->pixelColor(10, 100).hexString(), "#0000ff");
    EXPECT_EQ(img->pixelColor(190, 10).hexString(), "#ff0000");

    // The snapshot view stands in for the card, even once the card is gone.
    auto stand = card->snapshotViewAfterScreenUpdates(true);
    EXPECT_EQ(stand->frame(), CGRect(0, 0, 100, 60));
    stand->setFrame(CGRect(200, 300, 100, 60));
    rootView().addSubview(stand);
    card->removeFromSuperview();
    EXPECT_EQ(driver.colorAt({210, 350}).hexString(), "#0000ff");
    EXPECT_EQ(driver.colorAt({295, 305}).hexString(), "#ff0000");

    // Into a bitmap context, scaled to the rect asked for.
    UIGraphicsImageContext ic({50, 30}, true, 1);
    card->drawViewHierarchyInRect(ic.context(), CGRect(0, 0, 50, 30), true);
    auto small = ic.image();
    EXPECT_EQ(small->pixelColor(45, 4).hexString(), "#ff0000");
    EXPECT_EQ(small->pixelColor(5, 25).hexString(), "#0000ff");
    EXPECT_EQ(std::make_shared<UIView>()->snapshotImage(), nullptr);
}

// A photo page: the picture zooms between its limits, by code and by a double tap.
class PhotoPage : public UIScrollViewDelegate {
public:
    std::shared_ptr<UIImageView> picture;
    std::vector<std::string> calls;
    UIView* viewForZooming(UIScrollView&) override { return picture.get(); }
    void scrollViewWillBeginZooming(UIScrollView&, UIView*) override { calls.push_back("begin"); }
    void scrollViewDidZoom(UIScrollView&) override { calls.push_back("zoom"); }
    void scrollViewDidEndZooming(UIScrollView&, UIView* v, CGFloat s) override {
        calls.push_back("end " + std::to_string(int(std::lround(s * 100))));
    }
};

TEST_F(ViewsTest, ScrollViewZoomsItsViewWithinTheLimits) {
    auto sv = std::make_shared<UIScrollView>(CGRect(0, 0, 300, 400));
    auto page = std::make_shared<PhotoPage>();
    page->picture = std::make_shared<UIImageView>(CGRect(0, 100, 300, 200));
    page->picture->setBackgroundColor(UIColor::greenColor());
    sv->addSubview(page->picture);
    sv->setContentSize({300, 400});
    sv->delegate = page;
    sv->minimumZoomScale = 1;
    sv->maximumZoomScale = 1.5;
    rootView().addSubview(sv);

    sv->setZoomScale(3);  // held to the maximum
    EXPECT_EQ(sv->zoomScale(), 1.5);
    EXPECT_EQ(page->calls.front(), "begin");
    EXPECT_EQ(page->calls.back(), "end 150");
    EXPECT_EQ(sv->contentSize(), (CGSize{450, 300}));
    EXPECT_EQ(page->picture->frame(), CGRect(0, 0, 450, 300));
    EXPECT_EQ(page->picture->bounds().size, (CGSize{300, 200}));
    sv->setZoomScale(0.2);
    EXPECT_EQ(sv->zoomScale(), 1);

    // A double tap zooms, animated, to a small rect at the finger: the maximum scale.
    auto doubleTap = std::make_shared<UITapGestureRecognizer>([&](UIGestureRecognizer& g) {
        CGPoint p = g.locationInView(page->picture.get());
        if (sv->zoomScale() != sv->maximumZoomScale)
            sv->zoomToRect(CGRect(p.x, p.y, 1, 1), true);
        else
            sv->setZoomScale(sv->minimumZoomScale, true);
    });
    doubleTap->numberOfTapsRequired = 2;
    sv->addGestureRecognizer(doubleTap);
    page->calls.clear();
    driver.tapAt({250, 150});
    EXPECT_TRUE(page->calls.empty()) << "one tap does nothing";
    driver.tapAt({250, 150});
    EXPECT_TRUE(sv->isZooming());
    driver.advance(0.1);
    EXPECT_GT(sv->zoomScale(), 1);
    EXPECT_LT(sv->zoomScale(), 1.5);
    driver.settle();
    EXPECT_FALSE(sv->isZooming());
    EXPECT_EQ(sv->zoomScale(), 1.5);
    EXPECT_EQ(page->calls.back(), "end 150");
    // The tapped point of the picture stays in view, as near the middle as the edges allow.
    CGPoint tapped = page->picture->convertPointToView({250, 50}, sv.get());
    EXPECT_GE(tapped.x, sv->contentOffset().x);
    EXPECT_LE(tapped.x, sv->contentOffset().x + 300);
    EXPECT_EQ(sv->contentOffset().x, 150) << "pushed against the right edge";
    driver.advance(1);
    driver.tapAt({100, 150});
    driver.tapAt({100, 150});
    driver.settle();
    EXPECT_EQ(sv->zoomScale(), 1);

    // Without a zooming view nothing zooms.
    sv->delegate.reset();
    sv->setZoomScale(1.5);
    EXPECT_EQ(sv->zoomScale(), 1);
}

// A chat card: it takes first responder for its menu and offers copy and its own actions.
class Card : public UIView {
public:
    using UIView::UIView;
    std::vector<std::string> done;
    bool canBecomeFirstResponder() const override { return true; }
    bool canPerformAction(const std::string& a) const override {
        return a == "copy:" || a == "actionDelete";
    }
    void performAction(const std::string& a) override { done.push_back(a); }
};

class MenuTest : public ViewsTest {
protected:
    std::vector<std::string> posted;
    std::vector<ObserverToken> tokens;
    std::shared_ptr<Card> card = std::make_shared<Card>(CGRect(20, 200, 200, 60));
    UIMenuController& menu = UIMenuController::sharedMenuController();
    void SetUp() override {
        ViewsTest::SetUp();
        rootView().addSubview(card);
        for (const char* n :
             {UIMenuControllerWillShowMenuNotification, UIMenuControllerDidShowMenuNotification,
              UIMenuControllerWillHideMenuNotification, UIMenuControllerDidHideMenuNotification})
            tokens.push_back(NotificationCenter::defaultCenter().addObserver(
                n, &menu, [this](const Notification& note) { posted.push_back(note.name); }));
        menu.menuItems = {{"转发", "actionTransend"}, {"删除记录", "actionDelete"}};
    }
    void TearDown() override {
        for (auto t : tokens) NotificationCenter::defaultCenter().removeObserver(t);
    }
    void showOver(const CGRect& r) {
        menu.setTargetRect(r, card.get());
        menu.setMenuVisible(true, true);
    }
};

TEST_F(MenuTest, ShowsTheItemsTheFirstResponderOffersOverItsTarget) {
    showOver(card->bounds().insetBy(0, 4));
    EXPECT_FALSE(menu.isMenuVisible()) << "no first responder yet";
    ASSERT_TRUE(card->becomeFirstResponder());
    showOver(card->bounds().insetBy(0, 4));
    ASSERT_TRUE(menu.isMenuVisible());
    EXPECT_EQ(posted, std::vector<std::string>{UIMenuControllerWillShowMenuNotification});
    driver.settle();
    EXPECT_EQ(posted.back(), UIMenuControllerDidShowMenuNotification);
    auto items = menu.visibleItems();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].title, "拷贝");
    EXPECT_EQ(items[1].title, "删除记录");
    EXPECT_EQ(driver.findByText("转发"), nullptr);
    // Above the target, centred on it, with room for the arrow.
    CGRect bar = menu.menuFrame();
    EXPECT_NEAR(bar.midX(), 120, 0.5);
    EXPECT_EQ(bar.maxY(), 204 - 7);
    EXPECT_TRUE(driver.isVisible(driver.findByText("拷贝")));

    ASSERT_TRUE(driver.tap(driver.findByText("删除记录")));
    EXPECT_EQ(card->done, std::vector<std::string>{"actionDelete"});
    EXPECT_FALSE(menu.isMenuVisible());
    driver.settle();
    EXPECT_EQ(posted.back(), UIMenuControllerDidHideMenuNotification);
    EXPECT_EQ(menu.menuView(), nullptr);
    EXPECT_EQ(driver.findByText("拷贝"), nullptr);
}

TEST_F(MenuTest, GoesBelowWithoutRoomAndClosesWhenTheResponderChangesOrATouchMisses) {
    ASSERT_TRUE(card->becomeFirstResponder());
    card->setFrame(CGRect(20, 30, 200, 60));
    showOver(card->bounds());
    EXPECT_EQ(menu.menuFrame().minY(), 90 + 7) << "under the target";
    driver.settle();
    card->resignFirstResponder();
    driver.settle();
    EXPECT_FALSE(menu.isMenuVisible());
    EXPECT_EQ(posted.back(), UIMenuControllerDidHideMenuNotification);

    // A touch outside the bar closes it and goes no further.
    int taps = 0;
    auto under = std::make_shared<UIControl>(CGRect(0, 400, 300, 100));
    under->addAction(UIControlEventTouchUpInside, [&](UIControl&) { ++taps; });
    rootView().addSubview(under);
    card->becomeFirstResponder();
    showOver(card->bounds());
    driver.settle();
    driver.tapAt({150, 450});
    driver.settle();
    EXPECT_FALSE(menu.isMenuVisible());
    EXPECT_EQ(taps, 0);
    EXPECT_TRUE(card->done.empty());
}

}  // namespace
}  // namespace pf
