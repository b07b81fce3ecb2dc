// The card that welcomes a new user with the beginner's gift pack: five fixed gift tiles, a
// welcome naming the edition's app, and a confirm button. It is shown in the shared alert host;
// the confirm block decides what closes it.
#pragma once

#include <functional>
#include <memory>

#include "platform/ui/UIControl.h"
#include "platform/ui/UILabel.h"

class TDXVCenterNewAlert : public pf::UIView {
public:
    using ConfirmBlock = std::function<void()>;

    static std::shared_ptr<TDXVCenterNewAlert> alertWithConfirmBlock(ConfirmBlock block);
    explicit TDXVCenterNewAlert(ConfirmBlock block);
    void setupUI();
    void actionDidClickedConfirm();
    void disMiss();
    // "Hi，欢迎您加入<app>，<app>赠送给您新手大礼包哦~" and the second line.
    static std::string welcomeText(const std::string& appName);

    ConfirmBlock confirmBlock;
    std::shared_ptr<pf::UIView> viewPanel;
    std::shared_ptr<pf::UIButton> btnConfirm;
    std::shared_ptr<pf::UILabel> labWelcome;
};
