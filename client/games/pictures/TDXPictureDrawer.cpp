#include "client/games/pictures/TDXPictureDrawer.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "client/core/TDXTLV.h"
#include "client/foundation/TDXImageName.h"
#include "platform/ui/UIWindow.h"

TDXPictureImage TDXPictureResult::image(const std::string& key) const {
    auto it = images.find(key);
    return it == images.end() ? nullptr : it->second;
}

std::string NSStringFromCGRect(const pf::CGRect& rect) {
    auto num = [](double v) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.17g", v);
        return std::string(buf);
    };
    return "{{" + num(rect.origin.x) + ", " + num(rect.origin.y) + "}, {" + num(rect.size.width) +
           ", " + num(rect.size.height) + "}}";
}

pf::CGRect CGRectFromString(std::string_view text) {
    // Four numbers in order; braces, commas and blanks between them are skipped.
    double v[4] = {0, 0, 0, 0};
    std::string s(text);
    const char* p = s.c_str();
    for (double& out : v) {
        while (*p && (*p == '{' || *p == '}' || *p == ',' || *p == ' ')) ++p;
        if (!*p) return {};
        char* end = nullptr;
        out = std::strtod(p, &end);
        if (end == p) return {};
        p = end;
    }
    return {v[0], v[1], v[2], v[3]};
}

// ---- The entry

TDXPictureDrawer::TDXPictureDrawer(int32_t picType, TLVPtr dataOmen, TLVPtr dataWuxing,
                                   Surnames surnames) {
    setPictureType(picType);
    setDataOmen(std::move(dataOmen));
    setDataWuxing(std::move(dataWuxing));
    setSurnames(std::move(surnames));
}

TDXPictureResult TDXPictureDrawer::imageWithPictureType(int32_t pictureType, TLVPtr dataOmen,
                                                        TLVPtr dataWuxing, Surnames surname) {
    TDXPictureDrawer drawer(pictureType, std::move(dataOmen), std::move(dataWuxing),
                            std::move(surname));
    TDXPictureResult result;
    auto put = [&](const char* key, Image image) {
        if (image) result.images[key] = std::move(image);
    };
    using namespace TDXPictureType;
    switch (pictureType) {
        case Tidemar:
            put(TDXPictureResult::kMain, drawer.getTidemarImage());
            break;
        case Animals:
            put(TDXPictureResult::kMain, drawer.drawAnimalsDiagram());
            put(TDXPictureResult::kOther, drawer.drawHoroscopeData());
            break;
        case StarAtlas:
            put(TDXPictureResult::kMain, drawer.drawStarAtlasDiagram());
            put(TDXPictureResult::kOther, drawer.drawHoroscopeData());
            break;
        case Tree:
            put(TDXPictureResult::kMain, drawer.drawTreeDiagram());
            break;
        case Surname:
            put(TDXPictureResult::kMain, drawer.drawSurnamePicture());
            break;
        case Baiyuan:
            put(TDXPictureResult::kMain, drawer.drawBaiyuan());
            break;
        case Diagram:
            put(TDXPictureResult::kMain, drawer.drawDiagram());
            put(TDXPictureResult::kOther, drawer.drawSolorTerms());
            break;
        case Baifu:
            result.array = drawer.drawBaifu();
            break;
        case Baifen:
            put(TDXPictureResult::kMain, drawer.drawBaifen());
            break;
        case Baigao:
            put(TDXPictureResult::kMain, drawer.drawBaigao());
            break;
        case Baiyang:
            put(TDXPictureResult::kMain, drawer.drawBaiyang());
            break;
        case Baigong:
            put(TDXPictureResult::kMain, drawer.drawBaigong());
            break;
        case Taste:
            put(TDXPictureResult::kMain, drawer.drawTasteDiagram());
            break;
        case BailuChina:
            put(TDXPictureResult::kMain, drawer.drawBailuChina());
            break;
        case Baiheng:
            put(TDXPictureResult::kMain, drawer.drawBaihengDiagram());
            break;
        case Baiqiao:
            put(TDXPictureResult::kMain, drawer.drawBaiqiaoDiagram());
            break;
        default:
            break;
    }
    return result;
}

// ---- Canvas helpers

void TDXPictureDrawer::rotateCanvasWithPoint(pf::CGPoint point, pf::CGFloat angle) const {
    pf::CGContext* ctx = pf::UIGraphicsGetCurrentContext();
    if (!ctx) return;
    ctx->translateCTM(point.x, point.y);
    ctx->rotateCTM(angle);
    ctx->translateCTM(-point.x, -point.y);
}

void TDXPictureDrawer::rotateCanvas(pf::CGSize size, pf::CGFloat angle) const {
    rotateCanvasWithPoint(pf::CGPoint{size.width * 0.5, size.height * 0.5}, angle);
}

TDXPictureImage TDXPictureDrawer::imageWithImage(const Image& image,
                                                 pf::CGFloat rotateAngle) const {
    if (!image) return nullptr;
    pf::CGSize size = image->size();
    pf::UIGraphicsImageContextScope canvas(size, false, 0);
    rotateCanvas(size, rotateAngle);
    image->drawAtPoint(canvas.context(), pf::CGPoint{0, 0});
    return canvas.image();
}

pf::CGRect TDXPictureDrawer::getFrameWithImageSize(pf::CGSize imageSize) const {
    pf::CGSize area = isTablet() ? kTabletSize : mainScreenSize();
    double rw = imageSize.width / area.width;
    double rh = imageSize.height / area.height;
    double s = rw <= rh ? rh : rw;
    double fw = imageSize.width / s, fh = imageSize.height / s;
    return {(area.width - fw) * 0.5, (area.height - fh) * 0.5, fw, fh};
}

