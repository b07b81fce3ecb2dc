// Buying fish with real money, for oneself or a friend, in shares of 100 g at 1.02 yuan a share:
// an order for the recipient first, then the order paid through the wallet helper's pop-ups.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "client/core/TDXDataError.h"
#include "client/core/TDXDataPlayer.h"
#include "client/core/TDXRichTextView.h"
#include "client/shell/TDXViewController.h"
#include "client/wallet/TDXDataWallet.h"
#include "client/wallet/TDXWalletScreens.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UITextField.h"

class TDXVCWalletChargeFish : public TDXViewController,
                              public TDXWalletScreenInput,
                              public pf::UIScrollViewDelegate,
                              public pf::UITextFieldDelegate {
public:
    static constexpr const char* kClassName = "TDXVCWalletChargeFish";
    static constexpr int32_t kMaxShares = 9800;
    static constexpr int32_t kGramsPerShare = 100;
    // The price of the grams in fen (1.02 yuan a share), truncated.
    static int32_t fenForGrams(int32_t grams);

    void viewDidLoad() override;
    void setui();
    void cleanSelf() override;
    void setWalletInfo(const TDXWalletInfoPtr& info) override { walletInfo = info; }
    void selectPlayer();
    // The recipient the picker handed back; nothing changes without one.
    void choosePlayer(const std::shared_ptr<TDXDataPlayer>& chosen);
    bool shouldChangeCharactersInRange(pf::UITextField& tf, pf::NSRange range,
                                       const std::string& replacement) override;
    void textFieldDidChange();
    void chargeFish();
    void alertWithTitle(const std::string& title);
    void scrollViewWillBeginDragging(pf::UIScrollView& sv) override;

    TDXWalletInfoPtr walletInfo;
    std::shared_ptr<TDXDataPlayer> player;
    int32_t fish = 0;  // fen to pay for the current entry
    std::weak_ptr<pf::UIImageView> imgV;
    std::weak_ptr<TDXRichTextView> nickName;
    std::weak_ptr<pf::UITextField> textField;
    std::weak_ptr<TDXRichTextView> lblMoney, lblAmount;
    std::weak_ptr<pf::UIButton> btnNext;
    std::weak_ptr<pf::UIView> overlay;

private:
    std::weak_ptr<TDXVCWalletChargeFish> weakSelf();
    void pay(uint64_t order, int32_t shares);
    void paid(const TDXWalletTradePtr& trade, const TDXDataErrorPtr& e);
};
