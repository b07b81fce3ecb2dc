#include "client/widgets/TDXTableViewCell.h"

#include <algorithm>
#include <cmath>

#include "client/core/TDXDataText.h"
#include "client/foundation/TDXButtonStyle.h"
#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXViewBinding.h"
#include "client/foundation/TDXViewExt.h"
#include "client/widgets/TDXWidgetSupport.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

namespace {

double bySize(double small, double large) {
    return tdxw::isLargeScreen() ? large : small;
}

void setFrameIfChanged(pf::UIView& v, const pf::CGRect& r) {
    if (v.frame() != r) v.setFrame(r);
}

}  // namespace

// ---- TDXTableViewCell ----

TDXTableViewCell::TDXTableViewCell(pf::UITableViewCellStyle style, std::string reuseIdentifier)
    : pf::UITableViewCell(style, std::move(reuseIdentifier)) {
    selectionStyle = pf::UITableViewCellSelectionStyle::Default;
    contentView()->setFrame(bounds());
}

double TDXTableViewCell::getCellHeight() {
    return bySize(43, 46);
}
double TDXTableViewCell::getCellWidth() {
    return tdxw::screenWidth();
}

void TDXTableViewCell::boundsSizeDidChange(const pf::CGSize& oldSize) {
    pf::UITableViewCell::boundsSizeDidChange(oldSize);
    contentView()->setFrame(bounds());
}

// ---- TDXSwipeTableCell ----

namespace {

// Only a sideways pan swipes a row; an upward or downward one belongs to the table.
class SidewaysPan : public pf::UIPanGestureRecognizer {
public:
    using pf::UIPanGestureRecognizer::UIPanGestureRecognizer;

protected:
    bool acceptsStart(pf::CGPoint, pf::CGPoint delta) const override {
        return std::abs(delta.x) > std::abs(delta.y);
    }
};

}  // namespace

std::shared_ptr<pf::UIButton> TDXSwipeTableCell::buttonWithTitle(
    const std::string& title, std::shared_ptr<pf::UIImage> icon,
    const std::optional<pf::UIColor>& color, double width) {
    auto& t = tdxw::theme();
    auto b = std::make_shared<pf::UIButton>(pf::CGRect(0, 0, width > 0 ? width : kButtonWidth, 0));
    if (!title.empty()) {
        b->setTitle(title, pf::UIControlStateNormal);
        b->setTitleColor(pf::UIColor::whiteColor(), pf::UIControlStateNormal);
        b->setTitleFont(t.font_15());
    }
    if (icon) {
        pf::CGSize s = icon->size();
        b->setImage(std::move(icon), pf::UIControlStateNormal);
        if (!title.empty()) {
            // Icon above the title.
            b->imageEdgeInsets = {-20, 0, 0, 0};
            b->titleEdgeInsets = {s.height + 4, -s.width, 0, 0};
        }
    }
    b->setBackgroundColor(color);
    return b;
}

void TDXSwipeTableCell::setRightButtons(std::vector<std::shared_ptr<pf::UIButton>> buttons) {
    for (auto& b : buttons_) b->removeFromSuperview();
    buttons_ = std::move(buttons);
    std::weak_ptr<TDXSwipeTableCell> weak = sharedAs<TDXSwipeTableCell>();
    for (size_t i = 0; i < buttons_.size(); ++i) {
        auto& b = buttons_[i];
        if (b->frame().size.width <= 0) b->setFrame({0, 0, kButtonWidth, 0});
        b->addAction(pf::UIControlEventTouchUpInside, [weak, i](pf::UIControl&) {
            if (auto self = weak.lock()) self->buttonTapped(i);
        });
        insertSubviewBelow(b, contentView());
    }
    if (!pan_ && !buttons_.empty()) {
        pan_ = std::make_shared<SidewaysPan>([weak](pf::UIGestureRecognizer& g) {
            if (auto self = weak.lock()) self->panned(g);
        });
        addGestureRecognizer(pan_);
        // While open, a tap on the row's content closes it instead of choosing the row.
        closeTap_ = std::make_shared<pf::UITapGestureRecognizer>([weak](pf::UIGestureRecognizer&) {
            if (auto self = weak.lock()) self->setSwipeOpen(false);
        });
        closeTap_->setEnabled(false);
        contentView()->addGestureRecognizer(closeTap_);
    }
    open_ = false;
    if (closeTap_) closeTap_->setEnabled(false);
    place(0);
}

