#include "client/widgets/TDXAlertView.h"

#include <algorithm>
#include <cmath>

#include "client/core/TDXDataText.h"
#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXImageName.h"
#include "client/widgets/TDXWidgetSupport.h"
#include "platform/graphics/bezier_path.h"
#include "platform/graphics/image.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UILabel.h"

using namespace pf;

namespace {

std::shared_ptr<TDXAlertView>& instance() {
    static std::shared_ptr<TDXAlertView> alert;
    return alert;
}

std::string cancelText() {
    std::string s = tdxw::localized("actCancel");
    return s.empty() ? "取消" : s;
}
std::string confirmText() {
    std::string s = tdxw::localized("actConfirm");
    return s.empty() ? "确定" : s;
}

double wrappedHeight(const std::string& text, const UIFont& font, double width) {
    return std::ceil(sizeWithFont(text, font, width).height);
}

void roundCorners(UIView& v, unsigned corners) {
    if (corners == UIRectCornerAllCorners) {
        v.layer().cornerRadius = 5;
        v.setClipsToBounds(true);
        return;
    }
    auto mask = CAShapeLayer::layer();
    mask->frame = v.bounds();
    mask->path = UIBezierPath::bezierPathWithRoundedRect(v.bounds(), corners, {5, 5});
    v.layer().mask = mask;
}

std::string plainText(const std::shared_ptr<TDXDataText>& t) {
    return t ? t->showText() : std::string();
}

}  // namespace

TDXAlertView::TDXAlertView() : UIControl(tdxw::screenBounds()) {
    setAlpha(0);
    addAction(UIControlEventTouchDown, [](UIControl& c) {
        if (auto* self = dynamic_cast<TDXAlertView*>(&c)) self->handleTouch();
    });
}

TDXAlertView::~TDXAlertView() {
    if (keyboardToken_) UIApplication::sharedApplication().removeKeyboardObserver(keyboardToken_);
}

std::shared_ptr<TDXAlertView> TDXAlertView::sharedView() {
    auto& a = instance();
    if (!a) a = std::make_shared<TDXAlertView>();
    return a;
}

// --- class-level requests --------------------------------------------------------------------

void TDXAlertView::alertWithTitle(const Title& title, const Titles& btnTitles, Block block) {
    sharedView()->showAlertWithObject(title, {}, btnTitles, nullptr, std::move(block));
}
void TDXAlertView::alertWithTitle(const Title& title, const std::string& content,
                                  const Titles& btnTitles, Block block) {
    sharedView()->showAlertWithObject(title, content, btnTitles, nullptr, std::move(block));
}
void TDXAlertView::alertWithTitle(const Title& title, const std::string& content,
                                  const Titles& btnTitles, const std::shared_ptr<UIView>& inView,
                                  Block block) {
    sharedView()->showAlertWithObject(title, content, btnTitles, inView, std::move(block));
}
void TDXAlertView::alertWithDataText(const std::shared_ptr<TDXDataText>& text,
                                     const Titles& btnTitles, Block block) {
    sharedView()->showAlertWithObject(Title(text), {}, btnTitles, nullptr, std::move(block));
}
void TDXAlertView::alertWithView(const std::shared_ptr<UIView>& view, const Titles& btnTitles,
                                 Block block) {
    sharedView()->showAlertWithObject(Title(view), {}, btnTitles, nullptr, std::move(block));
}
void TDXAlertView::alertWithView(const std::shared_ptr<UIView>& view,
                                 const std::shared_ptr<UIView>& inView, const Titles& btnTitles,
                                 Block block) {
    sharedView()->showAlertWithObject(Title(view), {}, btnTitles, inView, std::move(block));
}
void TDXAlertView::alertWithView(const std::shared_ptr<UIView>& view, Block block) {
    sharedView()->presentView(view, std::move(block));
}
void TDXAlertView::actionSheetWithTitle(const std::string& title,
                                        const std::vector<std::string>& btnTitles, Block block) {
    sharedView()->actionSheetWithObject(Title(title), btnTitles, false, std::move(block));
}
void TDXAlertView::actionSheetWithDataText(const std::shared_ptr<TDXDataText>& text,
                                           const std::vector<std::string>& btnTitles, Block block) {
    sharedView()->actionSheetWithObject(Title(text), btnTitles, false, std::move(block));
}
void TDXAlertView::actionSheetWithView(const std::shared_ptr<UIView>& view, bool withCancel,
                                       Block block) {
    sharedView()->actionSheetWithObject(Title(view), {}, withCancel, std::move(block));
}
void TDXAlertView::actionSheetWithView(const std::shared_ptr<UIView>& view, Block block) {
    if (!view) return;
    view->setTag(kSheetTag);
    auto a = sharedView();
    a->presentView(view, std::move(block));
    a->touchDismiss_ = true;
}

