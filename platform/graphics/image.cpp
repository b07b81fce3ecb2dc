#include "platform/graphics/image.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/base/files.h"
#include "platform/graphics/context.h"
#include "platform/graphics/graphics_internal.h"
#include "platform/graphics/image_codecs.h"

namespace pf {

namespace {

struct NamedImages {
    std::mutex mutex;
    std::vector<std::string> folders;
    std::string fallback;
    CGFloat scale = 2;
    // Decoded images by name, least recently used first out once their pixels pass the limit.
    struct Entry {
        std::shared_ptr<UIImage> image;
        size_t bytes;
        uint64_t used;
    };
    std::map<std::string, Entry> cache;
    size_t bytes = 0;
    size_t limit = 64u << 20;
    uint64_t clock = 0;

    void clear() {
        cache.clear();
        bytes = 0;
    }
    // Keeps the newest entry even when it alone is over the limit.
    void insert(const std::string& name, const std::shared_ptr<UIImage>& img) {
        size_t b = static_cast<size_t>(cairo_image_surface_get_stride(img->surface())) *
                   static_cast<size_t>(img->pixelHeight());
        cache[name] = {img, b, ++clock};
        bytes += b;
        trim(name);
    }
    void trim(const std::string& keep) {
        while (bytes > limit && cache.size() > 1) {
            auto oldest = cache.end();
            for (auto it = cache.begin(); it != cache.end(); ++it)
                if (it->first != keep &&
                    (oldest == cache.end() || it->second.used < oldest->second.used))
                    oldest = it;
            bytes -= oldest->second.bytes;
            cache.erase(oldest);
        }
    }
};

NamedImages& named() {
    static NamedImages n;
    return n;
}

constexpr size_t kMaxImageFileBytes = 64u << 20;

bool readFile(const std::string& path, std::vector<uint8_t>& out) {
    std::error_code ec;
    auto size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxImageFileBytes) return false;
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    out.resize(static_cast<size_t>(size));
    f.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(size));
    return static_cast<size_t>(f.gcount()) == out.size();
}

CGFloat scaleFromName(const std::string& path) {
    std::string stem = std::filesystem::path(path).stem().string();
    if (stem.size() > 3 && stem.compare(stem.size() - 3, 3, "@3x") == 0) return 3;
    if (stem.size() > 3 && stem.compare(stem.size() - 3, 3, "@2x") == 0) return 2;
    return 1;
}

cairo_surface_t* newSurface(int w, int h, bool clear = true) {
    return gfx::newImageSurface(CAIRO_FORMAT_ARGB32, w, h, clear);
}

}  // namespace

UIImage::UIImage(cairo_surface_t* surface, CGFloat scale)
    : surface_(surface), scale_(scale > 0 && std::isfinite(scale) ? scale : 1) {}

UIImage::~UIImage() {
    if (surface_) cairo_surface_destroy(surface_);
}

std::shared_ptr<UIImage> UIImage::imageWithData(std::span<const uint8_t> data, CGFloat scale) {
    cairo_surface_t* s = gfx::decodeImage(data);
    if (!s) {
        gfx::logLine("cannot decode an image of " + std::to_string(data.size()) + " bytes");
        return nullptr;
    }
    return std::make_shared<UIImage>(s, scale);
}

std::shared_ptr<UIImage> UIImage::imageWithContentsOfFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!readFile(path, bytes)) return nullptr;
    cairo_surface_t* s = gfx::decodeImage(bytes);
    if (!s) {
        gfx::logLine("cannot decode the image " + path);
        return nullptr;
    }
    return std::make_shared<UIImage>(s, scaleFromName(path));
}

UIImage::Frames UIImage::framesWithGIFData(std::span<const uint8_t> data) {
    Frames out;
    if (data.size() >= 3 && data[0] == 'G' && data[1] == 'I' && data[2] == 'F') {
        for (auto& f : gfx::decodeGIF(data, false)) {
            out.images.push_back(std::make_shared<UIImage>(f.surface, 1));
            out.delays.push_back(f.delay);
        }
        if (out.images.empty())
            gfx::logLine("cannot decode a GIF of " + std::to_string(data.size()) + " bytes");
        return out;
    }
    if (auto img = imageWithData(data)) {
        out.images.push_back(img);
        out.delays.push_back(0);
    }
    return out;
}