void TDXSwipeTableCell::buttonTapped(size_t index) {
    bool close = true;
    if (auto d = delegate.lock())
        close = d->swipeTableCellTappedButton(*this, int64_t(index),
                                              TDXSwipeTableCellDelegate::RightToLeft);
    if (close) setSwipeOpen(false);
}

void TDXSwipeTableCell::closeOtherRows() {
    auto* list = superview();
    if (!list) return;
    for (auto& v : list->subviews())
        if (auto* row = dynamic_cast<TDXSwipeTableCell*>(v.get()); row && row != this)
            if (row->isSwipeOpen()) row->setSwipeOpen(false);
}

double TDXSwipeTableCell::revealWidth() const {
    double w = 0;
    for (auto& b : buttons_) w += b->frame().size.width;
    return w;
}

void TDXSwipeTableCell::place(double offset) {
    pf::CGRect b = bounds();
    contentView()->setFrame({-offset, 0, b.size.width, b.size.height});
    double x = b.size.width;
    for (auto& button : buttons_) {
        double w = button->frame().size.width;
        x -= w;
        button->setFrame({x, 0, w, b.size.height});
    }
}

void TDXSwipeTableCell::setSwipeOpen(bool open, bool animated) {
    if (buttons_.empty()) open = false;
    auto d = delegate.lock();
    if (open && !open_ && d &&
        !d->swipeTableCellCanSwipe(*this, TDXSwipeTableCellDelegate::RightToLeft))
        open = false;
    bool changed = open != open_;
    open_ = open;
    if (closeTap_) closeTap_->setEnabled(open);
    if (open && changed) closeOtherRows();
    if (changed && d) d->swipeTableCellDidChangeState(*this, open);
    double offset = open ? revealWidth() : 0;
    if (!animated) return place(offset);
    std::weak_ptr<TDXSwipeTableCell> weak = sharedAs<TDXSwipeTableCell>();
    pf::UIView::animate(0.2, [weak, offset] {
        if (auto self = weak.lock()) self->place(offset);
    });
}

void TDXSwipeTableCell::panned(pf::UIGestureRecognizer& g) {
    auto& pan = static_cast<pf::UIPanGestureRecognizer&>(g);
    double reveal = revealWidth();
    double dx = pan.translationInView(this).x;
    if (g.state() == pf::UIGestureRecognizerState::Began) {
        auto d = delegate.lock();
        // A closed row the delegate keeps shut does not follow the finger.
        if (!open_ && d &&
            !d->swipeTableCellCanSwipe(*this, TDXSwipeTableCellDelegate::RightToLeft))
            reveal = 0;
        panLimit_ = reveal;
    }
    reveal = std::min(reveal, panLimit_);
    switch (g.state()) {
        case pf::UIGestureRecognizerState::Began:
            panStart_ = open_ ? reveal : 0;
            break;
        case pf::UIGestureRecognizerState::Changed:
            place(std::clamp(panStart_ - dx, 0.0, reveal));
            break;
        case pf::UIGestureRecognizerState::Ended:
        case pf::UIGestureRecognizerState::Cancelled: {
            // A quick flick decides by its direction, a slow drag by the nearer side.
            double vx = pan.velocityInView(this).x;
            setSwipeOpen(reveal > 0 && (std::abs(vx) > 500 ? vx < 0
                                                           : std::clamp(panStart_ - dx, 0.0,
                                                                        reveal) > reveal / 2));
            break;
        }
        default:
            break;
    }
}

void TDXSwipeTableCell::prepareForReuse() {
    TDXTableViewCell::prepareForReuse();
    setSwipeOpen(false, false);
}

void TDXSwipeTableCell::boundsSizeDidChange(const pf::CGSize& oldSize) {
    TDXTableViewCell::boundsSizeDidChange(oldSize);
    place(open_ ? revealWidth() : 0);
}

// ---- heights ----

double TDXTableViewCellOne::getCellHeight() {
    return bySize(50, 53);
}
double TDXTableViewCellOneSmall::getCellHeight() {
    return bySize(43, 46);
}
double TDXTableViewCellTwo::getCellHeight() {
    return bySize(65, 68);
}
double TDXTableViewCellThree::getCellHeight() {
    return bySize(80, 83);
}

// ---- TDXTableViewCellOne ----

void TDXTableViewCellOne::setup() {
    TDXTableViewCellBase::setup();
    hideTop_ = true;
    hideBottom_ = false;
    hideLeftIcon_ = false;
    hideOprBorder_ = true;
    align_V_LeftIcon = 1;
    align_V_Txt = 1;
    imgVIcon();
    layerBottomLine();
}

void TDXTableViewCellOne::willMoveToSuperview(pf::UIView* newSuperview) {
    txtVTitle();
    TDXTableViewCellBase::willMoveToSuperview(newSuperview);
}

