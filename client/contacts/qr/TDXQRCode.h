// The payload of every QR code the app draws and reads: a record with a byte form (two levels of
// TLV elements: tag 662 the kind, tag 651 the inner elements) and a text form (the edition's
// download address, "/?" and the bytes as lower-case hexadecimal).
//
//   96 02 01 01 8b 02 0b 30 00 08 02 01 00 00 00 00 00 00   type 1, code 258
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "client/core/TDXData.h"

class TDXDataText;

class TDXQRCode : public TDXDataKind<TDXQRCode> {
public:
    // Kinds of code; any other value marks text that is not the app's.
    static constexpr uint8_t kTypeElement = 1;
    static constexpr uint8_t kTypeCompany = 2;
    static constexpr uint8_t kTypeBill = 3;
    static constexpr uint8_t kTypeSalt = 4;
    static constexpr uint8_t kTypeDesktopLogin = 5;
    static constexpr uint8_t kTypeDesk = 6;
    static constexpr uint8_t kTypeDesktopLogin2 = 7;
    static constexpr uint8_t kTypeCommunity = 8;
    // Largest payload a scanned text may carry.
    static constexpr size_t kMaxPayload = 1024;

    static constexpr uint16_t kTagType = 662;
    static constexpr uint16_t kTagInner = 651;
    static constexpr uint16_t kTagCode = 48;
    static constexpr uint16_t kTagEntity = 50;
    static constexpr uint16_t kTagPlayer = 51;
    static constexpr uint16_t kTagToken = 713;
    static constexpr uint16_t kTagDeskName = 256;
    static constexpr uint16_t kTagData = 651;

    uint8_t qrType = 0;
    uint64_t qrCode = 0;
    uint64_t qrEntity = 0;
    uint32_t playerToken = 0;
    std::optional<std::string> deskName;
    std::optional<TDXBytes> qrData;
    std::optional<std::string> url;
    bool isTidemarType = false;
    uint64_t playerCode = 0;
    std::vector<std::shared_ptr<TDXData>> mArrQr;

    // Display texts of `qrCode`, made on first read and kept.
    std::shared_ptr<TDXDataText> txtName();
    std::shared_ptr<TDXDataText> txtEntity();

    // The byte form; which inner elements are written depends on qrType.
    TDXBytes getTlvData() const;
    // Keeps the bytes as aData, then reads the fields; a later element 651 overrides an earlier.
    void updateWithData(const TDXSharedBytes& data) override;

    // The text form with the logged-in account's download address in front.
    static std::string getStrByQRCode(const TDXQRCode& record);
    // The text form with the given address in front.
    static std::string getStrByQRCode(const TDXQRCode& record, std::string_view urlDownload);
    // Decodes a scanned text; nullptr when it holds no "?", nothing after it, or when the part
    // after it is not an even number of hexadecimal digits of at most kMaxPayload bytes.
    static std::shared_ptr<TDXQRCode> getQRCodeByStr(std::string_view text);

    // Writes the bytes of hexadecimal digit pairs into `out`, at most out.size() bytes; a trailing
    // single digit is ignored. Returns the number of bytes written. REQUIRES: nothing about the
    // characters; non-digits give some value, so callers check the text first.
    static size_t hexStringToBytes(std::string_view hex, std::span<uint8_t> out);
    // `prefix` then "%02x" (" %02x" with `blank`) per byte.
    static std::string dataToHexString(std::string_view prefix, std::span<const uint8_t> data,
                                       bool blank);

    // Whether `url` (the part before "?") is the edition's own download address or one of the
    // configured extra addresses. A trailing "/" is ignored on both sides.
    static bool isOwnAddress(std::string_view url);
    // Extra download addresses whose codes count as the app's own (older editions' addresses).
    static std::vector<std::string>& extraOwnAddresses();
    // The logged-in account's download address; without a source, the edition's.
    static std::function<std::string()>& downloadAddressSource();

private:
    std::shared_ptr<TDXDataText> txtName_, txtEntity_;
};
