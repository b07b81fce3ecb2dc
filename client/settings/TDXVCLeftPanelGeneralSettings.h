// General settings: clearing the cached media files and clearing every local chat record, each
// after the user confirms.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "client/settings/TDXVCLeftPanelRoot.h"

class TDXDataCell;

class TDXVCLeftPanelGeneralSettings : public TDXVCLeftPanelRoot {
public:
    static constexpr const char* kClassName = "TDXVCLeftPanelGeneralSettings";

    void viewDidLoad() override;
    void setup() override;
    void setupData() override;

    std::vector<std::string> aryDataSub;
    std::vector<std::shared_ptr<TDXDataCell>> rows;

    int64_t numberOfRows(pf::UITableView&, int64_t) override;
    std::shared_ptr<pf::UITableViewCell> cellForRow(pf::UITableView&, pf::NSIndexPath ip) override;
    pf::CGFloat heightForRow(pf::UITableView&, pf::NSIndexPath) override;
    pf::CGFloat heightForHeader(pf::UITableView&, int64_t) override { return 18; }
    std::shared_ptr<pf::UIView> viewForHeader(pf::UITableView&, int64_t section) override;
    void didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) override;
};
