// The gesture password screen in three modes: checking (a cover over the wallet home), setting
// (after the payment password was confirmed) and changing. The wallet stores and checks the
// gesture and counts wrong tries; the screen turns its answers into prompts.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "client/core/TDXDataError.h"
#include "client/shell/TDXViewController.h"
#include "client/wallet/TDXVGestureLockView.h"
#include "client/wallet/TDXWalletScreens.h"
#include "platform/ui/UILabel.h"

class TDXVCWalletGesturePw : public TDXViewController,
                             public TDXWalletScreenInput,
                             public TDXVGestureLockViewDelegate {
public:
    static constexpr const char* kClassName = "TDXVCWalletGesturePw";
    enum : long { kCheck = 1, kSet = 2, kChange = 3 };

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void setup() override;
    void setTitle();
    void setPassWord(const std::string& code);
    void editPassWord(const std::string& code);
    void reset();
    void doAnimate();
    void forgetPassWd();
    // The prompt for a refused check (status 82 or 83); empty for other statuses.
    static std::string lockText(long type, int32_t status, uint32_t wrongTries, uint32_t lockTime,
                                double now);

    void gestureLockViewDidBegin(TDXVGestureLockView&, const std::string& passcode) override;
    void gestureLockViewDidEnd(TDXVGestureLockView&, const std::string& passcode) override;

    void setType(long t) override { type = t; }
    void setGestureDone(std::function<void()> b) override { block = std::move(b); }

    long type = kCheck;
    std::function<void()> block;
    long step = 0;
    std::string firstPw, secondPw;
    std::shared_ptr<pf::UILabel> lblTint() const { return tint_.lock(); }
    std::shared_ptr<TDXVGestureLockView> lockView() const { return lock_.lock(); }

private:
    std::weak_ptr<TDXVCWalletGesturePw> self();
    void check(const std::string& code);
    void refused(const TDXDataErrorPtr& e, uint32_t wrongTries, uint32_t lockTime);
    void warn(const std::string& text);
    std::weak_ptr<pf::UILabel> tint_;
    std::weak_ptr<pf::UIButton> forget_;
    std::weak_ptr<TDXVGestureLockView> lock_;
};
