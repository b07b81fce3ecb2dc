#include "client/messages/chat/TDXBoardPlayer.h"

#include <chrono>

#include "client/core/TDXRichTextView.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewBinding.h"
#include "client/messages/chat/TDXBoardBoat.h"
#include "client/messages/chat/TDXBoardDraw.h"
#include "client/messages/chat/TDXChatArt.h"
#include "client/messages/chat/TDXChatMetrics.h"
#include "client/messages/model/TDXMsgEventRecords.h"
#include "platform/dispatch/clock.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

using namespace TDXChatMetrics;
using namespace TDXBoardDraw;

namespace {

bool isPresentEvent(const TDXDataMsg& m) {
    return (m.msgClass == 16 && m.msgType == 37) ||
           (m.msgClass == 1 && m.msgType >= 37 && m.msgType <= 40);
}

double presentHeight(TDXDataMsg& m, double w) {
    auto text = m.text();
    if (!text || text->isEmpty()) return 68;
    return measure(text, w) + 5 + 68;
}

}  // namespace

double TDXBoardPlayer::needWidthForBoard(TDXDataMsg& m, const std::shared_ptr<TDXData>&) {
    return (m.msgClass == 16 && m.msgType == 32) ? 45 : 195;
}

double TDXBoardPlayer::needHeightForBoard(TDXDataMsg& m, const std::shared_ptr<TDXData>& r) {
    m.contentWidth = needWidthForBoard(m, r);
    const double w = m.contentWidth - 23;
    const uint64_t paper = m.boatTeam ? m.boatTeam->paperCode : 0;
    switch (m.msgClass) {
        case 16:
            if (m.msgType == 32) return m.isSendBySelf() ? 45 : 72;
            if (m.msgType == 37) return presentHeight(m, w);
            if (m.msgType == 41) return lineOf(TDXThemeConfig::sharedInstance().font_Text()) + 79.5;
            return 0;
        case 10:
            return m.msgType == 41 ? 86 : 0;
        case 1:
            return isPresentEvent(m) ? presentHeight(m, w) : 0;
        case 29:
            if (m.msgType == 37) return paper != 0 ? 148 : 108;
            if (m.msgType == 38) return pictureSize("ic_board_boat_result").height + 5;
            if (m.msgType == 39 || m.msgType == 40 || m.msgType == 60)
                return paper != 0 ? 211.75 : 149.5;
            return 0;
        default:
            return 0;
    }
}

std::shared_ptr<TDXDataMsgPlayer> TDXBoardPlayer::msgPlayer() const {
    return std::dynamic_pointer_cast<TDXDataMsgPlayer>(message());
}

void TDXBoardPlayer::rebuildContent() {
    TDXBoardBase::rebuildContent();
    auto m = message();
    if (!m) return;
    const pf::CGRect rect = bounds();
    if (m->msgClass == 16 && m->msgType == 32) return drawCoin(rect);
    if (isPresentEvent(*m)) return drawFishEx(rect);
    if (m->msgClass == 16 && m->msgType == 41) return drawFishSalt(rect);
    if (m->msgClass == 10 && m->msgType == 41) return drawGiftFeed(rect);
    if (m->msgClass == 29) TDXBoardBoat::drawBoat(*this, *m, rect, false);
}

void TDXBoardPlayer::drawCoin(const pf::CGRect&) {
    auto m = message();
    auto& t = TDXThemeConfig::sharedInstance();
    auto icon = std::make_shared<pf::UIImageView>(pf::CGRect(0, 0, 45, 45));
    setImageDataText(*icon, m->media()->fishName());
    addSubview(icon);
    if (m->isSendBySelf()) return;
    // The pill is wider than the 45-point card and reaches past its right edge.
    auto pill = label(*this, {0, 50, 100, 22}, format("您获得%dg鱼", m->media()->fishWeight),
                      t.color_ffffff(), t.font_12(), pf::NSTextAlignment::Center);
    pill->setBackgroundColor(t.color_Btn_Disabled());
    pill->layer().cornerRadius = 11;
    pill->setClipsToBounds(true);
}

