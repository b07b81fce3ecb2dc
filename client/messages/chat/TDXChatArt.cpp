#include "client/messages/chat/TDXChatArt.h"

#include <cmath>
#include <functional>
#include <map>
#include <numbers>

#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "platform/graphics/bezier_path.h"
#include "platform/graphics/context.h"
#include "platform/graphics/font.h"
#include "platform/graphics/image.h"

namespace {

using Painter = std::function<void(pf::CGContext&, double w, double h)>;

std::shared_ptr<pf::UIImage> paint(double w, double h, const Painter& p) {
    pf::UIGraphicsImageContext c({w, h}, false, 2.0);
    p(c.context(), w, h);
    return c.image();
}

void badge(pf::CGContext& ctx, double w, double h, const pf::UIColor& color, const char* sign) {
    ctx.setFillColor(color);
    ctx.fillEllipseInRect({0, 0, w, h});
    ctx.drawText(sign, pf::UIFont::boldSystemFontOfSize(h * 0.7), pf::UIColor::whiteColor(),
                 {w * 0.38, h * 0.02});
}

void speaker(pf::CGContext& ctx, double w, double h, bool out, int waves, pf::UIColor color) {
    ctx.saveGState();
    if (!out) {
        // Incoming voice points left: the picture is mirrored.
        ctx.translateCTM(w, 0);
        ctx.scaleCTM(-1, 1);
    }
    const double cx = w * 0.2, cy = h / 2;
    ctx.setStrokeColor(color);
    ctx.setFillColor(color);
    ctx.setLineWidth(2);
    ctx.fillEllipseInRect({cx - 2, cy - 2, 4, 4});
    for (int i = 1; i < waves; ++i) {
        ctx.beginPath();
        ctx.addArc({cx, cy}, 5.0 * i, -0.8, 0.8, false);
        ctx.strokePath();
    }
    ctx.restoreGState();
}

const std::map<std::string, std::function<std::shared_ptr<pf::UIImage>()>>& painters() {
    static const std::map<std::string, std::function<std::shared_ptr<pf::UIImage>()>> table = {
        {"ic_info_re_done",
         [] {
             return paint(15, 15, [](auto& c, double w, double h) {
                 badge(c, w, h, TDXThemeConfig::sharedInstance().color_f44336(), "!");
             });
         }},
        {"ic_info_exception",
         [] {
             return paint(15, 15, [](auto& c, double w, double h) {
                 badge(c, w, h, TDXThemeConfig::sharedInstance().color_ff9800(), "!");
             });
         }},
        {"ic_board_video",
         [] {
             return paint(30, 30, [](pf::CGContext& c, double w, double h) {
                 c.setFillColor(pf::UIColor::blackColor().colorWithAlphaComponent(0.45));
                 c.fillEllipseInRect({0, 0, w, h});
                 c.setStrokeColor(pf::UIColor::whiteColor());
                 c.setLineWidth(1.5);
                 c.strokeEllipseInRect({1, 1, w - 2, h - 2});
                 c.setFillColor(pf::UIColor::whiteColor());
                 c.beginPath();
                 c.moveToPoint({w * 0.4, h * 0.3});
                 c.addLineToPoint({w * 0.72, h * 0.5});
                 c.addLineToPoint({w * 0.4, h * 0.7});
                 c.closePath();
                 c.fillPath();
             });
         }},
        {"ic_default_imgp",
         [] {
             return paint(60, 60, [](pf::CGContext& c, double w, double h) {
                 c.setFillColor(pf::UIColor::colorWithRGB255(220, 222, 226));
                 c.fillRect({0, 0, w, h});
                 c.setFillColor(pf::UIColor::colorWithRGB255(180, 184, 190));
                 c.beginPath();
                 c.moveToPoint({w * 0.15, h * 0.75});
                 c.addLineToPoint({w * 0.4, h * 0.45});
                 c.addLineToPoint({w * 0.6, h * 0.65});
                 c.addLineToPoint({w * 0.72, h * 0.55});
                 c.addLineToPoint({w * 0.85, h * 0.75});
                 c.closePath();
                 c.fillPath();
                 c.fillEllipseInRect({w * 0.62, h * 0.22, w * 0.14, h * 0.14});
             });
         }},
        {"ic_default_imgf",
         [] {
             return paint(60, 60, [](pf::CGContext& c, double w, double h) {
                 c.setFillColor(pf::UIColor::colorWithRGB255(230, 222, 222));
                 c.fillRect({0, 0, w, h});
                 c.setStrokeColor(pf::UIColor::colorWithRGB255(200, 120, 120));
                 c.setLineWidth(3);
                 c.strokeLineSegments({{w * 0.35, h * 0.35},
                                       {w * 0.65, h * 0.65},
                                       {w * 0.65, h * 0.35},
                                       {w * 0.35, h * 0.65}});
             });
         }},
        {"ic_board_url",
         [] {
             return paint(40, 40, [](pf::CGContext& c, double w, double h) {
                 c.setFillColor(TDXThemeConfig::sharedInstance().color_16a8ef());
                 c.fillPath(pf::UIBezierPath::bezierPathWithRoundedRect({0, 0, w, h}, 4));
                 c.setStrokeColor(pf::UIColor::whiteColor());
                 c.setLineWidth(3);
                 c.strokePath(pf::UIBezierPath::bezierPathWithRoundedRect(
                     {w * 0.18, h * 0.38, w * 0.38, h * 0.24}, h * 0.12));
                 c.strokePath(pf::UIBezierPath::bezierPathWithRoundedRect(
                     {w * 0.44, h * 0.38, w * 0.38, h * 0.24}, h * 0.12));
             });
         }},
        {"ic_default_file_unknow",
         [] {
             return paint(54, 54, [](pf::CGContext& c, double w, double h) {
                 pf::UIBezierPath p;
                 p.moveToPoint({w * 0.18, 0});
                 p.addLineToPoint({w * 0.62, 0});
                 p.addLineToPoint({w * 0.82, h * 0.2});
                 p.addLineToPoint({w * 0.82, h});
                 p.addLineToPoint({w * 0.18, h});
                 p.closePath();
                 c.setFillColor(pf::UIColor::colorWithRGB255(140, 160, 185));
                 c.fillPath(p);
                 c.drawText("?", pf::UIFont::boldSystemFontOfSize(20), pf::UIColor::whiteColor(),
                            {w * 0.4, h * 0.3});
             });
         }},
        {"ic_board_car_safe",
         [] {
             return paint(16, 18, [](pf::CGContext& c, double w, double h) {
                 pf::UIBezierPath p;
                 p.moveToPoint({w / 2, 0});
                 p.addLineToPoint({w, h * 0.2});
                 p.addQuadCurveToPoint({w / 2, h}, {w, h * 0.75});
                 p.addQuadCurveToPoint({0, h * 0.2}, {0, h * 0.75});
                 p.closePath();
                 c.setFillColor(TDXThemeConfig::sharedInstance().color_ff9800());
                 c.fillPath(p);
             });
         }},
        {"ic_board_car_water",
         [] {
             return paint(7, 7, [](pf::CGContext& c, double w, double h) {
                 c.setFillColor(TDXThemeConfig::sharedInstance().color_16a8ef());
                 c.fillEllipseInRect({0, 0, w, h});
             });
         }},
        {"ic_board_pool_arrow",
         [] {
             return paint(8, 9, [](pf::CGContext& c, double w, double h) {
                 c.setStrokeColor(pf::UIColor::colorWithRGB255(153, 153, 153));
                 c.setLineWidth(1.5);
                 c.strokeLineSegments({{1, 1}, {w - 2, h / 2}, {w - 2, h / 2}, {1, h - 1}});
             });
         }},
    };
    return table;
}

}  // namespace

namespace TDXChatArt {

std::shared_ptr<pf::UIImage> imageNamed(const std::string& name) {
    if (auto img = imageWithFileName(name)) return img;
    static std::map<std::string, std::shared_ptr<pf::UIImage>> drawn;
    if (auto it = drawn.find(name); it != drawn.end()) return it->second;
    auto p = painters().find(name);
    if (p == painters().end()) return nullptr;
    return drawn[name] = p->second();
}

std::vector<std::shared_ptr<pf::UIImage>> speakerFrames(bool outgoing) {
    auto& t = TDXThemeConfig::sharedInstance();
    const pf::UIColor color = outgoing ? t.color_Chat_Title_Out() : t.color_Chat_Title();
    std::vector<std::shared_ptr<pf::UIImage>> frames;
    for (int waves : {4, 2, 3})
        frames.push_back(paint(28, 23, [&](pf::CGContext& c, double w, double h) {
            speaker(c, w, h, outgoing, waves, color);
        }));
    return frames;
}

}  // namespace TDXChatArt
