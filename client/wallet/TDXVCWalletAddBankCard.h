// Binding a new bank card: holder, number, type and bank, branch, security code of a credit
// card, the bank's phone number and an SMS code. The form only ever sends with the payment
// password checked before it; opened without one, it hands over to the password check first.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/core/TDXDataError.h"
#include "client/shell/TDXViewController.h"
#include "client/wallet/TDXDataWallet.h"
#include "client/wallet/TDXWalletScreens.h"
#include "platform/ui/UITableView.h"

class TDXVWalletInfoCell;
class TDXVWalletAddBankCardVerifyCell;
namespace pf {
class UIButton;
class UILabel;
}  // namespace pf

class TDXVCWalletAddBankCard : public TDXViewController,
                               public pf::UITableViewDataSource,
                               public pf::UITableViewDelegate,
                               public TDXWalletScreenInput {
public:
    static constexpr const char* kClassName = "TDXVCWalletAddBankCard";
    static constexpr uint8_t kPasswdTypeAddCard = 4;
    static void registerScreens();

    // The Luhn check; a character that is not a digit counts as 0.
    static bool isValidCardNo(const std::string& no);
    static bool isValidMobile(const std::string& phone);
    static bool isDigits(const std::string& text);

    void setPassWd(const std::string& pw) override { passWd = pw; }
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void setupData() override;
    void setup() override;
    void setupCells();
    void cleanSelf() override;
    std::shared_ptr<pf::UIView> createTableFooterView();
    // Validates the form; the card record, or null after a toast of the first failure.
    TDXWalletCardPtr getBankInfo(bool skipSmsCheck);
    void requestSms();
    void nextClick();
    void showPassAlert(const TDXDataErrorPtr& e);
    // A card type came back from the type screen.
    void cardTypeChosen(const TDXWalletCardPtr& bank);
    void branchChosen(const TDXWalletCardPtr& branch);

    int64_t numberOfRows(pf::UITableView&, int64_t) override {
        return static_cast<int64_t>(cells.size());
    }
    std::shared_ptr<pf::UITableViewCell> cellForRow(pf::UITableView& tv,
                                                    pf::NSIndexPath ip) override;
    pf::CGFloat heightForRow(pf::UITableView&, pf::NSIndexPath) override { return 44; }
    pf::CGFloat heightForHeader(pf::UITableView&, int64_t section) override {
        return section == 0 ? 36 : 18;
    }
    std::shared_ptr<pf::UIView> viewForHeader(pf::UITableView& tv, int64_t section) override;
    void didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) override;
    void scrollViewWillBeginDragging(pf::UIScrollView& sv) override;

    std::string passWd;
    std::vector<std::shared_ptr<pf::UITableViewCell>> cells;
    std::shared_ptr<TDXVWalletInfoCell> cellName, cellCardNo, cellCardType, cellBank, cellSecurty,
        cellPhone;
    std::shared_ptr<TDXVWalletAddBankCardVerifyCell> cellVerty;
    TDXWalletCardPtr bankInfo, bankBranchInfo;
    std::string strVerifyWaterNo;
    std::vector<std::string> sectionTitles;
    pf::UITableView* tableView() const { return tableView_.lock().get(); }
    pf::UIButton* btnAgree() const { return btnAgree_.lock().get(); }
    pf::UIButton* btnDone() const { return btnDone_.lock().get(); }

private:
    std::shared_ptr<TDXVCWalletAddBankCard> me() {
        return std::static_pointer_cast<TDXVCWalletAddBankCard>(sharedController());
    }
    bool hasSecurityRow() const;

    std::weak_ptr<pf::UITableView> tableView_;
    std::weak_ptr<pf::UIButton> btnAgree_, btnDone_;
};
