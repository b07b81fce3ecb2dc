// The last steps of registering: a nickname and a password for the proven number, then the
// registration, the login that follows it and the switch to the logged-in root.
#pragma once

#include <memory>

#include "client/account/ui/TDXAccountFlow.h"
#include "client/shell/TDXViewController.h"
#include "platform/ui/UITextField.h"

class TDXVCAccountRegister : public TDXViewController,
                             public TDXAccountStep,
                             public pf::UITextFieldDelegate {
public:
    static constexpr size_t kMaxNickname = 8;
    // After a login that fails right after the registration, the way back to the login screen.
    static constexpr double kBackDelay = 0.5;

    void viewDidLoad() override;
    void actionFinish();
    void methodEndEditing();

    pf::UITextField* textFieldName() const { return textFieldName_.get(); }
    pf::UITextField* textFieldPwd() const { return textFieldPwd_.get(); }
    pf::UIButton* btnFinish() const { return btnFinish_.get(); }

private:
    void setupUI();
    void login();
    std::shared_ptr<TDXVCAccountRegister> self();

    std::shared_ptr<pf::UITextField> textFieldName_, textFieldPwd_;
    std::shared_ptr<pf::UIButton> btnFinish_;
};

// The last step of password recovery: the new password for the proven number; then back to the
// login screen.
class TDXVCAccountPassword : public TDXViewController,
                             public TDXAccountStep,
                             public pf::UITextFieldDelegate {
public:
    static constexpr double kBackDelay = 1.0;

    void viewDidLoad() override;
    void actionFinish();
    void methodEndEditing();

    pf::UITextField* textFieldPwd() const { return textFieldPwd_.get(); }
    pf::UIButton* btnFinish() const { return btnFinish_.get(); }

private:
    void setupUI();
    std::shared_ptr<TDXVCAccountPassword> self();

    std::shared_ptr<pf::UITextField> textFieldPwd_;
    std::shared_ptr<pf::UIButton> btnFinish_;
};
