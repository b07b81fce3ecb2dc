#include "client/widgets/TDXHUD.h"

#include <algorithm>
#include <cmath>

#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXStringExt.h"
#include "client/foundation/UIHelper.h"
#include "client/widgets/TDXImageView.h"
#include "client/widgets/TDXMenuDrop.h"
#include "client/widgets/TDXWidgetSupport.h"
#include "platform/base/notification.h"
#include "platform/base/utf16.h"
#include "platform/graphics/context.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

using namespace pf;

namespace {

std::shared_ptr<TDXHUD>& hudInstance() {
    static std::shared_ptr<TDXHUD> hud;
    return hud;
}

// Moves on at every class-level show or dismiss; a delayed show goes ahead only while it still
// holds the value it read (a counter, so two calls in the same clock instant still differ).
uint64_t gStamp = 0;

UIFont hudFont() {
    return fontWithSize_M(14);
}
UIColor boxColor() {
    return UIColor::colorWithWhite(0, 0.7);
}
UIColor foreground() {
    return UIColor::whiteColor();
}

CGAffineTransform scaled(const CGAffineTransform& t, double s) {
    return t.concat(CGAffineTransform::makeScale(s, s));
}

}  // namespace

// ---------------------------------------------------------------------------------------------

std::shared_ptr<LRIndefiniteAnimatedView> LRIndefiniteAnimatedView::make() {
    auto v = std::make_shared<LRIndefiniteAnimatedView>();
    v->setUserInteractionEnabled(false);
    auto img = TDXImageView::initWithFrameFileName(v->bounds(), "refresh_loading");
    v->addSubview(img);
    v->imgV_ = img;
    return v;
}

CGSize LRIndefiniteAnimatedView::sizeThatFits(const CGSize&) const {
    double side = 2 * (radius + strokeThickness / 2 + 5);
    return {side, side};
}

void LRIndefiniteAnimatedView::sizeToFitAndStart() {
    CGSize s = sizeThatFits({});
    setBounds(CGRect(0, 0, s.width, s.height));
    if (auto img = imgV()) {
        img->setFrame(CGRect(0, 0, s.width, s.height));
        img->setCallStop(false);
    }
}

// ---------------------------------------------------------------------------------------------

TDXHUD::TDXHUD() : UIView(tdxw::screenBounds()) {
    setUserInteractionEnabled(false);
    setBackgroundColor(UIColor::clearColor());
    setAlpha(0);
    setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
}

TDXHUD::~TDXHUD() {
    unregisterNotifications();
}

std::shared_ptr<TDXHUD> TDXHUD::sharedView() {
    auto& hud = hudInstance();
    if (!hud) hud = std::make_shared<TDXHUD>();
    return hud;
}

void TDXHUD::show() {
    showWithType(TypeSpinner, tdxw::localized("strLoading"), 1.0);
}
void TDXHUD::showWithText(const std::optional<std::string>& text) {
    showWithType(TypeText, text);
}
void TDXHUD::showWithType(int8_t type) {
    showWithType(type, std::nullopt);
}
void TDXHUD::showWithType(int8_t type, const std::optional<std::string>& text) {
    showWithType(type, text, 0.2);
}

void TDXHUD::showWithType(int8_t type, const std::optional<std::string>& text, double delay) {
    ++gStamp;
    auto hud = sharedView();
    hud->hudType_ = type;
    if (type == TypeSpinner) {
        hud->showHUD(type, text, MaskBlack, std::max(delay, 0.2));
        return;
    }
    std::shared_ptr<UIImage> image;
    if (type == TypeSuccess) image = imageWithFileName("ic_hud_success");
    if (type == TypeFailure) image = imageWithFileName("ic_hud_failure");
    hud->showImage(image, text, displayDurationForString(text));
}

void TDXHUD::dismiss() {
    ++gStamp;
    auto hud = sharedView();
    if (isVisible())
        hud->dismissAnimated();
    else
        hud->clean();
}

void TDXHUD::popActivity() {
    auto hud = sharedView();
    if (hud->activityCount_ == 0) return;
    if (--hud->activityCount_ == 0) hud->dismissAnimated();
}