void TDXBoardPlayer::drawFishEx(const pf::CGRect& rect) {
    auto m = message();
    deltaY = drawFish(false);
    auto text = m->text();
    if (text && !text->isEmpty()) {
        deltaY += 5;
        richText(*this, text, {11.5, deltaY, rect.size.width - 23, text->heightUsed}, true);
    }
}

void TDXBoardPlayer::drawFishSalt(const pf::CGRect& rect) {
    auto m = msgPlayer();
    if (!m) return;
    auto& t = TDXThemeConfig::sharedInstance();
    const double W = rect.size.width, lh = lineOf(t.font_Text());
    deltaY = 0;
    auto title = richText(*this, m->text(), {11.5, 5.75, W - 23, lh}, false);
    title->font = t.font_Text();
    separator(*this, {11.5, lh + 11.5, W - 23, 0.5});
    auto entity = TDXDataText::initWithCode(m->media()->entityCode(), "");
    auto icon = std::make_shared<pf::UIImageView>(pf::CGRect(11.5, lh + 23, 45, 45));
    setImageDataText(*icon, entity);
    addSubview(icon);
    auto name = richText(*this, entity, {68, lh + 23, W - 79.5, 20}, false);
    name->font = t.font_Content();
    name->textColor = t.color_Text();
    label(*this, {68, lh + 48, W - 79.5, 20}, format("%dg", m->media()->fishWeight),
          t.color_Content(), t.font_Text());

    auto btn = button(*this, {W - 71.5, lh + 53, 60, 15}, "", t.color_Btn_Red(), t.font_10(), 31);
    btn->setBackgroundColor(pf::UIColor::clearColor());
    color_action_bg = pf::UIColor::clearColor();
    color_action_border = t.color_16a8ef();
    const uint32_t now = static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::seconds>(pf::wallNow().time_since_epoch()).count());
    const bool expired = m->isSaltExpired(now);
    std::string title2;
    bool canOpr = false;
    if (m->isSendBySelf()) {
        title2 = expired ? "已过期" : (m->flagOperated != 0 ? "已领取" : "未领取");
    } else if (expired) {
        title2 = "已过期";
    } else {
        static const char* const kStates[] = {"点击领取", "已领取", "已过期", "不存在"};
        title2 = m->flagOperated < 4 ? kStates[m->flagOperated] : "鱼数不足";
        canOpr = m->flagOperated == 0;
    }
    btn->setTitle(title2, pf::UIControlStateNormal);
    updateActionBtnStyle(*btn, canOpr);
}

void TDXBoardPlayer::drawGiftFeed(const pf::CGRect& rect) {
    auto m = message();
    auto& t = TDXThemeConfig::sharedInstance();
    const double W = rect.size.width, s = isLargeScreen() ? 43 : 40;
    auto product = m->media()->dataText;
    auto pic = std::make_shared<pf::UIImageView>(pf::CGRect(11.5, 11.5, s, s));
    pic->layer().cornerRadius = 3;
    pic->setClipsToBounds(true);
    setImageDataText(*pic, product);
    addSubview(pic);
    auto desc = std::make_shared<pf::UILabel>(pf::CGRect(s + 16.5, 6.5, W - s - 28, s));
    desc->setFont(t.font_Chat_Desc());
    desc->setTextColor(t.color_Chat_Desc());
    desc->setNumberOfLines(2);
    setDataText(*desc, product);
    addSubview(desc);
    deltaY += isLargeScreen() ? 48 : 45;
    drawLine({0, deltaY, W, t.height_Separate()}, false);
    deltaY += 10;
    auto text = m->text();
    drawnText(*this, {11.5, deltaY, W - 23, lineOf(t.font_Chat_Desc())},
              text ? text->showText() : "", t.color_Chat_Sub(), t.font_Chat_Desc());
}
