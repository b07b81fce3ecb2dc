// The continents picture (type 791): a road across the canvas, the continents and China placed
// on it, and a small golf flag with the number "10" on China. Fixed content.
#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/games/pictures/TDXPictureDrawer.h"

namespace {

struct Place {
    const char* image;
    pf::CGRect rect;
};

// In drawing order: later places lie over earlier ones.
const Place kPlaces[] = {
    {"ic_picture_baigao_road", {0, 67, 375, 550}},
    {"ic_picture_baigao_china", {46, 450, 120, 90}},
    {"ic_picture_baigao_nanmei", {46, 295, 80, 110}},
    {"ic_picture_baigao_beimei", {47, 115, 110, 130}},
    {"ic_picture_baigao_ouzhou", {190, 85, 88, 77}},
    {"ic_picture_baigao_yazhou", {270, 240, 100, 110}},
    {"ic_picture_baigao_feizhou", {190, 350, 114, 123}},
    {"ic_picture_baigao_aozhou", {235, 525, 120, 100}},
};

}  // namespace

TDXPictureImage TDXPictureDrawer::drawBaigao() const {
    pf::UIGraphicsImageContextScope canvas({375, 667}, false, 0);
    pf::CGContext& ctx = canvas.context();

    TDXPlacedImages places;
    for (const Place& place : kPlaces)
        places.push_back(placedImage(place.rect, pf::UIImage::imageNamed(place.image)));
    for (const auto& entry : places) {
        for (const auto& [text, image] : entry) {
            pf::CGRect rect = CGRectFromString(text);
            ctx.saveGState();
            ctx.clipToPath(pf::UIBezierPath::bezierPathWithRect(rect));
            if (image) image->drawInRect(ctx, rect);
            ctx.restoreGState();
        }
    }

    if (Image flag = golfData()) flag->drawInRect(ctx, {35, 450, 50, 50});
    return canvas.image();
}

TDXPictureImage TDXPictureDrawer::golfData() const {
    pf::UIGraphicsImageContextScope canvas({50, 50}, false, 0);
    pf::CGContext& ctx = canvas.context();
    const auto& theme = TDXThemeConfig::sharedInstance();

    const struct {
        pf::UIBezierPath shape;
        pf::UIColor colour;
    } layers[] = {
        {pf::UIBezierPath::bezierPathWithOvalInRect({28.5, 40, 10, 10}), pf::UIColor::blackColor()},
        {pf::UIBezierPath::bezierPathWithOvalInRect({28.5, 41.5, 10, 8.5}),
         pf::UIColor::darkGrayColor()},
        {pf::UIBezierPath::bezierPathWithRect({32, 7, 3, 40}), colorWithARGBString("#dbe6c0")},
        {pf::UIBezierPath::bezierPathWithRect({34, 7, 1, 40}), colorWithARGBString("#d4b272")},
        {pf::UIBezierPath::bezierPathWithRect({2, 7, 30, 20}), pf::UIColor::redColor()},
    };
    for (const auto& layer : layers) {
        ctx.setFillColor(layer.colour);
        layer.shape.fill(ctx);
    }

    pf::TextAttributes number;
    number.font = theme.font_14();
    number.foregroundColor = theme.color_ffffff();
    pf::NSParagraphStyle centred;
    centred.alignment = pf::NSTextAlignment::Center;
    number.paragraphStyle = centred;
    drawString(ctx, "10", number, {2, 6, 30, 16});
    return canvas.image();
}