std::shared_ptr<UIImage> UIImage::imageNamed(const std::string& name) {
    if (name.empty()) return nullptr;
    NamedImages& n = named();
    std::lock_guard lock(n.mutex);
    if (auto it = n.cache.find(name); it != n.cache.end()) {
        it->second.used = ++n.clock;
        return it->second.image;
    }

    std::filesystem::path given(name);
    std::string ext = given.extension().string();
    std::string stem = ext.empty() ? name : name.substr(0, name.size() - ext.size());
    std::vector<std::string> exts;
    if (ext.empty() ||
        (ext != ".png" && ext != ".jpg" && ext != ".jpeg" && ext != ".gif" && ext != ".bmp")) {
        // "a.b" without a known extension is a plain name with a dot in it.
        stem = name;
        exts = {".png", ".jpg", ".jpeg", ".gif", ".bmp"};
    } else {
        exts = {ext};
    }
    std::vector<std::string> suffixes;
    if (n.scale >= 3) {
        suffixes = {"@3x", "@2x", ""};
    } else if (n.scale >= 2) {
        suffixes = {"@2x", "@3x", ""};
    } else {
        suffixes = {"", "@2x", "@3x"};
    }
    std::vector<std::string> folders = n.folders;
    if (!n.fallback.empty()) folders.push_back(n.fallback);
    if (folders.empty()) folders.push_back(".");
    for (const auto& folder : folders) {
        for (const auto& suffix : suffixes) {
            for (const auto& e : exts) {
                std::filesystem::path p = std::filesystem::path(folder) / (stem + suffix + e);
                std::error_code ec;
                if (!std::filesystem::is_regular_file(p, ec)) continue;
                std::vector<uint8_t> bytes;
                cairo_surface_t* s =
                    readFile(p.string(), bytes) ? gfx::decodeImage(bytes) : nullptr;
                if (!s) {
                    gfx::logLine("cannot decode the image " + p.string());
                    continue;
                }
                CGFloat scale = suffix == "@3x" ? 3 : suffix == "@2x" ? 2 : 1;
                auto img = std::make_shared<UIImage>(s, scale);
                n.insert(name, img);
                return img;
            }
        }
    }
    return nullptr;
}

void UIImage::setResourceFolders(std::vector<std::string> folders) {
    std::lock_guard lock(named().mutex);
    named().folders = std::move(folders);
    named().clear();
}

void UIImage::setFallbackFolder(std::string folder) {
    std::lock_guard lock(named().mutex);
    named().fallback = std::move(folder);
    named().clear();
}

void UIImage::setScreenScale(CGFloat scale) {
    std::lock_guard lock(named().mutex);
    // The same scale again keeps what is decoded: callers set it before every lookup.
    if (!(scale > 0 && std::isfinite(scale)) || scale == named().scale) return;
    named().scale = scale;
    named().clear();
}

CGFloat UIImage::screenScale() {
    std::lock_guard lock(named().mutex);
    return named().scale;
}

void UIImage::setNamedCacheLimit(size_t bytes) {
    std::lock_guard lock(named().mutex);
    named().limit = bytes;
    named().trim({});
}

size_t UIImage::namedCacheCount() {
    std::lock_guard lock(named().mutex);
    return named().cache.size();
}

void UIImage::clearNamedCache() {
    std::lock_guard lock(named().mutex);
    named().clear();
}

namespace gfx {

void setPatternSource(cairo_t* cr, const UIColor& c, double alpha) {
    auto image = c.patternImage();
    if (!image) {
        cairo_set_source_rgba(cr, 0, 0, 0, 0);
        return;
    }
    cairo_surface_t* tile = image->surface();
    cairo_surface_t* faded = nullptr;
    if (alpha < 1.0) {
        faded = cairo_surface_create_similar_image(tile, CAIRO_FORMAT_ARGB32, image->pixelWidth(),
                                                   image->pixelHeight());
        cairo_t* f = cairo_create(faded);
        cairo_set_source_surface(f, tile, 0, 0);
        cairo_paint_with_alpha(f, std::max(0.0, alpha));
        cairo_destroy(f);
        tile = faded;
    }
    cairo_pattern_t* p = cairo_pattern_create_for_surface(tile);
    cairo_pattern_set_extend(p, CAIRO_EXTEND_REPEAT);
    // Pattern space is pixels of the tile; one tile spans the image's size in points.
    cairo_matrix_t m;
    cairo_matrix_init_scale(&m, image->scale(), image->scale());
    cairo_pattern_set_matrix(p, &m);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
    if (faded) cairo_surface_destroy(faded);
}

}  // namespace gfx

