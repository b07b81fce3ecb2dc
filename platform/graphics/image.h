// Immutable bitmap images: decoding (PNG, JPEG, GIF, BMP), encoding (PNG, JPEG),
// derived images (scaled, cropped, tinted, blurred, nine-slice) and named
// resources with @2x/@3x variants. A broken image gives nullptr and a log line.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/graphics/color.h"
#include "platform/graphics/geometry.h"

struct _cairo;
struct _cairo_surface;

namespace pf {

class CGContext;

enum class UIImageResizingMode { Tile, Stretch };

class UIImage {
public:
    // Takes ownership of an ARGB32 (premultiplied) cairo image surface.
    UIImage(_cairo_surface* surface, CGFloat scale);
    ~UIImage();
    UIImage(const UIImage&) = delete;
    UIImage& operator=(const UIImage&) = delete;

    // Decoding; the format is sniffed from the bytes. `scale` is pixels per point.
    static std::shared_ptr<UIImage> imageWithData(std::span<const uint8_t> data,
                                                  CGFloat scale = 1.0);
    // A file's scale comes from an "@2x"/"@3x" suffix in its name, else 1.
    static std::shared_ptr<UIImage> imageWithContentsOfFile(const std::string& path);
    // All frames of a GIF with their delays in seconds (a still image gives one frame).
    struct Frames {
        std::vector<std::shared_ptr<UIImage>> images;
        std::vector<double> delays;
    };
    static Frames framesWithGIFData(std::span<const uint8_t> data);

    // Named resources. Searches the resource folders in order, then the fallback
    // folder; tries the screen scale's variant first ("name@3x.png" on a 3x screen),
    // then the others, then the plain name; without an extension, png, jpg, jpeg,
    // gif and bmp are tried. Decoded results are cached by name, up to a limit on their
    // pixels (64 MB unless set) past which the least recently used go first; a lookup only
    // ever drops others to make room, never the whole cache.
    static std::shared_ptr<UIImage> imageNamed(const std::string& name);
    static void setResourceFolders(std::vector<std::string> folders);
    static void setFallbackFolder(std::string folder);
    static void setScreenScale(CGFloat scale);
    static CGFloat screenScale();
    static void clearNamedCache();
    static void setNamedCacheLimit(size_t bytes);
    static size_t namedCacheCount();

    // A blank image (transparent, or filled with `color`), for tests and placeholders.
    static std::shared_ptr<UIImage> imageWithColor(const UIColor& color, CGSize size,
                                                   CGFloat scale = 1.0);

    CGSize size() const;  // in points
    CGFloat scale() const { return scale_; }
    int pixelWidth() const;
    int pixelHeight() const;
    _cairo_surface* surface() const { return surface_; }
    // Unpremultiplied colour of one pixel; clear outside the image.
    UIColor pixelColor(int x, int y) const;

    // Nine-slice: the middle stretches (or tiles), the caps do not.
    UIEdgeInsets capInsets() const { return capInsets_; }
    UIImageResizingMode resizingMode() const { return resizingMode_; }
    bool isResizable() const;
    std::shared_ptr<UIImage> resizableImageWithCapInsets(
        UIEdgeInsets insets, UIImageResizingMode mode = UIImageResizingMode::Stretch) const;
    // The older API: left cap width and top cap height; the caps mirror across the stretch pixel.
    std::shared_ptr<UIImage> stretchableImageWithLeftCapWidth(int leftCapWidth,
                                                              int topCapHeight) const;

    // Derived images (new pixels; this one is unchanged).
    std::shared_ptr<UIImage> scaledToSize(CGSize size, CGFloat scale = 0) const;  // 0: same scale
    std::shared_ptr<UIImage> croppedToRect(const CGRect& rectInPoints) const;
    // Keeps the alpha, replaces the colour (template rendering).
    std::shared_ptr<UIImage> tintedWithColor(const UIColor& color) const;
    // Box blur of the given radius in points, repeated `iterations` times (3 is near Gaussian).
    std::shared_ptr<UIImage> boxBlurred(CGFloat radius, int iterations = 3) const;
    // The image drawn into `size` with nine-slice stretching, as one plain image.
    std::shared_ptr<UIImage> renderedAtSize(CGSize size) const;

    // Encoding. Empty on failure. JPEG quality is 0..1.
    std::vector<uint8_t> pngData() const;
    std::vector<uint8_t> jpegData(double quality) const;
    bool writePNG(const std::string& path) const;

    void drawInRect(CGContext& ctx, const CGRect& rect) const;
    void drawAtPoint(CGContext& ctx, CGPoint p) const;

private:
    _cairo_surface* surface_;
    CGFloat scale_;
    UIEdgeInsets capInsets_{};
    UIImageResizingMode resizingMode_ = UIImageResizingMode::Stretch;
};

// An offscreen context of `size` points at `scale` (0: the screen scale).
// An opaque context starts black and its image has no alpha; a clear one starts transparent.
class UIGraphicsImageContext {
public:
    UIGraphicsImageContext(CGSize size, bool opaque, CGFloat scale = 0);
    ~UIGraphicsImageContext();
    UIGraphicsImageContext(const UIGraphicsImageContext&) = delete;
    UIGraphicsImageContext& operator=(const UIGraphicsImageContext&) = delete;

    CGContext& context() { return *ctx_; }
    // A snapshot of what is drawn so far.
    std::shared_ptr<UIImage> image() const;

private:
    _cairo_surface* surface_ = nullptr;
    _cairo* cr_ = nullptr;
    std::unique_ptr<CGContext> ctx_;
    CGFloat scale_;
    bool opaque_;
};

// The calling thread's stack of image contexts, as the platform's UIGraphics calls keep it:
// each begin pushes a new offscreen context (scale 0: the screen scale) that becomes current,
// and each end pops the current one, so the one below is current again. Every thread has its
// own stack, so drawing on background queues never meets another thread's context.
void UIGraphicsBeginImageContextWithOptions(CGSize size, bool opaque, CGFloat scale);
// nullptr when the thread has no open context.
CGContext* UIGraphicsGetCurrentContext();
// A snapshot of the current context; nullptr when there is none.
std::shared_ptr<UIImage> UIGraphicsGetImageFromCurrentImageContext();
// Ends the current context; does nothing when there is none.
void UIGraphicsEndImageContext();

// Begins an image context on the thread's stack and ends it when it goes out of scope, so an
// early return never leaves a context open.
class UIGraphicsImageContextScope {
public:
    UIGraphicsImageContextScope(CGSize size, bool opaque, CGFloat scale);
    ~UIGraphicsImageContextScope();
    UIGraphicsImageContextScope(const UIGraphicsImageContextScope&) = delete;
    UIGraphicsImageContextScope& operator=(const UIGraphicsImageContextScope&) = delete;

    CGContext& context() { return *context_; }
    std::shared_ptr<UIImage> image() const;

private:
    CGContext* context_;
    size_t depth_;
};

}  // namespace pf
