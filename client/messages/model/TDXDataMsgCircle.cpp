// The feed post record: its parse from a message TLV, its placeholder and history forms, the
// wave records of tide posts, and its send encoding. Packed records read missing bytes as zeros.
#include <cstdio>

#include "client/core/TDXClientEnv.h"
#include "client/core/TDXCode.h"
#include "client/core/TDXDataPlayer.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewBinding.h"
#include "client/messages/model/TDXDataMsg.h"
#include "client/messages/model/TDXMsgEventRecords.h"
#include "client/messages/model/TDXMsgTags.h"

namespace {

// Tags of posts, history entries and the post's send encoding.
struct CircleTag {
    static constexpr uint16_t kRecord = 0x28B;
    static constexpr uint16_t kIndex = 0x287;
    static constexpr uint16_t kBarbWeight = 0x2BA;
    static constexpr uint16_t kBarbReceivers = 0x840F;
    static constexpr uint16_t kEntity = 0x840D;
    static constexpr uint16_t kLink = 0x10A;
    static constexpr uint16_t kFishGift = 0x304;
    static constexpr uint16_t kGiftWeight = 0x2C6;
    static constexpr uint16_t kGiftFish = 0x2C2;
    static constexpr uint16_t kGiftText = 0x292;
    // History entries.
    static constexpr uint16_t kDummy = 0x2B8;
    static constexpr uint16_t kPost = 0x2B9;
    static constexpr uint16_t kSubs = 0x2E1;
    static constexpr uint16_t kActions = 0x2E2;
    static constexpr uint16_t kFriend = 0x294;
    // Send encoding.
    static constexpr uint16_t kCircle = 0x890B;
    static constexpr uint16_t kShareWechat = 0x2AE;
    static constexpr uint16_t kReceiver = 0x7C;
    static constexpr uint16_t kZone = 0x124;
    static constexpr uint16_t kBarb = 0x8410;
    static constexpr uint16_t kHideCast = 0x8418;
    static constexpr uint16_t kTimespan = 0x88;
    static constexpr uint16_t kDistance = 0x30B;
    static constexpr uint16_t kSpeed = 0x324;
    static constexpr uint16_t kStatus = 0x294;
};

constexpr size_t kCircleHeader = 56;
// A daily diary post (class 18, type 38) shows the time of its placeholder.
constexpr uint8_t kPostClassWork = 18, kPostTypeDailyDiary = 38;
constexpr uint16_t kWaveTideResult = 22;

uint32_t circleBits(uint64_t v, int shift, int width) {
    return static_cast<uint32_t>(TDXCode::bits(v, shift, width));
}

// The placeholder record of a history entry: 0x2B8, else 0x28B.
std::optional<TDXBytes> placeholderOf(const TDXTLV& entry) {
    TDXTLV t(entry.data());
    auto v = t.seekData(CircleTag::kDummy);
    if (!v) v = t.seekData(CircleTag::kRecord);
    if (!v || v->empty()) return std::nullopt;
    return v;
}

// A message TLV holding the bytes as its record.
TDXTLV recordTlv(std::span<const uint8_t> record) {
    TDXTLV t;
    t.addTagWithData(CircleTag::kRecord, record);
    return t;
}

}  // namespace

void TDXDataMsgCircle::setDefaultValue() {
    TDXDataMsg::setDefaultValue();
    mArrSubs.clear();
    setCircleType(kCircleMain);
    setAllChanged();
}

void TDXDataMsgCircle::setAllChanged() {
    isChangedHeader = isChangedText = isChangedImage = isChangedLoc = isChangedTime =
        isChangedExpand = isChangedAction = isChangedComment = isChangedNotify = true;
}

void TDXDataMsgCircle::setCircleType(uint8_t type) {
    circleType = type;
    if (type < kCircleMain || type > kCircleComment) return;
    msgClass = 100;
    static constexpr uint8_t kTypes[] = {32, 37, 36};
    msgType = kTypes[type - kCircleMain];
}

void TDXDataMsgCircle::setZoneType(uint8_t zone) {
    zoneType = zone;
    if (auto items = getMediaArrayWithClass(TDXDataMedia::kPicture))
        for (auto& item : *items) item->setZoneType(zone);
}