std::shared_ptr<UIImage> UIImage::imageWithColor(const UIColor& color, CGSize size, CGFloat scale) {
    if (!(scale > 0)) scale = 1;
    int w = static_cast<int>(std::ceil(size.width * scale)),
        h = static_cast<int>(std::ceil(size.height * scale));
    cairo_surface_t* s = newSurface(w, h);
    if (!s) return nullptr;
    cairo_t* cr = cairo_create(s);
    gfx::setSource(cr, color);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    return std::make_shared<UIImage>(s, scale);
}

int UIImage::pixelWidth() const {
    return cairo_image_surface_get_width(surface_);
}
int UIImage::pixelHeight() const {
    return cairo_image_surface_get_height(surface_);
}
CGSize UIImage::size() const {
    return {pixelWidth() / scale_, pixelHeight() / scale_};
}

UIColor UIImage::pixelColor(int x, int y) const {
    if (x < 0 || y < 0 || x >= pixelWidth() || y >= pixelHeight()) return UIColor::clearColor();
    cairo_surface_flush(surface_);
    const unsigned char* base = cairo_image_surface_get_data(surface_);
    int stride = cairo_image_surface_get_stride(surface_);
    uint32_t v = reinterpret_cast<const uint32_t*>(base + static_cast<size_t>(y) * stride)[x];
    double a = (v >> 24) / 255.0;
    if (cairo_image_surface_get_format(surface_) == CAIRO_FORMAT_RGB24) a = 1;
    if (a == 0) return UIColor::clearColor();
    auto ch = [&](int shift) { return ((v >> shift) & 0xff) / 255.0 / a; };
    return {std::min(1.0, ch(16)), std::min(1.0, ch(8)), std::min(1.0, ch(0)), a};
}

bool UIImage::isResizable() const {
    return capInsets_.top > 0 || capInsets_.left > 0 || capInsets_.bottom > 0 ||
           capInsets_.right > 0;
}

std::shared_ptr<UIImage> UIImage::resizableImageWithCapInsets(UIEdgeInsets in,
                                                              UIImageResizingMode mode) const {
    CGSize sz = size();
    // Caps larger than the image are cut to it.
    in.left = std::clamp(in.left, 0.0, sz.width);
    in.right = std::clamp(in.right, 0.0, sz.width - in.left);
    in.top = std::clamp(in.top, 0.0, sz.height);
    in.bottom = std::clamp(in.bottom, 0.0, sz.height - in.top);
    auto copy = std::make_shared<UIImage>(cairo_surface_reference(surface_), scale_);
    copy->capInsets_ = in;
    copy->resizingMode_ = mode;
    return copy;
}

std::shared_ptr<UIImage> UIImage::stretchableImageWithLeftCapWidth(int left, int top) const {
    CGSize sz = size();
    UIEdgeInsets in;
    in.left = std::max(0, left);
    in.top = std::max(0, top);
    // The right and bottom caps are what is left after one stretchable point.
    in.right = left > 0 ? std::max(0.0, sz.width - in.left - 1) : 0;
    in.bottom = top > 0 ? std::max(0.0, sz.height - in.top - 1) : 0;
    return resizableImageWithCapInsets(in, UIImageResizingMode::Stretch);
}

std::shared_ptr<UIImage> UIImage::renderedAtSize(CGSize size) const {
    UIGraphicsImageContext ctx(size, false, scale_);
    drawInRect(ctx.context(), CGRect({0, 0}, size));
    return ctx.image();
}

