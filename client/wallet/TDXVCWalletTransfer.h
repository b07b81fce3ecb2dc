// Sending money to one friend: the friend's picture and name, an amount in yuan and an optional
// note, checked and handed to the payment password screen, which sends the transfer.
#pragma once

#include <memory>
#include <string>

#include "client/core/TDXDataPlayer.h"
#include "client/core/TDXRichTextView.h"
#include "client/shell/TDXViewController.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UIWindow.h"

class TDXVCWalletTransfer : public TDXViewController, public pf::UITextFieldDelegate {
public:
    static constexpr const char* kClassName = "TDXVCWalletTransfer";

    // True when the text holds an emoji character.
    static bool containsEmoji(const std::string& text);

    ~TDXVCWalletTransfer() override;
    void viewDidLoad() override;
    void setup() override;
    void cleanSelf() override;
    void transefer();
    void pullBack();
    bool textFieldShouldBeginEditing(pf::UITextField& tf) override;

    std::shared_ptr<TDXDataPlayer> player;
    std::string recevCardNo;
    std::string realName;
    std::shared_ptr<pf::UITextField> textFieldMoney() const { return money_.lock(); }
    std::shared_ptr<pf::UITextField> textFieldDes() const { return des_.lock(); }
    std::shared_ptr<pf::UIButton> btn() const { return btn_.lock(); }
    std::shared_ptr<pf::UIImageView> imgV() const { return img_.lock(); }

private:
    void handleWillShowKeyboard(const pf::UIKeyboardInfo& info);
    std::weak_ptr<pf::UITextField> money_, des_, editing_;
    std::weak_ptr<pf::UIButton> btn_;
    std::weak_ptr<pf::UIImageView> img_;
    std::weak_ptr<pf::UIScrollView> scroll_;
    std::weak_ptr<TDXRichTextView> nickName_;
    int keyboardObserver_ = 0;
};
