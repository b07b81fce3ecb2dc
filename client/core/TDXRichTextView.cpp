#include "client/core/TDXRichTextView.h"

#include "platform/base/notification.h"
#include "platform/dispatch/queue.h"
#include "platform/ui/UIWindow.h"

namespace {
const pf::UIColor kPressed = pf::UIColor::colorWithRGBValue(0xd8d9db);
}

TDXRichTextView::TDXRichTextView() = default;

const std::string& TDXRichTextView::copyTitle() {
    static const std::string title = "复制";
    return title;
}

TDXRichTextView::~TDXRichTextView() {
    if (timerPlay_) timerPlay_->invalidate();
    stopObservingMenu();
}

void TDXRichTextView::stopObservingMenu() {
    auto& center = pf::NotificationCenter::defaultCenter();
    if (menuShowToken_) center.removeObserver(menuShowToken_);
    if (menuHideToken_) center.removeObserver(menuHideToken_);
    menuShowToken_ = menuHideToken_ = 0;
}

std::shared_ptr<TDXRichTextView> TDXRichTextView::initWithTDXDataText(
    TDXText text, const std::shared_ptr<TDXRichTextViewDelegate>& target, const pf::CGRect& frame) {
    auto v = std::make_shared<TDXRichTextView>();
    v->text_ = text ? text : TDXDataText::init();
    v->delegage = target;
    v->setRFrame(frame);
    v->redrawViewWithTDXDataText(v->text_, true);
    v->setBgColor(pf::UIColor::clearColor());
    v->setUserInteractionEnabled(false);
    return v;
}

double TDXRichTextView::widthSupport() const {
    if (widthSupport_ > 0) return widthSupport_;
    return text_ ? text_->widthSupport() : 0;
}

double TDXRichTextView::heightSupport() const {
    if (heightSupport_ > 0) return heightSupport_;
    return text_ ? text_->heightSupport : 0;
}

void TDXRichTextView::setRFrame(const pf::CGRect& r) {
    original_ = r.origin;
    widthSupport_ = std::abs(r.size.width);
    heightSupport_ = std::abs(r.size.height);
}

pf::CGRect TDXRichTextView::rFrame() const {
    pf::CGPoint o = original_;
    if (o.x <= 0 && o.y <= 0) {
        if (text_ && (text_->original.x > 0 || text_->original.y > 0))
            o = {text_->original.x, text_->original.y};
        else
            o = frame().origin;
    }
    return pf::CGRect(o, {widthSupport(), heightSupport()});
}

void TDXRichTextView::setHandleTap(bool on) {
    handleTap_ = on;
    if (!on && singleGesture_) {
        removeGestureRecognizer(singleGesture_.get());
        singleGesture_.reset();
    }
}

void TDXRichTextView::setHandleLongPress(bool on) {
    handleLongPress_ = on;
    if (!on && longPressGesture_) {
        removeGestureRecognizer(longPressGesture_.get());
        longPressGesture_.reset();
    }
}

void TDXRichTextView::setBgColor(const std::optional<pf::UIColor>& c) {
    originalBgColor_ = c;
    setBackgroundColor(c);
}

TDXRichTextStyle TDXRichTextView::style() const {
    TDXRichTextStyle st;
    st.font = font;
    st.textColor = textColor;
    st.htmlColor = htmlColor;
    st.numberColor = numberColor;
    st.urlColor = urlColor;
    st.widthSupport = widthSupport();
    st.heightSupport = heightSupport();
    st.textAlignment = textAlignment;
    st.numberOfline = numberOfline;
    st.deltaPlay = deltaPlay_;
    st.isDrawAsyc = isDrawAsyc;
    return st;
}

