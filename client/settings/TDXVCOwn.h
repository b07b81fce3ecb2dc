// The me tab: the logged-in account's header (picture, name, user ID, QR card) and the rows that
// open the user's own screens, ending with the settings menu. Each showing refreshes the user
// ID; the settings row carries a dot while a newer client is known, and rows follow the red-dot
// records of this tab.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/shell/TDXViewController.h"
#include "client/widgets/TDXTableViewCell.h"
#include "platform/ui/UITableView.h"

class TDXDataCell;
class TDXKeyValue;

class TDXVCOwn : public TDXViewController,
                 public pf::UITableViewDataSource,
                 public pf::UITableViewDelegate,
                 public TDXTableViewCellDelegate {
public:
    static constexpr const char* kClassName = "TDXVCOwn";
    static constexpr const char* kNotifyReddot = "Notification_ReddotChanged";
    static constexpr int64_t kDotTag = 110;

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void cleanSelf() override;
    void setupUI();
    void setupData() override;
    // Refreshes the account's user ID from the service.
    void reloadData();
    void handleReddotChanged(const std::shared_ptr<TDXKeyValue>& kv);
    // The hidden diagnostics entry: a three-second press on the title.
    void handleException();
    void pushToException();
    void getData(uint32_t key,
                 const std::function<void(int64_t, int64_t, std::shared_ptr<TDXDataCell>)>& block);

    std::vector<std::vector<std::shared_ptr<TDXDataCell>>> sections;
    pf::UITableView* tableView() const { return tableView_.lock().get(); }
    int outstanding() const { return outstanding_; }

    void cellItemOperation(TDXTableViewCell& cell) override;
    int64_t numberOfSections(pf::UITableView&) override;
    int64_t numberOfRows(pf::UITableView&, int64_t section) override;
    std::shared_ptr<pf::UITableViewCell> cellForRow(pf::UITableView&, pf::NSIndexPath ip) override;
    pf::CGFloat heightForRow(pf::UITableView&, pf::NSIndexPath ip) override;
    pf::CGFloat heightForHeader(pf::UITableView&, int64_t) override { return 18; }
    std::shared_ptr<pf::UIView> viewForHeader(pf::UITableView&, int64_t) override;
    void didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) override;

private:
    std::shared_ptr<TDXVCOwn> me() {
        return std::static_pointer_cast<TDXVCOwn>(sharedController());
    }
    std::shared_ptr<pf::UITableViewCell> headerCell(pf::UITableView& tv);
    void answered();
    std::weak_ptr<pf::UITableView> tableView_;
    int outstanding_ = 0;
    // Rows other features put on this tab (the wallet), after the tab's own rows of section 1.
    std::vector<TDXStandInEntries::Entry> entries_;
};
