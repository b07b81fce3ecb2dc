#include "client/feeds/zone/TDXVCircleHelper.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>

#include "client/core/TDXDataText.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewBinding.h"
#include "client/messages/model/TDXDataCircleRecords.h"
#include "client/messages/model/TDXDataMedia.h"
#include "platform/ui/UIWindow.h"

namespace {

struct Colors {
    TDXColor blue, orange, dark, badge;
};

Colors colors() {
    auto& t = TDXThemeConfig::sharedInstance();
    return {tdxColorFromColor(t.color_16a8ef()), tdxColorFromColor(t.color_ff9800()),
            tdxColorFromColor(t.color_333333()), tdxColorFromColor(t.color_Badge())};
}

std::string format(const char* fmt, long v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, fmt, v);
    return buf;
}

// The parts of `source` appended by reference, each given `color` first.
void addParts(TDXDataText& out, const std::shared_ptr<TDXDataText>& source,
              std::optional<TDXColor> color) {
    if (!source) return;
    for (const auto& p : source->array) {
        if (!p) continue;
        if (color) p->color = color;
        out.addTextPartion(p);
    }
}

void addPlain(TDXDataText& out, const std::string& text, std::optional<TDXColor> color = {}) {
    if (!text.empty()) out.addText(text, color);
}

// Small screens leave less room between props.
bool narrowScreen() {
    auto mode = pf::UIScreen::mainScreen().currentMode().size;
    return (mode.width == 320 && mode.height == 480) || (mode.width == 640 && mode.height == 960) ||
           (mode.width == 640 && mode.height == 1136);
}

}  // namespace

