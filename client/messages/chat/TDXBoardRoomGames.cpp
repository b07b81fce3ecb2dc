// The room board's game cards: pond activities, poker rounds, walk traces and mission notices.
#include <algorithm>
#include <cmath>

#include "client/core/TDXClientEnv.h"
#include "client/core/TDXDataPartion.h"
#include "client/core/TDXRichTextView.h"
#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXDate.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewBinding.h"
#include "client/messages/chat/TDXBoardDraw.h"
#include "client/messages/chat/TDXBoardRoom.h"
#include "client/messages/chat/TDXChatArt.h"
#include "client/messages/chat/TDXChatMetrics.h"
#include "client/messages/model/TDXMsgEventRecords.h"
#include "platform/graphics/image.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

using namespace TDXChatMetrics;
using namespace TDXBoardDraw;

namespace {

// Captions of the six rank lists of an ended pond activity.
const char* poolRankCaption(uint32_t type) {
    static const char* const kCaptions[] = {"钓鱼大师： ", "鱼塘霸主： ", "伤心天使： ",
                                            "倒霉大王： ", "酱油大神： ", "行善大使： "};
    return type < 6 ? kCaptions[type] : kCaptions[0];
}

std::shared_ptr<TDXDataText> poolRankText(const TDXDataPoolGameRank& rank) {
    auto& t = TDXThemeConfig::sharedInstance();
    auto text = TDXDataText::init();
    text->addCode(rank.playerCode, TDXDataPartion::kRoomMember, rank.roomCode, "空",
                  tdxColorFromColor(t.color_Btn_Blue()));
    text->insertText(poolRankCaption(rank.type));
    text->font = specFromFont(t.font_Chat_Desc());
    return text;
}

// Suit pictures in suit order: heart, diamond, spade, club.
// Pictures: ic_card_board_heart ic_card_board_diamond ic_card_board_spade ic_card_board_club
const char* suitPicture(uint8_t suit) {
    static const char* const kSuits[] = {"ic_card_board_heart", "ic_card_board_diamond",
                                         "ic_card_board_spade", "ic_card_board_club"};
    return suit < 4 ? kSuits[suit] : nullptr;
}

std::shared_ptr<pf::UIView> seatCell(const TDXDataPokerPlayer& seat, const pf::CGRect& frame) {
    auto& t = TDXThemeConfig::sharedInstance();
    auto cell = std::make_shared<pf::UIView>(frame);
    auto name = TDXRichTextView::initWithTDXDataText(nullptr, nullptr, {10, 10, 75, 16});
    name->redrawViewWithTDXDataText(TDXDataText::initWithCode(seat.playerCode, ""));
    cell->addSubview(name);
    auto score = std::make_shared<pf::UILabel>(pf::CGRect(10, 10 + 16 + 5, 80, 16));
    score->setText(format("%s%dL", seat.playerPointCurr > 0 ? "+" : "", seat.playerPointCurr));
    score->setTextColor(t.color_Content());
    score->setFont(t.font_Content());
    cell->addSubview(score);
    const double s = score->frame().maxY();
    for (size_t i = 0; i < seat.mArrCards.size() && i < 13; ++i) {
        auto& card = seat.mArrCards[i];
        if (!card) continue;
        const size_t col = i < 3 ? i : i < 8 ? i - 3 : i - 8;
        const double top = i < 3 ? s + 5 : i < 8 ? s + 15.4 + 10 : s + 30.8 + 15;
        const pf::CGRect f(5 + col * 17.4, top, 15.4, 15.4);
        auto suit = std::make_shared<pf::UIImageView>(f);
        if (const char* pic = suitPicture(card->cardFlower))
            suit->setImage(TDXChatArt::imageNamed(pic));
        cell->addSubview(suit);
        auto rank = std::make_shared<pf::UILabel>(f);
        rank->setText(card->strCardNumber);
        rank->setTextAlignment(pf::NSTextAlignment::Center);
        rank->setTextColor(t.color_ffffff());
        rank->setFont(pf::UIFont::boldSystemFontOfSize(9));
        cell->addSubview(rank);
    }
    return cell;
}

std::string poolCountText(uint32_t count) {
    return format("%u", count > 10000 ? count / 10000 : count);
}

}  // namespace

