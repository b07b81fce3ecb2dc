// The change balance ("零钱"): the balance and the partner card number, and the only road to
// top-up and withdrawal, open to an approved real name with a bound card.
#pragma once

#include <memory>
#include <string>

#include "client/shell/TDXViewController.h"
#include "client/wallet/TDXDataWallet.h"
#include "client/wallet/TDXWalletScreens.h"
#include "platform/ui/UILabel.h"

class TDXVCWalletPocket : public TDXViewController, public TDXWalletScreenInput {
public:
    static constexpr const char* kClassName = "TDXVCWalletPocket";
    enum : long { kCharge = 1, kWithdraw = 2 };

    // The number in groups of four from its end, each followed by a blank; nullopt when it
    // holds anything but digits.
    static std::optional<std::string> formatNo(const std::string& number);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void setup() override;
    void setupData() override;
    void cleanSelf() override;
    void btnClick(long tag);
    void setWalletInfo(const TDXWalletInfoPtr& info) override { walletInfo = info; }

    TDXWalletInfoPtr walletInfo;
    bool isHaveBindCard = false;
    TDXWalletCardList cards;
    std::shared_ptr<pf::UILabel> lblBalance, lblCard;
};
