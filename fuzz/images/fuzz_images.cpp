// The image decoders over any bytes: PNG and JPEG through their libraries, GIF through
// giflib and BMP through the project's own reader, whose every size check is ours.
#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/graphics/image_codecs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 256 * 1024) return 0;
    static const bool small = [] {
        pf::gfx::setMaxImagePixels(1 << 20);
        return true;
    }();
    (void)small;
    std::span<const uint8_t> bytes(data, size);
    if (cairo_surface_t* s = pf::gfx::decodeImage(bytes)) {
        if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) __builtin_trap();
        cairo_surface_destroy(s);
    }
    for (const pf::gfx::GifFrame& f : pf::gfx::decodeGIF(bytes, size & 1))
        cairo_surface_destroy(f.surface);
    return 0;
}
