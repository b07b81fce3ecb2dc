// Decoders and encoders for the image formats: PNG through cairo, JPEG through
// libjpeg, GIF through giflib and BMP by hand. Every decoder checks sizes before
// it allocates and gives nullptr for anything it cannot read.
#include "platform/graphics/image_codecs.h"

#include <cairo.h>
#include <gif_lib.h>
// clang-format off
#include <stdio.h>  // jpeglib.h needs FILE first
#include <jpeglib.h>
// clang-format on

#include <algorithm>
#include <atomic>
#include <csetjmp>
#include <cstring>
#include <memory>

#include "platform/graphics/graphics_internal.h"
#include "platform/graphics/image.h"

namespace pf::gfx {

namespace {

std::atomic<int64_t> gMaxPixels{kMaxImagePixels};

bool sizeAllowed(int64_t w, int64_t h) {
    return w > 0 && h > 0 && w <= kMaxImageSide && h <= kMaxImageSide &&
           w * h <= gMaxPixels.load(std::memory_order_relaxed);
}

cairo_surface_t* newCodecSurface(int w, int h) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    return s;
}

inline uint32_t premultiply(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
    if (a == 255) return 0xff000000u | (r << 16) | (g << 8) | b;
    if (a == 0) return 0;
    r = (r * a + 127) / 255;
    g = (g * a + 127) / 255;
    b = (b * a + 127) / 255;
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// Sticky-error reader over untrusted bytes: reads past the end give zeros and set failed.
struct Reader {
    std::span<const uint8_t> d;
    size_t pos = 0;
    bool failed = false;
    uint8_t u8() {
        if (pos >= d.size()) {
            failed = true;
            return 0;
        }
        return d[pos++];
    }
    uint16_t u16le() { return static_cast<uint16_t>(u8() | (u8() << 8)); }
    uint32_t u32le() {
        uint32_t a = u16le();
        return a | (static_cast<uint32_t>(u16le()) << 16);
    }
    void seek(size_t p) {
        if (p > d.size()) failed = true;
        pos = std::min(p, d.size());
    }
};

// ---- PNG

cairo_surface_t* decodePNG(std::span<const uint8_t> data) {
    if (data.size() < 24) return nullptr;
    auto be32 = [&](size_t o) {
        return (uint32_t(data[o]) << 24) | (uint32_t(data[o + 1]) << 16) |
               (uint32_t(data[o + 2]) << 8) | data[o + 3];
    };
    if (!sizeAllowed(be32(16), be32(20))) return nullptr;
    struct Src {
        std::span<const uint8_t> d;
        size_t pos;
    } src{data, 0};
    cairo_surface_t* s = cairo_image_surface_create_from_png_stream(
        [](void* closure, unsigned char* out, unsigned int len) -> cairo_status_t {
            auto* src = static_cast<Src*>(closure);
            if (src->d.size() - src->pos < len) return CAIRO_STATUS_READ_ERROR;
            std::memcpy(out, src->d.data() + src->pos, len);
            src->pos += len;
            return CAIRO_STATUS_SUCCESS;
        },
        &src);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    if (cairo_image_surface_get_format(s) != CAIRO_FORMAT_ARGB32) {
        // Grey or opaque PNGs arrive in other formats; draw them into ARGB32.
        int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
        cairo_surface_t* out = newCodecSurface(w, h);
        if (out) {
            cairo_t* cr = cairo_create(out);
            cairo_set_source_surface(cr, s, 0, 0);
            cairo_paint(cr);
            cairo_destroy(cr);
        }
        cairo_surface_destroy(s);
        return out;
    }
    return s;
}

// ---- JPEG

struct JpegError {
    jpeg_error_mgr mgr;
    jmp_buf jump;
};

void jpegErrorExit(j_common_ptr cinfo) {
    longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1);
}
void jpegSilence(j_common_ptr, int) {}

cairo_surface_t* decodeJPEG(std::span<const uint8_t> data) {
    jpeg_decompress_struct cinfo;
    JpegError err;
    cairo_surface_t* volatile surface = nullptr;
    unsigned char* volatile row = nullptr;
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpegErrorExit;
    err.mgr.emit_message = jpegSilence;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        if (surface) cairo_surface_destroy(surface);
        free(row);
        return nullptr;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data.data(), static_cast<unsigned long>(data.size()));
    jpeg_read_header(&cinfo, TRUE);
    if (!sizeAllowed(cinfo.image_width, cinfo.image_height)) {
        jpeg_destroy_decompress(&cinfo);
        return nullptr;
    }
    bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
    jpeg_start_decompress(&cinfo);
    int w = static_cast<int>(cinfo.output_width), h = static_cast<int>(cinfo.output_height);
    surface = newCodecSurface(w, h);
    if (!surface) {
        jpeg_destroy_decompress(&cinfo);
        return nullptr;
    }
    unsigned char* base = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    row = static_cast<unsigned char*>(malloc(static_cast<size_t>(w) * 4));
    while (cinfo.output_scanline < cinfo.output_height) {
        unsigned char* dst = base + static_cast<size_t>(cinfo.output_scanline) * stride;
        JSAMPROW rows[1] = {cmyk ? row : dst};
        jpeg_read_scanlines(&cinfo, rows, 1);
        auto* px = reinterpret_cast<uint32_t*>(dst);
        for (int x = 0; x < w; ++x) {
            if (cmyk) {
                // Adobe writes inverted CMYK.
                uint32_t c = row[x * 4], m = row[x * 4 + 1], y = row[x * 4 + 2], k = row[x * 4 + 3];
                px[x] = 0xff000000u | ((c * k / 255) << 16) | ((m * k / 255) << 8) | (y * k / 255);
            } else {
                px[x] |= 0xff000000u;
            }
        }
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    free(row);
    cairo_surface_mark_dirty(surface);
    return surface;
}

// ---- GIF

struct GifSrc {
    std::span<const uint8_t> d;
    size_t pos = 0;
};

int gifRead(GifFileType* gif, GifByteType* out, int len) {
    auto* src = static_cast<GifSrc*>(gif->UserData);
    size_t n = std::min(static_cast<size_t>(std::max(len, 0)), src->d.size() - src->pos);
    std::memcpy(out, src->d.data() + src->pos, n);
    src->pos += n;
    return static_cast<int>(n);
}

}  // namespace

