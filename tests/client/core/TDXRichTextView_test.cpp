#include "client/core/TDXRichTextView.h"

#include <gtest/gtest.h>

#include "platform/base/notification.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UITestDriver.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"

namespace {

struct Recorder : TDXRichTextViewDelegate {
    std::vector<int64_t> runs;
    std::vector<int64_t> replies;
    bool answersRuns = true;
    std::optional<std::vector<TDXMenuItem>> items;
    std::optional<std::vector<TDXMenuItem>> richTextViewLongPressItems() override { return items; }
    bool richTextViewTouchEndRun(TDXRichTextView&, const TDXRun& run) override {
        if (!answersRuns) return false;
        runs.push_back(run->code);
        return true;
    }
    bool richTextViewReplyTo(TDXRichTextView&, int64_t replyTo) override {
        replies.push_back(replyTo);
        return true;
    }
};

struct View : ::testing::Test {
    pf::UITestDriver driver;
    std::shared_ptr<pf::UIViewController> vc = pf::UIViewController::make();
    std::shared_ptr<Recorder> delegate = std::make_shared<Recorder>();
    std::shared_ptr<TDXRichTextView> view;

    View() { TDXDataText::cleanSelf(); }
    ~View() override { TDXDataText::cleanSelf(); }

    void show(TDXText text) {
        driver.showRoot(vc);
        view = TDXRichTextView::initWithTDXDataText(text, delegate, {20, 100, 300, 60});
        view->setUserInteractionEnabled(true);
        vc->view()->addSubview(view);
        driver.runUntilIdle();
        driver.colorAt({0, 0});  // renders, so the view draws once
    }
    pf::CGPoint runCentre(int64_t code) {
        for (const auto& r : view->originalMsgText()->mDicRichTextRunRect)
            if (r.run->code == code) {
                pf::CGRect f = driver.frameOnScreen(view.get());
                return {f.origin.x + r.x + r.width / 2, f.origin.y + r.y + r.height / 2};
            }
        ADD_FAILURE() << "no run drawn for " << code;
        return {};
    }
};

TDXText playerText() {
    auto t = TDXDataText::init();
    t->addText("来自 ");
    t->addCode(77, "老王");
    t->addText(" 的渔获，快来看看吧");
    return t;
}

TEST_F(View, CreationMeasuresAndStartsWithoutInteraction) {
    auto v = TDXRichTextView::initWithTDXDataText(nullptr, nullptr, {0, 0, 100, 20});
    EXPECT_FALSE(v->isUserInteractionEnabled());
    EXPECT_TRUE(v->originalMsgText()->isEmpty());
    EXPECT_EQ(v->originalMsgText()->numberOflineDrawed, 0);
    EXPECT_TRUE(v->handleTap());
    EXPECT_EQ(v->numberOfline, -1);
}

TEST_F(View, TapOnARunReachesTheDelegate) {
    show(playerText());
    ASSERT_FALSE(view->originalMsgText()->mDicRichTextRunRect.empty());
    EXPECT_TRUE(driver.tapAt(runCentre(77)));
    driver.runUntilIdle();
    ASSERT_FALSE(delegate->runs.empty());
    EXPECT_EQ(delegate->runs.front(), 77);
}

TEST_F(View, ReplyTextsReportTapsBesideTheRuns) {
    show(playerText());
    view->circleType = 3;
    view->replyTo = 4242;
    pf::CGRect f = driver.frameOnScreen(view.get());
    EXPECT_TRUE(driver.tapAt({f.origin.x + 2, f.origin.y + 2}));
    driver.runUntilIdle();
    EXPECT_TRUE(delegate->runs.empty());
    ASSERT_FALSE(delegate->replies.empty());
    EXPECT_EQ(delegate->replies.front(), 4242);

    // A delegate that does not take the run falls through to the reply.
    delegate->replies.clear();
    delegate->answersRuns = false;
    EXPECT_TRUE(driver.tapAt(runCentre(77)));
    driver.runUntilIdle();
    EXPECT_FALSE(delegate->replies.empty());
}

TEST_F(View, CopyPutsTheShownTextOnThePasteboard) {
    show(playerText());
    pf::UIPasteboard::generalPasteboard().setString("");
    view->copyInfo();
    EXPECT_EQ(pf::UIPasteboard::generalPasteboard().string(), "来自 老王 的渔获，快来看看吧");
    auto empty = TDXRichTextView::initWithTDXDataText(nullptr, nullptr, {0, 0, 100, 20});
    empty->copyInfo();
    EXPECT_EQ(pf::UIPasteboard::generalPasteboard().string(), "来自 老王 的渔获，快来看看吧");
}

TEST_F(View, RedrawDoesNotMeasureAMeasuredTextAgain) {
    auto t = playerText();
    TDXRichTextView::sizeOfTDXDataText(*t, 300);
    auto measured = t->attString;
    show(t);
    EXPECT_EQ(view->originalMsgText()->attString, measured);
    view->font = pf::UIFont::systemFontOfSize(30);
    view->redrawViewWithTDXDataText(t);
    EXPECT_EQ(view->originalMsgText()->attString, measured);
}

}  // namespace