void TDXTableViewCellTwo::willMoveToSuperview(pf::UIView* newSuperview) {
    txtVSecond();
    TDXTableViewCellOne::willMoveToSuperview(newSuperview);
}

void TDXTableViewCellThree::willMoveToSuperview(pf::UIView* newSuperview) {
    txtVThird();
    TDXTableViewCellTwo::willMoveToSuperview(newSuperview);
}

double TDXTableViewCellOne::txtWidthDefault() const {
    double w = widthCell_ > 0 ? widthCell_ : getCellWidth();
    return w - 36 - bySize(40, 43) - 55 - 5;
}

std::string TDXTableViewCellOne::placeholder(const char* text) const {
    // Placeholders help while building screens; release builds start empty.
    return tdxw::theme().runingMode() == 0 ? std::string(text) : std::string();
}

std::shared_ptr<pf::UIImageView> TDXTableViewCellOne::imgVIcon() {
    if (auto v = icon_.lock()) return v;
    auto v = std::make_shared<pf::UIImageView>(imageWithFileName("ic_default_player"));
    v->setContentMode(pf::UIViewContentMode::ScaleAspectFit);
    v->setUserInteractionEnabled(true);
    std::weak_ptr<TDXTableViewCellOne> weak = sharedAs<TDXTableViewCellOne>();
    v->addGestureRecognizer(
        std::make_shared<pf::UITapGestureRecognizer>([weak](pf::UIGestureRecognizer&) {
            if (auto self = weak.lock()) self->handleElementClicked(kElementItem);
        }));
    contentView()->addSubview(v);
    icon_ = v;
    setNeedsLayout();
    return v;
}

std::shared_ptr<pf::UILabel> TDXTableViewCellOne::labLeft() {
    if (auto v = labLeft_.lock()) return v;
    auto v = std::make_shared<pf::UILabel>();
    v->setFont(tdxw::theme().font_15());
    v->setTextColor(tdxw::theme().color_333333());
    v->setTextAlignment(pf::NSTextAlignment::Center);
    v->setText(placeholder("？？"));
    contentView()->addSubview(v);
    labLeft_ = v;
    setNeedsLayout();
    return v;
}

std::shared_ptr<TDXRichTextView> TDXTableViewCellOne::makeLine(const std::string& text,
                                                               const pf::UIFont& font,
                                                               const pf::UIColor& color) {
    auto target =
        std::static_pointer_cast<TDXRichTextViewDelegate>(sharedAs<TDXTableViewCellOne>());
    auto v = TDXRichTextView::initWithTDXDataText(TDXDataText::initWithText(text), target,
                                                  {0, 0, txtWidthDefault(), lineHeightUsed(font)});
    v->font = font;
    v->textColor = color;
    contentView()->addSubview(v);
    return v;
}

std::shared_ptr<TDXRichTextView> TDXTableViewCellOne::txtVTitle() {
    if (auto v = title_.lock()) return v;
    auto v = makeLine(placeholder("标题"), tdxw::theme().font_Title(), tdxw::theme().color_Title());
    title_ = v;
    layoutSubviews();
    return v;
}

std::shared_ptr<TDXRichTextView> TDXTableViewCellOne::txtVSecond() {
    if (auto v = second_.lock()) return v;
    auto v =
        makeLine(placeholder("第一行"), tdxw::theme().font_Content(), tdxw::theme().color_999999());
    second_ = v;
    layoutSubviews();
    return v;
}

std::shared_ptr<TDXRichTextView> TDXTableViewCellOne::txtVThird() {
    if (auto v = third_.lock()) return v;
    auto v =
        makeLine(placeholder("第二行"), tdxw::theme().font_Content(), tdxw::theme().color_999999());
    third_ = v;
    layoutSubviews();
    return v;
}

std::shared_ptr<pf::UIButton> TDXTableViewCellOne::btnRight() {
    if (auto v = btnRight_.lock()) return v;
    auto v = std::make_shared<pf::UIButton>();
    v->setImage(imageWithFileName("ic_cell_arrow_right"), pf::UIControlStateNormal);
    v->setTitleFont(tdxw::theme().font_11());
    v->setTitleColor(tdxw::theme().color_ffffff(), pf::UIControlStateNormal);
    // The arrow only decorates: selecting the row belongs to the table.
    v->setUserInteractionEnabled(false);
    contentView()->addSubview(v);
    btnRight_ = v;
    setNeedsLayout();
    return v;
}

