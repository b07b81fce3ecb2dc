// The bridge picture (type 32768): a backdrop, an arched bridge with seven posts, emblems and
// hanging ornaments, its faint upside-down reflection, and grids of birds, feathers and
// flowers. Fixed content.
#include <cstdlib>
#include <numbers>

#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXImageDraw.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/games/pictures/TDXPictureDrawer.h"

namespace {

// Column centres shared by posts, emblems, ornaments, birds and flowers.
double columnX(int i) {
    return 46.25 + 51.25 * i;
}

// The bridge rises toward the middle column.
int riseSquared(int i) {
    int k = std::abs(i - 3);
    return k * k;
}

struct Curve {
    pf::CGPoint end, c1, c2;
};

pf::UIBezierPath curvedOutline(pf::CGPoint start, std::initializer_list<Curve> curves) {
    pf::UIBezierPath path;
    path.moveToPoint(start);
    for (const Curve& c : curves) path.addCurveToPoint(c.end, c.c1, c.c2);
    path.closePath();
    return path;
}

const char* const kEmblems[] = {
    "ic_yuzhang_shell_s",  "ic_yuzhang_starfish_s", "ic_yuzhang_sun_s",  "ic_yuzhang_fishemperor_s",
    "ic_yuzhang_galaxy_s", "ic_yuzhang_moon_s",     "ic_yuzhang_star_s",
};

}  // namespace

TDXPictureImage TDXPictureDrawer::drawBaiqiaoDiagram() const {
    pf::UIGraphicsImageContextScope canvas({400, 600}, false, 0);
    pf::CGContext& ctx = canvas.context();

    if (auto bg = pf::UIImage::imageNamed("ic_picture_yuqiao_bg"))
        bg->drawInRect(ctx, {0, 50, 400, 550});
    if (Image bridge = drawBridge(false)) bridge->drawInRect(ctx, {0, 180, 400, 200});
    if (Image reflection = drawBridge(true)) reflection->drawInRect(ctx, {0, 400, 400, 200});

    auto bird = pf::UIImage::imageNamed("ic_picture_yuqiao_bird");
    auto feather = pf::UIImage::imageNamed("ic_picture_yuqiao_feather");
    auto flower = pf::UIImage::imageNamed("ic_picture_yuqiao_flower");
    for (int i = 0; i < 7; ++i) {
        for (int j = 0; j < 8; ++j) {
            const auto& upper = (j == 1 || j == 4 || j == 7) ? bird : feather;
            if (upper) upper->drawInRect(ctx, {columnX(i) - 16.5, 21.0 * j, 33, 20});
            if (flower)
                flower->drawInRect(
                    ctx, {columnX(i) - 13.5, 300 + 28.5 * j + 5 * riseSquared(i), 27, 13.5});
        }
    }
    return canvas.image();
}

