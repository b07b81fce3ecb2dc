// The bound bank cards, one coloured card per row: a swipe unbinds a card through the payment
// password screen, the footer button adds one through the same check.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "client/shell/TDXViewController.h"
#include "client/wallet/TDXDataWallet.h"
#include "client/wallet/TDXWalletScreens.h"
#include "client/widgets/TDXTableViewCell.h"

namespace pf {
class UIView;
class UILabel;
class UITableView;
}  // namespace pf

class TDXVWalletBankCardCell : public TDXTableViewCellOne {
public:
    static constexpr const char* kReuseIdentifier = "cellIdentifier";
    explicit TDXVWalletBankCardCell(
        pf::UITableViewCellStyle style = pf::UITableViewCellStyle::Default,
        const std::string& reuseIdentifier = std::string())
        : TDXTableViewCellOne(style, kReuseIdentifier) {}
    static std::shared_ptr<TDXVWalletBankCardCell> make();
    static double getCellHeight() { return 88; }
    double cellHeight() const override { return getCellHeight(); }

    void setup() override;
    void refresh(const TDXWalletCardPtr& card);
    // "**** " for every group of four digits but the last, counted from the right, then the
    // last group and a space; nothing for a text that is not all digits, "" for "".
    static std::optional<std::string> formatNo(const std::string& no);
    // The first three characters of a bank code (the whole code when shorter).
    static std::string bankPrefix(const std::string& bankNo);
    void longClick(pf::UIGestureRecognizer& g);

    pf::UIView* baseCell() const { return baseCell_.lock().get(); }
    TDXTableViewCellTwo* cell() const { return cell_.lock().get(); }
    pf::UILabel* lblCardNo() const { return lblCardNo_.lock().get(); }
    pf::UIView* highlightView() const { return highlightView_.lock().get(); }

private:
    std::weak_ptr<pf::UIView> baseCell_, highlightView_;
    std::weak_ptr<TDXTableViewCellTwo> cell_;
    std::weak_ptr<pf::UILabel> lblCardNo_;
};

class TDXVCWalletBankCard : public TDXViewController,
                            public pf::UITableViewDataSource,
                            public pf::UITableViewDelegate,
                            public TDXSwipeTableCellDelegate,
                            public TDXWalletScreenInput {
public:
    static constexpr const char* kClassName = "TDXVCWalletBankCard";
    static constexpr uint8_t kPasswdTypeAddCard = 4;
    static constexpr uint8_t kPasswdTypeUnbind = 5;
    static void registerScreens();
    // The card colour of a bank code: "#1a65a4" for an empty code, the table's colour for a
    // known prefix, "" (a clear card face) for any other.
    static std::string cardColor(const std::map<std::string, std::string>& table,
                                 const std::string& bankNo);

    void setIsUnbindCard(bool on) override { isUnbindCard = on; }
    void viewDidLoad() override;
    void setupData() override;
    void setup() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void cleanSelf() override;
    // The back item leads here: straight back to the wallet home when it is in the stack.
    void setupConfig() override;
    void pullBack();
    std::shared_ptr<pf::UIView> createFooter();
    void addCard();
    void unbind(const TDXWalletCardPtr& card);
    void alertWithTitle(const std::string& title);

    int64_t numberOfRows(pf::UITableView&, int64_t) override {
        return static_cast<int64_t>(cards.size());
    }
    std::shared_ptr<pf::UITableViewCell> cellForRow(pf::UITableView& tv,
                                                    pf::NSIndexPath ip) override;
    pf::CGFloat heightForRow(pf::UITableView&, pf::NSIndexPath) override {
        return TDXVWalletBankCardCell::getCellHeight();
    }
    bool shouldHighlightRow(pf::UITableView&, pf::NSIndexPath) override { return false; }
    void didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) override;
    bool swipeTableCellTappedButton(TDXSwipeTableCell& cell, int64_t index,
                                    Direction direction) override;

    bool isAddCard = false;
    bool isUnbindCard = false;
    std::map<std::string, std::string> dict;
    TDXWalletCardList cards;
    pf::UITableView* tableView() const { return tableView_.lock().get(); }
    // The success notice's covering view while it shows.
    pf::UIView* noticeView() const { return notice_.lock().get(); }

private:
    std::shared_ptr<TDXVCWalletBankCard> me() {
        return std::static_pointer_cast<TDXVCWalletBankCard>(sharedController());
    }
    void refreshCards(bool replace);

    std::weak_ptr<pf::UITableView> tableView_;
    std::weak_ptr<pf::UIView> notice_;
};
