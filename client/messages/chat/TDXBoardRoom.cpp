#include "client/messages/chat/TDXBoardRoom.h"

#include <cmath>

#include "client/core/TDXRichTextView.h"
#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXDate.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewBinding.h"
#include "client/messages/chat/TDXBoardBoat.h"
#include "client/messages/chat/TDXBoardDraw.h"
#include "client/messages/chat/TDXChatMetrics.h"
#include "client/messages/model/TDXMsgEventRecords.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

using namespace TDXChatMetrics;
using namespace TDXBoardDraw;

namespace {

double coinHeight(TDXDataMsg& m, const TDXDataMsgRoom* room, double w) {
    const double L = lineDesc();
    double h = 0;
    switch (m.msgType) {
        case 32:
            h = 68;
            break;
        case 35:
        case 36:
            h = 68 + L;
            break;
        default:
            h = 79.5;
            break;
    }
    auto& desc = m.media()->fishDesc;
    if (desc && !desc->isEmpty()) h += 5 + measure(desc, w);
    if (m.msgType == 36) {
        h += 10 + L;
        if (m.isSendBySelf()) {
            if (m.flagOperated != 0) h += 5 + L;
            h += 5 + 22;
        }
    }
    (void)room;
    return h;
}

}  // namespace

size_t TDXBoardRoom::pokerSeatCount(const TDXDataMsgRoom& m) {
    size_t n = 0;
    if (!m.pokerDetail) return 0;
    for (auto& p : m.pokerDetail->mArrPlayers) {
        if (!p || p->playerCode == 0) break;
        ++n;
    }
    return n;
}

double TDXBoardRoom::needWidthForBoard(TDXDataMsg& m, const std::shared_ptr<TDXData>&) {
    if (m.msgClass == 6 && (m.msgType == 39 || m.msgType == 42)) return 225;
    if (m.msgClass == 200 && m.msgType == 54) return 225;
    if (m.msgClass == 202) return 225;
    return 195;
}

double TDXBoardRoom::needHeightForBoard(TDXDataMsg& m, const std::shared_ptr<TDXData>& r) {
    auto& t = TDXThemeConfig::sharedInstance();
    m.contentWidth = needWidthForBoard(m, r);
    const double w = m.contentWidth - 23, L = lineDesc();
    auto text = m.text();
    if (text) text->font = specFromFont(t.font_Chat_Desc());
    auto* room = dynamic_cast<TDXDataMsgRoom*>(&m);
    const uint64_t paper = m.boatTeam ? m.boatTeam->paperCode : 0;
    const bool hasText = text && !text->isEmpty();
    double h = 23;
    switch (m.msgClass) {
        case 16:
            if (m.msgType == 32 || m.msgType == 35 || m.msgType == 36 || m.msgType == 45)
                return coinHeight(m, room, w);
            break;
        case 10:
            if (m.msgType == 33) {
                h += 50 + lineOf(t.font_10()) + 5;
                if (hasText) h += measure(text, w) + 5;
                h += 22;
            }
            break;
        case 6:
            if (m.msgType == 32) {
                h += lineOf(t.font_17()) + 23 + 5 + 3 * (L + 5);
                if (!m.msgDesc.empty()) {
                    const double d =
                        TDXRichTextView::sizeOfText(" " + m.msgDesc, specFromFont(t.font_12()), 172)
                            .height;
                    h += d + 10;
                }
                h += 22;
            } else if (m.msgType == 39) {
                h += L + 56 + 10 + 6 * (L + 5) + 22;
            } else if (m.msgType == 38 || m.msgType == 40) {
                h += 60 + 5;
                if (hasText) h += measure(text, w);
            }
            break;
        case 2: {
            const size_t n = room ? pokerSeatCount(*room) : 0;
            if (m.msgType == 35) {
                h += 65;
            } else if (m.msgType == 36 || m.msgType == 37 || m.msgType == 38 || m.msgType == 40) {
                h += 4;
            } else if (m.msgType == 39) {
                h += static_cast<float>(30 * n + 60) + 22 + 2.5;
            } else if (m.msgType == 42) {
                // The round card always lays out both rows of seats, so it is sized for them
                // whatever the number of players; the steering buttons lie below the second row.
                h += 240.0f + 45 + 22 + 2.5;
                if (room && room->pokerDetail && room->pokerDetail->hasSelf) h += 30;
            }
            break;
        }
        case 26:
            h += 77;
            break;
        case 29:
            if (m.msgType == 37) {
                h += 108 + (paper != 0 ? 40 : 0);
            } else if (m.msgType == 38) {
                return pictureSize("ic_board_boat_result").height + 5;
            } else if (m.msgType == 39 || m.msgType == 40 || m.msgType == 60) {
                h += 132.25 + (paper != 0 ? 56.5 : 0);
            }
            break;
        case 200:
            if (m.msgType == 44) return room && room->paperCode != 0 ? 159 : 91;
            if (m.msgType == 54) h += 88;
            if (m.msgType == 56) return 172.5;
            break;
        case 202:
            h += room && room->ticketType == 1 ? 141.5 : 116.5;
            break;
        case 18:
            if (m.msgType == 49) h += 66;
            break;
        default:
            break;
    }
    return h;
}