void TDXBoardRoom::deelPoolSub(pf::UILabel& label, uint32_t count) {
    label.setText(poolCountText(count));
    if (count <= 10000) return;
    auto& t = TDXThemeConfig::sharedInstance();
    const pf::CGSize s = label.frame().size;
    auto badge = std::make_shared<pf::UILabel>(pf::CGRect(s.width - 15, s.height - 10, 15, 10));
    badge->setFont(pf::UIFont::systemFontOfSize(8));
    badge->setTextColor(t.color_ffffff());
    badge->setTextAlignment(pf::NSTextAlignment::Center);
    badge->setText("万");
    badge->layer().cornerRadius = 5;
    badge->layer().backgroundColor = t.color_Btn_Orange();
    label.addSubview(badge);
}

void TDXBoardRoom::drawPoolStart(const pf::CGRect& rect) {
    auto m = msgRoom();
    auto& t = TDXThemeConfig::sharedInstance();
    const double W = rect.size.width, C = widthContent(), L = lineDesc(), L17 = lineOf(t.font_17());
    picture(*this, {(W - 96) / 2, deltaY, 96, 18}, "ic_board_pool_flower");
    deltaY += 18 + 5;
    label(*this, {(W - 96) / 2, deltaY, 96, L17}, "钓鱼活动", t.color_Btn_Orange(), t.font_17(),
          pf::NSTextAlignment::Center);
    deltaY += L17 + 5;
    const std::pair<const char*, std::string> rows[] = {
        {"活动鱼数：", format("%ug", m->fishGold + m->fishSeliver)},
        {"活动时间：",
         TDXDate::date2StringWithInterval(static_cast<int64_t>(m->poolActNumber), int8_t{16})},
        {"预留座位：", format("%u", m->poolSetCount)},
    };
    for (size_t i = 0; i < 3; ++i) {
        label(*this, {11.5, deltaY, 80, L}, rows[i].first, t.color_333333(), t.font_Chat_Desc());
        label(*this, {91.5, deltaY, C - 80, L}, rows[i].second, t.color_Btn_Blue(),
              t.font_Chat_Desc(), pf::NSTextAlignment::Right);
        deltaY += L + 5;
        if (i < 2) separator(*this, {11.5, deltaY - 2.5, C, t.height_Separate()});
    }
    if (!m->msgDesc.empty()) {
        auto desc = TDXDataText::initWithText(" " + m->msgDesc);
        desc->numberOfline = 0;
        desc->font = specFromFont(t.font_12());
        const double h = measure(desc, W - 23);
        auto v = richText(*this, desc, {11.5, deltaY, W - 23, h + 5}, false);
        v->textColor = t.color_333333();
        v->font = t.font_12();
        deltaY += h + 10;
    }
    color_action_bg = t.color_ffffff();
    color_action_border = t.color_Btn_Blue();
    const std::string title = m->isSendBySelf() ? "查看" : "去占座";
    const double w = getBoardActionWidth(title);
    auto b =
        button(*this, {(W - w) / 2, deltaY, w, 22}, title, std::nullopt, t.font_Chat_Desc(), 14);
    updateActionBtnStyle(*b, true);
    b->setTitleColor(t.color_Btn_Blue(), pf::UIControlStateNormal);
    deltaY += 22 + 11.5;
}

void TDXBoardRoom::drawPoolEnd(const pf::CGRect& rect) {
    auto m = msgRoom();
    auto& t = TDXThemeConfig::sharedInstance();
    const double W = rect.size.width, C = widthContent(), L = lineDesc(), q = W * 0.25;
    picture(*this, {(W - 126) / 2, deltaY, 126, 26}, "ic_board_pool_flower1");
    deltaY += 26;
    const std::pair<uint32_t, const char*> stats[] = {{m->poolJoin, "参与人数"},
                                                      {m->poolPodCount, "下竿总次数"},
                                                      {m->poolFishCount, "钓鱼条数"},
                                                      {m->poolFishWeight, "钓鱼总克数"}};
    for (size_t i = 0; i < 4; ++i) {
        auto circle = label(*this, {(q - 30) / 2 + i * q, deltaY, 30, 30}, "", t.color_333333(),
                            pf::UIFont::systemFontOfSize(9), pf::NSTextAlignment::Center);
        circle->layer().cornerRadius = 15;
        circle->layer().borderWidth = 0.5;
        circle->layer().borderColor = t.color_Btn_Orange();
        deelPoolSub(*circle, stats[i].first);
        drawnText(*this, {i * q, deltaY + 30, q, L}, stats[i].second, t.color_333333(),
                  t.font_Chat_Desc(), 1);
    }
    deltaY += 30 + L + 5;
    separator(*this, {0, deltaY, W, t.height_Separate()});
    deltaY += 5;
    // Six lines always, as the card's height has them, whatever the message carries.
    for (size_t g = 0; g < 6; ++g) {
        auto list = g < m->mArrObject.size()
                        ? std::dynamic_pointer_cast<TDXDataRankList>(m->mArrObject[g])
                        : nullptr;
        if (list && !list->ranks.empty() && list->ranks.front())
            richText(*this, poolRankText(*list->ranks.front()), {11.5, deltaY, C, L}, true);
        deltaY += L + 5;
    }
    color_action_bg = t.color_ffffff();
    color_action_border = t.color_Btn_Blue();
    const std::string title = "查看全部榜单";
    const double w = getBoardActionWidth(title);
    auto b =
        button(*this, {(W - w) / 2, deltaY, w, 22}, title, std::nullopt, t.font_Chat_Desc(), 15);
    updateActionBtnStyle(*b, true);
    b->setTitleColor(t.color_Btn_Blue(), pf::UIControlStateNormal);
    deltaY += 22 + 11.5;
}

