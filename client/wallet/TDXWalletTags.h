// The tags of the wallet commands and their answers, by name, and the wallet's own statuses.
// Strings carry their terminating NUL; integers are little-endian.
#pragma once

#include <cstdint>

namespace wallet_tags {

enum : uint16_t {
    kTagMode = 0x8920,          // where an answer may come from (stored data, server)
    kTagFriendCode = 0x0030,    // a friend's player code; a trade's receiver
    kTagPassword = 0x1411,      // payment password; the (current) gesture
    kTagNewPassword = 0x1412,   // new payment password; a gesture change's new gesture
    kTagSmsPurpose = 0x1413,    // why an SMS code is asked for
    kTagSmsSerial = 0x1414,     // serial number of a sent SMS code
    kTagSmsCode = 0x1415,       // the SMS code typed
    kTagToCardNo = 0x141A,      // the receiving wallet's card number
    kTagToPlayer = 0x141B,      // the receiver's player code
    kTagBankCard = 0x1420,      // one bank card, nested
    kTagCardNo = 0x1421,        // a card number; the card paid from
    kTagBankNo = 0x1422,        // bank code
    kTagBranchNo = 0x1423,      // branch code
    kTagHolder = 0x1424,        // card holder
    kTagAccountType = 0x1425,   // account type
    kTagAccountAttr = 0x1426,   // account attribute
    kTagSecurityCode = 0x1427,  // credit card security code
    kTagBankMobile = 0x1428,    // mobile number with the bank
    kTagBankName = 0x1429,      // bank name
    kTagRealName = 0x1430,      // the real-name record, nested
    kTagName = 0x1431,          // a real name
    kTagCertType = 0x1432,      // certificate type code
    kTagCertNo = 0x1433,        // certificate number
    kTagCertDue = 0x1434,       // certificate validity
    kTagAddress = 0x1435,       // postal address
    kTagProfession = 0x1436,    // profession
    kTagAuthNote = 0x1437,      // the partner's note on the real-name state
    kTagAuthState = 0x1438,     // real-name state
    kTagUploadParam = 0x143A,   // always "1"
    kTagFileName = 0x143B,      // identity image slot
    kTagFile = 0x143C,          // identity image bytes
    kTagListKind = 0x1440,      // kind of bank or area list
    kTagAreaCode = 0x1441,      // area code
    kTagAreaName = 0x1442,      // area name
    kTagParentCode = 0x1443,    // a city's province
    kTagKeyword = 0x1444,       // branch search key word
    kTagListItem = 0x1445,      // one element of a list answer
    kTagProvince = 0x0097,      // province name
    kTagCity = 0x0096,          // city name
    kTagTradeNo = 0x1451,       // trade number
    kTagTradeState = 0x1452,    // trade status word
    kTagAmount = 0x1453,        // amount in fen
    kTagNote = 0x1454,          // note of a trade
    kTagTradeTime = 0x145A,     // time of a trade
    kTagTradeFrom = 0x1458,     // trade list from
    kTagTradeTo = 0x1459,       // trade list to
    kTagTradeTotal = 0x145B,    // number of trades
    kTagTradeCountA = 0x145C,   // trade-list counter handed on
    kTagTradeCountB = 0x145D,   // trade-list counter handed on
    kTagPageSize = 0x145E,      // trade list page size
    kTagPage = 0x145F,          // trade list page number
    kTagPayWay = 0x1460,        // way of payment as text
    kTagTradeType = 0x1461,     // trade type code
    kTagOpened = 0x1402,        // wallet opened
    kTagHasPassword = 0x1403,   // payment password set
    kTagGestureOn = 0x1404,     // gesture password on
    kTagWalletCardNo = 0x1410,  // the wallet's own card number
    kTagPhone = 0x1417,         // the wallet's phone
    kTagBalance = 0x1419,       // change balance in fen
    kTagPartnerError = 0x1400,  // the payment partner's error code
    kTagPartnerText = 0x1401,   // its text; the text of an SMS sending
    kTagOrderKind = 0x000A,     // order kind
    kTagOrderPlayer = 0x0033,   // who receives the fish bought
    kTagCount = 0x029D,         // order amount; wrong gesture tries
    kTagDiscount = 0x030C,      // discount price
    kTagShare = 0x1205,         // share flag
    kTagOrderNo = 0x02B5,       // order number
    kTagGestureOp = 0x02E3,     // gesture operation
    kTagFlag = 0x0294,          // result flag of gesture answers
    kTagLockTime = 0x0290,      // when the gesture tries were locked
    kTagImage = 0x028B,         // one identity image
};

// Query modes of the commands that can answer from stored data.
enum : uint8_t {
    kWalletModeServer = 2,
    kWalletModeStoredElseServer = 4,
};

// Gesture operations.
enum : uint32_t {
    kGestureQuery = 0,
    kGestureSet = 1,
    kGestureCheck = 2,
    kGestureChange = 3,
    kGestureOff = 4,
};

// Statuses the wallet screens act on.
enum : int32_t {
    kWalletStatusUnreachable = 3072,
    kWalletStatusPasswordSet = 3074,
    kWalletStatusWrongPassword = 101,
    kWalletStatusGestureWrong = 82,
    kWalletStatusGestureLocked = 83,
};

constexpr uint32_t kOrderKindFish = 236;
constexpr uint32_t kTradePageSize = 15;

}  // namespace wallet_tags
