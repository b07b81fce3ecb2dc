#include "client/feeds/zone/TDXVCircleHelper.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "client/contacts/players/TDXLAPIPlayer.h"
#include "client/core/TDXDataText.h"
#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXDataAccount.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewBinding.h"
#include "client/messages/model/TDXDataCircleRecords.h"
#include "client/messages/model/TDXDataMedia.h"
#include "client/shell/AppDelegate.h"
#include "client/widgets/TDXAlertView.h"
#include "platform/graphics/font.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIView.h"

namespace {

using pf::CGRect;

TDXColor themeColor(const pf::UIColor& c) {
    return tdxColorFromColor(c);
}
TDXColor blue() {
    return themeColor(TDXThemeConfig::sharedInstance().color_16a8ef());
}
TDXColor orange() {
    return themeColor(TDXThemeConfig::sharedInstance().color_ff9800());
}
TDXColor dark() {
    return themeColor(TDXThemeConfig::sharedInstance().color_333333());
}
TDXColor badge() {
    return themeColor(TDXThemeConfig::sharedInstance().color_Badge());
}

// Appends the parts of `source` themselves, recoloured: a name text kept on a record keeps the
// colour it was last shown in.
void appendRecoloured(TDXDataText& out, const std::shared_ptr<TDXDataText>& source,
                      TDXColor color) {
    if (!source) return;
    for (auto& part : source->array) {
        if (!part) continue;
        part->color = color;
        out.addTextPartion(part);
    }
}

void appendColoured(TDXDataText& out, const std::string& text, TDXColor color) {
    if (!text.empty()) out.addText(text, color);
}

struct Prop {
    uint16_t type;
    const char* name;
};
constexpr Prop kProps[] = {
    {16, "[扑克牌]"}, {17, "[风]"},   {18, "[水]"},   {21, "[绳子]"}, {22, "[鱼]"},
    {23, "[鱼皮]"},   {24, "[油]"},   {32, "[工兵]"}, {33, "[排长]"}, {34, "[连长]"},
    {35, "[营长]"},   {36, "[团长]"}, {37, "[旅长]"}, {38, "[师长]"}, {39, "[军长]"},
    {40, "[司令]"},   {41, "[手雷]"}, {42, "[地雷]"}, {43, "[军旗]"}, {44, "[鱼饵]"},
    {45, "[鱼胶]"},
};
// A prop record of this kind is never listed.
constexpr uint16_t kHiddenProp = 25;

// The small screens of the first phones leave room for a narrower gap between props.
bool smallDisplay() {
    const auto b = TDXBundle::mainScreenBounds();
    const double s = TDXBundle::mainScreenScale();
    const long w = std::lround(b.width * s), h = std::lround(b.height * s);
    return (w == 320 && h == 480) || (w == 640 && h == 960) || (w == 640 && h == 1136);
}

bool inRange(uint8_t type) {
    return (type >= 10 && type <= 27) || type == 40;
}

}  // namespace

std::string TDXVCircleHelper::propName(uint16_t waveType) {
    for (auto& p : kProps)
        if (p.type == waveType) return p.name;
    return "未知";
}