// Frames are read one record at a time (not slurped) so that each frame's size is
// checked before its pixels are allocated, and a GIF cut short keeps its whole frames.
std::vector<GifFrame> decodeGIF(std::span<const uint8_t> data, bool firstOnly) {
    std::vector<GifFrame> frames;
    GifSrc src{data, 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&src, gifRead, &error);
    if (!gif) return frames;
    int W = gif->SWidth, H = gif->SHeight;
    if (!sizeAllowed(W, H)) {
        DGifCloseFile(gif, &error);
        return frames;
    }
    // The canvas the frames are composed on, kept between frames for their disposal.
    std::vector<uint32_t> canvas(static_cast<size_t>(W) * H, 0), previous;
    std::vector<GifPixelType> raster;
    int64_t budget = maxImagePixels();  // pixels of all frames together
    GraphicsControlBlock gcb{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
    bool done = false;
    while (!done) {
        GifRecordType type;
        if (DGifGetRecordType(gif, &type) != GIF_OK) break;
        if (type == TERMINATE_RECORD_TYPE) break;
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* ext = nullptr;
            if (DGifGetExtension(gif, &code, &ext) != GIF_OK) break;
            if (code == GRAPHICS_EXT_FUNC_CODE && ext && ext[0] >= 4)
                DGifExtensionToGCB(ext[0], ext + 1, &gcb);
            bool ok = true;
            while (ext) {
                if (DGifGetExtensionNext(gif, &ext) != GIF_OK) {
                    ok = false;
                    break;
                }
            }
            if (!ok) break;
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE) continue;
        if (DGifGetImageDesc(gif) != GIF_OK) break;
        const GifImageDesc& desc = gif->Image;
        int fx = desc.Left, fy = desc.Top, fw = desc.Width, fh = desc.Height;
        budget -= int64_t(W) * H;
        if (!sizeAllowed(fw, fh) || budget < 0) break;
        raster.assign(static_cast<size_t>(fw) * fh, 0);
        bool ok = true;
        if (desc.Interlace) {
            static const int kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
            for (int pass = 0; pass < 4 && ok; ++pass)
                for (int y = kStart[pass]; y < fh && ok; y += kStep[pass])
                    ok = DGifGetLine(gif, &raster[static_cast<size_t>(y) * fw], fw) == GIF_OK;
        } else {
            for (int y = 0; y < fh && ok; ++y)
                ok = DGifGetLine(gif, &raster[static_cast<size_t>(y) * fw], fw) == GIF_OK;
        }
        if (!ok) break;
        const ColorMapObject* cmap = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
        if (gcb.DisposalMode == DISPOSE_PREVIOUS) previous = canvas;
        if (cmap) {
            for (int y = 0; y < fh; ++y) {
                int cy = fy + y;
                if (cy < 0 || cy >= H) continue;
                for (int x = 0; x < fw; ++x) {
                    int cx = fx + x;
                    if (cx < 0 || cx >= W) continue;
                    int idx = raster[static_cast<size_t>(y) * fw + x];
                    if (idx == gcb.TransparentColor || idx >= cmap->ColorCount) continue;
                    const GifColorType& c = cmap->Colors[idx];
                    canvas[static_cast<size_t>(cy) * W + cx] =
                        premultiply(255, c.Red, c.Green, c.Blue);
                }
            }
        }
        cairo_surface_t* s = newCodecSurface(W, H);
        if (!s) break;
        unsigned char* base = cairo_image_surface_get_data(s);
        int stride = cairo_image_surface_get_stride(s);
        for (int y = 0; y < H; ++y)
            std::memcpy(base + static_cast<size_t>(y) * stride, &canvas[static_cast<size_t>(y) * W],
                        static_cast<size_t>(W) * 4);
        cairo_surface_mark_dirty(s);
        double delay = gcb.DelayTime > 0 ? gcb.DelayTime / 100.0 : 0.1;
        frames.push_back({s, delay});
        if (firstOnly) done = true;
        if (gcb.DisposalMode == DISPOSE_BACKGROUND) {
            for (int y = std::max(0, fy); y < std::min(H, fy + fh); ++y)
                for (int x = std::max(0, fx); x < std::min(W, fx + fw); ++x)
                    canvas[static_cast<size_t>(y) * W + x] = 0;
        } else if (gcb.DisposalMode == DISPOSE_PREVIOUS && !previous.empty()) {
            canvas = previous;
        }
        // A control block applies to the next frame only.
        gcb = GraphicsControlBlock{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
    }
    DGifCloseFile(gif, &error);
    return frames;
}

namespace {

// ---- BMP (uncompressed 1/4/8/24/32 bit and 16/32 bit bit-fields; top-down or bottom-up)

int maskShift(uint32_t m) {
    if (!m) return 0;
    int s = 0;
    while (!(m & 1)) {
        m >>= 1;
        ++s;
    }
    return s;
}
uint32_t maskValue(uint32_t px, uint32_t m) {
    if (!m) return 255;
    uint32_t v = (px & m) >> maskShift(m);
    uint32_t max = m >> maskShift(m);
    return max ? (v * 255 + max / 2) / max : 0;
}

cairo_surface_t* decodeBMP(std::span<const uint8_t> data) {
    Reader r{data};
    if (r.u8() != 'B' || r.u8() != 'M') return nullptr;
    r.seek(10);
    uint32_t pixelOffset = r.u32le();
    uint32_t headerSize = r.u32le();
    int64_t w, h;
    uint16_t bpp;
    uint32_t compression = 0, colorsUsed = 0;
    uint32_t rm = 0, gm = 0, bm = 0, am = 0;
    if (headerSize == 12) {
        w = r.u16le();
        h = static_cast<int16_t>(r.u16le());
        r.u16le();
        bpp = r.u16le();
    } else if (headerSize >= 40) {
        w = static_cast<int32_t>(r.u32le());
        h = static_cast<int32_t>(r.u32le());
        r.u16le();
        bpp = r.u16le();
        compression = r.u32le();
        r.seek(r.pos + 12);
        colorsUsed = r.u32le();
        r.u32le();
        if (compression == 3 || compression == 6) {
            rm = r.u32le();
            gm = r.u32le();
            bm = r.u32le();
            if (headerSize >= 56 || compression == 6) am = r.u32le();
        }
    } else {
        return nullptr;
    }
    if (r.failed) return nullptr;
    bool topDown = h < 0;
    if (topDown) h = -h;
    if (!sizeAllowed(w, h)) return nullptr;
    if (compression != 0 && !(compression == 3 || compression == 6)) return nullptr;  // no RLE
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return nullptr;
    if ((compression == 3 || compression == 6) && bpp != 16 && bpp != 32) return nullptr;
    if (bpp == 16 && compression == 0) {
        rm = 0x7c00;
        gm = 0x03e0;
        bm = 0x001f;
    }
    // Palette after the header.
    std::vector<uint32_t> palette;
    if (bpp <= 8) {
        size_t count = colorsUsed ? std::min<uint32_t>(colorsUsed, 256u) : (1u << bpp);
        r.seek(14 + headerSize);
        for (size_t i = 0; i < count; ++i) {
            uint32_t b = r.u8(), g = r.u8(), rr = r.u8();
            if (headerSize != 12) r.u8();
            palette.push_back(0xff000000u | (rr << 16) | (g << 8) | b);
        }
        if (r.failed) return nullptr;
    }
    size_t rowBytes = ((static_cast<size_t>(w) * bpp + 31) / 32) * 4;
    if (pixelOffset > data.size() || rowBytes * static_cast<size_t>(h) > data.size() - pixelOffset)
        return nullptr;
    cairo_surface_t* s = newCodecSurface(static_cast<int>(w), static_cast<int>(h));
    if (!s) return nullptr;
    unsigned char* base = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    bool anyAlpha = false;
    for (int64_t y = 0; y < h; ++y) {
        const uint8_t* src = data.data() + pixelOffset + rowBytes * static_cast<size_t>(y);
        int64_t dy = topDown ? y : h - 1 - y;
        auto* dst = reinterpret_cast<uint32_t*>(base + dy * stride);
        for (int64_t x = 0; x < w; ++x) {
            uint32_t px = 0;
            switch (bpp) {
                case 1:
                case 4:
                case 8: {
                    size_t bit = static_cast<size_t>(x) * bpp;
                    uint32_t idx = (src[bit / 8] >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1);
                    px = idx < palette.size() ? palette[idx] : 0xff000000u;
                    break;
                }
                case 16: {
                    uint32_t v = src[x * 2] | (src[x * 2 + 1] << 8);
                    px = premultiply(am ? maskValue(v, am) : 255, maskValue(v, rm),
                                     maskValue(v, gm), maskValue(v, bm));
                    break;
                }
                case 24:
                    px = 0xff000000u | (uint32_t(src[x * 3 + 2]) << 16) |
                         (uint32_t(src[x * 3 + 1]) << 8) | src[x * 3];
                    break;
                case 32: {
                    uint32_t v = src[x * 4] | (src[x * 4 + 1] << 8) | (src[x * 4 + 2] << 16) |
                                 (uint32_t(src[x * 4 + 3]) << 24);
                    if (compression == 0) {
                        uint32_t a = v >> 24;
                        if (a) anyAlpha = true;
                        px = (a << 24) | (v & 0xffffff);  // premultiplied below if alpha is used
                    } else {
                        px = premultiply(am ? maskValue(v, am) : 255, maskValue(v, rm),
                                         maskValue(v, gm), maskValue(v, bm));
                    }
                    break;
                }
            }
            dst[x] = px;
        }
    }
    if (bpp == 32 && compression == 0) {
        // Plain 32-bit BMPs mostly leave the fourth byte zero: opaque unless some pixel uses it.
        for (int64_t y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(base + y * stride);
            for (int64_t x = 0; x < w; ++x) {
                uint32_t v = row[x];
                row[x] = anyAlpha
                             ? premultiply(v >> 24, (v >> 16) & 0xff, (v >> 8) & 0xff, v & 0xff)
                             : (v | 0xff000000u);
            }
        }
    }
    cairo_surface_mark_dirty(s);
    return s;
}

}  // namespace

int64_t maxImagePixels() {
    return gMaxPixels.load(std::memory_order_relaxed);
}

void setMaxImagePixels(int64_t pixels) {
    gMaxPixels.store(std::clamp<int64_t>(pixels, 1, kMaxImagePixels), std::memory_order_relaxed);
}

cairo_surface_t* decodeImage(std::span<const uint8_t> data) {
    if (data.size() < 4) return nullptr;
    const uint8_t* d = data.data();
    if (d[0] == 0x89 && d[1] == 'P' && d[2] == 'N' && d[3] == 'G') return decodePNG(data);
    if (d[0] == 0xFF && d[1] == 0xD8) return decodeJPEG(data);
    if (d[0] == 'G' && d[1] == 'I' && d[2] == 'F') {
        auto frames = decodeGIF(data, true);
        return frames.empty() ? nullptr : frames.front().surface;
    }
    if (d[0] == 'B' && d[1] == 'M') return decodeBMP(data);
    return nullptr;
}

std::vector<uint8_t> encodePNG(cairo_surface_t* s) {
    std::vector<uint8_t> out;
    cairo_status_t st = cairo_surface_write_to_png_stream(
        s,
        [](void* closure, const unsigned char* data, unsigned int len) {
            auto* v = static_cast<std::vector<uint8_t>*>(closure);
            v->insert(v->end(), data, data + len);
            return CAIRO_STATUS_SUCCESS;
        },
        &out);
    if (st != CAIRO_STATUS_SUCCESS) out.clear();
    return out;
}

std::vector<uint8_t> encodeJPEG(cairo_surface_t* s, double quality) {
    std::vector<uint8_t> result;
    cairo_surface_flush(s);
    int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    if (w <= 0 || h <= 0) return result;
    const unsigned char* base = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    jpeg_compress_struct cinfo;
    JpegError err;
    unsigned char* volatile mem = nullptr;
    unsigned long memSize = 0;
    std::vector<unsigned char> row(static_cast<size_t>(w) * 3);
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpegErrorExit;
    err.mgr.emit_message = jpegSilence;
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        free(mem);
        return {};
    }
    jpeg_create_compress(&cinfo);
    unsigned char* m = nullptr;
    jpeg_mem_dest(&cinfo, &m, &memSize);
    cinfo.image_width = static_cast<JDIMENSION>(w);
    cinfo.image_height = static_cast<JDIMENSION>(h);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, std::clamp(static_cast<int>(quality * 100 + 0.5), 1, 100), TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        auto* px = reinterpret_cast<const uint32_t*>(
            base + static_cast<size_t>(cinfo.next_scanline) * stride);
        for (int x = 0; x < w; ++x) {
            // JPEG has no alpha: transparent pixels come out over white.
            uint32_t v = px[x], a = v >> 24;
            uint32_t inv = 255 - a;
            row[x * 3] = static_cast<unsigned char>(((v >> 16) & 0xff) + inv);
            row[x * 3 + 1] = static_cast<unsigned char>(((v >> 8) & 0xff) + inv);
            row[x * 3 + 2] = static_cast<unsigned char>((v & 0xff) + inv);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    mem = m;
    result.assign(m, m + memSize);
    jpeg_destroy_compress(&cinfo);
    free(mem);
    return result;
}

}  // namespace pf::gfx
