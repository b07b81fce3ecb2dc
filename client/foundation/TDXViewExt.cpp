#include "client/foundation/TDXViewExt.h"

#include <cmath>
#include <cstdio>

#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewBinding.h"
#include "platform/base/number.h"
#include "platform/graphics/attributed_string.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIScrollView.h"

pf::UIEdgeInsets touchAreaInsets(const pf::UIButton& button) {
    return button.touchAreaInsets;
}

void setTouchAreaInsets(pf::UIButton& button, pf::UIEdgeInsets insets) {
    button.touchAreaInsets = insets;
}

int64_t scrollDirection(pf::UIScrollView& scrollView) {
    pf::UIPanGestureRecognizer* pan = scrollView.panGestureRecognizer();
    if (!pan) return 4;
    const double dy = pan->translationInView(scrollView.superview()).y;
    if (dy > 0) return 0;
    if (dy < 0) return 1;
    const double dx = pan->translationInView(&scrollView).x;
    if (dx < 0) return 2;
    if (dx > 0) return 3;
    return 4;
}

double factorAdapt() {
    return TDXBundle::mainScreenBounds().width / 320.0;
}

std::string toSVGString(const pf::UIBezierPath& path) {
    std::string s = "<path id=\"temporaryID\" d=\"";
    char buf[64];
    auto pt = [&](pf::CGPoint p) {
        snprintf(buf, sizeof buf, " %i %i", int(p.x), int(p.y));
        s += buf;
    };
    for (const auto& e : path.elements()) {
        switch (e.type) {
            case pf::UIBezierPath::ElementType::MoveTo:
                s += " M";
                pt(e.points[0]);
                break;
            case pf::UIBezierPath::ElementType::LineTo:
                s += " L";
                pt(e.points[0]);
                break;
            case pf::UIBezierPath::ElementType::QuadCurveTo:
                s += " Q";
                pt(e.points[0]);
                pt(e.points[1]);
                break;
            case pf::UIBezierPath::ElementType::CurveTo:
                s += " C";
                for (int k = 0; k < 3; ++k) pt(e.points[k]);
                break;
            case pf::UIBezierPath::ElementType::Close:
                s += " Z";
                break;
        }
    }
    const char* cap = path.lineCapStyle == pf::CGLineCap::Round    ? "round"
                      : path.lineCapStyle == pf::CGLineCap::Square ? "square"
                                                                   : "butt";
    snprintf(buf, sizeof buf, "%i", int(path.lineWidth));
    s += std::string("\" stroke-linecap=\"") + cap + "\" stroke-width=\"" + buf +
         "\" fill=\"none\" stroke=\"red\" />";
    return s;
}

std::vector<double> springAnimationValues(double duration, double damping, double velocity,
                                          double from, double to) {
    std::vector<double> values;
    int n = int(duration * 60);
    double d = damping * 10, w = velocity * 10;
    float fromF = float(from), toF = float(to);
    double delta = double(toF) - double(fromF);
    for (int i = 0; i < n; ++i) {
        double t = double(i) / n;
        values.push_back(double(toF) - delta * std::exp(-d * t) * std::cos(w * t));
    }
    return values;
}

std::shared_ptr<pf::CAKeyframeAnimation> springAnimationDuration(double duration, double delay,
                                                                 double damping, double velocity,
                                                                 double from, double to,
                                                                 const std::string& keyPath) {
    auto a = pf::CAKeyframeAnimation::animationWithKeyPath(keyPath);
    for (double v : springAnimationValues(duration, damping, velocity, from, to))
        a->values.push_back(pf::CAValue(v));
    a->duration = duration;
    a->beginTime = delay;
    a->removedOnCompletion = false;
    return a;
}

std::shared_ptr<pf::CALayer> lineWithFrame(const pf::CGRect& frame, const pf::UIColor& color) {
    auto l = pf::CALayer::layer();
    l->frame = frame;
    l->backgroundColor = color;
    return l;
}

std::shared_ptr<pf::CALayer> lineWithFrame(const pf::CGRect& frame) {
    return lineWithFrame(frame, TDXThemeConfig::sharedInstance().color_Separate());
}

void drawText(pf::CGContext& ctx, const std::string& text, pf::CGRect frame,
              const pf::UIColor& color, const pf::UIFont& font, int64_t alignment, int lineBreak) {
    pf::NSParagraphStyle para;
    int64_t a = alignment >= 100 ? alignment - 100 : alignment;
    para.alignment = a >= 0 && a <= 4 ? pf::NSTextAlignment(a) : pf::NSTextAlignment::Left;
    para.lineBreakMode = lineBreak >= 0 && lineBreak <= 5 ? pf::NSLineBreakMode(lineBreak)
                                                          : pf::NSLineBreakMode::ByCharWrapping;
    pf::TextAttributes attrs;
    attrs.font = font;
    attrs.foregroundColor = color;
    attrs.paragraphStyle = para;
    pf::NSAttributedString s(text, attrs);
    if (alignment < 100) {
        double h = pf::sizeWithFont(text, font).height;
        if (h < frame.size.height) frame.origin.y += (frame.size.height - h) / 2;
    }
    ctx.drawText(s, frame);
}

void drawDataText(pf::CGContext& ctx, const std::shared_ptr<TDXDataText>& text, pf::CGRect frame) {
    if (auto s = attributedStringWithDataText(text)) ctx.drawText(*s, frame);
}

std::vector<TDXAnimationFrame> getAnimationImages(const std::string& key) {
    std::vector<TDXAnimationFrame> frames;
    auto cfg =
        TDXBundle::plistDictionary(TDXBundle::pathForResource("exp_animation_config", "plist"));
    if (!cfg) return frames;
    std::string spec = pf::jsonString(*cfg, key);
    size_t i = 0;
    while (i < spec.size()) {
        size_t e = spec.find(',', i);
        std::string item = spec.substr(i, e == std::string::npos ? std::string::npos : e - i);
        i = e == std::string::npos ? spec.size() : e + 1;
        auto colon = item.find(':');
        // An item without a duration has nothing to pace it: it is skipped.
        if (colon == std::string::npos) continue;
        char name[256];
        snprintf(name, sizeof name, "%s%03d", key.c_str(),
                 int(pf::intValue(item.substr(0, colon))));
        if (auto img = imageWithFileName(name))
            frames.push_back({img, pf::intValue(item.substr(colon + 1))});
    }
    return frames;
}