bool TDXHUD::isVisible() {
    return sharedView()->alpha() == 1.0;
}
void TDXHUD::setOffsetFromCenter(CGPoint offset) {
    sharedView()->offset_ = offset;
}
void TDXHUD::resetOffsetFromCenter() {
    sharedView()->offset_ = {};
}
void TDXHUD::showNaviBar(bool on) {
    sharedView()->setShowNaviBar(on);
}
void TDXHUD::touchNaviDisable(bool on) {
    sharedView()->touchNaviDisable_ = on;
}
void TDXHUD::touchDismiss(bool on) {
    sharedView()->touchDismiss_ = on;
}

void TDXHUD::menuDropWithItems(const std::vector<std::shared_ptr<TDXMenuDropItem>>& items,
                               int32_t location,
                               const std::shared_ptr<TDXMenuDropDelegate>& delegate) {
    sharedView()->menuWithItems(items, location, delegate);
}

double TDXHUD::displayDurationForString(const std::optional<std::string>& text) {
    double n = text ? double(utf16Length(*text)) : 0;
    return std::min(0.5 + 0.06 * n, 5.0);
}

void TDXHUD::setShowNaviBar(bool on) {
    showNaviBar_ = on;
    setNeedsDisplay();
}

// --- parts -----------------------------------------------------------------------------------

UIControl* TDXHUD::overlayView() {
    if (!overlay_) {
        CGRect f = tdxw::screenBounds();
        if (!touchNaviDisable_) f = CGRect(0, 64, f.size.width, f.size.height - 64);
        overlay_ = std::make_shared<UIControl>(f);
        overlay_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth |
                                      UIViewAutoresizingFlexibleHeight);
        overlay_->setBackgroundColor(UIColor::clearColor());
        overlay_->addAction(UIControlEventTouchDown, [](UIControl&) {
            if (auto& hud = hudInstance()) hud->overlayTouched();
        });
    }
    return overlay_.get();
}

UIView* TDXHUD::hudView() {
    if (!hudView_) {
        hudView_ = std::make_shared<UIView>(CGRect());
        hudView_->setBackgroundColor(boxColor());
        hudView_->layer().cornerRadius = 5;
        hudView_->setClipsToBounds(true);
        hudView_->setAutoresizingMask(
            UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleRightMargin |
            UIViewAutoresizingFlexibleTopMargin | UIViewAutoresizingFlexibleBottomMargin);
        addSubview(hudView_);
    }
    return hudView_.get();
}

UILabel* TDXHUD::stringLabel() {
    if (!label_) {
        label_ = std::make_shared<UILabel>(CGRect());
        label_->setBackgroundColor(UIColor::clearColor());
        label_->setTextAlignment(NSTextAlignment::Center);
        label_->setAdjustsFontSizeToFitWidth(true);
        label_->setTextColor(foreground());
        label_->setFont(hudFont());
        label_->setNumberOfLines(0);
    }
    // The box is built anew after each dismissal; the label follows it there.
    if (label_->superview() != hudView()) hudView()->addSubview(label_);
    return label_.get();
}

UIImageView* TDXHUD::imageView() {
    if (!imageView_) imageView_ = std::make_shared<UIImageView>(CGRect(0, 0, 50, 50));
    if (imageView_->superview() != hudView()) hudView()->addSubview(imageView_);
    return imageView_.get();
}

LRIndefiniteAnimatedView* TDXHUD::spinner() {
    if (!spinner_) {
        spinner_ = LRIndefiniteAnimatedView::make();
        spinner_->strokeColor = foreground();
        spinner_->radius = (label_ && !label_->text().empty()) ? 60 : 70;
        spinner_->sizeToFitAndStart();
    }
    return spinner_.get();
}

// --- showing ---------------------------------------------------------------------------------

