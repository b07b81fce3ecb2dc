// The lines of player events in a one-to-one chat: fish and silver-fish gifts, seals, charms,
// cub petting, friendship, logins elsewhere, and the fish merchants and food give.
#include <cstdio>

#include "client/core/TDXCode.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewBinding.h"
#include "client/messages/model/TDXDataMsg.h"
#include "client/messages/model/TDXMsgEventRecords.h"

namespace {

struct PlayerTag {
    static constexpr uint16_t kEntity = 0x32;
    static constexpr uint16_t kSendTime = 0x290;
    static constexpr uint16_t kCoverer = 0x291;
    static constexpr uint16_t kFishText = 0x292;
    static constexpr uint16_t kKind = 0x296;
    static constexpr uint16_t kCount = 0x2BA;
    static constexpr uint16_t kFishType = 0x2C2;
    static constexpr uint16_t kWeight = 0x2C6;
    static constexpr uint16_t kText = 0x2CE;
    static constexpr uint16_t kFish = 0x304;
    static constexpr uint16_t kGiftType = 0x312;
    static constexpr uint16_t kSaltWeight = 0x314;
    static constexpr uint16_t kCoveredSeal = 0x602;
    static constexpr uint16_t kSealOwner = 0x802;
    static constexpr uint16_t kCub = 0x1100;
    static constexpr uint16_t kClaim = 0x891A;
};

// Fish types the seal cards draw.
constexpr uint32_t kFishTypeSealStuck = 606;
constexpr uint32_t kFishTypeSealCovered = 604;
constexpr uint32_t kSaltLifetime = 604800;

std::string sealName(uint8_t seal) {
    auto& name = TDXDataText::sources().signName;
    return seal <= 8 && name ? name(seal) : std::string();
}

std::string charm(uint16_t type) {
    auto& name = TDXDataMsgSysFriend::charmName();
    return name ? name(type) : std::string();
}

// The device a login notice names; the channel has two bits and the last one names nothing.
std::string deviceName(uint32_t channel) {
    switch (channel) {
        case 0:
            return "手机";
        case 1:
            return "网页";
        case 2:
            return "Windows";
        default:
            return "其他设备";
    }
}

std::string fill(const char* format, const std::string& a) {
    std::string out = format;
    if (auto at = out.find("%@"); at != std::string::npos) out.replace(at, 2, a);
    return out;
}

}  // namespace

bool TDXDataMsgPlayer::isSaltExpired(uint32_t now) const {
    return now > fishSaltSendTime && now - fishSaltSendTime > kSaltLifetime;
}

