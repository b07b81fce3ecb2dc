// Draws the drawn pictures' image assets (our own plain artwork: shapes, glyphs and fills) under
// the names the pictures load, as 2x PNGs. Run by hand after changing the artwork:
//   build/test/client/games/pictures/tools/make_picture_assets client/foundation/resources
#include <cmath>
#include <cstdio>
#include <functional>
#include <numbers>
#include <string>

#include "platform/graphics/attributed_string.h"
#include "platform/graphics/bezier_path.h"
#include "platform/graphics/context.h"
#include "platform/graphics/font.h"
#include "platform/graphics/image.h"

namespace {

using pf::CGContext;
using pf::CGPoint;
using pf::CGRect;
using pf::UIBezierPath;
using pf::UIColor;

constexpr double kPi = std::numbers::pi;
std::string outDir;
int written = 0;

UIColor hex(const char* s, double alpha = 1) {
    return UIColor::colorWithHex(s, UIColor::blackColor()).colorWithAlphaComponent(alpha);
}

void save(const std::string& name, double w, double h,
          const std::function<void(CGContext&, double, double)>& draw) {
    pf::UIGraphicsImageContext ic({w, h}, false, 2);
    draw(ic.context(), w, h);
    std::string stem = name;
    if (stem.size() > 4 && stem.compare(stem.size() - 4, 4, ".png") == 0)
        stem.resize(stem.size() - 4);
    if (!ic.image()->writePNG(outDir + "/" + stem + "@2x.png")) {
        std::fprintf(stderr, "cannot write %s\n", stem.c_str());
        std::exit(1);
    }
    ++written;
}

void fillPath(CGContext& c, const UIBezierPath& p, const UIColor& col) {
    c.setFillColor(col);
    p.fill(c);
}
void strokePath(CGContext& c, UIBezierPath p, const UIColor& col, double width) {
    c.setStrokeColor(col);
    p.lineWidth = width;
    p.lineCapStyle = pf::CGLineCap::Round;
    p.lineJoinStyle = pf::CGLineJoin::Round;
    p.stroke(c);
}
void disc(CGContext& c, double cx, double cy, double r, const UIColor& col) {
    fillPath(c, UIBezierPath::bezierPathWithOvalInRect({cx - r, cy - r, 2 * r, 2 * r}), col);
}
void ring(CGContext& c, double cx, double cy, double r, const UIColor& col, double width) {
    strokePath(c, UIBezierPath::bezierPathWithOvalInRect({cx - r, cy - r, 2 * r, 2 * r}), col,
               width);
}

// Text centred on (cx, cy).
void glyph(CGContext& c, const std::string& text, double cx, double cy, double size,
           const UIColor& col, bool bold = true) {
    pf::TextAttributes a;
    a.font = bold ? pf::UIFont::boldSystemFontOfSize(size) : pf::UIFont::systemFontOfSize(size);
    a.foregroundColor = col;
    pf::NSAttributedString s(text, a);
    CGRect b = s.boundingRectWithSize({0, 0});
    c.drawText(s, {cx - b.size.width / 2, cy - b.size.height / 2, b.size.width + 1, 0});
}

// A fish facing right within (x, y, w, h): body, tail and eye.
void fish(CGContext& c, const CGRect& r, const UIColor& body, const UIColor& eye) {
    const double x = r.origin.x, y = r.origin.y, w = r.size.width, h = r.size.height;
    UIBezierPath p;
    p.moveToPoint({x + w * 0.98, y + h * 0.5});
    p.addCurveToPoint({x + w * 0.28, y + h * 0.5}, {x + w * 0.8, y + h * 0.05},
                      {x + w * 0.45, y + h * 0.1});
    p.addLineToPoint({x + w * 0.02, y + h * 0.15});
    p.addLineToPoint({x + w * 0.14, y + h * 0.5});
    p.addLineToPoint({x + w * 0.02, y + h * 0.85});
    p.addLineToPoint({x + w * 0.28, y + h * 0.5});
    p.addCurveToPoint({x + w * 0.98, y + h * 0.5}, {x + w * 0.45, y + h * 0.9},
                      {x + w * 0.8, y + h * 0.95});
    p.closePath();
    fillPath(c, p, body);
    disc(c, x + w * 0.78, y + h * 0.42, std::min(w, h) * 0.06, eye);
}

// A star of n points.
UIBezierPath star(double cx, double cy, double outer, double inner, int n, double turn = 0) {
    UIBezierPath p;
    for (int i = 0; i < 2 * n; ++i) {
        double a = turn - kPi / 2 + i * kPi / n, r = i % 2 ? inner : outer;
        CGPoint pt{cx + r * std::cos(a), cy + r * std::sin(a)};
        if (i == 0)
            p.moveToPoint(pt);
        else
            p.addLineToPoint(pt);
    }
    p.closePath();
    return p;
}

void roundedPanel(CGContext& c, double w, double h, double radius, const UIColor& fill,
                  const UIColor& edge, double edgeWidth) {
    auto p = UIBezierPath::bezierPathWithRoundedRect(
        {edgeWidth / 2, edgeWidth / 2, w - edgeWidth, h - edgeWidth}, radius);
    fillPath(c, p, fill);
    if (edgeWidth > 0) strokePath(c, p, edge, edgeWidth);
}

// ---- Fish emblem, zodiac, star atlas, solar terms

// Pictures: ic_yutu_fish0 ic_yutu_fish1 ic_yutu_fish2 ic_yutu_fish3 ic_yutu_fish4 ic_yutu_fish5
// Pictures: ic_yutu_fish6 ic_yutu_wuxing0 ic_yutu_wuxing1 ic_yutu_wuxing2 ic_yutu_wuxing3
// Pictures: ic_yutu_wuxing4 ic_yutu_animals_white_00 ic_yutu_animals_white_01
// Pictures: ic_yutu_animals_white_02 ic_yutu_animals_white_03 ic_yutu_animals_white_04
// Pictures: ic_yutu_animals_white_05 ic_yutu_animals_white_06 ic_yutu_animals_white_07
// Pictures: ic_yutu_animals_white_08 ic_yutu_animals_white_09 ic_yutu_animals_white_10
// Pictures: ic_yutu_animals_white_11 ic_yutu_animals_normal_00 ic_yutu_animals_normal_01
// Pictures: ic_yutu_animals_normal_02 ic_yutu_animals_normal_03 ic_yutu_animals_normal_04
// Pictures: ic_yutu_animals_normal_05 ic_yutu_animals_normal_06 ic_yutu_animals_normal_07
// Pictures: ic_yutu_animals_normal_08 ic_yutu_animals_normal_09 ic_yutu_animals_normal_10
// Pictures: ic_yutu_animals_normal_11 ic_yutu_horoscope_00 ic_yutu_horoscope_01
// Pictures: ic_yutu_horoscope_02 ic_yutu_horoscope_03 ic_yutu_horoscope_04 ic_yutu_horoscope_05
// Pictures: ic_yutu_horoscope_06 ic_yutu_horoscope_07 ic_yutu_horoscope_08 ic_yutu_horoscope_09
// Pictures: ic_yutu_horoscope_10 ic_yutu_horoscope_11 ic_picture_baifu_word00
// Pictures: ic_picture_baifu_word01 ic_picture_baifu_word02 ic_picture_baifu_word03
// Pictures: ic_picture_baifu_word04 ic_picture_baifu_word05 ic_picture_baifu_word06
// Pictures: ic_picture_baifu_word07 ic_picture_baifu_word08 ic_picture_baifu_word09
// Pictures: ic_picture_baifu_word10 ic_picture_baifu_word11 ic_picture_baifu_fu
// Pictures: ic_picture_baifu_lu ic_picture_baifu_shou ic_picture_baifu_xi ic_picture_baifu_cai
// Pictures: ic_picture_tree_000 ic_picture_tree_001 ic_picture_tree_002 ic_picture_tree_010
// Pictures: ic_picture_tree_011 ic_picture_tree_012 ic_picture_tree_100 ic_picture_tree_101
// Pictures: ic_picture_tree_102 ic_picture_tree_110 ic_picture_tree_111 ic_picture_tree_112
// Pictures: ic_picture_baiyang_battle ic_picture_baiyang_honey ic_picture_baiyang_bear
// Pictures: ic_picture_baiyang_waterH ic_picture_baiyang_wine

std::string numbered(const char* format, int n) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, n);
    return buf;
}

