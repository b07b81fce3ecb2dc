#include "platform/media/qr/ZBarImageScanner.h"

#include <cairo.h>
#include <zbar.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/graphics/image.h"

namespace pf {

using namespace zbar;

namespace {

// Luminance of a premultiplied ARGB pixel laid over white.
uint8_t grayOnWhite(uint32_t px) {
    const uint32_t a = px >> 24;
    const uint32_t r = ((px >> 16) & 0xff) + (255 - a);
    const uint32_t g = ((px >> 8) & 0xff) + (255 - a);
    const uint32_t b = (px & 0xff) + (255 - a);
    return static_cast<uint8_t>(std::min<uint32_t>(255, (r * 299 + g * 587 + b * 114) / 1000));
}

}  // namespace

ZBarImageScanner::ZBarImageScanner() : scanner_(zbar_image_scanner_create()) {}

ZBarImageScanner::~ZBarImageScanner() {
    zbar_image_scanner_destroy(scanner_);
}

bool ZBarImageScanner::setConfig(int symbology, int config, int value) {
    return zbar_image_scanner_set_config(scanner_, static_cast<zbar_symbol_type_t>(symbology),
                                         static_cast<zbar_config_t>(config), value) == 0;
}

std::vector<ZBarSymbol> ZBarImageScanner::scanImage(const UIImage& image,
                                                    std::optional<CGRect> crop) {
    std::vector<ZBarSymbol> found;
    cairo_surface_t* surface = image.surface();
    if (!surface) return found;
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* pixels = cairo_image_surface_get_data(surface);
    if (!pixels || w <= 0 || h <= 0) return found;

    int x0 = 0, y0 = 0, x1 = w, y1 = h;
    if (crop) {
        x0 = std::clamp(static_cast<int>(std::floor(crop->origin.x)), 0, w);
        y0 = std::clamp(static_cast<int>(std::floor(crop->origin.y)), 0, h);
        x1 = std::clamp(static_cast<int>(std::ceil(crop->origin.x + crop->size.width)), x0, w);
        y1 = std::clamp(static_cast<int>(std::ceil(crop->origin.y + crop->size.height)), y0, h);
    }
    const int cw = x1 - x0, ch = y1 - y0;
    if (cw <= 0 || ch <= 0) return found;
    const int margin = std::max(16, std::max(cw, ch) / 10);
    const int gw = cw + 2 * margin, gh = ch + 2 * margin;
    std::vector<uint8_t> gray(static_cast<size_t>(gw) * gh, 255);
    for (int y = 0; y < ch; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(pixels + (y0 + y) * stride);
        uint8_t* out = gray.data() + static_cast<size_t>(y + margin) * gw + margin;
        for (int x = 0; x < cw; ++x) out[x] = grayOnWhite(row[x0 + x]);
    }

    zbar_image_t* zimg = zbar_image_create();
    zbar_image_set_format(zimg, zbar_fourcc('Y', '8', '0', '0'));
    zbar_image_set_size(zimg, static_cast<unsigned>(gw), static_cast<unsigned>(gh));
    zbar_image_set_data(zimg, gray.data(), gray.size(), nullptr);
    if (zbar_scan_image(scanner_, zimg) > 0) {
        for (const zbar_symbol_t* s = zbar_image_first_symbol(zimg); s; s = zbar_symbol_next(s)) {
            ZBarSymbol sym;
            sym.type = static_cast<int>(zbar_symbol_get_type(s));
            sym.data.assign(zbar_symbol_get_data(s), zbar_symbol_get_data_length(s));
            found.push_back(std::move(sym));
        }
    }
    zbar_image_destroy(zimg);
    return found;
}

}  // namespace pf
