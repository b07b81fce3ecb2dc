#include "client/account/ui/TDXVKeyboardNumberic.h"

#include <cstdio>

#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXImageDraw.h"
#include "client/foundation/TDXImageName.h"
#include "client/widgets/TDXWidgetSupport.h"
#include "platform/ui/UIImageView.h"

using namespace pf;

std::shared_ptr<TDXVKeyboardNumberic> TDXVKeyboardNumberic::sharedInstance() {
    static auto shared = initWithFrame(CGRect(0, 0, tdxw::screenWidth(), kHeight));
    return shared;
}

std::shared_ptr<TDXVKeyboardNumberic> TDXVKeyboardNumberic::initWithFrame(const CGRect& frame) {
    auto k = std::make_shared<TDXVKeyboardNumberic>();
    k->setFrame(frame);
    k->setBackgroundColor(colorWithARGBString("#c7c7c7"));
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 3; ++column) k->addSubview(k->creatButtonWithX(row, column));
    return k;
}

TDXVKeyboardNumberic::~TDXVKeyboardNumberic() {
    stopRepeat();
}

std::shared_ptr<UIButton> TDXVKeyboardNumberic::creatButtonWithX(int row, int column) {
    static const char* const kLetters[] = {"ABC", "DEF",  "GHI", "JKL",
                                           "MNO", "PQRS", "TUV", "WXYZ"};
    double s = tdxw::theme().height_Separate();
    double w = frame().size.width / 3, h = frame().size.height / 4;
    CGRect f(column * w, row * h, w, h);
    if (column % 2 == 1) {
        f.origin.x += s;
        f.size.width -= s;
    }
    if (row % 2 == 1) {
        f.origin.y += s;
        f.size.height -= s;
    }
    int64_t tag = row * 3 + column + 1;
    auto key = UIButton::buttonWithType(UIButtonType::Custom);
    key->setFrame(f);
    key->setTag(tag);
    std::weak_ptr<TDXVKeyboardNumberic> weak =
        std::static_pointer_cast<TDXVKeyboardNumberic>(shared_from_this());
    key->addAction(UIControlEventTouchUpInside, [weak](UIControl& c) {
        if (auto self = weak.lock()) self->clickButton(c);
    });
    CGRect face(0, 0, f.size.width, f.size.height);
    UIColor white = colorWithARGBString("#ffffff"), blue = colorWithARGBString("#c1d3e0");
    bool function = tag == kTagSpecial || tag == kTagDelete;
    key->setBackgroundImage(TDXImageDraw::imageWithColor(function ? blue : white, face),
                            UIControlStateNormal);
    key->setBackgroundImage(TDXImageDraw::imageWithColor(function ? white : blue, face),
                            UIControlStateHighlighted);

    auto label = [&](double y, double height, double size, const std::string& text) {
        auto l = std::make_shared<UILabel>(CGRect(0, y, f.size.width, height));
        l->setTextColor(UIColor::blackColor());
        l->setTextAlignment(NSTextAlignment::Center);
        l->setFont(UIFont::systemFontOfSize(size));
        l->setText(text);
        l->setUserInteractionEnabled(false);
        key->addSubview(l);
        return l;
    };
    if (tag <= 9) {
        label(5, 28, 28, std::to_string(tag));
        if (tag >= 2) label(33, 16, 12, kLetters[tag - 2]);
    } else if (tag == kTagSpecial) {
        lblSpecial_ = label(15, 28, 28, "*");
        if (isIDKeyBoard_) lblSpecial_->setText("x");
    } else if (tag == kTagZero) {
        label(15, 28, 28, "0");
    } else {
        auto img = imageWithFileName("ic_keyboard_delete_nor");
        auto glyph = std::make_shared<UIImageView>(img);
        CGSize is = img ? img->size() : CGSize{0, 0};
        glyph->setFrame(CGRect((f.size.width - is.width) / 2, (f.size.height - is.height) / 2,
                               is.width, is.height));
        glyph->setUserInteractionEnabled(false);
        key->addSubview(glyph);
        key->addAction(UIControlEventTouchDown, [weak](UIControl&) {
            if (auto self = weak.lock()) self->backspaceButton();
        });
        key->addAction(UIControlEventTouchUpInside | UIControlEventTouchUpOutside,
                       [weak](UIControl&) {
                           if (auto self = weak.lock()) self->backspaceButtonEnd();
                       });
        // A touch the system takes away ends the repeat without a further delete.
        key->addAction(UIControlEventTouchCancel, [weak](UIControl&) {
            if (auto self = weak.lock()) self->stopRepeat();
        });
    }
    return key;
}

UIButton* TDXVKeyboardNumberic::key(int64_t tag) const {
    for (const auto& v : subviews())
        if (v->tag() == tag) return dynamic_cast<UIButton*>(v.get());
    return nullptr;
}

void TDXVKeyboardNumberic::setIsIDKeyBoard(bool on) {
    isIDKeyBoard_ = on;
    if (lblSpecial_) lblSpecial_->setText(on ? "x" : "*");
}

void TDXVKeyboardNumberic::clickButton(UIControl& key) {
    auto d = delegate.lock();
    if (!d) return;
    int64_t tag = key.tag();
    if (tag == kTagSpecial)
        d->numberKeyboardInputSpecial(lblSpecial_->text());
    else if (tag == kTagZero)
        d->numberKeyboardInput(0);
    else if (tag >= 1 && tag <= 9)
        d->numberKeyboardInput(tag);
}

void TDXVKeyboardNumberic::backspaceButton() {
    stopRepeat();
    totleTime_ = 0;
    timer_ = Timer::scheduled(fromSeconds(kRepeat), true, [this](Timer&) { backspace(); });
}

void TDXVKeyboardNumberic::backspaceButtonEnd() {
    if (totleTime_ == 0) backspace();
    stopRepeat();
}

void TDXVKeyboardNumberic::backspace() {
    totleTime_ += kRepeat;
    if (auto d = delegate.lock()) d->numberKeyboardBackspace();
}

void TDXVKeyboardNumberic::stopRepeat() {
    if (timer_) timer_->invalidate();
    timer_.reset();
}
