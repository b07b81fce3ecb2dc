// The diamond picture: a navy fish of a head and three bands, its 101 slots each showing a
// diamond or a grey dot at random, and a count circle below it.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/games/pictures/TDXPictureDrawer.h"

namespace {

constexpr pf::CGSize kCanvas{414, 768};
constexpr int kSlots = 101;

// Top-left corners: slot 0 (30 x 30) in the head, then the 18 x 18 slots on the head's ring,
// the three bands and the tail, row by row.
constexpr pf::CGPoint kSlotCorners[kSlots] = {
    {192, 144},
    // ring around slot 0
    {198, 114},
    {180, 125},
    {165, 140},
    {154, 158},
    {169, 172},
    {188, 181},
    {209, 180},
    {227, 172},
    {242, 158},
    {232, 140},
    {216, 125},
    // first band
    {120, 199},
    {139, 216},
    {160, 227},
    {183, 235},
    {210, 236},
    {235, 229},
    {257, 216},
    {276, 199},
    {117, 220},
    {139, 238},
    {165, 250},
    {197, 255},
    {229, 250},
    {256, 238},
    {278, 220},
    // second band
    {75, 251},
    {93, 269},
    {114, 286},
    {140, 299},
    {169, 308},
    {198, 311},
    {227, 308},
    {253, 299},
    {278, 287},
    {301, 270},
    {320, 251},
    {72, 272},
    {92, 290},
    {118, 308},
    {148, 322},
    {181, 329},
    {215, 329},
    {247, 322},
    {274, 309},
    {301, 293},
    {323, 272},
    // third band, upper row
    {31, 303},
    {48, 320},
    {67, 336},
    {88, 350},
    {111, 363},
    {134.88, 372.1},
    {159.75, 380.18},
    {187.43, 383.97},
    {213.43, 383.19},
    {237.43, 378.8},
    {262.96, 373.18},
    {285.61, 362.41},
    {307.4, 350.27},
    {329.14, 335.48},
    {348.36, 318.76},
    {364.17, 304.12},
    // third band, lower row
    {28.23, 324.23},
    {46.34, 341.8},
    {67.17, 358.89},
    {90.38, 373.67},
    {115.56, 385.71},
    {142, 394.9},
    {172.39, 400.81},
    {203.05, 402.99},
    {231.7, 400.47},
    {257.45, 394.21},
    {284.88, 385.16},
    {307.14, 373.47},
    {330.8, 359.99},
    {352.24, 342.51},
    {368.86, 325.44},
    // tail
    {159.02, 433.08},
    {185.56, 426.2},
    {213.81, 426.71},
    {238.73, 433.27},
    {132.01, 462.59},
    {151.25, 453.42},
    {176.11, 447.11},
    {199.9, 444.29},
    {221.95, 447.14},
    {246.16, 452.44},
    {265.08, 461.75},
    {99.84, 504.8},
    {118.08, 491.29},
    {138.99, 482.5},
    {160.43, 473.99},
    {180.78, 469.72},
    {201.3, 468.45},
    {221.73, 469.88},
    {241.35, 473.97},
    {260.26, 481.71},
    {279.43, 491.7},
    {296.04, 505.53},
};

// The bands' outlines, on the canvas, from each band's start point round to it again; each
// point after the first ends one curve.
const std::vector<pf::CGPoint> kFirstBand = {
    {300.79, 231.08}, {305.93, 196}, {207, 230.1}, {107.9, 196},
    {113.21, 231.08}, {148, 266},    {207, 276.3}, {266, 266},
};
const std::vector<pf::CGPoint> kSecondBand = {
    {338.67, 246.59}, {207, 304.8}, {75.33, 246.59}, {59.94, 262},
    {75, 294},        {207, 350.9}, {339, 294},      {356.03, 262},
};
const std::vector<pf::CGPoint> kThirdBand = {
    {388.81, 338.28}, {394, 296.87}, {350, 325},  {300, 355},      {254, 372},   {207, 379.4},
    {160, 372},       {114, 355},    {64, 325},   {16.98, 296.87}, {24, 345},    {75, 385},
    {125, 410},       {130, 440},    {88, 537.5}, {160, 505},      {207, 499.9}, {254, 505},
    {326, 537.5},     {284, 440},    {289, 410},  {339, 385},      {370, 362},
};

// The fish is drawn on a canvas turned a quarter: local (u, v) lands at (394 - v, 110 + u).
pf::CGPoint local(pf::CGPoint canvas) {
    return pf::CGPoint{canvas.y - 110, 394 - canvas.x};
}

// A closed, smooth outline through the points: one cubic curve from each point to the next,
// the last one back to the first.
void addBand(pf::UIBezierPath& path, const std::vector<pf::CGPoint>& canvasPoints) {
    std::vector<pf::CGPoint> p;
    for (const auto& c : canvasPoints) p.push_back(local(c));
    const size_t n = p.size();
    path.moveToPoint(p[0]);
    for (size_t i = 0; i < n; ++i) {
        const pf::CGPoint &a = p[(i + n - 1) % n], &b = p[i], &c = p[(i + 1) % n],
                          &d = p[(i + 2) % n];
        pf::CGPoint c1{b.x + (c.x - a.x) / 6, b.y + (c.y - a.y) / 6};
        pf::CGPoint c2{c.x - (d.x - b.x) / 6, c.y - (d.y - b.y) / 6};
        path.addCurveToPoint(c, c1, c2);
    }
    path.closePath();
}

pf::UIBezierPath emblem() {
    pf::UIBezierPath path;
    path.moveToPoint(pf::CGPoint{58.21, 129.38});
    path.addCurveToPoint(pf::CGPoint{0, 187.82}, pf::CGPoint{35.1, 129.36}, pf::CGPoint{0, 170.7});
    path.addCurveToPoint(pf::CGPoint{58.21, 244.8}, pf::CGPoint{0, 204.95},
                         pf::CGPoint{38.13, 244.8});
    path.addCurveToPoint(pf::CGPoint{91.79, 187.82}, pf::CGPoint{70.39, 244.79},
                         pf::CGPoint{91.79, 215.65});
    path.addCurveToPoint(pf::CGPoint{58.01, 129.38}, pf::CGPoint{91.79, 159.99},
                         pf::CGPoint{69.25, 129.93});
    path.addLineToPoint(pf::CGPoint{58.21, 129.38});
    path.closePath();
    addBand(path, kFirstBand);
    addBand(path, kSecondBand);
    addBand(path, kThirdBand);
    return path;
}

pf::CGSize screenCanvas() {
    return TDXPictureDrawer::isTablet() ? TDXPictureDrawer::kTabletSize
                                        : TDXPictureDrawer::mainScreenSize();
}

}  // namespace

