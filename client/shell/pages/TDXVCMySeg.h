// A small sample on the segmented base: four segments over one list of ten rows, and two
// companion classes nothing creates.
#pragma once

#include <memory>
#include <string>

#include "client/shell/pages/TDXVCSegmented.h"
#include "platform/ui/UITableView.h"

class TDXVCMySeg : public TDXVCSegmented,
                   public pf::UITableViewDataSource,
                   public pf::UITableViewDelegate {
public:
    void viewDidLoad() override;
    void setup() override;
    void btnClicked();

    int64_t numberOfRows(pf::UITableView& tv, int64_t section) override { return 10; }
    std::shared_ptr<pf::UITableViewCell> cellForRow(pf::UITableView& tv,
                                                    pf::NSIndexPath ip) override;
    pf::CGFloat heightForRow(pf::UITableView& tv, pf::NSIndexPath ip) override;
    pf::CGFloat heightForHeader(pf::UITableView& tv, int64_t section) override { return 0; }
    void didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) override;

    pf::UITableView* table() const { return table_.lock().get(); }

private:
    std::weak_ptr<pf::UITableView> table_;
};

class TDXDataSegmentTitle {
public:
    std::string title;
};

class TDXViewControllerTbv : public TDXViewController {};