namespace {

TEST_F(View, OneLineTextScrollsToItsEndAndBack) {
    std::string s;
    for (int i = 0; i < 6; ++i) s += "鱼塘钓鱼";
    auto t = TDXDataText::initWithText(s);
    t->numberOfline = 1;
    t->deltaTime = 2.0;
    // Measured on one line, wider than the view that shows it.
    TDXRichTextView::sizeOfTDXDataText(*t, 10000);
    show(t);
    t->numberOflineDrawed = 2;  // the owner knows it does not fit
    ASSERT_TRUE(view->isNeedMorelines());
    const double over = view->widthUsed() - view->widthSupport();
    ASSERT_GT(over, 0);
    view->setIsAutoPlay(true);
    driver.advance(1.9);
    EXPECT_EQ(view->deltaPlay(), 0);
    // After the pause it moves half a point every tenth of a second until its end shows.
    for (int i = 0; i < 11; ++i) driver.advance(0.05);
    EXPECT_DOUBLE_EQ(view->deltaPlay(), -2.0);
    driver.advance(0.1 * (over / 0.5 + 4));
    const double atEnd = view->deltaPlay();
    EXPECT_LE(view->widthSupport() - atEnd, view->widthUsed() + 0.5);
    driver.advance(1.0);  // waiting at the end
    EXPECT_DOUBLE_EQ(view->deltaPlay(), atEnd);
    driver.advance(1.0 + 0.1 * (over / 0.5 + 10));
    EXPECT_GE(view->deltaPlay(), 0);
    view->stopPlay();
    EXPECT_EQ(view->deltaPlay(), 0);
}

}  // namespace

namespace {

struct Menu : View {
    std::vector<std::string> heard;
    pf::ObserverToken showToken = 0, hideToken = 0;
    Menu() {
        auto& c = pf::NotificationCenter::defaultCenter();
        showToken = c.addObserver(TDXRichTextMenu::kWillShow, nullptr,
                                  [this](auto&) { heard.push_back("show"); });
        hideToken = c.addObserver(TDXRichTextMenu::kWillHide, nullptr,
                                  [this](auto&) { heard.push_back("hide"); });
    }
    ~Menu() override {
        TDXRichTextMenu::shared().setMenuVisible(false, false);
        pf::NotificationCenter::defaultCenter().removeObserver(showToken);
        pf::NotificationCenter::defaultCenter().removeObserver(hideToken);
    }
    void showPressable() {
        show(playerText());
        view->setHandleLongPress(true);
        view->setNeedsDisplay();
        driver.colorAt({0, 0});  // the drawing adds the recogniser
    }
    std::vector<pf::UIButton*> buttons() {
        std::vector<pf::UIButton*> out;
        if (auto* bar = TDXRichTextMenu::shared().menuView())
            for (auto& v : bar->subviews())
                if (auto* b = dynamic_cast<pf::UIButton*>(v.get())) out.push_back(b);
        return out;
    }
};

TEST_F(Menu, LongPressOffersCopyAboveTheTextAndCopyingHidesIt) {
    showPressable();
    pf::UIPasteboard::generalPasteboard().setString("");
    ASSERT_TRUE(driver.longPress(view.get()));
    auto& menu = TDXRichTextMenu::shared();
    ASSERT_TRUE(menu.isMenuVisible());
    EXPECT_EQ(heard, std::vector<std::string>{"show"});
    EXPECT_TRUE(view->isFirstResponder());
    EXPECT_EQ(view->backgroundColor(), pf::UIColor::colorWithRGBValue(0xd8d9db));
    auto items = buttons();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->currentTitle(), TDXRichTextView::copyTitle());
    EXPECT_TRUE(driver.isVisible(menu.menuView()));
    EXPECT_LE(driver.frameOnScreen(menu.menuView()).maxY(),
              driver.frameOnScreen(view.get()).origin.y + 4);

