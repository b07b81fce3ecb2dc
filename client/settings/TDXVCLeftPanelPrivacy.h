// The privacy settings of the logged-in account: who may see the friend zone, who may add the
// user to groups, finding by phone number, phone-book recommendations and the car bubble, each
// written at once; and the way to the black list. The account's cached flags show first, the
// service's answer corrects them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "client/shell/TDXViewController.h"
#include "client/widgets/TDXTableViewCell.h"
#include "platform/ui/UITableView.h"

class TDXDataAccount;
class TDXDataCell;

class TDXVCLeftPanelPrivacy : public TDXViewController,
                              public pf::UITableViewDataSource,
                              public pf::UITableViewDelegate,
                              public TDXTableViewCellDelegate {
public:
    static constexpr const char* kClassName = "TDXVCLeftPanelPrivacy";

    void viewDidLoad() override;
    void cleanSelf() override;
    void setup() override;
    // Rebuilds the rows from the account (with the writes under way) and reloads.
    void setupData() override;
    // Reads the account's settings from the service.
    void setupEng();

    // The group-joining choice of the sheet: 0 anybody, 1 friends only.
    void chooseGroupJoining(uint8_t stranger);
    std::shared_ptr<TDXDataCell> rowWithTitle(const std::string& title) const;
    pf::UITableView* tableView() const { return tableView_.get(); }

    std::vector<std::vector<std::shared_ptr<TDXDataCell>>> sections;
    std::vector<std::string> aryDataSub;

    void cellItemOperation(TDXTableViewCell& cell) override;
    int64_t numberOfSections(pf::UITableView&) override;
    int64_t numberOfRows(pf::UITableView&, int64_t section) override;
    std::shared_ptr<pf::UITableViewCell> cellForRow(pf::UITableView&, pf::NSIndexPath ip) override;
    pf::CGFloat heightForRow(pf::UITableView&, pf::NSIndexPath) override;
    pf::CGFloat heightForHeader(pf::UITableView&, int64_t section) override;
    pf::CGFloat heightForFooter(pf::UITableView&, int64_t) override { return 0; }
    std::shared_ptr<pf::UIView> viewForHeader(pf::UITableView&, int64_t section) override;
    void didSelectRow(pf::UITableView&, pf::NSIndexPath ip) override;

private:
    std::shared_ptr<TDXVCLeftPanelPrivacy> me() {
        return std::static_pointer_cast<TDXVCLeftPanelPrivacy>(sharedController());
    }
    void flip(const std::string& title, bool on);
    std::shared_ptr<pf::UITableView> tableView_;
};
