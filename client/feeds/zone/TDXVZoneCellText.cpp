// The text, location and time rows of the feed cell, the send-state button of the time row and
// the operations menu it opens.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "client/contacts/TDXLAPIFriends.h"
#include "client/core/TDXClientEnv.h"
#include "client/core/TDXDataError.h"
#include "client/core/TDXDataText.h"
#include "client/core/TDXRichTextLayout.h"
#include "client/feeds/zone/TDXVZoneCell.h"
#include "client/feeds/zone/TDXVZoneCellMetrics.h"
#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXDate.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewBinding.h"
#include "client/messages/model/TDXDataMedia.h"
#include "client/widgets/TDXImageView.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UILabel.h"

using namespace pf;

namespace {

constexpr int64_t kCutLines = 5;
constexpr int64_t kMaxFeedLines = 20;
constexpr double kMoreButtonRoom = 27;

std::shared_ptr<TDXDataText> locationText(TDXDataMsgCircle& m) {
    const auto& media = m.media();
    if (!media || media->longitude <= 0 || media->latitude <= 0) return nullptr;
    auto t = TDXDataText::initWithText("[位置] " + media->locDesc);
    t->numberOfline = 2;
    return t;
}

// The post's text is rebuilt with no line limit whenever it is read, so the limit decided by
// the height is kept on the post and given back to the text before drawing.
void keepLimit(TDXDataMsgCircle& m, int64_t lines) {
    m.mDicCache[TDXVZoneCell::kTextLinesKey] = lines;
}

double lineHeightOf(const TDXDataText& text) {
    return lineHeightUsed(TDXRichTextLayout::fontOf(text.font));
}

}  // namespace

// --- Text row. ---

double TDXVZoneCellKind::height_Text(TDXDataMsgCircle& m) const {
    auto text = m.text();
    if (!text || text->isEmpty()) return 0;
    const double p = m.isPer ? 5 : 0;
    text->numberOfline = 0;
    text->clearLayout();
    TDXRichTextLayout::sizeOfTDXDataText(*text, zonem::contentWidth());
    const int64_t n = text->numberOflineDrawed;
    if (n > kMaxFeedLines) {
        text->numberOfline = 1;
        keepLimit(m, 1);
        m.isTextDetail = true;
        text->heightUsed = lineHeightOf(*text);
        return text->heightUsed + p;
    }
    if (m.isDetailPage) {
        text->numberOfline = 0;
        keepLimit(m, 0);
        return text->heightUsed + 5 + p;
    }
    const bool collapsed = !m.isShow_Circle_Desc_More;
    text->numberOfline = collapsed ? kCutLines : 0;
    keepLimit(m, text->numberOfline);
    if (collapsed && n > kCutLines) {
        text->clearLayout();
        TDXRichTextLayout::sizeOfTDXDataText(*text, zonem::contentWidth());
    }
    return text->heightUsed + p + (n > kCutLines ? kMoreButtonRoom : 0);
}

void TDXVZoneCell::updateView_Text(UIView&, TDXDataMsgCircle& m) {
    auto text = m.text();
    if (text && !text->isEmpty()) drawText(m);
}

int64_t TDXVZoneCell::textLines(const TDXDataMsgCircle& m) {
    auto it = m.mDicCache.find(kTextLinesKey);
    const int64_t* lines = it == m.mDicCache.end() ? nullptr : std::any_cast<int64_t>(&it->second);
    return lines ? *lines : 0;
}

void TDXVZoneCell::drawText(TDXDataMsgCircle& m) {
    auto text = m.text();
    if (!text) return;
    text->numberOfline = textLines(m);
    const double top = m.isPer ? 5 : 0;
    auto self = std::static_pointer_cast<TDXRichTextViewDelegate>(sharedAs<TDXVZoneCell>());
    auto view = TDXRichTextView::initWithTDXDataText(
        text, self, CGRect{zonem::kMargin, top, zonem::textWidth(), text->heightUsed});
    view->setHandleLongPress(true);
    view->setUserInteractionEnabled(text->numberOfline != 1);
    view->setBgColor(m.isTextDetail ? std::optional<UIColor>(UIColor::colorWithWhite(0.94))
                                    : std::optional<UIColor>(UIColor::clearColor()));
    viewText()->addSubview(view);

    if (!m.isTextDetail && !m.isDetailPage && text->numberOflineDrawed > kCutLines) {
        auto& theme = TDXThemeConfig::sharedInstance();
        auto more = UIButton::buttonWithType(UIButtonType::Custom);
        CGRect f = view->frame();
        more->setFrame(CGRect{zonem::kMargin, f.origin.y + f.size.height + 5, 60, 22});
        more->setTitle(m.isShow_Circle_Desc_More ? "收起" : "显示更多", UIControlStateNormal);
        more->setTitleColor(theme.color_16a8ef(), UIControlStateNormal);
        more->setTitleFont(theme.font_12());
        more->contentHorizontalAlignment = UIControlContentHorizontalAlignment::Left;
        more->addTarget(sharedAs<TDXVZoneCell>(), &TDXVZoneCell::btnMoreDescClicked,
                        UIControlEventTouchUpInside);
        viewText()->addSubview(more);
    }
    askLayoutWhenPulled(text);
}

