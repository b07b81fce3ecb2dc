// "赞我的朋友": the players who praised the user's own place in one daily ranking, with the time
// of each praise. Read once; tapping a player's picture opens the player's profile.
#pragma once

#include <memory>
#include <vector>

#include "client/contacts/players/TDXPlayerRecords.h"
#include "client/shell/TDXViewController.h"
#include "client/widgets/TDXTableViewCell.h"
#include "platform/ui/UITableView.h"

class TDXVCCenterPraise : public TDXViewController,
                          public pf::UITableViewDataSource,
                          public pf::UITableViewDelegate,
                          public TDXTableViewCellDelegate {
public:
    static constexpr const char* kClassName = "TDXVCCenterPraise";
    static void registerScreens();

    // Set by the opener before the page loads.
    std::shared_ptr<TDXDataFiveRank> dataFiveRank;
    void setDataFiveRank(std::shared_ptr<TDXDataFiveRank> rank) { dataFiveRank = std::move(rank); }

    std::vector<std::shared_ptr<TDXDataFiveRankUp>> mArrFriend;
    pf::UITableView* tableView() const { return tableView_.lock().get(); }
    bool isLoading() const { return loading_; }
    // The day the praises are asked for: midnight of the ranking's day, a day earlier for day 5.
    static uint64_t requestTime(const TDXDataFiveRank& rank);

    void viewDidLoad() override;
    void setup() override;
    void setupData() override;
    void cleanSelf() override;

    int64_t numberOfRows(pf::UITableView& tv, int64_t section) override;
    std::shared_ptr<pf::UITableViewCell> cellForRow(pf::UITableView& tv,
                                                    pf::NSIndexPath ip) override;
    pf::CGFloat heightForRow(pf::UITableView& tv, pf::NSIndexPath ip) override;
    void cellElementClicked(TDXTableViewCell& cell) override;

    std::shared_ptr<pf::NSAttributedString> titleForEmptyDataSet(pf::UIScrollView& list) override;
    std::shared_ptr<pf::UIImage> imageForEmptyDataSet(pf::UIScrollView& list) override;
    pf::CGFloat verticalOffsetForEmptyDataSet(pf::UIScrollView& list) override { return -60; }

private:
    void setLoading(bool on);
    std::weak_ptr<pf::UITableView> tableView_;
    bool loading_ = false;
};
