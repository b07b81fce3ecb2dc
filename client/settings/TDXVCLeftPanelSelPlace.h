// A picker of three calling regions that hands the chosen dial prefix to its caller's block;
// the caller decides whether it closes.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/shell/TDXViewController.h"
#include "platform/ui/UITableView.h"

class TDXDataCell;

class TDXVCLeftPanelSelPlace : public TDXViewController,
                               public pf::UITableViewDataSource,
                               public pf::UITableViewDelegate {
public:
    static constexpr const char* kClassName = "TDXVCLeftPanelSelPlace";
    using SelectBlock = std::function<void(const std::string& dialPrefix)>;

    void viewDidLoad() override;
    void setup() override;
    void setupData() override;
    void cleanSelf() override;
    // Without a block a tap only deselects the row.
    void selPlaceBlock(SelectBlock block) { selPlceBlock_ = std::move(block); }

    std::vector<std::shared_ptr<TDXDataCell>> rows;
    pf::UITableView* tableView() const { return tableView_.lock().get(); }

    int64_t numberOfRows(pf::UITableView&, int64_t) override;
    std::shared_ptr<pf::UITableViewCell> cellForRow(pf::UITableView&, pf::NSIndexPath ip) override;
    pf::CGFloat heightForRow(pf::UITableView&, pf::NSIndexPath) override;
    void didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) override;

private:
    SelectBlock selPlceBlock_;
    std::weak_ptr<pf::UITableView> tableView_;
};
