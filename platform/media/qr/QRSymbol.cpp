#include "platform/media/qr/QRSymbol.h"

#include <qrencode.h>

#include <string>

namespace pf {

std::optional<QRSymbol> QRSymbol::encodeString(std::string_view text, int minVersion,
                                               QRErrorLevel level, bool caseSensitive) {
    if (text.empty()) return std::nullopt;
    static constexpr QRecLevel kLevels[] = {QR_ECLEVEL_L, QR_ECLEVEL_M, QR_ECLEVEL_Q, QR_ECLEVEL_H};
    // The encoder wants a NUL-terminated string; bytes after an embedded NUL are not sent.
    const std::string owned(text);
    QRcode* code = QRcode_encodeString(owned.c_str(), minVersion, kLevels[static_cast<int>(level)],
                                       QR_MODE_8, caseSensitive ? 1 : 0);
    if (!code) return std::nullopt;
    QRSymbol s;
    s.version = code->version;
    s.width = code->width;
    s.modules.assign(code->data, code->data + static_cast<size_t>(code->width) * code->width);
    QRcode_free(code);
    return s;
}

}  // namespace pf