    pf::CGRect b = driver.frameOnScreen(items[0]);
    ASSERT_TRUE(driver.tapAt({b.origin.x + b.size.width / 2, b.origin.y + b.size.height / 2}));
    driver.settle();
    EXPECT_EQ(pf::UIPasteboard::generalPasteboard().string(), "来自 老王 的渔获，快来看看吧");
    EXPECT_FALSE(menu.isMenuVisible());
    EXPECT_EQ(heard, (std::vector<std::string>{"show", "hide"}));
    EXPECT_FALSE(view->isFirstResponder());
    EXPECT_EQ(view->backgroundColor(), pf::UIColor::clearColor());
}

TEST_F(Menu, DelegateItemsReplaceCopyAndCollectFollowsHideCollect) {
    int collected = 0;
    delegate->items = std::vector<TDXMenuItem>{{"收藏", "collectItem", [&] { ++collected; }},
                                               {"复制", "copyInfo", nullptr}};
    showPressable();
    EXPECT_TRUE(view->canPerformAction("collectItem"));
    EXPECT_FALSE(view->canPerformAction("deleteItem"));
    ASSERT_TRUE(driver.longPress(view.get()));
    auto items = buttons();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->currentTitle(), "收藏");
    EXPECT_TRUE(items[0]->isEnabled());
    pf::CGRect b = driver.frameOnScreen(items[0]);
    ASSERT_TRUE(driver.tapAt({b.origin.x + b.size.width / 2, b.origin.y + b.size.height / 2}));
    EXPECT_EQ(collected, 1);
    EXPECT_FALSE(TDXRichTextMenu::shared().isMenuVisible());

    view->hideCollect = true;
    driver.settle();  // the background fades back first
    ASSERT_TRUE(driver.longPress(view.get()));
    items = buttons();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_FALSE(items[0]->isEnabled());
    EXPECT_TRUE(items[1]->isEnabled());
}

TEST_F(Menu, AnEmptyItemListShowsNothing) {
    delegate->items = std::vector<TDXMenuItem>{};
    showPressable();
    ASSERT_TRUE(driver.longPress(view.get()));
    EXPECT_FALSE(TDXRichTextMenu::shared().isMenuVisible());
    EXPECT_TRUE(heard.empty());
}

}  // namespace

namespace {

TEST_F(View, RecognisersTakeTouchesOnRunsAndOnlyThoseUnlessPressOrReplyNeedsThem) {
    show(playerText());
    pf::UITapGestureRecognizer g([](pf::UIGestureRecognizer&) {});
    auto touchAt = [&](pf::CGPoint screen) {
        pf::UITouch t;
        t.window = view->window();
        t.windowLocation = screen;
        return t;
    };
    pf::CGRect f = driver.frameOnScreen(view.get());
    const pf::UITouch beside = touchAt({f.origin.x + 2, f.origin.y + 2});
    EXPECT_FALSE(view->shouldReceiveTouch(g, beside));

    const pf::UITouch onRun = touchAt(runCentre(77));
    EXPECT_TRUE(view->shouldReceiveTouch(g, onRun));
    const auto& rects = view->originalMsgText()->mDicRichTextRunRect;
    ASSERT_FALSE(rects.empty());
    EXPECT_TRUE(rects.front().run->isHLight);
    view->resignFirstResponder();
    EXPECT_FALSE(rects.front().run->isHLight);

    view->setHandleLongPress(true);
    EXPECT_TRUE(view->shouldReceiveTouch(g, beside));
    view->setHandleLongPress(false);
    view->circleType = 3;
    EXPECT_TRUE(view->shouldReceiveTouch(g, beside));
}

}  // namespace
