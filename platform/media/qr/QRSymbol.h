// A QR symbol as libqrencode encodes it: the side in modules and one byte per module in row
// order, dark where bit 0 is set. Text is always encoded in 8-bit mode.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace pf {

enum class QRErrorLevel { L, M, Q, H };

struct QRSymbol {
    int version = 0;
    int width = 0;
    std::vector<uint8_t> modules;

    bool isDark(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < width &&
               (modules[static_cast<size_t>(y) * width + x] & 1) != 0;
    }
    // Encodes the bytes of `text`; empty when the text is empty or does not fit version 40.
    static std::optional<QRSymbol> encodeString(std::string_view text, int minVersion,
                                                QRErrorLevel level, bool caseSensitive = true);
};

}  // namespace pf