void TDXAlertView::dismiss() {
    sharedView()->dismissAlert();
}
void TDXAlertView::dismissWhileComfirm(bool on) {
    sharedView()->autoDismiss_ = on;
}
void TDXAlertView::touchDismiss(bool on) {
    sharedView()->touchDismiss_ = on;
}
void TDXAlertView::autoCorner(bool on) {
    sharedView()->autoCorner_ = on;
}
void TDXAlertView::specActionSheetTitleColor(const std::optional<UIColor>& color) {
    sharedView()->specColor_ = color;
}

// --- building panels -------------------------------------------------------------------------

void TDXAlertView::showAlertWithObject(const Title& title, const std::string& content,
                                       const Titles& btnTitles,
                                       const std::shared_ptr<UIView>& inView, Block block) {
    auto& t = tdxw::theme();
    std::vector<std::string> titles =
        btnTitles ? *btnTitles : std::vector<std::string>{cancelText(), confirmText()};
    auto panel = std::make_shared<UIView>(CGRect(0, 0, 270, 0));
    double y = 22;
    if (auto* text = std::get_if<std::shared_ptr<TDXDataText>>(&title); text && *text) {
        // Drawn as its display text until the rich-text view is available here.
        std::string s = plainText(*text);
        double h = wrappedHeight(s, t.font_Title(), 226);
        auto label = std::make_shared<UILabel>(CGRect(22, 22, 226, h));
        label->setText(s);
        label->setFont(t.font_Title());
        label->setTextColor(t.color_Text());
        label->setNumberOfLines(0);
        label->setTextAlignment(NSTextAlignment::Center);
        panel->addSubview(label);
        y = h + 44;
    } else if (auto* s = std::get_if<std::string>(&title); s && !s->empty()) {
        double h = wrappedHeight(*s, t.font_Title(), 226);
        auto label = std::make_shared<UILabel>(CGRect(22, 22, 226, h));
        label->setText(*s);
        label->setFont(t.font_Title());
        label->setTextColor(t.color_Text());
        label->setNumberOfLines(0);
        label->setLineBreakMode(NSLineBreakMode::ByWordWrapping);
        label->setTextAlignment(NSTextAlignment::Center);
        label->setBackgroundColor(UIColor::clearColor());
        panel->addSubview(label);
        y = h + 44;
    } else if (auto* v = std::get_if<std::shared_ptr<UIView>>(&title); v && *v) {
        panel = *v;
        y = panel->frame().size.height;
    }
    if (!content.empty()) {
        // Measured in the title font, drawn in the content font: the room keeps long messages
        // whole.
        double h = wrappedHeight(content, t.font_Title(), 226);
        auto label = std::make_shared<UILabel>(CGRect(22, y, 226, h));
        label->setText(content);
        label->setFont(t.font_Content());
        label->setTextColor(t.color_Content());
        label->setNumberOfLines(0);
        label->setLineBreakMode(NSLineBreakMode::ByWordWrapping);
        label->setTextAlignment(NSTextAlignment::Center);
        label->setBackgroundColor(UIColor::clearColor());
        panel->addSubview(label);
        y += h + 22;
    }
    size_t n = titles.size();
    auto normal = UIImage::imageWithColor(colorWithARGBString("#ffffff"), {135, 50});
    auto pressed = UIImage::imageWithColor(UIColor::colorWithWhite(0, 0.15), {135, 50});
    for (size_t i = 0; i < n; ++i) {
        CGRect f;
        if (n == 1)
            f = CGRect(-1, y, 272, 40);
        else if (n == 2)
            f = CGRect(135.0 * double(i % 2) - double((i + 1) % 2), y, 137, 40);
        else
            f = CGRect(-1, y, 272, 40);
        auto b = std::make_shared<UIButton>(f);
        b->setBackgroundImage(normal, UIControlStateNormal);
        b->setBackgroundImage(pressed, UIControlStateHighlighted);
        b->setTitle(titles[i], UIControlStateNormal);
        b->setTitleColor(UIColor::blackColor(), UIControlStateNormal);
        b->setTitleColor(UIColor::whiteColor(), UIControlStateHighlighted);
        b->setTitleFont(t.font_Title());
        b->setBackgroundColor(UIColor::clearColor());
        b->setAccessibilityLabel(titles[i]);
        b->setTag(kButtonTagBase + int64_t(i));
        b->addAction(UIControlEventTouchUpInside, [](UIControl& c) {
            if (auto& a = instance()) a->alertBtnClicked(c);
        });
        if (n <= 2 || i == 0 || i == n - 1) {
            b->layer().borderWidth = 0.5;
            b->layer().borderColor = colorWithARGBString("#d8d9db");
        }
        panel->addSubview(b);
        if (n <= 2) {
            if (i == n - 1) y += 39;
        } else {
            y += i == n - 1 ? 39 : 40;
        }
    }
    double sw = tdxw::screenWidth(), sh = tdxw::screenHeight();
    panel->setFrame(CGRect(sw / 2 - 135, (sh - y) / 2, 270, y));
    panel->setBackgroundColor(UIColor::whiteColor());
    panel->layer().cornerRadius = 5;
    panel->setClipsToBounds(true);
    if (inView) customSuperView_ = inView;
    if (isShowing_) {
        views_.push_back(panel);
        blocks_.push_back(std::move(block));
        if (isShowInBackgound()) {
            block_ = nullptr;
            dismissAlert();
        }
        return;
    }
    showNow(panel, std::move(block));
}