const char* const kRingColours[] = {"#ff7573", "#ff9800", "#f3e14f", "#59d7a9",
                                    "#43c6f3", "#1fa4ff", "#7d94f4"};
const char* const kElements[] = {"金", "木", "水", "火", "土"};
const char* const kElementColours[] = {"#e2b33c", "#4caf50", "#1fa4ff", "#f44336", "#a1734a"};
const char* const kAnimals[] = {"鼠", "牛", "虎", "兔", "龙", "蛇",
                                "马", "羊", "猴", "鸡", "狗", "猪"};
const char* const kSigns[] = {"♈", "♉", "♊", "♋", "♌", "♍", "♎", "♏", "♐", "♑", "♒", "♓"};
const char* const kTerms[] = {"立春", "雨水", "惊蛰", "春分", "清明", "谷雨", "立夏", "小满",
                              "芒种", "夏至", "小暑", "大暑", "立秋", "处暑", "白露", "秋分",
                              "寒露", "霜降", "立冬", "小雪", "大雪", "冬至", "小寒", "大寒"};

void emblemAssets() {
    for (int i = 0; i < 7; ++i)
        save(numbered("ic_yutu_fish%d", i), 40, 40, [&](CGContext& c, double w, double h) {
            fish(c, {3, 8, 34, 24}, hex(kRingColours[i]), UIColor::whiteColor());
        });
    save("ic_yutu_water", 40, 40, [](CGContext& c, double, double) {
        ring(c, 20, 20, 9, hex("#77c8f0", 0.8), 2);
        disc(c, 20, 20, 3, hex("#77c8f0", 0.6));
    });
    for (int e = 0; e < 5; ++e)
        save(numbered("ic_yutu_wuxing%d", e), 40, 40, [&](CGContext& c, double, double) {
            disc(c, 20, 20, 17, hex(kElementColours[e]));
            glyph(c, kElements[e], 20, 20, 20, UIColor::whiteColor());
        });
    save("ic_yutu_water1", 40, 40,
         [](CGContext& c, double, double) { ring(c, 20, 20, 12, hex("#cdf6fd"), 2); });

    save("ic_yutu_animals_main", 290, 290, [](CGContext& c, double, double) {
        disc(c, 145, 145, 144, hex("#21292c"));
        ring(c, 145, 145, 140, hex("#ff9800"), 2);
        ring(c, 145, 145, 116, hex("#77c8f0", 0.5), 1);
        ring(c, 145, 145, 46, hex("#77c8f0", 0.5), 1);
        for (int k = 0; k < 12; ++k) {
            double a = k * kPi / 6 - kPi / 2 - kPi / 12;
            UIBezierPath spoke;
            spoke.moveToPoint({145 + 46 * std::cos(a), 145 + 46 * std::sin(a)});
            spoke.addLineToPoint({145 + 140 * std::cos(a), 145 + 140 * std::sin(a)});
            strokePath(c, spoke, hex("#77c8f0", 0.35), 1);
        }
        fish(c, {115, 130, 60, 30}, hex("#1fa4ff"), UIColor::whiteColor());
    });
    for (int k = 0; k < 12; ++k) {
        char n[8];
        std::snprintf(n, sizeof n, "%02d", k);
        save(std::string("ic_yutu_animals_white_") + n, 22, 22, [&](CGContext& c, double, double) {
            disc(c, 11, 11, 10.5, hex("#ff9800"));
            glyph(c, kAnimals[k], 11, 11, 13, UIColor::whiteColor());
        });
        save(std::string("ic_yutu_animals_normal_") + n, 22, 22, [&](CGContext& c, double, double) {
            disc(c, 11, 11, 10.5, hex("#999999"));
            glyph(c, kAnimals[k], 11, 11, 13, hex("#e5e5e5"));
        });
        save(std::string("ic_yutu_horoscope_") + n, 20, 20, [&](CGContext& c, double, double) {
            disc(c, 10, 10, 9.5, hex("#7d94f4"));
            glyph(c, kSigns[k], 10, 10, 12, UIColor::whiteColor(), false);
        });
    }
    save("ic_yutu_horoscope_star_atlas", 296, 296, [](CGContext& c, double, double) {
        disc(c, 148, 148, 147, hex("#1b2a4a"));
        for (int r = 30; r <= 118; r += 8) ring(c, 148, 148, r, hex("#43c6f3", 0.25), 1);
        for (int i = 0; i < 40; ++i) {
            // A fixed scatter of small stars.
            double a = i * 2.399963, d = 125 + 18 * std::sin(i * 1.7);
            fillPath(c, star(148 + d * std::cos(a), 148 + d * std::sin(a), 3, 1.2, 4),
                     hex("#f7dc26", 0.8));
        }
    });
    save("ic_yutu_solar_term_main", 304, 304, [](CGContext& c, double, double) {
        disc(c, 152, 152, 151, hex("#f8f8f8"));
        ring(c, 152, 152, 150, hex("#16a8ef"), 2);
        ring(c, 152, 152, 134, hex("#d7d7d7"), 1);
        for (int k = 0; k < 24; ++k) {
            double a = 3 * kPi / 2 + (k + 0.5) * kPi / 12;
            glyph(c, kTerms[k], 152 + 142 * std::cos(a), 152 + 142 * std::sin(a), 7, hex("#21292c"),
                  false);
        }
    });
}

