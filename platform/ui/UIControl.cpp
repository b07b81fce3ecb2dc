#include "platform/ui/UIControl.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/base/date.h"
#include "platform/dispatch/clock.h"
#include "platform/dispatch/timer.h"
#include "platform/graphics/attributed_string.h"
#include "platform/graphics/context.h"
#include "platform/graphics/image.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/animation_engine.h"

namespace pf {

// ---- control

int UIControl::addAction(unsigned events, Action action) {
    int t = nextToken_++;
    actions_.push_back({t, events, std::move(action)});
    return t;
}

void UIControl::removeAction(int token) {
    std::erase_if(actions_, [&](const Entry& e) { return e.token == token; });
}

void UIControl::removeAllActions(unsigned events) {
    std::erase_if(actions_, [&](const Entry& e) { return (e.events & events) != 0; });
}

bool UIControl::hasActions(unsigned events) const {
    for (auto& e : actions_)
        if (e.events & events) return true;
    return false;
}

void UIControl::sendActionsForControlEvents(unsigned events) {
    auto keep = sharedAs<UIControl>();  // an action may remove this control
    auto list = actions_;
    for (auto& e : list)
        if (e.events & events) e.action(*this);
}

void UIControl::setEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    stateDidChange();
}

void UIControl::setSelected(bool on) {
    if (on == selected_) return;
    selected_ = on;
    stateDidChange();
}

void UIControl::setHighlighted(bool on) {
    if (on == highlighted_) return;
    highlighted_ = on;
    stateDidChange();
}

unsigned UIControl::state() const {
    unsigned s = UIControlStateNormal;
    if (highlighted_) s |= UIControlStateHighlighted;
    if (!enabled_) s |= UIControlStateDisabled;
    if (selected_) s |= UIControlStateSelected;
    return s;
}

namespace {
// How far outside its bounds a finger may go and still count as inside.
constexpr CGFloat kTouchSlop = 70;
bool insideWithSlop(const UIView& v, CGPoint p) {
    return v.bounds().insetBy(-kTouchSlop, -kTouchSlop).contains(p);
}
}  // namespace

// A disabled control passes its touches up the responder chain (a tap on a
// disabled button in a cell still selects the row).
void UIControl::touchesBegan(const UITouchSet& t, UIEvent* e) {
    if (!enabled_) return UIView::touchesBegan(t, e);
    if (t.empty()) return;
    auto keep = sharedAs<UIControl>();
    tracking_ = beginTracking(*t[0]);
    touchInside_ = true;
    setHighlighted(true);
    sendActionsForControlEvents(t[0]->tapCount > 1
                                    ? UIControlEventTouchDown | UIControlEventTouchDownRepeat
                                    : UIControlEventTouchDown);
}

void UIControl::touchesMoved(const UITouchSet& t, UIEvent* e) {
    if (!enabled_ && !tracking_) return UIView::touchesMoved(t, e);
    if (t.empty()) return;
    auto keep = sharedAs<UIControl>();
    bool inside = insideWithSlop(*this, t[0]->locationInView(this));
    touchInside_ = inside;
    setHighlighted(inside);
    if (tracking_) tracking_ = continueTracking(*t[0]);
    sendActionsForControlEvents(inside ? UIControlEventTouchDragInside
                                       : UIControlEventTouchDragOutside);
}

void UIControl::touchesEnded(const UITouchSet& t, UIEvent* e) {
    if (!enabled_ && !tracking_ && !highlighted_) return UIView::touchesEnded(t, e);
    if (t.empty()) return;
    auto keep = sharedAs<UIControl>();
    bool inside = insideWithSlop(*this, t[0]->locationInView(this));
    bool wasTracking = tracking_;
    tracking_ = false;
    touchInside_ = inside;
    setHighlighted(false);
    if (!enabled_) return;
    if (wasTracking) endTracking(*t[0]);
    sendActionsForControlEvents(inside ? UIControlEventTouchUpInside
                                       : UIControlEventTouchUpOutside);
}

void UIControl::touchesCancelled(const UITouchSet& t, UIEvent* e) {
    if (!enabled_ && !tracking_ && !highlighted_) return UIView::touchesCancelled(t, e);
    auto keep = sharedAs<UIControl>();
    bool wasTracking = tracking_;
    tracking_ = false;
    setHighlighted(false);
    if (wasTracking) cancelTracking();
    sendActionsForControlEvents(UIControlEventTouchCancel);
}

