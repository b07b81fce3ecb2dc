// Two switches about one friend and the friends' circle (named by the edition): hide my posts
// from the friend, and hide the friend's posts from me. The friend's settings are loaded when
// the screen opens and each change is sent at once; a switch keeps its new position whatever
// the answer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "client/contacts/TDXDataFriend.h"
#include "client/shell/TDXViewController.h"
#include "client/widgets/TDXTableViewCell.h"
#include "platform/ui/UITableView.h"

class TDXVCFriendsHideCircle : public TDXViewController,
                               public pf::UITableViewDataSource,
                               public pf::UITableViewDelegate,
                               public TDXTableViewCellDelegate {
public:
    static constexpr int64_t kTagRowBase = 10000;

    uint64_t friendCode = 0;

    void viewDidLoad() override;
    void setup() override;
    void setupData() override;
    void cleanSelf() override;

    // The edition's name of the friends' circle, and the texts built around it.
    std::string zoneName() const;
    std::string rowTitle(int64_t section) const;
    std::string footerText(int64_t section) const;

    std::shared_ptr<TDXDataFriend> dataFriend() const { return friend_; }
    pf::UITableView* tableView() const { return table_.get(); }

    // A switch changed: the flag is set and sent at once.
    void cellItemOperation(TDXTableViewCell& cell) override;

    int64_t numberOfSections(pf::UITableView&) override { return 2; }
    int64_t numberOfRows(pf::UITableView&, int64_t) override { return 1; }
    std::shared_ptr<pf::UITableViewCell> cellForRow(pf::UITableView& tv,
                                                    pf::NSIndexPath ip) override;
    pf::CGFloat heightForRow(pf::UITableView&, pf::NSIndexPath) override;
    pf::CGFloat heightForFooter(pf::UITableView&, int64_t) override;
    std::shared_ptr<pf::UIView> viewForFooter(pf::UITableView& tv, int64_t section) override;

private:
    std::shared_ptr<TDXDataFriend> friend_;
    std::shared_ptr<pf::UITableView> table_;
};
