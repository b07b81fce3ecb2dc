#include "client/messages/chat/TDXVChatRow.h"

#include <algorithm>
#include <cmath>

#include "client/foundation/TDXDate.h"
#include "client/foundation/TDXThemeConfig.h"
#include "platform/graphics/bezier_path.h"
#include "platform/graphics/context.h"
#include "platform/ui/UIGestureRecognizer.h"

// Layout of the plain row, in points.
struct TDXVChatRow::Metrics {
    static constexpr double kTimeH = 24;
    static constexpr double kPadV = 8;
    static constexpr double kPadText = 10;
    static constexpr double kSide = 12;
    static constexpr double kStatusW = 22;
    static constexpr double kMinBubbleH = 38;
    static double maxTextWidth(double width) { return width * 0.66; }
};

namespace {

pf::UIFont rowFont() {
    return TDXThemeConfig::sharedInstance().font_Content();
}

// One label measures every row; rows are measured on the main queue only.
pf::UILabel& measureLabel() {
    static pf::UILabel label;
    static bool made = false;
    if (!made) {
        label.setNumberOfLines(0);
        made = true;
    }
    return label;
}

}  // namespace

TDXVChatRow::TDXVChatRow(const std::shared_ptr<TDXVChatRowDelegate>& target)
    : pf::UITableViewCell(pf::UITableViewCellStyle::Default, kIdentifier), target_(target) {
    selectionStyle = pf::UITableViewCellSelectionStyle::None;
    setBackgroundColor(pf::UIColor::clearColor());
    time_ = std::make_shared<pf::UILabel>();
    time_->setFont(pf::UIFont::systemFontOfSize(11));
    time_->setTextColor(pf::UIColor::colorWithRGB255(153, 153, 153));
    time_->setTextAlignment(pf::NSTextAlignment::Center);
    text_ = std::make_shared<pf::UILabel>();
    text_->setNumberOfLines(0);
    status_ = std::make_shared<pf::UILabel>();
    status_->setTextAlignment(pf::NSTextAlignment::Center);
    status_->setFont(pf::UIFont::boldSystemFontOfSize(14));
    status_->setUserInteractionEnabled(true);
    for (auto& v : {time_, text_, status_}) contentView()->addSubview(v);
}

std::string TDXVChatRow::shownText(TDXDataMsg& msg) {
    if (msg.hasText() || msg.dispType() != 0) {
        auto t = msg.text();
        std::string s = t ? t->showText() : std::string();
        if (!s.empty()) return s;
    }
    if (msg.hasMediaObject() && !msg.media()->text.empty()) return msg.media()->text;
    switch (msg.mediaClass()) {
        case TDXDataMedia::kPicture:
            return "[图片]";
        case TDXDataMedia::kVoice:
            return "[语音]";
        case TDXDataMedia::kVideo:
            return "[视频]";
        default:
            return "[消息]";
    }
}

double TDXVChatRow::getCellHeight(TDXDataMsg& msg, double width) {
    if (msg.cellHeight > 0) return msg.cellHeight;
    auto& label = measureLabel();
    const bool notice = msg.dispType() == 1;
    label.setFont(notice ? pf::UIFont::systemFontOfSize(12) : rowFont());
    label.setText(shownText(msg));
    auto size = label.sizeThatFits({Metrics::maxTextWidth(width), 1e6});
    msg.textWidth = std::ceil(size.width);
    msg.textHeight = std::ceil(size.height);
    double h = std::max(Metrics::kMinBubbleH, msg.textHeight + 2 * Metrics::kPadText);
    if (notice) h = msg.textHeight + 2 * Metrics::kPadV;
    msg.topHeight = msg.isShowTimestamp ? Metrics::kTimeH : 0;
    msg.cellHeight = msg.topHeight + h + 2 * Metrics::kPadV;
    return msg.cellHeight;
}

void TDXVChatRow::installGestures() {
    if (gestures_) return;
    gestures_ = true;
    std::weak_ptr<TDXVChatRow> self = sharedAs<TDXVChatRow>();
    auto press = std::make_shared<pf::UILongPressGestureRecognizer>([self](auto& g) {
        if (g.state() != pf::UIGestureRecognizerState::Began) return;
        if (auto row = self.lock()) row->showMenu();
    });
    addGestureRecognizer(press);
    status_->addGestureRecognizer(std::make_shared<pf::UITapGestureRecognizer>([self](auto&) {
        if (auto row = self.lock()) row->statusTapped();
    }));
}

