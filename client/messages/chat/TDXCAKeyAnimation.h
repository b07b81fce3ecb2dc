// The drop of a chat message: small copies of a picture fall over the screen, one per tick,
// each along its own flight, and the delegate is told once the last one has landed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/geometry.h"

namespace pf {
class Timer;
class UIImageView;
class UIView;
class UIViewController;
}  // namespace pf

class TDXKeyAnimationDelegate {
public:
    virtual ~TDXKeyAnimationDelegate() = default;
    virtual void animationKeyDidStop() = 0;
};

class TDXCAKeyAnimation : public std::enable_shared_from_this<TDXCAKeyAnimation> {
public:
    static std::shared_ptr<TDXCAKeyAnimation> initWithImageName(
        const std::string& imageName, int64_t count, int8_t animationType,
        const std::shared_ptr<pf::UIViewController>& control);
    ~TDXCAKeyAnimation();

    // Tick interval of a kind.
    static double tickInterval(int8_t type);
    void animationStar();
    void doAnimation();
    void animationDidStart();
    void animationDidStop(bool finished);
    // Removes the falling pictures at once and stops the ticks.
    void animationStop();
    void animationFished();

    bool isRunning() const { return running_; }
    int64_t count() const { return count_; }
    int64_t leftCount() const { return leftCount_; }
    bool isTicking() const { return timer_ != nullptr; }

    std::vector<pf::CGPoint> mArrWidth;
    std::shared_ptr<pf::UIView> tableView;
    std::weak_ptr<TDXKeyAnimationDelegate> delegate;

private:
    std::string imageName_;
    int64_t imgCount_ = 0;
    int8_t type_ = 3;
    std::shared_ptr<pf::UIViewController> control_;
    std::shared_ptr<pf::Timer> timer_;
    std::weak_ptr<pf::UIImageView> last_;
    int64_t count_ = 0;
    int64_t leftCount_ = 0;
    bool running_ = false;
    bool stopping_ = false;
};