std::shared_ptr<TDXDataMsgRoom> TDXBoardRoom::msgRoom() const {
    return std::dynamic_pointer_cast<TDXDataMsgRoom>(message());
}

void TDXBoardRoom::rebuildContent() {
    TDXBoardBase::rebuildContent();
    auto m = msgRoom();
    if (!m) return;
    const pf::CGRect rect = bounds();
    const uint8_t c = m->msgClass, k = m->msgType;
    if (c == 16 && (k == 32 || k == 35 || k == 36 || k == 45)) return drawCoin(rect);
    if (c == 10 && k == 33) return drawGift(rect);
    if (c == 6) {
        if (k == 32) return drawPoolStart(rect);
        if (k == 39) return drawPoolEnd(rect);
        if (k == 40 || k == 38) return drawPoolFishing(rect);
        return;
    }
    if (c == 2 && (k == 35 || k == 42 || k == 39)) return drawPoker(rect);
    if (c == 26) return drawTrace(rect);
    if (c == 29) return TDXBoardBoat::drawBoat(*this, *m, rect, true);
    if (c == 200) {
        if (k == 54) return drawWelcome(rect);
        if (k == 56) return drawBitFish(rect);
        return;
    }
    if (c == 202 && k == 33) return drawMarket(rect);
    if (c == 18 && k == 49) return drawMissionNotice(rect);
}

void TDXBoardRoom::drawCoin(const pf::CGRect& rect) {
    auto m = msgRoom();
    auto& t = TDXThemeConfig::sharedInstance();
    const double W = rect.size.width, L = lineDesc();
    deltaY = drawFish(m->msgType != 32);
    auto& desc = m->media()->fishDesc;
    if (desc && !desc->isEmpty()) {
        deltaY += 5;
        if (desc->heightUsed <= 0) measure(desc, widthContent());
        richText(*this, desc, {11.5, deltaY, widthContent(), desc->heightUsed}, true);
        deltaY += desc->heightUsed;
    }
    if (m->msgType != 32 && !m->isSendBySelf()) {
        color_action_bg = t.color_Btn_Red();
        const char* title = m->msgType == 36 ? "报" : m->msgType == 45 ? "享" : "抢";
        auto b = button(*this, frameRightAction, title, t.color_ffffff(), t.font_Chat_Desc(),
                        m->msgType == 36 ? 10 : 12);
        updateActionBtnStyle(*b, true);
    }
    if (m->msgType != 36) return;
    deltaY += 5;
    separator(*this, {0, deltaY, W, t.height_Separate()});
    deltaY += 5;
    drawnText(*this, {11.5, deltaY, 100, L}, "参加人数", t.color_333333(), t.font_Chat_Desc());
    drawnText(*this, {W - 111.5, deltaY, 100, L},
              format("%u/%u", m->joinCount, m->media()->fishCount), t.color_333333(),
              t.font_Chat_Desc(), 2);
    if (!m->isSendBySelf()) return;
    deltaY += L + 5;
    if (m->flagOperated != 0) {
        drawnText(*this, {11.5, deltaY, 100, L}, "颁奖者", t.color_333333(), t.font_Chat_Desc());
        auto pick = button(*this, {W - 111.5, deltaY, 100, L}, "                        >",
                           t.color_333333(), t.font_Chat_Desc(), 8);
        pick->contentHorizontalAlignment = pf::UIControlContentHorizontalAlignment::Right;
        pick->addTarget(sharedAs<TDXBoardBase>(), &TDXBoardBase::actionClick,
                        pf::UIControlEventTouchUpInside);
        deltaY += L + 5;
    }
    color_action_bg = t.color_Btn_Red();
    const std::string title = m->flagOperated != 0 ? "报名结束" : "停止报名";
    auto stop = button(*this, {(W - 60) / 2, deltaY, getBoardActionWidth("报名结束"), 22}, title,
                       t.color_ffffff(), t.font_Chat_Desc(), 9);
    updateActionBtnStyle(*stop, m->flagOperated == 0);
}