void TDXAlertView::actionSheetWithObject(const Title& title, std::vector<std::string> btnTitles,
                                         bool withCancel, Block block) {
    auto& t = tdxw::theme();
    double W = tdxw::screenWidth();
    auto sheetView = std::make_shared<UIView>(CGRect(0, 0, W - 22, 0));
    sheetView->setBackgroundColor(UIColor::clearColor());
    auto header = std::make_shared<UIView>(CGRect(0, 0, W - 22, 0));
    header->setBackgroundColor(UIColor::whiteColor());
    double y = 0;
    bool headerObject = false;
    auto* text = std::get_if<std::shared_ptr<TDXDataText>>(&title);
    auto* str = std::get_if<std::string>(&title);
    auto* view = std::get_if<std::shared_ptr<UIView>>(&title);
    if (text && *text) {
        std::string s = plainText(*text);
        double h = wrappedHeight(s, t.font_Title(), W - 66);
        auto label = std::make_shared<UILabel>(CGRect(22, 22, W - 66, h));
        label->setText(s);
        label->setFont(t.font_Title());
        label->setTextColor(t.color_Title());
        label->setNumberOfLines(0);
        label->setTextAlignment(NSTextAlignment::Center);
        header->addSubview(label);
        y = h + 44;
        headerObject = true;
    } else if (str && !str->empty()) {
        double h = std::ceil(t.font_Title().lineHeight());
        auto label = std::make_shared<UILabel>(CGRect(22, 16, W - 66, h));
        label->setText(*str);
        label->setFont(t.font_Title());
        label->setTextColor(t.color_Title());
        label->setTextAlignment(NSTextAlignment::Center);
        label->setBackgroundColor(UIColor::clearColor());
        header->addSubview(label);
        y = h + 38;
        headerObject = true;
    } else {
        if (view && *view) {
            header->addSubview(*view);
            y = (*view)->frame().size.height;
            headerObject = true;
        }
        if (withCancel) btnTitles.push_back("取消");
    }
    size_t n = btnTitles.size();
    if (y > 0) {
        header->setFrame(CGRect(0, 0, W - 22, y));
        roundCorners(*header,
                     n < 2 ? UIRectCornerAllCorners : (UIRectCornerTopLeft | UIRectCornerTopRight));
        sheetView->addSubview(header);
        y += n < 2 ? 10 : 0.5;
    }
    auto pressed = UIImage::imageWithColor(UIColor::colorWithWhite(0, 0.15), {10, 10});
    for (size_t i = 0; i < n; ++i) {
        auto b = std::make_shared<UIButton>(CGRect(0, y, W - 22, 45));
        b->setBackgroundColor(UIColor::whiteColor());
        b->setTitle(btnTitles[i], UIControlStateNormal);
        b->setTitleFont(t.font_Title());
        b->setTitleColor(specColor_ ? *specColor_ : t.color_16a8ef(), UIControlStateNormal);
        b->setBackgroundImage(pressed, UIControlStateHighlighted);
        b->setAccessibilityLabel(btnTitles[i]);
        b->setTag(kButtonTagBase + int64_t(i));
        b->addAction(UIControlEventTouchUpInside, [](UIControl& c) {
            if (auto& a = instance()) a->alertBtnClicked(c);
        });
        unsigned corners = 0;
        if (n == 1 || i == n - 1)
            corners = UIRectCornerAllCorners;
        else if (i == 0 && !headerObject)
            corners = n < 3 ? UIRectCornerAllCorners : (UIRectCornerTopLeft | UIRectCornerTopRight);
        else if (i + 2 == n)
            corners = UIRectCornerBottomLeft | UIRectCornerBottomRight;
        if (corners) roundCorners(*b, corners);
        sheetView->addSubview(b);
        y += (i + 2 >= n) ? 45 + 10 : 45 + 0.5;
    }
    sheetView->setFrame(CGRect(11, bounds().size.height, W - 22, y));
    sheetView->setTag(kSheetTag);
    if (isShowing_) {
        views_.push_back(sheetView);
        blocks_.push_back(std::move(block));
        if (isShowInBackgound()) {
            block_ = nullptr;
            dismissAlert();
        }
        return;
    }
    showNow(sheetView, std::move(block));
}

