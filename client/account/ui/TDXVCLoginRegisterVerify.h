// The first step of registering on the older account screens: the account (a mobile number
// with its area, or an e-mail address), a verification code for it with a 30-second wait before
// the next, the terms; on to the details once the code checks out.
#pragma once

#include <memory>
#include <string>

#include "client/account/TDXDataAccountHelp.h"
#include "client/account/ui/TDXVCAccountHelpArea.h"
#include "client/account/ui/TDXVLoginViews.h"
#include "client/shell/TDXViewController.h"
#include "platform/dispatch/timer.h"
#include "platform/ui/UIScrollView.h"

class TDXVCLoginRegisterVerify : public TDXViewController,
                                 public pf::UITextFieldDelegate,
                                 public TDXVCAccountHelpAreaDelegata,
                                 public TDXVLoginDetailFooterDelegate {
public:
    static constexpr int kWait = 30;
    static constexpr double kTipSeconds = 2.0;

    std::shared_ptr<TDXDataAccountHelp> accountHelp;

    ~TDXVCLoginRegisterVerify() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void setupData() override;
    void cleanSelf() override;

    void layoutStatus(int mode);
    void leftNavItemClicked();
    void rightNavItemClicked();
    void clickedToGetVerifyCode();
    void clickedToChooseArea();
    void selfEndEditing();
    void setupAlertViewForAccountTips();

    void textFieldDidBeginEditing(pf::UITextField& tf) override;
    bool textFieldShouldReturn(pf::UITextField& tf) override;
    void textFieldDidEndEditing(pf::UITextField& tf) override;
    bool shouldChangeCharactersInRange(pf::UITextField& tf, pf::NSRange range,
                                       const std::string& replacement) override;
    void areaDidChooseAreaName(const std::string& name, const std::string& number) override;
    void agreeTermsDidChanged(bool agreed) override;
    void turnServiceDetailButtonDidClicked() override;

    TDXVLoginDetailCell* cellLocation() const { return cellLocation_.get(); }
    TDXVLoginDetailCell* cellPhone() const { return cellPhone_.get(); }
    TDXVLoginDetailCell* cellVerify() const { return cellVerify_.get(); }
    TDXVLoginDetailFooter* footer() const { return footer_.get(); }
    bool isCounting() const { return timer_ && timer_->isValid(); }

private:
    void setupUI();
    void stopTimer();
    std::string account() const;
    std::shared_ptr<TDXVCLoginRegisterVerify> self();

    std::shared_ptr<TDXVLoginNavigationBar> navBar_;
    std::shared_ptr<pf::UIScrollView> scrollView_;
    std::shared_ptr<TDXVLoginDetailCell> cellLocation_, cellPhone_, cellVerify_;
    std::shared_ptr<TDXVLoginDetailFooter> footer_;
    std::shared_ptr<pf::Timer> timer_;
};
