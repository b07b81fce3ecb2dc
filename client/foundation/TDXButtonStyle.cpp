#include "client/foundation/TDXButtonStyle.h"

#include "client/core/TDXDataText.h"
#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXImageDraw.h"
#include "client/foundation/TDXStringExt.h"
#include "client/foundation/TDXViewBinding.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

namespace {
const char kBackgroundDataTextKey = 0;

std::shared_ptr<pf::UIButton> shared(pf::UIButton& b) {
    return std::static_pointer_cast<pf::UIButton>(b.sharedView());
}
}  // namespace

void setDataText(pf::UIButton& button, std::shared_ptr<TDXDataText> text) {
    setDataText(static_cast<pf::UIView&>(button), text);
    if (!text) return;
    if (text->needPullText()) {
        std::weak_ptr<pf::UIButton> weak = shared(button);
        text->pullDataWithConfig([weak](bool, const std::shared_ptr<TDXDataText>& done) {
            auto b = weak.lock();
            if (!b) return;
            auto cur = dataText(*b);
            if (cur && cur.get() == done.get())
                b->setTitle(cur->showText(), pf::UIControlStateNormal);
        });
        return;
    }
    button.setTitle(text->showText(), pf::UIControlStateNormal);
}

namespace {
template <class Get, class Set>
void bindIcon(pf::UIButton& button, const std::shared_ptr<TDXDataText>& text, Get get, Set set) {
    if (!text) return;
    set(button, imageIconOf(text));
    if (!text->needPullIcon()) return;
    std::weak_ptr<pf::UIButton> weak = shared(button);
    text->pullIconWithConfig([weak, get, set](bool, const std::shared_ptr<TDXDataText>& done) {
        auto b = weak.lock();
        if (!b) return;
        auto cur = get(*b);
        if (cur && cur.get() == done.get()) set(*b, imageIconOf(cur));
    });
}
}  // namespace

void setImageDataText(pf::UIButton& button, std::shared_ptr<TDXDataText> text) {
    setImageDataText(static_cast<pf::UIView&>(button), text);
    bindIcon(
        button, text, [](const pf::UIButton& b) { return imageDataText(b); },
        [](pf::UIButton& b, std::shared_ptr<pf::UIImage> i) {
            b.setImage(std::move(i), pf::UIControlStateNormal);
        });
}

std::shared_ptr<TDXDataText> backgroundImageDataText(const pf::UIButton& button) {
    return std::static_pointer_cast<TDXDataText>(button.associatedObject(&kBackgroundDataTextKey));
}

void setBackgroundImageDataText(pf::UIButton& button, std::shared_ptr<TDXDataText> text) {
    button.setAssociatedObject(&kBackgroundDataTextKey, text);
    bindIcon(
        button, text, [](const pf::UIButton& b) { return backgroundImageDataText(b); },
        [](pf::UIButton& b, std::shared_ptr<pf::UIImage> i) {
            b.setBackgroundImage(std::move(i), pf::UIControlStateNormal);
        });
}

std::shared_ptr<pf::UIImage> buttonImageFromColor(const pf::UIButton& button,
                                                  const pf::UIColor& color) {
    auto size = button.frame().size;
    return TDXImageDraw::imageWithColor(color, {0, 0, size.width, size.height});
}

void customStyleWithColor(pf::UIButton& button, const pf::UIColor& color, double radius,
                          double borderWidth, const std::optional<pf::UIColor>& borderColor) {
    if (color == pf::UIColor::clearColor()) {
        button.setBackgroundImage(nullptr, pf::UIControlStateNormal);
    } else {
        auto pair = colorsWithARGBString(colorToString(color));
        button.setBackgroundImage(buttonImageFromColor(button, pair[0]), pf::UIControlStateNormal);
        if (pair.size() > 1)
            button.setBackgroundImage(buttonImageFromColor(button, pair[1]),
                                      pf::UIControlStateHighlighted);
    }
    if (borderWidth > 0) {
        button.layer().borderWidth = borderWidth;
        if (borderColor) button.layer().borderColor = *borderColor;
    }
    button.layer().cornerRadius = radius;
    button.layer().masksToBounds = true;
    button.adjustsImageWhenHighlighted = false;
}

void customStyle(pf::UIButton& button, const std::string& hex, double radius, double borderWidth,
                 const std::optional<std::string>& borderHex) {
    std::optional<pf::UIColor> border;
    if (borderHex) border = colorWithARGBString(*borderHex);
    customStyleWithColor(button, colorWithARGBString(hex), radius, borderWidth, border);
}

void customStyle(pf::UIButton& button, int red, int green, int blue, double alpha, double radius) {
    customStyleWithColor(button, pf::UIColor::colorWithRGB255(red, green, blue, alpha), radius);
}

void addAwesomeIcon(pf::UIButton& button, int32_t icon, bool before) {
    std::string glyph = stringFromAwesomeIcon(icon);
    auto* label = button.titleLabel();
    double size = label ? label->font().pointSize() : 15;
    static const bool registered = [] {
        std::string path = TDXBundle::pathForResource("FontAwesome", "ttf");
        return !path.empty() && pf::UIFont::registerFontFile(path);
    }();
    (void)registered;
    if (auto f = pf::UIFont::fontWithName("FontAwesome", size)) button.setTitleFont(*f);
    std::string old = button.currentTitle();
    std::string title = old.empty() ? glyph : before ? glyph + " " + old : old + "  " + glyph;
    button.setTitle(title, pf::UIControlStateNormal);
}

void layoutButtonWithEdgeInsetsStyle(pf::UIButton& button, unsigned style, double S) {
    auto* iv = button.imageView();
    auto* tl = button.titleLabel();
    pf::CGRect ir = iv ? iv->frame() : pf::CGRect{};
    pf::CGRect tr = tl ? tl->frame() : pf::CGRect{};
    double iw = ir.size.width, ih = ir.size.height, th = tr.size.height;
    double tw = tr.size.width;
    if (tw == 0 && tl) tw = pf::sizeWithFont(tl->text(), tl->font()).width;
    double H = button.bounds().size.height;
    double cx = button.bounds().size.width / 2;
    double T = ih + S + th, Y0 = H / 2 - T / 2, Y1 = H - Y0;
    pf::UIEdgeInsets img{}, title{};
    switch (style) {
        case 0:
            img = {0, -S / 2, 0, S / 2};
            title = {0, S / 2, 0, -S / 2};
            break;
        case 1:
            img = {0, tw + S / 2, 0, -(tw + S / 2)};
            title = {0, -(iw + S / 2), 0, iw + S / 2};
            break;
        case 2:
        case 3: {
            double dx = cx - (ir.origin.x + iw / 2), ex = cx - (tr.origin.x + tr.size.width / 2);
            double dy = style == 2 ? Y0 - ir.origin.y : Y1 - (ir.origin.y + ih);
            double ey = style == 2 ? Y1 - (tr.origin.y + th) : Y0 - tr.origin.y;
            img = {dy, dx, -dy, -dx};
            title = {ey, ex, -ey, -ex};
            break;
        }
        default:
            break;
    }
    button.imageEdgeInsets = img;
    button.titleEdgeInsets = title;
    button.setInsetsChanged();
}