// ---- Blessings, surname sun, merits

void blessingAssets() {
    const char* names[] = {"fu", "lu", "shou", "xi", "cai"};
    const char* glyphs[] = {"福", "禄", "寿", "喜", "财"};
    for (int n = 0; n < 5; ++n)
        save(std::string("ic_picture_baifu_") + names[n], 50, 50,
             [&](CGContext& c, double, double) {
                 disc(c, 25, 25, 24, hex("#f44336"));
                 ring(c, 25, 25, 21, hex("#f7dc26"), 1.5);
                 glyph(c, glyphs[n], 25, 25, 26, hex("#f7dc26"));
             });
    save("ic_picture_baifu_fish", 74, 59, [](CGContext& c, double w, double h) {
        fish(c, {4, 12, 66, 36}, hex("#ff7573"), UIColor::whiteColor());
        disc(c, 8, 10, 3, hex("#77c8f0", 0.7));
        disc(c, 14, 4, 2, hex("#77c8f0", 0.7));
    });
    for (int k = 0; k < 12; ++k) {
        char n[8];
        std::snprintf(n, sizeof n, "%02d", k);
        // Levels deepen from a pale dot to a full red coin.
        save(numbered("ic_picture_baifu_word%02d", k), 15, 15, [&](CGContext& c, double, double) {
            double t = k / 11.0;
            disc(c, 7.5, 7.5, 3 + 4.3 * t,
                 UIColor(1, 0.85 - 0.75 * t, 0.3 - 0.25 * t, 0.55 + 0.45 * t));
            if (k >= 6) ring(c, 7.5, 7.5, 6.5, hex("#f7dc26"), 1);
        });
    }
    save("ic_picture_baijia_sun", 60, 60, [](CGContext& c, double, double) {
        fillPath(c, star(30, 30, 29, 21, 12), hex("#ffae20", 0.8));
        disc(c, 30, 30, 19, hex("#f7dc26"));
    });

    save("ic_picture_baigong_bmkd", 307, 500, [](CGContext& c, double w, double h) {
        roundedPanel(c, w, h, 12, hex("#8d4b2a"), hex("#5b2d17"), 6);
        c.setFillColor(hex("#a35f38"));
        c.fillRect({14, 14, w - 28, h - 28});
        for (double y = 30; y < h - 20; y += 26) {
            UIBezierPath grain;
            grain.moveToPoint({18, y});
            grain.addCurveToPoint({w - 18, y + 4}, {w * 0.35, y - 6}, {w * 0.65, y + 10});
            strokePath(c, grain, hex("#8d4b2a", 0.5), 1);
        }
    });
    save("ic_picture_baigong_titleImg", 211, 37, [](CGContext& c, double w, double h) {
        roundedPanel(c, w, h, 8, hex("#f44336"), hex("#fbde98"), 2);
        glyph(c, "功 德 榜", w / 2, h / 2, 20, hex("#fbde98"));
    });
    save("ic_picture_baigong_hsqi", 74, 119, [](CGContext& c, double w, double h) {
        UIBezierPath p;
        p.moveToPoint({4, 6});
        p.addLineToPoint({w - 4, 6});
        p.addLineToPoint({w - 4, h - 2});
        p.addLineToPoint({w / 2, h - 16});
        p.addLineToPoint({4, h - 2});
        p.closePath();
        fillPath(c, p, hex("#c62828"));
        strokePath(c, p, hex("#fbde98"), 1.5);
        c.setFillColor(hex("#5b2d17"));
        c.fillRect({0, 0, w, 6});
    });
    save("ic_picture_baigong_jnqi", 74, 113, [](CGContext& c, double w, double h) {
        UIBezierPath p;
        p.moveToPoint({6, 4});
        p.addLineToPoint({w - 6, 4});
        p.addLineToPoint({w - 6, h - 10});
        p.addLineToPoint({w / 2, h - 2});
        p.addLineToPoint({6, h - 10});
        p.closePath();
        fillPath(c, p, hex("#e55151"));
        strokePath(c, p, hex("#f7dc26"), 2);
        c.setFillColor(hex("#5b2d17"));
        c.fillRect({2, 0, w - 4, 4});
    });

    // The second merits layout.
    save("ic_wlkd", 300, 420, [](CGContext& c, double w, double h) {
        roundedPanel(c, w, h, 14, hex("#fff3e0"), hex("#ed7b7b"), 4);
    });
    save("ic_gsrsbh", 213, 45, [](CGContext& c, double w, double h) {
        roundedPanel(c, w, h, 10, hex("#ed7b7b"), hex("#fbde98"), 2);
        glyph(c, "公 益 榜", w / 2, h / 2, 22, UIColor::whiteColor());
    });
    const char* large[] = {"ic_ybxq", "ic_ldhk", "ic_dabc"};
    const char* largeText[] = {"优秀", "良好", "达标"};
    for (int i = 0; i < 3; ++i)
        save(large[i], 76, 142, [&](CGContext& c, double w, double h) {
            roundedPanel(c, w, h, 8, hex("#fde3e3"), hex("#fb5971"), 2);
            glyph(c, largeText[i], w / 2, 80, 18, hex("#fb5971"));
        });
    const char* small[] = {"ic_jnpl", "ic_ynpl", "ic_tspl"};
    const char* smallText[] = {"金牌", "银牌", "铜牌"};
    const char* smallColour[] = {"#e2b33c", "#9e9e9e", "#b87333"};
    for (int i = 0; i < 3; ++i)
        save(small[i], 74, 111, [&](CGContext& c, double w, double h) {
            roundedPanel(c, w, h, 8, hex(smallColour[i]), hex("#ffffff"), 2);
            disc(c, w / 2, 62, 20, hex("#ffffff", 0.35));
            glyph(c, smallText[i], w / 2, 62, 15, UIColor::whiteColor());
        });
    save("ic_ffge", 262, 15, [](CGContext& c, double w, double h) {
        for (double x = 6; x < w; x += 16) disc(c, x, h / 2, 3, hex("#ed7b7b"));
    });
    save("ic_gsyi", 33, 29, [](CGContext& c, double w, double h) {
        UIBezierPath heart;
        heart.moveToPoint({16.5, 25});
        heart.addCurveToPoint({16.5, 8}, {2, 16}, {6, 2});
        heart.addCurveToPoint({16.5, 25}, {27, 2}, {31, 16});
        heart.closePath();
        fillPath(c, heart, UIColor::whiteColor());
    });
}

