// Purchase, fish-cub, ranking and pond notices, and the small records of other features they
// carry.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>

#include "client/core/TDXClientEnv.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewBinding.h"
#include "client/messages/model/TDXDataMsgSystem.h"
#include "platform/base/defaults.h"
#include "platform/base/json.h"

namespace {

struct ShopTag {
    static constexpr uint16_t kProduct = 0x170;
    static constexpr uint16_t kKind = 0x296;
    static constexpr uint16_t kCount = 0x29D;
    static constexpr uint16_t kLevel = 0x2B4;
    static constexpr uint16_t kGrams = 0x2BA;
    static constexpr uint16_t kCar = 0x500;
    static constexpr uint16_t kCub = 0x1100;
    static constexpr uint16_t kOrder = 0x2B5;
    static constexpr uint16_t kPetter = 0x800A;
    static constexpr uint16_t kMaster = 0x804;
    static constexpr uint16_t kSchedule = 0x313;
    static constexpr uint16_t kSeat = 0x2C2;
    static constexpr uint16_t kDefier = 0xC04;
    static constexpr uint16_t kByDefier = 0xC05;
    static constexpr uint16_t kDefierProp = 0xC06;
    static constexpr uint16_t kByDefierProp = 0xC07;
    static constexpr uint16_t kPod = 0xC02;
    static constexpr uint16_t kSeatProp = 0x515;
};

// The cub record and the 8 zero bytes the cub feature's block ends with.
constexpr size_t kCubRecord = 160;
constexpr size_t kCubBlock = 168;

template <class... A>
std::string shopFormat(const char* format, A... args) {
    char buf[256];
    std::snprintf(buf, sizeof buf, format, args...);
    return buf;
}

// A name from a list, empty outside it.
template <size_t N>
std::string nameAt(const char* const (&names)[N], size_t i) {
    return i < N ? names[i] : "";
}

const char* const kSealNames[] = {"海螺", "贝壳", "海星", "月亮", "太阳", "星星", "银河", "鱼帝"};
const char* const kCharmNames[] = {"", "鱼缘符", "鱼邻符", "鱼伴符", "鱼亲符"};
const char* const kRodNames[] = {"",       "一级鱼竿", "二级鱼竿", "三级鱼竿", "四级鱼竿",
                                 "星魂竿", "碧落竿",   "月璃竿",   "日煞竿"};
const char* const kRankNames[] = {"体力", "魅力", "运气", "福气", "豪气"};
const char* const kPropNames[] = {"鱼胶", "工兵", "排长", "连长", "营长",  "团长",
                                  "旅长", "师长", "军长", "司令", "地雷",  "炸弹",
                                  "军旗", "油",   "锁",   "鱼饵", "炸弹鱼"};

TDXColor blueOfTheme() {
    return tdxColorFromColor(TDXThemeConfig::sharedInstance().color_16a8ef());
}

// Sets the message's text, or lets the message record build its own when there is none.
void finishNotice(TDXDataMsg& msg, const std::shared_ptr<TDXDataText>& t, TDXTLV* ext) {
    if (t->isEmpty()) {
        msg.TDXDataMsg::parseMore(ext);
        return;
    }
    t->elementCode = msg.msgFrom;
    msg.setText(t);
}

}  // namespace

// --- Records. ---

void TDXDataSaltSendRecord::updateWithData(const TDXSharedBytes& data) {
    TDXData::updateWithData(data);
    if (!data) return;
    TDXPacked p(*data);
    code = p.u64(0);
    weight = p.u32(8);
}

void TDXDataSaltRecord::updateWithData(const TDXSharedBytes& data) {
    TDXData::updateWithData(data);
    if (!data) return;
    TDXPacked p(*data);
    code = p.u64(0);
    weight = p.u64(8);
}

void TDXDataLandPoker::updateWithData(const TDXSharedBytes& data) {
    TDXData::updateWithData(data);
    mArrPlayers.assign(kSeats, 0);
    mArrScore.assign(kSeats, 0);
    if (!data) return;
    TDXPacked p(*data);
    for (size_t i = 0; i < kSeats; ++i) mArrPlayers[i] = p.u64(i * 8);
}

void TDXDataGiftOrder::updateWithData(const TDXSharedBytes& data) {
    TDXData::updateWithData(data);
    if (data) code = TDXPacked(*data).u64(0);
}

void TDXDataGift::updateWithData(const TDXSharedBytes& data) {
    TDXData::updateWithData(data);
    if (data) giftCode = TDXPacked(*data).u64(0);
}

std::string TDXPondHelp::getPropName(uint32_t prop) {
    return nameAt(kPropNames, prop);
}

// --- Purchases. ---

std::shared_ptr<TDXDataText> TDXDataMsgSysShop::nameText() {
    if (!nameText_) {
        nameText_ = TDXDataText::initWithCode(productID, "");
        nameText_->addText(shopFormat("*%d", static_cast<int>(count)));
    }
    return nameText_;
}

