#include "platform/graphics/image.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/graphics/context.h"
#include "platform/graphics/graphics_internal.h"

namespace pf {
namespace {

void expectPixel(const UIColor& got, const UIColor& want, double tol = 2.5 / 255) {
    EXPECT_NEAR(got.red, want.red, tol);
    EXPECT_NEAR(got.green, want.green, tol);
    EXPECT_NEAR(got.blue, want.blue, tol);
    EXPECT_NEAR(got.alpha, want.alpha, tol);
}

// A 4x2 pixel image: left half red, right half half-transparent blue.
std::shared_ptr<UIImage> sample(double scale = 1) {
    UIGraphicsImageContext ic({4 / scale, 2 / scale}, false, scale);
    ic.context().scaleCTM(1 / scale, 1 / scale);
    ic.context().setFillColor(UIColor::redColor());
    ic.context().fillRect(CGRect(0, 0, 2, 2));
    ic.context().setFillColor(UIColor{0, 0, 1, 0.5});
    ic.context().fillRect(CGRect(2, 0, 2, 2));
    return ic.image();
}

std::vector<uint8_t> bmp24(int w, int h, const std::vector<uint32_t>& rgbTopDown) {
    size_t row = ((w * 3 + 3) / 4) * 4;
    std::vector<uint8_t> d(54 + row * h, 0);
    auto put32 = [&](size_t o, uint32_t v) {
        for (int i = 0; i < 4; ++i) d[o + i] = (v >> (8 * i)) & 0xff;
    };
    d[0] = 'B';
    d[1] = 'M';
    put32(2, static_cast<uint32_t>(d.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, w);
    put32(22, h);
    d[26] = 1;
    d[28] = 24;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint32_t c = rgbTopDown[y * w + x];
            size_t o = 54 + row * (h - 1 - y) + x * 3;
            d[o] = c & 0xff;
            d[o + 1] = (c >> 8) & 0xff;
            d[o + 2] = (c >> 16) & 0xff;
        }
    }
    return d;
}

// A two-frame 2x1 GIF: frame one red|green, frame two paints only its right pixel blue.
std::vector<uint8_t> twoFrameGif() {
    std::vector<uint8_t> out;
    int err = 0;
    GifFileType* g = EGifOpen(
        &out,
        [](GifFileType* f, const GifByteType* b, int n) {
            auto* v = static_cast<std::vector<uint8_t>*>(f->UserData);
            v->insert(v->end(), b, b + n);
            return n;
        },
        &err);
    GifColorType colors[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {0, 0, 0}};
    ColorMapObject* map = GifMakeMapObject(4, colors);
    EGifSetGifVersion(g, true);
    EGifPutScreenDesc(g, 2, 1, 2, 0, map);
    GraphicsControlBlock gcb{DISPOSAL_UNSPECIFIED, false, 20, NO_TRANSPARENT_COLOR};
    GifByteType ext[4];
    size_t n = EGifGCBToExtension(&gcb, ext);
    EGifPutExtension(g, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(n), ext);
    EGifPutImageDesc(g, 0, 0, 2, 1, false, nullptr);
    GifPixelType row1[2] = {0, 1};
    EGifPutLine(g, row1, 2);
    EGifPutExtension(g, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(n), ext);
    EGifPutImageDesc(g, 1, 0, 1, 1, false, nullptr);
    GifPixelType row2[1] = {2};
    EGifPutLine(g, row2, 1);
    EGifCloseFile(g, &err);
    GifFreeMapObject(map);
    return out;
}

TEST(Image, PngAndJpegRoundTrip) {
    auto img = sample();
    auto png = UIImage::imageWithData(img->pngData());
    ASSERT_TRUE(png);
    expectPixel(png->pixelColor(0, 0), UIColor::redColor());
    expectPixel(png->pixelColor(3, 1), UIColor{0, 0, 1, 0.5});

    UIGraphicsImageContext ic({64, 64}, true, 1);
    ic.context().setFillColor(UIColor::colorWithRGB255(40, 120, 200));
    ic.context().fillRect(CGRect(0, 0, 64, 64));
    ic.context().setFillColor(UIColor::whiteColor());
    ic.context().fillEllipseInRect(CGRect(8, 8, 48, 48));
    auto photo = ic.image();
    auto low = photo->jpegData(0.1), high = photo->jpegData(0.95);
    ASSERT_FALSE(low.empty());
    EXPECT_LT(low.size(), high.size());
    auto back = UIImage::imageWithData(high);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->pixelWidth(), 64);
    expectPixel(back->pixelColor(1, 1), UIColor::colorWithRGB255(40, 120, 200), 0.03);
}