std::shared_ptr<UIImage> UIImage::scaledToSize(CGSize size, CGFloat scale) const {
    if (!(scale > 0)) scale = scale_;
    UIGraphicsImageContext ctx(size, false, scale);
    CGContext& c = ctx.context();
    cairo_t* cr = c.cairo();
    cairo_save(cr);
    cairo_scale(cr, size.width / (pixelWidth()), size.height / (pixelHeight()));
    cairo_set_source_surface(cr, surface_, 0, 0);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
    return ctx.image();
}

std::shared_ptr<UIImage> UIImage::croppedToRect(const CGRect& rect) const {
    CGRect px(rect.origin.x * scale_, rect.origin.y * scale_, rect.size.width * scale_,
              rect.size.height * scale_);
    px = px.integral().intersection(CGRect(0, 0, pixelWidth(), pixelHeight()));
    if (px.isNull() || px.isEmpty()) return nullptr;
    int w = static_cast<int>(px.size.width), h = static_cast<int>(px.size.height);
    cairo_surface_t* s = newSurface(w, h);
    if (!s) return nullptr;
    cairo_t* cr = cairo_create(s);
    cairo_set_source_surface(cr, surface_, -px.origin.x, -px.origin.y);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    return std::make_shared<UIImage>(s, scale_);
}

std::shared_ptr<UIImage> UIImage::tintedWithColor(const UIColor& color) const {
    cairo_surface_t* s = newSurface(pixelWidth(), pixelHeight());
    if (!s) return nullptr;
    cairo_t* cr = cairo_create(s);
    gfx::setSource(cr, color);
    cairo_mask_surface(cr, surface_, 0, 0);
    cairo_destroy(cr);
    auto out = std::make_shared<UIImage>(s, scale_);
    out->capInsets_ = capInsets_;
    out->resizingMode_ = resizingMode_;
    return out;
}

