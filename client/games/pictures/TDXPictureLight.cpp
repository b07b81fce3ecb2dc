// The light picture: a seated figure before a halo, ringed by seven rows of lamps lit red or
// green at random, redder towards the inside.
#include <cmath>

#include "client/foundation/TDXImageName.h"
#include "client/games/pictures/TDXPictureDrawer.h"

namespace {

constexpr pf::CGSize kCanvas{375, 667};
constexpr double kCentreX = 187.5, kCentreY = 333.5;
constexpr int kRows = 7;

struct LampRow {
    double width;  // the height is two thirds of it
    double radius;
    double firstDegrees;
    int lamps;
};

// Widths grow by 4 a row, each row stands half a lamp and 4 points beyond the last, and every
// row leaves the bottom sector free for the figure.
constexpr LampRow kLampRows[kRows] = {
    {14, 50, 126, 13},  {18, 61, 136.5, 14},  {22, 74, 126, 13},  {26, 89, 136.5, 14},
    {30, 106, 126, 13}, {34, 125, 115.5, 12}, {38, 146, 105, 11},
};

}  // namespace

TDXPictureImage TDXPictureDrawer::drawBaiyuan() const {
    pf::UIGraphicsImageContextScope canvas(kCanvas, false, 0);
    pf::CGContext& ctx = canvas.context();
    auto halo = imageWithFileName("ic_picture_baiyuan_foguang");
    auto figure = imageWithFileName("ic_picture_baiyuan_fo");
    auto red = imageWithFileName("ic_picture_baiyuan_red");
    auto green = imageWithFileName("ic_picture_baiyuan_green");

    if (halo) halo->drawInRect(ctx, pf::CGRect{65.5, 211.5, 244, 244});
    const pf::CGRect figureRect{111, 299, 153, 226};
    ctx.saveGState();
    ctx.clipToPath(pf::UIBezierPath::bezierPathWithRect(figureRect));
    if (figure)
        figure->drawInRect(ctx, pf::CGRect{std::floor(figureRect.origin.x + 0.5),
                                           std::floor(figureRect.origin.y + 0.5), 153, 226});
    ctx.restoreGState();

    for (int i = 0; i < kRows; ++i) {
        const LampRow& row = kLampRows[i];
        const pf::CGRect lamp{kCentreX - row.width / 2, kCentreY - row.radius - row.width / 3,
                              row.width, 2 * row.width / 3};
        for (int j = 0; j < row.lamps; ++j) {
            const double theta = (row.firstDegrees - 21.0 * j) * M_PI / 180;
            rotateCanvas(kCanvas, theta);
            const uint32_t r = random() & 7;
            const auto& image = static_cast<uint32_t>(i) < r ? red : green;
            if (image) image->drawInRect(ctx, lamp);
            rotateCanvas(kCanvas, 2 * M_PI - theta);
        }
    }
    return canvas.image();
}