TEST(Image, GifFramesComposeAndBmpDecodes) {
    auto gif = twoFrameGif();
    auto frames = UIImage::framesWithGIFData(gif);
    ASSERT_EQ(frames.images.size(), 2u);
    EXPECT_DOUBLE_EQ(frames.delays[0], 0.2);
    expectPixel(frames.images[1]->pixelColor(0, 0), UIColor::redColor());  // kept from frame one
    expectPixel(frames.images[1]->pixelColor(1, 0), UIColor::blueColor());
    auto still = UIImage::imageWithData(gif);
    ASSERT_TRUE(still);
    expectPixel(still->pixelColor(1, 0), UIColor::greenColor());

    auto bmp =
        UIImage::imageWithData(bmp24(3, 2, {0xff0000, 0x00ff00, 0x0000ff, 0xffffff, 0, 0x808080}));
    ASSERT_TRUE(bmp);
    EXPECT_EQ(bmp->pixelWidth(), 3);
    expectPixel(bmp->pixelColor(0, 0), UIColor::redColor());
    expectPixel(bmp->pixelColor(2, 0), UIColor::blueColor());
    expectPixel(bmp->pixelColor(0, 1), UIColor::whiteColor());
}

TEST(Image, BrokenBytesGiveNoImage) {
    auto png = sample()->pngData();
    std::vector<uint8_t> truncated(png.begin(), png.begin() + png.size() / 2);
    auto bmp = bmp24(2, 2, {0, 0, 0, 0});
    std::vector<uint8_t> shortBmp(bmp.begin(), bmp.end() - 4);
    std::vector<uint8_t> hugeBmp = bmp;
    hugeBmp[18] = 0xff;
    hugeBmp[19] = 0xff;
    hugeBmp[20] = 0xff;  // 16M pixels wide
    auto gif = twoFrameGif();
    std::vector<uint8_t> cutGif(gif.begin(), gif.begin() + 20);
    std::vector<uint8_t> jpegHead = {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0};
    std::vector<std::vector<uint8_t>> cases = {
        {},      {1, 2, 3}, truncated, shortBmp,
        hugeBmp, cutGif,    jpegHead,  std::vector<uint8_t>(100, 0x42)};
    for (const auto& c : cases) EXPECT_EQ(UIImage::imageWithData(c), nullptr) << c.size();
    EXPECT_EQ(UIImage::imageWithContentsOfFile("/nonexistent/x.png"), nullptr);
}

TEST(Image, ScaleCropTintBlur) {
    auto img = sample();
    auto half = img->croppedToRect(CGRect(2, 0, 2, 2));
    ASSERT_TRUE(half);
    EXPECT_EQ(half->pixelWidth(), 2);
    expectPixel(half->pixelColor(0, 0), UIColor{0, 0, 1, 0.5});
    EXPECT_EQ(img->croppedToRect(CGRect(10, 10, 2, 2)), nullptr);

    auto big = img->scaledToSize({40, 20});
    EXPECT_EQ(big->pixelWidth(), 40);
    expectPixel(big->pixelColor(2, 10), UIColor::redColor());
    expectPixel(big->pixelColor(37, 10), UIColor{0, 0, 1, 0.5});

    auto tinted = img->tintedWithColor(UIColor::greenColor());
    expectPixel(tinted->pixelColor(0, 0), UIColor::greenColor());
    expectPixel(tinted->pixelColor(3, 0), UIColor{0, 1, 0, 0.5});

    // A single opaque pixel spreads evenly over its box and keeps its total.
    UIGraphicsImageContext ic({9, 9}, false, 1);
    ic.context().setFillColor(UIColor::whiteColor());
    ic.context().fillRect(CGRect(4, 4, 1, 1));
    auto blurred = ic.image()->boxBlurred(1, 1);
    EXPECT_NEAR(blurred->pixelColor(3, 3).alpha, 1.0 / 9, 0.01);
    EXPECT_NEAR(blurred->pixelColor(5, 5).alpha, 1.0 / 9, 0.01);
    EXPECT_EQ(blurred->pixelColor(2, 2).alpha, 0);
}

