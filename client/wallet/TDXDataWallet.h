// The wallet's records: the wallet state, the real-name record, a bank card (also a bank or a
// branch of the bank lists), an area of the branch search, the result of a payment, a trade
// record, an identity image and the partner's error pair. Money is a signed count of fen.
// Built from a TLV, a missing string reads "" and a missing number 0; a card or real-name record
// made by a screen starts with every text unset (nullopt), and writes back only the texts set.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/core/TDXData.h"
#include "platform/graphics/image.h"

// An unset text reads as the empty text.
inline const std::string& walletText(const std::optional<std::string>& s) {
    static const std::string kEmpty;
    return s ? *s : kEmpty;
}

// "￥%0.2f" of an amount in fen.
std::string walletYuan(int32_t fen);
// "%@(%@)": the bank name and the last four characters of the card number (the whole number
// when it is shorter).
std::string walletCardTitle(const std::string& bankName, const std::string& cardNo);

class TDXDataWallet : public TDXDataKind<TDXDataWallet> {};

// The wallet state (the whole answer of the wallet-state command).
class TDXDataWalletInfo : public TDXDataKind<TDXDataWalletInfo> {
public:
    void updateWithTlv(const TDXTLV* tlv) override;

    bool isOpen = false;
    bool isSetPassWd = false;
    bool isGesOpen = false;
    bool lockTime = false;
    uint32_t errorCount = 0;
    int32_t balance = 0;
    std::string cardNo;
    std::string phone;
};

// The real-name record (nested under 0x1430).
class TDXDataWalletRNAuthInfo : public TDXDataKind<TDXDataWalletRNAuthInfo> {
public:
    // Real-name states.
    enum : uint8_t {
        kReview = 0,
        kApproved = 1,
        kNothing = 9,
    };

    void updateWithTlv(const TDXTLV* tlv) override;
    TDXBytes getTlvData() const;
    // Takes a certificate type's name (or any text naming one) as its code; a text naming no type
    // (a code) is kept as it stands.
    void setCertificateType(const std::string& text);
    // The name of the stored code; "" for a code of no type.
    std::string getCertificateTypeByName() const;
    // Certificate type codes and names, in the order the pickers offer them.
    static const std::vector<std::pair<std::string, std::string>>& certificateTypes();

    uint8_t status = 0;
    std::optional<std::string> authInfo;
    std::optional<std::string> name;
    std::optional<std::string> certificateType;
    std::optional<std::string> certificateNo;
    std::optional<std::string> duetime;
    std::optional<std::string> address;
    std::optional<std::string> profession;
};

// A bank card, or a bank or branch of the bank lists (nested under 0x1420 or 0x1445).
class TDXDataWalletBankCardInfo : public TDXDataKind<TDXDataWalletBankCardInfo> {
public:
    void updateWithTlv(const TDXTLV* tlv) override;
    TDXBytes getTlvData() const;
    // "%@(%@)" with the bank name and the last four characters of the number.
    std::string showName() const;

    bool isSelect = false;
    bool isCreditCard = false;
    std::optional<std::string> cardNo;
    std::optional<std::string> bankNo;
    std::optional<std::string> bankName;
    std::optional<std::string> bankBranchNo;
    std::optional<std::string> accountName;
    std::optional<std::string> accountType;
    std::optional<std::string> accoutAttribute;
    std::optional<std::string> mobileNo;
    std::optional<std::string> securityCode;
    // Screen state, never written to the card's TLV.
    std::string vertyCode;
    std::string strVerifyWaterNo;
    std::string passWd;
    std::string backgroundColor;
};

// A province or city of the branch search.
class TDXDataWalletBankArea : public TDXDataKind<TDXDataWalletBankArea> {
public:
    void updateWithTlv(const TDXTLV* tlv) override;

    std::string areaName;
    std::string areaCode;
    std::string parentCode;
};

// The immediate result of a payment.
class TDXDataWalletTrade : public TDXDataKind<TDXDataWalletTrade> {
public:
    // Trade status values.
    enum : uint8_t {
        kWait = 0,
        kProcess = 1,
        kPaid = 2,
        kSubBank = 3,
        kSucc = 4,
        kFinish = 5,
        kAuth = 6,
        kFail = 7,
        kClosed = 8,
        kUnknown = 9,
    };

    void updateWithTlv(const TDXTLV* tlv) override;
    // A status word's value by exact match; 9 for any other word.
    static uint8_t getTradeStatus(const std::string& word);
    // The text the trade lists show for a status value.
    static std::string tradeStatusName(uint8_t status);

    uint8_t status = 0;
    int32_t balance = 0;
};

// One trade record (an element of the trade list, or the trade of the detail answer).
class TDXDataTradeInfo : public TDXDataKind<TDXDataTradeInfo> {
public:
    void updateWithTlv(const TDXTLV* tlv) override;
    // Keeps the text before a first "." and parses it as "yyyy-MM-dd HH:mm:ss".
    void setTime(const std::string& text);
    // "充值", "消费", "转账", "提现" or "其他" by the type code.
    std::string typeName() const;

    struct Component {
        int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, weekday = 0;
    };
    // The date split in the device's zone; all zero when there is no date.
    Component getComponent() const;
    int year() const { return getComponent().year; }
    int month() const { return getComponent().month; }
    int day() const { return getComponent().day; }
    int hour() const { return getComponent().hour; }
    int minute() const { return getComponent().minute; }
    int second() const { return getComponent().second; }

    uint8_t status = 0;
    int32_t balance = 0;
    std::string time;
    std::string no;
    std::string des;
    std::string way;
    std::string type;
    uint64_t receiveCode = 0;
    std::string bankCardNo;
    std::string bankName;
    std::optional<double> date;  // seconds since 1970
    int64_t seconds = 0;
};

// An identity image of the real-name record.
class TDXDataAuthImage : public TDXDataKind<TDXDataAuthImage> {
public:
    enum : int { kFront = 0, kBack = 1, kInHand = 2 };
    int type = kFront;
    std::shared_ptr<pf::UIImage> img;
};

// The payment partner's error pair as a record.
class TDXDataWalletError : public TDXDataKind<TDXDataWalletError> {
public:
    void updateWithTlv(const TDXTLV* tlv) override;

    int16_t walletErrorCode = 0;
    std::string walletErrorDes;
};

using TDXWalletInfoPtr = std::shared_ptr<TDXDataWalletInfo>;
using TDXWalletAuthPtr = std::shared_ptr<TDXDataWalletRNAuthInfo>;
using TDXWalletCardPtr = std::shared_ptr<TDXDataWalletBankCardInfo>;
using TDXWalletCardList = std::vector<TDXWalletCardPtr>;
using TDXWalletAreaPtr = std::shared_ptr<TDXDataWalletBankArea>;
using TDXWalletTradePtr = std::shared_ptr<TDXDataWalletTrade>;
using TDXTradeInfoPtr = std::shared_ptr<TDXDataTradeInfo>;
using TDXAuthImagePtr = std::shared_ptr<TDXDataAuthImage>;