TDXPictureImage TDXPictureDrawer::drawBridge(bool reflection) const {
    const auto& theme = TDXThemeConfig::sharedInstance();
    const pf::UIColor deck = colorWithARGBString("#ff7573");
    const pf::UIColor body = colorWithARGBString("#627583");
    Image image;
    {
        pf::UIGraphicsImageContextScope canvas({400, 200}, false, 0);
        pf::CGContext& ctx = canvas.context();

        ctx.setFillColor(deck);
        for (int i = 0; i < 7; ++i) {
            pf::UIBezierPath::bezierPathWithRoundedRect(
                {columnX(i) - 5, 0.4 * riseSquared(i), 10, 30},
                pf::UIRectCornerTopLeft | pf::UIRectCornerTopRight, {5, 5})
                .fill(ctx);
        }

        ctx.setFillColor(deck);
        curvedOutline({376.78, 19.39},
                      {
                          {{446.52, 32.5}, {436.23, 22.96}, {459.48, 27.88}},
                          {{376.78, 24.39}, {438.2, 29.53}, {414.96, 26.68}},
                          {{179.47, 20.05}, {322.74, 21.15}, {250.11, 19.7}},
                          {{23.22, 24.39}, {122.49, 20.33}, {66.81, 21.78}},
                          {{-46.52, 32.5}, {-14.96, 26.68}, {-38.2, 29.53}},
                          {{23.22, 19.39}, {-59.48, 27.88}, {-36.23, 22.96}},
                          {{158.08, 15.21}, {61.34, 17.11}, {108.69, 15.71}},
                          {{376.78, 19.39}, {235.2, 14.43}, {317.26, 15.82}},
                      })
            .fill(ctx);
        pf::UIBezierPath::bezierPathWithOvalInRect({-50, 27, 500, 20}).fill(ctx);

        ctx.setFillColor(body);
        curvedOutline({270.37, 30.32},
                      {
                          {{341.42, 31.46}, {296.28, 30.56}, {320.58, 30.94}},
                          {{400, 35}, {380.47, 32.44}, {400, 33.72}},
                          {{400, 200.29}, {400, 35}, {400, 172.86}},
                          {{200, 93}, {357, 135.62}, {283.48, 93}},
                          {{135.2, 101.85}, {177.55, 93}, {155.82, 96.08}},
                          {{0, 200.29}, {79.18, 117.52}, {31.43, 153.01}},
                          {{0, 35}, {0, 172.86}, {0, 35}},
                          {{58.58, 31.46}, {0, 33.72}, {19.53, 32.44}},
                          {{270.37, 30.32}, {115.84, 30.03}, {199.19, 29.65}},
                      })
            .fill(ctx);

        auto arch = pf::UIBezierPath::bezierPathWithOvalInRect({-40, 91, 480, 480});
        ctx.setStrokeColor(theme.color_ffffff());
        arch.lineWidth = 0.5;
        arch.stroke(ctx);

        std::vector<std::shared_ptr<pf::UIImage>> emblems;
        for (const char* name : kEmblems) emblems.push_back(pf::UIImage::imageNamed(name));

        if (!reflection) {
            for (int i = 0; i < 7; ++i) {
                if (emblems[i]) {
                    if (auto tinted =
                            TDXImageDraw::imageWithTintColor(*emblems[i], theme.color_Btn_Orange()))
                        tinted->drawInRect(ctx, {columnX(i) - 5, 0.4 * riseSquared(i) + 2, 10, 10});
                }
                if (Image oval = bradgeOval())
                    oval->drawInRect(ctx, {columnX(i) - 20, 43.0 + 4 * riseSquared(i), 40, 40});
            }
        }
        image = canvas.image();
    }
    if (reflection && image) {
        Image turned = imageWithImage(image, std::numbers::pi);
        if (turned)
            image = TDXImageDraw::imageWithTintColor(*turned, colorWithARGBString("#627583", 0.1));
    }
    return image;
}

TDXPictureImage TDXPictureDrawer::bradgeOval() const {
    Image image;
    {
        pf::UIGraphicsImageContextScope canvas({40, 40}, false, 0);
        pf::CGContext& ctx = canvas.context();

        auto half = [&](const char* colour, bool clockwise) {
            pf::UIColor c = colorWithARGBString(colour);
            ctx.setFillColor(c);
            ctx.setStrokeColor(c);
            auto path = pf::UIBezierPath::bezierPathWithArcCenter({20, 20}, 20, 0,
                                                                  -std::numbers::pi, clockwise);
            path.closePath();
            path.fill(ctx);
        };
        half("#5B151C", false);  // the upper half
        half("#E55151", true);   // the lower half
        pf::UIColor face = colorWithARGBString("#FF7573");
        ctx.setFillColor(face);
        ctx.setStrokeColor(face);
        pf::UIBezierPath::bezierPathWithOvalInRect({0, 1, 40, 38}).fill(ctx);
        image = canvas.image();
    }
    return imageWithImage(image, -std::numbers::pi / 18);
}