TEST(Image, NineSliceKeepsCapsAndStretchesTheMiddle) {
    // 6x6: a 2-pixel red frame round a blue middle.
    UIGraphicsImageContext ic({6, 6}, false, 1);
    ic.context().setFillColor(UIColor::redColor());
    ic.context().fillRect(CGRect(0, 0, 6, 6));
    ic.context().setFillColor(UIColor::blueColor());
    ic.context().fillRect(CGRect(2, 2, 2, 2));
    auto img = ic.image()->resizableImageWithCapInsets({2, 2, 2, 2});
    EXPECT_TRUE(img->isResizable());
    auto out = img->renderedAtSize({30, 20});
    expectPixel(out->pixelColor(1, 1), UIColor::redColor());
    expectPixel(out->pixelColor(28, 18), UIColor::redColor());
    expectPixel(out->pixelColor(1, 10), UIColor::redColor());    // left cap keeps its width
    expectPixel(out->pixelColor(15, 10), UIColor::blueColor());  // middle stretched
    expectPixel(out->pixelColor(3, 10), UIColor::blueColor());
}

TEST(Image, NamedLookupPrefersTheScreenScaleThenFallsBack) {
    namespace fs = std::filesystem;
    fs::path root = fs::temp_directory_path() / ("pf_images_" + std::to_string(::getpid()));
    fs::create_directories(root / "main");
    fs::create_directories(root / "fallback");
    auto write = [&](const fs::path& p, const UIColor& c, CGFloat px) {
        UIImage::imageWithColor(c, {px, px}, 1)->writePNG(p.string());
    };
    write(root / "main" / "icon.png", UIColor::redColor(), 10);
    write(root / "main" / "icon@2x.png", UIColor::greenColor(), 20);
    write(root / "main" / "icon@3x.png", UIColor::blueColor(), 30);
    write(root / "fallback" / "only.png", UIColor::whiteColor(), 4);
    EXPECT_EQ(fs::perms::owner_read | fs::perms::owner_write,
              fs::status(root / "main" / "icon.png").permissions());  // pictures stay private
    std::ofstream(root / "main" / "broken.png") << "not an image";
    UIImage::setResourceFolders({(root / "main").string()});
    UIImage::setFallbackFolder((root / "fallback").string());

    struct Case {
        CGFloat screen;
        UIColor want;
        CGFloat scale;
    } cases[] = {
        {1, UIColor::redColor(), 1}, {2, UIColor::greenColor(), 2}, {3, UIColor::blueColor(), 3}};
    for (const auto& c : cases) {
        UIImage::setScreenScale(c.screen);
        auto img = UIImage::imageNamed("icon");
        ASSERT_TRUE(img);
        EXPECT_EQ(img->scale(), c.scale);
        EXPECT_EQ(img->size(), (CGSize{10, 10}));
        expectPixel(img->pixelColor(0, 0), c.want);
    }
    EXPECT_EQ(UIImage::imageNamed("icon.png"), UIImage::imageNamed("icon.png"));  // cached
    ASSERT_TRUE(UIImage::imageNamed("only"));
    EXPECT_EQ(UIImage::imageNamed("broken"), nullptr);
    EXPECT_EQ(UIImage::imageNamed("missing"), nullptr);
    UIImage::setResourceFolders({});
    UIImage::setFallbackFolder("");
    UIImage::setScreenScale(2);
    fs::remove_all(root);
}

}  // namespace
}  // namespace pf