// ---- button

UIButton::UIButton(UIButtonType type) : type_(type) {}

UIButton::UIButton(const CGRect& frame, UIButtonType type) : UIButton(type) {
    setFrame(frame);
}

std::shared_ptr<UIButton> UIButton::buttonWithType(UIButtonType type) {
    return std::make_shared<UIButton>(type);
}

template <class F>
auto UIButton::lookup(F&& get) const -> decltype(get(std::declval<const StateLook&>())) {
    // The exact state's value, else normal's (a selected button being pressed shows
    // its normal look unless selected|highlighted is set, as on the phone).
    for (unsigned key : {state(), 0u}) {
        auto it = looks_.find(key);
        if (it != looks_.end())
            if (auto v = get(it->second)) return v;
    }
    return decltype(get(std::declval<const StateLook&>())){};
}

void UIButton::setTitle(const std::optional<std::string>& title, unsigned state) {
    look(state).title = title;
    refresh();
}

void UIButton::setTitleColor(const std::optional<UIColor>& color, unsigned state) {
    look(state).titleColor = color;
    refresh();
}

void UIButton::setImage(std::shared_ptr<UIImage> image, unsigned state) {
    look(state).image = std::move(image);
    refresh();
}

void UIButton::setBackgroundImage(std::shared_ptr<UIImage> image, unsigned state) {
    look(state).background = std::move(image);
    refresh();
}

void UIButton::setBackgroundColorForState(const std::optional<UIColor>& color, unsigned state) {
    look(state).backgroundColor = color;
    refresh();
}

void UIButton::setAttributedTitle(std::shared_ptr<NSAttributedString> title, unsigned state) {
    look(state).attributedTitle = std::move(title);
    refresh();
}

std::optional<std::string> UIButton::titleForState(unsigned state) const {
    auto it = looks_.find(state);
    return it == looks_.end() ? std::nullopt : it->second.title;
}

std::optional<UIColor> UIButton::titleColorForState(unsigned state) const {
    auto it = looks_.find(state);
    return it == looks_.end() ? std::nullopt : it->second.titleColor;
}

std::shared_ptr<UIImage> UIButton::imageForState(unsigned state) const {
    auto it = looks_.find(state);
    return it == looks_.end() ? nullptr : it->second.image;
}

std::shared_ptr<UIImage> UIButton::backgroundImageForState(unsigned state) const {
    auto it = looks_.find(state);
    return it == looks_.end() ? nullptr : it->second.background;
}

std::string UIButton::currentTitle() const {
    if (auto a = lookup([](const StateLook& l) { return l.attributedTitle; })) return a->string();
    return lookup([](const StateLook& l) { return l.title; }).value_or(std::string());
}

UIColor UIButton::currentTitleColor() const {
    if (auto c = lookup([](const StateLook& l) { return l.titleColor; })) {
        if (!isEnabled() && !titleColorForState(UIControlStateDisabled))
            return c->colorWithAlphaComponent(c->alpha * 0.5);
        return *c;
    }
    UIColor base = type_ == UIButtonType::System ? tintColor() : UIColor::whiteColor();
    if (!isEnabled()) return base.colorWithAlphaComponent(0.35);
    if (isHighlighted() && type_ == UIButtonType::System) return base.colorWithAlphaComponent(0.3);
    return base;
}

std::shared_ptr<UIImage> UIButton::currentImage() const {
    return lookup([](const StateLook& l) { return l.image; });
}

std::shared_ptr<UIImage> UIButton::currentBackgroundImage() const {
    return lookup([](const StateLook& l) { return l.background; });
}

void UIButton::ensureSubviews() {
    if (!title_) {
        title_ = std::make_shared<UILabel>();
        title_->setFont(UIFont::systemFontOfSize(type_ == UIButtonType::System ? 15 : 18));
        title_->setTextAlignment(NSTextAlignment::Center);
        title_->setLineBreakMode(NSLineBreakMode::ByTruncatingMiddle);
        addSubview(title_);
    }
    if (!image_) {
        image_ = std::make_shared<UIImageView>();
        image_->setContentMode(UIViewContentMode::Center);
        insertSubview(image_, 0);
    }
}

UILabel* UIButton::titleLabel() {
    ensureSubviews();
    return title_.get();
}

