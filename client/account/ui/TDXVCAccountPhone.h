// The first step of registering (verifyType 0) or of recovering a password (verifyType 1): a
// mainland mobile number, an SMS code for it, and on to the nickname and password form or the
// new-password form once the code checks out.
#pragma once

#include <memory>

#include "client/account/ui/TDXAccountCountdown.h"
#include "client/account/ui/TDXAccountFlow.h"
#include "client/account/ui/TDXVAccountLines.h"
#include "client/shell/TDXViewController.h"
#include "platform/ui/UITextField.h"

class TDXVCAccountPhone : public TDXViewController,
                          public TDXAccountStep,
                          public pf::UITextFieldDelegate,
                          public TDXVAccountAgreementViewDelegate {
public:
    static constexpr size_t kCodeLength = 6;
    static constexpr size_t kPhoneLength = 11;

    TDXVCAccountPhone();
    ~TDXVCAccountPhone() override;

    void viewDidLoad() override;
    void cleanSelf() override;

    void actionGetCheckCode();
    void actionNextStep();
    void methodEndEditing();

    bool shouldChangeCharactersInRange(pf::UITextField& tf, pf::NSRange range,
                                       const std::string& replacement) override;
    void accountAgrementViewDidClickedDetail(TDXVAccountAgreementView& view) override;

    pf::UITextField* textFieldAct() const { return textFieldAct_.get(); }
    pf::UITextField* textFieldCode() const { return textFieldCode_.get(); }
    pf::UIButton* btnCode() const { return btnCode_.get(); }
    pf::UIButton* btnNext() const { return btnNext_.get(); }
    TDXVAccountAgreementView* agreementView() const { return agreementView_.get(); }
    TDXVAccountHotlineView* hotlineView() const { return hotlineView_.get(); }
    bool isCounting() const { return countdown_.isRunning(); }

private:
    void setupUI();
    void handleTextFieldTextDidChange(const void* sender);
    std::string account() const;
    std::shared_ptr<TDXVCAccountPhone> self();

    std::shared_ptr<pf::UIView> viewAct_, viewCode_;
    std::shared_ptr<pf::UITextField> textFieldAct_, textFieldCode_;
    std::shared_ptr<pf::UIButton> btnCode_, btnNext_;
    std::shared_ptr<TDXVAccountAgreementView> agreementView_;
    std::shared_ptr<TDXVAccountHotlineView> hotlineView_;
    TDXAccountCountdown countdown_{"重新获取(%02ld)"};
    int64_t timeStart_ = 0;
};
