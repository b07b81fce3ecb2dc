// Image decoders and encoders over cairo image surfaces; internal to the library.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <span>
#include <vector>

namespace pf::gfx {

// A new ARGB32 surface, or nullptr when the bytes are not a readable PNG, JPEG, GIF or BMP.
cairo_surface_t* decodeImage(std::span<const uint8_t> data);

struct GifFrame {
    cairo_surface_t* surface;  // owned by the caller
    double delay;              // seconds
};
std::vector<GifFrame> decodeGIF(std::span<const uint8_t> data, bool firstOnly);

// The largest pixel count the decoders take (kMaxImagePixels unless lowered); a fuzzer
// lowers it so that a small input declaring a huge picture does not cost a second.
int64_t maxImagePixels();
void setMaxImagePixels(int64_t pixels);

std::vector<uint8_t> encodePNG(cairo_surface_t* s);
std::vector<uint8_t> encodeJPEG(cairo_surface_t* s, double quality);

}  // namespace pf::gfx