void TDXRichTextView::redrawViewWithTDXDataText(TDXText t, bool) {
    if (!t) t = TDXDataText::init();
    t->checkDataPulled();
    text_.reset();
    if (!t->isSpecialView() && tLabel_) {
        // The label of an earlier text with embedded views goes; plain texts draw themselves.
        if (tLabel_->superview() == this) tLabel_->removeFromSuperview();
        tLabel_.reset();
    }
    if (t->isSpecialView()) {
        redrawSpecial(t);
    } else if (!t->hadAnalyzed()) {
        if (t->widthSupport() == 10.0 && t->heightSupport == 0 && t->original.x == 0 &&
            t->original.y == 0) {
            pf::CGRect f = frame();
            if (f == pf::CGRect()) f = rFrame();
            t->setRFrame(f.origin.x, f.origin.y, f.size.width, f.size.height);
        }
        if (font) t->font = TDXFontSpec{font->familyName(), font->pointSize(), font->isBold()};
        if (textColor) {
            auto c = *textColor;
            t->color = (static_cast<TDXColor>(c.alpha * 255 + 0.5) << 24) |
                       (static_cast<TDXColor>(c.red * 255 + 0.5) << 16) |
                       (static_cast<TDXColor>(c.green * 255 + 0.5) << 8) |
                       static_cast<TDXColor>(c.blue * 255 + 0.5);
        }
        if (numberOfline >= 1) t->numberOfline = numberOfline;
        const double width = t->numberOfline == 1 ? widthSupport() : t->widthSupport();
        TDXRichTextLayout::sizeOfTDXDataText(*t, width);
    }
    text_ = t;
    setFrame(rFrame());
    setNeedsDisplay();
}

void TDXRichTextView::redrawSpecial(const TDXText& t) {
    for (auto v : std::vector<std::shared_ptr<pf::UIView>>(subviews())) v->removeFromSuperview();
    if (font) t->font = TDXFontSpec{font->familyName(), font->pointSize(), font->isBold()};
    if (textColor) {
        auto c = *textColor;
        t->color = (static_cast<TDXColor>(c.alpha * 255 + 0.5) << 24) |
                   (static_cast<TDXColor>(c.red * 255 + 0.5) << 16) |
                   (static_cast<TDXColor>(c.green * 255 + 0.5) << 8) |
                   static_cast<TDXColor>(c.blue * 255 + 0.5);
    }
    if (numberOfline >= 1) t->numberOfline = numberOfline;
    const double width = t->numberOfline == 1 ? widthSupport() : t->widthSupport();
    auto label = t->attLabel ? t->attLabel : getAttLabel(*t, width);
    label->delegate = std::static_pointer_cast<TDXAttLabelDelegate>(sharedAs<TDXRichTextView>());
    setFrame(rFrame());
    addSubview(label);
    tLabel_ = label;
    label->sizeToFit();
    if (!t->needPullText()) return;
    std::weak_ptr<TDXRichTextView> self = sharedAs<TDXRichTextView>();
    t->pullDataWithConfig([self](bool ok, const TDXText& pulled) {
        if (!ok) return;
        pf::mainQueue()->after(pf::fromSeconds(0.5), [self, pulled] {
            auto v = self.lock();
            // A reused cell may show another text by now.
            if (!v || v->text_ != pulled || !v->superview()) return;
            pulled->mArrRichTextRuns.clear();
            pulled->hasCheckSpecial = false;
            pulled->attLabel.reset();
            v->redrawViewWithTDXDataText(pulled);
        });
    });
}