void TDXDataMsgSysShop::parseMore(TDXTLV* extIn) {
    TDXTLV empty;
    TDXTLV& ext = extIn ? *extIn : empty;
    auto t = TDXDataText::init();
    if (msgClass == 5) {
        const int n = static_cast<int>(ext.seekInt(ShopTag::kCount));
        switch (msgType) {
            case 32:
                typeName = "鱼章购买";
                imgIcon = "ic_msg_shop_seal";
                t->addText(shopFormat("您成功购买%s章%d个",
                                      nameAt(kSealNames, ext.seekByte(ShopTag::kKind)).c_str(), n));
                break;
            case 33:
                typeName = "鱼符购买";
                imgIcon = "ic_msg_shop_symbol";
                t->addText(shopFormat("您已成功购买%s%d个",
                                      nameAt(kCharmNames, ext.seekByte(ShopTag::kKind)).c_str(),
                                      n));
                break;
            case 34:
                typeName = "鱼鳞购买";
                t->addText(shopFormat("您成功购买鱼鳞%d组", n));
                break;
            case 35: {
                typeName = "鱼竿购买";
                imgIcon = "ic_msg_shop_pod";
                const uint8_t level = std::max<uint8_t>(ext.seekByte(ShopTag::kLevel), 1);
                t->addText(shopFormat("您已成功购买%s%d根", nameAt(kRodNames, level).c_str(), n));
                break;
            }
            case 36:
                typeName = "鱼网购买";
                imgIcon = "ic_msg_shop_net";
                t->addText(shopFormat("您已成功购买%d级鱼网%d张",
                                      static_cast<int>(ext.seekByte(ShopTag::kLevel)), n));
                break;
            case 37:
                typeName = "充鱼成功";
                imgIcon = "ic_msg_shop_recharge";
                productID = ext.seekLargeInt(ShopTag::kProduct);
                t->addText(shopFormat("您为此商户充鱼%dg，已成功到账",
                                      static_cast<int>(ext.seekInt(ShopTag::kGrams))));
                break;
            case 39:
                typeName = "金鳞鱼购买";
                imgIcon = "ic_msg_shop_fish";
                t->addText(shopFormat("您已成功购买金鳞鱼%dg",
                                      static_cast<int>(ext.seekInt(ShopTag::kGrams))));
                break;
            case 40:
                typeName = "鱼车购买";
                imgIcon = "ic_msg_shop_car";
                t->addText("您已成功购买");
                t->addCode(ext.seekLargeInt(ShopTag::kCar), "");
                t->addText("一辆");
                break;
            default:
                break;
        }
    }
    finishNotice(*this, t, extIn);
}

// --- Fish cubs. ---

void TDXDataMsgSysGift::noteAdopted() {
    if (!dataGift) return;
    auto& defaults = pf::UserDefaults::standard();
    pf::Json list = defaults.objectForKey(kKeyAllMyGifts).value_or(pf::Json::array());
    if (!list.is_array()) list = pf::Json::array();
    for (const auto& v : list)
        if (v.is_number_unsigned() && v.get<uint64_t>() == dataGift->giftCode) return;
    list.push_back(dataGift->giftCode);
    defaults.setObject(kKeyAllMyGifts, list);
    TDXClientEnv::postNotification(kNotificationGiftSuccess);
}

void TDXDataMsgSysGift::parseMore(TDXTLV* extIn) {
    TDXTLV empty;
    TDXTLV& ext = extIn ? *extIn : empty;
    auto t = TDXDataText::init();
    if (msgClass == 10) {
        typeName = "Pombi提醒";
        if (msgType == 42) {
            dataGift = TDXData::init<TDXDataGift>();
            dataGift->giftCode = ext.seekLargeInt(ShopTag::kCub);
        } else {
            // A short or missing cub record reads as zeros.
            std::array<uint8_t, kCubBlock> block{};
            if (auto rec = ext.seekData(ShopTag::kCub))
                std::memcpy(block.data(), rec->data(), std::min(rec->size(), kCubRecord));
            dataGift = TDXData::initWithData<TDXDataGift>(block);
        }
        switch (msgType) {
            case 34:
                t->addText("您的Pombi已提前下架，请查看详情");
                break;
            case 35:
                t->addText("恭喜您，已成功领养Pombi");
                noteAdopted();
                break;
            case 36:
                t->addText("领养失败啦[流泪]");
                break;
            case 37:
                t->addText("恭喜您，您的Pombi已养成");
                break;
            case 38:
                typeName = "物流通知";
                dataOrder = TDXData::initWithData<TDXDataGiftOrder>(
                    ext.seekData(ShopTag::kOrder).value_or(TDXBytes{}));
                t->addText(shopFormat("您的订单%lld已发货，请查看详情",
                                      static_cast<long long>(dataOrder->code)));
                break;
            case 39:
                t->addText("您的Pombi即将到期，到期未养成的话，将会扣除您10%的喂养鱼数。");
                break;
            case 40:
                t->addText("您的Pombi已过期，请查看详情");
                break;
            case 41:
                t->addCode(ext.seekLargeInt(ShopTag::kPetter), "");
                t->addText(shopFormat("抚摸了该Pombi%d克",
                                      static_cast<int>(ext.seekInt(ShopTag::kGrams))));
                break;
            case 42:
                t->addCode(msgSender, "");
                t->addText(shopFormat("抚摸了该Pombi%d次",
                                      static_cast<int>(ext.seekInt(ShopTag::kGrams) / 10)));
                break;
            default:
                break;
        }
    }
    finishNotice(*this, t, extIn);
}