// ---- Light, tree, diamond, school

void lightTreeDiamondSchoolAssets() {
    save("ic_picture_baiyuan_foguang", 244, 244, [](CGContext& c, double w, double h) {
        c.saveGState();
        c.clipToPath(UIBezierPath::bezierPathWithOvalInRect({0, 0, w, h}));
        c.drawRadialGradient(pf::CGGradient::make({hex("#fff3b0"), hex("#ffae20", 0.0)}),
                             {122, 122}, 0, {122, 122}, 122);
        c.restoreGState();
        for (int i = 0; i < 24; ++i) {
            double a = i * kPi / 12;
            UIBezierPath ray;
            ray.moveToPoint({122 + 60 * std::cos(a), 122 + 60 * std::sin(a)});
            ray.addLineToPoint({122 + 118 * std::cos(a), 122 + 118 * std::sin(a)});
            strokePath(c, ray, hex("#ffae20", 0.35), 2);
        }
    });
    save("ic_picture_baiyuan_fo", 153, 226, [](CGContext& c, double w, double h) {
        // A seated figure: head, shoulders and crossed legs.
        disc(c, w / 2, 42, 26, hex("#e2b33c"));
        UIBezierPath body;
        body.moveToPoint({w / 2 - 22, 66});
        body.addCurveToPoint({12, 170}, {w / 2 - 60, 80}, {20, 130});
        body.addLineToPoint({w - 12, 170});
        body.addCurveToPoint({w / 2 + 22, 66}, {w - 20, 130}, {w / 2 + 60, 80});
        body.closePath();
        fillPath(c, body, hex("#e2b33c"));
        fillPath(c, UIBezierPath::bezierPathWithRoundedRect({2, 160, w - 4, 62}, 28),
                 hex("#c8942a"));
        disc(c, w / 2, 120, 10, hex("#f7dc26"));
    });
    save("ic_picture_baiyuan_red", 38, 25.33, [](CGContext& c, double w, double h) {
        fillPath(c, UIBezierPath::bezierPathWithOvalInRect({2, 2, w - 4, h - 4}), hex("#f44336"));
        disc(c, w / 2, h / 2 - 2, 4, hex("#ffd54f"));
    });
    save("ic_picture_baiyuan_green", 38, 25.33, [](CGContext& c, double w, double h) {
        fillPath(c, UIBezierPath::bezierPathWithOvalInRect({2, 2, w - 4, h - 4}), hex("#4caf50"));
        disc(c, w / 2, h / 2 - 2, 4, hex("#c5e1a5"));
    });

    save("ic_picture_tree_bg", 385, 190, [](CGContext& c, double w, double h) {
        UIBezierPath hill;
        hill.moveToPoint({0, 60});
        hill.addCurveToPoint({w, 50}, {w * 0.3, 10}, {w * 0.7, 90});
        hill.addLineToPoint({w, h});
        hill.addLineToPoint({0, h});
        hill.closePath();
        fillPath(c, hill, hex("#81c026"));
        fillPath(c, UIBezierPath::bezierPathWithRect({0, 120, w, h - 120}), hex("#69a020"));
    });
    save("ic_picture_tree_shadow", 90, 90, [](CGContext& c, double w, double h) {
        fillPath(c, UIBezierPath::bezierPathWithOvalInRect({0, 30, w, 30}), hex("#000000", 0.25));
    });
    const char* leafColours[] = {"#81c026", "#4caf50", "#f3e14f"};
    for (int side = 0; side < 2; ++side)
        for (int row = 0; row < 2; ++row)
            for (int v = 0; v < 3; ++v) {
                std::string name = "ic_picture_tree_" + std::to_string(side) + std::to_string(row) +
                                   std::to_string(v);
                save(name, 20, 20, [&](CGContext& c, double w, double h) {
                    c.translateCTM(10, 10);
                    c.rotateCTM((side ? 1 : -1) * (row ? 0.9 : 0.4));
                    UIBezierPath leaf;
                    leaf.moveToPoint({0, -9});
                    leaf.addCurveToPoint({0, 9}, {8, -4}, {6, 6});
                    leaf.addCurveToPoint({0, -9}, {-6, 6}, {-8, -4});
                    leaf.closePath();
                    fillPath(c, leaf, hex(leafColours[v]));
                    UIBezierPath vein;
                    vein.moveToPoint({0, -7});
                    vein.addLineToPoint({0, 8});
                    strokePath(c, vein, hex("#ffffff", 0.6), 0.8);
                });
            }
    save("ic_picture_tree_200", 20, 20,
         [](CGContext& c, double, double) { disc(c, 10, 10, 8, hex("#59d7a9")); });

    save("ic_picture_baiheng_diamond", 30, 30, [](CGContext& c, double w, double h) {
        UIBezierPath d;
        d.moveToPoint({6, 3});
        d.addLineToPoint({24, 3});
        d.addLineToPoint({29, 10});
        d.addLineToPoint({15, 28});
        d.addLineToPoint({1, 10});
        d.closePath();
        fillPath(c, d, hex("#43c6f3"));
        UIBezierPath facets;
        facets.moveToPoint({1, 10});
        facets.addLineToPoint({29, 10});
        facets.moveToPoint({10, 10});
        facets.addLineToPoint({15, 28});
        facets.addLineToPoint({20, 10});
        strokePath(c, facets, hex("#cdf6fd"), 1);
    });

    save("ic_picture_main_bg", 414, 160, [](CGContext& c, double w, double h) {
        c.drawLinearGradient(pf::CGGradient::make({hex("#cdf6fd"), hex("#8fdbd2")}), {0, 0},
                             {0, h});
        for (int i = 0; i < 5; ++i) {
            UIBezierPath hill;
            double x0 = i * 100 - 40;
            hill.moveToPoint({x0, h});
            hill.addCurveToPoint({x0 + 160, h}, {x0 + 50, h - 90}, {x0 + 110, h - 90});
            hill.closePath();
            fillPath(c, hill, hex("#59d7a9", 0.6));
        }
    });
    save("ic_picture_baifen_sun", 14, 14, [](CGContext& c, double, double) {
        disc(c, 7, 7, 7, hex("#ffae20"));
        disc(c, 7, 7, 4.5, hex("#f7dc26"));
    });
    save("ic_picture_baifen_create", 11, 16, [](CGContext& c, double w, double h) {
        // A pencil.
        c.setFillColor(hex("#ff9800"));
        c.fillRect({3, 0, 5, 11});
        UIBezierPath tip;
        tip.moveToPoint({3, 11});
        tip.addLineToPoint({8, 11});
        tip.addLineToPoint({5.5, 16});
        tip.closePath();
        fillPath(c, tip, hex("#21292c"));
    });
    save("ic_picture_baifen_school", 10, 8, [](CGContext& c, double w, double h) {
        // A school house.
        UIBezierPath roof;
        roof.moveToPoint({0, 3.5});
        roof.addLineToPoint({5, 0});
        roof.addLineToPoint({10, 3.5});
        roof.closePath();
        fillPath(c, roof, hex("#f44336"));
        c.setFillColor(hex("#1fa4ff"));
        c.fillRect({1.5, 3.5, 7, 4.5});
    });
}