std::shared_ptr<UIView> TDXAlertView::viewForAlertRemain(const std::string& message,
                                                         const std::string& remain) {
    auto& t = tdxw::theme();
    double h = wrappedHeight(message, t.font_AlertTitle(), 246);
    auto v = std::make_shared<UIView>(CGRect(0, 0, 270, h + 51));
    auto label = std::make_shared<UILabel>(CGRect(12, 12, 246, h));
    label->setText(message);
    label->setTextAlignment(NSTextAlignment::Center);
    label->setNumberOfLines(0);
    label->setFont(t.font_AlertTitle());
    label->setTextColor(t.color_Text());
    v->addSubview(label);
    auto check = std::make_shared<UIButton>(CGRect(12, 12 + h + 12, 200, 15));
    check->setImage(imageWithFileName("ic_check_blue_nor"), UIControlStateNormal);
    check->setImage(imageWithFileName("ic_check_blue_sel"), UIControlStateSelected);
    check->addAction(UIControlEventTouchUpInside,
                     [](UIControl& c) { c.setSelected(!c.isSelected()); });
    check->setTitle(remain, UIControlStateNormal);
    check->setTitleColor(t.color_Content(), UIControlStateNormal);
    check->setTitleFont(t.font_Content());
    check->contentHorizontalAlignment = UIControlContentHorizontalAlignment::Left;
    check->titleEdgeInsets = {0, 30, 0, 0};
    check->setTag(kRemainCheckTag);
    v->addSubview(check);
    return v;
}

