// The older login screen, opened modally from the side menu: account and password on the
// edition's blue, a round login button, and the ways on to registration, password recovery,
// the area picker and the SMS check of a protected account. Opened any other way it shows the
// first login saved on the device (avatar and name) and asks only for the password; the avatar
// opens the full-screen list of saved logins.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/account/TDXDataAccountHelp.h"
#include "client/account/ui/TDXVAccountList.h"
#include "client/account/ui/TDXVCAccountHelpArea.h"
#include "client/account/ui/TDXVCLoginPassword.h"
#include "client/account/ui/TDXVKeyboardNumberic.h"
#include "client/account/ui/TDXVLoginParts.h"
#include "client/core/TDXRichTextView.h"
#include "client/foundation/TDXDataAccount.h"
#include "client/shell/TDXViewController.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITextField.h"

class TDXVCLogin : public TDXViewController,
                   public pf::UITextFieldDelegate,
                   public TDXVKeyboardNumbericDelegate,
                   public TDXVCAccountHelpAreaDelegata,
                   public TDXVAccountListDelegate,
                   public TDXVTidemarLogoDelegate,
                   public TDXRichTextViewDelegate,
                   public TDXOlderLoginRoot {
public:
    // Layout types; the first three are the form's account kinds.
    enum : int8_t { kTypeMobile = 0, kTypeEmail = 1, kTypeVelto = 2, kTypeSaved = 3 };
    // Field styles.
    enum : int { kStyleMobile = 0, kStyleVelto = 1, kStyleEmail = 2, kStylePassword = 3 };
    static constexpr size_t kMaxPasswordLength = 16;
    static constexpr size_t kMaxKeypadDigits = 11;
    static constexpr size_t kMinAccountLength = 4, kMaxAccountLength = 20;
    static constexpr double kFlight = 0.2, kSpring = 0.45, kSpringDelay = 0.05, kBadgeFade = 0.15;

    ~TDXVCLogin() override;

    bool isPresent() const { return present_; }
    void setPresent(bool on) { present_ = on; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void cleanSelf() override;

    void layoutViewsWithAreaNearby();
    void layoutViewsForType(int8_t type);
    void setModeButtonTitle(const std::string& title);
    void setTextField(pf::UITextField& field, int style);
    void selfEndEditing();

    // Saved logins.
    void setupData() override;
    void setupDataForDefault(const std::shared_ptr<TDXDataAccount>& account);
    std::shared_ptr<pf::UIImage> getBlurredScreenShootImage() const;

    // Actions.
    void login();
    void changeLoginMode();
    void changeAccount();
    void actionClickedLogo();
    void findPassword();
    void registerAccount();
    void pushToAccountVerify();
    void phoneAreaChoose();
    void closeSelf();
    void loginForTourism();
    // Installs the two-second press that opens the server-address dialog (development runs).
    void addIP();

    // The account to send for `text`, or nothing after the HUD said why not.
    static std::optional<std::string> isValidAccount(const std::string& text);

    // Delegates.
    bool textFieldShouldReturn(pf::UITextField& tf) override;
    bool shouldChangeCharactersInRange(pf::UITextField& tf, pf::NSRange range,
                                       const std::string& replacement) override;
    void numberKeyboardInput(int64_t digit) override;
    void numberKeyboardBackspace() override;
    void changeKeyboardType() override;
    void numberKeyboardInputSpecial(const std::string& text) override;
    void areaDidChooseAreaName(const std::string& name, const std::string& number) override;
    void accountListDidSelectAccount(const std::shared_ptr<TDXDataAccount>& account,
                                     pf::CGRect iconFrame) override;
    void accountListDidDeleteAccount(const std::shared_ptr<TDXDataAccount>& account) override;
    void accountListDidDisappear() override;
    void tidemarLogoDidClicked(TDXVTidemarLogo& logo) override;
    bool richTextViewTouchEndRun(TDXRichTextView& view, const TDXRun& run) override;

    std::shared_ptr<TDXDataAccountHelp> accountHelp;
    std::shared_ptr<TDXDataAccount> dataAccount;
    std::vector<std::shared_ptr<TDXDataAccount>> mArrAccountLists;

    pf::UIImageView* imgVLogo() const { return imgVLogo_.get(); }
    pf::UIButton* btnIcon() const { return btnIcon_.get(); }
    pf::UIImageView* imgVSwitch() const { return imgVSwitch_.get(); }
    pf::UILabel* labAreaNum() const { return labAreaNum_.get(); }
    pf::UILabel* labAccount() const { return labAccount_.get(); }
    pf::UIView* viewLineOne() const { return viewLineOne_.get(); }
    pf::UIView* viewLineTwo() const { return viewLineTwo_.get(); }
    pf::UITextField* textFieldAccount() const { return textFieldAccount_.get(); }
    pf::UITextField* textFieldPassword() const { return textFieldPassword_.get(); }
    pf::UIButton* btnChangeMode() const { return btnChangeMode_.get(); }
    pf::UIButton* btnPassword() const { return btnPassword_.get(); }
    pf::UIButton* btnRegister() const { return btnRegister_.get(); }
    pf::UIButton* btnVisitor() const { return btnVisitor_.get(); }
    pf::UIButton* btnAreaNum() const { return btnAreaNum_.get(); }
    pf::UIButton* btnClose() const { return btnClose_.get(); }
    TDXVLoginButton* btnLogin() const { return btnLogin_.get(); }
    TDXVAccountList* viewAccountList() const { return viewAccountList_.get(); }
    const std::shared_ptr<pf::UIImage>& imgScreen() const { return imgScreen_; }

private:
    void setupUI();
    void showSavedLogins(const std::vector<std::shared_ptr<TDXDataAccount>>& list);
    void handleTextFieldTextDidChange(const void* sender);
    void replaceAccountSelection(const std::string& with);
    void loginEnded();
    std::shared_ptr<TDXVCLogin> self();

    bool present_ = false;
    // The account the last login sent; a protected account is checked and sent again with it.
    std::string sentAccount_;
    std::shared_ptr<pf::UIImage> imgScreen_;
    std::shared_ptr<pf::UIImageView> imgVLogo_, imgVSwitch_, imgVBg_;
    std::shared_ptr<pf::UIButton> btnIcon_, btnChangeMode_, btnPassword_, btnRegister_, btnVisitor_,
        btnAreaNum_, btnClose_;
    std::shared_ptr<pf::UILabel> labAreaNum_, labAccount_;
    std::shared_ptr<pf::UIView> viewLineOne_, viewLineTwo_;
    std::shared_ptr<pf::UITextField> textFieldAccount_, textFieldPassword_;
    std::shared_ptr<TDXVLoginButton> btnLogin_;
    std::shared_ptr<TDXVAccountList> viewAccountList_;
};
