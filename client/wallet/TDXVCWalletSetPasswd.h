// The one screen where the six-digit payment password is typed, whatever it is for: the opener
// sets a purpose (passwdType) and the operation's data; the sixth digit runs the purpose's step
// (set or change the password, check it, or send the operation with it) and moves on. A wallet
// without a password first sets one and then carries on with the purpose.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "client/core/TDXDataError.h"
#include "client/core/TDXDataPlayer.h"
#include "client/shell/TDXViewController.h"
#include "client/wallet/TDXDataWallet.h"
#include "client/wallet/TDXVWalletPassWordView.h"
#include "platform/ui/UILabel.h"

class TDXVCWalletSetPasswd : public TDXViewController, public pf::UITextViewDelegate {
public:
    static constexpr const char* kClassName = "TDXVCWalletSetPasswd";
    // Purposes.
    enum : long {
        kInput = 1,
        kChange = 2,
        kForget = 3,
        kAddCard = 4,
        kUnbind = 5,
        kCharge = 6,
        kWithdraw = 7,
        kTransfer = 8,
        kGesture = 10,
    };

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void setup() override;
    void cleanSelf() override;

    void setTitle();
    void checkPw();
    void setStep(long step);
    long step() const { return step_; }
    // The steps, run with the six digits taken out of the box.
    void setPw(std::string pw);
    void doPay(std::string pw);
    void editPw(std::string pw);
    void forgetPassWord(std::string pw);
    void bandCard(std::string pw);
    void unBandCard(std::string pw);
    void charge(std::string pw);
    void withDraw(std::string pw);
    void transfer(std::string pw);
    void setGusturePw(std::string pw);
    void showPassAlert(const TDXDataErrorPtr& e);

    bool shouldChangeTextInRange(pf::UITextView& tv, pf::NSRange range,
                                 const std::string& text) override;
    void textViewDidChange(pf::UITextView& tv) override;

    // Set by the opener.
    long passwdType = 0;
    int32_t money = 0;
    TDXWalletCardPtr cardInfo;
    std::shared_ptr<TDXDataPlayer> player;
    std::string recevCardNo;
    std::string des;
    std::string realName;
    std::function<void(bool)> block;

    std::shared_ptr<pf::UILabel> lblTint() const { return lblTint_.lock(); }
    std::shared_ptr<TDXVWalletPassWordView> passView() const { return passView_.lock(); }
    // True while a command sent with the password is on its way: the box takes nothing.
    bool isBusy() const { return busy_; }

private:
    std::weak_ptr<TDXVCWalletSetPasswd> self();
    bool hasPassword() const;
    // The typed digits, taken out of the box (which is emptied).
    std::string takeTyped();
    void clearBox();
    void setBusy(bool busy);
    void popAfter(double seconds);
    // The money commands' common answer.
    void moneyAnswered(long purpose, const TDXWalletTradePtr& trade, const TDXDataErrorPtr& e);

    long step_ = 0;
    std::string firstPw_, secondPw_;
    bool busy_ = false;
    std::weak_ptr<pf::UILabel> lblTint_;
    std::weak_ptr<TDXVWalletPassWordView> passView_;
};
