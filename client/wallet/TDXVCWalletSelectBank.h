// Where a new card was issued: the card kind and its bank, then the area and the branch of that
// bank. Each screen hands its choice back through `block` and pops itself. Branch answers count
// only for the latest query.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/shell/TDXViewController.h"
#include "client/wallet/TDXDataWallet.h"
#include "client/wallet/TDXVWalletInfoCells.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITextField.h"

class TDXVCWalletSelectBankCardType : public TDXViewController,
                                      public pf::UITableViewDataSource,
                                      public pf::UITableViewDelegate {
public:
    static constexpr const char* kClassName = "TDXVCWalletSelectBankCardType";
    static void registerScreens();

    void viewDidLoad() override;
    void setup() override;
    void setupData() override;
    void cleanSelf() override;
    void refreshBankList(int64_t index);
    void doneClick();

    int64_t numberOfSections(pf::UITableView&) override {
        return static_cast<int64_t>(sections.size());
    }
    int64_t numberOfRows(pf::UITableView&, int64_t section) override;
    std::shared_ptr<pf::UITableViewCell> cellForRow(pf::UITableView& tv,
                                                    pf::NSIndexPath ip) override;
    pf::CGFloat heightForRow(pf::UITableView&, pf::NSIndexPath) override;
    pf::CGFloat heightForHeader(pf::UITableView&, int64_t) override { return 36; }
    std::shared_ptr<pf::UIView> viewForHeader(pf::UITableView& tv, int64_t section) override;
    void didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) override;

    std::shared_ptr<pf::NSAttributedString> titleForEmptyDataSet(pf::UIScrollView& list) override;
    std::shared_ptr<pf::UIImage> imageForEmptyDataSet(pf::UIScrollView& list) override;
    pf::CGFloat verticalOffsetForEmptyDataSet(pf::UIScrollView&) override { return -50; }

    std::function<void(const TDXWalletCardPtr&)> block;
    // The card kinds, then the banks; empty until the first bank answer.
    std::vector<TDXWalletCardList> sections;
    std::vector<std::string> sectionTitles;
    pf::UITableView* tableView() const { return tableView_.lock().get(); }

private:
    std::weak_ptr<pf::UITableView> tableView_;
};

class TDXVCWalletSelectBank : public TDXViewController,
                              public pf::UITableViewDataSource,
                              public pf::UITableViewDelegate,
                              public pf::UISearchBarDelegate {
public:
    static constexpr const char* kClassName = "TDXVCWalletSelectBank";
    static void registerScreens();

    void viewDidLoad() override;
    void setupData() override;
    void setup() override;
    void cleanSelf() override;
    std::shared_ptr<pf::UIView> createFooter();
    void getBankBranchList(const std::string& keyword);
    void areaChosen(const TDXWalletAreaPtr& province, const TDXWalletAreaPtr& city);

    int64_t numberOfRows(pf::UITableView& tv, int64_t section) override;
    std::shared_ptr<pf::UITableViewCell> cellForRow(pf::UITableView& tv,
                                                    pf::NSIndexPath ip) override;
    pf::CGFloat heightForRow(pf::UITableView& tv, pf::NSIndexPath ip) override;
    void didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) override;
    void scrollViewWillBeginDragging(pf::UIScrollView& sv) override;
    void textDidChange(pf::UISearchBar& sb, const std::string& text) override;
    void searchButtonClicked(pf::UISearchBar& sb) override;

    std::shared_ptr<pf::NSAttributedString> titleForEmptyDataSet(pf::UIScrollView& list) override;
    std::shared_ptr<pf::UIImage> imageForEmptyDataSet(pf::UIScrollView& list) override;
    pf::CGFloat verticalOffsetForEmptyDataSet(pf::UIScrollView&) override { return -50; }

    TDXWalletCardPtr bankInfo;
    std::function<void(const TDXWalletCardPtr&)> block;
    TDXWalletAreaPtr province, city;
    std::vector<TDXWalletAddBankCardCellModel> rows;
    TDXWalletCardList branches;
    pf::UITableView* tableView() const { return tableView_.lock().get(); }
    pf::UITableView* tableViewSearch() const { return tableViewSearch_.lock().get(); }
    pf::UISearchBar* searchBar() const { return searchBar_.lock().get(); }

private:
    std::shared_ptr<TDXVCWalletSelectBank> me() {
        return std::static_pointer_cast<TDXVCWalletSelectBank>(sharedController());
    }
    std::weak_ptr<pf::UITableView> tableView_, tableViewSearch_;
    std::weak_ptr<pf::UISearchBar> searchBar_;
    uint64_t branchSequence_ = 0;
};
