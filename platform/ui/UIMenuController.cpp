#include "platform/ui/UIMenuController.h"

#include <algorithm>
#include <cmath>

#include "platform/base/notification.h"
#include "platform/dispatch/queue.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIWindow.h"

namespace pf {

const char* const UIMenuControllerWillShowMenuNotification =
    "UIMenuControllerWillShowMenuNotification";
const char* const UIMenuControllerDidShowMenuNotification =
    "UIMenuControllerDidShowMenuNotification";
const char* const UIMenuControllerWillHideMenuNotification =
    "UIMenuControllerWillHideMenuNotification";
const char* const UIMenuControllerDidHideMenuNotification =
    "UIMenuControllerDidHideMenuNotification";

namespace {

constexpr CGFloat kBarHeight = 36;
constexpr CGFloat kArrow = 7;
constexpr CGFloat kPadding = 12;
constexpr CGFloat kMargin = 8;
constexpr double kFade = 0.1;

const std::vector<UIMenuItem>& standardItems() {
    static const std::vector<UIMenuItem> items = {
        {"剪切", "cut:"},    {"拷贝", "copy:"},      {"粘贴", "paste:"},
        {"选择", "select:"}, {"全选", "selectAll:"}, {"删除", "delete:"},
    };
    return items;
}

// The responder of the first responder's chain that performs `action` now, if any.
UIResponder* handlerFor(const std::string& action) {
    for (UIResponder* r = UIApplication::sharedApplication().firstResponder(); r;
         r = r->nextResponder())
        if (r->canPerformAction(action)) return r;
    return nullptr;
}

void post(const char* name) {
    NotificationCenter::defaultCenter().post(name, &UIMenuController::sharedMenuController());
}

// Covers the window while the menu shows: a touch outside the bar closes the menu.
class MenuOverlay : public UIView {
public:
    using UIView::UIView;
    std::shared_ptr<UIView> bar;
    void touchesBegan(const UITouchSet&, UIEvent*) override {
        UIMenuController::sharedMenuController().setMenuVisible(false, true);
    }
};

}  // namespace

UIMenuController& UIMenuController::sharedMenuController() {
    static UIMenuController m;
    return m;
}

void UIMenuController::setTargetRect(const CGRect& rect, UIView* view) {
    targetRect_ = rect;
    target_ = view ? view->weak_from_this() : std::weak_ptr<UIResponder>();
}

std::vector<UIMenuItem> UIMenuController::visibleItems() const {
    std::vector<UIMenuItem> out;
    for (const auto* list : {&standardItems(), &menuItems})
        for (const auto& item : *list)
            if (!item.title.empty() && handlerFor(item.action)) out.push_back(item);
    return out;
}

void UIMenuController::setMenuVisible(bool visible, bool animated) {
    if (visible)
        show(animated);
    else
        hide(animated);
}

CGRect UIMenuController::menuFrame() const {
    if (!visible_ || !overlay_) return CGRect::null();
    return static_cast<MenuOverlay&>(*overlay_).bar->frame();
}

UIView* UIMenuController::menuView() const {
    return visible_ && overlay_ ? static_cast<MenuOverlay&>(*overlay_).bar.get() : nullptr;
}

void UIMenuController::show(bool animated) {
    auto target = std::dynamic_pointer_cast<UIView>(target_.lock());
    UIWindow* window = target ? target->window() : nullptr;
    auto items = visibleItems();
    if (!window || items.empty()) return;
    if (visible_) hide(false);
    uint64_t gen = ++generation_;

    // The bar: one button per item, hairlines between them.
    UIFont font = UIFont::systemFontOfSize(14);
    auto bar = std::make_shared<UIView>();
    bar->setBackgroundColor(UIColor::colorWithWhite(0.1, 0.9));
    bar->layer().cornerRadius = 7;
    bar->setClipsToBounds(true);
    CGFloat x = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0) {
            auto line = std::make_shared<UIView>(CGRect(x, 0, 0.5, kBarHeight));
            line->setBackgroundColor(UIColor::colorWithWhite(1, 0.3));
            bar->addSubview(line);
            x += 0.5;
        }
        CGFloat w = std::ceil(sizeWithFont(items[i].title, font).width) + 2 * kPadding;
        auto b = std::make_shared<UIButton>(CGRect(x, 0, w, kBarHeight));
        b->setTitle(items[i].title, UIControlStateNormal);
        b->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
        b->setTitleFont(font);
        b->setBackgroundColorForState(UIColor::colorWithWhite(1, 0.2), UIControlStateHighlighted);
        UIMenuItem item = items[i];
        b->addAction(UIControlEventTouchUpInside, [item](UIControl&) {
            UIMenuController::sharedMenuController().performItem(item);
        });
        bar->addSubview(b);
        x += w;
    }

    // Over the target when there is room below the status bar, else under it.
    CGRect wb = window->bounds();
    CGRect t = target->convertRectToView(targetRect_, window);
    CGFloat width = std::min(x, wb.size.width - 2 * kMargin);
    CGFloat left = std::clamp(t.midX() - width / 2, kMargin, wb.size.width - kMargin - width);
    bool above = t.minY() - kArrow - kBarHeight >= 20;
    CGFloat top = above ? t.minY() - kArrow - kBarHeight : t.maxY() + kArrow;
    bar->setFrame(CGRect(left, top, width, kBarHeight));

    auto overlay = std::make_shared<MenuOverlay>(wb);
    overlay->setBackgroundColor(UIColor::clearColor());
    overlay->bar = bar;
    auto arrow = CAShapeLayer::layer();
    CGFloat ax = std::clamp(t.midX(), left + kPadding, left + width - kPadding);
    UIBezierPath p;
    if (above) {
        p.moveToPoint({ax - kArrow, top + kBarHeight});
        p.addLineToPoint({ax + kArrow, top + kBarHeight});
        p.addLineToPoint({ax, top + kBarHeight + kArrow});
    } else {
        p.moveToPoint({ax - kArrow, top});
        p.addLineToPoint({ax + kArrow, top});
        p.addLineToPoint({ax, top - kArrow});
    }
    p.closePath();
    arrow->frame = wb;
    arrow->path = p;
    arrow->fillColor = UIColor::colorWithWhite(0.1, 0.9);
    overlay->layer().addSublayer(arrow);
    overlay->addSubview(bar);

    overlay_ = overlay;
    visible_ = true;
    post(UIMenuControllerWillShowMenuNotification);
    if (gen != generation_) return;  // an observer closed it again
    window->addSubview(overlay);
    if (!animated) {
        post(UIMenuControllerDidShowMenuNotification);
        return;
    }
    overlay->setAlpha(0);
    UIView::animate(
        kFade, [overlay] { overlay->setAlpha(1); },
        [this, gen](bool) {
            if (gen == generation_) post(UIMenuControllerDidShowMenuNotification);
        });
}

