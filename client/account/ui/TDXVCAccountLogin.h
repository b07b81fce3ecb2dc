// The login screen of the newer account screens, the window's root while nobody is logged in:
// account and password, the saved logins in a pop-up under the logo, and the ways on to
// password recovery, registration and the SMS check of a protected account.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/account/TDXAccountTool.h"
#include "client/account/ui/TDXVAccountListView.h"
#include "client/core/TDXRichTextView.h"
#include "client/foundation/TDXDataAccount.h"
#include "client/shell/TDXViewController.h"
#include "platform/ui/UITextField.h"

class TDXVCAccountLogin : public TDXViewController,
                          public pf::UITextFieldDelegate,
                          public TDXRichTextViewDelegate,
                          public TDXVAccountListViewDelegate {
public:
    // Longest texts the fields take (UTF-16 units); "*" may always be typed.
    static constexpr size_t kMaxPasswordLength = 16;
    static constexpr size_t kMaxAccountLength = 21;
    static constexpr double kFade = 0.25;

    TDXVCAccountLogin();
    ~TDXVCAccountLogin() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void cleanSelf() override;

    // Actions.
    void actionLogin();
    // Opens the saved-login pop-up under `sender`; with no sender, or while it shows, closes it.
    void actionChangeAccount(pf::UIView* sender);
    void actionFindPassword();
    void actionRegisterAccount();
    void actionTuruToException();

    // Form.
    void methodUpdateDefault(const std::shared_ptr<TDXDataAccount>& account);
    void methodUpdateIcon(const std::shared_ptr<TDXDataAccount>& account);
    void methodShowSwith(bool show);
    void methodAccountHighlighed(bool on);
    void methodPasswordHighlighed(bool on);
    void methodEndEditing();

    // Text fields.
    bool textFieldShouldReturn(pf::UITextField& tf) override;
    bool shouldChangeCharactersInRange(pf::UITextField& tf, pf::NSRange range,
                                       const std::string& replacement) override;
    void textFieldDidEndEditing(pf::UITextField& tf) override;
    // The hotline in the locked-account alert.
    bool richTextViewTouchEndRun(TDXRichTextView& view, const TDXRun& run) override;
    // Pop-up.
    void accountListDidSelectIndex(TDXVAccountListView& list, int64_t index) override;
    void accountListDidDeleteIndex(TDXVAccountListView& list, int64_t index) override;

    // Views.
    pf::UIButton* btnLogo() const { return btnLogo_.get(); }
    pf::UIButton* btnIcon() const { return btnIcon_.get(); }
    pf::UIImageView* imgVSwitch() const { return imgVSwitch_.get(); }
    pf::UIImageView* imgVAct() const { return imgVAct_.get(); }
    pf::UIImageView* imgVPwd() const { return imgVPwd_.get(); }
    pf::UITextField* textFieldAct() const { return textFieldAct_.get(); }
    pf::UITextField* textFieldPwd() const { return textFieldPwd_.get(); }
    pf::UIButton* btnFindPwd() const { return btnFindPwd_.get(); }
    pf::UIButton* btnLogin() const { return btnLogin_.get(); }
    pf::UIButton* btnRegister() const { return btnRegister_.get(); }
    pf::UIView* viewCover() const { return viewCover_.get(); }
    TDXVAccountListView* listView() const { return listView_.lock().get(); }

    std::shared_ptr<TDXDataAccountMode> accountMode;
    std::vector<std::shared_ptr<TDXDataAccount>> mArrActLists;

private:
    void setupUI();
    void handleTextFieldTextDidChange(const void* sender);
    std::shared_ptr<TDXVCAccountLogin> self();
    std::shared_ptr<TDXDataAccount> savedAccountMatching(const std::string& typed) const;

    std::shared_ptr<pf::UIButton> btnLogo_, btnIcon_, btnFindPwd_, btnLogin_, btnRegister_;
    std::shared_ptr<pf::UIImageView> imgVSwitch_, imgVAct_, imgVPwd_;
    std::shared_ptr<pf::UIView> viewAct_, viewPwd_, viewCover_;
    std::shared_ptr<pf::UITextField> textFieldAct_, textFieldPwd_;
    std::weak_ptr<TDXVAccountListView> listView_;
    pf::UIColor tineColor_;
    bool switchShown_ = false;
};
