// The last step of registering on the older account screens: nickname and password twice for
// the account the first step proved; then the registration, the login and the logged-in root.
#pragma once

#include <memory>
#include <string>

#include "client/account/TDXDataAccountHelp.h"
#include "client/account/ui/TDXVLoginViews.h"
#include "client/shell/TDXViewController.h"
#include "platform/ui/UIScrollView.h"

class TDXVCLoginRegisterDetail : public TDXViewController, public pf::UITextFieldDelegate {
public:
    static constexpr size_t kMaxNickname = 8;
    static constexpr size_t kMaxPassword = 16;
    static constexpr double kBackDelay = 2.0;

    std::shared_ptr<TDXDataAccountHelp> accountHelp;

    ~TDXVCLoginRegisterDetail() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void leftNavItemClicked();
    void rightNavItemClicked();
    void selfEndEditing();

    void textFieldDidEndEditing(pf::UITextField& tf) override;
    bool shouldChangeCharactersInRange(pf::UITextField& tf, pf::NSRange range,
                                       const std::string& replacement) override;

    TDXVLoginDetailCell* cellNickName() const { return cellNickName_.get(); }
    TDXVLoginDetailCell* cellPwd() const { return cellPwd_.get(); }
    TDXVLoginDetailCell* cellPwdConfirm() const { return cellPwdConfirm_.get(); }
    // The account the engine is sent: area code and number, or the e-mail address.
    static std::string accountOf(const TDXDataAccountHelp& help);

private:
    void setupUI();
    void handleTextDidChange(const void* sender);
    void copyFields();
    void login(const std::string& account);
    std::shared_ptr<TDXVCLoginRegisterDetail> self();

    std::shared_ptr<TDXVLoginNavigationBar> navBar_;
    std::shared_ptr<pf::UIScrollView> scrollView_;
    std::shared_ptr<TDXVLoginDetailCell> cellNickName_, cellPwd_, cellPwdConfirm_;
};