UIImageView* UIButton::imageView() {
    ensureSubviews();
    return image_.get();
}

UIFont UIButton::titleFont() const {
    return title_ ? title_->font()
                  : UIFont::systemFontOfSize(type_ == UIButtonType::System ? 15 : 18);
}

void UIButton::setTitleFont(const UIFont& font) {
    ensureSubviews();
    title_->setFont(font);
    setNeedsLayout();
}

void UIButton::refresh() {
    ensureSubviews();
    if (auto a = lookup([](const StateLook& l) { return l.attributedTitle; })) {
        title_->setAttributedText(a);
    } else {
        title_->setText(currentTitle());
        title_->setTextColor(currentTitleColor());
    }
    auto img = currentImage();
    image_->setImage(img);
    image_->setAlpha(img && !isEnabled() && adjustsImageWhenDisabled ? 0.5 : 1.0);
    setNeedsLayout();
    setNeedsDisplay();
}

void UIButton::stateDidChange() {
    refresh();
}

CGSize UIButton::titleSize() const {
    if (!title_ || title_->text().empty()) return {0, 0};
    return title_->sizeThatFits({0, 0});
}

// The image keeps its own size: its insets narrow the area it is aligned in, so they move it.
CGRect UIButton::imageRectForContentRect(const CGRect& content) const {
    auto img = currentImage();
    if (!img) return CGRect(content.midX(), content.midY(), 0, 0);
    const CGRect area = content.inset(imageEdgeInsets);
    CGSize is = img->size();
    CGSize ts = titleSize();
    CGFloat total = is.width + ts.width;
    CGFloat x = area.origin.x;
    switch (contentHorizontalAlignment) {
        case UIControlContentHorizontalAlignment::Left:
            break;
        case UIControlContentHorizontalAlignment::Right:
            x = area.maxX() - total;
            break;
        default:
            x = area.origin.x + (area.size.width - total) / 2;
            break;
    }
    CGFloat y = area.origin.y + (area.size.height - is.height) / 2;
    if (contentVerticalAlignment == UIControlContentVerticalAlignment::Top) y = area.origin.y;
    if (contentVerticalAlignment == UIControlContentVerticalAlignment::Bottom)
        y = area.maxY() - is.height;
    return CGRect(x, y, is.width, is.height);
}

CGRect UIButton::titleRectForContentRect(const CGRect& content) const {
    CGSize ts = titleSize();
    auto img = currentImage();
    CGFloat iw = img ? img->size().width : 0;
    CGFloat avail = std::max<CGFloat>(0, content.size.width - iw);
    CGFloat w = std::min(ts.width, avail);
    CGFloat total = iw + w;
    CGFloat x;
    switch (contentHorizontalAlignment) {
        case UIControlContentHorizontalAlignment::Left:
            x = content.origin.x + iw;
            break;
        case UIControlContentHorizontalAlignment::Right:
            x = content.maxX() - w;
            break;
        case UIControlContentHorizontalAlignment::Fill:
            x = content.origin.x + iw, w = avail;
            break;
        default:
            x = content.origin.x + (content.size.width - total) / 2 + iw;
            break;
    }
    CGFloat h = std::min(ts.height, content.size.height);
    CGFloat y = content.origin.y + (content.size.height - h) / 2;
    if (contentVerticalAlignment == UIControlContentVerticalAlignment::Top) y = content.origin.y;
    if (contentVerticalAlignment == UIControlContentVerticalAlignment::Bottom)
        y = content.maxY() - h;
    return CGRect(x, y, w, h).inset(titleEdgeInsets);
}

void UIButton::layoutSubviews() {
    ensureSubviews();
    CGRect content = bounds().inset(contentEdgeInsets);
    image_->setFrame(imageRectForContentRect(content));
    title_->setFrame(titleRectForContentRect(content));
    title_->setHidden(title_->text().empty());
}

void UIButton::drawRect(CGContext& ctx, const CGRect&) {
    CGRect b = bounds();
    if (auto c = lookup([](const StateLook& l) { return l.backgroundColor; })) {
        ctx.setFillColor(*c);
        if (layer().cornerRadius > 0)
            ctx.fillPath(UIBezierPath::bezierPathWithRoundedRect(b, layer().cornerRadius));
        else
            ctx.fillRect(b);
    }
    if (auto bg = currentBackgroundImage()) {
        ctx.drawImage(*bg, b);
        if (isHighlighted() && adjustsImageWhenHighlighted &&
            !backgroundImageForState(UIControlStateHighlighted)) {
            ctx.setFillColor(UIColor::colorWithWhite(0, 0.2));
            ctx.fillRect(b);
        }
    }
}

