// The China road picture (type 8192): a fixed round trip across China, drawn on a 375 x 667
// design canvas and fitted to the screen; and the road diagram (seven square rings of stops and
// two round buttons), which no picture type reaches.
#include <cmath>
#include <numbers>
#include <string>

#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXImageDraw.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/games/pictures/TDXPictureDrawer.h"
#include "platform/graphics/font.h"

namespace {

#include "client/games/pictures/TDXChinaRoadOutline.inc"

constexpr pf::CGPoint kSolidRoad[] = {
    {263.5, 415.5},   {243, 424.38},   {227.18, 432.9},  {217.15, 454.18},
    {202.77, 430.46}, {183, 422.01},   {162.39, 425.15}, {162.99, 398.49},
    {135.12, 382.51}, {107.91, 387.2}, {81.24, 380.95},  {59.75, 366.68},
    {50.52, 342.21},  {30.74, 318.24}, {48.24, 303.52},  {67.48, 291.54},
};

constexpr pf::CGPoint kDashedRoad[] = {
    {67.5, 291.5},    {78.95, 271.42},  {92.18, 251.98},  {108.51, 266.86}, {127.38, 282.66},
    {148.41, 293.93}, {168.37, 305.09}, {193.42, 304.42}, {214.2, 300.6},   {236.22, 288.31},
    {252.85, 275.65}, {270.7, 264.25},  {258.24, 233.39}, {280.14, 196.59}, {303.18, 211.16},
    {312.04, 233.5},  {331.49, 253.96}, {321.09, 274.26}, {295.06, 299.08}, {264.19, 301.86},
    {250.29, 330.69}, {263.32, 354.27}, {273.39, 384.97}, {280.36, 415.95}, {262.68, 415.84},
};

// Top-left corners of the stop markers.
constexpr pf::CGPoint kGreenStops[] = {
    {239.02, 420.29}, {222.93, 429.33}, {212.63, 449.61}, {198.32, 426.05}, {178.2, 416.87},
    {158.26, 419.72}, {158.78, 393.88}, {131.06, 377.68}, {102.28, 382.7},  {75.43, 375.98},
    {56.02, 361.76},  {46.95, 337.57},  {25.33, 313.79},  {43.71, 297.98},  {62.39, 286.6},
};

constexpr pf::CGPoint kOrangeStops[] = {
    {72.93, 266.21},  {87.01, 246.38},  {102.6, 261.33},  {121.58, 277.7},  {142.68, 289.01},
    {162.48, 298.62}, {187.48, 298.6},  {209.72, 295.2},  {229.81, 282.69}, {247.92, 270.66},
    {265.05, 258.93}, {252.03, 228.51}, {275.29, 192.07}, {296.07, 205.46}, {306.41, 229.28},
    {326.12, 249.06}, {314.72, 268.32}, {289.71, 292.46}, {258.78, 295.96}, {244.62, 324.53},
    {256.15, 349.21}, {266.41, 379.88}, {274.33, 411.7},
};

template <size_t N>
void addPolygon(pf::UIBezierPath& path, const pf::CGPoint (&points)[N]) {
    path.moveToPoint(points[0]);
    for (size_t i = 1; i < N; ++i) path.addLineToPoint(points[i]);
    path.closePath();
}

template <size_t N>
pf::UIBezierPath polyline(const pf::CGPoint (&points)[N]) {
    pf::UIBezierPath path;
    path.moveToPoint(points[0]);
    for (size_t i = 1; i < N; ++i) path.addLineToPoint(points[i]);
    return path;
}

// The road's geometry for a canvas width: the step between rings.
double roadStep(double width) {
    return (width - 8) / 14;
}

}  // namespace

TDXPictureImage TDXPictureDrawer::drawBailuChina() const {
    pf::UIGraphicsImageContextScope canvas({375, 667}, false, 0);
    pf::CGContext& ctx = canvas.context();

    auto orange = TDXImageDraw::imageWithColor(TDXThemeConfig::sharedInstance().color_ff9800(),
                                               pf::CGRect(0, 0, 12, 12));

    pf::UIBezierPath outline;
    addPolygon(outline, kChinaRoadSouthIsland);
    addPolygon(outline, kChinaRoadMainland);
    addPolygon(outline, kChinaRoadEastIsland);
    ctx.setFillColor(colorWithARGBString("#c5edf4"));
    outline.fill(ctx);

    pf::UIBezierPath solid = polyline(kSolidRoad);
    ctx.setStrokeColor(pf::UIColor::greenColor());
    solid.lineWidth = 1;
    solid.stroke(ctx);

    pf::UIBezierPath dashed = polyline(kDashedRoad);
    ctx.setStrokeColor(pf::UIColor::greenColor());
    dashed.lineWidth = 1;
    dashed.setLineDash({2, 2}, 0);
    dashed.stroke(ctx);

    for (pf::CGPoint p : kGreenStops) {
        ctx.setFillColor(pf::UIColor::greenColor());
        pf::UIBezierPath::bezierPathWithOvalInRect(pf::CGRect(p.x, p.y, 8, 8)).fill(ctx);
    }

    for (pf::CGPoint p : kOrangeStops) {
        ctx.saveGState();
        ctx.clipToPath(pf::UIBezierPath::bezierPathWithOvalInRect(pf::CGRect(p.x, p.y, 12, 12)));
        if (orange) {
            pf::CGSize size = orange->size();
            orange->drawInRect(ctx, pf::CGRect(std::floor(p.x + 0.5), std::floor(p.y + 0.5),
                                               size.width, size.height));
        }
        ctx.restoreGState();
    }

    ctx.setFillColor(pf::UIColor::redColor());
    pf::UIBezierPath::bezierPathWithOvalInRect(pf::CGRect(259, 413, 7, 7)).fill(ctx);

    // Fitted while the design canvas is still open: the fitting stacks its own above it.
    return drawFullScreenPictureWithImage(canvas.image());
}

