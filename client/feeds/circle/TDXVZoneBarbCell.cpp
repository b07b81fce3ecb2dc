#include "client/feeds/circle/TDXVZoneBarbCell.h"

#include <cstdio>

#include "client/core/TDXClientEnv.h"
#include "client/feeds/circle/TDXFishLetter.h"
#include "client/feeds/zone/TDXVZoneCellMetrics.h"
#include "client/foundation/TDXAppSettings.h"
#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXDate.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewBinding.h"
#include "client/messages/chat/TDXChatArt.h"
#include "client/messages/model/TDXDataMedia.h"
#include "client/widgets/TDXImageView.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

using namespace pf;

namespace {

using View = TDXFishLetter::View;

constexpr double kCounter = 15, kCounterY = 10.5;
constexpr double kFishW = 95, kFishH = 45, kFishTop = 12;
constexpr double kClosedText = 79;

double headerOpen() {
    return tdxw::isLargeScreen() ? 58 : 55;
}

bool hasText(TDXDataMsgCircle& m) {
    auto t = m.text();
    return t && !t->isEmpty();
}

std::string relativeTime(const TDXDataMsgCircle& m) {
    return TDXDate::date2StringWithInterval(static_cast<int64_t>(m.msgTime()), false);
}

}  // namespace

// --- Voice bubble. ---

std::shared_ptr<TDXVZoneBarbCellVoice> TDXVZoneBarbCellVoice::initWithFrame(const CGRect& frame) {
    auto v = std::make_shared<TDXVZoneBarbCellVoice>(frame);
    v->build();
    return v;
}

double TDXVZoneBarbCellVoice::bubbleWidth(double width, uint32_t seconds) {
    const double full = width - 24;
    if (seconds > 60) return full;
    return 100 + (width - 124) * seconds / 60.0;
}

void TDXVZoneBarbCellVoice::build() {
    auto& theme = TDXThemeConfig::sharedInstance();
    const double w = frame().size.width, h = bubbleHeight();
    auto bubble = std::make_shared<UIImageView>(CGRect{12, 0, w - 24, h});
    bubble->setUserInteractionEnabled(true);
    if (auto img = imageWithFileName("ic_center_voice"))
        bubble->setImage(img->resizableImageWithCapInsets(UIEdgeInsets{20, 40, 20, 10}));
    addSubview(bubble);
    imgV = bubble;

    auto settings = TDXAppSettings::sharedInstance();
    const bool micro = settings && settings->isMicro;
    auto speaker =
        TDXImageView::initWithFrameKey(CGRect{12, (h - 23) / 2 + 3, 28, 23},
                                       micro ? "ic_center_audio_micro" : "ic_center_audio_loud");
    if (speaker->arrImages().empty()) {
        // Without configured frames the chat's drawn speaker waves stand in.
        std::vector<TDXImageView::Frame> frames;
        for (auto& img : TDXChatArt::speakerFrames(true)) frames.push_back({img, 300});
        speaker->setImages(std::move(frames));
    }
    speaker->setStopIndex(2);
    bubble->addSubview(speaker);
    imageV = speaker;

    auto seconds = std::make_shared<UILabel>(CGRect{w - 24 - 55, h - 20, 50, 20});
    seconds->setTextAlignment(NSTextAlignment::Right);
    seconds->setTextColor(UIColor::whiteColor());
    seconds->setFont(theme.font_Content());
    bubble->addSubview(seconds);
    labSecond = seconds;
}

void TDXVZoneBarbCellVoice::setupData(TDXDataMsgCircle& letter) {
    auto voice = TDXFishLetter::voiceItem(letter);
    if (!voice) return;
    msg = voice;
    if (auto l = labSecond.lock()) l->setText(std::to_string(voice->media()->timeSpan) + "s");
    if (auto s = imageV.lock()) s->setCallStop(!TDXFishLetter::isVoicePlaying(letter));
    setNeedsLayout();
    layoutIfNeeded();
}

void TDXVZoneBarbCellVoice::layoutSubviews() {
    UIView::layoutSubviews();
    const double h = bubbleHeight();
    const double w = bubbleWidth(frame().size.width, msg ? msg->media()->timeSpan : 0);
    if (auto b = imgV.lock()) {
        b->setFrame(CGRect{12, 0, w, h});
        if (auto img = imageWithFileName("ic_center_voice"))
            b->setImage(img->resizableImageWithCapInsets(UIEdgeInsets{20, 40, 20, 10}));
    }
    if (auto l = labSecond.lock()) l->setFrame(CGRect{w - 55, h - 20, 50, 20});
}

