#include "client/wallet/TDXDataWallet.h"

#include <cstdio>
#include <ctime>
#include <utility>

#include "client/foundation/TDXDate.h"
#include "client/wallet/TDXWalletTags.h"

using namespace wallet_tags;

namespace {

// A reading copy, so parsing never moves the caller's cursor.
TDXTLV readable(const TDXTLV* tlv) {
    return tlv ? TDXTLV(tlv->data()) : TDXTLV();
}

void putText(TDXTLV& t, uint16_t tag, const std::optional<std::string>& text) {
    if (text) t.addTagWithString(tag, *text);
}

}  // namespace

std::string walletYuan(int32_t fen) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "￥%0.2f", fen / 100.0);
    return buf;
}

std::string walletCardTitle(const std::string& bankName, const std::string& cardNo) {
    std::string last = cardNo.size() > 4 ? cardNo.substr(cardNo.size() - 4) : cardNo;
    return bankName + "(" + last + ")";
}

void TDXDataWalletInfo::updateWithTlv(const TDXTLV* tlv) {
    if (!tlv) return;
    TDXTLV t = readable(tlv);
    isOpen = t.seekByte(kTagOpened) != 0;
    isSetPassWd = t.seekByte(kTagHasPassword) != 0;
    cardNo = t.seekString(kTagWalletCardNo);
    balance = static_cast<int32_t>(t.seekInt(kTagBalance));
    phone = t.seekString(kTagPhone);
    isGesOpen = t.seekByte(kTagGestureOn) != 0;
    errorCount = t.seekInt(kTagCount);
    lockTime = t.seekInt(kTagLockTime) != 0;
}

const std::vector<std::pair<std::string, std::string>>&
TDXDataWalletRNAuthInfo::certificateTypes() {
    static const std::vector<std::pair<std::string, std::string>> k = {
        {"00", "身份证"},     {"01", "军官证"},   {"02", "护照"},           {"03", "入境证"},
        {"04", "临时身份证"}, {"05", "营业执照"}, {"06", "组织机构代码证"}, {"08", "返乡证"},
        {"09", "台胞证"},     {"10", "驾驶证"},   {"99", "其它"},
    };
    return k;
}

void TDXDataWalletRNAuthInfo::updateWithTlv(const TDXTLV* tlv) {
    TDXData::updateWithTlv(tlv);
    TDXTLV t = readable(tlv);
    status = t.seekByte(kTagAuthState);
    authInfo = t.seekString(kTagAuthNote);
    name = t.seekString(kTagName);
    setCertificateType(t.seekString(kTagCertType));
    certificateNo = t.seekString(kTagCertNo);
    duetime = t.seekString(kTagCertDue);
    address = t.seekString(kTagAddress);
    profession = t.seekString(kTagProfession);
}

TDXBytes TDXDataWalletRNAuthInfo::getTlvData() const {
    TDXTLV t;
    putText(t, kTagName, name);
    putText(t, kTagCertType, certificateType);
    putText(t, kTagCertNo, certificateNo);
    putText(t, kTagCertDue, duetime);
    putText(t, kTagAddress, address);
    return t.data();
}

void TDXDataWalletRNAuthInfo::setCertificateType(const std::string& text) {
    // "临时身份证" contains "身份证", so it is looked for first.
    static const std::pair<const char*, const char*> kOrder[] = {
        {"临时身份证", "04"}, {"身份证", "00"},   {"军官证", "01"},         {"护照", "02"},
        {"入境证", "03"},     {"营业执照", "05"}, {"组织机构代码证", "06"}, {"返乡证", "08"},
        {"台胞证", "09"},     {"驾驶证", "10"},   {"其它", "99"},
    };
    for (const auto& [name, code] : kOrder) {
        if (text.find(name) != std::string::npos) {
            certificateType = code;
            return;
        }
    }
    certificateType = text;
}

std::string TDXDataWalletRNAuthInfo::getCertificateTypeByName() const {
    for (const auto& [code, name] : certificateTypes())
        if (certificateType && *certificateType == code) return name;
    return "";
}

void TDXDataWalletBankCardInfo::updateWithTlv(const TDXTLV* tlv) {
    TDXData::updateWithTlv(tlv);
    TDXTLV t = readable(tlv);
    cardNo = t.seekString(kTagCardNo);
    bankNo = t.seekString(kTagBankNo);
    bankName = t.seekString(kTagBankName);
    bankBranchNo = t.seekString(kTagBranchNo);
    accountName = t.seekString(kTagHolder);
    accountType = t.seekString(kTagAccountType);
    accoutAttribute = t.seekString(kTagAccountAttr);
    mobileNo = t.seekString(kTagBankMobile);
    securityCode = t.seekString(kTagSecurityCode);
}

