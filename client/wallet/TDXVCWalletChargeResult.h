// The screen after a payment out of the wallet succeeded (a transfer, or fish bought): "支付成功",
// what was paid to whom, the amount, and "完成" back to the wallet home or the buying-fish
// screen. Everything it shows is given by its opener.
#pragma once

#include <cstdint>
#include <memory>

#include "client/core/TDXDataText.h"
#include "client/shell/TDXViewController.h"

class TDXRichTextView;

class TDXVCWalletChargeResult : public TDXViewController {
public:
    static constexpr const char* kClassName = "TDXVCWalletChargeResult";

    void viewDidLoad() override;
    void cleanSelf() override;
    void setui();
    void doneClick();

    std::shared_ptr<TDXDataText> dataText;
    uint32_t money = 0;  // fen

    // The three texts, top down (for tests and layout).
    std::shared_ptr<TDXRichTextView> txtTitle, txtDesc, txtMoney;
    std::shared_ptr<pf::UIButton> btnDone;
};
