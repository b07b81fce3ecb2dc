// The texts of friend messages (class 1), and the players or groups that friend and group
// recommendations (classes 4 and 21) carry.
#include <cstdio>

#include "client/core/TDXDataPlayer.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewBinding.h"
#include "client/messages/model/TDXDataMsg.h"
#include "client/messages/model/TDXMsgEventRecords.h"

namespace {

struct FriendTag {
    static constexpr uint16_t kPhone = 4;
    static constexpr uint16_t kCode = 0x30;
    static constexpr uint16_t kNamed = 0x33;
    static constexpr uint16_t kCoverer = 0x291;
    static constexpr uint16_t kFlag = 0x294;
    static constexpr uint16_t kCount = 0x296;
    static constexpr uint16_t kRecord = 0x28B;
    static constexpr uint16_t kEntry = 0x2B8;
    static constexpr uint16_t kWords = 0x2CE;
    static constexpr uint16_t kMyPre = 0x2CF;
    static constexpr uint16_t kOtherPre = 0x2E0;
    static constexpr uint16_t kCharm = 0x312;
    static constexpr uint16_t kSealLevel = 0x602;
};

const char* const kAskWords = "请求添加您为好友";

std::string formatInt(const char* format, long long v) {
    char buf[128];
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}

// The requests or interactions of a notice, one line each into the history text. Returns the
// words of the last one; `emptyWords` stands in for empty words.
std::string historyLines(TDXTLV& ext, TDXDataText& his, uint32_t& count, const char* emptyWords,
                         std::shared_ptr<TDXDataText>* lastLine) {
    std::string last;
    for (bool ok = ext.seekTag(FriendTag::kWords); ok; ok = ext.nextTLV()) {
        TDXTLV entry(ext.getAsData().value_or(TDXBytes{}));
        std::string words = entry.seekString(FriendTag::kWords);
        if (words.empty() && emptyWords) words = emptyWords;
        const uint64_t code = entry.seekLargeInt(FriendTag::kCode);
        ++count;
        his.addCode(code, "");
        his.addText("：" + words + "\n");
        last = words;
        if (lastLine) {
            auto line = TDXDataText::init();
            line->addCode(code, "");
            line->addText("：" + words + "\n");
            *lastLine = line;
        }
    }
    return last;
}

// The 0x2B8 entries of the notice's 0x28B list: code and flag each.
template <class F>
void eachEntry(TDXTLV& ext, F&& f) {
    auto list = ext.seekData(FriendTag::kRecord);
    if (!list) return;
    TDXTLV t(*list);
    for (bool ok = t.seekTag(FriendTag::kEntry); ok; ok = t.nextTLV()) {
        TDXTLV entry(t.getAsData().value_or(TDXBytes{}));
        f(entry.seekLargeInt(FriendTag::kCode), entry.seekByte(FriendTag::kFlag));
    }
}

}  // namespace

std::function<std::string(uint16_t)>& TDXDataMsgSysFriend::charmName() {
    static std::function<std::string(uint16_t)> f;
    return f;
}

void TDXDataMsgSysFriend::parseMore(TDXTLV* extIn) {
    TDXTLV empty;
    TDXTLV& ext = extIn ? *extIn : empty;
    auto t = TDXDataText::init();
    if (msgClass == 1) {
        switch (msgType) {
            case 32: {
                typeName = "好友请求";
                flagOperated = ext.seekByte(FriendTag::kFlag);
                textHis = TDXDataText::init();
                std::string last = historyLines(ext, *textHis, applyCount, kAskWords, nullptr);
                t->addText(last.empty() ? kAskWords : last);
                myPreCode = ext.seekLargeInt(FriendTag::kMyPre);
                otherPreCode = ext.seekLargeInt(FriendTag::kOtherPre);
                break;
            }
            case 33:
                typeName = "好友确认";
                t->addText("已同意了好友请求");
                break;
            case 34:
                typeName = "好友删除";
                t->addText("删除好友");
                break;
            case 35: {
                typeName = "好友临时互动";
                textHis = TDXDataText::init();
                std::shared_ptr<TDXDataText> line;
                historyLines(ext, *textHis, applyCount, nullptr, &line);
                if (line)
                    t->addDataText(line);
                else
                    t->addText("临时好友互动消息内容为空");
                myPreCode = ext.seekLargeInt(FriendTag::kMyPre);
                otherPreCode = ext.seekLargeInt(FriendTag::kOtherPre);
                break;
            }
            case 36:
                typeName = "贴章消息";
                t->addText("您的鱼章赠送失败");
                break;
            case 37:
                typeName = "盖章成功";
                t->addText("成功给");
                t->addCode(ext.seekLargeInt(FriendTag::kNamed), "");
                t->addText(formatInt("盖上%lld章", ext.seekByte(FriendTag::kCount)));
                break;
            case 38:
                typeName = "鱼章被覆盖";
                t->addText("您贴给");
                t->addCode(ext.seekLargeInt(FriendTag::kNamed), "");
                t->addText(formatInt("的%lld级章被", ext.seekByte(FriendTag::kSealLevel)));
                t->addCode(ext.seekLargeInt(FriendTag::kCoverer), "");
                t->addText("覆盖了");
                break;
            case 39: {
                typeName = "贴符失败";
                t->addText("您赠送给 ");
                t->addCode(ext.seekLargeInt(FriendTag::kNamed), "",
                           tdxColorFromColor(TDXThemeConfig::sharedInstance().color_16a8ef()));
                t->addText(" 的");
                const uint16_t charm = ext.seekShort(FriendTag::kCharm);
                if (auto& name = charmName()) t->addText(name(charm));
                t->addText("失败");
                break;
            }
            default:
                typeName = "出错啦";
                t->addText(formatInt("%lld没被解析", msgType));
                break;
        }
    } else if (msgClass == 4) {
        switch (msgType) {
            case 32:
                typeName = "电话本推荐";
                player = TDXData::init<TDXDataPlayer>();
                player->isAdded = 2;
                player->playerCode = ext.seekLargeInt(FriendTag::kCode);
                player->phone =
                    formatInt("%lld", static_cast<long long>(ext.seekLargeInt(FriendTag::kPhone)));
                break;
            case 33:
                typeName = "系统推荐好友";
                std::fprintf(stderr, "系统推荐好友消息已不再使用\n");
                break;
            case 34:
                typeName = "周围推荐好友";
                eachEntry(ext, [this](uint64_t code, uint8_t flag) {
                    auto p = TDXData::init<TDXDataPlayer>();
                    p->playerCode = code;
                    p->isAdded = flag == 1 ? 0 : 2;
                    p->textDesc = TDXDataText::initWithText("来自：附近的人");
                    mArrPlayers.push_back(p);
                });
                break;
            default:
                break;
        }
    } else if (msgClass == 21 && msgType == 32) {
        typeName = "周围群组推荐";
        mArrPlayers.clear();
        eachEntry(ext, [this](uint64_t code, uint8_t flag) {
            auto room = TDXData::init<TDXDataRoom>();
            room->code = code;
            room->flag = flag;
            mArrPlayers.push_back(room);
        });
    }
    if (t->isEmpty()) {
        TDXDataMsg::parseMore(extIn);
        return;
    }
    t->elementCode = msgFrom;
    text_ = t;
}
