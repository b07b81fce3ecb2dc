// The lines of the games and services played inside a room: fish gifts, fish cubs, poker, walk
// traces, fish tickets and work missions.
#include <cstdio>

#include "client/core/TDXClientEnv.h"
#include "client/core/TDXCode.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewBinding.h"
#include "client/messages/model/TDXDataMsg.h"
#include "client/messages/model/TDXMsgEventRecords.h"

namespace {

struct EventTag {
    static constexpr uint16_t kCode = 0x30;
    static constexpr uint16_t kShop = 0x32;
    static constexpr uint16_t kMember = 0x33;
    static constexpr uint16_t kEntity = 0x37;
    static constexpr uint16_t kTask = 0x38;
    static constexpr uint16_t kName = 0x100;
    static constexpr uint16_t kTo = 0x122;
    static constexpr uint16_t kBy = 0x123;
    static constexpr uint16_t kBlock = 0x28B;
    static constexpr uint16_t kMemo = 0x28A;
    static constexpr uint16_t kTime = 0x290;
    static constexpr uint16_t kDesc = 0x292;
    static constexpr uint16_t kRelated = 0x295;
    static constexpr uint16_t kKind = 0x296;
    static constexpr uint16_t kCount = 0x29D;
    static constexpr uint16_t kStatus = 0x2AA;
    static constexpr uint16_t kGamer = 0x2B8;  // also the start pass flag
    static constexpr uint16_t kTime1 = 0x2B9;
    static constexpr uint16_t kAmount = 0x2BA;
    static constexpr uint16_t kHandled = 0x2BD;
    static constexpr uint16_t kFishType = 0x2C2;
    static constexpr uint16_t kWeight = 0x2C6;
    static constexpr uint16_t kToken = 0x2C9;
    static constexpr uint16_t kEnd = 0x2E1;
    static constexpr uint16_t kTime2 = 0x2E2;
    static constexpr uint16_t kFish = 0x304;
    static constexpr uint16_t kDistance = 0x30B;
    static constexpr uint16_t kSpeed = 0x339;
    static constexpr uint16_t kMileage = 0x343;
    static constexpr uint16_t kRoom = 0x800;
    static constexpr uint16_t kPoker = 0x8B01;
    static constexpr uint16_t kLinkEntity = 0x840D;
    static constexpr uint16_t kFoodDone = 0x891A;
    static constexpr uint16_t kCub = 0x1100;
    static constexpr uint16_t kUrl = 0x10A;
    static constexpr uint16_t kUrlTitle = 0x2B8;
    static constexpr uint16_t kUrlDesc = 0x2B9;
    static constexpr uint16_t kPreview = 0x108;
};

constexpr uint32_t kFishCarWash = 619;

TDXColor themeOrange() {
    return tdxColorFromColor(TDXThemeConfig::sharedInstance().color_Btn_Orange());
}

std::string fmt(const char* f, long long v) {
    char buf[160];
    std::snprintf(buf, sizeof buf, f, v);
    return buf;
}

TDXSharedBytes bytesOf(TDXTLV& ext, uint16_t tag) {
    auto d = ext.seekData(tag);
    return d ? std::make_shared<const TDXBytes>(std::move(*d)) : nullptr;
}

}  // namespace

