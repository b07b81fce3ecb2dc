#include "client/account/ui/TDXAccountCountdown.h"

#include <cstdio>
#include <cstdlib>

#include "client/core/TDXClientEnv.h"

int64_t TDXAccountCountdown::nowSeconds() {
    return TDXClientEnv::deviceTimeMicro() / 1000000;
}

void TDXAccountCountdown::start(const std::shared_ptr<pf::UIButton>& button, int64_t timeStart) {
    stop();
    button_ = button;
    timeStart_ = timeStart;
    // The timer holds this object only through the raw pointer; stop() in the destructor
    // invalidates it first.
    timer_ = pf::Timer::scheduled(
        pf::fromSeconds(1.0), true, [this](pf::Timer&) { step(); }, pf::TimerMode::Common);
    step();
}

void TDXAccountCountdown::stop() {
    if (timer_) timer_->invalidate();
    timer_.reset();
}

void TDXAccountCountdown::step() {
    long remaining = static_cast<long>(timeStart_ + seconds_ - nowSeconds());
    auto button = button_.lock();
    if (remaining < 1) {
        stop();
        if (button) button->setEnabled(true);
        remaining = static_cast<long>(seconds_);
    }
    if (!button) return;
    char title[64];
    std::snprintf(title, sizeof title, format_.c_str(), remaining);
    button->setTitle(std::string(title), pf::UIControlStateDisabled);
}

std::shared_ptr<pf::Timer> TDXStartTitleCountdown(const std::shared_ptr<pf::UIButton>& button,
                                                  int seconds) {
    button->setTitle(std::to_string(seconds) + "秒", pf::UIControlStateNormal);
    std::weak_ptr<pf::UIButton> weak = button;
    return pf::Timer::scheduled(pf::fromSeconds(1.0), true, [weak](pf::Timer& timer) {
        auto b = weak.lock();
        if (!b) {
            timer.invalidate();
            return;
        }
        // The count lives in the title.
        long n = std::strtol(b->titleForState(pf::UIControlStateNormal).value_or("").c_str(),
                             nullptr, 10);
        if (n > 1) {
            b->setTitle(std::to_string(n - 1) + "秒", pf::UIControlStateNormal);
            return;
        }
        b->setTitle("获取", pf::UIControlStateNormal);
        b->setUserInteractionEnabled(true);
        timer.invalidate();
    });
}
