// Small helpers of the older account screens: their text field, the size a text needs, and
// whether the build serves users abroad.
#pragma once

#include <memory>
#include <string>

#include "client/account/ui/TDXVLoginViews.h"
#include "client/foundation/TDXColorExt.h"
#include "platform/graphics/font.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UIWindow.h"

class TDXLoginHelper {
public:
    // White text and cursor on the screens' blue, a light-blue placeholder, the left view shown.
    static std::shared_ptr<pf::UITextField> textFieldWithFrame(const pf::CGRect& frame);
    // Wrapped at the maximum width and cut at the maximum height; zero for an empty text.
    static pf::CGSize sizeOfText(const std::string& text, const pf::UIFont& font,
                                 const pf::CGSize& maxSize);
    static bool isForeign() { return false; }

    // The page of the older forms: the blue background that ends editing when tapped, the bar
    // with back and submit (the screen's leftNavItemClicked and rightNavItemClicked), and the
    // scroll view under the bar, which is returned.
    template <class Screen>
    static std::shared_ptr<pf::UIScrollView> buildPage(
        Screen& screen, std::shared_ptr<TDXVLoginNavigationBar>& bar) {
        using namespace pf;
        auto root = screen.view();
        CGSize s = UIScreen::mainScreen().bounds().size;
        root->setBackgroundColor(colorWithARGBString("#159fe3"));
        std::weak_ptr<Screen> weak = std::static_pointer_cast<Screen>(screen.sharedController());
        auto tap = std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer&) {
            if (auto me = weak.lock()) me->selfEndEditing();
        });
        tap->cancelsTouchesInView = false;
        root->addGestureRecognizer(tap);
        bar = TDXVLoginNavigationBar::initWithFrame(CGRect(0, 20, s.width, 44));
        bar->setBackgroundColor(UIColor::clearColor());
        bar->setLeftButton(
            [weak] {
                if (auto me = weak.lock()) me->leftNavItemClicked();
            },
            "ic_login_back_nor", "ic_login_back_pre");
        bar->setRightButton(
            [weak] {
                if (auto me = weak.lock()) me->rightNavItemClicked();
            },
            "ic_login_submit_nor", "ic_login_submit_pre");
        root->addSubview(bar);
        double top = bar->frame().maxY();
        CGRect b = root->bounds();
        auto scroll =
            std::make_shared<UIScrollView>(CGRect(0, top, b.size.width, b.size.height - top));
        root->addSubview(scroll);
        return scroll;
    }
};
