// The friendly links: the edition's issuer and the recommended merchants, each row opening the
// entity's profile page.
#pragma once

#include <memory>
#include <vector>

#include "client/shell/TDXViewController.h"
#include "platform/ui/UITableView.h"

class TDXDataFishRank;

class TDXVCLeftPanelFriendLink : public TDXViewController,
                                 public pf::UITableViewDataSource,
                                 public pf::UITableViewDelegate {
public:
    static constexpr const char* kClassName = "TDXVCLeftPanelFriendLink";
    TDXVCLeftPanelFriendLink();

    void viewDidLoad() override;
    void setup() override;
    void setupData() override;
    void cleanSelf() override;

    // The issuer's record, then the merchants'.
    std::vector<std::shared_ptr<TDXDataFishRank>> sections;
    pf::UITableView* tableView() const { return tableView_.lock().get(); }

    int64_t numberOfSections(pf::UITableView&) override;
    int64_t numberOfRows(pf::UITableView&, int64_t section) override;
    std::shared_ptr<pf::UITableViewCell> cellForRow(pf::UITableView& tv,
                                                    pf::NSIndexPath ip) override;
    pf::CGFloat heightForRow(pf::UITableView&, pf::NSIndexPath) override;
    pf::CGFloat heightForHeader(pf::UITableView&, int64_t) override { return 36; }
    std::shared_ptr<pf::UIView> viewForHeader(pf::UITableView&, int64_t section) override;
    void didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) override;

private:
    uint64_t codeAt(pf::NSIndexPath ip) const;
    std::weak_ptr<pf::UITableView> tableView_;
};