std::shared_ptr<pf::UIButton> TDXTableViewCellOne::btnRightOpr() {
    if (auto v = btnOpr_.lock()) return v;
    auto v = std::make_shared<pf::UIButton>(pf::CGRect(0, 0, 55, 22));
    v->setTitleFont(tdxw::theme().font_11());
    v->setTitleColor(tdxw::theme().color_ffffff(), pf::UIControlStateNormal);
    v->addTarget(sharedAs<TDXTableViewCellOne>(), &TDXTableViewCellOne::btnClicked,
                 pf::UIControlEventTouchUpInside);
    contentView()->addSubview(v);
    btnOpr_ = v;
    setNeedsLayout();
    return v;
}

std::shared_ptr<pf::UILabel> TDXTableViewCellOne::labRightDesc() {
    if (auto v = labDesc_.lock()) return v;
    auto v = std::make_shared<pf::UILabel>();
    v->setFont(tdxw::theme().font_13());
    v->setTextColor(tdxw::theme().color_999999());
    v->setTextAlignment(pf::NSTextAlignment::Right);
    v->setNumberOfLines(2);
    v->setText(placeholder("右边文本"));
    contentView()->addSubview(v);
    labDesc_ = v;
    setNeedsLayout();
    return v;
}

std::shared_ptr<pf::UIImageView> TDXTableViewCellOne::imgVRight() {
    if (auto v = imgRight_.lock()) return v;
    auto v = std::make_shared<pf::UIImageView>(imageWithFileName("ic_default_player"));
    v->setContentMode(pf::UIViewContentMode::ScaleAspectFit);
    contentView()->addSubview(v);
    imgRight_ = v;
    setNeedsLayout();
    return v;
}

std::shared_ptr<pf::UISwitch> TDXTableViewCellOne::switchView() {
    if (auto v = switch_.lock()) return v;
    auto v = std::make_shared<pf::UISwitch>();
    v->setFrame({0, 0, 50, 30});
    v->addTarget(sharedAs<TDXTableViewCellOne>(), &TDXTableViewCellOne::btnClicked,
                 pf::UIControlEventValueChanged);
    contentView()->addSubview(v);
    switch_ = v;
    setNeedsLayout();
    return v;
}

std::shared_ptr<pf::CALayer> TDXTableViewCellOne::layerTopLine() {
    if (auto l = topLine_.lock()) return l;
    auto l = lineWithFrame(pf::CGRect());
    layer().addSublayer(l);
    topLine_ = l;
    setNeedsLayout();
    return l;
}

std::shared_ptr<pf::CALayer> TDXTableViewCellOne::layerBottomLine() {
    if (auto l = bottomLine_.lock()) return l;
    auto l = lineWithFrame(pf::CGRect());
    layer().addSublayer(l);
    bottomLine_ = l;
    setNeedsLayout();
    return l;
}

void TDXTableViewCellOne::setHideTopSeparate(bool on) {
    hideTop_ = on;
    layerTopLine();
    setNeedsLayout();
}

void TDXTableViewCellOne::handleElementClicked(const std::string& identifier) {
    if (identifier != kElementItem) return;
    auto icon = icon_.lock();
    auto text = icon ? imageDataText(*icon) : nullptr;
    if (!text || text->dataCode() == 0) return;
    if (auto d = delegateCell.lock()) d->cellElementClicked(*this);
}

void TDXTableViewCellOne::btnClicked(pf::UIControl&) {
    if (auto d = delegateCell.lock()) d->cellItemOperation(*this);
}

void TDXTableViewCellOne::placeLine(TDXRichTextView& line, const pf::CGRect& frame) {
    setFrameIfChanged(line, frame);
    const TDXText& text = line.originalMsgText();
    if (!text) return;
    pf::CGRect drawn(text->original.x, text->original.y, text->widthSupport(), text->heightSupport);
    if (drawn == frame) return;
    // Only a moved or resized line is laid out again.
    text->setRFrame(frame.origin.x, frame.origin.y, frame.size.width, frame.size.height);
    line.setRFrame(frame);
    text->clearLayout();
    line.redrawViewWithTDXDataText(text);
}

void TDXTableViewCellOne::placeSeparator(pf::CALayer& line, double inset, double y, double width,
                                         bool hidden) {
    double t = tdxw::theme().height_Separate();
    pf::CGRect r = separateCenter_ ? pf::CGRect(inset / 2, y, width - inset, t)
                                   : pf::CGRect(inset, y, width - inset, t);
    if (line.frame != r) line.frame = r;
    line.hidden = hidden;
    if (colorSeparate_) line.backgroundColor = colorSeparate_;
}

