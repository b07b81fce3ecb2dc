#include "client/shell/TDXNavButton.h"

#include <algorithm>

#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXImageDraw.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "platform/graphics/context.h"
#include "platform/graphics/image.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

using namespace pf;

TDXNavButton::TDXNavButton(const CGRect& frame, uint8_t position, const TDXNavButtonConfig& config)
    : UIButton(frame) {
    std::shared_ptr<UIImage> image = config.image;
    if (!image && config.imgName) image = imageWithFileName(*config.imgName);
    const double W = frame.size.width, H = frame.size.height;
    if (config.imgFrame) {
        frameImage_ = *config.imgFrame;
    } else if (image) {
        CGSize s = image->size();
        double w = std::min<double>(s.width, W), h = std::min<double>(s.height, H);
        double x = (W - w) / 2, y = 0;
        switch (position) {
            case 0:
                x = config.isBack ? -10 : -5;
                y = (H - h) / 2;
                break;
            case 1:
                x = W - w + 5;
                y = (H - h) / 2;
                break;
            case 2:
                break;
            case 3:
                y = H - h;
                break;
            case 4:
                y = (H - h) / 2;
                break;
            default:
                break;
        }
        frameImage_ = CGRect(x, y, w, h);
    }
    CGRect b(0, 0, W, H);
    if (config.isBack) {
        frameLabel_ = b;
        frameLabel_.origin.x = image ? 3.5 : -5;
    } else if (!image) {
        frameLabel_ = CGRect(5, 0, W, H);
    }
    imageView()->setContentMode(UIViewContentMode::Center);
    if (config.title && !config.title->empty()) {
        NSTextAlignment align = config.isBack && !image ? NSTextAlignment::Left
                                : image                 ? NSTextAlignment::Center
                                                        : NSTextAlignment::Right;
        titleLabel()->setTextAlignment(align);
        setTitleFont(TDXThemeConfig::sharedInstance().font_NavItem());
        for (unsigned st :
             {UIControlStateNormal, UIControlStateHighlighted, UIControlStateSelected})
            setTitle(config.title, st);
        setTitleColor(colorWithARGBString("ffffff"), UIControlStateNormal);
        setTitleColor(UIColor::lightGrayColor(), UIControlStateHighlighted);
        setTitleColor(UIColor::lightGrayColor(), UIControlStateSelected);
    }
    if (image) setImage(image, UIControlStateNormal);
}

void TDXNavButton::setSelected(bool selected) {
    setBackgroundColor(selected ? colorWithARGBString("cccccc", 0.5) : UIColor::whiteColor());
}

void TDXNavButton::layoutSubviews() {
    UIButton::layoutSubviews();
    imageView()->setFrame(frameImage_);
    titleLabel()->setFrame(frameLabel_);
}

TDXNavbar::TDXNavbar() {
    setBgColorStr(colorToString(TDXThemeConfig::sharedInstance().color_Bg_Nav()));
}

void TDXNavbar::setBgColorStr(const std::string& color) {
    bgColorStr_ = color;
    barTintColor = colorWithARGBString(color);
    setNeedsDisplay();
}

void TDXNavbar::drawRect(CGContext& ctx, const CGRect& rect) {
    auto img = TDXImageDraw::imageWithColorString(bgColorStr_, rect);
    if (img)
        img->drawInRect(ctx, rect);
    else
        UINavigationBar::drawRect(ctx, rect);
}

UIButton* TDXNavbar::buttonNear(CGPoint p, UIView* owner) const {
    if (!owner) return nullptr;
    CGRect square(p.x - 5, p.y - 5, 10, 10);
    for (auto& sub : owner->subviews()) {
        auto* button = dynamic_cast<UIButton*>(sub.get());
        if (!button) continue;
        CGRect r = convertRectFromView(button->bounds(), button);
        r.origin.y = std::min<double>(r.origin.y, 5);
        if (r.intersects(square)) return button;
    }
    return nullptr;
}

void TDXNavbar::touchesEnded(const UITouchSet& touches, UIEvent* event) {
    UITouch* lowest = nullptr;
    double maxY = 0;
    CGPoint at;
    for (auto* t : touches) {
        CGPoint p = t->locationInView(this);
        if (p.y > maxY) {
            maxY = p.y;
            at = p;
            lowest = t;
        }
    }
    if (lowest) {
        auto owner = lowest->view.lock();
        if (auto* b = buttonNear(at, owner.get())) {
            b->becomeFirstResponder();
            b->sendActionsForControlEvents(UIControlEventAllTouchEvents);
        }
    }
    if (lowest && maxY >= 35)
        touchesCancelled(touches, event);
    else
        UINavigationBar::touchesEnded(touches, event);
}
