// The lines of room events, built from the event's class, type and extension tags.
#include <cstdio>

#include "client/core/TDXCode.h"
#include "client/foundation/TDXDate.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewBinding.h"
#include "client/messages/model/TDXDataMsg.h"

namespace {

// Extension tags of room events.
struct RoomTag {
    static constexpr uint16_t kCode = 0x30;
    static constexpr uint16_t kShop = 0x32;
    static constexpr uint16_t kMember = 0x33;
    static constexpr uint16_t kName = 0x100;
    static constexpr uint16_t kSign = 0x103;
    static constexpr uint16_t kHead = 0x117;
    static constexpr uint16_t kVoice = 0x125;
    static constexpr uint16_t kTime = 0x290;
    static constexpr uint16_t kInviter = 0x291;
    static constexpr uint16_t kRelated = 0x2B3;
    static constexpr uint16_t kFlag = 0x2B8;
    static constexpr uint16_t kAmount = 0x2BA;
    static constexpr uint16_t kOff = 0x2C0;
    static constexpr uint16_t kToken = 0x2C9;
    static constexpr uint16_t kRole = 0x2CA;
    static constexpr uint16_t kLine = 0x2CE;
    static constexpr uint16_t kPaper = 0x2EB;
    static constexpr uint16_t kFuncToken = 0x30A;
    static constexpr uint16_t kBombs = 0x517;
    static constexpr uint16_t kFreeJoin = 0x901;
    static constexpr uint16_t kFreeLeave = 0x902;
    static constexpr uint16_t kRoomName = 0x903;
    static constexpr uint16_t kInvite = 0x904;
    static constexpr uint16_t kHall = 0x905;
    static constexpr uint16_t kBubbleGrams = 0x906;
    static constexpr uint16_t kSponsor = 0x907;
    static constexpr uint16_t kSilence = 0x908;
    static constexpr uint16_t kNoCubs = 0x1100;
    static constexpr uint16_t kMsgID = 0x8416;
};

// Fish numbers the events name.
constexpr uint32_t kFishCleaning = 491;
constexpr uint32_t kFishBubble = 265;
constexpr uint32_t kFishBit = 522;

TDXColor orange() {
    return tdxColorFromColor(TDXThemeConfig::sharedInstance().color_Btn_Orange());
}
TDXColor red() {
    return tdxColorFromColor(TDXThemeConfig::sharedInstance().color_Btn_Red());
}
TDXColor blue() {
    return tdxColorFromColor(TDXThemeConfig::sharedInstance().color_Btn_Blue());
}

std::string format(const char* f, long long v) {
    char buf[128];
    std::snprintf(buf, sizeof buf, f, v);
    return buf;
}

// The first byte of a present flag element.
std::optional<uint8_t> flag(TDXTLV& ext, uint16_t tag) {
    if (!ext.seekTag(tag)) return std::nullopt;
    auto v = ext.currentValue();
    return v.empty() ? uint8_t{0} : v[0];
}

std::shared_ptr<TDXDataText> fishText(uint32_t fish) {
    auto t = TDXDataText::init();
    t->addFish(TDXCode::getFishCode(fish), "");
    return t;
}

}  // namespace

void TDXDataMsgRoom::addMember(TDXDataText& t, uint64_t code, std::optional<TDXColor> color) {
    t.addCode(code, partionType(), msgFrom, "", color);
}

void TDXDataMsgRoom::parseMore(TDXTLV* ext) {
    if (!firstParse_) return;
    auto text = TDXDataText::init();
    TDXTLV empty;
    TDXTLV& e = ext ? *ext : empty;
    switch (msgClass) {
        case 200:
            parseMoreRoom(e, *text);
            break;
        case 10:
            parseMoreCub(e, *text);
            break;
        case 16:
            parseMoreFish(e, *text);
            break;
        case 2:
            parseMorePoker(e, *text);
            break;
        case 26:
            parseMoreTrace(e, *text);
            break;
        case 202:
            parseMoreMerchant(e, *text);
            break;
        case 18:
            parseMoreWork(e, *text);
            break;
        default:
            break;
    }
    if (text->isEmpty()) {
        TDXDataMsg::parseMore(ext);
        return;
    }
    text->elementCode = msgFrom;
    text_ = text;
}