void UIMenuController::hide(bool animated) {
    if (!visible_) return;
    ++generation_;
    visible_ = false;
    auto overlay = std::move(overlay_);
    overlay_.reset();
    post(UIMenuControllerWillHideMenuNotification);
    if (!animated || !overlay) {
        if (overlay) overlay->removeFromSuperview();
        post(UIMenuControllerDidHideMenuNotification);
        return;
    }
    overlay->setUserInteractionEnabled(false);
    UIView::animate(
        kFade, [overlay] { overlay->setAlpha(0); },
        [overlay](bool) {
            overlay->removeFromSuperview();
            post(UIMenuControllerDidHideMenuNotification);
        });
}

void UIMenuController::performItem(const UIMenuItem& item) {
    UIResponder* r = handlerFor(item.action);
    auto keep = r ? r->weak_from_this().lock() : nullptr;
    hide(true);
    if (keep) keep->performAction(item.action);
}

void UIMenuController::firstResponderChanged() {
    if (!visible_) return;
    // Later, not inside the change: the responder that went may be going away.
    uint64_t gen = generation_;
    mainQueue()->async([gen] {
        auto& m = sharedMenuController();
        if (m.generation_ == gen) m.hide(true);
    });
}

void UIMenuController::reset() {
    ++generation_;
    visible_ = false;
    if (overlay_) overlay_->removeFromSuperview();
    overlay_.reset();
    target_.reset();
    targetRect_ = CGRect();
    menuItems.clear();
}

}  // namespace pf
