// The edit menu: a dark bar of titled items over (or, without room, under) a target rectangle
// of a view, offering the actions the first responder's chain can perform now. It posts its
// will/did show and hide notifications and goes away when an item is chosen, when a touch
// lands outside it, or when the first responder changes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/UIView.h"

namespace pf {

// Posted on the default notification centre with the shared menu controller as sender.
extern const char* const UIMenuControllerWillShowMenuNotification;
extern const char* const UIMenuControllerDidShowMenuNotification;
extern const char* const UIMenuControllerWillHideMenuNotification;
extern const char* const UIMenuControllerDidHideMenuNotification;

struct UIMenuItem {
    std::string title;
    // What a responder is asked to perform (its canPerformAction and performAction).
    std::string action;
};

class UIMenuController {
public:
    static UIMenuController& sharedMenuController();

    // Shown after the standard edit actions a responder offers ("cut:", "copy:", "paste:",
    // "select:", "selectAll:", "delete:"), in this order.
    std::vector<UIMenuItem> menuItems;

    // Where the menu points: a rectangle in `view`'s coordinates (held weakly).
    void setTargetRect(const CGRect& rect, UIView* view);
    bool isMenuVisible() const { return visible_; }
    // Showing needs a first responder, a target view in a window and at least one item the
    // responder chain can perform; otherwise nothing happens. Hiding posts only when shown.
    void setMenuVisible(bool visible, bool animated = false);
    // The items offered now, in the order shown.
    std::vector<UIMenuItem> visibleItems() const;
    // The bar while shown, in its window's coordinates (null rect when hidden).
    CGRect menuFrame() const;
    UIView* menuView() const;
    // Performs an offered item as a tap on it does, and hides the menu.
    void performItem(const UIMenuItem& item);

    // Internal to the layer: the first responder changed or went away.
    void firstResponderChanged();
    void reset();

private:
    UIMenuController() = default;
    void show(bool animated);
    void hide(bool animated);

    std::weak_ptr<UIResponder> target_;
    CGRect targetRect_;
    std::shared_ptr<UIView> overlay_;
    bool visible_ = false;
    uint64_t generation_ = 0;
};

}  // namespace pf
