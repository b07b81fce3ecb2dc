#include "client/widgets/TDXVAlertFishCar.h"

#include "client/core/TDXDataText.h"
#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXViewBinding.h"
#include "client/widgets/TDXWidgetSupport.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScrollView.h"

using namespace pf;

TDXVAlertFishCar::TDXVAlertFishCar() : TDXVAlert(CGRect(0, 0, 270, 244)) {}

std::shared_ptr<TDXVAlertFishCar> TDXVAlertFishCar::initWithCarArr(
    std::vector<std::shared_ptr<TDXDataText>> cars) {
    auto v = std::make_shared<TDXVAlertFishCar>();
    v->cars_ = std::move(cars);
    v->setup();
    return v;
}

void TDXVAlertFishCar::setup() {
    auto& t = tdxw::theme();
    clickCount_ = 0;
    size_t n = cars_.size();
    auto content = std::make_shared<UIView>(CGRect(0, 0, 270, 244));
    double l17 = lineHeightUsed(t.font_17()), l13 = lineHeightUsed(t.font_13());
    auto title = std::make_shared<UILabel>(CGRect(12, (50 - l17) / 2, 246, l17));
    title->setText("今日座驾");
    title->setFont(t.font_17());
    title->setTextColor(t.color_16a8ef());
    title->setTextAlignment(NSTextAlignment::Center);
    content->addSubview(title);
    double sep = t.height_Separate();
    auto line = std::make_shared<UIView>(CGRect(0, 50 - sep, 270, sep));
    line->setBackgroundColor(t.color_Separate());
    content->addSubview(line);
    double arrowY = 50 + 67;
    std::weak_ptr<TDXVAlertFishCar> weak = std::static_pointer_cast<TDXVAlertFishCar>(sharedView());
    auto arrow = [&](double x, int64_t tag, bool mirrored) {
        auto b = std::make_shared<UIButton>(CGRect(x, arrowY, 20, 20));
        b->setTag(tag);
        auto img = imageWithFileName("ic_cell_arrow_right");
        b->setBackgroundImage(img, UIControlStateNormal);
        if (mirrored) b->setTransform(CGAffineTransform::makeScale(-1, 1));
        b->addAction(UIControlEventTouchUpInside, [weak](UIControl& c) {
            if (auto self = weak.lock()) self->btnSelectCar(c);
        });
        b->setHidden(n < 2);
        b->setAccessibilityLabel(tag == kLeftTag ? "上一辆" : "下一辆");
        content->addSubview(b);
        return b;
    };
    auto left = arrow(12, kLeftTag, true);
    arrow(238, kRightTag, false);
    auto scroll = std::make_shared<UIScrollView>(CGRect(left->frame().origin.x + 20, 30, 200, 200));
    scroll->pagingEnabled = true;
    scroll->setUserInteractionEnabled(false);
    for (size_t i = 0; i < n; ++i) {
        auto iv = std::make_shared<UIImageView>(CGRect(200.0 * double(i), 0, 200, 200));
        if (cars_[i]) setImageDataText(*iv, cars_[i]);
        scroll->addSubview(iv);
    }
    scroll->setContentSize({200.0 * double(n), 0});
    content->addSubview(scroll);
    auto name = std::make_shared<UILabel>(CGRect(0, 30 + 200 - 35, 270, l13));
    name->setFont(t.font_13());
    name->setTextColor(t.color_Content());
    name->setTextAlignment(NSTextAlignment::Center);
    if (n > 0 && cars_[0]) name->setText(cars_[0]->showText());
    content->addSubview(name);
    auto count = std::make_shared<UILabel>(CGRect(12, name->frame().origin.y + l13 + 5, 246, l13));
    count->setFont(t.font_13());
    count->setTextColor(t.color_Content());
    count->setTextAlignment(NSTextAlignment::Center);
    count->setText("1/" + std::to_string(n));
    count->setHidden(n == 0);
    content->addSubview(count);
    addSubview(content);
    scroll_ = scroll;
    name_ = name;
    count_ = count;
}

void TDXVAlertFishCar::btnSelectCar(UIControl& button) {
    int64_t n = int64_t(cars_.size());
    if (n == 0) return;
    if (button.tag() != kLeftTag) {
        ++clickCount_;
        if (clickCount_ >= n) clickCount_ = 0;
    } else if (clickCount_ > 0) {
        --clickCount_;
    }
    if (auto s = scroll_.lock())
        s->setContentOffset({s->bounds().size.width * double(clickCount_), 0}, true);
    if (auto c = count_.lock())
        c->setText(std::to_string(clickCount_ + 1) + "/" + std::to_string(n));
    if (auto l = name_.lock(); l && cars_[size_t(clickCount_)])
        l->setText(cars_[size_t(clickCount_)]->showText());
}
