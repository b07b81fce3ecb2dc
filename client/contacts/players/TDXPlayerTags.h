// The tags of the player module's requests and answers, under the names the player records
// and commands give them.
#pragma once

#include <cstdint>

namespace player_tags {
enum : uint16_t {
    kTagID = 3,  // the user-visible ID; the new number of a phone change
    kTagPhone = 4,
    kTagPlayer = 5,  // the player a part is about
    kTagDevice = 7,
    kTagProduct = 10,
    kTagSurname = 18,
    kTagZodiac = 19,
    kTagHoroscope = 20,
    kTagCode = 48,  // the looked-up code
    kTagEntity = 50,
    kTagOmenPlayer = 51,
    kTagPlayerNick = 51,
    kTagPassword = 125,
    kTagOldPassword = 126,
    kTagNewPassword = 127,
    kTagReceiver = 124,
    kTagRegion = 144,
    kTagRegionReverse = 146,
    kTagName = 256,
    kTagSignature = 259,
    kTagPicture = 262,
    kTagThumb = 264,
    kTagBirthday = 267,
    kTagGender = 268,
    kTagRaw = 286,
    kTagContext = 290,
    kTagSurnameIndex = 647,
    kTagPlaces = 647,  // the user's places in a ranking day
    kTagData = 651,    // one record of a list
    kTagTime = 656,
    kTagOperators = 657,
    kTagFlag = 660,
    kTagStaffName = 661,
    kTagRankType = 662,
    kTagDay = 662,
    kTagRoomName = 675,
    kTagSeasonTime = 777,  // the time of a praised ranking
    kTagZodiacList = 696,  // twelve values; own entries of a ranking day
    kTagSolarList = 697,   // twelve values; one ranking day
    kTagElementList = 737,
    kTagAverages = 790,
    kTagSexMale = 811,
    kTagSexFemale = 812,
    kTagProtection = 679,
    kTagSetPart = 704,
    kTagCount = 706,
    kTagToken = 713,
    kTagMode = 739,  // kind, group, level, step or naming rule of a command
    kTagStepCount = 754,
    kTagIssuerRank = 815,
    kTagSeals = 1287,
    kTagFishSigns = 1288,
    kTagFriend = 1536,
    kTagSignList = 1537,
    kTagRoomNick = 2049,
    kTagMedium = 32775,
    kTagSender = 32778,
    kTagVerifyCode = 34314,
    kTagPart = 35094,  // info part; source of the settings read
    kTagSpell = 35095,
    kTagNameMask = 35106,
    kTagGetType = 35104,
};
}  // namespace player_tags