TDXBytes TDXDataWalletBankCardInfo::getTlvData() const {
    TDXTLV t;
    putText(t, kTagCardNo, cardNo);
    putText(t, kTagBankNo, bankNo);
    putText(t, kTagBranchNo, bankBranchNo);
    putText(t, kTagHolder, accountName);
    putText(t, kTagAccountType, accountType);
    putText(t, kTagAccountAttr, accoutAttribute);
    putText(t, kTagBankName, bankName);
    putText(t, kTagBankMobile, mobileNo);
    putText(t, kTagSecurityCode, securityCode);
    return t.data();
}

std::string TDXDataWalletBankCardInfo::showName() const {
    return walletCardTitle(walletText(bankName), walletText(cardNo));
}

void TDXDataWalletBankArea::updateWithTlv(const TDXTLV* tlv) {
    if (!tlv) return;
    TDXTLV t = readable(tlv);
    areaName = t.seekString(kTagAreaName);
    areaCode = t.seekString(kTagAreaCode);
    parentCode = t.seekString(kTagParentCode);
}

void TDXDataWalletTrade::updateWithTlv(const TDXTLV* tlv) {
    TDXData::updateWithTlv(tlv);
    TDXTLV t = readable(tlv);
    status = getTradeStatus(t.seekString(kTagTradeState));
    balance = static_cast<int32_t>(t.seekInt(kTagBalance));
}

uint8_t TDXDataWalletTrade::getTradeStatus(const std::string& word) {
    static const std::pair<const char*, uint8_t> kWords[] = {
        {"WAIT", kWait},       {"PROCESS", kProcess}, {"PAID", kPaid},
        {"SUBBANK", kSubBank}, {"SUCC", kSucc},       {"FINISH", kFinish},
        {"AUTH", kAuth},       {"FAIL", kFail},       {"CLOSED", kClosed},
    };
    for (const auto& [w, v] : kWords)
        if (word == w) return v;
    return kUnknown;
}

std::string TDXDataWalletTrade::tradeStatusName(uint8_t status) {
    switch (status) {
        case kWait:
            return "待付款";
        case kProcess:
            return "处理中";
        case kPaid:
            return "已付款";
        case kSubBank:
            return "已提交银行";
        case kSucc:
        case kFinish:
            return "成功";
        case kAuth:
            return "已授权";
        case kFail:
            return "失败";
        case kClosed:
            return "已关闭";
        default:
            return "未知";
    }
}

void TDXDataTradeInfo::updateWithTlv(const TDXTLV* tlv) {
    if (!tlv) return;
    TDXTLV t = readable(tlv);
    status = TDXDataWalletTrade::getTradeStatus(t.seekString(kTagTradeState));
    balance = static_cast<int32_t>(t.seekInt(kTagAmount));
    setTime(t.seekString(kTagTradeTime));
    no = t.seekString(kTagTradeNo);
    des = t.seekString(kTagNote);
    way = t.seekString(kTagPayWay);
    type = t.seekString(kTagTradeType);
    receiveCode = t.seekLargeInt(kTagFriendCode);
    bankCardNo = t.seekString(kTagCardNo);
    bankName = t.seekString(kTagBankName);
}

void TDXDataTradeInfo::setTime(const std::string& text) {
    auto dot = text.find('.');
    time = dot == std::string::npos ? text : text.substr(0, dot);
    date = TDXDate::string2Date(time, 3);
    seconds = date ? static_cast<int64_t>(*date) : 0;
}

std::string TDXDataTradeInfo::typeName() const {
    if (type == "0100") return "充值";
    if (type == "0200") return "消费";
    if (type == "0400") return "转账";
    if (type == "0500" || type == "0600") return "提现";
    return "其他";
}

TDXDataTradeInfo::Component TDXDataTradeInfo::getComponent() const {
    Component c;
    if (!date) return c;
    time_t s = static_cast<time_t>(*date);
    struct tm tm {};
    if (!localtime_r(&s, &tm)) return c;
    c.year = tm.tm_year + 1900;
    c.month = tm.tm_mon + 1;
    c.day = tm.tm_mday;
    c.hour = tm.tm_hour;
    c.minute = tm.tm_min;
    c.second = tm.tm_sec;
    c.weekday = tm.tm_wday + 1;
    return c;
}

void TDXDataWalletError::updateWithTlv(const TDXTLV* tlv) {
    if (!tlv) return;
    TDXTLV t = readable(tlv);
    walletErrorCode = static_cast<int16_t>(t.seekInt(kTagPartnerError));
    walletErrorDes = t.seekString(kTagPartnerText);
}