void TDXTableViewCellOne::layoutSubviews() {
    const double p = paddingH_ > 0 ? paddingH_ : 12;
    const double W = widthCell_ > 0 ? widthCell_ : getCellWidth();
    const double h = heightCell_ > 0 ? heightCell_ : cellHeight();
    // The square sides default by the fixed small row height, not the class height.
    const double square = h == bySize(43, 46) ? bySize(22, 25) : bySize(40, 43);
    double L = p, R = p;

    if (auto lab = labLeft_.lock()) {
        double wl = widthLeftLab > 0 ? widthLeftLab : 40;
        double f = lineHeightUsed(lab->font());
        setFrameIfChanged(*lab, {p, (h - f) / 2, wl, f});
        L = p + wl + 5;
    }
    if (auto icon = icon_.lock(); icon && !icon->isHidden()) {
        double s = widthLeftIcon_ > 0 ? widthLeftIcon_ : square;
        double x = L + (offsetX_LeftIcon > 0 ? offsetX_LeftIcon : 0);
        double y = offsetY_LeftIcon > 0    ? offsetY_LeftIcon
                   : align_V_LeftIcon == 1 ? (h - s) / 2
                                           : 12;
        setFrameIfChanged(*icon, {x, y, s, s});
        L = x;
        if (!hideLeftIcon_) L += s + 12;
        icon->setHidden(hideLeftIcon_);
    }
    if (auto arrow = btnRight_.lock(); arrow && !arrow->isHidden()) {
        double a = widthRightBtn_ > 0 ? widthRightBtn_ : 15;
        setFrameIfChanged(*arrow, {W - R - a, (h - a) / 2, a, a});
        R += a + 5;
    }
    // One accessory on the right, the first that exists.
    if (auto sw = switch_.lock()) {
        pf::CGRect f = sw->frame();
        f.origin = {W - R - 50, (h - 30) / 2};
        setFrameIfChanged(*sw, f);
        R += 55;
    } else if (auto desc = labDesc_.lock()) {
        double wd = widthRightLabDesc_ > 0 ? widthRightLabDesc_ : 60;
        double height = lineHeightUsed(desc->font()) * desc->numberOfLines();
        double y = offsetYRightLabDesc_ > 0 ? offsetYRightLabDesc_ : (h - height) / 2;
        setFrameIfChanged(*desc, {W - R - wd, y, wd, height});
        R += wd + 5;
    } else if (auto opr = btnOpr_.lock()) {
        double wo = widthRightOprBtn_ > 0 ? widthRightOprBtn_ : 55;
        setFrameIfChanged(*opr, {W - R - wo, (h - 22) / 2, wo, 22});
        R += wo + 5;
        pf::UIColor bg = colorRightOpr_ ? *colorRightOpr_ : tdxw::theme().color_16a8ef();
        if (hideOprBorder_)
            customStyleWithColor(*opr, bg, 3);
        else
            customStyleWithColor(*opr, bg, 3, tdxw::theme().height_Separate(),
                                 colorRightOprBorder_);
    } else if (auto img = imgRight_.lock()) {
        double r = widthRightImage > 0 ? widthRightImage : square;
        setFrameIfChanged(*img, {W - R - r, (h - r) / 2, r, r});
        R += r + 5;
    }

    auto title = title_.lock();
    if (title && !title->isHidden()) {
        const double H = cellHeight();
        const double g = h >= H ? 5 : 5 - (H - h) / 4;
        auto second = second_.lock();
        auto third = third_.lock();
        auto lineH = [](const TDXRichTextView& v) { return v.heightSupport(); };
        double th = lineH(*title);
        double y = 12;
        if (align_V_Txt == 1) {
            // Existence alone counts: a hidden line still takes its share of the centring.
            double block = th;
            if (second) block += g + lineH(*second);
            if (second && third) block += g + lineH(*third);
            y = (h - block) / 2;
        }
        const double w = W - L - R;
        placeLine(*title, {L, y, w, th});
        if (second && !second->isHidden()) {
            placeLine(*second, {L, title->frame().maxY() + g, w, lineH(*second)});
            if (third && !third->isHidden())
                placeLine(*third, {L, second->frame().maxY() + g, w, lineH(*third)});
        }
    }

    if (auto bottom = bottomLine_.lock()) {
        double b = separateBottomX_ > 0 ? separateBottomX_ : L;
        placeSeparator(*bottom, b, h - tdxw::theme().height_Separate(), W, hideBottom_);
    }
    if (auto top = topLine_.lock())
        placeSeparator(*top, std::max(separateTopX_, 0.0), 0, W, hideTop_);
}
