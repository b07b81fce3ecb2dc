#include "client/core/TDXRichTextMenu.h"

#include <algorithm>

#include "platform/base/notification.h"
#include "platform/graphics/font.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIWindow.h"

namespace {
constexpr double kBarHeight = 36;
constexpr double kItemPadding = 12;
const pf::UIFont& itemFont() {
    static const pf::UIFont f = pf::UIFont::systemFontOfSize(14);
    return f;
}
}  // namespace

TDXRichTextMenu& TDXRichTextMenu::shared() {
    static TDXRichTextMenu menu;
    return menu;
}

void TDXRichTextMenu::setTargetRect(const pf::CGRect& rect,
                                    const std::shared_ptr<pf::UIView>& view) {
    rect_ = rect;
    target_ = view;
}

void TDXRichTextMenu::setMenuVisible(bool visible, bool) {
    if (visible == isMenuVisible()) return;
    if (visible)
        show();
    else
        hide();
}

void TDXRichTextMenu::show() {
    auto target = target_.lock();
    if (!target || menuItems.empty()) return;
    pf::NotificationCenter::defaultCenter().post(kWillShow, this);
    bar_ = std::make_shared<pf::UIView>();
    bar_->setBackgroundColor(pf::UIColor::colorWithRGBValue(0x333333, 0.9));
    bar_->layer().cornerRadius = 6;
    bar_->layer().masksToBounds = true;
    update();
}

void TDXRichTextMenu::hide() {
    retired_ = std::move(bar_);
    pf::NotificationCenter::defaultCenter().post(kWillHide, this);
    if (retired_) retired_->removeFromSuperview();
}

void TDXRichTextMenu::update() {
    auto target = target_.lock();
    if (!bar_) return;
    if (!target) {
        hide();
        return;
    }
    for (auto v : std::vector<std::shared_ptr<pf::UIView>>(bar_->subviews()))
        v->removeFromSuperview();
    auto* answers = dynamic_cast<TDXMenuTarget*>(target.get());
    double x = 0;
    for (const auto& item : menuItems) {
        auto b = pf::UIButton::buttonWithType(pf::UIButtonType::Custom);
        b->setTitle(item.title, pf::UIControlStateNormal);
        b->setTitleFont(itemFont());
        b->setTitleColor(pf::UIColor::whiteColor(), pf::UIControlStateNormal);
        b->setTitleColor(pf::UIColor::grayColor(), pf::UIControlStateDisabled);
        b->setEnabled(answers && answers->canPerformAction(item.action));
        const double w = pf::sizeWithFont(item.title, itemFont()).width + 2 * kItemPadding;
        b->setFrame({x, 0, w, kBarHeight});
        std::weak_ptr<pf::UIView> weak = target;
        b->addAction(pf::UIControlEventTouchUpInside, [weak, item](pf::UIControl&) {
            auto t = weak.lock();
            auto* a = dynamic_cast<TDXMenuTarget*>(t.get());
            if (a && a->canPerformAction(item.action)) {
                if (item.handler)
                    item.handler();
                else
                    a->performAction(item.action);
            }
            TDXRichTextMenu::shared().setMenuVisible(false, true);
        });
        bar_->addSubview(b);
        x += w;
    }
    // Above the target rectangle, or below it when the top of the screen is too near.
    pf::UIView* host = target->window() ? static_cast<pf::UIView*>(target->window()) : target.get();
    while (host->superview()) host = host->superview();
    const pf::CGRect r = target->convertRectToView(rect_, host);
    double y = r.origin.y - kBarHeight - 4;
    if (y < 0) y = r.maxY() + 4;
    double left = r.origin.x + (r.size.width - x) / 2;
    left = std::max(0.0, std::min(left, host->bounds().size.width - x));
    bar_->setFrame({left, y, x, kBarHeight});
    if (bar_->superview() != host) host->addSubview(bar_);
}