void TDXBoardRoom::drawPoolFishing(const pf::CGRect& rect) {
    auto m = msgRoom();
    auto& t = TDXThemeConfig::sharedInstance();
    const double W = rect.size.width, C = widthContent();
    if (!m->poolImage.empty()) {
        const bool tall = m->msgType == 40 && m->podPush && m->podPush->hookStatus == 5;
        auto img = picture(*this, {(W - 65) / 2, tall ? 23.0 : 46.0, 65, tall ? 47.0 : 24.0},
                           m->poolImage);
        img->setUserInteractionEnabled(false);
    }
    auto fish = std::make_shared<pf::UIImageView>(pf::CGRect((W - 60) / 2, deltaY, 60, 60));
    if (m->podPush) setImageDataText(*fish, m->podPush->imgIcon());
    addSubview(fish);
    // The result picture lies under the fish, as it was painted on the card itself.
    if (!m->poolImage.empty()) bringSubviewToFront(fish.get());
    deltaY += 65;
    auto text = m->text();
    if (text) {
        if (text->heightUsed <= 0) measure(text, C);
        richText(*this, text, {11.5, deltaY, C, text->heightUsed}, true);
        deltaY += text->heightUsed;
    }
    const bool hooked = m->msgType == 38 && m->isSendBySelf();
    color_action_bg = t.color_ffffff();
    color_action_border = hooked ? t.color_Btn_Orange() : t.color_Btn_Blue();
    const double w = getBoardActionWidth("查看");
    std::string title = "下杆";
    if (m->poolOwn != 0 && m->poolOwn == TDXClientEnv::loginAccountCode())
        title = "查看";
    else if (hooked)
        title = "起杆";
    auto b = button(*this,
                    {frameRightAction.origin.x - (w - 22), frameRightAction.origin.y, w,
                     frameRightAction.size.height},
                    title, std::nullopt, t.font_Chat_Desc(), 14);
    updateActionBtnStyle(*b, true);
    b->setTitleColor(*color_action_border, pf::UIControlStateNormal);
    deltaY += 11.5;
}

void TDXBoardRoom::drawPoker(const pf::CGRect& rect) {
    auto m = msgRoom();
    auto& t = TDXThemeConfig::sharedInstance();
    deltaY = 5;
    if (m->msgType == 39) return drawPokerFinal(rect);
    if (m->msgType == 42) return drawPokerRound(rect);
    const double W = rect.size.width;
    const pf::CGSize s = pictureSize("ic_board_poker_bomb");
    picture(*this, {(W - s.width) / 2, 5, s.width, s.height}, "ic_board_poker_bomb");
    deltaY += s.height;
    color_action_bg = colorWithARGBString("#76ad00");
    const bool own = m->msgSender == TDXClientEnv::loginAccountCode();
    auto b = button(*this, frameRightAction, own ? "查" : "抢", t.color_ffffff(),
                    t.font_Chat_Desc(), own ? 22 : 17);
    updateActionBtnStyle(*b, true);
}