void TDXDataMsgRoom::parseMoreFish(TDXTLV& ext, TDXDataText& t) {
    auto& m = media();
    const auto member = [&](uint64_t code, std::optional<TDXColor> c = std::nullopt) {
        addMember(t, code, c);
    };
    switch (msgType) {
        case 32:
        case 35:
        case 36:
        case 42:
        case 43: {
            m->fishReceiver = msgReceiver;
            std::string desc, name;
            if (auto nested = ext.seekData(EventTag::kFish)) {
                TDXTLV n(*nested);
                m->fishWeight = n.seekInt(EventTag::kWeight);
                m->fishType = n.seekInt(EventTag::kFishType);
                m->fishCount = n.seekInt(EventTag::kCount);
                desc = n.seekString(EventTag::kDesc);
                name = n.seekString(EventTag::kName);
                auto fishName = TDXDataText::init();
                fishName->addFish(TDXCode::getFishCode(m->fishType), name);
                m->setFishName(fishName);
            }
            const TDXColor orange = themeOrange();
            if (msgType == 32) {
                m->isATMe = m->fishReceiver == TDXClientEnv::loginAccountCode();
                t.addText("送给");
                member(msgReceiver, orange);
                t.addText("一条");
                t.addFish(TDXCode::getFishCode(m->fishType), name, orange);
                t.addText(fmt("%lldg", m->fishWeight));
                t.font = specFromFont(TDXThemeConfig::sharedInstance().font_Chat_Desc());
                m->fishDesc = TDXDataText::initWithDataText(t.shared_from_this());
                m->atMeDesc = "[有人送我鱼]";
            } else if (msgType == 35 || msgType == 36) {
                t.addText("[", orange);
                t.addFish(TDXCode::getFishCode(m->fishType), name, orange);
                t.addText("]", orange);
                m->isATMe = !isSendBySelf();
                m->atMeDesc = "[有人发鱼]";
                m->fishDesc = TDXDataText::initWithText(desc);
                if (msgType == 36) {
                    joinCount = ext.seekShort(EventTag::kCount);
                    if (joinCount >= m->fishCount) {
                        flagOperated = 1;
                        prepareUpdate();
                    }
                }
            } else if (msgType == 42) {
                t.addCode(msgSender, "");
                t.addText("给");
                t.addCode(msgReceiver, "");
                t.addText(fmt("的爱车送%lld份平安", m->fishWeight / 10));
            } else {
                m->fishType = ext.seekInt(EventTag::kFishType);
                m->fishWeight = ext.seekInt(EventTag::kAmount);
                t.addCode(ext.seekLargeInt(EventTag::kBy), "");
                t.addText("为");
                t.addCode(ext.seekLargeInt(EventTag::kTo), "");
                t.addText("洗车，获得了");
                t.addFish(TDXCode::getFishCode(kFishCarWash), "");
            }
            break;
        }
        case 34:
            m->fishType = ext.seekInt(EventTag::kFishType);
            member(ext.seekLargeInt(EventTag::kBy));
            if (m->fishType == 173 || m->fishType == 174) {
                t.addText("领取了");
                member(ext.seekLargeInt(EventTag::kTo));
                t.addText("的");
            } else {
                t.addText("得到一条");
            }
            t.addFish(TDXCode::getFishCode(m->fishType), "");
            isSessionSpecial = true;
            break;
        case 39:
            member(msgSender);
            t.addText("报名参加了");
            member(ext.seekLargeInt(EventTag::kCode));
            t.addText("的颁奖活动，点击可报名");
            isSessionSpecial = true;
            break;
        case 45: {
            m->fishType = ext.seekShort(EventTag::kKind);
            m->funcToken = ext.seekInt(EventTag::kToken);
            m->setEntityCode(ext.seekLargeInt(EventTag::kShop));
            if (ext.seekTag(EventTag::kFoodDone)) flagOperated = ext.getAsByte();
            txtFrom = TDXDataText::init();
            txtFrom->addText("由");
            txtFrom->addCode(m->entityCode(), "",
                             tdxColorFromColor(TDXThemeConfig::sharedInstance().color_16a8ef()));
            txtFrom->addText("倾情提供");
            txtFrom->numberOfline = 2;
            codeFrom = m->entityCode();
            t.addText("发了一条 [吃货鱼]");
            break;
        }
        case 46:
            m->fishType = ext.seekShort(EventTag::kKind);
            playerCode = ext.seekLargeInt(EventTag::kCode);
            m->setEntityCode(ext.seekLargeInt(EventTag::kShop));
            t.addCode(msgSender, "");
            t.addText(" 和 ");
            t.addCode(playerCode, "");
            t.addText("一起享用了");
            if (m->hasFishName()) t.addDataText(m->fishName());
            break;
        default:
            break;
    }
}

