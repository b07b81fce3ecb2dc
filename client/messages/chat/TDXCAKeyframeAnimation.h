// Key-frame flights of the chat's drop pictures: the random fall from the top edge to the
// bottom edge that the chat plays, two fixed fly paths and a bouncing path through way points.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/CALayer.h"

class TDXCAKeyframeAnimation : public pf::CAKeyframeAnimation {
public:
    // Path kinds.
    enum : int8_t { kWayPoints = 0, kFly = 1, kFly2 = 2, kFall = 3 };

    static std::shared_ptr<TDXCAKeyframeAnimation> animationWithKeyPath(
        const std::string& keyPath, const std::vector<pf::CGPoint>& points);
    // Copies the points, each moved right by a random 1 to 5 points.
    void initWithKeyPath(const std::string& keyPath, const std::vector<pf::CGPoint>& points);

    int8_t animationType() const { return animationType_; }
    // Stores the kind and takes its path.
    void setAnimationType(int8_t type);
    pf::UIBezierPath pathAry() const;
    pf::UIBezierPath pathStartPoint(pf::CGPoint s, pf::CGPoint e) const;
    static pf::UIBezierPath pathFly();
    static pf::UIBezierPath pathFly2();
    static pf::UIBezierPath pathFall();
    const std::vector<pf::CGPoint>& wayPoints() const { return points_; }

    // Random numbers as the drops use them: a fresh 32-bit value each, unsigned arithmetic.
    static uint32_t getRandomNumberBetween(uint32_t a, uint32_t b);
    static uint32_t getRandomInt(uint32_t a, uint32_t b);
    // Moves in whole steps from the smaller bound; a first bound above the second gives the
    // second.
    static double getRandomFloat(double a, double b);
    // The source of the random values (tests replace it).
    static std::function<uint32_t()>& randomSource();

private:
    int8_t animationType_ = -1;
    std::vector<pf::CGPoint> points_;
};
