#include "client/wallet/TDXVWalletButtonVertify.h"

#include <string>

#include "client/foundation/TDXButtonStyle.h"
#include "client/foundation/TDXThemeConfig.h"
#include "platform/dispatch/timer.h"

namespace {
const char* const kTitle = "获取验证码";
}

TDXVWalletButtonVertify::TDXVWalletButtonVertify(const pf::CGRect& frame) : pf::UIButton(frame) {
    const auto& theme = TDXThemeConfig::sharedInstance();
    setTitle(std::string(kTitle), pf::UIControlStateNormal);
    customStyleWithColor(*this, theme.color_16a8ef(), 3);
    setTitleFont(theme.font_13());
}

TDXVWalletButtonVertify::~TDXVWalletButtonVertify() {
    if (timer) timer->invalidate();
}

void TDXVWalletButtonVertify::startTimer() {
    if (timer) timer->invalidate();
    // The timer holds the button weakly: a screen that goes away takes its countdown with it.
    std::weak_ptr<TDXVWalletButtonVertify> weak =
        std::static_pointer_cast<TDXVWalletButtonVertify>(shared_from_this());
    timer = pf::Timer::scheduled(std::chrono::seconds(1), true, [weak](pf::Timer&) {
        if (auto b = weak.lock()) b->updateTime();
    });
    timer->fire();
}

void TDXVWalletButtonVertify::updateTime() {
    setTitle(std::string(kTitle) + "(" + std::to_string(secodes) + ")", pf::UIControlStateNormal);
    if (secodes < 1) {
        resetButton();
        return;
    }
    setEnabled(false);
    --secodes;
}

void TDXVWalletButtonVertify::resetButton() {
    setTitle(std::string(kTitle), pf::UIControlStateNormal);
    setEnabled(true);
    if (timer) timer->invalidate();
    timer.reset();
    secodes = kSeconds;
}
