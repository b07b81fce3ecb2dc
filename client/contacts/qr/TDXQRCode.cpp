#include "client/contacts/qr/TDXQRCode.h"

#include <cstdio>
#include <functional>

#include "client/core/TDXDataText.h"
#include "client/foundation/TDXDataEntityIssuer.h"
#include "client/foundation/TDXThemeConfig.h"

namespace {

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 55;
    return c - 87;
}

std::string ownDownloadAddress() {
    if (auto& source = TDXQRCode::downloadAddressSource()) return source();
    auto is = TDXThemeConfig::sharedInstance().issuer();
    return is ? is->urlDownload : std::string();
}

std::string_view withoutTrailingSlash(std::string_view s) {
    while (!s.empty() && s.back() == '/') s.remove_suffix(1);
    return s;
}

}  // namespace

std::shared_ptr<TDXDataText> TDXQRCode::txtName() {
    if (!txtName_) txtName_ = TDXDataText::initWithCode(qrCode, std::string());
    return txtName_;
}

std::shared_ptr<TDXDataText> TDXQRCode::txtEntity() {
    if (!txtEntity_) txtEntity_ = TDXDataText::initWithCode(qrCode, std::string());
    return txtEntity_;
}

TDXBytes TDXQRCode::getTlvData() const {
    TDXTLV outer, inner;
    outer.addTagWithByte(kTagType, qrType);
    switch (qrType) {
        case kTypeElement:
            inner.addTagWithLargeInt(kTagCode, qrCode);
            break;
        case kTypeCompany:
        case kTypeCommunity:
            inner.addTagWithLargeInt(kTagCode, qrCode);
            inner.addTagWithLargeInt(kTagPlayer, playerCode);
            break;
        case kTypeBill:
            if (qrData) inner.addTagWithData(kTagData, std::span<const uint8_t>(*qrData));
            break;
        case kTypeSalt:
            inner.addTagWithLargeInt(kTagCode, qrCode);
            inner.addTagWithLargeInt(kTagEntity, qrEntity);
            inner.addTagWithInt(kTagToken, playerToken);
            break;
        case kTypeDesk:
            inner.addTagWithLargeInt(kTagEntity, qrEntity);
            inner.addTagWithLargeInt(kTagCode, qrCode);
            inner.addTagWithInt(kTagToken, playerToken);
            if (deskName) inner.addTagWithString(kTagDeskName, std::string_view(*deskName));
            break;
        default:
            break;
    }
    outer.addTagWithData(kTagInner, std::span<const uint8_t>(inner.data()));
    return outer.data();
}

void TDXQRCode::updateWithData(const TDXSharedBytes& data) {
    TDXData::updateWithData(data);
    if (!data) return;
    TDXTLV outer{std::span<const uint8_t>(*data)};
    qrType = outer.seekByte(kTagType);
    if (!outer.seekTag(kTagInner)) return;
    do {
        auto value = outer.getAsData();
        TDXTLV inner{value ? std::span<const uint8_t>(*value) : std::span<const uint8_t>()};
        qrCode = inner.seekLargeInt(kTagCode);
        qrData = inner.seekData(kTagData);
        qrEntity = inner.seekLargeInt(kTagEntity);
        playerCode = inner.seekLargeInt(kTagPlayer);
        playerToken = inner.seekInt(kTagToken);
        deskName = inner.seekString(kTagDeskName);
    } while (outer.nextTLV());
}

std::string TDXQRCode::getStrByQRCode(const TDXQRCode& record) {
    return getStrByQRCode(record, ownDownloadAddress());
}

std::string TDXQRCode::getStrByQRCode(const TDXQRCode& record, std::string_view urlDownload) {
    const TDXBytes bytes = record.getTlvData();
    std::string text(urlDownload);
    text += "/?";
    return dataToHexString(text, bytes, false);
}

std::shared_ptr<TDXQRCode> TDXQRCode::getQRCodeByStr(std::string_view text) {
    const size_t mark = text.find('?');
    if (mark == std::string_view::npos || mark + 1 >= text.size()) return nullptr;
    const std::string_view hex = text.substr(mark + 1);
    // Only a whole payload is read: anything else is somebody else's text.
    if (hex.size() % 2 != 0 || hex.size() > kMaxPayload * 2) return nullptr;
    for (char c : hex)
        if (!isHexDigit(c)) return nullptr;
    std::vector<uint8_t> buffer(kMaxPayload, 0);
    const size_t n = hexStringToBytes(hex, buffer);
    auto record = initWithData<TDXQRCode>(std::span<const uint8_t>(buffer.data(), n));
    record->url = std::string(text.substr(0, mark));
    record->isTidemarType = record->qrType >= kTypeElement && record->qrType <= kTypeCommunity;
    return record;
}

size_t TDXQRCode::hexStringToBytes(std::string_view hex, std::span<uint8_t> out) {
    size_t n = 0;
    for (size_t i = 0; i + 1 < hex.size() && n < out.size(); i += 2)
        out[n++] = static_cast<uint8_t>(hexValue(hex[i]) * 16 + hexValue(hex[i + 1]));
    return n;
}

std::string TDXQRCode::dataToHexString(std::string_view prefix, std::span<const uint8_t> data,
                                       bool blank) {
    std::string s(prefix);
    s.reserve(prefix.size() + data.size() * (blank ? 3 : 2));
    char buf[4];
    for (uint8_t b : data) {
        std::snprintf(buf, sizeof buf, blank ? " %02x" : "%02x", b);
        s += buf;
    }
    return s;
}

bool TDXQRCode::isOwnAddress(std::string_view url) {
    const std::string_view u = withoutTrailingSlash(url);
    if (u.empty()) return false;
    const std::string own = ownDownloadAddress();
    if (!withoutTrailingSlash(own).empty() && withoutTrailingSlash(own) == u) return true;
    for (const auto& a : extraOwnAddresses())
        if (!withoutTrailingSlash(a).empty() && withoutTrailingSlash(a) == u) return true;
    return false;
}

std::vector<std::string>& TDXQRCode::extraOwnAddresses() {
    static std::vector<std::string> list;
    return list;
}

std::function<std::string()>& TDXQRCode::downloadAddressSource() {
    static std::function<std::string()> source;
    return source;
}
