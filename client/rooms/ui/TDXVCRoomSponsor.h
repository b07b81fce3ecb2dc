// The room's sponsor merchant: the sponsor screen shows the one sponsor, opens its profile,
// removes it by a swipe, and leads to the choice screen, which searches merchants by name and
// sets the chosen one. Every change is announced as "setSponsorEntity" with the new entity
// code (0 after a removal).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/core/TDXSmallRecords.h"
#include "client/shell/TDXViewController.h"
#include "client/widgets/TDXTableViewCell.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITextField.h"

class TDXDataRoom;

class TDXVCRoomSetSponsorDelegate {
public:
    virtual ~TDXVCRoomSetSponsorDelegate() = default;
    virtual void setSponsorEntity(uint64_t entityCode) = 0;
};

namespace TDXRoomSponsor {
// The room record a sponsor change sends: only the room's code and the new sponsor.
std::shared_ptr<TDXDataRoom> changeOf(uint64_t roomCode, uint64_t sponsorCode);
// Posts "setSponsorEntity" with the entity code.
void announce(uint64_t sponsorCode);
}  // namespace TDXRoomSponsor

class TDXVCRoomSponsor : public TDXViewController,
                         public TDXVCRoomSetSponsorDelegate,
                         public TDXSwipeTableCellDelegate,
                         public pf::UITableViewDataSource,
                         public pf::UITableViewDelegate {
public:
    static constexpr const char* kClassName = "TDXVCRoomSponsor";
    static void registerScreens();

    uint64_t sponsorCode = 0;
    uint64_t roomCode = 0;

    void viewDidLoad() override;
    void setup() override;
    void cleanSelf() override;
    void navRightBtnClick();
    void setSponsorEntity(uint64_t entityCode) override;
    // The removal after the alert's confirmation.
    void removeSponsor();
    pf::UITableView* tableView() const { return tableView_.get(); }

    int64_t numberOfRows(pf::UITableView&, int64_t) override { return 1; }
    std::shared_ptr<pf::UITableViewCell> cellForRow(pf::UITableView&, pf::NSIndexPath ip) override;
    pf::CGFloat heightForRow(pf::UITableView&, pf::NSIndexPath) override;
    void didSelectRow(pf::UITableView&, pf::NSIndexPath ip) override;
    bool swipeTableCellTappedButton(TDXSwipeTableCell& cell, int64_t index,
                                    Direction direction) override;

private:
    std::shared_ptr<TDXVCRoomSponsor> me() {
        return std::static_pointer_cast<TDXVCRoomSponsor>(sharedController());
    }
    std::shared_ptr<pf::UITableView> tableView_;
};

class TDXVCRoomSetSponsor : public TDXViewController,
                            public pf::UITableViewDataSource,
                            public pf::UITableViewDelegate {
public:
    static constexpr const char* kClassName = "TDXVCRoomSetSponsor";
    static constexpr const char* kEmptyTitle = "还没有设置赞助商家~\n搜索商家，点击设置";

    bool haveSponsor = false;
    uint64_t roomCode = 0;
    std::weak_ptr<TDXVCRoomSetSponsorDelegate> delegate;
    // The last search that found merchants.
    std::vector<std::shared_ptr<TDXDataEntitySponsor>> results;

    void viewDidLoad() override;
    void setup() override;
    void cleanSelf() override;
    void searchBarSearchButtonClicked();
    // Asks whether to set the merchant of a row, then sets it.
    void choose(size_t row);
    void setSponsor(uint64_t entityCode);
    // Back to the sponsor screen below, or replaced by a new one, half a second later.
    void popVC(uint64_t entityCode);
    pf::UITableView* tableView() const { return tableView_.get(); }
    pf::UISearchBar* searchBar() const { return searchBar_.get(); }

    std::shared_ptr<pf::NSAttributedString> titleForEmptyDataSet(pf::UIScrollView& list) override;
    pf::CGFloat verticalOffsetForEmptyDataSet(pf::UIScrollView&) override { return -25; }

    int64_t numberOfRows(pf::UITableView&, int64_t) override {
        return static_cast<int64_t>(results.size());
    }
    std::shared_ptr<pf::UITableViewCell> cellForRow(pf::UITableView&, pf::NSIndexPath ip) override;
    pf::CGFloat heightForRow(pf::UITableView&, pf::NSIndexPath) override;
    void didSelectRow(pf::UITableView&, pf::NSIndexPath ip) override;
    void scrollViewDidScroll(pf::UIScrollView&) override;

private:
    std::shared_ptr<TDXVCRoomSetSponsor> me() {
        return std::static_pointer_cast<TDXVCRoomSetSponsor>(sharedController());
    }
    std::shared_ptr<pf::UITableView> tableView_;
    std::shared_ptr<pf::UISearchBar> searchBar_;
    std::shared_ptr<pf::UISearchBarDelegate> searchDelegate_;
};