bool UIButton::pointInside(const CGPoint& p, UIEvent*) const {
    const UIEdgeInsets& in = touchAreaInsets;
    CGRect b = bounds();
    return CGRect(b.origin.x - in.left, b.origin.y - in.top, b.size.width + in.left + in.right,
                  b.size.height + in.top + in.bottom)
        .contains(p);
}

CGSize UIButton::sizeThatFits(const CGSize&) const {
    CGSize ts = titleSize();
    auto img = currentImage();
    CGSize is = img ? img->size() : CGSize{0, 0};
    auto bg = currentBackgroundImage();
    CGSize s{ts.width + is.width + contentEdgeInsets.left + contentEdgeInsets.right,
             std::max(ts.height, is.height) + contentEdgeInsets.top + contentEdgeInsets.bottom};
    if (bg) s = {std::max(s.width, bg->size().width), std::max(s.height, bg->size().height)};
    if (type_ == UIButtonType::System) s.height = std::max<CGFloat>(s.height, 30);
    return s;
}

// ---- switch

UISwitch::UISwitch() : UISwitch(CGRect(0, 0, 51, 31)) {}

UISwitch::UISwitch(const CGRect& frame) : UIControl(frame) {}

void UISwitch::setOn(bool on, bool) {
    if (on == on_) return;
    on_ = on;
    setNeedsDisplay();
}

void UISwitch::endTracking(const UITouch& t) {
    if (!bounds().insetBy(-20, -20).contains(t.locationInView(this))) return;
    on_ = !on_;
    setNeedsDisplay();
    sendActionsForControlEvents(UIControlEventValueChanged);
}

void UISwitch::drawRect(CGContext& ctx, const CGRect&) {
    CGRect b = bounds();
    CGFloat h = b.size.height;
    UIColor track = on_ ? onTintColor.value_or(UIColor::colorWithRGB255(76, 217, 100))
                        : UIColor::colorWithRGB255(229, 229, 234);
    if (!isEnabled()) track = track.colorWithAlphaComponent(0.5);
    ctx.setFillColor(track);
    ctx.fillPath(UIBezierPath::bezierPathWithRoundedRect(b, h / 2));
    CGFloat d = h - 4;
    CGFloat x = on_ ? b.maxX() - 2 - d : b.origin.x + 2;
    ctx.saveGState();
    ctx.setShadow({0, 1}, 2, UIColor::colorWithWhite(0, 0.3));
    ctx.setFillColor(thumbTintColor.value_or(UIColor::whiteColor()));
    ctx.fillEllipseInRect(CGRect(x, b.origin.y + 2, d, d));
    ctx.restoreGState();
}

// ---- slider

void UISlider::setValue(float v, bool) {
    v = std::clamp(v, minimumValue, std::max(minimumValue, maximumValue));
    if (v == value_) return;
    value_ = v;
    setNeedsDisplay();
}

void UISlider::trackTo(const UITouch& t) {
    CGRect b = bounds();
    CGFloat thumb = 28;
    CGFloat x = t.locationInView(this).x;
    CGFloat f = b.size.width > thumb ? (x - b.origin.x - thumb / 2) / (b.size.width - thumb) : 0;
    f = std::clamp<CGFloat>(f, 0, 1);
    float nv = minimumValue + float(f) * (maximumValue - minimumValue);
    if (nv == value_) return;
    setValue(nv);
    if (continuous) sendActionsForControlEvents(UIControlEventValueChanged);
}

bool UISlider::beginTracking(const UITouch& t) {
    trackTo(t);
    return true;
}

bool UISlider::continueTracking(const UITouch& t) {
    trackTo(t);
    return true;
}

void UISlider::endTracking(const UITouch& t) {
    trackTo(t);
    if (!continuous) sendActionsForControlEvents(UIControlEventValueChanged);
}