void TDXHUD::showHUD(int8_t type, const std::optional<std::string>& text, int8_t maskType,
                     double delay) {
    touchNaviDisable_ = true;
    auto self = std::static_pointer_cast<TDXHUD>(sharedView());
    if (overlay_ && superview() == overlay_.get())
        overlay_->setFrame(tdxw::screenBounds());
    else
        overlayView()->addSubview(self);
    hudType_ = type;
    stringLabel()->setText(text.value_or(""));
    maskType_ = maskType;
    if (maskType != MaskNone && delay > 0) {
        auto stamp = std::make_shared<uint64_t>(gStamp);
        UIHelper::delayDoingWithAsyc(delay, stamp, [](std::shared_ptr<void> id) {
            auto hud = hudInstance();
            if (!hud || *std::static_pointer_cast<uint64_t>(id) != gStamp) return;
            if (!hud->overlay_ || hud->superview() != hud->overlay_.get())
                hud->overlayView()->addSubview(hud);
            hud->showHUDEx();
        });
        return;
    }
    showHUDEx();
}

void TDXHUD::showImage(std::shared_ptr<UIImage> image, const std::optional<std::string>& status,
                       double duration) {
    touchDismiss_ = true;
    cancelRingLayerAnimation();
    if (!isVisible()) showHUD(hudType_, status, MaskNone, 0);
    UIImageView* icon = imageView();
    icon->setTintColor(foreground());
    icon->setImage(std::move(image));
    icon->setHidden(false);
    stringLabel()->setText(status.value_or(""));
    updatePosition();
    if (spinner_) spinner_->removeFromSuperview();
    (maskType_ == MaskNone ? hudView() : static_cast<UIView*>(this))
        ->setAccessibilityLabel(status.value_or(""));

    std::shared_ptr<void> overlay = overlay_;
    UIHelper::delayDoingWithAsyc(duration, overlay, [](std::shared_ptr<void> id) {
        auto hud = hudInstance();
        if (hud && hud->overlay_ && hud->overlay_ == id) hud->dismissAnimated();
    });
}

void TDXHUD::showHUDEx() {
    imageView()->setHidden(true);
    touchDismiss_ = hudType_ != TypeSpinner;
    if (!overlay_ || !overlay_->window()) {
        overlayView();
        if (UIWindow* w = tdxw::frontNormalWindow()) w->addSubview(overlay_);
    }
    updatePosition();
    ++activityCount_;
    cancelRingLayerAnimation();
    if (hudType_ == TypeSpinner) {
        spinner();
        hudView()->addSubview(spinner_);
    }
    overlayView()->setUserInteractionEnabled(maskType_ != MaskNone);
    std::string text = label_ ? label_->text() : std::string();
    (maskType_ == MaskNone ? hudView() : static_cast<UIView*>(this))->setAccessibilityLabel(text);
    overlay_->setHidden(false);
    overlay_->setBackgroundColor(UIColor::clearColor());
    positionHUD(nullptr, false);
    if (alpha() == 1.0) return;

    post("TDXHUDWillAppearNotification");
    registerNotifications();
    UIView* box = hudView();
    box->setTransform(scaled(box->transform(), 1.3));
    if (isClear()) {
        setAlpha(1);
        box->setAlpha(0);
    }
    auto self = std::static_pointer_cast<TDXHUD>(sharedView());
    UIView::animate(
        0.15, 0,
        UIViewAnimationOptionAllowUserInteraction | UIViewAnimationOptionBeginFromCurrentState,
        [self, box] {
            box->setTransform(scaled(box->transform(), 1 / 1.3));
            (self->isClear() ? box : static_cast<UIView*>(self.get()))->setAlpha(1);
        },
        [self](bool) { self->post("TDXHUDDidAppearNotification"); });
    setNeedsDisplay();
}

// --- hiding ----------------------------------------------------------------------------------