void TDXDataMsgCircle::updateWithTlv(const TDXTLV* tlv) {
    // A wave carries no message header: only its own record is read.
    if (isTide)
        TDXData::updateWithTlv(tlv);
    else
        TDXDataMsg::updateWithTlv(tlv);
    if (!tlvData) return;
    auto record = tlvData->seekData(CircleTag::kRecord);
    if (!record || record->empty()) return;
    if (isTide) {
        if (circleType == kCircleWave) parseWave(*record);
        isDummy_ = false;
        return;
    }
    const uint32_t flags = TDXPacked(*record).u32(8);
    circleType = static_cast<uint8_t>(circleBits(flags, 6, 2));
    zoneType = static_cast<uint8_t>(circleBits(flags, 19, 3));
    isBarb = flags & (1u << 8);
    if (isBarb) zoneType = kZoneBarb;
    TDXTLV ext = record->size() > kCircleHeader
                     ? TDXTLV(std::span<const uint8_t>(*record).subspan(kCircleHeader))
                     : TDXTLV();
    if (circleType == kCircleMain) {
        if (uint8_t index = ext.seekByte(CircleTag::kIndex)) msgCircleIndex = index;
    }
    isDummy_ = false;
    parseMore(&ext);
}

void TDXDataMsgCircle::parseWave(std::span<const uint8_t> record) {
    TDXPacked r(record);
    auto& m = media();
    const uint32_t flags = r.u32(8);
    m->setEntityCode(r.u64(0));
    tideFrom = static_cast<uint8_t>(circleBits(flags, 2, 4));
    waveType = static_cast<uint16_t>(circleBits(flags, 6, 7));
    tideSecret = flags & (1u << 13);
    tideLevel = circleBits(flags, 14, 2);
    waveFishCount = circleBits(flags, 16, 6);
    tideFishType = circleBits(flags, 22, 2);
    m->timeSecond = r.u32(12);
    const uint64_t sender = r.u64(16);
    msgFrom = msgRelated = msgFriendCode = sender;
    waveFrom = r.u64(24);
    if (waveType == kWaveTideResult) {
        setCircleType(kCircleTideResult);
        msgSender = sender;
    }
}

void TDXDataMsgCircle::parseMore(TDXTLV* extIn) {
    TDXTLV none;
    TDXTLV& ext = extIn ? *extIn : none;
    auto& theme = TDXThemeConfig::sharedInstance();
    auto txt = TDXDataText::init();
    const int8_t senderKind = senderTDType();
    if (senderKind == 0) {
        txtSeal = TDXDataText::init();
        txtSeal->addFishSeal(msgSender, "");
    } else if (senderKind == 2) {
        txtSeal = TDXDataText::init();
        txtSeal->addEntitySeal(msgSender, "");
    }
    if (zoneType == kZoneFriend) parseMoreFriend(ext, *txt);
    if (zoneType == kZoneWork) parseMoreWork(ext, *txt);
    if (zoneType == kZonePart) parseMorePart(ext, *txt);
    if (zoneType == kZoneBarb) parseMoreBarb(ext, *txt);
    if (zoneType == kZoneLive) parseMoreLive(ext, *txt);

    if (txt->isEmpty())
        TDXDataMsg::parseMore(&ext);
    else
        setText(txt);

    auto& m = media();
    if (circleType == kCircleMain) {
        text()->font = specFromFont(theme.font_Chat_Title());
        if (isBarb) {
            m->fishWeight = ext.seekInt(CircleTag::kBarbWeight);
            if (auto codes = ext.seekData(CircleTag::kBarbReceivers)) {
                TDXPacked p(*codes);
                for (size_t off = 0; off + 8 <= codes->size(); off += 8) {
                    auto player = TDXData::init<TDXDataPlayer>();
                    player->playerCode = p.u64(off);
                    mArrBarb_.push_back(player);
                }
            }
        }
        if (zoneType == kZoneWork) {
            const uint64_t entity = ext.seekLargeInt(CircleTag::kEntity);
            m->setEntityCode(entity ? entity : msgFrom);
        }
        if (auto link = ext.seekCharArray(CircleTag::kLink); link && !link->empty()) isURL = true;
    }
    if (msgClass == 16 && msgType == 32) parseFishGift(ext, *txt);
}