namespace pf {
namespace {

TEST(Image, HugeGifFrameIsRefusedBeforeAllocation) {
    auto gif = twoFrameGif();
    size_t desc = 0;
    for (size_t i = 13 + 12; i < gif.size(); ++i)
        if (gif[i] == 0x2C) {
            desc = i;
            break;
        }
    ASSERT_NE(desc, 0u);
    gif[desc + 5] = gif[desc + 6] = gif[desc + 7] = gif[desc + 8] = 0xff;  // 65535 x 65535
    EXPECT_EQ(UIImage::imageWithData(gif), nullptr);
    EXPECT_TRUE(UIImage::framesWithGIFData(gif).images.empty());
}

// Mangled copies of good files of every format decode to an image or to nothing,
// never to a crash or a read out of bounds (the sanitizers watch).
TEST(Image, MangledFilesNeverCrash) {
    UIGraphicsImageContext ic({12, 9}, false, 1);
    ic.context().setFillColor(UIColor::orangeColor());
    ic.context().fillEllipseInRect(CGRect(0, 0, 12, 9));
    auto img = ic.image();
    std::vector<std::vector<uint8_t>> seeds = {
        img->pngData(), img->jpegData(0.7), twoFrameGif(),
        bmp24(5, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15})};
    uint32_t state = 12345;
    auto rnd = [&] {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    int decoded = 0;
    for (const auto& seed : seeds) {
        for (int round = 0; round < 500; ++round) {
            std::vector<uint8_t> d = seed;
            int edits = 1 + rnd() % 4;
            for (int e = 0; e < edits && !d.empty(); ++e) {
                size_t at = rnd() % d.size();
                switch (rnd() % 3) {
                    case 0:
                        d[at] = static_cast<uint8_t>(rnd());
                        break;
                    case 1:
                        d[at] = 0xff;
                        break;
                    case 2:
                        d.resize(at);
                        break;
                }
            }
            if (auto out = UIImage::imageWithData(d)) {
                ++decoded;
                EXPECT_GT(out->pixelWidth(), 0);
                EXPECT_LE(out->pixelWidth(), 16384);
            }
            for (const auto& f : UIImage::framesWithGIFData(d).images)
                EXPECT_GT(f->pixelWidth(), 0);
        }
    }
    EXPECT_GT(decoded, 0);  // some survive: the mangling is not all-destroying
}

// Large canvases reuse the pixels of freed ones: a new canvas and its snapshot must never show
// what the previous owner of the buffer drew, and a kept snapshot must not change when its
// context's buffer goes to the next canvas.
TEST(Image, ReusedCanvasBuffersNeverShowOldPixels) {
    const CGSize size{400, 400};  // 800 x 800 pixels: large enough to be kept for reuse
    auto redCanvas = [&] {
        UIGraphicsImageContext ic(size, false, 2);
        ic.context().setFillColor(UIColor::redColor());
        ic.context().fillRect(CGRect({0, 0}, size));
        return ic.image();
    };
    const size_t before = gfx::pooledPixelBytes();
    redCanvas();  // its canvas and its snapshot both go back red
    EXPECT_GE(gfx::pooledPixelBytes(), before + 2 * 800 * 800 * 4);

    const int corners[][2] = {{0, 0}, {799, 0}, {0, 799}, {799, 799}, {400, 400}};
    {
        UIGraphicsImageContext clear(size, false, 2);
        auto img = clear.image();
        for (auto [x, y] : corners) expectPixel(img->pixelColor(x, y), UIColor::clearColor());
    }
    {
        UIGraphicsImageContext opaque(size, true, 2);
        auto img = opaque.image();
        for (auto [x, y] : corners) expectPixel(img->pixelColor(x, y), UIColor::blackColor());
    }

    auto kept = redCanvas();
    {
        UIGraphicsImageContext next(size, false, 2);
        next.context().setFillColor(UIColor::blueColor());
        next.context().fillRect(CGRect({0, 0}, size));
        expectPixel(next.image()->pixelColor(10, 10), UIColor::blueColor());
    }
    for (auto [x, y] : corners) expectPixel(kept->pixelColor(x, y), UIColor::redColor());
}

}  // namespace
}  // namespace pf
