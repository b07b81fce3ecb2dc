// Shared helpers of the graphics library; not for use outside it.
#pragma once

#include <cairo.h>
#include <pango/pangocairo.h>

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string_view>

#include "platform/graphics/attributed_string.h"
#include "platform/graphics/color.h"
#include "platform/graphics/geometry.h"

namespace pf::gfx {

// One log line on stderr, prefixed with the library's name.
void logLine(std::string_view what);

// Box blur in place over the four channels of premultiplied ARGB32 pixels.
void boxBlur(uint8_t* data, int width, int height, int stride, int radius, int iterations);

// Largest image side accepted from outside, and the largest pixel count.
constexpr int kMaxImageSide = 16384;
constexpr int64_t kMaxImagePixels = int64_t(8192) * 8192;

// A new image surface, nullptr when the size is out of range. Large ones take the pixel buffer
// a destroyed surface of the same byte size left behind, so redrawing a canvas of one size
// neither faults fresh pages in nor unmaps them. `clear` false leaves the old pixels, for
// callers that overwrite every pixel.
cairo_surface_t* newImageSurface(cairo_format_t format, int width, int height, bool clear = true);
// The bytes of pixel buffers kept for reuse.
size_t pooledPixelBytes();

// Sets a colour, or the tiling of a pattern colour's image, as the source.
void setPatternSource(cairo_t* cr, const UIColor& c, double alpha);
inline void setSource(cairo_t* cr, const UIColor& c, double alpha = 1.0) {
    if (c.pattern)
        setPatternSource(cr, c, alpha);
    else
        cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha * alpha);
}

// Pango is not thread-safe: every use of the shared context holds this lock.
std::recursive_mutex& textLock();
// The shared context: 72 dpi, unhinted metrics, the pinned font map.
PangoContext* textContext();
// Builds a pango layout of `text` with its attributes (UTF-16 ranges mapped to bytes).
// Returns a new reference. Holds no lock itself: call with textLock() held.
PangoLayout* makeLayout(const NSAttributedString& text);
// The font description of a font (owned by the font).
const PangoFontDescription* fontDescription(const UIFont& font);

}  // namespace pf::gfx