void TDXDataMsgCircle::parseFishGift(TDXTLV& ext, TDXDataText& txt) {
    auto& theme = TDXThemeConfig::sharedInstance();
    auto& m = media();
    setCircleType(kCircleFishGift);
    if (auto gift = ext.seekData(CircleTag::kFishGift)) {
        TDXTLV g(*gift);
        m->fishWeight = g.seekInt(CircleTag::kGiftWeight);
        m->fishType = g.seekInt(CircleTag::kGiftFish);
        m->text = g.seekString(CircleTag::kGiftText);
    }
    const TDXColor orange = tdxColorFromColor(theme.color_Btn_Orange());
    char weight[16];
    std::snprintf(weight, sizeof weight, "%d", static_cast<int>(m->fishWeight));
    txt.addText("送给");
    txt.addCode(msgReceiver, partionType(), msgFrom, "", orange);
    txt.addText("一条");
    txt.addText(weight, orange);
    txt.addText("克的");
    txt.addFish(TDXCode::getFishCode(m->fishType), "", orange);
    txt.font = specFromFont(theme.font_Chat_Desc());
    m->fishDesc = TDXDataText::initWithDataText(txt.shared_from_this());
}

TDXCircle TDXDataMsgCircle::initWithDummy(const TDXTLV& entry) {
    auto c = init();
    auto value = placeholderOf(entry);
    if (!value) return c;
    TDXPacked r(*value);
    const uint64_t code = r.u64(0);
    const uint32_t flags = r.u32(8);
    c->msgCode = code;
    c->msgFrom = r.u64(48);
    c->isPhoto = circleBits(flags, 11, 1);
    c->isTop = flags & (1u << 6);
    c->isRelated = flags & (1u << 1);
    c->isDel = circleBits(flags, 8, 2) != 0;
    c->dummyTimeSecond = static_cast<uint32_t>(code);
    c->dummyTimeMicro = circleBits(code, 32, 20);
    c->timeCreate = r.u32(16);
    c->timeMini = circleBits(flags, 12, 20);
    c->timeStart = r.u64(24);
    c->timeEnd = r.u64(32);
    c->circleType = kCircleMain;
    c->zoneType = static_cast<uint8_t>(circleBits(flags, 2, 3));
    c->isBarb = flags & (1u << 5);
    if (c->isBarb) c->zoneType = kZoneBarb;
    return c;
}

TDXCircle TDXDataMsgCircle::initWithDummyPart(const TDXTLV& entry) {
    auto c = init();
    auto value = placeholderOf(entry);
    if (!value) return c;
    TDXPacked r(*value);
    auto& m = c->media();
    const uint64_t code = r.u64(0);
    const uint32_t flags = r.u32(8);
    c->msgCode = code;
    m->setEntityCode(code);
    c->msgFrom = r.u64(56);
    c->msgSender = c->msgFrom;
    c->isRelated = flags & (1u << 1);
    c->isDel = circleBits(flags, 2, 2) != 0;
    m->timeSecond = r.u32(16);
    m->timeMicro = circleBits(code, 32, 20);
    c->timeCreate = m->timeSecond;
    c->timeStart = r.u64(24);
    c->timeEnd = r.u64(32);
    c->circleType = kCircleMain;
    c->zoneType = kZonePart;
    const uint32_t tide = r.u32(48);
    c->isTide = (tide & (1u << 1)) == 0;
    m->setPaperCode(r.u64(64));
    c->tideCanRob = tide & (1u << 2);
    c->tideFrom = static_cast<uint8_t>(circleBits(tide, 3, 4));
    c->tideLevel = circleBits(tide, 8, 2);
    c->tideSecret = tide & (1u << 7);
    c->tideFishType = circleBits(tide, 10, 2);
    return c;
}