std::shared_ptr<TDXDataText> TDXVCircleHelper::analyzeTextObj(const std::vector<TDXCircle>& items,
                                                              int actionType, bool getRepText) {
    auto out = TDXDataText::init();
    const std::string colon = getRepText ? "：\n" : "：";
    const std::string line = getRepText ? "\n" : "";
    auto isLast = [&](const TDXCircle& item) {
        auto first = std::find(items.begin(), items.end(), item);
        return first - items.begin() == static_cast<long>(items.size()) - 1;
    };
    auto comma = [&](const TDXCircle& item) {
        if (!isLast(item)) out->addText(",", blue());
    };
    for (auto& item : items) {
        if (!item) continue;
        const uint8_t type = item->circleType;
        auto name = [&](TDXColor c) { appendRecoloured(*out, item->msgSenderName(), c); };
        const std::string mediaText = item->hasMediaObject() ? item->media()->text : "";
        if (inRange(type) && (actionType & ~1) == 10) {
            name(blue());
            if (item->actCount >= 2)
                out->addText("(" + std::to_string(item->actCount) + ")", orange());
            comma(item);
            continue;
        }
        if (inRange(type)) {
            switch (type) {
                case 13:
                case 14:
                    name(orange());
                    appendColoured(*out, line, blue());
                    if (item->hasText()) out->addDataText(item->text());
                    break;
                case 17:
                    name(orange());
                    appendColoured(*out, line, blue());
                    if (item->hasMediaObject()) out->addDataText(item->media()->fishDesc);
                    break;
                case 18:
                    if (item->hasText())
                        for (auto& part : item->text()->array) out->addTextPartion(part);
                    break;
                case 20:
                    appendRecoloured(*out, item->workerTxt(),
                                     item->workClockType != 0 ? orange() : blue());
                    comma(item);
                    break;
                case 22:
                    if (item->workSubType == 0) {
                        appendRecoloured(*out, item->workerTxt(), blue());
                        if (item->workAssistCount >= 2)
                            out->addText("(" + std::to_string(item->workAssistCount) + ")",
                                         orange());
                        comma(item);
                    } else if (item->workSubType == 1) {
                        appendRecoloured(*out, item->workerTxt(), orange());
                        out->addText(colon);
                        out->addText("被嘉奖为" + item->workAwardName());
                    }
                    break;
                case 23:
                    appendRecoloured(*out, item->workerTxt(), item->result ? badge() : blue());
                    comma(item);
                    break;
                case 24:
                    name(blue());
                    out->addText("成功领取该任务");
                    break;
                case 26:
                case 27:
                    name(blue());
                    out->addText((type == 26 ? "获得奖励" : "获得嘉奖") + item->missionLession +
                                 std::to_string(item->missionScore) + "分");
                    break;
                case 40:
                    name(blue());
                    comma(item);
                    break;
                default:  // 10-12, 15, 16, 19, 21, 25
                    name(orange());
                    out->addText(colon);
                    out->addText(mediaText);
                    break;
            }
            continue;
        }
        switch (type) {
            case TDXDataMsgCircle::kCircleComment: {
                if (item->zoneType == TDXDataMsgCircle::kZoneWork) {
                    const uint64_t entity =
                        item->hasMediaObject() ? item->media()->entityCode() : 0;
                    item->setMsgSenderName(TDXDataText::initWithCode(
                        item->msgSender, item->partionType(), entity, ""));
                }
                name(blue());
                if (item->msgReceiver != 0) {
                    out->addText("回复", dark());
                    appendRecoloured(*out, item->replyToName(), blue());
                }
                out->addText(colon, blue());
                out->addText(mediaText);
                break;
            }
            case TDXDataMsgCircle::kCircleWave: {
                if (item->waveType == kHiddenProp) break;
                out->addText(propName(item->waveType));
                out->addText(std::to_string(std::min<uint32_t>(item->waveCountHistory, 999)));
                if (item->waveCount != 0)
                    out->addText(
                        "(+" + std::to_string(std::min<uint32_t>(item->waveCount, 99)) + ")",
                        orange());
                out->addText(smallDisplay() ? "  " : "     ");
                break;
            }
            case TDXDataMsgCircle::kCircleTideResult:
                name(orange());
                out->addText(colon, orange());
                out->addText("获得" + std::to_string(item->waveFishCount) + "g" +
                             (item->tideFishType != 0 ? "银鱼" : "踏浪鱼"));
                break;
            case TDXDataMsgCircle::kCircleDiaryCheck:
                name(orange());
                out->addText("帮忙审核通过");
                break;
            case TDXDataMsgCircle::kCircleDiaryNotice:
                name(orange());
                out->addText("给您" + (item->memo ? item->memo->text : std::string()));
                break;
            default:
                break;
        }
    }
    return out;
}

std::shared_ptr<TDXDataText> TDXVCircleHelper::analyzeTextObj(const std::vector<TDXCircle>& items,
                                                              int) {
    auto out = TDXDataText::init();
    out->addText("带给我道具的好友们");
    out->addText("\n", blue());
    for (auto& item : items) {
        if (!item || item->circleType != TDXDataMsgCircle::kCircleWave) continue;
        if (item->waveType == kHiddenProp) continue;
        out->addText(propName(item->waveType));
        out->addText(" ");
        appendRecoloured(*out, item->waveTxt, blue());
        out->addText("\n");
    }
    return out;
}