void TDXBoardRoom::drawPokerFinal(const pf::CGRect& rect) {
    auto m = msgRoom();
    auto& t = TDXThemeConfig::sharedInstance();
    const double W = rect.size.width;
    picture(*this, {(W - 86) / 2, 5, 86, 58}, "ic_board_poker_bomb");
    deltaY = 5 + 58 + 5;
    auto& detail = m->pokerDetail;
    label(*this, {0, deltaY, W, 15}, format("游戏结束(共%u局)", detail ? detail->pokerCycle : 0),
          t.color_Content(), t.font_13(), pf::NSTextAlignment::Center);
    deltaY += 25;
    const size_t n = pokerSeatCount(*m);
    for (size_t i = 0; i < n; ++i) {
        auto& seat = *detail->mArrPlayers[i];
        separator(*this, {5, deltaY, W - 10, 0.5});
        auto name = richText(*this, nullptr, {11.5, deltaY + 7, W / 2, 16}, false);
        name->font = t.font_12();
        name->redrawViewWithTDXDataText(TDXDataText::initWithCode(seat.playerCode, ""));
        label(*this, {W / 2 + 20, deltaY, W / 2 - 20, 30},
              format("总积分:%s%dL", seat.playerPointTotal >= 0 ? "+" : "", seat.playerPointTotal),
              t.color_Content(), t.font_12());
        deltaY += 30;
    }
}

void TDXBoardRoom::drawPokerRound(const pf::CGRect& rect) {
    auto m = msgRoom();
    auto& t = TDXThemeConfig::sharedInstance();
    const double W = rect.size.width;
    picture(*this, {(W - 45) / 2, 5, 45, 45}, "ic_board_poker_fish");
    deltaY = 5 + 45 + 5;
    auto& detail = m->pokerDetail;
    auto heading = TDXDataText::initWithCode(m->msgSender, "", tdxColorFromColor(t.color_16a8ef()));
    heading->addText(format("的第%u局结束", detail ? detail->pokerCycle : 0));
    auto hv = richText(*this, nullptr, {12, deltaY, W - 24, 16}, false);
    hv->textAlignment = 1;
    hv->font = t.font_Content();
    hv->redrawViewWithTDXDataText(heading);
    deltaY += 24;
    separator(*this, {5, deltaY, W - 10, 0.5});
    const uint64_t own = TDXClientEnv::loginAccountCode();
    bool seated = false;
    for (size_t i = 0; i < 4; ++i) {
        std::shared_ptr<TDXDataPokerPlayer> seat;
        if (detail && i < detail->mArrPlayers.size()) seat = detail->mArrPlayers[i];
        const pf::CGRect f((i % 2) * 95, deltaY, 95, 120);
        auto cell =
            seat && seat->playerCode != 0 ? seatCell(*seat, f) : std::make_shared<pf::UIView>(f);
        if (seat && own != 0 && seat->playerCode == own) seated = true;
        auto line = [&cell, &t](const pf::CGRect& r) {
            auto v = std::make_shared<pf::UIView>(r);
            v->setBackgroundColor(t.color_Separate());
            cell->addSubview(v);
        };
        if (i < 2) line({5, 119.5, 85, 0.5});
        if (i % 2 == 0) line({94.5, 5, 0.5, 110});
        addSubview(cell);
        if (i % 2 == 1) deltaY += 120;
    }
    if (seated) {
        color_action_bg = t.color_ffffff();
        auto end = button(*this, {W * 0.25 - 28, deltaY, 55, 22}, "结束", t.color_Content(),
                          t.font_Chat_Desc(), 20);
        const bool viewed = m->flagOperated_Poker != 0;
        auto next = button(*this, {W * 0.75 - 28, deltaY, 55, 22}, viewed ? "查看" : "继续",
                           t.color_16a8ef(), t.font_Chat_Desc(), viewed ? 22 : 21);
        for (auto& [b, border] :
             {std::pair{end, t.color_Separate()}, std::pair{next, t.color_16a8ef()}}) {
            updateActionBtnStyle(*b, true);
            b->layer().borderColor = border;
            b->layer().borderWidth = 0.5;
            b->setClipsToBounds(true);
        }
    }
    color_action_bg = colorWithARGBString("#76ad00");
    auto detailBtn =
        button(*this, frameRightAction, "详", t.color_ffffff(), t.font_Chat_Desc(), 19);
    updateActionBtnStyle(*detailBtn, true);
}

