// Password recovery on the older account screens: step one proves the mobile number with a
// code, step two sets the new password; then back to the older login screen.
#pragma once

#include <memory>
#include <string>

#include "client/account/TDXDataAccountHelp.h"
#include "client/account/ui/TDXVCAccountHelpArea.h"
#include "client/account/ui/TDXVLoginViews.h"
#include "client/shell/TDXViewController.h"
#include "platform/dispatch/timer.h"
#include "platform/ui/UIScrollView.h"

// What the older login screen offers the screens that return to it.
class TDXOlderLoginRoot {
public:
    virtual ~TDXOlderLoginRoot() = default;
    // Shown again with its empty phone-number form rather than a saved account.
    bool noneDefault = false;
};

class TDXVCLoginPasswordVerify : public TDXViewController,
                                 public TDXVCAccountHelpAreaDelegata,
                                 public pf::UITextFieldDelegate {
public:
    static constexpr int kWait = 30;
    std::shared_ptr<TDXDataAccountHelp> accountHelp;

    ~TDXVCLoginPasswordVerify() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void setupData() override;

    void areaChoose();
    void areaDidChooseAreaName(const std::string& name, const std::string& number) override;
    void layoutStatus(int mode);
    void getVerifyCode();
    void rightNavItemClicked();
    void turnToPasswordNew();
    void leftNavItemClicked();
    void selfEndEditing();
    void textFieldDidEndEditing(pf::UITextField& tf) override;
    bool shouldChangeCharactersInRange(pf::UITextField& tf, pf::NSRange range,
                                       const std::string& replacement) override;

    TDXVLoginDetailCell* cellLocation() const { return cellLocation_.get(); }
    TDXVLoginDetailCell* cellPhone() const { return cellPhone_.get(); }
    TDXVLoginDetailCell* cellVerify() const { return cellVerify_.get(); }

private:
    void setupUI();
    std::string account() const;
    std::shared_ptr<TDXVCLoginPasswordVerify> self();

    std::shared_ptr<TDXVLoginNavigationBar> navBar_;
    std::shared_ptr<pf::UIScrollView> scrollView_;
    std::shared_ptr<TDXVLoginDetailCell> cellLocation_, cellPhone_, cellVerify_;
    std::shared_ptr<pf::Timer> timer_;
};

class TDXVCLoginPasswordNew : public TDXViewController, public pf::UITextFieldDelegate {
public:
    static constexpr double kBackDelay = 2.0;
    std::shared_ptr<TDXDataAccountHelp> accountHelp;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void rightNavItemClicked();
    void turnToLogin();
    void leftNavItemClicked();
    void selfEndEditing();
    void textFieldDidEndEditing(pf::UITextField& tf) override;
    bool shouldChangeCharactersInRange(pf::UITextField& tf, pf::NSRange range,
                                       const std::string& replacement) override;

    TDXVLoginDetailCell* cellPwd() const { return cellPwd_.get(); }
    TDXVLoginDetailCell* cellPwdConfirm() const { return cellPwdConfirm_.get(); }

private:
    void setupUI();
    std::shared_ptr<TDXVCLoginPasswordNew> self();

    std::shared_ptr<TDXVLoginNavigationBar> navBar_;
    std::shared_ptr<pf::UIScrollView> scrollView_;
    std::shared_ptr<TDXVLoginDetailCell> cellPwd_, cellPwdConfirm_;
};