// --- showing and the queue -------------------------------------------------------------------

void TDXAlertView::presentView(const std::shared_ptr<UIView>& view, Block block) {
    if (!view) return;
    if (isShowing_) {
        views_.push_back(view);
        blocks_.push_back(std::move(block));
        if (isShowInBackgound()) {
            block_ = nullptr;
            dismissAlert();
        }
        return;
    }
    if (view->tag() != kSheetTag) {
        view->setCenter({bounds().size.width / 2, bounds().size.height / 2});
        if (autoCorner_) {
            view->layer().cornerRadius = 5;
            view->setClipsToBounds(true);
        }
    } else {
        CGRect f = view->frame();
        view->setFrame(CGRect(f.origin.x, bounds().size.height, f.size.width, f.size.height));
    }
    showNow(view, std::move(block));
}

void TDXAlertView::showNow(const std::shared_ptr<UIView>& view, Block block) {
    isShowing_ = true;
    closing_ = false;
    observeKeyboard();
    addSubview(view);
    block_ = std::move(block);
    setBackgroundColor(UIColor::colorWithWhite(0, 0.5));
    showAnimated();
}

UIView* TDXAlertView::sheet() const {
    for (auto& v : subviews())
        if (v->tag() == kSheetTag) return v.get();
    return nullptr;
}

void TDXAlertView::showAnimated() {
    isShowing_ = true;
    UIView* s = sheet();
    if (s) {
        CGRect f = s->frame();
        s->setFrame(CGRect(f.origin.x, bounds().size.height, f.size.width, f.size.height));
    }
    setBackgroundColor(UIColor::colorWithWhite(0, 0.5));
    showAlertEx();
    if (s) {
        auto keep = s->sharedView();
        uint64_t gen = generation_;
        UIView::animate(
            0.15, 0.15, UIViewAnimationOptionCurveLinear,
            [keep] {
                CGRect f = keep->frame();
                keep->setFrame(
                    CGRect(f.origin.x, f.origin.y - f.size.height, f.size.width, f.size.height));
            },
            [gen](bool) {
                auto& a = instance();
                if (a && a->generation_ == gen) a->touchDismiss_ = true;
            });
    }
}

void TDXAlertView::showAlertEx() {
    auto self = sharedView();
    // Added again when already there, so the alert comes to the front.
    UIView* host = customSuperView_ ? customSuperView_.get() : tdxw::frontNormalWindow();
    if (host && superview() == host)
        host->bringSubviewToFront(this);
    else if (host)
        host->addSubview(self);
    UIView::animate(0.2, [self] { self->setAlpha(1); });
}

bool TDXAlertView::isShowInBackgound() const {
    if (!isShowing_) return false;
    auto windows = UIApplication::sharedApplication().windows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        UIWindow* w = *it;
        if (w->windowLevel() != UIWindowLevelNormal) continue;
        const auto& subs = w->subviews();
        bool holds =
            std::any_of(subs.begin(), subs.end(), [this](auto& v) { return v.get() == this; });
        if (holds) return subs.back().get() != this;
    }
    return false;
}