void UISlider::drawRect(CGContext& ctx, const CGRect&) {
    CGRect b = bounds();
    CGFloat thumb = 28;
    float range = maximumValue - minimumValue;
    CGFloat f = range > 0 ? (value_ - minimumValue) / range : 0;
    CGFloat cx = b.origin.x + thumb / 2 + f * (b.size.width - thumb);
    CGFloat cy = b.midY();
    ctx.setFillColor(maximumTrackTintColor.value_or(UIColor::colorWithRGB255(182, 182, 182)));
    ctx.fillPath(
        UIBezierPath::bezierPathWithRoundedRect(CGRect(b.origin.x, cy - 1, b.size.width, 2), 1));
    ctx.setFillColor(minimumTrackTintColor.value_or(tintColor()));
    ctx.fillPath(
        UIBezierPath::bezierPathWithRoundedRect(CGRect(b.origin.x, cy - 1, cx - b.origin.x, 2), 1));
    CGRect tr(cx - thumb / 2, cy - thumb / 2, thumb, thumb);
    if (thumbImage) {
        ctx.drawImage(*thumbImage,
                      contentModeRect(UIViewContentMode::Center, thumbImage->size(), tr));
        return;
    }
    ctx.saveGState();
    ctx.setShadow({0, 1}, 2, UIColor::colorWithWhite(0, 0.3));
    ctx.setFillColor(UIColor::whiteColor());
    ctx.fillEllipseInRect(tr);
    ctx.restoreGState();
}

// ---- progress

void UIProgressView::setProgress(float p, bool animated) {
    progress_ = std::clamp(p, 0.0f, 1.0f);
    setNeedsDisplay();
}

void UIProgressView::drawRect(CGContext& ctx, const CGRect&) {
    CGRect b = bounds();
    ctx.setFillColor(trackTintColor.value_or(UIColor::colorWithRGB255(182, 182, 182)));
    ctx.fillRect(b);
    ctx.setFillColor(progressTintColor.value_or(tintColor()));
    ctx.fillRect(CGRect(b.origin.x, b.origin.y, b.size.width * progress_, b.size.height));
}

// ---- page control

void UIPageControl::setNumberOfPages(int64_t n) {
    pages_ = std::max<int64_t>(0, n);
    current_ = std::clamp<int64_t>(current_, 0, std::max<int64_t>(0, pages_ - 1));
    setNeedsDisplay();
}

void UIPageControl::setCurrentPage(int64_t p) {
    current_ = std::clamp<int64_t>(p, 0, std::max<int64_t>(0, pages_ - 1));
    setNeedsDisplay();
}

void UIPageControl::endTracking(const UITouch& t) {
    // A tap on either side of the current dot moves one page that way.
    if (pages_ <= 1) return;
    CGFloat x = t.locationInView(this).x;
    CGFloat w = pages_ * 16.0;
    CGFloat start = bounds().midX() - w / 2;
    CGFloat cur = start + current_ * 16.0 + 8;
    int64_t np = x < cur ? current_ - 1 : current_ + 1;
    if (np < 0 || np >= pages_) return;
    current_ = np;
    setNeedsDisplay();
    sendActionsForControlEvents(UIControlEventValueChanged);
}

void UIPageControl::drawRect(CGContext& ctx, const CGRect&) {
    if (pages_ == 0 || (hidesForSinglePage && pages_ == 1)) return;
    CGRect b = bounds();
    CGFloat start = b.midX() - pages_ * 16.0 / 2;
    for (int64_t i = 0; i < pages_; ++i) {
        ctx.setFillColor(i == current_
                             ? currentPageIndicatorTintColor.value_or(UIColor::whiteColor())
                             : pageIndicatorTintColor.value_or(UIColor::colorWithWhite(1, 0.35)));
        ctx.fillEllipseInRect(CGRect(start + i * 16.0 + 4.5, b.midY() - 3.5, 7, 7));
    }
}

// ---- activity indicator

UIActivityIndicatorView::UIActivityIndicatorView(UIActivityIndicatorViewStyle style)
    : style_(style) {
    CGFloat s = style == UIActivityIndicatorViewStyle::WhiteLarge ? 37 : 20;
    setFrame(CGRect(0, 0, s, s));
    setUserInteractionEnabled(false);
    setHidden(true);
}

void UIActivityIndicatorView::startAnimating() {
    if (animating_) return;
    animating_ = true;
    setHidden(false);
    auto spin = CABasicAnimation::animationWithKeyPath("transform.rotation.z");
    spin->fromValue = 0.0;
    spin->toValue = 2 * M_PI;
    spin->duration = 1.0;
    spin->repeatCount = HUGE_VAL;
    layer().addAnimation(spin, "spin");
}

