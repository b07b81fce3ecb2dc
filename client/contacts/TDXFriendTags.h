// The tags of the friend module's requests and answers that the bridge's tag list does not
// name (or names for another use), under the names the friend records and commands give them.
#pragma once

#include <cstdint>

namespace friend_tags {
enum : uint16_t {
    kAccount = 5,     // the acting user's code (a decimal text in requests by number)
    kSession = 17,    // system session of a request message, or a temporary chat's session
    kCode = 48,       // an element's own code
    kPlayer = 51,     // the player whose shown charms are wanted
    kCodeOther = 55,  // a friend's code when the element lacks kCode
    kSealDay = 130,   // weekday of a seal
    kName = 256,      // nickname, note name of a request, or a group's name
    kNewName = 257,   // new name of an existing group
    kNote = 269,      // note text in a friend element; the note flag in a relation element
    kVibrateOff = 282,
    kNoticeOff = 645,
    kExtend = 650,
    kDaily = 651,        // the sub-element of a friend's daily values
    kSealFriends = 657,  // per weekday, the friend whose seal is on it
    kSelector = 662,     // list: seal-data selector; seal: the seal type
    kCount = 669,
    kScoreRecv = 672,  // also: hide the friend's circle posts; shown charms
    kScoreSend = 673,  // also: hide my circle posts from the friend; sent charm counts
    kPart = 739,       // kind, type or part of a command
    kGroupMember = 675,
    kHeatValue = 678,
    kFriendship = 679,  // 0: a friend
    kLink = 691,
    kOrder = 693,
    kSpell = 696,
    kIndexLetter = 697,
    kFish = 698,
    kBlackValue = 708,
    kText = 718,
    kReplyMsg = 719,
    kOtherParty = 736,
    kRank = 777,
    kCharmType = 786,
    kSealCounts = 1287,
    kCharm = 1288,  // a charm element; charm counts in the seal detail
    kFriend = 1536,
    kHeat = 1537,
    kSecretaryFriend = 1667,
    kSecretaryMe = 1668,
    kBlackFriend = 1669,
    kHideSendCycle = 1670,
    kHideRecvCycle = 1671,
    kHideActivity = 1672,
    kBlackMe = 1673,
    kHideMyCycle = 1674,
    kSealWeek = 1675,
    kSealType = 1676,
    kCharmSent = 1677,
    kCharmRecv = 1678,
    kFloat = 1682,
    kMerchant = 1683,
    kUpdateTime = 1687,
    kTopTime = 1688,
    kCreateTime = 1689,
    kDayValue = 1690,
    kChatSec = 1691,
    kChatOther = 1692,
    kScoreChat = 1693,
    kSendSafety = 1696,
    kGroup = 2578,
    kScorePool = 3072,
    kCountPod = 3074,
    kScoreGift = 4352,
    kCountScale = 4992,
    kSoundOff = 32774,
    kMsgCode = 32786,
    kMode = 35104,
    kReserved = 674,
    kSoundOffRead = 293,
    kSealStatus = 660,
    kKickCount = 706,
    kVibrateOffRead = 294,
};
}  // namespace friend_tags
