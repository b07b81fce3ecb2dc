// The user's seals on two pages, the seals the user stamped and the seals stamped on the user.
// There is no service behind it yet: both pages show the same fixed sample rows.
#pragma once

#include <memory>
#include <vector>

#include "client/shell/pages/TDXVCSegmented.h"
#include "client/widgets/TDXTableViewCell.h"
#include "platform/ui/UITableView.h"

class TDXVCLeftPanelMySealCell : public TDXTableViewCellOne {
public:
    using TDXTableViewCellOne::TDXTableViewCellOne;
    void setup() override;
    void setData();
};

class TDXVCLeftPanelMySeal : public TDXVCSegmented,
                             public pf::UITableViewDataSource,
                             public pf::UITableViewDelegate {
public:
    static constexpr const char* kClassName = "TDXVCLeftPanelMySeal";

    void viewDidLoad() override;
    void setup() override;
    void setupData() override;
    void cleanSelf() override;

    // Rows per section, for both pages.
    std::vector<size_t> sections;
    std::vector<std::shared_ptr<pf::UITableView>> tables;

    int64_t numberOfSections(pf::UITableView&) override;
    int64_t numberOfRows(pf::UITableView&, int64_t section) override;
    std::shared_ptr<pf::UITableViewCell> cellForRow(pf::UITableView&, pf::NSIndexPath ip) override;
    pf::CGFloat heightForRow(pf::UITableView&, pf::NSIndexPath) override;
    pf::CGFloat heightForHeader(pf::UITableView&, int64_t) override { return 18; }
    void didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) override {
        tv.deselectRow(ip, true);
    }
};
