// "选择地区": the calling areas a mobile number may belong to. A tap reports the area's name and
// number to the delegate and goes back.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/account/ui/TDXVLoginViews.h"
#include "client/shell/TDXViewController.h"
#include "platform/ui/UITableView.h"

class TDXVCAccountHelpAreaDelegata {
public:
    virtual ~TDXVCAccountHelpAreaDelegata() = default;
    virtual void areaDidChooseAreaName(const std::string& name, const std::string& number) = 0;
};

class TDXVCAccountHelpArea : public TDXViewController,
                             public pf::UITableViewDataSource,
                             public pf::UITableViewDelegate {
public:
    static constexpr double kRowHeight = 43;
    static constexpr double kChoiceDelay = 0.2;

    bool isForLogin = false;
    std::weak_ptr<TDXVCAccountHelpAreaDelegata> delegate;
    // (name, area number), in the order shown.
    std::vector<std::pair<std::string, std::string>> mArrAreaLists;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void setupData() override;
    void cleanSelf() override;

    int64_t numberOfRows(pf::UITableView& tv, int64_t section) override;
    std::shared_ptr<pf::UITableViewCell> cellForRow(pf::UITableView& tv,
                                                    pf::NSIndexPath ip) override;
    pf::CGFloat heightForRow(pf::UITableView&, pf::NSIndexPath) override { return kRowHeight; }
    void didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) override;

    pf::UITableView* tableView() const { return tableView_.get(); }
    TDXVLoginNavigationBar* navbar() const { return navbar_.get(); }

private:
    void setupUI();
    void setupCell(pf::UITableViewCell& cell, const std::pair<std::string, std::string>& entry);

    std::shared_ptr<pf::UITableView> tableView_;
    std::shared_ptr<TDXVLoginNavigationBar> navbar_;
};