void TDXBoardRoom::drawGift(const pf::CGRect& rect) {
    auto m = msgRoom();
    auto& t = TDXThemeConfig::sharedInstance();
    const double W = rect.size.width, H = rect.size.height, L12 = lineOf(t.font_12());
    auto g = m->gift ? m->gift : TDXData::init<TDXDataGift>();
    const float luck =
        g->deposit == 0 ? 0.0f : static_cast<float>(g->friendFeed) / static_cast<float>(g->deposit);
    label(*this, {11.5, 11.5, 60, L12}, format("%.2f%%", luck), t.color_Btn_Orange(), t.font_12());
    label(*this, {11.5, L12 + 11.5, 60, L12}, "福气指数", t.color_666666(), t.font_12());
    if (!m->isSendBySelf()) {
        color_action_bg = t.color_Btn_Green();
        auto feed =
            button(*this, frameRightAction,
                   TDXBundle::localizedString("strMirelMsg_Work_Interact", "Localizable_Mirel"),
                   std::nullopt, t.font_12(), 6);
        updateActionBtnStyle(*feed, !g->isFeeded());
    }
    auto pic = std::make_shared<pf::UIImageView>(pf::CGRect((W - 45) / 2, 11.5, 45, 45));
    setImageDataText(*pic, g->nameText());
    addSubview(pic);
    deltaY = 61.5;
    const double B = W - 46, h = lineOf(t.font_10());
    const uint32_t need = g->feedInfo ? g->feedInfo->feedFish : 0;
    double f = 0;
    if (g->feedInfo && g->deposit > 0)
        f = need == 0 ? 1 : std::min(1.0, static_cast<double>(g->deposit) / need);
    auto fill = std::make_shared<pf::UIView>(pf::CGRect(23, deltaY, f * B, h));
    fill->setBackgroundColor(t.color_Btn_Green());
    fill->layer().cornerRadius = h / 2;
    addSubview(fill);
    auto bar = label(*this, {23, deltaY, B, h}, format("%u/%u", g->deposit, need), t.color_333333(),
                     t.font_10(), pf::NSTextAlignment::Center);
    bar->layer().borderColor = t.color_Btn_Green();
    bar->layer().borderWidth = 0.5;
    bar->layer().cornerRadius = h / 2;
    deltaY += h + 5;
    if (!m->msgDesc.empty()) {
        auto text = m->text();
        const double th = text ? text->heightUsed : 0;
        richText(*this, text, {11.5, deltaY, widthContent(), th}, true);
        deltaY += th + 5;
    }
    const double sep = t.height_Separate() * (m->isSendBySelf() ? 2 : 1);
    separator(*this, {0, deltaY, W, sep});
    const bool open = g->feedInfo != nullptr;
    auto left = button(*this, {rect.origin.x, deltaY, W / 2, H - deltaY}, open ? "产品详情" : "",
                       t.color_333333(), t.font_12(), 5);
    auto right = button(*this, {rect.origin.x + W / 2, deltaY, W / 2, H - deltaY},
                        open ? "Pombi详情" : "", t.color_333333(), t.font_12(), 4);
    separator(*this, {W / 2, deltaY, t.height_Separate(), H - deltaY});
    if (open)
        for (auto& b : {left, right})
            b->addTarget(sharedAs<TDXBoardBase>(), &TDXBoardBase::actionClick,
                         pf::UIControlEventTouchUpInside);
}