void TDXVZoneCell::askLayoutWhenPulled(const std::shared_ptr<TDXDataText>& text) {
    if (!text || !text->needPullText()) return;
    std::weak_ptr<TDXVZoneCell> weak = sharedAs<TDXVZoneCell>();
    text->pullDataWithConfig([weak](bool changed, const std::shared_ptr<TDXDataText>&) {
        auto cell = weak.lock();
        if (changed && cell) cell->sendAction(cell->msg, TDXVZoneCellDelegate::kActionLayout);
    });
}

// --- Location row. ---

double TDXVZoneCellKind::getCellH_Loc(TDXDataMsgCircle& m) const {
    auto text = locationText(m);
    if (!text) return 0;
    TDXRichTextLayout::sizeOfTDXDataText(*text, zonem::contentWidth());
    return text->heightUsed + 10;
}

void TDXVZoneCell::updateView_Loc(UIView& row, TDXDataMsgCircle& m) {
    auto text = locationText(m);
    if (!text) return;
    text->color = tdxColorFromColor(TDXThemeConfig::sharedInstance().color_666666());
    double h = row.frame().size.height;
    auto self = std::static_pointer_cast<TDXRichTextViewDelegate>(sharedAs<TDXVZoneCell>());
    row.addSubview(TDXRichTextView::initWithTDXDataText(
        text, self, CGRect{zonem::kMargin, 5, zonem::contentWidth(), h - 10}));
}

// --- Time row: time, send state and operations. ---

void TDXVZoneCell::drawTime(TDXDataMsgCircle& m) {
    auto& theme = TDXThemeConfig::sharedInstance();
    const double l = lineHeightUsed(theme.font_Text());
    auto label = std::make_shared<UILabel>(CGRect{zonem::kMargin, (40 - l) / 2, 150, l});
    label->setFont(theme.font_12());
    label->setTextColor(theme.color_666666());
    std::string time = TDXDate::date2StringWithInterval(static_cast<int64_t>(m.msgTime()), false);
    if (!m.workDepartName.empty()) time += "    " + m.workDepartName;
    label->setText(time);
    viewTime()->addSubview(label);
}

void TDXVZoneCell::updateView_Time(UIView& row, TDXDataMsgCircle& m) {
    frameOprLoad = CGRect{row.frame().size.width - zonem::kMargin - 23, 8.5, 23, 23};
    auto icon = TDXImageView::initWithFrameFileName(frameOprLoad, "circle_loading");
    icon->setStopWithCustomImage(m.isSendSuccess() ? "circle_loading_nor"
                                                   : "ic_circle_send_failed");
    icon->setStopIndex(4);
    icon->setBackgroundColor(UIColor::clearColor());
    icon->setContentMode(UIViewContentMode::ScaleAspectFit);
    icon->setUserInteractionEnabled(true);
    row.addSubview(icon);
    imgLoadView = icon;
    adaptStatus();
    std::weak_ptr<TDXVZoneCell> weak = sharedAs<TDXVZoneCell>();
    icon->addGestureRecognizer(
        std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer& g) {
            if (auto c = weak.lock()) c->handleSingleTapOpr(g);
        }));

    if (m.isDetailPage && !m.isSendBySelf() && m.zoneType != TDXDataMsgCircle::kZoneLive) {
        // A stranger's post offers no operations; the engine answers a non-zero relation for
        // anyone who is not a friend.
        std::weak_ptr<TDXImageView> weakIcon = icon;
        auto keep = sharedAs<TDXVZoneCell>();
        TDXLAPIFriends::playerIsMyFriend(
            m.msgSender, [weakIcon, keep](uint8_t relation, const TDXDataErrorPtr& err) {
                if (!err || !TDXDataError::isSuccessStatus(err->errStatus) || relation == 0) return;
                if (auto i = weakIcon.lock()) {
                    i->setHidden(true);
                    i->setUserInteractionEnabled(false);
                }
            });
    }
}