double TDXVCircleHelper::getImageDisplayHeight(TDXDataMsg& post, double width) {
    auto* circle = dynamic_cast<TDXDataMsgCircle*>(&post);
    if (!circle) return 0;
    auto pictures = circle->getMediaArrayWithClass(TDXDataMedia::kPicture);
    const size_t n = pictures ? pictures->size() : 0;
    if (n == 0) return 0;
    if (n == 1) return (*pictures)[0]->media()->height;
    if (n <= 3) return width;
    if (n <= 6) return 2 * width + 5;
    return 3 * width + 10;
}

// --- Fish-cost confirmations. ---

std::shared_ptr<pf::UIView> TDXVCircleHelper::getCircleAlert(const std::string& message) {
    auto& t = TDXThemeConfig::sharedInstance();
    auto v = std::make_shared<pf::UIView>(CGRect{{0, 0}, {270, 120}});
    const double h = std::ceil(pf::sizeWithFont(message, t.font_Title(), 230).height) + 10;
    auto label = std::make_shared<pf::UILabel>(CGRect{{20, 20}, {230, h}});
    label->setText(message);
    label->setTextAlignment(pf::NSTextAlignment::Left);
    label->setNumberOfLines(0);
    label->setFont(t.font_Title());
    label->setTextColor(t.color_Text());
    v->addSubview(label);
    const double boxY = 20 + h + 20;
    auto box = std::make_shared<pf::UIButton>(CGRect{{20, boxY}, {15, 15}});
    box->setTag(kCheckTag);
    box->setImage(imageWithFileName("ic_check_blue_nor"), pf::UIControlStateNormal);
    box->addAction(pf::UIControlEventTouchUpInside, [](pf::UIControl& c) {
        c.setSelected(!c.isSelected());
        if (auto* b = dynamic_cast<pf::UIButton*>(&c))
            b->setImage(
                imageWithFileName(c.isSelected() ? "ic_check_red_sel" : "ic_check_blue_nor"),
                pf::UIControlStateNormal);
    });
    v->addSubview(box);
    auto remain = std::make_shared<pf::UILabel>(CGRect{{20 + 15 + 8, boxY + 1}, {100, 15}});
    remain->setText("不再提醒");
    remain->setFont(t.font_Text());
    remain->setTextColor(t.color_999999());
    v->addSubview(remain);
    v->setFrame(CGRect{{0, 0}, {270, boxY + 15 + 20}});
    return v;
}

uint8_t* TDXVCircleHelper::skipFlag(TDXDataAccount& a, FishCost use, uint8_t zoneType) {
    const bool part = zoneType == TDXDataMsgCircle::kZonePart;
    switch (use) {
        case FishCost::Praise:
            return part ? &a.enablePartPraise : &a.enableCirclePraise;
        case FishCost::Reply:
            return part ? &a.enablePartReply : &a.enableCircleReply;
        case FishCost::Publish:
            return part ? &a.enablePartSend : &a.enableCircleSend;
        case FishCost::Share:
            return &a.enableZoneShare;
    }
    return nullptr;
}

void TDXVCircleHelper::confirmFishCost(FishCost use, uint8_t zoneType, const std::string& message,
                                       std::function<void()> action) {
    auto app = AppDelegate::shared();
    auto account = app ? app->loginAccount() : nullptr;
    uint8_t* flag = account ? skipFlag(*account, use, zoneType) : nullptr;
    if (TDXThemeConfig::sharedInstance().hideApp_ZoneFishCast() || (flag && *flag)) {
        if (action) action();
        return;
    }
    auto view = getCircleAlert(message);
    std::weak_ptr<pf::UIView> weakView = view;
    TDXAlertView::alertWithView(
        view, std::vector<std::string>{"取消", "确定"},
        [weakView, account, use, zoneType, action](int64_t, bool isCancel) {
            if (isCancel) return;
            auto v = weakView.lock();
            auto* box = v ? dynamic_cast<pf::UIButton*>(v->viewWithTag(kCheckTag)) : nullptr;
            if (box && box->isSelected() && account) {
                if (uint8_t* f = skipFlag(*account, use, zoneType)) *f = 1;
                // The share switch lives on the account object only.
                if (use != FishCost::Share)
                    TDXLAPIPlayer::setPlayerSettingInfo(account, 6, [](const TDXDataErrorPtr&) {});
            }
            TDXAlertView::dismissWhileComfirm(true);
            if (action) action();
        });
}
