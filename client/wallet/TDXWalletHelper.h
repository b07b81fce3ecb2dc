// The wallet's shared helper: it holds the last wallet state, real-name record and bound cards
// that every wallet screen reads and writes back, checks typed amounts, and runs the payment
// pop-ups of a purchase: the password pop-up, which hands the chosen means of payment with the
// six typed digits to the caller, and the pop-up choosing between the change balance, a bound
// card and adding a card. It sends no payment itself.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/core/TDXDataError.h"
#include "client/core/TDXLAPI.h"
#include "client/wallet/TDXDataWallet.h"
#include "client/wallet/TDXVWalletPassWordView.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UIViewController.h"

class TDXWalletHelper : public pf::UITextViewDelegate,
                        public pf::UITableViewDataSource,
                        public pf::UITableViewDelegate {
public:
    using PayCardBlock = std::function<void(const TDXWalletCardPtr&)>;
    using PayBlock = std::function<void(const std::string&, long)>;
    using SelectBlock = std::function<void(const TDXWalletCardPtr&)>;

    static constexpr const char* kAddCard = "添加银行卡";
    static constexpr int32_t kMaxMoneyFen = 1000000;

    static std::shared_ptr<TDXWalletHelper> shareManager();

    // Checks an amount typed in yuan; shows the text of the first rule it breaks.
    static bool isValidMoney(const std::string& text);
    // The exact number of fen a valid amount text names.
    static int32_t moneyToFen(const std::string& text);
    // A small menu pop-up ("交易记录", "安全管理", "实名认证") reporting the row chosen.
    static void walletMore(std::function<void(long)> block);

    // Refreshes walletInfo and authInfo; a failure keeps them.
    void refrehWallet(TDXResultBlock block);
    // Refreshes cards; a failure keeps them. `unused` has no effect.
    void refrehBankCardList(bool unused, TDXResultBlock block);

    // Starts a payment of `money` fen for `fish` grams over `vc`; `block` gets the chosen means
    // whose passWd holds the six digits, and must copy them at once: they are wiped after.
    void pay(int32_t money, int32_t fish, const std::shared_ptr<pf::UIViewController>& vc,
             PayCardBlock block);
    void payFinal(int32_t money, int32_t fish, const std::optional<TDXWalletCardList>& cards);
    void payWithPocket(int32_t money, int32_t fish, int32_t balance, TDXWalletCardPtr cardInfo,
                       const std::optional<TDXWalletCardList>& cards);
    void payWithCard(int32_t money, int32_t fish, int32_t balance,
                     const std::optional<TDXWalletCardList>& cards);
    void enterPassWord(int32_t money, int32_t fish, const TDXWalletCardPtr& bankInfo,
                       PayBlock block);
    void selectBankCard(const std::optional<TDXWalletCardList>& cards, int32_t payMoney,
                        int32_t fish, SelectBlock block);
    std::shared_ptr<pf::UIView> createHeader(int32_t fish, int32_t money);
    // Closes the open pop-up and wipes what was typed; the payment's caller calls it once it
    // has the password.
    void closePayPopup();

    // Pop-up actions.
    void selectPayWay();
    void addBankCard();
    void backClick();
    void cancelClick();

    // The password box.
    bool shouldChangeTextInRange(pf::UITextView& tv, pf::NSRange range,
                                 const std::string& text) override;
    void textViewDidChange(pf::UITextView& tv) override;
    // The choice pop-up's table.
    int64_t numberOfRows(pf::UITableView& tv, int64_t section) override;
    std::shared_ptr<pf::UITableViewCell> cellForRow(pf::UITableView& tv,
                                                    pf::NSIndexPath ip) override;
    void didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) override;

    TDXWalletInfoPtr walletInfo;
    TDXWalletAuthPtr authInfo;
    std::optional<TDXWalletCardList> cards;
    std::weak_ptr<pf::UIViewController> vc;
    PayCardBlock payCardBlock;
    PayBlock payBlock;
    SelectBlock selectBlock;
    TDXWalletCardPtr cardInfo;
    TDXWalletCardList banks;
    int32_t payMoney = 0;
    std::weak_ptr<TDXVWalletPassWordView> passView;
    // Set once six digits were handed over: the box takes nothing more until the next payment.
    bool handedOver = false;

private:
    std::weak_ptr<TDXWalletHelper> weakSelf() const { return self_; }
    void push(const std::shared_ptr<pf::UIViewController>& screen);
    void dismissPopup();
    std::weak_ptr<TDXWalletHelper> self_;
    std::weak_ptr<pf::UIView> popup_;
};
