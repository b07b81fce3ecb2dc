// The daily ranking feed ("排行榜"): the user's ranking cards and the praises friends gave them,
// oldest at the top. It is the screen of the message tab's ranking session and of the personal
// centre's rankings entry; it keeps no store of its own and asks the player command class again
// when ranking messages arrive.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "client/feeds/centre/TDXVZoneBarbFeedCells.h"
#include "client/shell/TDXViewController.h"
#include "platform/base/notification.h"
#include "platform/ui/UITableView.h"

class TDXDataSession;

class TDXVCZoneBarbFeed : public TDXViewController,
                          public pf::UITableViewDataSource,
                          public pf::UITableViewDelegate,
                          public TDXVZoneBarbFeedRankDelegate,
                          public TDXVZoneBarbFeedPraiseDelegate {
public:
    static constexpr const char* kClassName = "TDXVCZoneBarbFeed";
    // The five-ranking pager this feed opens, and the parameters it hands it.
    static constexpr const char* kRankPager = "TDXVCZoneBarbRank";
    static constexpr const char* kParamGroup = "mArrDataFiveRank";
    static constexpr const char* kParamIndex = "defaultIndex";
    static void registerScreens();

    // A row: a ranking group (five records) or a list of one praise.
    struct Row {
        TDXFiveRankGroup rank;
        std::shared_ptr<TDXDataFiveRankUp> up;
        bool isRank() const { return !rank.empty(); }
        // The record that stands for the row.
        const void* identity() const {
            return isRank() ? static_cast<const void*>(rank.front().get())
                            : static_cast<const void*>(up.get());
        }
    };

    void setSession(std::shared_ptr<TDXDataSession> s) { session = std::move(s); }

    void viewDidLoad() override;
    void cleanSelf() override;

    // The pager page of a praised ranking: a ranking's page is its rank type.
    static int64_t pageOfPraisedRank(int8_t upRankType);

    // Steps, in the order they run.
    void setupUI();
    void setupData();
    void sortData();
    void insertData(const std::shared_ptr<TDXDataFiveRankUp>& up);
    void reloadDataWithAnimated(bool animated);
    void getLatestRankData();
    void actionToRefreshFeed();
    void handleSessionChanged(const pf::Notification& n);
    void handleMessage(const pf::Notification& n);

    // Table.
    int64_t numberOfRows(pf::UITableView&, int64_t) override {
        return static_cast<int64_t>(mArrMsgData.size());
    }
    std::shared_ptr<pf::UITableViewCell> cellForRow(pf::UITableView& tv,
                                                    pf::NSIndexPath ip) override;
    pf::CGFloat heightForRow(pf::UITableView& tv, pf::NSIndexPath ip) override;
    void scrollViewWillBeginDragging(pf::UIScrollView&) override { isScrolling = true; }
    void scrollViewWillBeginDecelerating(pf::UIScrollView&) override { isScrolling = true; }
    void scrollViewDidEndDecelerating(pf::UIScrollView&) override { isScrolling = false; }
    void scrollViewDidEndDragging(pf::UIScrollView&, bool willDecelerate) override {
        if (!willDecelerate) isScrolling = false;
    }

    // Cells.
    void feedRankCellDidClicked(TDXVZoneBarbFeedRank& cell) override;
    void feedRankCellDidClickedIndex(TDXVZoneBarbFeedRank& cell, int64_t index) override;
    void feedRankCellDidClickedPlayerIndex(TDXVZoneBarbFeedRank& cell, int64_t index) override;
    void feedRankCellDidClickedToDelete(TDXVZoneBarbFeedRank& cell) override;
    void feedPraiseCellDidClickedPlayer(TDXVZoneBarbFeedPraise& cell) override;
    void feedPraiseCellDidClicked(TDXVZoneBarbFeedPraise& cell) override;
    void feedPraiseCellDidClickedToDelete(TDXVZoneBarbFeedPraise& cell) override;

    std::shared_ptr<TDXDataSession> session;
    std::shared_ptr<pf::UITableView> tableView;
    // Rows shown, top to bottom; every ranking group and praise received, oldest first. All of
    // them are touched only on the main queue, where every answer arrives, so they need no lock.
    std::vector<Row> mArrMsgData;
    std::vector<TDXFiveRankGroup> mArrDataRank;
    std::vector<std::shared_ptr<TDXDataFiveRankUp>> mArrDataUp;
    bool isScrolling = false;

private:
    std::shared_ptr<TDXVCZoneBarbFeed> me() {
        return std::static_pointer_cast<TDXVCZoneBarbFeed>(sharedController());
    }
    // The row a cell shows, by asking the table; nullopt when the cell is not in it.
    std::optional<size_t> rowOf(const pf::UITableViewCell& cell) const;
    void openRankPager(const TDXFiveRankGroup& group, int64_t page);
    void openPlayer(uint64_t code);
    // Asks, then deletes the row standing for `identity` once the server agrees.
    void confirmDelete(const Row& row);
    void removeRow(const void* identity);

    int pendingFirstLoads_ = 0;
    std::vector<pf::ObserverToken> observers_;
};
