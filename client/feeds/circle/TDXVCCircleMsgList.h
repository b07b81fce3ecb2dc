// The related messages of one zone ("消息列表"): other players' likes, comments and replies to
// the posts the user follows, paged backwards 30 at a time from the oldest shown record. A row
// opens its post; a swipe deletes one record, the bar button clears the zone's list.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "client/messages/model/TDXDataMsgCircle.h"
#include "client/shell/TDXViewController.h"
#include "client/widgets/TDXTableViewCell.h"
#include "platform/ui/UITableView.h"

class TDXRefreshFooter;

class TDXVCCircleMsgList : public TDXViewController,
                           public pf::UITableViewDataSource,
                           public pf::UITableViewDelegate,
                           public TDXSwipeTableCellDelegate {
public:
    static constexpr const char* kClassName = "TDXVCCircleMsgList";
    static constexpr double kSwipeWidth = 60;
    static void registerScreens();

    TDXVCCircleMsgList();
    void viewDidLoad() override;
    void setup() override;
    void setupData() override;
    void cleanSelf() override;

    void loadOldMsg();
    // The oldest shown record, or an empty post of the zone (the newest page) when none.
    TDXCircle getTargetMsg();
    void btnClicked();
    // Deletes one record once the user confirmed.
    void deleteRecord(const TDXCircle& record);
    // The row height of a record; also turns a reply's text into "回复" + name + ":" + text once.
    double heightOf(const TDXCircle& record);

    uint8_t zoneType = 0;
    std::vector<TDXCircle> rows;
    bool isLoading = false;
    bool isFirstLoad = true;
    bool hasClearButton() const { return hasClear_; }
    std::weak_ptr<pf::UITableView> tableView;
    TDXRefreshFooter* footer() const;

    int64_t numberOfRows(pf::UITableView& tv, int64_t section) override;
    std::shared_ptr<pf::UITableViewCell> cellForRow(pf::UITableView& tv,
                                                    pf::NSIndexPath ip) override;
    pf::CGFloat heightForRow(pf::UITableView& tv, pf::NSIndexPath ip) override;
    void willDisplayCell(pf::UITableView& tv, pf::UITableViewCell& cell,
                         pf::NSIndexPath ip) override;
    void didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) override;

    bool swipeTableCellCanSwipe(TDXSwipeTableCell&, Direction direction) override {
        return direction == RightToLeft;
    }
    bool swipeTableCellTappedButton(TDXSwipeTableCell& cell, int64_t index,
                                    Direction direction) override;

    std::string emptyTitleText() const { return "暂无相关数据"; }
    std::shared_ptr<pf::NSAttributedString> titleForEmptyDataSet(pf::UIScrollView& list) override;
    std::shared_ptr<pf::UIImage> imageForEmptyDataSet(pf::UIScrollView& list) override;
    pf::CGFloat verticalOffsetForEmptyDataSet(pf::UIScrollView& list) override { return -50; }

    // A page answer for the request sent under `serial`; `list` is empty or missing when the
    // zone has no older records.
    void pageArrived(uint64_t serial, const std::optional<std::vector<TDXCircle>>& list,
                     bool succeeded);
    uint64_t serial() const { return serial_; }

private:
    std::shared_ptr<TDXVCCircleMsgList> me() {
        return std::static_pointer_cast<TDXVCCircleMsgList>(sharedController());
    }
    void removeClearButton();
    void reload();
    bool hasClear_ = true;
    // Each page request carries the serial it was sent under; clearing the list moves it on, so
    // a page sent before the clear never fills the emptied list.
    uint64_t serial_ = 0;
};