void UIActivityIndicatorView::stopAnimating() {
    if (!animating_) return;
    animating_ = false;
    layer().removeAnimation("spin");
    if (hidesWhenStopped) setHidden(true);
}

void UIActivityIndicatorView::drawRect(CGContext& ctx, const CGRect&) {
    CGRect b = bounds();
    UIColor c =
        color.value_or(style_ == UIActivityIndicatorViewStyle::Gray ? UIColor::grayColor()
                                                                    : UIColor::whiteColor());
    CGFloat r = std::min(b.size.width, b.size.height) / 2;
    CGPoint center = b.center();
    ctx.setLineCap(CGLineCap::Round);
    ctx.setLineWidth(std::max<CGFloat>(2, r / 5));
    for (int i = 0; i < 12; ++i) {
        double a = i * M_PI / 6;
        ctx.setStrokeColor(c.colorWithAlphaComponent(c.alpha * (0.25 + 0.75 * i / 11.0)));
        ctx.strokeLineSegments(
            {{center.x + std::cos(a) * r * 0.5, center.y + std::sin(a) * r * 0.5},
             {center.x + std::cos(a) * r * 0.95, center.y + std::sin(a) * r * 0.95}});
    }
}

}  // namespace pf

// ---- date picker

namespace pf {

namespace {
int daysInMonth(int y, int m) {
    static const int d[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0)) return 29;
    return d[std::clamp(m, 1, 12) - 1];
}
}  // namespace

UIDatePicker::UIDatePicker() : UIDatePicker(CGRect(0, 0, 320, 216)) {}

UIDatePicker::UIDatePicker(const CGRect& frame) : UIControl(frame) {
    date_ = clampDate(std::floor(toSeconds(wallNow().time_since_epoch())));
}

void UIDatePicker::setDatePickerMode(UIDatePickerMode m) {
    mode_ = m;
    setNeedsDisplay();
}

UIDatePicker::Fields UIDatePicker::fields(double s) const {
    Fields f{1970, 1, 1, 0, 0};
    std::string t = formatDate(s, "yyyy M d H m");
    std::sscanf(t.c_str(), "%d %d %d %d %d", &f.year, &f.month, &f.day, &f.hour, &f.minute);
    return f;
}

std::optional<double> UIDatePicker::compose(Fields f) const {
    f.day = std::min(f.day, daysInMonth(f.year, f.month));
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d", f.year, f.month, f.day, f.hour,
                  f.minute);
    return parseDate(buf, "yyyy-MM-dd HH:mm");
}

double UIDatePicker::clampDate(double d) const {
    if (minuteInterval > 1) {
        Fields f = fields(d);
        f.minute -= f.minute % minuteInterval;
        if (auto v = compose(f)) d = *v;
    }
    if (minimumDate && d < *minimumDate) d = *minimumDate;
    if (maximumDate && d > *maximumDate) d = *maximumDate;
    return d;
}

void UIDatePicker::setDate(double seconds, bool) {
    date_ = clampDate(seconds);
    setNeedsDisplay();
}

std::vector<char> UIDatePicker::columns() const {
    switch (mode_) {
        case UIDatePickerMode::Date:
            return {'y', 'M', 'd'};
        case UIDatePickerMode::Time:
            return {'H', 'm'};
        case UIDatePickerMode::DateAndTime:
            return {'y', 'M', 'd', 'H', 'm'};
    }
    return {};
}

std::string UIDatePicker::textFor(char c, const Fields& f, int off) const {
    auto wrap = [](int v, int lo, int n) { return lo + ((v - lo) % n + n) % n; };
    char buf[32];
    switch (c) {
        case 'y':
            std::snprintf(buf, sizeof buf, "%d年", f.year + off);
            break;
        case 'M':
            std::snprintf(buf, sizeof buf, "%d月", wrap(f.month + off, 1, 12));
            break;
        case 'd':
            std::snprintf(buf, sizeof buf, "%d日",
                          wrap(f.day + off, 1, daysInMonth(f.year, f.month)));
            break;
        case 'H':
            std::snprintf(buf, sizeof buf, "%02d", wrap(f.hour + off, 0, 24));
            break;
        default: {
            int step = std::max(1, minuteInterval);
            std::snprintf(buf, sizeof buf, "%02d", wrap(f.minute + off * step, 0, 60));
            break;
        }
    }
    return buf;
}

