// The button that asks for an SMS code and then counts down, disabled, before it can ask again.
#pragma once

#include <memory>

#include "platform/ui/UIControl.h"

namespace pf {
class Timer;
}

class TDXVWalletButtonVertify : public pf::UIButton {
public:
    static constexpr int kSeconds = 60;
    explicit TDXVWalletButtonVertify(const pf::CGRect& frame);
    ~TDXVWalletButtonVertify() override;

    // Shows the first count at once, then one less each second.
    void startTimer();
    void updateTime();
    // Idle again: usable, no timer, the full count.
    void resetButton();
    bool isCounting() const { return timer != nullptr; }

    int secodes = kSeconds;
    std::shared_ptr<pf::Timer> timer;
};
