// The action record of a like or touch on a post and its send request, and the operator entry
// of a fish award. Short records read their missing bytes as zeros.
#include "client/core/TDXCode.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/messages/model/TDXDataMsg.h"
#include "client/messages/model/TDXMsgEventRecords.h"
#include "engine/bridge/TDEngineNames.h"

namespace {

struct ActionTag {
    static constexpr uint16_t kRecord = 0x28B;
    static constexpr uint16_t kKind = 0x2A6;
    static constexpr uint16_t kPost = 0x8903;
    static constexpr uint16_t kCount = 0x29D;
    static constexpr uint16_t kConversation = 0x800A;
    static constexpr uint16_t kSendID = 0x8902;
    static constexpr uint16_t kBarb = 0x8410;
    static constexpr uint16_t kZone = 0x124;
    static constexpr uint16_t kGift = 0x30;
    static constexpr uint16_t kHideCast = 0x8418;
};

uint32_t actionBits(uint64_t v, int shift, int width) {
    return static_cast<uint32_t>(TDXCode::bits(v, shift, width));
}

}  // namespace

void TDXDataMsgCircleAction::updateWithTlv(const TDXTLV* tlv) {
    TDXData::updateWithTlv(tlv);
    if (!tlvData) return;
    auto record = tlvData->seekData(ActionTag::kRecord);
    if (!record) return;
    TDXPacked r(*record);
    const uint32_t flags = r.u32(8);
    const uint32_t value = r.u32(32);
    msgSendID = r.u64(40);
    msgStatus = r.u32(36);
    msgFrom = r.u64(48);
    msgCode = r.u64(24);
    circleType = static_cast<uint8_t>(actionBits(flags, 1, 7) + 10);
    actAttrib = actionBits(flags, 8, 2);
    isDel = flags & (1u << 10);
    actCount = actionBits(flags, 12, 20);
    actValue = actionBits(value, 0, 16);
    msgSender = r.u64(16);
    isBarb = value & (1u << 27);
    msgRelated = r.u64(0);
    setZoneType(static_cast<uint8_t>(actionBits(value, 24, 3)));
    flagOperated = (flags & (1u << 11)) ? 0 : 1;
    auto& m = media();
    m->timeSecond = static_cast<uint32_t>(msgCode);
    m->timeMicro = actionBits(msgCode, 32, 20);
}

std::shared_ptr<TDXTLV> TDXDataMsgCircleAction::getSendMsg() {
    auto t = std::make_shared<TDXTLV>();
    t->setCmd(_Cmd_Msg_Set_Rank_Action);
    if (circleType >= 10 && circleType <= 20)
        t->addTagWithByte(ActionTag::kKind, static_cast<uint8_t>(circleType - 10));
    else if (circleType >= 21)
        t->addTagWithByte(ActionTag::kKind, static_cast<uint8_t>(circleType - 20));
    t->addTagWithLargeInt(ActionTag::kPost, msgRelated);
    t->addTagWithInt(ActionTag::kCount, actCount);
    t->addTagWithLargeInt(ActionTag::kConversation, msgFrom);
    msgSendID = createNewSendID();
    t->addTagWithLargeInt(ActionTag::kSendID, msgSendID);
    if (zoneType == kZoneBarb)
        t->addTagWithByte(ActionTag::kBarb, 1);
    else
        t->addTagWithInt(ActionTag::kZone, zoneType);
    if (circleType == kCircleTouch)
        t->addTagWithLargeInt(ActionTag::kGift, gift ? gift->giftCode : 0);
    if (TDXThemeConfig::sharedInstance().hideApp_ZoneFishCast())
        t->addTagWithByte(ActionTag::kHideCast, 1);
    return t;
}

void TDXDataOperator::updateWithData(const TDXSharedBytes& data) {
    TDXData::updateWithData(data);
    if (!data) return;
    TDXPacked r(*data);
    playerCode = r.u64(16);
    time = actionBits(r.u64(8), 1, 31);
    operatorCode = r.u64(0);
}