namespace TDXVCircleHelper {

std::string propName(uint16_t waveType) {
    static const std::map<uint16_t, std::string> names = {
        {16, "[扑克牌]"}, {17, "[风]"},   {18, "[水]"},   {21, "[绳子]"}, {22, "[鱼]"},
        {23, "[鱼皮]"},   {24, "[油]"},   {32, "[工兵]"}, {33, "[排长]"}, {34, "[连长]"},
        {35, "[营长]"},   {36, "[团长]"}, {37, "[旅长]"}, {38, "[师长]"}, {39, "[军长]"},
        {40, "[司令]"},   {41, "[手雷]"}, {42, "[地雷]"}, {43, "[军旗]"}, {44, "[鱼饵]"},
        {45, "[鱼胶]"},
    };
    if (waveType == 25) return std::string();
    auto it = names.find(waveType);
    return it == names.end() ? "未知" : it->second;
}

std::shared_ptr<TDXDataText> analyzeTextObj(const std::vector<TDXCircle>& items, int64_t actionType,
                                            bool getRepText) {
    auto out = TDXDataText::init();
    const Colors c = colors();
    const std::string colon = getRepText ? "：\n" : "：";
    const std::string lineSep = getRepText ? "\n" : "";
    for (const auto& item : items) {
        if (!item) continue;
        TDXDataMsgCircle& r = *item;
        // The position of the first equal record decides whether this one is the last.
        size_t pos = 0;
        while (pos < items.size() && items[pos] != item) ++pos;
        const bool last = pos + 1 == items.size();
        auto comma = [&] {
            if (!last) out->addText(",", c.blue);
        };
        const uint8_t type = r.circleType;
        const std::string mediaText = r.media() ? r.media()->text : std::string();
        if ((type >= 10 && type <= 27) || type == 40) {
            if ((actionType & ~int64_t{1}) == 10) {
                addParts(*out, r.msgSenderName(), c.blue);
                if (r.actCount >= 2) out->addText(format("(%ld)", r.actCount), c.orange);
                comma();
                continue;
            }
            switch (type) {
                case 13:
                case 14:
                    addParts(*out, r.msgSenderName(), c.orange);
                    addPlain(*out, lineSep, c.blue);
                    if (auto t = r.text()) out->addDataText(t);
                    break;
                case 17:
                    addParts(*out, r.msgSenderName(), c.orange);
                    addPlain(*out, lineSep, c.blue);
                    if (r.media() && r.media()->fishDesc) out->addDataText(r.media()->fishDesc);
                    break;
                case 18:
                    addParts(*out, r.text(), std::nullopt);
                    break;
                case 20:
                    addParts(*out, r.workerTxt(), r.workClockType ? c.orange : c.blue);
                    comma();
                    break;
                case 22:
                    if (r.workSubType == 0) {
                        addParts(*out, r.workerTxt(), c.blue);
                        if (r.workAssistCount >= 2)
                            out->addText(format("(%ld)", r.workAssistCount), c.orange);
                        comma();
                    } else if (r.workSubType == 1) {
                        addParts(*out, r.workerTxt(), c.orange);
                        addPlain(*out, colon);
                        addPlain(*out, "被嘉奖为" + r.workAwardName());
                    }
                    break;
                case 23:
                    addParts(*out, r.workerTxt(), r.result ? c.badge : c.blue);
                    comma();
                    break;
                case 24:
                    addParts(*out, r.msgSenderName(), c.blue);
                    addPlain(*out, "成功领取该任务");
                    break;
                case 26:
                case 27:
                    addParts(*out, r.msgSenderName(), c.blue);
                    addPlain(*out, (type == 26 ? "获得奖励" : "获得嘉奖") + r.missionLession +
                                       format("%ld分", r.missionScore));
                    break;
                case 40:
                    addParts(*out, r.msgSenderName(), c.blue);
                    comma();
                    break;
                default:
                    addParts(*out, r.msgSenderName(), c.orange);
                    addPlain(*out, colon);
                    addPlain(*out, mediaText);
                    break;
            }
            continue;
        }
        switch (type) {
            case TDXDataMsgCircle::kCircleComment: {
                if (r.zoneType == TDXDataMsgCircle::kZoneWork) {
                    uint64_t entity = r.media() ? r.media()->entityCode() : 0;
                    r.setMsgSenderName(
                        TDXDataText::initWithCode(r.msgSender, r.partionType(), entity, ""));
                }
                addParts(*out, r.msgSenderName(), c.blue);
                if (r.msgReceiver != 0) {
                    out->addText("回复", c.dark);
                    addParts(*out, r.replyToName(), c.blue);
                }
                out->addText(colon, c.blue);
                addPlain(*out, mediaText);
                break;
            }
            case TDXDataMsgCircle::kCircleWave: {
                if (r.waveType == 25) break;
                addPlain(*out, propName(r.waveType));
                addPlain(*out, format("%ld", std::min<long>(r.waveCountHistory, 999)));
                if (r.waveCount != 0)
                    out->addText(format("(+%ld)", std::min<long>(r.waveCount, 99)), c.orange);
                addPlain(*out, narrowScreen() ? "  " : "     ");
                break;
            }
            case TDXDataMsgCircle::kCircleTideResult:
                addParts(*out, r.msgSenderName(), c.orange);
                out->addText(colon, c.orange);
                addPlain(*out, format("获得%ldg", r.waveFishCount) +
                                   (r.tideFishType ? "银鱼" : "踏浪鱼"));
                break;
            case TDXDataMsgCircle::kCircleDiaryCheck:
                addParts(*out, r.msgSenderName(), c.orange);
                addPlain(*out, "帮忙审核通过");
                break;
            case TDXDataMsgCircle::kCircleDiaryNotice:
                addParts(*out, r.msgSenderName(), c.orange);
                addPlain(*out, "给您");
                break;
            default:
                break;
        }
    }
    return out;
}

std::shared_ptr<TDXDataText> analyzeTextObj(const std::vector<TDXCircle>& items, int64_t) {
    auto out = TDXDataText::initWithText("带给我道具的好友们");
    const Colors c = colors();
    out->addText("\n", c.blue);
    for (const auto& item : items) {
        if (!item || item->circleType != TDXDataMsgCircle::kCircleWave || item->waveType == 25)
            continue;
        addPlain(*out, propName(item->waveType));
        addPlain(*out, " ");
        addParts(*out, item->waveTxt, c.blue);
        addPlain(*out, "\n");
    }
    return out;
}

double getImageDisplayHeight(TDXDataMsg& post, double width) {
    auto* circle = dynamic_cast<TDXDataMsgCircle*>(&post);
    if (!circle) return 0;
    auto pictures = circle->getMediaArrayWithClass(TDXDataMedia::kPicture);
    size_t n = pictures ? pictures->size() : 0;
    if (n == 0) return 0;
    if (n == 1) {
        const auto& m = (*pictures)[0]->media();
        return m ? m->height : 0;
    }
    if (n <= 3) return width;
    if (n <= 6) return 2 * width + 5;
    return 3 * width + 10;
}

}  // namespace TDXVCircleHelper