TDXCircle TDXDataMsgCircle::initWithHistory(const TDXTLV& entryIn, uint8_t zone) {
    auto c = zone == kZonePart ? initWithDummyPart(entryIn) : initWithDummy(entryIn);
    TDXTLV entry(entryIn.data());
    bool placeholder = true;
    if (c->isTide) {
        c->txtSeal = TDXDataText::init();
        c->txtSeal->addEntitySeal(c->media()->entityCode(), "");
    } else if (auto post = entry.seekData(CircleTag::kPost)) {
        TDXTLV t = recordTlv(*post);
        c->media_.reset();
        c->updateWithTlv(&t);
        if (c->msgClass == kPostClassWork && c->msgType == kPostTypeDailyDiary) {
            c->media()->timeSecond = c->timeCreate;
            c->media()->timeMicro = c->timeMini;
        }
        placeholder = false;
    } else {
        if (c->dummyTimeSecond) c->media()->timeSecond = c->dummyTimeSecond;
        if (c->dummyTimeMicro) c->media()->timeMicro = c->dummyTimeMicro;
    }

    // Each list is a TLV of repeated record elements.
    auto eachRecord = [&](uint16_t listTag,
                          const std::function<void(std::span<const uint8_t>)>& f) {
        auto list = entry.seekData(listTag);
        if (!list) return;
        TDXTLV l(*list);
        for (bool more = l.seekTag(CircleTag::kRecord); more; more = l.nextTLV()) {
            const auto v = l.currentValue();
            f(TDXBytes(v.begin(), v.end()));
            placeholder = false;
        }
    };
    eachRecord(CircleTag::kSubs, [&](std::span<const uint8_t> rec) {
        auto sub = init();
        if (c->isTide) {
            sub->isTide = true;
            sub->setCircleType(kCircleWave);
            sub->waveCountHistory = 1;
        }
        TDXTLV t = recordTlv(rec);
        sub->updateWithTlv(&t);
        c->appendSub(sub);
    });
    if (!c->isTide) {
        eachRecord(CircleTag::kActions, [&](std::span<const uint8_t> rec) {
            TDXTLV t = recordTlv(rec);
            c->appendSub(TDXDataMsgCircleAction::initWithTlv(&t));
        });
    }
    c->isFriend = entry.seekInt(CircleTag::kFriend) != 0;
    c->isDummy_ = placeholder && !c->isTide;
    c->setZoneType(zone);
    return c;
}

std::shared_ptr<TDXTLV> TDXDataMsgCircle::getSendMsg() {
    auto t = TDXDataMsg::getSendMsg();
    t->addTagWithInt(CircleTag::kCircle, circleType);
    t->addTagWithByte(CircleTag::kShareWechat, isShareWechat ? 1 : 0);
    if (circleType == kCircleComment && msgReceiver != 0)
        t->addTagWithLargeInt(CircleTag::kReceiver, msgReceiver);
    if (zoneType != kZoneBarb)
        t->addTagWithInt(CircleTag::kZone, zoneType);
    else
        t->addTagWithByte(CircleTag::kBarb, 1);
    if (TDXThemeConfig::sharedInstance().hideApp_ZoneFishCast())
        t->addTagWithByte(CircleTag::kHideCast, 1);
    return t;
}

TDXTLV TDXDataMsgCircle::getSendExt() {
    TDXTLV t = TDXDataMsg::getSendExt();
    auto& m = media();
    if (zoneType == kZoneWork) t.addTagWithLargeInt(CircleTag::kEntity, m->entityCode());
    if (isShareWechat) {
        t.addTagWithString(CircleTag::kTimespan, missionTimespan);
        t.addTagWithString(CircleTag::kDistance, missionDistance);
        t.addTagWithString(CircleTag::kSpeed, missionSpeed);
        t.addTagWithString(CircleTag::kStatus, missionStatus);
    }
    if (zoneType == kZoneBarb) {
        if (m->entityCode() != 0) t.addTagWithLargeInt(CircleTag::kEntity, m->entityCode());
        t.addTagWithByte(CircleTag::kBarb, 1);
        t.addTagWithInt(CircleTag::kBarbWeight, m->fishWeight);
        if (!mArrBarb_.empty()) {
            TDXBytes codes;
            codes.reserve(mArrBarb_.size() * 8);
            for (auto& p : mArrBarb_)
                for (int k = 0; k < 8; ++k)
                    codes.push_back(static_cast<uint8_t>((p ? p->playerCode : 0) >> (8 * k)));
            t.addTagWithData(CircleTag::kBarbReceivers, codes);
        }
    }
    return t;
}

std::optional<std::vector<TDXCircle>> TDXDataMsgCircle::getMediaArrayWithClass(int8_t cls) {
    if (!media_ || media_->mArrObj.empty()) return std::nullopt;
    std::vector<TDXCircle> out;
    for (auto& item : media_->mArrObj) {
        auto c = std::dynamic_pointer_cast<TDXDataMsgCircle>(item);
        if (c && c->mediaClass() == cls) out.push_back(c);
    }
    return out;
}

void TDXDataMsgCircle::prepareUpdate() {
    cellHeight = 0;
    isClean = false;
}

void TDXDataMsgCircle::updateWithDummyMsg(const TDXDataMsgCircle& newer) {
    timeStart = newer.timeStart;
    timeEnd = newer.timeEnd;
}
