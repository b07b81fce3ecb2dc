// The countdown of an SMS-code button: from a start time in whole seconds, one step a second on
// the main run loop (also while the user touches the screen); each step writes the remaining
// seconds into the button's disabled title, and the last one enables the button again.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/dispatch/timer.h"
#include "platform/ui/UIControl.h"

class TDXAccountCountdown {
public:
    // `format` takes the remaining seconds once, as a long ("重新获取(%02ld)").
    explicit TDXAccountCountdown(std::string format, int64_t seconds = 60)
        : format_(std::move(format)), seconds_(seconds) {}
    ~TDXAccountCountdown() { stop(); }

    // The device clock in whole seconds since 1970.
    static int64_t nowSeconds();

    // Steps at once and then every second, counting from `timeStart`.
    void start(const std::shared_ptr<pf::UIButton>& button, int64_t timeStart);
    void stop();
    bool isRunning() const { return timer_ != nullptr; }
    // One step; public so a screen can refresh the title when it wants.
    void step();

private:
    std::string format_;
    int64_t seconds_;
    int64_t timeStart_ = 0;
    std::weak_ptr<pf::UIButton> button_;
    std::shared_ptr<pf::Timer> timer_;
};

// The older screens' wait after a code request: the button's own title counts down from
// "<seconds>秒" once a second and turns back into "获取", taking touches again, at the end.
// The returned timer runs the count; invalidating it stops the count where it is.
std::shared_ptr<pf::Timer> TDXStartTitleCountdown(const std::shared_ptr<pf::UIButton>& button,
                                                  int seconds);