std::shared_ptr<UIImage> UIImage::boxBlurred(CGFloat radius, int iterations) const {
    int w = pixelWidth(), h = pixelHeight();
    cairo_surface_t* s = newSurface(w, h);
    if (!s) return nullptr;
    cairo_t* cr = cairo_create(s);
    cairo_set_source_surface(cr, surface_, 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    int r = std::isfinite(radius)
                ? static_cast<int>(std::lround(std::clamp(radius * scale_, 0.0, 512.0)))
                : 0;
    if (r > 0) {
        gfx::boxBlur(cairo_image_surface_get_data(s), w, h, cairo_image_surface_get_stride(s), r,
                     std::clamp(iterations, 1, 8));
    }
    cairo_surface_mark_dirty(s);
    return std::make_shared<UIImage>(s, scale_);
}

std::vector<uint8_t> UIImage::pngData() const {
    return gfx::encodePNG(surface_);
}
std::vector<uint8_t> UIImage::jpegData(double quality) const {
    return gfx::encodeJPEG(surface_, std::isfinite(quality) ? std::clamp(quality, 0.0, 1.0) : 0.8);
}

bool UIImage::writePNG(const std::string& path) const {
    auto bytes = pngData();
    if (bytes.empty()) return false;
    return writeFileAtomic(
        path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void UIImage::drawInRect(CGContext& ctx, const CGRect& rect) const {
    ctx.drawImage(*this, rect);
}
void UIImage::drawAtPoint(CGContext& ctx, CGPoint p) const {
    ctx.drawImage(*this, CGRect(p, size()));
}

// ---------------------------------------------------------------------------

UIGraphicsImageContext::UIGraphicsImageContext(CGSize size, bool opaque, CGFloat scale)
    : scale_(scale > 0 && std::isfinite(scale) ? scale : UIImage::screenScale()), opaque_(opaque) {
    auto dim = [&](CGFloat v) {
        double px = std::isfinite(v) ? std::ceil(std::max(0.0, v) * scale_ - 1e-9) : 0;
        return static_cast<int>(std::clamp(px, 1.0, double(gfx::kMaxImageSide)));
    };
    int w = dim(size.width), h = dim(size.height);
    const cairo_format_t format = opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32;
    surface_ = gfx::newImageSurface(format, w, h);
    // Out of memory: cairo's error surface draws nothing and snapshots to nullptr.
    if (!surface_) surface_ = cairo_image_surface_create(format, w, h);
    cr_ = cairo_create(surface_);
    cairo_scale(cr_, scale_, scale_);
    ctx_ = std::make_unique<CGContext>(cr_, scale_);
}

UIGraphicsImageContext::~UIGraphicsImageContext() {
    ctx_.reset();
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

std::shared_ptr<UIImage> UIGraphicsImageContext::image() const {
    cairo_surface_flush(surface_);
    int w = cairo_image_surface_get_width(surface_), h = cairo_image_surface_get_height(surface_);
    // The copy overwrites every pixel, so the buffer need not be cleared first.
    cairo_surface_t* s = newSurface(w, h, false);
    if (!s) return nullptr;
    cairo_t* cr = cairo_create(s);
    cairo_set_source_surface(cr, surface_, 0, 0);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    return std::make_shared<UIImage>(s, scale_);
}

// ---------------------------------------------------------------------------

void gfx::boxBlur(uint8_t* data, int width, int height, int stride, int radius, int iterations) {
    if (radius <= 0 || width <= 0 || height <= 0) return;
    int n = std::max(width, height);
    std::vector<uint32_t> line(static_cast<size_t>(n) * 4), out(static_cast<size_t>(n) * 4);
    // One pass of a running-sum box filter over `len` pixels spaced by `step` bytes.
    auto pass = [&](uint8_t* start, int len, int step) {
        for (int i = 0; i < len; ++i)
            for (int c = 0; c < 4; ++c) line[i * 4 + c] = start[i * step + c];
        int window = 2 * radius + 1;
        uint32_t sum[4] = {0, 0, 0, 0};
        // Pixels beyond the edges count as transparent.
        for (int i = 0; i <= std::min(radius, len - 1); ++i)
            for (int c = 0; c < 4; ++c) sum[c] += line[i * 4 + c];
        for (int i = 0; i < len; ++i) {
            for (int c = 0; c < 4; ++c) out[i * 4 + c] = (sum[c] + window / 2) / window;
            int add = i + radius + 1, sub = i - radius;
            for (int c = 0; c < 4; ++c) {
                if (add < len) sum[c] += line[add * 4 + c];
                if (sub >= 0) sum[c] -= line[sub * 4 + c];
            }
        }
        for (int i = 0; i < len; ++i)
            for (int c = 0; c < 4; ++c) start[i * step + c] = static_cast<uint8_t>(out[i * 4 + c]);
    };
    for (int it = 0; it < iterations; ++it) {
        for (int y = 0; y < height; ++y) pass(data + static_cast<size_t>(y) * stride, width, 4);
        for (int x = 0; x < width; ++x) pass(data + x * 4, height, stride);
    }
}

namespace {

std::vector<std::unique_ptr<UIGraphicsImageContext>>& imageContextStack() {
    thread_local std::vector<std::unique_ptr<UIGraphicsImageContext>> stack;
    return stack;
}

}  // namespace

void UIGraphicsBeginImageContextWithOptions(CGSize size, bool opaque, CGFloat scale) {
    imageContextStack().push_back(std::make_unique<UIGraphicsImageContext>(size, opaque, scale));
}

CGContext* UIGraphicsGetCurrentContext() {
    auto& stack = imageContextStack();
    return stack.empty() ? nullptr : &stack.back()->context();
}

std::shared_ptr<UIImage> UIGraphicsGetImageFromCurrentImageContext() {
    auto& stack = imageContextStack();
    return stack.empty() ? nullptr : stack.back()->image();
}

void UIGraphicsEndImageContext() {
    auto& stack = imageContextStack();
    if (!stack.empty()) stack.pop_back();
}

UIGraphicsImageContextScope::UIGraphicsImageContextScope(CGSize size, bool opaque, CGFloat scale) {
    UIGraphicsBeginImageContextWithOptions(size, opaque, scale);
    depth_ = imageContextStack().size();
    context_ = UIGraphicsGetCurrentContext();
}

UIGraphicsImageContextScope::~UIGraphicsImageContextScope() {
    // Contexts a drawing left open above this one go with it.
    auto& stack = imageContextStack();
    while (stack.size() >= depth_ && !stack.empty()) stack.pop_back();
}

std::shared_ptr<UIImage> UIGraphicsImageContextScope::image() const {
    return imageContextStack().at(depth_ - 1)->image();
}

}  // namespace pf