void TDXBoardRoom::drawMarket(const pf::CGRect& rect) {
    auto m = msgRoom();
    auto& t = TDXThemeConfig::sharedInstance();
    const double W = rect.size.width;
    auto pic = std::make_shared<pf::UIImageView>(pf::CGRect(11.5, 11.5, 45, 45));
    pic->layer().cornerRadius = 5;
    pic->setClipsToBounds(true);
    setImageDataText(*pic, m->msgSenderName());
    addSubview(pic);
    auto name = richText(*this, nullptr, {68, deltaY, W - 79.5, 18}, false);
    name->font = t.font_15();
    name->textColor = t.color_Title();
    name->redrawViewWithTDXDataText(m->msgSenderName());
    const uint32_t limit = m->dataBill ? m->dataBill->limit : 0;
    label(*this, {68, deltaY + 29, W - 79.5, 16},
          "有效期:" + TDXDate::date2StringWithInterval(static_cast<int64_t>(limit), int8_t{4}),
          t.color_Content(), t.font_11());
    deltaY += 56.5;
    separator(*this, {11.5, deltaY, W - 23, 0.5});
    deltaY += 11.5;
    auto row = [&](const std::string& caption, const std::string& value) {
        label(*this, {11.5, deltaY, W - 23, 18}, caption, t.color_Content(), t.font_15());
        label(*this, {11.5, deltaY, W - 23, 18}, value, t.color_16a8ef(), t.font_15(),
              pf::NSTextAlignment::Right);
    };
    if (m->ticketType == 1) {
        row("消费金额", format("%.2f元", static_cast<double>(
                                             static_cast<float>(m->media()->fishCount) / 100.0f)));
        deltaY += 25;
    }
    row("可领取人数", format("%u人", m->personCount));
    deltaY += 26.5;
    color_action_bg = t.color_Btn_Orange();
    auto grab =
        button(*this, {W / 2 - 25, deltaY, 50, 22}, "抢", t.color_ffffff(), t.font_14(), 30);
    updateActionBtnStyle(*grab, true);
}

void TDXBoardRoom::drawBitFish(const pf::CGRect& rect) {
    auto& t = TDXThemeConfig::sharedInstance();
    const double W = rect.size.width;
    label(*this, {11.5, deltaY, W - 23, 20}, "比特鱼", t.color_ff9800(), t.font_Title(),
          pf::NSTextAlignment::Center);
    deltaY += 31.5;
    separator(*this, {11.5, deltaY, W - 23, 0.5});
    deltaY += 11.5;
    picture(*this, {W / 2 - 60, deltaY, 121, 73}, "ic_fish_bit");
    deltaY += 84.5;
    color_action_bg = t.color_ffffff();
    color_action_border = t.color_16a8ef();
    auto grab =
        button(*this, {W / 2 - 25, deltaY, 50, 22}, "抢", t.color_16a8ef(), t.font_Chat_Desc(), 12);
    updateActionBtnStyle(*grab, true);
    deltaY += 33.5;
}

void TDXBoardRoom::drawWelcome(const pf::CGRect& rect) {
    auto m = msgRoom();
    auto& t = TDXThemeConfig::sharedInstance();
    const double W = rect.size.width;
    auto shop = TDXDataText::initWithCode(m->media()->entityCode(), "");
    auto pic = std::make_shared<pf::UIImageView>(pf::CGRect(11.5, deltaY, 45, 45));
    pic->layer().cornerRadius = 22.5;
    pic->setClipsToBounds(true);
    setImageDataText(*pic, shop);
    addSubview(pic);
    auto name = richText(*this, nullptr, {68, 25, W - 79.5, 18}, false);
    name->textColor = t.color_Title();
    name->font = t.font_15();
    name->redrawViewWithTDXDataText(shop);
    deltaY += 56.5;
    auto greet = label(*this, {11.5, deltaY, W - 23, 20}, "", t.color_Content(), t.font_13(),
                       pf::NSTextAlignment::Center);
    setDataText(*greet, m->text());
    deltaY += 43;
}