// --- Counter. ---

std::shared_ptr<TDXVZoneBarbCellExpendItem> TDXVZoneBarbCellExpendItem::initWithType(int type,
                                                                                     long count) {
    return std::make_shared<TDXVZoneBarbCellExpendItem>(type, count);
}

void TDXVZoneBarbCellExpendItem::updateCount(long value) {
    count = value;
    auto l = labCount.lock();
    if (!l) return;
    char text[32];
    if (type == 1)
        std::snprintf(text, sizeof text, "%ld人未确认", value);
    else
        std::snprintf(text, sizeof text, "%ld", value);
    l->setText(text);
}

void TDXVZoneBarbCellExpendItem::layoutSubviews() {
    UIView::layoutSubviews();
    if (labCount.lock()) return;
    auto& theme = TDXThemeConfig::sharedInstance();
    const char* icon = type == 0   ? "ic_center_confirmed"
                       : type == 1 ? "ic_center_confirm"
                       : type == 2 ? "ic_center_comments"
                                   : nullptr;
    auto iv = std::make_shared<UIImageView>(CGRect{0, 0, kCounter, kCounter});
    if (icon) iv->setImage(imageWithFileName(icon));
    addSubview(iv);
    imgVIcon = iv;
    const CGSize s = frame().size;
    auto label = std::make_shared<UILabel>(CGRect{kCounter + 2, 0, s.width - kCounter, s.height});
    label->setFont(theme.font_Content());
    if (type == 1)
        label->setTextColor(theme.color_Btn_Orange());
    else if (type == 0 || type == 2)
        label->setTextColor(theme.color_666666());
    addSubview(label);
    labCount = label;
    updateCount(count);
}

// --- Heights. ---

double TDXVZoneBarbCellKind::getCellH_Header(TDXDataMsgCircle& m) const {
    return TDXFishLetter::viewOf(m) == View::Closed ? TDXTableViewCellTwo::getCellHeight() + 5
                                                    : headerOpen();
}

double TDXVZoneBarbCellKind::getCellH_Text(TDXDataMsgCircle& m) const {
    switch (TDXFishLetter::viewOf(m)) {
        case View::Closed:
            return kClosedText;
        case View::Own:
            if (hasText(m)) return height_Text(m);
            return m.media()->mediaMD5.empty() && !TDXFishLetter::voiceItem(m) ? 0 : 55;
        case View::Opened:
            if (hasText(m)) return height_Text(m);
            return TDXFishLetter::voiceItem(m) ? 55 : 0;
    }
    return 0;
}

double TDXVZoneBarbCellKind::getCellH_Image(TDXDataMsgCircle& m) const {
    return TDXFishLetter::viewOf(m) == View::Closed ? 0 : height_Image(m);
}

double TDXVZoneBarbCellKind::getCellH_Time(TDXDataMsgCircle& m) const {
    return TDXFishLetter::viewOf(m) == View::Closed ? 0 : TDXVZoneBarbCell::kRowTime;
}

double TDXVZoneBarbCellKind::getCellH_Expand(TDXDataMsgCircle& m) const {
    return TDXFishLetter::viewOf(m) == View::Closed ? 0 : TDXVZoneBarbCell::kRowExpand;
}

const TDXVZoneCellKind& TDXVZoneBarbCell::kind() {
    static const TDXVZoneBarbCellKind k;
    return k;
}

// --- Rows. ---