void TDXDataMsgRoom::parseMoreCub(TDXTLV& ext, TDXDataText& t) {
    auto& m = media();
    if (msgType == 42) {
        const bool odd = (msgTime() & 1) != 0;
        gift = TDXData::init<TDXDataGift>();
        gift->giftCode = ext.seekLargeInt(EventTag::kCub);
        gift->ownerCode = ext.seekLargeInt(EventTag::kMember);
        auto fish = TDXDataText::init();
        fish->addFish(TDXCode::getFishCode(odd ? 3 : 2), "");
        m->setFishName(fish);
        const TDXColor orange = themeOrange();
        addMember(t, msgSender, orange);
        t.addText(odd ? "抱了" : "亲了", orange);
        addMember(t, gift->ownerCode, orange);
        t.addText("的Pombi", orange);
        if (const uint32_t times = ext.seekInt(EventTag::kAmount)) {
            m->fishCount = times / 10;
            if (m->fishCount >= 2) t.addText(fmt("x%lld次", m->fishCount), orange);
        }
        isSessionSpecial = true;
    } else if (msgType == 33) {
        gift = TDXData::init<TDXDataGift>();
        gift->ownerCode = msgSender;
        gift->updateWithData(bytesOf(ext, EventTag::kCub));
        gift->productCode = 0;
        msgDesc = ext.seekString(EventTag::kDesc);
        if (msgDesc.empty()) msgDesc = "小伙伴们，帮忙喂我的小崽崽吧.....";
        t.addText(msgDesc);
    }
}

void TDXDataMsgRoom::parseMorePoker(TDXTLV& ext, TDXDataText& t) {
    isSessionSpecial = true;
    const bool detail = msgType == 39 || msgType == 42;
    if (msgType < 35 || msgType > 42) return;
    if (detail) {
        pokerDetail = TDXData::initWithData<TDXDataPokerDetail>(bytesOf(ext, EventTag::kBlock));
    } else {
        pokerInfo = TDXData::initWithData<TDXDataPokerInfo>(bytesOf(ext, EventTag::kBlock));
    }
    const uint64_t p = pokerInfo ? pokerInfo->playerCode : 0;
    switch (msgType) {
        case 35:
            t.addCode(msgSender, "");
            t.addText("发起了13水牌局");
            break;
        case 36:
            t.addCode(p, "");
            t.addText("加入了");
            t.addCode(msgSender, "");
            t.addText("的牌局");
            break;
        case 37:
            t.addCode(p, "");
            t.addText("已拿牌");
            break;
        case 38:
            t.addCode(p, "");
            t.addText("已出牌");
            break;
        case 39:
            t.addCode(msgSender, "");
            t.addText("的牌局已结束");
            break;
        case 40:
            t.addCode(msgSender, "");
            t.addText(fmt("的第%lld局牌开始", pokerInfo->cycle));
            break;
        case 41:
            t.addCode(p, "");
            t.addText("结束了");
            t.addCode(msgSender, "");
            t.addText("的牌局");
            break;
        case 42:
            t.addCode(msgSender, "");
            t.addText(fmt("的第%lld局结果已出", pokerDetail->pokerCycle));
            // A round without the own player needs nothing from this user.
            if (ext.seekByte(EventTag::kPoker) != 0)
                flagOperated_Poker = 1;
            else
                flagOperated_Poker = pokerDetail->hasSelf ? 0 : 1;
            break;
        default:
            break;
    }
}

void TDXDataMsgRoom::parseMoreTrace(TDXTLV& ext, TDXDataText& t) {
    if (msgType == 43 || msgType == 45) {
        t.addCode(msgSender, "");
        t.addText("开始轨迹");
        t.addText("开始任务");
        traceTecord = TDXData::initWithData<TDXDataTraceTecord>(bytesOf(ext, EventTag::kBlock));
    } else if (msgType == 44 || msgType == 46) {
        t.addText("结束轨迹");
        flagOperated_Poker = static_cast<uint8_t>(ext.seekInt(EventTag::kHandled));
        trace = TDXData::init<TDXDataTrace>();
        trace->traceEntity = ext.seekLargeInt(EventTag::kEntity);
        trace->traceTaskID = ext.seekLargeInt(EventTag::kTask);
        trace->traceStatus = ext.seekInt(EventTag::kStatus);
        trace->traceDistance = ext.seekInt(EventTag::kDistance);
        trace->traceRoom = ext.seekLargeInt(EventTag::kRoom);
        trace->traceTime = ext.seekInt(EventTag::kTime);
        if (auto points = ext.seekData(EventTag::kBlock)) {
            // An incomplete last point is dropped.
            const size_t n = points->size() / TDXDataTraceTecord::kSize;
            for (size_t i = 0; i < n; ++i) {
                auto it = points->begin() + static_cast<ptrdiff_t>(i * TDXDataTraceTecord::kSize);
                trace->mArrTecord.push_back(TDXData::initWithData<TDXDataTraceTecord>(
                    std::span<const uint8_t>(&*it, TDXDataTraceTecord::kSize)));
            }
        }
    }
}