std::vector<std::string> UIDatePicker::selectedTexts() const {
    Fields f = fields(date_);
    std::vector<std::string> out;
    for (char c : columns()) out.push_back(textFor(c, f, 0));
    return out;
}

std::string UIDatePicker::accessibilityText() const {
    std::string s;
    for (auto& t : selectedTexts()) s += (s.empty() ? "" : " ") + t;
    return s;
}

void UIDatePicker::moveColumn(size_t column, int rows) {
    auto cols = columns();
    if (column >= cols.size() || rows == 0) return;
    Fields f = fields(date_);
    auto wrap = [](int v, int lo, int n) { return lo + ((v - lo) % n + n) % n; };
    switch (cols[column]) {
        case 'y':
            f.year += rows;
            break;
        case 'M':
            f.month = wrap(f.month + rows, 1, 12);
            break;
        case 'd':
            f.day = wrap(f.day + rows, 1, daysInMonth(f.year, f.month));
            break;
        case 'H':
            f.hour = wrap(f.hour + rows, 0, 24);
            break;
        default:
            f.minute = wrap(f.minute + rows * std::max(1, minuteInterval), 0, 60);
            break;
    }
    auto v = compose(f);
    if (!v) return;
    double nd = clampDate(*v);
    if (nd == date_) return;
    date_ = nd;
    setNeedsDisplay();
    sendActionsForControlEvents(UIControlEventValueChanged);
}

size_t UIDatePicker::columnAt(CGFloat x) const {
    size_t n = columns().size();
    CGFloat w = bounds().size.width / std::max<size_t>(1, n);
    return std::min(n - 1, size_t(std::max<CGFloat>(0, x) / std::max<CGFloat>(1, w)));
}

void UIDatePicker::touchesBegan(const UITouchSet& t, UIEvent*) {
    if (t.empty()) return;
    CGPoint p = t[0]->locationInView(this);
    touchColumn_ = columnAt(p.x);
    startY_ = p.y;
    dragOffset_ = 0;
}

void UIDatePicker::touchesMoved(const UITouchSet& t, UIEvent*) {
    if (t.empty()) return;
    dragOffset_ = t[0]->locationInView(this).y - startY_;
    setNeedsDisplay();
}

void UIDatePicker::touchesEnded(const UITouchSet& t, UIEvent*) {
    if (t.empty()) return;
    CGFloat y = t[0]->locationInView(this).y;
    int rows = std::fabs(y - startY_) < 6
                   ? int(std::floor((y - bounds().midY()) / kRowHeight + 0.5))
                   : -int(std::lround(dragOffset_ / kRowHeight));
    dragOffset_ = 0;
    setNeedsDisplay();
    moveColumn(touchColumn_, rows);
}

void UIDatePicker::drawRect(CGContext& ctx, const CGRect&) {
    CGRect b = bounds();
    CGFloat mid = b.midY();
    ctx.setFillColor(UIColor::colorWithWhite(0.8));
    ctx.fillRect(CGRect(b.origin.x, mid - kRowHeight / 2, b.size.width, 0.5));
    ctx.fillRect(CGRect(b.origin.x, mid + kRowHeight / 2, b.size.width, 0.5));
    auto cols = columns();
    Fields f = fields(date_);
    CGFloat w = b.size.width / cols.size();
    UIFont font = UIFont::systemFontOfSize(20);
    int span = int(b.size.height / kRowHeight / 2) + 1;
    for (size_t c = 0; c < cols.size(); ++c) {
        CGFloat shift = c == touchColumn_ ? dragOffset_ : 0;
        for (int off = -span; off <= span; ++off) {
            std::string s = textFor(cols[c], f, off);
            CGSize ts = sizeWithFont(s, font);
            CGFloat y = mid + off * kRowHeight + shift;
            CGFloat dist = std::fabs(y - mid) / std::max<CGFloat>(1, b.size.height / 2);
            ctx.drawText(s, font, UIColor::colorWithWhite(0, std::clamp(1.0 - dist, 0.15, 1.0)),
                         {b.origin.x + c * w + (w - ts.width) / 2, y - ts.height / 2});
        }
    }
}

}  // namespace pf
