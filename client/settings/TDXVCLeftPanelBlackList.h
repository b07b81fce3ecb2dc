// The black list: the players the user has blocked, each opening its profile, with two swipe
// actions behind a confirmation: delete the friend, or take the player off the list. The list
// changes only after the service confirms.
#pragma once

#include <memory>
#include <vector>

#include "client/contacts/TDXDataFriend.h"
#include "client/core/TDXDataError.h"
#include "client/settings/TDXVCLeftPanelRoot.h"
#include "client/widgets/TDXTableViewCell.h"

class TDXVCLeftPanelBlackList : public TDXVCLeftPanelRoot, public TDXSwipeTableCellDelegate {
public:
    static constexpr const char* kClassName = "TDXVCLeftPanelBlackList";
    static constexpr double kSwipeWidth = 60;

    void viewDidLoad() override;
    void setup() override;
    void setupData() override;
    // The two actions of a row, after the user confirmed.
    void deleteFriend(const TDXFriendPtr& aFriend);
    void removeFromBlackList(const TDXFriendPtr& aFriend);

    TDXFriendList friends;

    bool swipeTableCellCanSwipe(TDXSwipeTableCell&, Direction direction) override {
        return direction == RightToLeft;
    }
    bool swipeTableCellTappedButton(TDXSwipeTableCell& cell, int64_t index,
                                    Direction direction) override;

    int64_t numberOfRows(pf::UITableView&, int64_t) override;
    std::shared_ptr<pf::UITableViewCell> cellForRow(pf::UITableView&, pf::NSIndexPath ip) override;
    pf::CGFloat heightForRow(pf::UITableView&, pf::NSIndexPath) override;
    void didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) override;

private:
    std::shared_ptr<TDXVCLeftPanelBlackList> me() {
        return std::static_pointer_cast<TDXVCLeftPanelBlackList>(sharedController());
    }
    void removed(const TDXFriendPtr& aFriend, const TDXDataErrorPtr& e);
};