TDXPictureImage TDXPictureDrawer::drawFullScreenPictureWithImage(const Image& image) const {
    if (!image) return nullptr;
    pf::CGSize area = isTablet() ? kTabletSize : mainScreenSize();
    pf::UIGraphicsImageContextScope canvas(area, false, 0);
    image->drawInRect(canvas.context(), getFrameWithImageSize(image->size()));
    return canvas.image();
}

TDXPictureImage TDXPictureDrawer::drawRoadDiagram() const {
    const bool small = isSmallScreen();
    const double w = small ? 445 : 375;
    const double centreX = small ? 225.5 : 187.5;
    const double side = w - 40;
    const double gap = (w - 140) / 3;
    const double top = 314 + side / 2 + 60;

    Image road = drawRoad({side, side});
    Image cities = drawButtonImageWithTitle("经历\n城市", {70, 70});
    Image miles = drawButtonImageWithTitle("虚拟\n里程", {70, 70});

    pf::UIGraphicsImageContextScope canvas({w, 667}, false, 0);
    pf::CGContext& ctx = canvas.context();
    if (road) road->drawAtPoint(ctx, {centreX - side / 2, 314 - side / 2});
    if (cities) cities->drawAtPoint(ctx, {gap, top});
    if (miles) miles->drawAtPoint(ctx, {2 * gap + 70, top});
    return canvas.image();
}

TDXPictureImage TDXPictureDrawer::drawRoad(pf::CGSize size) const {
    const double w = size.width, h = size.height;
    const double step = roadStep(w);
    pf::UIGraphicsImageContextScope canvas(size, false, 0);
    pf::CGContext& ctx = canvas.context();
    const pf::UIColor grey = TDXThemeConfig::sharedInstance().color_Separate();
    ctx.setFillColor(grey);
    ctx.setStrokeColor(grey);
    for (int i = 1; i <= 7; ++i) {
        ctx.addRect(pf::CGRect(w / 2 - i * step, h / 2 - i * step, 2 * i * step, 2 * i * step));
        ctx.setLineWidth(2);
        ctx.strokePath();
        for (int sideIndex = 0; sideIndex < 4; ++sideIndex) {
            if (sideIndex > 0) rotateCanvas(size, -std::numbers::pi / 2);
            for (int k = 0; k < i; ++k) {
                pf::UIBezierPath::bezierPathWithArcCenter(
                    {w / 2 - i * step + k * 2 * step, h / 2 - i * step}, 4, 0, 2 * std::numbers::pi,
                    true)
                    .fill(ctx);
            }
        }
        rotateCanvas(size, -std::numbers::pi / 2);
    }
    return canvas.image();
}

TDXPictureImage TDXPictureDrawer::drawButtonImageWithTitle(const std::string& title,
                                                           pf::CGSize buttonSize) const {
    const double w = buttonSize.width, h = buttonSize.height;
    const pf::CGPoint centre{w / 2, h / 2};
    const double r = std::min(w, h) / 2 - 2;
    const auto& theme = TDXThemeConfig::sharedInstance();
    pf::UIGraphicsImageContextScope canvas(buttonSize, false, 0);
    pf::CGContext& ctx = canvas.context();

    auto outer =
        pf::UIBezierPath::bezierPathWithArcCenter(centre, r, 0, 2 * std::numbers::pi, false);
    outer.lineWidth = 4;
    ctx.setStrokeColor(pf::UIColor::whiteColor());
    ctx.setFillColor(theme.color_77c8f0());
    outer.stroke(ctx);
    outer.fill(ctx);

    ctx.setFillColor(pf::UIColor::whiteColor());
    pf::UIBezierPath::bezierPathWithArcCenter(centre, r - 4, 0, 2 * std::numbers::pi, false)
        .fill(ctx);

    // Drawn from a fixed point, unmeasured; both lines of a title are equally wide, so
    // centring them against each other changes nothing.
    ctx.drawText(title, theme.font_Title(), theme.color_77c8f0(), {w / 2 - 15, h / 2 - 20});
    return canvas.image();
}
