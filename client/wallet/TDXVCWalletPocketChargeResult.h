// The result of a successful top-up (type 0) or withdrawal application (type 1): the card and
// the amount, and "完成" back to the wallet home. The payment password screen that pushes it
// leaves the stack, so going back leads to the top-up or withdrawal screen.
#pragma once

#include <cstdint>
#include <memory>

#include "client/shell/TDXViewController.h"
#include "client/wallet/TDXDataWallet.h"
#include "client/wallet/TDXWalletScreens.h"

class TDXTableViewCellOneSmall;
namespace pf {
class UIImageView;
class UILabel;
}  // namespace pf

class TDXVCWalletPocketChargeResult : public TDXViewController, public TDXWalletScreenInput {
public:
    static constexpr const char* kClassName = "TDXVCWalletPocketChargeResult";
    enum : uint8_t { kTopUp = 0, kWithdraw = 1 };
    static void registerScreens();

    void viewDidLoad() override;
    void setup() override;
    void setType(long t) override { type = static_cast<uint8_t>(t); }
    void setChargeResult(long t, const TDXWalletCardPtr& card, int32_t fen,
                         uint8_t status) override {
        setType(t);
        cardInfo = card;
        money = fen;
        tradeStatus = status;
    }
    void doneClick();

    uint8_t type = kTopUp;
    int32_t money = 0;
    TDXWalletCardPtr cardInfo;
    // The trade status of the answer; a top-up the partner is still processing says so.
    uint8_t tradeStatus = TDXDataWalletTrade::kSucc;

    TDXTableViewCellOneSmall* cell1() const { return cell1_.lock().get(); }
    TDXTableViewCellOneSmall* cell2() const { return cell2_.lock().get(); }
    pf::UILabel* lblResult() const { return lblResult_.lock().get(); }
    pf::UIImageView* imgResult() const { return imgResult_.lock().get(); }

private:
    std::weak_ptr<TDXTableViewCellOneSmall> cell1_, cell2_;
    std::weak_ptr<pf::UILabel> lblResult_;
    std::weak_ptr<pf::UIImageView> imgResult_;
};