void TDXVZoneCell::adaptStatus() {
    auto icon = imgLoadView.lock();
    if (!icon || !msg || !msg->isSendBySelf()) return;
    if (msg->isSending()) {
        icon->setUserInteractionEnabled(false);
        icon->setCallStop(false);
    } else {
        icon->setStopWithCustomImage(msg->isSendSuccess() ? "circle_loading_nor"
                                                          : "ic_circle_send_failed");
        if (!icon->callStop()) icon->setCallStop(true);
        icon->setUserInteractionEnabled(true);
    }
}

void TDXVZoneCell::handleSingleTapOpr(UIGestureRecognizer& g) {
    auto icon = imgLoadView.lock();
    if (!icon || !icon->isUserInteractionEnabled() || !msg) return;
    CGPoint p = g.locationInView(this);
    CGRect target = frameOprLoad;
    target.origin.y = viewTime()->frame().origin.y + icon->frame().origin.y;
    if (target == CGRect()) return;
    CGRect touch{p.x - 5, p.y - 5, 10, 10};
    if (!touch.intersects(target)) return;
    if (!msg->isSendSuccess()) {
        sendAction(msg, TDXVZoneCellDelegate::kActionResend);
        return;
    }
    auto entries = getOpration();
    if (!entries) return;
    auto nav = dropSuperVC.lock();
    auto& make = dropMenu();
    if (!nav || !make) return;
    CGPoint at = getPointFromMainView(*icon, true);
    std::weak_ptr<TDXVZoneCell> weak = sharedAs<TDXVZoneCell>();
    make(CGPoint{at.x - 4, at.y - (50 - icon->frame().size.height) / 2}, 22, *nav->view(), *entries,
         1, [weak](int64_t index, const std::string& name) {
             if (auto c = weak.lock()) c->circleOpr(index, name);
         });
}

TDXVZoneCell::DropMenu& TDXVZoneCell::dropMenu() {
    static DropMenu menu;
    return menu;
}

void TDXVZoneCell::circleOpr(int64_t, const std::string& imgName) {
    if (!delegateZone.lock()) return;
    if (imgName == "ic_circle_dropleft_feed") {
        sendAction(msg, TDXVZoneCellDelegate::kActionGiveFish);
    } else if (imgName == "ic_circle_dropleft_assist") {
        sendAction(msg, TDXVZoneCellDelegate::kActionLike);
    } else if (imgName == "ic_circle_dropleft_comment") {
        CGRect f = frame();
        sendAction(msg, TDXVZoneCellDelegate::kActionComment,
                   {{"frame", CGRect{f.origin.x, getPointFromMainView(*this).y, f.size.width,
                                     f.size.height}}});
    }
}

UITableView* TDXVZoneCell::parentTableView() const {
    for (UIView* v = superview(); v; v = v->superview())
        if (auto* t = dynamic_cast<UITableView*>(v)) return t;
    return nullptr;
}

CGPoint TDXVZoneCell::getPointFromMainView(UIView& view, bool isOpr) {
    UIView* to = nullptr;
    if (auto* table = parentTableView()) {
        to = table->superview();
        if (isOpr && to) to = to->superview();
    }
    CGPoint origin = view.frame().origin;
    CGPoint converted = view.convertPointToView(origin, to);
    return CGPoint{view.frame().origin.x + 5, converted.y};
}

void TDXVZoneCell::drawCommentButton(UIView& row) {
    auto button = UIButton::buttonWithType(UIButtonType::Custom);
    CGSize s = row.frame().size;
    button->setFrame(CGRect{s.width - zonem::kMargin - 22, (s.height - 22) / 2, 22, 22});
    button->setTag(TDXVZoneCellDelegate::kActionComment);
    button->setImage(imageWithFileName("ic_center_comment"), UIControlStateNormal);
    button->addTarget(sharedAs<TDXVZoneCell>(), &TDXVZoneCell::actionClicked,
                      UIControlEventTouchUpInside);
    row.addSubview(button);
}
