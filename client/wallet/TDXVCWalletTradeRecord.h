// The wallet's trades, fifteen a page in the order the service sends them, under month headers,
// with pull-to-refresh and pull-up paging; and one trade's detail by its kind.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/shell/TDXViewController.h"
#include "client/wallet/TDXDataWallet.h"
#include "client/widgets/TDXTableViewCell.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITableView.h"

class TDXVWalletTradeRecordCell : public TDXTableViewCellOne {
public:
    using TDXTableViewCellOne::TDXTableViewCellOne;
    static double getCellHeight() { return 65; }
    double cellHeight() const override { return getCellHeight(); }
    void setup() override;
    void setTradeInfo(const TDXTradeInfoPtr& info);
    TDXTradeInfoPtr tradeInfo;
    std::shared_ptr<pf::UILabel> lblTitle, lblSubTitle, lblMoney, lblDate;
};

class TDXVCWalletTradeRecord : public TDXViewController,
                               public pf::UITableViewDataSource,
                               public pf::UITableViewDelegate {
public:
    static constexpr const char* kClassName = "TDXVCWalletTradeRecord";
    static constexpr long kPageSize = 15;

    // "%ld年%ld月" of a record's year and month.
    static std::string monthKey(const TDXDataTradeInfo& info);

    void viewDidLoad() override;
    void setup() override;
    void setupData() override;
    void cleanSelf() override;
    void refresh();
    // Pull-up paging: asks for the next page unless every record is in.
    void loadMore();
    void proData(const std::vector<TDXTradeInfoPtr>& page);

    int64_t numberOfSections(pf::UITableView& tv) override;
    int64_t numberOfRows(pf::UITableView& tv, int64_t section) override;
    std::shared_ptr<pf::UITableViewCell> cellForRow(pf::UITableView& tv,
                                                    pf::NSIndexPath ip) override;
    pf::CGFloat heightForRow(pf::UITableView&, pf::NSIndexPath) override;
    pf::CGFloat heightForHeader(pf::UITableView&, int64_t) override { return 36; }
    std::shared_ptr<pf::UIView> viewForHeader(pf::UITableView& tv, int64_t section) override;
    void didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) override;
    std::shared_ptr<pf::NSAttributedString> titleForEmptyDataSet(pf::UIScrollView& list) override;
    std::shared_ptr<pf::UIImage> imageForEmptyDataSet(pf::UIScrollView& list) override;
    pf::CGFloat verticalOffsetForEmptyDataSet(pf::UIScrollView&) override { return -50; }

    long page = 0;
    long count = 0;
    // The total the last answer reported, once a page came in.
    std::optional<long> total;
    std::vector<std::string> months;
    std::map<std::string, std::vector<TDXTradeInfoPtr>> dict;
    std::weak_ptr<pf::UITableView> tableView;
    bool loading = false;
};

class TDXVCWalletTradeDetail : public TDXViewController,
                               public pf::UITableViewDataSource,
                               public pf::UITableViewDelegate {
public:
    static constexpr const char* kClassName = "TDXVCWalletTradeDetail";
    struct Row {
        std::string title, content;
    };

    void viewDidLoad() override;
    void setup() override;
    void setupData() override;
    void cleanSelf() override;
    void proData();
    // The payee of a transfer opens the payee's profile.
    void tapValue(const Row& row);

    int64_t numberOfRows(pf::UITableView& tv, int64_t section) override;
    std::shared_ptr<pf::UITableViewCell> cellForRow(pf::UITableView& tv,
                                                    pf::NSIndexPath ip) override;
    pf::CGFloat heightForRow(pf::UITableView&, pf::NSIndexPath) override { return 30; }

    TDXTradeInfoPtr tradeInfo;
    std::vector<Row> rows;
    std::shared_ptr<pf::UILabel> lblTitle, lblMoney;
    std::weak_ptr<pf::UITableView> tableView;
};
