#include "client/widgets/TDXVButton.h"

#include <algorithm>
#include <cstdlib>

#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXImageName.h"
#include "client/widgets/TDXWidgetSupport.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

using namespace pf;

namespace {
double number(const std::map<std::string, std::string>& c, const char* key) {
    auto it = c.find(key);
    return it == c.end() ? 0 : std::strtod(it->second.c_str(), nullptr);
}
std::string text(const std::map<std::string, std::string>& c, const char* key) {
    auto it = c.find(key);
    return it == c.end() ? std::string() : it->second;
}
}  // namespace

TDXVButton::TDXVButton(const CGRect& frame, int64_t position,
                       const std::map<std::string, std::string>& config)
    : UIButton(frame) {
    double W = frame.size.width, H = frame.size.height;
    auto normal =
        text(config, "img_nor").empty() ? nullptr : imageWithFileName(text(config, "img_nor"));
    double w = normal ? normal->size().width : 0, h = normal ? normal->size().height : 0;
    if (double v = number(config, "img_width"); v != 0) w = v;
    if (double v = number(config, "img_height"); v != 0) h = v;
    w = std::min(w, W);
    h = std::min(h, H);
    switch (position) {
        case 1:
            frameImage_ = {W - w, (H - h) / 2, w, h};
            frameLabel_ = {0, 0, W - w, H};
            break;
        case 2:
            frameImage_ = {(W - w) / 2, 0, w, h};
            frameLabel_ = {0, h, W, H - h};
            break;
        case 3:
            frameImage_ = {(W - w) / 2, H - h, w, h};
            frameLabel_ = {0, 0, W, H - h};
            break;
        case 4: {
            double b = h + (H - h) / 2;
            frameImage_ = {(W - w) / 2, (H - h) / 2, w, h};
            frameLabel_ = {0, b, W, H - b};
            break;
        }
        default:
            frameImage_ = {0, (H - h) / 2, w, h};
            frameLabel_ = {w, 0, W - w, H};
            break;
    }
    imageView()->setContentMode(UIViewContentMode::ScaleAspectFit);
    if (std::string title = text(config, "title"); !title.empty()) {
        auto& t = tdxw::theme();
        setTitle(title, UIControlStateNormal);
        titleLabel()->setTextAlignment(NSTextAlignment::Center);
        setTitleFont(t.font_Text());
        setTitleColor(t.color_Text(), UIControlStateNormal);
    }
    setImage(normal, UIControlStateNormal);
    if (auto n = text(config, "img_press"); !n.empty())
        setImage(imageWithFileName(n), UIControlStateHighlighted);
    if (auto n = text(config, "img_sel"); !n.empty())
        setImage(imageWithFileName(n), UIControlStateSelected);
}

void TDXVButton::layoutSubviews() {
    UIButton::layoutSubviews();
    imageView()->setFrame(frameImage_);
    titleLabel()->setFrame(frameLabel_);
}

void TDXVButton::setSelected(bool on) {
    UIButton::setSelected(on);
    setBackgroundColor(on ? colorWithARGBString("cccccc", 0.5) : UIColor::whiteColor());
}

TDXVbtnChose::TDXVbtnChose(const CGRect& frame) : UIButton(frame) {
    setTitleFont(tdxw::theme().font_Title());
    titleLabel()->setTextAlignment(NSTextAlignment::Right);
}

void TDXVbtnChose::layoutSubviews() {
    UIButton::layoutSubviews();
    imageView()->setFrame(imageRectForContentRect(bounds()));
    titleLabel()->setFrame(titleRectForContentRect(bounds()));
}
