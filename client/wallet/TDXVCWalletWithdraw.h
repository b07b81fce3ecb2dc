// Withdrawal of the change balance to a bound card: a typed amount or everything, with the
// handling fee charged on top, confirmed and handed to the payment password screen.
#pragma once

#include <cstdint>
#include <memory>

#include "client/shell/TDXViewController.h"
#include "client/wallet/TDXDataWallet.h"

namespace pf {
class UILabel;
class UITextField;
}  // namespace pf

class TDXVCWalletWithdraw : public TDXViewController {
public:
    static constexpr const char* kClassName = "TDXVCWalletWithdraw";
    static constexpr uint8_t kPasswdTypeWithdraw = 7;
    // Withdrawing everything is allowed up to this balance.
    static constexpr int64_t kMaxDrawAll = 3000000;
    static void registerScreens();

    // The fee in fen of withdrawing a typed amount, and of withdrawing a whole balance.
    static int64_t feeOfAmount(int64_t amount);
    static int64_t feeOfBalance(int64_t balance);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void setui();
    void selectBank();
    void withDraw();
    void drawAll();
    void pushVC(int64_t amount);

    TDXWalletCardList cards;
    TDXWalletCardPtr cardInfo;
    pf::UITextField* textField() const { return textField_.lock().get(); }
    pf::UILabel* lblBank() const { return lblBank_.lock().get(); }
    pf::UILabel* lblMoney() const { return lblMoney_.lock().get(); }

private:
    std::shared_ptr<TDXVCWalletWithdraw> me() {
        return std::static_pointer_cast<TDXVCWalletWithdraw>(sharedController());
    }
    int64_t balance() const;
    void showBalance();

    std::weak_ptr<pf::UITextField> textField_;
    std::weak_ptr<pf::UILabel> lblBank_, lblMoney_;
};
