// The taste picture: a pixel face of random eyes and mouth over a grid of 8 x 12 cells, one per
// number of the taste record, coloured by the number's low four bits.
#include <cstdio>
#include <string>
#include <vector>

#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/games/pictures/TDXPictureDrawer.h"

namespace {

constexpr double kCanvasHeight = 667;
constexpr int kRows = 8, kColumns = 12;
constexpr size_t kCellsOffset = 16;  // after the record's head, which the picture skips
constexpr pf::CGSize kFace{100, 110};

constexpr const char* kFaceColors[] = {"#d2d556", "#e8578c", "#39ac37", "#d4171b", "#4dbcba"};

// White squares of the face, by type: eyes on the upper half, mouth on the lower.
const std::vector<pf::CGPoint> kEyes[] = {
    {{10, 30}, {20, 40}, {10, 50}, {80, 30}, {70, 40}, {80, 50}},
    {{10, 40}, {20, 30}, {30, 40}, {60, 40}, {70, 30}, {80, 40}},
    {{10, 40}, {20, 40}, {30, 30}, {60, 30}, {70, 40}, {80, 40}},
    {{10, 30},
     {10, 50},
     {20, 40},
     {30, 30},
     {30, 50},
     {60, 50},
     {60, 30},
     {70, 40},
     {80, 50},
     {80, 30}},
    {{10, 30}, {20, 30}, {30, 30}, {20, 40}, {70, 40}, {60, 30}, {70, 30}, {80, 30}},
};
const std::vector<pf::CGPoint> kMouths[] = {
    {{20, 70}, {30, 80}, {40, 70}, {50, 70}, {60, 80}, {70, 70}},
    {{20, 70}, {30, 80}, {40, 80}, {50, 80}, {60, 80}, {70, 70}},
    {{30, 80}, {40, 70}, {50, 70}, {60, 80}},
    {{40, 70}, {50, 70}, {50, 80}, {40, 80}},
    {{30, 70}, {40, 80}, {50, 80}, {60, 70}},
};

// Kinds 4 to 8 each have a face colour; every other kind takes the separator colour.
pf::UIColor cellColor(unsigned kind) {
    static const char* const kByKind[] = {"#4dbcba", "#e8578c", "#39ac37", "#d4171b", "#d2d556"};
    if (kind >= 4 && kind <= 8) return colorWithARGBString(kByKind[kind - 4]);
    return TDXThemeConfig::sharedInstance().color_Separate();
}

void drawHalf(pf::CGContext& ctx, const pf::CGRect& half, unsigned corners, int64_t type,
              const std::vector<pf::CGPoint>* squares) {
    if (type < 0 || type > 4) return;
    ctx.setFillColor(colorWithARGBString(kFaceColors[type]));
    pf::UIBezierPath::bezierPathWithRoundedRect(half, corners, pf::CGSize{3, 3}).fill(ctx);
    ctx.setFillColor(pf::UIColor::whiteColor());
    for (const auto& p : squares[type]) ctx.addRect(pf::CGRect{p.x, p.y, 10, 10});
    ctx.fillPath();
}

}  // namespace

TDXPictureImage TDXPictureDrawer::drawTasteDiagram() const {
    auto bytes = recordWithTag(dataOmen_, TDXOmenTag::Taste);
    if (!bytes) {
        std::fprintf(stderr, "没有数据。。。\n");
        return nullptr;
    }
    // A short record reads its missing cells as 0.
    const TDXOmenRecord record(std::move(*bytes));
    const bool small = isSmallScreen();
    const double width = small ? 445 : 375;
    const double top = small ? 90 : 108;
    const pf::CGPoint facePoint = small ? pf::CGPoint{175.5, 110} : pf::CGPoint{137.5, 128};
    const double cell = (width - 20 - 33) / kColumns;

    pf::UIGraphicsImageContextScope canvas(pf::CGSize{width, kCanvasHeight}, false, 0);
    pf::CGContext& ctx = canvas.context();
    const int64_t eyes = random() % 5;
    const int64_t mouth = random() % 5;
    if (auto face = drawHeaderWithType(eyes, mouth)) face->drawAtPoint(ctx, facePoint);

    auto& theme = TDXThemeConfig::sharedInstance();
    pf::TextAttributes label;
    label.font = theme.font_Title();
    label.foregroundColor = theme.color_Title();
    label.paragraphStyle = pf::NSParagraphStyle{pf::NSTextAlignment::Center};
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            const uint16_t value =
                record.u16(kCellsOffset + 24 * static_cast<size_t>(r) + 2 * static_cast<size_t>(c));
            const pf::CGRect rect{10 + c * (cell + 3), top + 170 + 45.0 * r, cell, 36};
            ctx.setFillColor(cellColor(value & 0xF));
            pf::UIBezierPath::bezierPathWithRoundedRect(rect, 3).fill(ctx);
            ctx.drawText(pf::NSAttributedString(std::to_string(value), label), rect);
        }
    }
    return canvas.image();
}

TDXPictureImage TDXPictureDrawer::drawHeaderWithType(int64_t type, int64_t type2) const {
    pf::UIGraphicsImageContextScope canvas(kFace, false, 0);
    pf::CGContext& ctx = canvas.context();
    drawHalf(ctx, pf::CGRect{0, 0, 100, 60}, pf::UIRectCornerTopLeft | pf::UIRectCornerTopRight,
             type, kEyes);
    drawHalf(ctx, pf::CGRect{0, 60, 100, 50},
             pf::UIRectCornerBottomLeft | pf::UIRectCornerBottomRight, type2, kMouths);
    return canvas.image();
}