void TDXHUD::dismissAnimated() {
    showNaviBar_ = false;
    touchDismiss_ = false;
    touchNaviDisable_ = false;
    post("TDXHUDWillDisappearNotification");
    activityCount_ = 0;
    auto self = std::static_pointer_cast<TDXHUD>(sharedView());
    auto box = hudView_;
    UIView::animate(
        0.15, 0, UIViewAnimationOptionAllowUserInteraction,
        [self, box] {
            if (box) box->setTransform(scaled(box->transform(), 0.8));
            if (self->isClear() && box)
                box->setAlpha(0);
            else
                self->setAlpha(0);
        },
        [self](bool) {
            if (!(self->alpha() == 0 || (self->hudView_ && self->hudView_->alpha() == 0))) return;
            self->setAlpha(0);
            if (self->hudView_) self->hudView_->setAlpha(0);
            self->unregisterNotifications();
            self->cancelRingLayerAnimation();
            if (self->hudView_) self->hudView_->removeFromSuperview();
            self->hudView_.reset();
            if (self->menuDrop_) self->menuDrop_->setDelegate(nullptr);
            self->menuDrop_.reset();
            if (self->overlay_) self->overlay_->removeFromSuperview();
            self->overlay_.reset();
            if (self->spinner_) self->spinner_->removeFromSuperview();
            self->spinner_.reset();
            self->post("TDXHUDDidDisappearNotification");
        });
}

void TDXHUD::clean() {
    showNaviBar_ = false;
    touchDismiss_ = false;
    touchNaviDisable_ = false;
    removeFromSuperview();
    activityCount_ = 0;
    if (hudView_) hudView_->removeFromSuperview();
    hudView_.reset();
    if (overlay_) overlay_->removeFromSuperview();
    overlay_.reset();
    if (spinner_) spinner_->removeFromSuperview();
    spinner_.reset();
    if (menuDrop_) menuDrop_->setDelegate(nullptr);
    menuDrop_.reset();
}

void TDXHUD::cancelRingLayerAnimation() {
    if (hudView_) hudView_->removeAllAnimations();
    if (spinner_) spinner_->removeFromSuperview();
}

void TDXHUD::setStatus(const std::optional<std::string>& text) {
    stringLabel()->setText(text.value_or(""));
    updatePosition();
}

// --- layout ----------------------------------------------------------------------------------

void TDXHUD::updatePosition() {
    UILabel* label = stringLabel();
    const std::string& text = label->text();
    bool empty = isNilOrEmpty(text);
    double S = empty ? 70 : 60;
    bool withIcon = (imageView_ && imageView_->image()) || hudType_ == TypeSpinner;
    double contentW, contentH, top = 10, labelX = 10, labelY = 10, labelW = 0, h = 0;
    if (empty) {
        contentW = contentH = 80;
    } else {
        CGSize m = sizeWithFont(text, label->font(), 200);
        double w = std::ceil(std::min(m.width, 200.0));
        h = std::ceil(std::min(m.height, 300.0));
        if (withIcon) {
            double C = std::max(w, S);
            contentW = std::max(C, 80.0);
            labelX = C >= 80 ? 10 : (80 - C) / 2 + 10;
            double H = S + 5 + h;
            if (H >= 80) {
                contentH = H;
            } else {
                contentH = 80;
                top = (80 - H) / 2 + 10;
            }
            labelY = top + S + 5;
            labelW = C;
        } else {
            contentW = w;
            contentH = h;
            labelW = w;
        }
    }
    UIView* box = hudView();
    box->setBounds(CGRect(0, 0, contentW + 20, contentH + 20));
    CGRect b = box->bounds();
    CGPoint iconCenter =
        empty ? CGPoint{b.size.width / 2, b.size.height / 2} : CGPoint{b.size.width / 2, top + 30};
    if (imageView_) imageView_->setCenter(iconCenter);
    label->setHidden(false);
    label->setFrame(empty ? CGRect() : CGRect(labelX, labelY, labelW, h));
    {
        spinner();
        UIView::performWithoutAnimation([&] {
            spinner_->radius = S / 2;
            spinner_->sizeToFitAndStart();
            spinner_->setCenter(iconCenter);
        });
    }
}

double TDXHUD::visibleKeyboardHeight() const {
    auto& app = UIApplication::sharedApplication();
    return app.isKeyboardVisible() ? app.keyboardFrame().size.height : 0;
}

