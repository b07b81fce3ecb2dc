// Reads bar codes in a picture with zbar's image scanner. The picture is laid on white and
// given a white margin first, so codes drawn edge to edge on a clear background (as the app's
// QR images are) still have the quiet zone the decoder needs.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/geometry.h"

namespace zbar {
struct zbar_image_scanner_s;
}

namespace pf {

class UIImage;

// zbar's symbology and configuration numbers, as the scanner's settings take them.
inline constexpr int kZBarSymbologyI25 = 25;
inline constexpr int kZBarSymbologyQR = 64;
inline constexpr int kZBarConfigEnable = 0;

struct ZBarSymbol {
    int type = 0;      // zbar symbology
    std::string data;  // the text as zbar gives it
};

class ZBarImageScanner {
public:
    ZBarImageScanner();
    ~ZBarImageScanner();
    ZBarImageScanner(const ZBarImageScanner&) = delete;
    ZBarImageScanner& operator=(const ZBarImageScanner&) = delete;

    // Same meaning as zbar_image_scanner_set_config; false when zbar refuses the setting.
    bool setConfig(int symbology, int config, int value);
    // Symbols found in the picture, in zbar's order; `crop` (in the picture's pixels) limits the
    // area read. An empty or undecodable picture gives none.
    std::vector<ZBarSymbol> scanImage(const UIImage& image,
                                      std::optional<CGRect> crop = std::nullopt);

private:
    zbar::zbar_image_scanner_s* scanner_;
};

}  // namespace pf
