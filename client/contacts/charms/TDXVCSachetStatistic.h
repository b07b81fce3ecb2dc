// The charm statistics ("贴符详情"): two segments, charms given and charms received, each a fixed
// list of ten rows under the line "4个/共1000g"; any row opens the statistics detail ("漂亮符"),
// ten rows of the round-icon form. Neither screen loads anything.
#pragma once

#include <cstdint>
#include <memory>

#include "client/shell/TDXViewController.h"
#include "client/shell/pages/TDXVCSegmented.h"
#include "client/widgets/TDXTableViewCell.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITableView.h"

// The one-character badge of a statistics row: "缘" in a blue-bordered box.
class TDXVYufuNameView : public pf::UIView {
public:
    static std::shared_ptr<TDXVYufuNameView> initWithFrame(const pf::CGRect& frame);
    pf::UILabel* label() const { return label_.get(); }

private:
    void setup();
    std::shared_ptr<pf::UILabel> label_;
};

class TDXVSachetStatisticCell : public TDXTableViewCellOne {
public:
    using TDXTableViewCellOne::TDXTableViewCellOne;
    static std::shared_ptr<TDXVSachetStatisticCell> make(const std::string& reuseIdentifier);

    void setup() override;
    int8_t cellType() const { return cellType_; }
    // 0: list row with the badge; otherwise a detail row with a round icon and no badge.
    void setCellType(int8_t type);
    // The rows show no record yet; the hook keeps the shape the lists call.
    void setupData(const std::shared_ptr<TDXData>& data, bool isLastIndexPath) {}
    TDXVYufuNameView* viewYufuName() const { return viewYufuName_.get(); }

private:
    int8_t cellType_ = 0;
    std::shared_ptr<TDXVYufuNameView> viewYufuName_;
};

class TDXVCSachetStatistic : public TDXVCSegmented,
                             public pf::UITableViewDataSource,
                             public pf::UITableViewDelegate {
public:
    static constexpr const char* kClassName = "TDXVCSachetStatistic";
    static constexpr const char* kHeaderText = "4个/共1000g";
    static constexpr int64_t kRows = 10;
    static void registerScreens();

    void viewDidLoad() override;
    void setup() override;
    void setTable();
    std::shared_ptr<pf::UITableView> tablewWithIndex(int32_t index);
    std::shared_ptr<pf::UIView> tableViewHeaderWithIndex(int32_t index);
    void cleanSelf() override;

    int64_t numberOfRows(pf::UITableView& tv, int64_t section) override { return kRows; }
    std::shared_ptr<pf::UITableViewCell> cellForRow(pf::UITableView& tv,
                                                    pf::NSIndexPath ip) override;
    pf::CGFloat heightForRow(pf::UITableView& tv, pf::NSIndexPath ip) override;
    void didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) override;

    std::shared_ptr<pf::UITableView> grantTab, harvestTab;
};

class TDXVCSachetStatisticDetail : public TDXViewController,
                                   public pf::UITableViewDataSource,
                                   public pf::UITableViewDelegate {
public:
    static constexpr const char* kClassName = "TDXVCSachetStatisticDetail";
    void viewDidLoad() override;
    void setup() override;
    void cleanSelf() override;

    int64_t numberOfRows(pf::UITableView& tv, int64_t section) override {
        return TDXVCSachetStatistic::kRows;
    }
    std::shared_ptr<pf::UITableViewCell> cellForRow(pf::UITableView& tv,
                                                    pf::NSIndexPath ip) override;
    pf::CGFloat heightForRow(pf::UITableView& tv, pf::NSIndexPath ip) override;

    pf::UITableView* tableView() const { return tableView_.lock().get(); }

private:
    std::weak_ptr<pf::UITableView> tableView_;
};
