// The element tags of the brush and judge commands and answers, named once.
#pragma once

#include <cstdint>

namespace brush_tags {

inline constexpr uint16_t kTagAccount = 0x0005;
inline constexpr uint16_t kTagParentCode = 0x000F;
inline constexpr uint16_t kTagCode = 0x0030;  // also the land's region block in a land answer
inline constexpr uint16_t kTagExtendCode = 0x0032;
inline constexpr uint16_t kTagLongitude = 0x00B1;
inline constexpr uint16_t kTagLatitude = 0x00B2;
inline constexpr uint16_t kTagPhotoList = 0x0106;
inline constexpr uint16_t kTagUrl = 0x010A;
inline constexpr uint16_t kTagWaterFilter = 0x010C;
inline constexpr uint16_t kTagLandCode = 0x0152;
inline constexpr uint16_t kTagSexFilter = 0x0284;
inline constexpr uint16_t kTagIndex = 0x0287;
inline constexpr uint16_t kTagList = 0x028B;
inline constexpr uint16_t kTagDesc = 0x0292;
inline constexpr uint16_t kTagFlag = 0x0294;
inline constexpr uint16_t kTagRequestType = 0x0296;
inline constexpr uint16_t kTagCount = 0x029D;
inline constexpr uint16_t kTagStatus = 0x02AA;
inline constexpr uint16_t kTagLink = 0x02B3;
inline constexpr uint16_t kTagWorkClass = 0x02B4;
inline constexpr uint16_t kTagNeighbor = 0x02B8;
inline constexpr uint16_t kTagFishNumber = 0x02C2;
inline constexpr uint16_t kTagFishWeight = 0x02C6;
inline constexpr uint16_t kTagToken = 0x02C9;
inline constexpr uint16_t kTagType = 0x02E3;
inline constexpr uint16_t kTagWaveToken = 0x030A;
inline constexpr uint16_t kTagDistance = 0x030B;
inline constexpr uint16_t kTagEntity = 0x030F;
inline constexpr uint16_t kTagThings = 0x0328;
inline constexpr uint16_t kTagWater = 0x0505;
inline constexpr uint16_t kTagTopic = 0x0701;
inline constexpr uint16_t kTagSendID = 0x8417;
inline constexpr uint16_t kTagFromServer = 0x8921;

}  // namespace brush_tags