// ---- Continents, bridge, words

void continentBridgeWordAssets() {
    // The continents and bridge images come from real outlines, drawn by
    // client/foundation/resources/tools/make_continents_bridge_standins.py.
    save("ic_picture_baiyang_bottom", 375, 25, [](CGContext& c, double w, double h) {
        c.setFillColor(hex("#a1734a"));
        c.fillRect({0, 0, w, h});
        for (double x = 0; x < w; x += 25) disc(c, x + 12, 12, 3, hex("#81c026"));
    });
    save("ic_picture_baiyang_book", 99, 38, [](CGContext& c, double w, double h) {
        roundedPanel(c, w, h, 6, hex("#fff3e0"), hex("#ff9800"), 2);
    });
    save("ic_picture_baiyang_fish", 19, 20, [](CGContext& c, double w, double h) {
        fish(c, {0, 4, 19, 12}, hex("#1fa4ff"), UIColor::whiteColor());
    });
    save("ic_picture_baiyang_bolh", 14, 7, [](CGContext& c, double w, double h) {
        UIBezierPath wave;
        wave.moveToPoint({0, 3.5});
        wave.addCurveToPoint({14, 3.5}, {3.5, 0}, {10.5, 7});
        strokePath(c, wave, hex("#43c6f3"), 1.5);
    });
    struct Tile {
        const char* name;
        const char* colour;
    };
    const Tile tiles[] = {{"battle", "#f44336"},
                          {"honey", "#ffae20"},
                          {"bear", "#a1734a"},
                          {"waterH", "#43c6f3"},
                          {"wine", "#7d94f4"}};
    for (const Tile& t : tiles)
        save(std::string("ic_picture_baiyang_") + t.name, 26, 40,
             [&](CGContext& c, double w, double h) {
                 roundedPanel(c, w, h, 5, hex(t.colour, 0.35), hex(t.colour), 1.5);
             });
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s RESOURCE_FOLDER\n", argv[0]);
        return 2;
    }
    outDir = argv[1];
    emblemAssets();
    blessingAssets();
    lightTreeDiamondSchoolAssets();
    continentBridgeWordAssets();
    std::printf("%d pictures written to %s\n", written, outDir.c_str());
    return 0;
}