void TDXBoardRoom::drawTrace(const pf::CGRect& rect) {
    auto m = msgRoom();
    auto& t = TDXThemeConfig::sharedInstance();
    const double W = rect.size.width;
    deltaY = 5;
    const uint8_t k = m->msgType;
    const bool start = k == 43 || k == 45, end = k == 44 || k == 46;
    auto title = richText(*this, nullptr, {11.5, 8, 120, 16}, false);
    title->font = t.font_14();
    auto look =
        button(*this, {W - 11.5 - 22, deltaY, 22, 22}, "查", t.color_ffffff(), t.font_12(), 23);
    look->layer().cornerRadius = 11;
    look->setClipsToBounds(true);
    updateActionBtnStyle(*look, true);
    deltaY += 27;
    separator(*this, {11.5, deltaY, W - 23, 0.5});
    deltaY += 11.5;
    picture(*this, {11.5, deltaY, 45, 45}, "ic_board_trace");
    const double bodyW = W - 34.5 - 45;
    if (start) {
        color_action_bg = t.color_Btn_Green();
        if (auto text = m->text()) {
            text->font = specFromFont(t.font_12());
            text->numberOfline = 0;
            const double h = measure(text, bodyW);
            auto v = richText(*this, text, {68, deltaY, bodyW, h}, false);
            v->numberOfline = 0;
            v->font = t.font_12();
        }
    } else if (end) {
        color_action_bg = t.color_Btn_Red();
        const TDXColor title_ = tdxColorFromColor(t.color_Title());
        const TDXColor blue = tdxColorFromColor(t.color_16a8ef());
        const uint32_t dist = m->trace ? m->trace->traceDistance : 0;
        const uint32_t secs = m->trace ? m->trace->traceTime : 0;
        auto distance = TDXDataText::init();
        distance->addText("公里数：", title_);
        distance->addText(format("%.2f", static_cast<double>(static_cast<float>(dist) / 1000.0f)),
                          blue);
        distance->addText("KM", title_);
        auto duration = TDXDataText::init();
        duration->addText("耗时：", title_);
        duration->addText(format("%u", secs / 3600), blue);
        duration->addText("时", title_);
        duration->addText(format("%u", (secs % 3600) / 60), blue);
        duration->addText("分", title_);
        if (t.runingMode() == 0) {
            duration->addText(format("%u", secs % 60), blue);
            duration->addText("秒", title_);
        }
        for (auto& [text, top] : {std::pair{distance, deltaY}, std::pair{duration, deltaY + 29}}) {
            auto v = richText(*this, text, {68, top, bodyW, 16}, false);
            v->font = t.font_12();
        }
    }
    updateActionBtnStyle(*look, true);
    auto caption = TDXDataText::init();
    if (start) caption->addText("开始", tdxColorFromColor(t.color_Btn_Green()));
    if (end) caption->addText("结束", tdxColorFromColor(t.color_Btn_Red()));
    title->redrawViewWithTDXDataText(caption);
}

void TDXBoardRoom::drawMissionNotice(const pf::CGRect& rect) {
    auto m = msgRoom();
    auto& t = TDXThemeConfig::sharedInstance();
    const double W = rect.size.width, C = widthContent(), L = lineDesc();
    deltaY = 11.5;
    auto& media = m->media();
    std::string title = media ? media->urlTitle : "";
    if (title.empty() && media) title = !media->urlDesc.empty() ? media->urlDesc : media->urlLink;
    std::shared_ptr<pf::UIImage> img;
    if (media && media->mediaData && !media->mediaData->empty())
        img = pf::UIImage::imageWithData(*media->mediaData);
    if (!img) img = TDXChatArt::imageNamed("ic_board_url");
    drawnText(*this, {11.5, deltaY - 3, C, L}, "快来分享链接赚积分", t.color_Chat_Sub(),
              t.font_Chat_Desc());
    color_action_bg = t.color_16a8ef();
    auto share =
        button(*this, {W - 11.5 - 50, 5, 50, 22}, "分享", t.color_ffffff(), t.font_Address(), 36);
    updateActionBtnStyle(*share, true);
    deltaY += L + 5;
    drawLine({0, deltaY, W, t.height_Separate()}, false);
    deltaY += 5;
    const double s = isLargeScreen() ? 43 : 40;
    auto pic = std::make_shared<pf::UIImageView>(pf::CGRect(11.5, deltaY, s, s));
    pic->layer().cornerRadius = 3;
    pic->setClipsToBounds(true);
    pic->setImage(img);
    addSubview(pic);
    drawnText(*this, {s + 5 + 11.5, deltaY, W - (s + 16.5) - 11.5, 3 * L}, title,
              t.color_Chat_Desc(), t.font_Chat_Desc(), 100);
}
