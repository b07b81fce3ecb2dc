#include "client/messages/chat/TDXCAKeyframeAnimation.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "client/messages/chat/TDXChatMetrics.h"

std::function<uint32_t()>& TDXCAKeyframeAnimation::randomSource() {
    static std::function<uint32_t()> source = [] {
        static std::mt19937 engine{std::random_device{}()};
        return static_cast<uint32_t>(engine());
    };
    return source;
}

namespace {
uint32_t dropRandom() {
    return TDXCAKeyframeAnimation::randomSource()();
}
uint32_t dropModulo(uint32_t r, double bound) {
    const auto m = static_cast<uint32_t>(std::trunc(bound));
    return m == 0 ? 0 : r % m;
}
}  // namespace

uint32_t TDXCAKeyframeAnimation::getRandomNumberBetween(uint32_t a, uint32_t b) {
    const uint32_t span = b - a + 1;
    const uint32_t r = dropRandom();
    return a + (span == 0 ? r : r % span);
}

uint32_t TDXCAKeyframeAnimation::getRandomInt(uint32_t a, uint32_t b) {
    const uint32_t m = std::min(a, b);
    const uint32_t span = b + 1 - m;
    const uint32_t r = dropRandom();
    return m + (span == 0 ? r : r % span);
}

double TDXCAKeyframeAnimation::getRandomFloat(double a, double b) {
    const double m = std::min(a, b);
    const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(std::trunc(b)) + 1 -
                                                static_cast<int64_t>(std::trunc(m)));
    const uint32_t r = dropRandom();
    return m + (span == 0 ? r : r % span);
}

std::shared_ptr<TDXCAKeyframeAnimation> TDXCAKeyframeAnimation::animationWithKeyPath(
    const std::string& keyPath, const std::vector<pf::CGPoint>& points) {
    auto a = std::make_shared<TDXCAKeyframeAnimation>();
    a->initWithKeyPath(keyPath, points);
    return a;
}

void TDXCAKeyframeAnimation::initWithKeyPath(const std::string& path,
                                             const std::vector<pf::CGPoint>& points) {
    keyPath = path;
    points_.clear();
    for (auto p : points) points_.push_back({p.x + getRandomNumberBetween(1, 5), p.y});
}

void TDXCAKeyframeAnimation::setAnimationType(int8_t type) {
    animationType_ = type;
    path = pathAry();
}

pf::UIBezierPath TDXCAKeyframeAnimation::pathAry() const {
    switch (animationType_) {
        case kWayPoints: {
            pf::UIBezierPath p;
            for (size_t i = 1; i < points_.size(); ++i)
                p.appendPath(pathStartPoint(points_[i - 1], points_[i]));
            return p;
        }
        case kFly:
            return pathFly();
        case kFly2:
            return pathFly2();
        case kFall:
            return pathFall();
        default:
            return {};
    }
}

pf::UIBezierPath TDXCAKeyframeAnimation::pathStartPoint(pf::CGPoint s, pf::CGPoint e) const {
    const pf::CGPoint c{s.x + (e.x - s.x) / 4, s.y - (e.y - s.y)};
    pf::UIBezierPath p;
    p.moveToPoint(s);
    const double lastButOne = points_.size() >= 2 ? points_[points_.size() - 2].y : NAN;
    if (s.y == lastButOne) {
        p.addQuadCurveToPoint(e, c);
        return p;
    }
    // A small bounce before the way point.
    p.addCurveToPoint({e.x - 5, e.y}, c, {(e.x - 5 + c.x) / 2 + 30, (e.y + c.y) / 2 + 30});
    p.addQuadCurveToPoint(e, {e.x - 2.5, e.y - 0.75 * (e.y - s.y)});
    p.addLineToPoint({e.x, e.y - 5});
    return p;
}

pf::UIBezierPath TDXCAKeyframeAnimation::pathFly() {
    pf::UIBezierPath p;
    p.moveToPoint({319.5, 84.5});
    p.addCurveToPoint({180.5, 191.5}, {319.5, 84.5}, {245.9, 161.95});
    p.addCurveToPoint({99.5, 140.5}, {109.77, 223.46}, {48.58, 205.45});
    p.addCurveToPoint({153.5, 112.5}, {107.72, 130.02}, {138.27, 111.66});
    p.addCurveToPoint({217.5, 191.5}, {192.63, 114.66}, {225.02, 162.08});
    p.addCurveToPoint({-35.5, 366.5}, {193.03, 287.21}, {-35.5, 366.5});
    return p;
}

pf::UIBezierPath TDXCAKeyframeAnimation::pathFly2() {
    pf::UIBezierPath p;
    p.moveToPoint({320, 216.5});
    p.addCurveToPoint({165.5, 392.5}, {335.5, 216.5}, {285.5, 327.5});
    p.addCurveToPoint({-40.46, 429.81}, {100.01, 427.97}, {19.33, 432.77});
    return p;
}

pf::UIBezierPath TDXCAKeyframeAnimation::pathFall() {
    const double W = TDXChatMetrics::screenWidth(), H = TDXChatMetrics::screenHeight();
    // Each value takes its own random number, in this order.
    const pf::CGPoint start{double(dropModulo(dropRandom(), W)), 0};
    const pf::CGPoint end{double(dropModulo(dropRandom(), W)), H};
    const double c1x = getRandomFloat(dropModulo(dropRandom(), W), W / 2);
    const double c1y = getRandomFloat(0, H / 2);
    const double a = dropModulo(dropRandom(), W);
    const double b = dropModulo(dropRandom(), W);
    const double c2x = getRandomFloat(W / 2, a + std::abs(b - W / 2));
    const double c2y = getRandomFloat(H / 2, H);
    pf::UIBezierPath p;
    p.moveToPoint(start);
    p.addCurveToPoint(end, {c1x, c1y}, {c2x, c2y});
    return p;
}