// --- Rankings. ---

void TDXDataMsgSysRank::parseMore(TDXTLV* extIn) {
    TDXTLV empty;
    TDXTLV& ext = extIn ? *extIn : empty;
    auto t = TDXDataText::init();
    if (msgClass == 20) {
        if (msgType == 32) {
            t->addText("今日榜单");
        } else if (msgType == 33) {
            t->addText("昨日榜单");
        } else if (msgType == 34) {
            t->addCode(msgSender, "");
            t->addText(shopFormat("赞了你的%s榜",
                                  nameAt(kRankNames, ext.seekByte(ShopTag::kKind)).c_str()));
        }
    }
    finishNotice(*this, t, extIn);
}

// --- The pond. ---

std::shared_ptr<TDXDataText> TDXDataMsgSysPool::textDefier() {
    if (!textDefier_) textDefier_ = TDXDataText::initWithCode(defier, "");
    return textDefier_;
}

std::shared_ptr<TDXDataText> TDXDataMsgSysPool::textbyDefier() {
    if (!textbyDefier_) textbyDefier_ = TDXDataText::initWithCode(byDefier, "");
    return textbyDefier_;
}

void TDXDataMsgSysPool::parseMore(TDXTLV* extIn) {
    TDXTLV empty;
    TDXTLV& ext = extIn ? *extIn : empty;
    auto t = TDXDataText::init();
    if (msgClass == 6) {
        master = ext.seekLargeInt(ShopTag::kMaster);
        schedule = ext.seekInt(ShopTag::kSchedule);
        seatNumber = ext.seekInt(ShopTag::kSeat);
        defier = ext.seekLargeInt(ShopTag::kDefier);
        byDefier = ext.seekLargeInt(ShopTag::kByDefier);
        defierProp = ext.seekInt(ShopTag::kDefierProp);
        byDefierProp = ext.seekInt(ShopTag::kByDefierProp);
        podCode = ext.seekLargeInt(ShopTag::kPod);
        const TDXColor blue = blueOfTheme();
        const std::string prop = TDXPondHelp::getPropName(defierProp);
        const std::string byProp = TDXPondHelp::getPropName(byDefierProp);
        switch (msgType) {
            case 33: {
                const uint32_t seatProp = ext.seekInt(ShopTag::kSeatProp);
                if (seatProp != 0)
                    t->addText(
                        shopFormat("您使用%s占座成功", TDXPondHelp::getPropName(seatProp).c_str()));
                else
                    t->addText("占座成功");
                break;
            }
            case 34:
                if (defierProp != 0) {
                    t->addText(shopFormat("您的%s战胜了", prop.c_str()));
                    t->addCode(byDefier, "", blue);
                    t->addText(shopFormat("的%s,获得%d号座位", byProp.c_str(),
                                          static_cast<int>(seatNumber)));
                } else {
                    t->addText("占座成功");
                }
                break;
            case 35:
                if (defierProp != 0) {
                    t->addText(shopFormat("您的%s被", prop.c_str()));
                    t->addCode(byDefier, "", blue);
                    t->addText(shopFormat("的%s打败,占座失败", byProp.c_str()));
                } else {
                    t->addText("占座失败");
                }
                break;
            case 36:
                if (defierProp != 0) {
                    t->addText(shopFormat("您的%s和", prop.c_str()));
                    t->addCode(byDefier, "", blue);
                    t->addText(shopFormat("的%s打成平手", byProp.c_str()));
                } else {
                    t->addText("您和");
                    t->addCode(byDefier, "", blue);
                    t->addText("战平了");
                }
                break;
            case 37:
                t->addText(byDefierProp != 0 ? shopFormat("您占据座位的%s被", byProp.c_str())
                                             : std::string("您被"));
                t->addCode(defier, "", blue);
                t->addText(defierProp != 0 ? shopFormat("的%s打败", prop.c_str())
                                           : std::string("打败"));
                break;
            case 38:
                t->addText("鱼儿已经上钩了，快去收鱼吧");
                break;
            default:
                t->addText(shopFormat("未解析类型:class:%d - type:%d", static_cast<int>(msgClass),
                                      static_cast<int>(msgType)));
                break;
        }
    }
    finishNotice(*this, t, extIn);
}
