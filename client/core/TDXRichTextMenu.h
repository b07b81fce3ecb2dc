// The edit menu of the client's texts: a small bar of item buttons shown above a target
// rectangle of a view. One menu serves every view; showing it for one view hides it for the
// other. It posts will-show and will-hide notifications as it appears and goes.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/UIView.h"

struct TDXMenuItem {
    std::string title;
    std::string action;  // the selector the target answers, such as "copyInfo"
    // What the owner does when the item is chosen, after the target allowed the action.
    std::function<void()> handler;
};

// A view that answers menu actions.
class TDXMenuTarget {
public:
    virtual ~TDXMenuTarget() = default;
    virtual bool canPerformAction(const std::string& action) const = 0;
    virtual void performAction(const std::string& action) = 0;
};

class TDXRichTextMenu {
public:
    static constexpr const char* kWillShow = "UIMenuControllerWillShowMenuNotification";
    static constexpr const char* kWillHide = "UIMenuControllerWillHideMenuNotification";

    static TDXRichTextMenu& shared();

    std::vector<TDXMenuItem> menuItems;
    void setTargetRect(const pf::CGRect& rect, const std::shared_ptr<pf::UIView>& view);
    void setMenuVisible(bool visible, bool animated);
    bool isMenuVisible() const { return bar_ != nullptr; }
    // Rebuilds a visible menu from the items and the target's answers.
    void update();
    // The bar while visible (for owners and tests).
    pf::UIView* menuView() const { return bar_.get(); }

private:
    void show();
    void hide();

    pf::CGRect rect_;
    std::weak_ptr<pf::UIView> target_;
    std::shared_ptr<pf::UIView> bar_;
    // The last hidden bar, kept until the next one goes: its button may still be in its action.
    std::shared_ptr<pf::UIView> retired_;
};