void TDXAlertView::dismissAlert() {
    // The callback of a cancel button often closes the alert as well; one close per alert, or the
    // second would take the next queued alert down with it.
    if (closing_) return;
    closing_ = true;
    auto self = sharedView();
    UIView* s = sheet();
    std::shared_ptr<UIView> keep = s ? s->sharedView() : nullptr;
    double sh = tdxw::screenHeight();
    uint64_t gen = ++generation_;
    UIView::animate(
        0.2,
        [self, keep, sh] {
            self->setAlpha(0);
            if (keep) {
                CGRect f = keep->frame();
                keep->setFrame(CGRect(f.origin.x, sh, f.size.width, f.size.height));
            }
        },
        [self, gen](bool) {
            if (self->generation_ != gen) return;
            if (self->views_.empty()) {
                self->clean();
                self->removeFromSuperview();
                return;
            }
            while (!self->subviews().empty()) self->subviews().back()->removeFromSuperview();
            self->isShowing_ = false;
            auto view = self->views_.front();
            auto block = std::move(self->blocks_.front());
            self->views_.erase(self->views_.begin());
            self->blocks_.erase(self->blocks_.begin());
            self->presentView(view, std::move(block));
        });
}

void TDXAlertView::clean() {
    autoDismiss_ = false;
    autoCorner_ = true;
    views_.clear();
    blocks_.clear();
    specColor_.reset();
    while (!subviews().empty()) subviews().back()->removeFromSuperview();
    if (customSuperView_) {
        removeFromSuperview();
        customSuperView_.reset();
    }
    isShowing_ = false;
    touchDismiss_ = false;
    closing_ = false;
    if (keyboardToken_) UIApplication::sharedApplication().removeKeyboardObserver(keyboardToken_);
    keyboardToken_ = 0;
    block_ = nullptr;
}

// --- events ----------------------------------------------------------------------------------

void TDXAlertView::alertBtnClicked(UIControl& button) {
    endEditing(true);
    auto* b = dynamic_cast<UIButton*>(&button);
    std::string title = b ? b->titleForState(UIControlStateNormal).value_or("") : std::string();
    std::string cancelKey = tdxw::localized("actCancel");
    bool isCancel = (!cancelKey.empty() && title == cancelKey) || title == "取消";
    int64_t index = button.tag() - kButtonTagBase;
    bool hasSheet = sheet() != nullptr;
    uint64_t gen = generation_;
    if (auto cb = block_) cb(index, isCancel);
    // The callback may have closed this alert and brought up the next one already.
    if (gen != generation_ || closing_) return;
    if (isCancel || autoDismiss_ || hasSheet) dismissAlert();
}

void TDXAlertView::handleTouch() {
    if (isKeybordShowing_) endEditing(true);
    if (!touchDismiss_) return;
    uint64_t gen = generation_;
    if (auto cb = block_) cb(-1, true);
    if (gen == generation_) dismissAlert();
}

void TDXAlertView::observeKeyboard() {
    if (keyboardToken_) return;
    keyboardToken_ = UIApplication::sharedApplication().addKeyboardObserver(
        [](UIKeyboardEvent e, const UIKeyboardInfo& info) {
            auto& a = instance();
            if (!a) return;
            if (e == UIKeyboardEvent::WillShow) a->keyboardChanged(true, info.frameEnd);
            if (e == UIKeyboardEvent::WillHide) a->keyboardChanged(false, info.frameEnd);
        });
}

void TDXAlertView::keyboardChanged(bool shows, const CGRect& end) {
    if (!isShowing_ || subviews().empty()) return;
    auto panel = subviews().front();
    if (shows) {
        CGRect f = panel->frame();
        double kbTop = end.origin.y;
        if (end.size.height > 100 && f.origin.y + f.size.height > kbTop) {
            UIView::animate(0.25, [panel, f, kbTop] {
                panel->setFrame(
                    CGRect(f.origin.x, kbTop - f.size.height - 5, f.size.width, f.size.height));
            });
        }
        isKeybordShowing_ = true;
    } else {
        CGPoint c{bounds().size.width / 2, bounds().size.height / 2};
        UIView::animate(0.25, [panel, c] { panel->setCenter(c); });
        isKeybordShowing_ = false;
    }
}
