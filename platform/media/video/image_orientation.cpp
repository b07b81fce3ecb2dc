#include "platform/media/video/image_orientation.h"

#include <cairo.h>

#include <cstring>

#include "platform/graphics/image.h"

namespace pf {

std::shared_ptr<UIImage> orientedImage(const std::shared_ptr<UIImage>& image, int o) {
    if (!image || o < 2 || o > 8) return image;
    cairo_surface_t* src = image->surface();
    cairo_surface_flush(src);
    const int w = cairo_image_surface_get_width(src);
    const int h = cairo_image_surface_get_height(src);
    const bool swap = o >= 5;
    const int dw = swap ? h : w, dh = swap ? w : h;
    cairo_surface_t* dst = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, dw, dh);
    if (cairo_surface_status(dst) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(dst);
        return nullptr;
    }
    const unsigned char* sp = cairo_image_surface_get_data(src);
    const int ss = cairo_image_surface_get_stride(src);
    unsigned char* dp = cairo_image_surface_get_data(dst);
    const int ds = cairo_image_surface_get_stride(dst);
    for (int y = 0; y < dh; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(dp + size_t(y) * ds);
        for (int x = 0; x < dw; ++x) {
            int sx = x, sy = y;
            switch (o) {
                case 2:
                    sx = w - 1 - x;
                    break;
                case 3:
                    sx = w - 1 - x, sy = h - 1 - y;
                    break;
                case 4:
                    sy = h - 1 - y;
                    break;
                case 5:
                    sx = y, sy = x;
                    break;
                case 6:
                    sx = y, sy = h - 1 - x;
                    break;
                case 7:
                    sx = w - 1 - y, sy = h - 1 - x;
                    break;
                case 8:
                    sx = w - 1 - y, sy = x;
                    break;
            }
            uint32_t px;
            std::memcpy(&px, sp + size_t(sy) * ss + size_t(sx) * 4, 4);
            row[x] = px;
        }
    }
    cairo_surface_mark_dirty(dst);
    return std::make_shared<UIImage>(dst, image->scale());
}

int orientationForRotation(int degrees) {
    switch (degrees) {
        case 90:
            return 6;
        case 180:
            return 3;
        case 270:
            return 8;
        default:
            return 1;
    }
}

namespace {

// Reads within one byte range only; any read past its end gives 0 and marks the reader bad.
struct Reader {
    std::span<const uint8_t> d;
    bool little = false;
    bool bad = false;
    unsigned u16(size_t at) {
        if (at + 2 > d.size()) return bad = true, 0;
        return little ? d[at] | d[at + 1] << 8 : d[at] << 8 | d[at + 1];
    }
    uint32_t u32(size_t at) {
        if (at + 4 > d.size()) return bad = true, 0;
        return little ? uint32_t(u16(at)) | uint32_t(u16(at + 2)) << 16
                      : uint32_t(u16(at)) << 16 | u16(at + 2);
    }
};

int orientationInTiff(std::span<const uint8_t> tiff) {
    Reader r{tiff};
    if (tiff.size() < 8) return 1;
    if (tiff[0] == 'I' && tiff[1] == 'I') {
        r.little = true;
    } else if (!(tiff[0] == 'M' && tiff[1] == 'M')) {
        return 1;
    }
    const uint32_t ifd = r.u32(4);
    const unsigned count = r.u16(ifd);
    for (unsigned i = 0; i < count && !r.bad; ++i) {
        const size_t entry = size_t(ifd) + 2 + size_t(i) * 12;
        if (r.u16(entry) == 0x0112) {
            const unsigned v = r.u16(entry + 8);
            return !r.bad && v >= 1 && v <= 8 ? int(v) : 1;
        }
    }
    return 1;
}

}  // namespace

int jpegExifOrientation(std::span<const uint8_t> j) {
    if (j.size() < 4 || j[0] != 0xFF || j[1] != 0xD8) return 1;
    size_t at = 2;
    while (at + 4 <= j.size() && j[at] == 0xFF) {
        const uint8_t marker = j[at + 1];
        if (marker == 0xDA || marker == 0xD9) break;  // picture data follows: no more headers
        const size_t len = size_t(j[at + 2]) << 8 | j[at + 3];
        if (len < 2 || at + 2 + len > j.size()) break;
        auto body = j.subspan(at + 4, len - 2);
        if (marker == 0xE1 && body.size() > 6 && std::memcmp(body.data(), "Exif\0\0", 6) == 0)
            return orientationInTiff(body.subspan(6));
        at += 2 + len;
    }
    return 1;
}

}  // namespace pf