void TDXVZoneBarbCell::updateView_Header(UIView& row, TDXDataMsgCircle& m) {
    if (m.isDummy()) return;
    auto& theme = TDXThemeConfig::sharedInstance();
    const View view = TDXFishLetter::viewOf(m);
    std::shared_ptr<TDXTableViewCellOne> head;
    auto name = m.msgSenderName();
    if (view == View::Closed) {
        auto two = TDXTableViewCellBase::initWithStyle<TDXTableViewCellTwo>(
            UITableViewCellStyle::Default, std::string());
        two->setFrame(CGRect{0, 0, zonem::W(), TDXTableViewCellTwo::getCellHeight()});
        two->txtVSecond()->redrawViewWithTDXDataText(TDXDataText::initWithText(relativeTime(m)));
        head = two;
    } else {
        head = TDXTableViewCellBase::initWithStyle<TDXTableViewCellOne>(
            UITableViewCellStyle::Default, std::string());
        head->setFrame(CGRect{0, 0, zonem::W(), TDXTableViewCellOne::getCellHeight()});
        auto weight = head->labRightDesc();
        weight->setText(std::to_string(m.media()->fishWeight) + "g");
        weight->setTextColor(theme.color_ff9800());
        weight->setFont(theme.font_15());
        weight->setHidden(view == View::Opened && m.flagOperated == TDXFishLetter::kExpired);
    }
    head->selectionStyle = UITableViewCellSelectionStyle::None;
    head->setSeparatorInternal(false, UIColor::clearColor());
    head->setHideBottomSeparate(true);
    head->txtVTitle()->redrawViewWithTDXDataText(name);
    setImageDataText(*head->imgVIcon(), name);
    auto self = std::static_pointer_cast<TDXVZoneBarbCell>(sharedAs<TDXVZoneCell>());
    head->delegateCell = std::static_pointer_cast<TDXTableViewCellDelegate>(self);
    head->delegate = std::static_pointer_cast<TDXSwipeTableCellDelegate>(self);
    // The delete button waits under the row's content until the row is swiped.
    head->contentView()->setBackgroundColor(theme.color_ffffff());
    head->setRightButtons({TDXSwipeTableCell::buttonWithTitle(
        std::string(), imageWithFileName("ic_center_delete"), theme.color_ffffff(), kDeleteWidth)});
    row.addSubview(head);
}

void TDXVZoneBarbCell::updateView_Text(UIView& row, TDXDataMsgCircle& m) {
    std::weak_ptr<TDXVZoneBarbCell> weak =
        std::static_pointer_cast<TDXVZoneBarbCell>(sharedAs<TDXVZoneCell>());
    if (TDXFishLetter::viewOf(m) == View::Closed) {
        auto fish = std::make_shared<UIImageView>(
            CGRect{(row.frame().size.width - kFishW) / 2, kFishTop, kFishW, kFishH});
        fish->setImage(imageWithFileName("ic_center_fish"));
        fish->setUserInteractionEnabled(true);
        fish->addGestureRecognizer(
            std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer&) {
                if (auto c = weak.lock()) c->actionTapedToConfirm();
            }));
        row.addSubview(fish);
        return;
    }
    if (hasText(m)) {
        drawText(m);
        return;
    }
    if (!TDXFishLetter::voiceItem(m)) return;
    auto voice = TDXVZoneBarbCellVoice::initWithFrame(
        CGRect{0, 0, zonem::W(), TDXVZoneBarbCellVoice::bubbleHeight()});
    voice->setupData(m);
    voice->addGestureRecognizer(
        std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer&) {
            if (auto c = weak.lock()) c->actionTapedToPlayVoice();
        }));
    voice->addGestureRecognizer(
        std::make_shared<UILongPressGestureRecognizer>([weak](UIGestureRecognizer& g) {
            if (auto c = weak.lock()) c->actionTapedToChangeMode(g);
        }));
    row.addSubview(voice);
    voiceView = voice;
}

void TDXVZoneBarbCell::updateView_Image(UIView&, TDXDataMsgCircle& m) {
    if (!m.media()->mArrObj.empty()) drawImage(m);
}

void TDXVZoneBarbCell::updateView_Time(UIView& row, TDXDataMsgCircle& m) {
    auto& theme = TDXThemeConfig::sharedInstance();
    const double l = lineHeightUsed(theme.font_12());
    auto label = std::make_shared<UILabel>(CGRect{zonem::kMargin, (kRowTime - l) / 2, 150, l});
    label->setFont(theme.font_12());
    label->setTextColor(theme.color_666666());
    label->setText(relativeTime(m));
    row.addSubview(label);

    auto icon =
        TDXImageView::initWithFrameFileName(CGRect{zonem::W() - 34, 7, 22, 22}, "circle_loading");
    icon->setBackgroundColor(UIColor::clearColor());
    icon->setImage(imageWithFileName("ic_center_comment"));
    icon->setContentMode(UIViewContentMode::ScaleAspectFit);
    icon->setUserInteractionEnabled(true);
    std::weak_ptr<TDXVZoneBarbCell> weak =
        std::static_pointer_cast<TDXVZoneBarbCell>(sharedAs<TDXVZoneCell>());
    icon->addGestureRecognizer(
        std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer&) {
            if (auto c = weak.lock()) c->actionTapedToComment();
        }));
    row.addSubview(icon);
    imageV = icon;

    auto line = std::make_shared<UIView>(CGRect{zonem::kMargin, 35.5, zonem::W() - 24, 0.5});
    line->setBackgroundColor(theme.color_Separate());
    row.addSubview(line);
}