std::vector<int> TDXPictureDrawer::int2Binary(int32_t value, int32_t minLength) const {
    std::vector<int> digits;
    for (int64_t v = value; v >= 1; v /= 2) digits.insert(digits.begin(), static_cast<int>(v % 2));
    if (minLength > 0 && digits.size() < static_cast<size_t>(minLength))
        digits.insert(digits.begin(), static_cast<size_t>(minLength) - digits.size(), 0);
    return digits;
}

// ---- Shared drawing procedures

void TDXPictureDrawer::fillWithImagePattern(pf::CGContext& context, const pf::UIBezierPath& shape,
                                            const pf::CGRect& rect, const Image& image) {
    if (!image) return;
    pf::CGSize size = image->size();
    context.saveGState();
    context.clipToPath(shape);
    context.scaleCTM(1, -1);
    context.drawTiledImage(pf::CGRect{rect.origin.x, -rect.origin.y, size.width, size.height},
                           *image);
    context.restoreGState();
}

void TDXPictureDrawer::drawString(pf::CGContext& context, const std::string& text,
                                  const pf::TextAttributes& attributes, const pf::CGRect& rect) {
    context.saveGState();
    context.clipToRect(rect);
    // Height 0 lays out every line; the clip cuts what runs past the bottom.
    context.drawText(pf::NSAttributedString(text, attributes),
                     pf::CGRect{rect.origin.x, rect.origin.y, rect.size.width, 0});
    context.restoreGState();
}

pf::CGFloat TDXPictureDrawer::labelHeight(const std::string& text,
                                          const pf::TextAttributes& attributes, pf::CGFloat width) {
    return pf::NSAttributedString(text, attributes)
        .boundingRectWithSize(pf::CGSize{width, std::numeric_limits<double>::max()})
        .size.height;
}

void TDXPictureDrawer::drawLabelInBox(pf::CGContext& context, const std::string& text,
                                      const pf::TextAttributes& attributes, const pf::CGRect& box,
                                      pf::CGFloat height, pf::CGFloat width) {
    context.saveGState();
    context.clipToRect(box);
    context.drawText(
        pf::NSAttributedString(text, attributes),
        pf::CGRect{box.origin.x, box.origin.y + (box.size.height - height) * 0.5, width, 0});
    context.restoreGState();
}

std::map<std::string, TDXPictureImage> TDXPictureDrawer::placedImage(const pf::CGRect& rect,
                                                                     const Image& image) {
    std::map<std::string, Image> entry;
    entry[NSStringFromCGRect(rect)] = image;
    return entry;
}

void TDXPictureDrawer::drawPlacedImages(pf::CGContext& context, const TDXPlacedImages& images,
                                        bool tiled) {
    for (const auto& entry : images) {
        for (const auto& [text, image] : entry) {
            if (!image) continue;
            pf::CGRect rect = CGRectFromString(text);
            pf::UIBezierPath clip = pf::UIBezierPath::bezierPathWithRect(rect);
            if (tiled) {
                fillWithImagePattern(context, clip, rect, image);
                continue;
            }
            context.saveGState();
            context.clipToPath(clip);
            image->drawInRect(context, rect);
            context.restoreGState();
        }
    }
}

TDXPictureImage TDXPictureDrawer::imageNamed(const std::string& name) {
    return imageWithFileName(name);
}

// ---- Screen facts

bool TDXPictureDrawer::isTablet() {
    return pf::UIDevice::currentDevice().userInterfaceIdiom() == pf::UIUserInterfaceIdiom::Pad;
}

bool TDXPictureDrawer::isSmallScreen() {
    pf::UIScreenMode mode = pf::UIScreen::mainScreen().currentMode();
    auto is = [&](double w, double h) {
        return std::fabs(mode.size.width - w) < 0.5 && std::fabs(mode.size.height - h) < 0.5;
    };
    return is(320, 480) || is(640, 960);
}

pf::CGSize TDXPictureDrawer::mainScreenSize() {
    return pf::UIScreen::mainScreen().bounds().size;
}

void TDXPictureDrawer::consoleLine(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
}

// ---- Random choices

namespace {

std::atomic<uint32_t (*)()> randomSource{nullptr};

}  // namespace

uint32_t TDXPictureDrawer::random() {
    if (auto source = randomSource.load()) return source();
    return arc4random();
}

void TDXPictureDrawer::setRandomSource(uint32_t (*source)()) {
    randomSource.store(source);
}

// ---- Records

std::optional<std::vector<uint8_t>> TDXPictureDrawer::recordWithTag(const TLVPtr& buffer,
                                                                    uint16_t tag) {
    if (!buffer) return std::nullopt;
    TDXTLV cursor(std::span<const uint8_t>(buffer->data()));
    return cursor.seekData(tag);
}

std::vector<std::vector<uint8_t>> TDXPictureDrawer::recordsWithTag(const TLVPtr& buffer,
                                                                   uint16_t tag) {
    std::vector<std::vector<uint8_t>> out;
    if (!buffer) return out;
    TDXTLV cursor(std::span<const uint8_t>(buffer->data()));
    for (bool found = cursor.seekTag(tag); found; found = cursor.nextTLV()) {
        auto v = cursor.currentValue();
        out.emplace_back(v.begin(), v.end());
    }
    return out;
}