void TDXHUD::positionHUD(const UIKeyboardInfo* info, bool keyboardShows) {
    double K = info ? (keyboardShows ? info->frameBegin.size.height : 0) : visibleKeyboardHeight();
    double D = info ? info->animationDuration : 0;
    UIWindow* w = window();
    CGRect F = w ? w->bounds() : tdxw::screenBounds();
    CGRect B = UIApplication::sharedApplication().statusBarFrame();
    double A = F.size.height + (K > 0 ? 2 * B.size.height : 0) - K;
    CGPoint c{F.size.width / 2, std::floor(A * 0.45)};
    UIView* box = hudView();
    CGPoint target{c.x + offset_.x, c.y + offset_.y};
    auto move = [box, target] {
        box->setTransform(CGAffineTransform::identity());
        box->setCenter(target);
    };
    if (info)
        UIView::animate(D, 0, UIViewAnimationOptionAllowUserInteraction, move);
    else
        move();
}

void TDXHUD::registerNotifications() {
    if (keyboardToken_) return;
    keyboardToken_ = UIApplication::sharedApplication().addKeyboardObserver(
        [](UIKeyboardEvent e, const UIKeyboardInfo& info) {
            if (auto& hud = hudInstance())
                hud->positionHUD(&info,
                                 e == UIKeyboardEvent::WillShow || e == UIKeyboardEvent::DidShow);
        });
}

void TDXHUD::unregisterNotifications() {
    if (keyboardToken_) UIApplication::sharedApplication().removeKeyboardObserver(keyboardToken_);
    keyboardToken_ = 0;
}

void TDXHUD::post(const char* name) {
    UserInfo info;
    if (label_ && !label_->text().empty()) info["TDXHUDStatusUserInfoKey"] = label_->text();
    NotificationCenter::defaultCenter().post(name, nullptr, std::move(info));
}

void TDXHUD::overlayTouched() {
    if (touchDismiss_) dismissAnimated();
    NotificationCenter::defaultCenter().post("TDXHUDDidReceiveTouchEventNotification");
}

void TDXHUD::drawRect(CGContext& ctx, const CGRect&) {
    CGRect r = bounds();
    if (touchNaviDisable_ && showNaviBar_) {
        r.origin.y += 64;
        r.size.height -= 64;
    } else if (!touchNaviDisable_ && !showNaviBar_) {
        r.origin.y -= 64;
    }
    if (maskType_ == MaskBlack) {
        ctx.setFillColor(UIColor::colorWithWhite(0, 0.3));
        ctx.fillRect(r);
    } else if (maskType_ == MaskGradient) {
        auto g = CGGradient::make({UIColor::colorWithWhite(0, 0), UIColor::colorWithWhite(0, 0.3)});
        CGPoint c{r.size.width / 2, r.origin.y + (r.size.height - visibleKeyboardHeight()) / 2};
        double radius = std::min(r.size.width, r.size.height);
        ctx.saveGState();
        ctx.clipToRect(r);
        ctx.drawRadialGradient(g, c, 0, c, radius, kCGGradientDrawsAfterEndLocation);
        ctx.restoreGState();
    }
}

// --- menus -----------------------------------------------------------------------------------

void TDXHUD::menuWithItems(const std::vector<std::shared_ptr<TDXMenuDropItem>>& items,
                           int32_t location, const std::shared_ptr<TDXMenuDropDelegate>& delegate) {
    menuDrop_ = TDXMenuDrop::menuWithItems(items, location);
    menuDrop_->setDelegate(delegate);
    maskType_ = MaskBlack;
    setShowNaviBar(true);
    touchNaviDisable_ = true;
    UIControl* overlay = overlayView();
    double sw = tdxw::screenWidth(), sh = tdxw::screenHeight();
    auto dim = CALayer::layer();
    dim->frame = CGRect(0, 64, sw, sh - 64);
    dim->backgroundColor = UIColor::colorWithWhite(0.5, 0.5);
    overlay->layer().addSublayer(dim);
    auto drop = menuDrop_->dropView();
    CGRect f = drop->frame();
    double height = f.size.height;
    drop->setFrame(CGRect(f.origin.x, TDXMenuDrop::kTop, f.size.width, 0));
    overlay->addSubview(drop);
    showHUDEx();
    UIView::animate(0.15, [drop, f, height] {
        drop->setFrame(CGRect(f.origin.x, TDXMenuDrop::kTop, f.size.width, height));
    });
    touchDismiss_ = true;
}
