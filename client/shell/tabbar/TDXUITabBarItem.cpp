#include "client/shell/tabbar/TDXUITabBarItem.h"

#include <algorithm>

#include "client/foundation/TDXAppSettings.h"
#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/render.h"

using namespace pf;

void TDXUITabBarItem::setIndex(int64_t index) {
    index_ = index;
    updateBadge();
}

void TDXUITabBarItem::updateBadge() {
    isDot = badgeCount == 0;
    updateBadge(false);
    updateBadge(true);
}

std::shared_ptr<UIView> TDXUITabBarItem::canvas(bool selected) {
    auto& theme = TDXThemeConfig::sharedInstance();
    // Compared unsigned, so a negative count reads as a huge one.
    uint32_t count = uint32_t(badgeCount);
    auto view = std::make_shared<UIView>(CGRect(0, 0, kCanvasWidth, kCanvasHeight));
    if (index_ == 2) {
        auto deco = std::make_shared<UIImageView>(CGRect(14.5, 3, 51, 22));
        deco->setImage(imageWithFileName("ic_navb_center_top"));
        view->addSubview(deco);
    }
    std::string title = mode ? mode->title() : std::string();
    if (title.empty()) isDot = true;
    auto icon = std::make_shared<UIImageView>(CGRect(29, title.empty() ? 21 : 15, 22, 22));
    if (mode) icon->setImage(imageWithFileName(selected ? mode->iconNameSel : mode->iconNameNor));
    view->addSubview(icon);

    auto badge = std::make_shared<UILabel>(CGRect(22, -2, 8, 8));
    badge->setBackgroundColor(theme.color_Badge());
    badge->setClipsToBounds(true);
    badge->setTextAlignment(NSTextAlignment::Center);
    badge->setTextColor(UIColor::whiteColor());
    badge->setFont(theme.font_Notify());
    badge->setHidden(count == 0 && !hasNew);
    if (!isDot) {
        if (count <= 9)
            badge->setFrame(CGRect(22, -2, 18, 18));
        else if (count <= 98)
            badge->setFrame(CGRect(20, -2, 23, 18));
        else
            badge->setFrame(CGRect(18, -2, 31, 18));
        badge->setText(count <= 98 ? std::to_string(count) : "99+");
    }
    badge->layer().cornerRadius = badge->frame().size.height / 2;
    icon->addSubview(badge);

    if (!title.empty()) {
        UIFont font = theme.font_10();
        // The canvas's bottom is the screen's bottom edge: a line of title that does not fit
        // below the icon moves up into the gap rather than be cut off there.
        double height = lineHeightUsed(font);
        double y = std::min(icon->frame().maxY() + 4, kCanvasHeight - height);
        auto label = std::make_shared<UILabel>(CGRect(0, y, kCanvasWidth, height));
        label->setText(title);
        label->setFont(font);
        label->setTextAlignment(NSTextAlignment::Center);
        label->setTextColor(
            colorWithARGBString(selected ? mode->titleColorSel : mode->titleColorNor));
        view->addSubview(label);
    }
    return view;
}

void TDXUITabBarItem::updateBadge(bool selected) {
    auto view = canvas(selected);
    view->layoutIfNeeded();
    auto image = renderViewToImage(*view, TDXBundle::mainScreenScale());
    if (selected)
        selectedImage = std::move(image);
    else
        this->image = std::move(image);
    if (changed) changed();
}

void TDXUITabBarItem::reloadBadge() {
    auto settings = TDXAppSettings::sharedInstance();
    hasNew = index_ >= 4 && settings && settings->versionStatus == 1;
    badgeCount = 0;
    updateBadge();
}
