// "登录验证" of the older account screens: a login refused for account protection is repeated
// with an SMS code sent to the account's phone.
#pragma once

#include <memory>
#include <string>

#include "client/account/TDXDataAccountHelp.h"
#include "client/account/ui/TDXVLoginViews.h"
#include "client/shell/TDXViewController.h"
#include "platform/dispatch/timer.h"

class TDXVCAccountVerify : public TDXViewController {
public:
    static constexpr int kWait = 60;

    // The opener's form: accountCode, the account as typed, the password.
    std::shared_ptr<TDXDataAccountHelp> accountHelp;
    // The account exactly as the refused login sent it; the login is repeated with it. When the
    // opener leaves it empty, the account line is used.
    std::string refusedAccount;

    ~TDXVCAccountVerify() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void setupData() override;

    void showHud(bool on);
    void btnClickedToGetVerifyCode();
    void btnClickedToConfirm();
    void closeEditing();

    pf::UILabel* labPhone() const { return labPhone_.get(); }
    pf::UITextField* textField() const { return textField_.get(); }
    pf::UIButton* btnCode() const { return btnCode_.get(); }
    pf::UIButton* btnConfirm() const { return btnConfirm_.get(); }
    pf::UIView* viewHud() const { return viewHud_.get(); }
    pf::UIView* viewInput() const { return viewInput_.get(); }
    pf::UILabel* labLink() const { return labLink_.get(); }

private:
    void setupUI();
    std::shared_ptr<TDXVCAccountVerify> self();

    std::shared_ptr<TDXVLoginNavigationBar> navBar_;
    std::shared_ptr<pf::UIView> viewBg_, viewInput_, viewHud_;
    std::shared_ptr<pf::UILabel> labTips_, labPhone_, labLink_;
    std::shared_ptr<pf::UITextField> textField_;
    std::shared_ptr<pf::UIButton> btnCode_, btnConfirm_;
    std::shared_ptr<pf::UIActivityIndicatorView> spinner_;
    std::shared_ptr<pf::Timer> timer_;
};