void TDXDataMsgPlayer::parseMore(TDXTLV* extIn) {
    TDXTLV empty;
    TDXTLV& ext = extIn ? *extIn : empty;
    auto t = TDXDataText::init();
    auto& m = media();
    const bool self = isSendBySelf();
    const auto orange = tdxColorFromColor(TDXThemeConfig::sharedInstance().color_Btn_Orange());
    auto giftLine = [&] {
        t->addText(self ? "送给他" : "送我");
        t->addFish(TDXCode::getFishCode(m->fishType), "", orange);
        t->addText(std::to_string(m->fishWeight) + "g");
    };
    auto merchantFish = [&] {
        m->fishCount = ext.seekInt(PlayerTag::kCount);
        m->fishType = ext.seekInt(PlayerTag::kKind);
        m->setEntityCode(ext.seekLargeInt(PlayerTag::kEntity));
    };

    switch (msgClass) {
        case 16:
            if (msgType == 32) {
                m->fishReceiver = msgReceiver;
                if (auto fish = ext.seekData(PlayerTag::kFish)) {
                    TDXTLV f(*fish);
                    m->fishWeight = f.seekInt(PlayerTag::kWeight);
                    m->fishType = f.seekInt(PlayerTag::kFishType);
                    m->text = f.seekString(PlayerTag::kFishText);
                    auto name = TDXDataText::init();
                    name->addFish(TDXCode::getFishCode(m->fishType), "");
                    m->setFishName(name);
                }
                giftLine();
            } else if (msgType == 37) {
                m->fishReceiver = msgReceiver;
                m->fishWeight = ext.seekInt(PlayerTag::kCount) / 1000;
                m->fishType = ext.seekInt(PlayerTag::kGiftType);
                giftLine();
            } else if (msgType == 41) {
                m->fishReceiver = msgReceiver;
                m->fishWeight = ext.seekInt(PlayerTag::kSaltWeight);
                m->fishType = ext.seekInt(PlayerTag::kGiftType);
                m->setEntityCode(ext.seekLargeInt(PlayerTag::kEntity));
                if (ext.seekTag(PlayerTag::kClaim)) flagOperated = ext.seekByte(PlayerTag::kClaim);
                fishSaltSendTime = ext.seekInt(PlayerTag::kSendTime);
                if (self) {
                    t->addText("您赠送给");
                    t->addCode(msgReceiver, "");
                    t->addText("一条银鱼");
                } else {
                    t->addCode(msgSender, "");
                    t->addText("赠送给您一条银鱼");
                }
            }
            break;
        case 10:
            if (msgType == 41) {
                gift = TDXData::init<TDXDataGift>();
                gift->ownerCode = msgSender;
                auto cub = ext.seekData(PlayerTag::kCub).value_or(TDXBytes{});
                gift->updateWithData(std::make_shared<const TDXBytes>(std::move(cub)));
                // Worked out again from the gift code by the cub feature.
                gift->productCode = 0;
                m->fishWeight = ext.seekInt(PlayerTag::kCount);
                m->setProdCode(gift->productCode);
                t->addText(std::string(self ? "我抚摸了该" : "抚摸了你的") + "Pombi" +
                           std::to_string(m->fishWeight) + "g");
            }
            break;
        case 1:
            switch (msgType) {
                case 33:
                    t->addText("你们已是好友了，赶快来聊天吧");
                    break;
                case 37: {
                    m->fishType = kFishTypeSealStuck;
                    t->addText(self ? "您贴给对方" : "贴给你");
                    t->addText(fill("一个“%@”", sealName(ext.seekByte(PlayerTag::kKind))));
                    if (const uint8_t covered = ext.seekByte(PlayerTag::kCoveredSeal)) {
                        t->addText("覆盖了");
                        t->addCode(ext.seekLargeInt(PlayerTag::kSealOwner), "");
                        t->addText(fill("的“%@”", sealName(covered)));
                    }
                    break;
                }
                case 38:
                    m->fishType = kFishTypeSealCovered;
                    t->addCode(ext.seekLargeInt(PlayerTag::kSealOwner), "");
                    t->addText(fill("的“%@”被", sealName(ext.seekByte(PlayerTag::kCoveredSeal))));
                    t->addCode(ext.seekLargeInt(PlayerTag::kCoverer), "");
                    t->addText("覆盖");
                    break;
                case 40: {
                    const uint16_t type = ext.seekShort(PlayerTag::kGiftType);
                    m->fishType = type;
                    t->addText(self ? "您赠给对方一个" : "赠给你一个");
                    if (auto name = charm(type); !name.empty()) t->addText(name);
                    break;
                }
                default:
                    break;
            }
            break;
        case 12:
            if (msgType == 65) t->addText(fill("%@Velto已登录", deviceName(msgChannel)));
            if (msgType == 66) t->addText(fill("%@Velto已退出", deviceName(msgChannel)));
            break;
        case 202:
            if (msgType == 34) {
                merchantFish();
                t->addText("回馈您一条[贵宾鱼]");
            } else if (msgType == 32) {
                merchantFish();
                if (auto s = ext.seekString(PlayerTag::kText); !s.empty()) t->addText(s);
            }
            break;
        case 27:
            if (msgType == 36) {
                merchantFish();
                if (auto s = ext.seekString(PlayerTag::kText); !s.empty()) t->addText(s);
            }
            break;
        default:
            break;
    }
    if (t->isEmpty()) {
        TDXDataMsg::parseMore(extIn);
        return;
    }
    t->elementCode = msgFrom;
    text_ = t;
}
