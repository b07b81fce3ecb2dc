#include <gtest/gtest.h>
#include <iconv.h>

#include <memory>
#include <string>

#include "platform/dispatch/dispatch.h"
#include "platform/graphics/context.h"
#include "platform/graphics/image.h"
#include "platform/media/qr/QRSymbol.h"
#include "platform/media/qr/ShiftJIS.h"
#include "platform/media/qr/ZBarImageScanner.h"
#include "platform/media/qr/ZBarReaderView.h"
#include "platform/media/video/CameraSource.h"

namespace {

using pf::CGPoint;
using pf::CGRect;
using pf::CGSize;

// A symbol drawn edge to edge, dark modules black on a clear ground, like the app's images.
std::shared_ptr<pf::UIImage> draw(const pf::QRSymbol& s, double side, double x = 0, double y = 0,
                                  double canvas = 0) {
    const double c = canvas > 0 ? canvas : side;
    pf::UIGraphicsImageContext ctx(CGSize{c, c}, false, 1.0);
    auto& g = ctx.context();
    g.setFillColor(pf::UIColor::blackColor());
    const double m = side / s.width;
    for (int r = 0; r < s.width; ++r)
        for (int k = 0; k < s.width; ++k)
            if (s.isDark(k, r)) g.fillRect(CGRect{CGPoint{x + k * m, y + r * m}, CGSize{m, m}});
    return ctx.image();
}

std::string sjisToUtf8(const std::string& bytes) {
    iconv_t cd = iconv_open("UTF-8", "SHIFT_JIS");
    std::string out(bytes.size() * 4 + 4, '\0');
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size(), outLeft = out.size();
    char* dst = out.data();
    iconv(cd, &in, &inLeft, &dst, &outLeft);
    iconv_close(cd);
    out.resize(out.size() - outLeft);
    return out;
}

TEST(QRSymbol, ShortTextStillGetsTheMinimumVersion) {
    auto s = pf::QRSymbol::encodeString("hi", 8, pf::QRErrorLevel::H);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->version, 8);
    EXPECT_EQ(s->width, 49);
    EXPECT_EQ(s->modules.size(), 49u * 49u);
    EXPECT_FALSE(pf::QRSymbol::encodeString("", 8, pf::QRErrorLevel::H));
    // Version 40 at level H holds 1,273 bytes; more does not encode.
    EXPECT_FALSE(pf::QRSymbol::encodeString(std::string(1300, 'a'), 8, pf::QRErrorLevel::H));
}

TEST(ZBarImageScanner, ReadsAnEdgeToEdgeSymbolOnAClearGround) {
    const std::string text = "https://example.invalid/?9602010a8b020b300008";
    auto s = pf::QRSymbol::encodeString(text, 8, pf::QRErrorLevel::H);
    ASSERT_TRUE(s);
    pf::ZBarImageScanner scanner;
    auto found = scanner.scanImage(*draw(*s, 196));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].type, pf::kZBarSymbologyQR);
    EXPECT_EQ(found[0].data, text);
}

TEST(ZBarImageScanner, ReadsOnlyInsideTheCrop) {
    auto s = pf::QRSymbol::encodeString("crop", 8, pf::QRErrorLevel::H);
    ASSERT_TRUE(s);
    auto picture = draw(*s, 147, 300, 300, 480);
    pf::ZBarImageScanner scanner;
    EXPECT_TRUE(scanner.scanImage(*picture, CGRect{CGPoint{0, 0}, CGSize{280, 280}}).empty());
    auto found = scanner.scanImage(*picture, CGRect{CGPoint{280, 280}, CGSize{200, 200}});
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].data, "crop");
    EXPECT_TRUE(scanner.setConfig(pf::kZBarSymbologyI25, pf::kZBarConfigEnable, 0));
    EXPECT_TRUE(
        scanner.scanImage(*pf::UIImage::imageWithColor(pf::UIColor::whiteColor(), CGSize{40, 40}))
            .empty());
}

TEST(ShiftJIS, RereadsOnlyWhenTheResultIsUtf8) {
    // Plain ASCII is the same in both.
    EXPECT_EQ(pf::rereadShiftJISAsUTF8("https://a.b/?96"), "https://a.b/?96");
    // UTF-8 bytes that were taken for Shift-JIS come back.
    const std::string original = "中";
    const std::string misread = sjisToUtf8(original);
    ASSERT_NE(misread, original);
    EXPECT_EQ(pf::rereadShiftJISAsUTF8(misread), original);
    // Right text whose Shift-JIS bytes are no UTF-8 is kept, never emptied.
    EXPECT_EQ(pf::rereadShiftJISAsUTF8("カタカナ"), "カタカナ");
    // Text Shift-JIS cannot hold is kept.
    EXPECT_EQ(pf::rereadShiftJISAsUTF8("🐟"), "🐟");
    EXPECT_EQ(pf::rereadShiftJISAsUTF8(""), "");
}

class Delegate : public pf::ZBarReaderViewDelegate {
public:
    void readerViewDidReadSymbols(pf::ZBarReaderView& reader,
                                  const std::vector<pf::ZBarSymbol>& symbols,
                                  const std::shared_ptr<pf::UIImage>&) override {
        texts.push_back(symbols.front().data);
        reader.stop();
    }
    std::vector<std::string> texts;
};

TEST(ZBarReaderView, ReadsCameraPicturesInsideItsCrop) {
    auto s = pf::QRSymbol::encodeString("frame", 8, pf::QRErrorLevel::H);
    ASSERT_TRUE(s);
    auto camera = std::make_shared<pf::ScriptedCameraSource>(
        [&](int) { return draw(*s, 98, 100, 200, 400); });
    auto reader =
        std::make_shared<pf::ZBarReaderView>(std::make_shared<pf::ZBarImageScanner>(), camera);
    reader->setFrame(CGRect{CGPoint{0, 0}, CGSize{400, 400}});
    auto delegate = std::make_shared<Delegate>();
    reader->readerDelegate = delegate;
    // Crop (y/H, x/W, h/H, w/W) over the top-left quarter: the code is not in it.
    reader->setScanCrop(CGRect{CGPoint{0, 0}, CGSize{0.4, 0.4}});
    reader->readNextPicture();
    EXPECT_TRUE(delegate->texts.empty());
    EXPECT_TRUE(reader->image());
    // x 80..240, y 180..340 in the rotated form.
    reader->setScanCrop(CGRect{CGPoint{0.45, 0.2}, CGSize{0.4, 0.4}});
    reader->readNextPicture();
    ASSERT_EQ(delegate->texts.size(), 1u);
    EXPECT_EQ(delegate->texts[0], "frame");
}

}  // namespace
