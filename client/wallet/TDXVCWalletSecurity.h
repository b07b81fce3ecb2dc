// Security management: change or recover the payment password, and switch the gesture password
// on (through the payment password and a new drawing) or off (after the gesture is checked), or
// change it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/shell/TDXViewController.h"
#include "client/widgets/TDXTableViewCell.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UITableView.h"

class TDXVWalletSecurityCell : public TDXTableViewCellOneSmall {
public:
    using TDXTableViewCellOneSmall::TDXTableViewCellOneSmall;
    void setup() override;
    void swClick();
    std::shared_ptr<pf::UISwitch> sw;
    std::function<void(bool)> block;
};

class TDXVCWalletSecurity : public TDXViewController,
                            public pf::UITableViewDataSource,
                            public pf::UITableViewDelegate {
public:
    static constexpr const char* kClassName = "TDXVCWalletSecurity";

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void setup() override;
    void setupData() override;
    void cleanSelf() override;
    // The switch: on leaves to set a gesture, off checks the gesture and switches it off.
    void switched(bool on);
    void showPasswd();

    int64_t numberOfSections(pf::UITableView& tv) override;
    int64_t numberOfRows(pf::UITableView& tv, int64_t section) override;
    std::shared_ptr<pf::UITableViewCell> cellForRow(pf::UITableView& tv,
                                                    pf::NSIndexPath ip) override;
    pf::CGFloat heightForRow(pf::UITableView&, pf::NSIndexPath) override;
    pf::CGFloat heightForHeader(pf::UITableView&, int64_t section) override {
        return section == 0 ? 18 : 9;
    }
    pf::CGFloat heightForFooter(pf::UITableView&, int64_t) override { return 9; }
    void didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) override;

    bool isOpen = false;
    bool isGoOpen = false;
    std::vector<std::vector<std::string>> sections;
    std::weak_ptr<pf::UITableView> tableView;
    std::weak_ptr<pf::UIViewController> gestureCover;

private:
    std::weak_ptr<TDXVCWalletSecurity> self();
    // Reads the wallet state; `append` adds the gesture section, else it replaces it.
    void readState(bool append);
    std::vector<std::string> gestureSection() const;
};