void TDXDataMsgRoom::parseMoreMerchant(TDXTLV& ext, TDXDataText& t) {
    if (msgType != 33) return;
    dataBill = TDXData::initWithData<TDXDataBill>(bytesOf(ext, EventTag::kBlock));
    ticketType = ext.seekInt(EventTag::kKind);
    media()->fishCount = ext.seekInt(EventTag::kAmount);
    personCount = ext.seekInt(EventTag::kCount);
    t.addText("赠送了一张[鱼票]");
}

void TDXDataMsgRoom::parseMoreWork(TDXTLV& ext, TDXDataText& t) {
    if (msgType < 45 || msgType > 49) return;
    const uint64_t worker = ext.seekLargeInt(EventTag::kCode);
    const auto name = [&] {
        if (worker != 0 && worker == TDXClientEnv::loginAccountCode())
            t.addText("您");
        else
            t.addCode(worker, "");
    };
    switch (msgType) {
        case 45: {
            t.addText("任务已结束");
            mArrObject.clear();
            for (bool f = ext.seekTag(EventTag::kGamer); f; f = ext.nextTLV())
                mArrObject.push_back(
                    TDXData::initWithData<TDXDataWorkMissionGamer>(ext.currentValue()));
            for (bool f = ext.seekTag(EventTag::kMemo); f; f = ext.nextTLV())
                mArrObject.push_back(
                    TDXData::initWithData<TDXDataWorkMissionMemo>(ext.currentValue()));
            break;
        }
        case 46: {
            const uint32_t kind = ext.seekInt(EventTag::kKind);
            const uint32_t points = ext.seekInt(EventTag::kCount);
            name();
            if (kind == 2) {
                t.addText("的任务 ");
                bool first = true;
                auto fail = [&](const char* why) {
                    t.addText(first ? std::string(why) : "/" + std::string(why));
                    first = false;
                };
                if (ext.seekInt(EventTag::kGamer) == 0) fail("轨迹未经过起点");
                if (ext.seekInt(EventTag::kEnd) == 0) fail("轨迹未经过终点");
                if (ext.seekInt(EventTag::kSpeed) == 0) fail("行驶速度未达标");
                if (ext.seekInt(EventTag::kTime1) == 0 || ext.seekInt(EventTag::kTime2) == 0)
                    fail("时间未达标");
                t.addText("，任务失败");
                break;
            }
            std::string label = ext.seekString(EventTag::kEntity);
            label = label.empty() ? "奖励分数" : label + " +";
            if (kind != 0) {
                t.addText("完成轨迹,");
                t.addText(label);
                t.addText(fmt("+%lld分\n", points));
            } else {
                t.addText("获得" + label + fmt("%lld分", points));
            }
            break;
        }
        case 47:
            t.addCode(worker, "");
            t.addText("获得" + ext.seekString(EventTag::kEntity) +
                      fmt("+%lld分\n", ext.seekInt(EventTag::kCount)));
            break;
        case 48: {
            t.addCode(worker, "");
            const int32_t mileage = static_cast<int32_t>(ext.seekInt(EventTag::kMileage));
            if (mileage < 1)
                t.addText("行走距离太短，未能获得里程积分!");
            else
                t.addText(fmt("完成轨迹,获得里程积分+%lld", mileage));
            break;
        }
        case 49: {
            auto& m = media();
            m->setEntityCode(ext.seekLargeInt(EventTag::kLinkEntity));
            msgRelated = ext.seekLargeInt(EventTag::kRelated);
            TDXTLV link(ext.seekData(EventTag::kBlock).value_or(TDXBytes()));
            m->setMediaClass(TDXDataMedia::kLink);
            m->urlLink = link.seekString(EventTag::kUrl);
            m->urlTitle = link.seekString(EventTag::kUrlTitle);
            m->urlDesc = link.seekString(EventTag::kUrlDesc);
            auto preview = link.seekData(EventTag::kPreview);
            m->mediaData =
                preview ? std::make_shared<const TDXBytes>(std::move(*preview)) : nullptr;
            t.addText("快来分享链接赚积分");
            break;
        }
        default:
            break;
    }
}