void TDXVZoneBarbCell::updateView_Expand(UIView&, TDXDataMsgCircle& m) {
    drawExpand(m);
}

void TDXVZoneBarbCell::drawExpand(TDXDataMsgCircle& m) {
    UIView* row = viewExpand();
    if (!row) return;
    const auto confirmed = TDXFishLetter::confirmations(m);
    const auto comments = TDXFishLetter::comments(m);
    double x = zonem::kMargin;
    auto add = [&](int type, long count, double width) {
        auto item = TDXVZoneBarbCellExpendItem::initWithType(type, count);
        item->setFrame(CGRect{x, kCounterY, width, kCounter});
        row->addSubview(item);
        item->layoutIfNeeded();
        x += width;
        return item;
    };
    if (!confirmed.empty()) add(0, static_cast<long>(confirmed.size()), 50);
    if (!comments.empty()) add(2, static_cast<long>(comments.size()), 50);
    const uint64_t own = TDXClientEnv::loginAccountCode();
    const int64_t left = TDXFishLetter::unconfirmedCount(m, own);
    if (left >= 1 && own != 0 && m.msgFrom == own) {
        auto item = add(1, static_cast<long>(left), 150);
        std::weak_ptr<TDXVZoneBarbCell> weak =
            std::static_pointer_cast<TDXVZoneBarbCell>(sharedAs<TDXVZoneCell>());
        item->addGestureRecognizer(
            std::make_shared<UITapGestureRecognizer>([weak](UIGestureRecognizer&) {
                if (auto c = weak.lock()) c->actionTapedUnConfirm();
            }));
    }
    if (!m.isDetailPage && (!confirmed.empty() || !comments.empty())) {
        auto arrow =
            std::make_shared<UIImageView>(CGRect{zonem::W() - 29.5, kCounterY, kCounter, kCounter});
        arrow->setImage(
            imageWithFileName(m.isExpand_Circle_AC ? "ic_circle_dropUp" : "ic_circle_dropDown"));
        row->addSubview(arrow);
    }
}

void TDXVZoneBarbCell::updateVoicePlayStatus(const TDXCircle& m) {
    if (auto v = voiceView.lock(); v && m) v->setupData(*m);
}

// --- Taps. ---

void TDXVZoneBarbCell::actionTapedToPlayerInfo() {
    tell([&](TDXVZoneBarbCellDelegate& d) { d.cellDidClickedToPlayerInfo(*this, msg); });
}
void TDXVZoneBarbCell::actionTapedToPlayVoice() {
    tell([&](TDXVZoneBarbCellDelegate& d) { d.cellDidClickedToPlayVoice(*this, msg); });
}
void TDXVZoneBarbCell::actionTapedToConfirm() {
    tell([&](TDXVZoneBarbCellDelegate& d) { d.cellDidClickedToConfirm(*this, msg); });
}
void TDXVZoneBarbCell::actionTapedUnConfirm() {
    tell([&](TDXVZoneBarbCellDelegate& d) { d.cellDidClickedToUnConfirm(*this, msg); });
}
void TDXVZoneBarbCell::actionTapedToChangeMode(UIGestureRecognizer& g) {
    if (g.state() != UIGestureRecognizerState::Began) return;
    tell([&](TDXVZoneBarbCellDelegate& d) { d.cellDidClickedToChangeVoiceMode(*this, msg); });
}

void TDXVZoneBarbCell::actionTapedToComment() {
    if (!msg || !delegateZone.lock()) return;
    const CGRect f = frame();
    const double y = getPointFromMainView(*this, false).y;
    sendAction(msg, TDXVZoneCellDelegate::kActionComment,
               {{"x", f.origin.x},
                {"y", y},
                {"width", f.size.width},
                {"height", f.size.height},
                {"frame", CGRect{f.origin.x, y, f.size.width, f.size.height}}});
}

void TDXVZoneBarbCell::cellElementClicked(TDXTableViewCell&) {
    actionTapedToPlayerInfo();
}

bool TDXVZoneBarbCell::swipeTableCellTappedButton(TDXSwipeTableCell&, int64_t index,
                                                  Direction direction) {
    if (index == 0 && direction == RightToLeft)
        tell([&](TDXVZoneBarbCellDelegate& d) { d.cellDidClickedToDeleteWithMsg(*this, msg); });
    return true;
}
