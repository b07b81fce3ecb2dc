// The new-friends screen ("新友"): the friend requests the user received, the notices that a
// request was accepted and the phone-book recommendations, as stored on the device when the
// screen opened. A request is accepted from its row, a phone-book contact is asked through the
// request editor, and a swipe takes a row off the open screen (the store keeps it).
#pragma once

#include <memory>
#include <vector>

#include "client/shell/TDXViewController.h"
#include "client/widgets/TDXTableViewCell.h"
#include "platform/ui/UITableView.h"

class TDXDataMsgSysFriend;

class TDXVCFriendsNew : public TDXViewController,
                        public pf::UITableViewDataSource,
                        public pf::UITableViewDelegate,
                        public TDXTableViewCellDelegate,
                        public TDXSwipeTableCellDelegate {
public:
    static constexpr const char* kClassName = "TDXVCFriendsNew";
    static void registerScreens();

    void viewDidLoad() override;
    void setup() override;
    void setupData() override;
    void cleanSelf() override;

    const std::vector<std::shared_ptr<TDXDataMsgSysFriend>>& rows() const { return rows_; }
    pf::UITableView* tableView() const { return table_.get(); }

    // The operation button of a row: accept a request, or ask a phone-book contact.
    void cellItemOperation(TDXTableViewCell& cell) override;
    bool swipeTableCellCanSwipe(TDXSwipeTableCell&, Direction direction) override {
        return direction == RightToLeft;
    }
    bool swipeTableCellTappedButton(TDXSwipeTableCell& cell, int64_t index,
                                    Direction direction) override;
    // Takes the row off the open screen.
    void removeRow(int64_t row);

    int64_t numberOfRows(pf::UITableView& tv, int64_t section) override {
        return static_cast<int64_t>(rows_.size());
    }
    std::shared_ptr<pf::UITableViewCell> cellForRow(pf::UITableView& tv,
                                                    pf::NSIndexPath ip) override;
    pf::CGFloat heightForRow(pf::UITableView& tv, pf::NSIndexPath ip) override;
    void didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) override {
        tv.deselectRow(ip, true);
    }
    std::shared_ptr<pf::NSAttributedString> titleForEmptyDataSet(pf::UIScrollView& list) override;
    pf::CGFloat verticalOffsetForEmptyDataSet(pf::UIScrollView&) override { return -50; }

private:
    std::weak_ptr<TDXVCFriendsNew> me();
    std::vector<std::shared_ptr<TDXDataMsgSysFriend>> rows_;
    std::shared_ptr<pf::UITableView> table_;
};
