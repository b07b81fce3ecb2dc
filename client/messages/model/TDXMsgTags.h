// Tags of the message record's outer TLV, its extension, the media record and the send
// encoding, named once for the message model.
#pragma once

#include <cstdint>

struct TDXMsgTag {
    // The message TLV.
    static constexpr uint16_t kRecord = 0x28B;  // header + extension; also an @-mention entry
    static constexpr uint16_t kClassMode = 0x2B4;
    static constexpr uint16_t kAccount = 0x30;  // also a card's and a mention's code
    static constexpr uint16_t kMediaClass = 0x8900;
    static constexpr uint16_t kMediaSubType = 0x8901;
    // The extension.
    static constexpr uint16_t kSendID = 0x8902;
    static constexpr uint16_t kCode = 0x8903;
    static constexpr uint16_t kStatus = 0x8904;
    static constexpr uint16_t kCodeDel = 0x840E;
    static constexpr uint16_t kOperated = 0x8B00;
    static constexpr uint16_t kOperatedPoker = 0x8B01;
    static constexpr uint16_t kOperated1 = 0x8B02;
    static constexpr uint16_t kOperatedDrop = 0x8B03;
    static constexpr uint16_t kOperatedAT = 0x8B20;
    static constexpr uint16_t kFuncToken = 0x30A;
    static constexpr uint16_t kMsgID = 0x8416;
    static constexpr uint16_t kMediaRecord = 0x8408;
    static constexpr uint16_t kMD5 = 0x860F;
    static constexpr uint16_t kText = 0x8004;
    static constexpr uint16_t kVideoAV = 0x296;  // also the style of a media pull
    static constexpr uint16_t kRoomAT = 0x800;
    static constexpr uint16_t kNickName = 0x100;
    static constexpr uint16_t kDesc = 0x2CE;
    static constexpr uint16_t kLongitude = 0xB1;
    static constexpr uint16_t kLatitude = 0xB2;
    static constexpr uint16_t kPlace = 0x292;  // place, document name or card name
    static constexpr uint16_t kUrlTitle = 0x2B8;
    static constexpr uint16_t kUrlLink = 0x10A;
    static constexpr uint16_t kUrlDesc = 0x2B9;
    static constexpr uint16_t kUrlFrom = 0x36;
    static constexpr uint16_t kData = 0x108;
    static constexpr uint16_t kCardType = 0x50F;
    // A media transfer's progress event.
    static constexpr uint16_t kProgress = 0x2C3;
    static constexpr uint16_t kReceiveStatus = 0x2AA;
    static constexpr uint16_t kCircle = 0x890B;
    static constexpr uint16_t kFrom = 0x11;
    static constexpr uint16_t kDetails = 0x8908;  // circle details, send extension, new values
    static constexpr uint16_t kZone = 0x124;
    static constexpr uint16_t kItemIndex = 0x287;
    static constexpr uint16_t kPhoto = 0x106;
    static constexpr uint16_t kBarb = 0x8410;
    // The send TLV.
    static constexpr uint16_t kSendClass = 0x8912;
    static constexpr uint16_t kSendType = 0x8913;
    static constexpr uint16_t kSendAT = 0x890C;
    static constexpr uint16_t kSendSecret = 0x890D;
    static constexpr uint16_t kSendFishGift = 0x890E;
    static constexpr uint16_t kSendAttrib = 0x890F;
    static constexpr uint16_t kReceivers = 0x122;
    static constexpr uint16_t kRelated = 0x800B;
    static constexpr uint16_t kReceiver = 0x7C;
    static constexpr uint16_t kTimeSpan = 0x2F1;
    static constexpr uint16_t kDataSize = 0x2C6;
    static constexpr uint16_t kWidth = 0x2E7;
    static constexpr uint16_t kHeight = 0x2E8;
    static constexpr uint16_t kRawData = 0x11E;
    static constexpr uint16_t kNormalData = 0x8007;
    // Extension updates and history pages.
    static constexpr uint16_t kIsCircle = 0x309;
    static constexpr uint16_t kIsLocal = 0x294;
    static constexpr uint16_t kMsgCode = 0x8012;
    static constexpr uint16_t kExtTag = 0x8907;
    static constexpr uint16_t kOlder = 660;
    static constexpr uint16_t kUser = 17;
    static constexpr uint16_t kTimeSecond = 656;
    static constexpr uint16_t kTimeMicro = 136;
    static constexpr uint16_t kCount = 669;
    static constexpr uint16_t kWorkSchedule = 0x313;
};