void TDXDataMsgRoom::parseMoreRoom(TDXTLV& ext, TDXDataText& t) {
    isSessionSpecial = true;
    auto& m = media();
    switch (msgType) {
        case 34:
            playerCode = ext.seekLargeInt(RoomTag::kMember);
            addMember(t, msgSender);
            t.addText("邀请了");
            addMember(t, playerCode);
            t.addText("进群");
            break;
        case 35: {
            addMember(t, msgSender);
            t.addText("修改群设置:");
            if (auto f = flag(ext, RoomTag::kFreeJoin)) {
                t.addText(*f ? "允许自由进入群" : "禁止自由进入群");
            } else if (auto f2 = flag(ext, RoomTag::kFreeLeave)) {
                t.addText(*f2 ? "允许自由退出群" : "禁止自由退出群");
            } else if (auto f3 = flag(ext, RoomTag::kInvite)) {
                t.addText(*f3 == 1 ? "群主和管理可邀请群成员" : "任何人可邀请群成员");
            } else if (ext.seekTag(RoomTag::kRoomName)) {
                t.addText(ext.getAsString());
            } else if (auto f5 = flag(ext, RoomTag::kHall)) {
                t.addText(*f5 ? "是大厅" : "取消大厅");
            } else if (auto f6 = flag(ext, RoomTag::kNoCubs)) {
                t.addText(*f6 ? "禁止遛崽到本群" : "允许遛崽到本群");
            } else if (ext.seekTag(RoomTag::kHead)) {
                t.addText("修改了群头像");
            } else if (auto f8 = flag(ext, RoomTag::kBubbleGrams)) {
                t.addText(format("设置冒泡鱼克数为:%lld", *f8));
            } else if (ext.seekTag(RoomTag::kSponsor)) {
                const uint64_t sponsor = ext.getAsLargeInt();
                if (sponsor) {
                    t.addText("赞助商“");
                    addMember(t, sponsor);
                    t.addText("”");
                } else {
                    t.addText("取消赞助商");
                }
            } else if (auto silence = flag(ext, RoomTag::kSilence)) {
                if (*silence == 1)
                    t.addText("永久禁言");
                else if (*silence == 0)
                    t.addText("取消禁言");
                else
                    t.addText("暂时禁言至:" +
                              TDXDate::date2StringWithInterval(ext.seekInt(RoomTag::kTime), false));
            } else if (ext.seekTag(RoomTag::kSign)) {
                t.addText("群签名”");
                t.addText(ext.getAsString());
                t.addText("“");
            }
            break;
        }
        case 36:
            if (ext.seekInt(RoomTag::kOff) == 1) {
                addMember(t, msgSender);
                t.addText("取消了管理员 ");
                addMember(t, ext.seekLargeInt(RoomTag::kMember));
            } else {
                addMember(t, ext.seekLargeInt(RoomTag::kMember));
                t.addText("被设置为群管理员");
            }
            break;
        case 38:
            addMember(t, ext.seekLargeInt(RoomTag::kMember));
            t.addText("已离开群");
            break;
        case 39:
            addMember(t, msgSender);
            t.addText("退出了聊天室");
            break;
        case 40: {
            addMember(t, msgSender);
            char buf[256];
            std::snprintf(buf, sizeof buf, "修改群昵称‘%s’",
                          ext.seekString(RoomTag::kName).c_str());
            t.addText(buf);
            break;
        }
        case 42:
            addMember(t, msgSender, red());
            t.addText(format("向聊天室捐鱼%lldg", ext.seekInt(RoomTag::kAmount)), red());
            bombCount = ext.seekInt(RoomTag::kBombs);
            if (bombCount != 0) {
                m->dataText = TDXDataText::init();
                addMember(*m->dataText, msgSender, orange());
                m->dataText->addText(format("随机获得%lld份炸药", bombCount), orange());
                poolImage = "ic_board_pool_bomb";
                if (!mDicCache.count("msg")) {
                    auto companion = TDXData::init<TDXDataMsgRoom>();
                    companion->msgType = msgType;
                    companion->msgClass = msgClass;
                    companion->setMedia(m->copyMedia());
                    mDicCache["msg"] = TDXMsg(companion);
                }
            }
            break;
        case 44: {
            m->setEntityCode(ext.seekLargeInt(RoomTag::kSponsor));
            paperCode = ext.seekLargeInt(RoomTag::kPaper);
            carCode = ext.seekLargeInt(RoomTag::kCode);
            hasVoice_ = ext.seekByte(RoomTag::kVoice) != 0;
            m->setFishName(TDXDataText::initWithCode(carCode, ""));
            code4s = ext.seekLargeInt(RoomTag::kShop);
            flagOperated_1 = ext.seekByte(RoomTag::kFlag);
            m->setMsgID(ext.seekLargeInt(RoomTag::kMsgID));
            m->funcToken = ext.seekInt(RoomTag::kFuncToken);
            if (carCode != 0) {
                addMember(t, msgSender, blue());
                t.addText("开着");
                t.addCode(carCode, "", blue());
                t.addText("闪亮出场");
                carComming = hasVoice();
            } else {
                addMember(t, msgSender, orange());
                t.addText("获得冒泡鱼");
                m->setFishName(fishText(kFishBubble));
            }
            if (m->entityCode() != 0 && !mDicCache.count("msg")) {
                auto companion = TDXData::init<TDXDataMsgRoom>();
                companion->msgType = msgType;
                companion->msgClass = msgClass;
                companion->media()->setEntityCode(m->entityCode());
                companion->paperCode = paperCode;
                mDicCache["msg"] = TDXMsg(companion);
            }
            break;
        }
        case 45:
            t.addText("您被");
            t.addCode(msgSender, "");
            t.addText("设为群主");
            break;
        case 47:
            addMember(t, msgSender);
            t.addText(format("加入聊天室，角色为:%lld", ext.seekInt(RoomTag::kRole)));
            break;
        case 48:
            addMember(t, msgSender);
            t.addText(format("角色修改为:%lld", ext.seekInt(RoomTag::kRole)));
            break;
        case 49:
            m->setFishName(fishText(kFishCleaning));
            addMember(t, msgSender, orange());
            t.addText("获取清洁鱼并获得一方土");
            break;
        case 50:
            addMember(t, ext.seekLargeInt(RoomTag::kInviter));
            t.addText("邀请了");
            addMember(t, msgReceiver);
            break;
        case 52:
            playerCode = msgSender;
            addMember(t, msgSender);
            t.addText("进入群");
            break;
        case 54:
            entityName = ext.seekString(RoomTag::kName);
            m->setEntityCode(ext.seekLargeInt(RoomTag::kCode));
            t.addText("欢迎您的光临，祝您用餐愉快！");
            break;
        case 55: {
            playerCode = ext.seekLargeInt(RoomTag::kMember);
            const std::string line = ext.seekString(RoomTag::kLine);
            if (!line.empty()) t.addText(line);
            break;
        }
        case 56:
            m->fishType = kFishBit;
            m->setProdCode(ext.seekLargeInt(RoomTag::kAmount));
            m->funcToken = ext.seekInt(RoomTag::kToken);
            t.addText("[比特鱼]");
            break;
        case 57:
            msgRelated = ext.seekLargeInt(RoomTag::kRelated);
            m->fishWeight = static_cast<uint32_t>(ext.seekLargeInt(RoomTag::kAmount));
            t.addCode(ext.seekLargeInt(RoomTag::kMember), "");
            t.addText(format("获得了%lldg比特鱼", m->fishWeight));
            break;
        default:
            break;
    }
}

void TDXDataMsgRoom::updateServerRoom(const TDXDataMsgRoom& s) {
    if (s.msgCode == s.msgSendID || s.msgCode == 0) return;
    if (msgClass != 16 || msgType != 36) return;
    joinCount = s.joinCount;
    if (joinCount >= media()->fishCount) {
        flagOperated = 1;
        prepareUpdate();
    }
}
