// The words picture: the letters A to Z on turned tiles between wooden strips, each tile with a
// random picture, letter colour and row of dots, under a header that counts the words.
#include <cmath>
#include <string>
#include <vector>

#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXImageName.h"
#include "client/games/pictures/TDXPictureDrawer.h"

namespace {

constexpr pf::CGSize kCanvas{375, 667};
constexpr pf::CGSize kTile{43, 53};
constexpr int kLetters = 26;
constexpr int kDots = 7;

constexpr pf::CGPoint kLetterSpots[kLetters] = {
    {50, 81},   {123, 81},  {196, 81},  {290, 122}, {77, 162},  {141, 162}, {233, 212},
    {286, 212}, {37, 244},  {123, 281}, {184, 281}, {242, 281}, {40, 348},  {90, 348},
    {141, 348}, {280, 367}, {65, 417},  {113, 417}, {206, 417}, {195, 483}, {250, 483},
    {300, 483}, {37, 527},  {122, 553}, {175, 553}, {223, 553},
};

// The thirteen strips, each 7 high: x, y, width.
constexpr double kStrips[][3] = {
    {27, 117, 231},  {267, 158, 84}, {63, 198, 141},  {218, 248, 118}, {24, 280, 71},
    {104, 317, 193}, {31, 384, 158}, {260, 403, 80},  {63, 453, 93},   {200, 453, 53},
    {183, 519, 169}, {31, 563, 53},  {107, 592, 169},
};

constexpr const char* kTilePictures[] = {"ic_picture_baiyang_battle", "ic_picture_baiyang_honey",
                                         "ic_picture_baiyang_bear", "ic_picture_baiyang_waterH",
                                         "ic_picture_baiyang_wine"};
constexpr const char* kLetterColors[] = {"#f9db00", "#ff7a40", "#fc5b5b"};

pf::TextAttributes centred(const pf::UIFont& font, const pf::UIColor& color) {
    pf::TextAttributes a;
    a.font = font;
    a.foregroundColor = color;
    a.paragraphStyle = pf::NSParagraphStyle{pf::NSTextAlignment::Center};
    return a;
}

}  // namespace

TDXPictureImage TDXPictureDrawer::drawBaiyang() const {
    pf::UIGraphicsImageContextScope canvas(kCanvas, false, 0);
    pf::CGContext& ctx = canvas.context();
    std::vector<TDXPictureImage> pictures;
    for (const char* name : kTilePictures) pictures.push_back(imageWithFileName(name));
    std::vector<pf::UIColor> colors;
    for (const char* hex : kLetterColors) colors.push_back(colorWithARGBString(hex));

    TDXPlacedImages decorations;
    decorations.push_back(
        placedImage(pf::CGRect{0, 642, 375, 25}, imageWithFileName("ic_picture_baiyang_bottom")));
    decorations.push_back(
        placedImage(pf::CGRect{250, 22, 99, 38}, imageWithFileName("ic_picture_baiyang_book")));
    decorations.push_back(
        placedImage(pf::CGRect{259, 31, 19, 20}, imageWithFileName("ic_picture_baiyang_fish")));
    auto strip = imageWithFileName("ic_picture_baiyang_bolh");
    for (const auto& s : kStrips)
        decorations.push_back(placedImage(pf::CGRect{s[0], s[1], s[2], 7}, strip));

    for (int i = 0; i < kLetters; ++i) {
        const auto& picture = pictures[random() % pictures.size()];
        const std::string letter(1, static_cast<char>('A' + i));
        const auto& color = colors[random() % colors.size()];
        if (auto tile = wordDataWithImage(picture, letter, color))
            tile->drawInRect(
                ctx, pf::CGRect{kLetterSpots[i].x, kLetterSpots[i].y, kTile.width, kTile.height});
    }
    drawPlacedImages(ctx, decorations, true);

    const struct {
        const char* text;
        pf::TextAttributes attributes;
        pf::CGRect box;
    } header[] = {
        {"2016",
         centred(pf::UIFont::boldSystemFontOfSize(16), colorWithARGBString("#ff7a40")),
         {294, 25, 49, 22}},
        {"总单词数",
         centred(pf::UIFont::boldSystemFontOfSize(9), colorWithARGBString("#ff9700")),
         {294, 44, 49, 13}},
    };
    for (const auto& h : header)
        drawLabelInBox(ctx, h.text, h.attributes, h.box, labelHeight(h.text, h.attributes, 49));
    return canvas.image();
}

TDXPictureImage TDXPictureDrawer::wordDataWithImage(const Image& image, const std::string& word,
                                                    const pf::UIColor& color) const {
    pf::UIGraphicsImageContextScope canvas(kTile, false, 0);
    pf::CGContext& ctx = canvas.context();
    // Turned about the middle of the square part of the tile; the dots below stay upright.
    const pf::CGSize square{43, 43};
    rotateCanvas(square, M_PI / 6);
    if (image) image->drawInRect(ctx, pf::CGRect{10, 0, 26, 40});
    ctx.drawText(pf::NSAttributedString(word, centred(pf::UIFont::boldSystemFontOfSize(22), color)),
                 pf::CGRect{10, 15, 26, 40});
    rotateCanvas(square, -M_PI / 6);

    const auto digits = int2Binary(static_cast<int32_t>(random() & 0xFF), kDots);
    for (int i = 0; i < kDots; ++i) {
        ctx.setFillColor(digits[i] == 1 ? pf::UIColor::redColor() : pf::UIColor::whiteColor());
        pf::UIBezierPath::bezierPathWithOvalInRect(pf::CGRect{6.0 * i, 48, 5, 5}).fill(ctx);
    }
    return canvas.image();
}