void TDXRichTextView::drawRect(pf::CGContext& ctx, const pf::CGRect&) {
    if (!text_ || text_->isSpecialView()) return;
    drawFrame_ = TDXRichTextLayout::drawText(*text_, ctx, style(), bounds());
    if (!text_->mArrRichTextRuns.empty() && handleTap_ && !singleGesture_) {
        std::weak_ptr<TDXRichTextView> self = sharedAs<TDXRichTextView>();
        singleGesture_ =
            std::make_shared<pf::UITapGestureRecognizer>([self](pf::UIGestureRecognizer& g) {
                if (auto v = self.lock()) v->handleSingleTap(g);
            });
        singleGesture_->delegate = self;
        addGestureRecognizer(singleGesture_);
    }
    if (handleLongPress_ && !longPressGesture_) {
        std::weak_ptr<TDXRichTextView> self = sharedAs<TDXRichTextView>();
        longPressGesture_ =
            std::make_shared<pf::UILongPressGestureRecognizer>([self](pf::UIGestureRecognizer& g) {
                if (auto v = self.lock()) v->handleLongPress(g);
            });
        longPressGesture_->minimumPressDuration = 0.4;
        longPressGesture_->delegate = self;
        addGestureRecognizer(longPressGesture_);
    }
    const int64_t limit = numberOfline >= 0 ? numberOfline : text_->numberOfline;
    if (limit == 1 && text_->needPullText() && !isAutoPullRefuse) {
        std::weak_ptr<TDXRichTextView> self = sharedAs<TDXRichTextView>();
        TDXText shown = text_;
        text_->pullDataWithConfig([self, shown](bool ok, const TDXText& t) {
            auto v = self.lock();
            // A reused view may show another text by now.
            if (ok && v && v->text_ == shown && t == shown && v->superview())
                v->redrawViewWithTDXDataText(shown);
        });
    }
}

std::vector<TDXRun> TDXRichTextView::runsAt(pf::CGPoint p) const {
    if (!text_) return {};
    return TDXRichTextLayout::runsAtPoint(*text_, p);
}

void TDXRichTextView::beginHighLightRun(const TDXRun& run) {
    runSelected_ = run;
    run->isHLight = true;
    setNeedsDisplay();
}

void TDXRichTextView::touchesBegan(const pf::UITouchSet& touches, pf::UIEvent* event) {
    if (!touches.empty() && text_) {
        for (auto& run : runsAt(touches.front()->locationInView(this))) beginHighLightRun(run);
    }
    if (responseHit) setTempBgColor(kPressed);
    if (circleType == 10 || circleType == 11 || circleType == 12 || circleType == 3) {
        touchesEnded(touches, event);
        return;
    }
    UIView::touchesBegan(touches, event);
}

void TDXRichTextView::touchesEnded(const pf::UITouchSet& touches, pf::UIEvent* event) {
    resignFirstResponder();
    if (!touches.empty() && text_) {
        for (auto& run : runsAt(touches.front()->locationInView(this))) actionStart(run);
    }
    UIView::touchesEnded(touches, event);
}

void TDXRichTextView::touchesCancelled(const pf::UITouchSet& touches, pf::UIEvent* event) {
    UIView::touchesCancelled(touches, event);
    if (!isFirstResponder()) resignFirstResponder();
}

void TDXRichTextView::handleSingleTap(pf::UIGestureRecognizer& g) {
    auto hit = runsAt(g.locationInView(this));
    if (!hit.empty())
        actionStart(hit.front());
    else if (circleType == 3)
        actionStart(nullptr);
}

void TDXRichTextView::actionStart(const TDXRun& run) {
    resignFirstResponder();
    auto d = delegage.lock();
    if (run && d && d->richTextViewTouchEndRun(*this, run)) return;
    if (circleType == 3 && d) d->richTextViewReplyTo(*this, replyTo);
}

bool TDXRichTextView::shouldReceiveTouch(pf::UIGestureRecognizer&, const pf::UITouch& touch) {
    auto hit = runsAt(touch.locationInView(this));
    if (!hit.empty()) {
        beginHighLightRun(hit.front());
        return true;
    }
    // A reply text takes a tap anywhere, so the tap beside its runs still reaches the owner.
    return handleLongPress_ || circleType == 3;
}

void TDXRichTextView::handleLongPress(pf::UIGestureRecognizer& g) {
    if (g.state() != pf::UIGestureRecognizerState::Began || !becomeFirstResponder()) return;
    std::vector<TDXMenuItem> items{{copyTitle(), "copyInfo", nullptr}};
    if (auto d = delegage.lock())
        if (auto own = d->richTextViewLongPressItems()) items = std::move(*own);
    if (items.empty()) return;
    auto& menu = TDXRichTextMenu::shared();
    menu.menuItems = items;
    menu.setTargetRect({0, 4, frame().size.width, frame().size.height}, sharedView());
    stopObservingMenu();
    std::weak_ptr<TDXRichTextView> self = sharedAs<TDXRichTextView>();
    menuShowToken_ = pf::NotificationCenter::defaultCenter().addObserver(
        TDXRichTextMenu::kWillShow, nullptr, [self](const pf::Notification&) {
            if (auto v = self.lock()) v->handleMenuWillShowNotification();
        });
    menu.setMenuVisible(true, true);
    menu.update();
}

