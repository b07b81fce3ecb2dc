// The settings menu: account safety, message reminders, privacy, general settings and the about
// page, with the about row marked while a newer client is known, and the log-out button.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "client/settings/TDXVCLeftPanelRoot.h"

class TDXDataCell;
namespace pf {
class UIButton;
}

class TDXVCLeftPanelSetting : public TDXVCLeftPanelRoot {
public:
    static constexpr const char* kClassName = "TDXVCLeftPanelSetting";

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void setup() override;
    void setupData() override;
    std::shared_ptr<pf::UIView> customFooterView();
    // Asks, optionally clears the local data, refreshes the saved logins, logs out and returns
    // to the login screen.
    void loginOut();
    std::string aboutTitle() const;

    std::vector<std::vector<std::shared_ptr<TDXDataCell>>> mDataInfo;
    pf::UIButton* logoutButton() const { return logoutButton_.lock().get(); }

    int64_t numberOfSections(pf::UITableView&) override;
    int64_t numberOfRows(pf::UITableView&, int64_t section) override;
    std::shared_ptr<pf::UITableViewCell> cellForRow(pf::UITableView&, pf::NSIndexPath ip) override;
    pf::CGFloat heightForRow(pf::UITableView&, pf::NSIndexPath) override;
    pf::CGFloat heightForHeader(pf::UITableView&, int64_t) override { return 18; }
    void didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) override;

private:
    void push(const std::string& className);
    std::weak_ptr<pf::UIButton> logoutButton_;
};
