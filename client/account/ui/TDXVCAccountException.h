// The second step of logging into a protected account: an SMS code sent to the account's phone
// (with a one-minute countdown on the request button), then the login again with that code.
#pragma once

#include <memory>

#include "client/account/ui/TDXAccountCountdown.h"
#include "client/account/ui/TDXAccountFlow.h"
#include "client/foundation/TDXDataAccount.h"
#include "client/shell/TDXViewController.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITextField.h"

class TDXVCAccountException : public TDXViewController,
                              public TDXAccountStep,
                              public pf::UITextFieldDelegate {
public:
    TDXVCAccountException();
    ~TDXVCAccountException() override;

    void viewDidLoad() override;
    void cleanSelf() override;

    void actionGetCheckCode();
    void actionFinish();
    void methodEndEditing();

    pf::UILabel* labAccount() const { return labAccount_.get(); }
    pf::UITextField* textFieldCode() const { return textFieldCode_.get(); }
    pf::UIButton* btnCode() const { return btnCode_.get(); }
    pf::UIButton* btnFinish() const { return btnFinish_.get(); }
    bool isCounting() const { return countdown_.isRunning(); }

private:
    void setupUI();
    std::shared_ptr<TDXVCAccountException> self();

    pf::UIColor tineColor_;
    std::shared_ptr<pf::UIView> viewBg_, viewCode_;
    std::shared_ptr<pf::UILabel> labDesc_, labAccount_;
    std::shared_ptr<pf::UITextField> textFieldCode_;
    std::shared_ptr<pf::UIButton> btnCode_, btnFinish_;
    TDXAccountCountdown countdown_{"重新获取(%02ld)"};
    int64_t timeStart_ = 0;
};