void TDXRichTextView::handleMenuWillShowNotification() {
    stopObservingMenu();
    std::weak_ptr<TDXRichTextView> self = sharedAs<TDXRichTextView>();
    menuHideToken_ = pf::NotificationCenter::defaultCenter().addObserver(
        TDXRichTextMenu::kWillHide, nullptr, [self](const pf::Notification&) {
            if (auto v = self.lock()) v->handleMenuWillHideNotification();
        });
    setTempBgColor(kPressed);
}

void TDXRichTextView::handleMenuWillHideNotification() {
    stopObservingMenu();
    resignFirstResponder();
}

bool TDXRichTextView::canPerformAction(const std::string& action) const {
    if (action == "copyInfo") return true;
    if (action == "collectItem") return !hideCollect;
    return false;
}

void TDXRichTextView::performAction(const std::string& action) {
    if (action == "copyInfo") copyInfo();
}

bool TDXRichTextView::resignFirstResponder() {
    if (isFirstResponder()) {
        auto& menu = TDXRichTextMenu::shared();
        menu.setMenuVisible(false, true);
        menu.update();
    }
    auto restore = originalBgColor_;
    pf::UIView::animate(0.2, 0, pf::UIViewAnimationOptionCurveEaseIn,
                        [this, restore] { setBackgroundColor(restore); });
    if (runSelected_ && runSelected_->isHLight) {
        runSelected_->isHLight = false;
        runSelected_.reset();
        setNeedsDisplay();
    }
    return UIView::resignFirstResponder();
}

void TDXRichTextView::copyInfo() {
    auto d = delegage.lock();
    if (d && d->richTextViewLongPressCopy(*this)) return;
    if (!text_) return;
    const std::string shown = text_->showText();
    if (shown.empty()) return;
    pf::UIPasteboard::generalPasteboard().setString(shown);
    resignFirstResponder();
}

void TDXRichTextView::setIsAutoPlay(bool on) {
    const int64_t limit = numberOfline >= 0 ? numberOfline : (text_ ? text_->numberOfline : 0);
    if (!on || limit != 1 || !isNeedMorelines() || !canPlay_ || timerPlay_) return;
    canPlay_ = false;
    std::weak_ptr<TDXRichTextView> self = sharedAs<TDXRichTextView>();
    const double pause = text_ ? text_->deltaTime : 5.0;
    pf::mainQueue()->after(pf::fromSeconds(pause), [self] {
        auto v = self.lock();
        if (!v) return;
        v->canPlay_ = true;
        if (v->timerPlay_) return;
        v->timerPlay_ = pf::Timer::scheduled(
            pf::fromSeconds(0.1), true,
            [self](pf::Timer&) {
                if (auto v2 = self.lock()) v2->startPlay();
            },
            pf::TimerMode::Common);
    });
}

void TDXRichTextView::startPlay() {
    deltaPlay_ += isMoveBack_ ? 0.5 : -0.5;
    if (widthSupport() - deltaPlay_ < widthUsed() && deltaPlay_ < 0) {
        setNeedsDisplay();
        return;
    }
    if (timerPlay_) timerPlay_->invalidate();
    timerPlay_.reset();
    isMoveBack_ = deltaPlay_ < 0;
    setNeedsDisplay();
    setIsAutoPlay(true);
}

void TDXRichTextView::stopPlay() {
    if (timerPlay_) timerPlay_->invalidate();
    timerPlay_.reset();
    deltaPlay_ = 0;
    isMoveBack_ = false;
    setNeedsDisplay();
}
