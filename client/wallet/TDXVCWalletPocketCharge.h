// Top-up of the change balance: the user picks the paying card and types an amount in yuan; a
// valid amount goes with the card to the payment password screen in its top-up purpose.
#pragma once

#include <memory>

#include "client/shell/TDXViewController.h"
#include "client/wallet/TDXDataWallet.h"

namespace pf {
class UILabel;
class UITextField;
}  // namespace pf

class TDXVCWalletPocketCharge : public TDXViewController {
public:
    static constexpr const char* kClassName = "TDXVCWalletPocketCharge";
    static constexpr uint8_t kPasswdTypeTopUp = 6;
    static void registerScreens();

    void viewDidLoad() override;
    void setui();
    void selectBank();
    void setPassWd();
    void cleanSelf() override;

    // The bound cards the opener hands over; the first is the card shown at first.
    TDXWalletCardList cards;
    TDXWalletCardPtr cardInfo;
    pf::UITextField* textField() const { return textField_.lock().get(); }
    pf::UILabel* lblBank() const { return lblBank_.lock().get(); }

private:
    std::weak_ptr<pf::UITextField> textField_;
    std::weak_ptr<pf::UILabel> lblBank_;
};