void TDXVChatRow::updateWidthMsg(const TDXMsg& msg) {
    installGestures();
    msg_ = msg;
    if (!msg_) return;
    getCellHeight(*msg_, contentView()->bounds().size.width > 0 ? contentView()->bounds().size.width
                                                                : frame().size.width);
    time_->setHidden(!msg_->isShowTimestamp);
    if (msg_->isShowTimestamp)
        time_->setText(TDXDate::date2StringWithInterval(int64_t(msg_->msgTime()), true));
    const bool notice = msg_->dispType() == 1;
    text_->setFont(notice ? pf::UIFont::systemFontOfSize(12) : rowFont());
    text_->setTextColor(notice ? pf::UIColor::colorWithRGB255(153, 153, 153)
                               : pf::UIColor::colorWithRGB255(34, 34, 34));
    text_->setTextAlignment(notice ? pf::NSTextAlignment::Center : pf::NSTextAlignment::Left);
    text_->setText(shownText(*msg_));
    const bool own = msg_->isSendBySelf() && !notice;
    const bool failed = own && (msg_->msgStatus & TDXDataMsg::kStatusFailed) != 0;
    status_->setHidden(!own || (!failed && !msg_->isSending()));
    status_->setText(failed ? "!" : "…");
    status_->setTextColor(failed ? pf::UIColor::colorWithRGB255(230, 60, 60)
                                 : pf::UIColor::colorWithRGB255(153, 153, 153));
    setNeedsLayout();
    setNeedsDisplay();
}

void TDXVChatRow::layoutSubviews() {
    pf::UITableViewCell::layoutSubviews();
    if (!msg_) return;
    const double w = contentView()->bounds().size.width;
    const double top = msg_->topHeight;
    time_->setFrame({0, Metrics::kPadV / 2, w, Metrics::kTimeH - 4});
    const double tw = std::max(msg_->textWidth, 8.0), th = msg_->textHeight;
    if (msg_->dispType() == 1) {
        const double bw = std::min(w - 40, tw + 20);
        bubble_ = {(w - bw) / 2, top + Metrics::kPadV, bw, th + 2 * Metrics::kPadV};
        text_->setFrame(bubble_);
        return;
    }
    const double bw = tw + 2 * Metrics::kPadText;
    const double bh = std::max(Metrics::kMinBubbleH, th + 2 * Metrics::kPadText);
    const bool own = msg_->isSendBySelf();
    const double x = own ? w - Metrics::kSide - bw : Metrics::kSide;
    bubble_ = {x, top + Metrics::kPadV, bw, bh};
    text_->setFrame({x + Metrics::kPadText, bubble_.origin.y + (bh - th) / 2, tw, th});
    const double sx = own ? x - Metrics::kStatusW - 4 : x + bw + 4;
    status_->setFrame({sx, bubble_.origin.y + (bh - Metrics::kStatusW) / 2, Metrics::kStatusW,
                       Metrics::kStatusW});
}

void TDXVChatRow::drawRect(pf::CGContext& ctx, const pf::CGRect& rect) {
    pf::UITableViewCell::drawRect(ctx, rect);
    if (!msg_ || bubble_.size.width <= 0) return;
    pf::UIColor fill = pf::UIColor::whiteColor();
    if (msg_->dispType() == 1)
        fill = pf::UIColor::colorWithRGB255(0, 0, 0, 0.08);
    else if (msg_->isSendBySelf())
        fill = pf::UIColor::colorWithRGB255(158, 234, 106);
    ctx.setFillColor(fill);
    pf::UIBezierPath::bezierPathWithRoundedRect(bubble_, 6).fill(ctx);
}

std::vector<pf::UIMenuItem> TDXVChatRow::menuItemsFor(const TDXDataMsg& msg) {
    std::vector<pf::UIMenuItem> items;
    if (msg.isDummy() || msg.dispType() == 1) return items;
    items.push_back({"删除", kActDelete});
    if (msg.isSendBySelf() && msg.isSendSuccess()) items.push_back({"撤回", kActRevoke});
    if (msg.isSendBySelf() && (msg.msgStatus & TDXDataMsg::kStatusFailed) != 0)
        items.push_back({"重发", kActResend});
    return items;
}

void TDXVChatRow::showMenu() {
    if (!msg_) return;
    auto& menu = pf::UIMenuController::sharedMenuController();
    menu.menuItems = menuItemsFor(*msg_);
    if (menu.menuItems.empty()) return;
    becomeFirstResponder();
    menu.setTargetRect(bubble_, contentView());
    menu.setMenuVisible(true, true);
}

bool TDXVChatRow::canPerformAction(const std::string& action) const {
    if (!msg_) return false;
    for (auto& item : menuItemsFor(*msg_))
        if (item.action == action) return true;
    return false;
}

void TDXVChatRow::performAction(const std::string& action) {
    auto target = target_.lock();
    if (!target || !msg_) return;
    if (action == kActDelete) target->actionMenuOpr(msg_, 0);
    if (action == kActRevoke) target->actionMenuOpr(msg_, 1);
    if (action == kActResend) target->actionMenuOpr(msg_, 9);
}

void TDXVChatRow::statusTapped() {
    auto target = target_.lock();
    if (target && msg_ && (msg_->msgStatus & TDXDataMsg::kStatusFailed) != 0)
        target->actionMenuOpr(msg_, 8);
}

void TDXVChatRow::prepareForReuse() {
    msg_.reset();
    bubble_ = {};
}