TDXPictureImage TDXPictureDrawer::drawBaiheng() const {
    pf::UIGraphicsImageContextScope canvas(kCanvas, false, 0);
    pf::CGContext& ctx = canvas.context();

    ctx.saveGState();
    ctx.translateCTM(394, 110);
    ctx.rotateCTM(M_PI / 2);
    ctx.setFillColor(colorWithARGBString("#203253"));
    emblem().fill(ctx);
    ctx.restoreGState();

    ctx.setFillColor(colorWithARGBString("#245e83"));
    pf::UIBezierPath::bezierPathWithOvalInRect(pf::CGRect{182, 590, 50, 50}).fill(ctx);

    auto diamond = imageWithFileName("ic_picture_baiheng_diamond");
    int32_t diamonds = 0, bonus = 0;
    for (int i = 0; i < kSlots; ++i) {
        const double side = i == 0 ? 30 : 18;
        const pf::CGRect slot{kSlotCorners[i].x, kSlotCorners[i].y, side, side};
        if (random() & 1) {
            if (diamond) diamond->drawInRect(ctx, slot);
            (i == 0 ? bonus : diamonds) += 1;
        } else {
            ctx.setFillColor(pf::UIColor::darkGrayColor());
            pf::UIBezierPath::bezierPathWithOvalInRect(slot).fill(ctx);
        }
    }

    auto& theme = TDXThemeConfig::sharedInstance();
    pf::TextAttributes text;
    text.foregroundColor = theme.color_ffffff();
    text.paragraphStyle = pf::NSParagraphStyle{pf::NSTextAlignment::Center};
    text.font = theme.font_13();
    ctx.drawText(pf::NSAttributedString(std::to_string(diamonds), text),
                 pf::CGRect{182, 605, 50, 50});
    text.font = theme.font_10();
    ctx.drawText(pf::NSAttributedString("+" + std::to_string(bonus), text),
                 pf::CGRect{182, 620, 50, 50});
    return canvas.image();
}

TDXPictureImage TDXPictureDrawer::drawBaihengDiagram() const {
    const pf::CGSize size = screenCanvas();
    pf::UIGraphicsImageContextScope canvas(size, false, 0);
    auto picture = drawBaiheng();
    if (picture) {
        pf::CGRect frame;
        if (isSmallScreen()) {
            frame = getFrameWithImageSize(picture->size());
            frame.origin.y += 20;
        } else {
            // Stretched to the canvas and moved down, so its last 20 points fall off the bottom.
            const pf::CGSize again = screenCanvas();
            frame = pf::CGRect{0, 20, again.width, again.height};
        }
        picture->drawInRect(canvas.context(), frame);
    }
    return canvas.image();
}

TDXPictureImage TDXPictureDrawer::drawEightangle(pf::CGSize size) const {
    if (size.width <= 0 || size.height <= 0) return nullptr;
    pf::UIGraphicsImageContextScope canvas(size, false, 0);
    const double r = size.width * 0.5;
    pf::UIBezierPath path;
    path.moveToPoint(pf::CGPoint{r, 0});
    for (int k = 1; k <= 7; ++k) {
        const double theta = k * M_PI / 4 - M_PI / 2;
        path.addLineToPoint(pf::CGPoint{r * (1 + std::cos(theta)), r * (1 + std::sin(theta))});
    }
    path.closePath();
    canvas.context().setFillColor(TDXThemeConfig::sharedInstance().color_Btn_Red());
    path.fill(canvas.context());
    return canvas.image();
}
