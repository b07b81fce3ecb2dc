// Scanned texts through the app QR payload decoding: the text as it comes from the scanner,
// and raw payload bytes behind a valid hexadecimal prefix, so the TLV read is reached with
// any bytes. A decoded record must encode again and read back to the same kind.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

#include "client/contacts/qr/TDXQRCode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto r = TDXQRCode::getQRCodeByStr(text)) {
        // Encoding may add elements the input left out; only a payload within the limit is read.
        if (r->getTlvData().size() <= TDXQRCode::kMaxPayload) {
            auto again = TDXQRCode::getQRCodeByStr(TDXQRCode::getStrByQRCode(*r, "a"));
            if (!again || again->qrType != r->qrType) std::abort();
        }
    }
    const std::string hex =
        TDXQRCode::dataToHexString("x/?", std::span<const uint8_t>(data, size), false);
    if (auto r = TDXQRCode::getQRCodeByStr(hex)) {
        if (size <= TDXQRCode::kMaxPayload && (!r->aData || r->aData->size() != size)) std::abort();
        (void)r->getTlvData();
    }
    return 0;
}
