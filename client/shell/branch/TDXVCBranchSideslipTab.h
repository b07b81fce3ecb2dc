// The side panel shown in the left drawer: the logged-in user's head area (avatar, name and two
// seal buttons with a week of day markers), a short menu, and a foot bar with settings and, for
// a visitor, registration. Every action opens a screen on the selected tab's stack and closes
// the drawer.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/shell/TDXViewController.h"
#include "platform/base/notification.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITableView.h"

class TDXDataAccount;

struct TDXSideRow {
    std::string title, image, classVC;
};

class TDXVCBranchSideslipTab : public TDXViewController,
                               public pf::UITableViewDataSource,
                               public pf::UITableViewDelegate {
public:
    static constexpr int64_t kTagSetting = 20001;
    static constexpr int64_t kTagRegister = 20002;
    static constexpr int64_t kTagDayFirst = 1011;
    static constexpr uint64_t kSignerPlayer = 0x8078004002F2ULL;

    ~TDXVCBranchSideslipTab() override;
    // The panel's width for a screen width: 40 less, at most 374.
    static double panelWidth(double screenWidth);

    void viewDidLoad() override;
    void setup() override;
    void setupData() override;
    void setHeadView();
    void setFootView();
    void updateAccountUI();
    void cleanSelf() override;
    void handlePlayerInfoChanged(const pf::Notification& n);

    void btnIconClick();
    void btnClicked(bool signedButton);
    void btnSetting(pf::UIControl& sender);

    int64_t numberOfSections(pf::UITableView& tv) override { return int64_t(rows.size()); }
    int64_t numberOfRows(pf::UITableView& tv, int64_t section) override;
    std::shared_ptr<pf::UITableViewCell> cellForRow(pf::UITableView& tv,
                                                    pf::NSIndexPath ip) override;
    void didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) override;

    // Today's weekday, Monday 1 to Sunday 7 (tests set it).
    std::function<int()> weekday;
    std::vector<std::vector<TDXSideRow>> rows;
    double screenWidth = 0;
    std::shared_ptr<TDXDataAccount> account;
    pf::UITableView* tableView() const { return tableView_.lock().get(); }
    pf::UIButton* btnSigned() const { return btnSigned_.get(); }
    pf::UIView* viewNotify() const { return viewNotify_.get(); }
    pf::UILabel* textName() const { return textName_.get(); }

private:
    void push(std::shared_ptr<pf::UIViewController> screen);
    void closeDrawer();

    std::weak_ptr<pf::UITableView> tableView_;
    std::shared_ptr<pf::UIButton> btnIcon_, btnSigned_, btnSigner_;
    std::shared_ptr<pf::UILabel> textName_;
    std::shared_ptr<pf::UIView> viewNotify_;
    pf::ObserverToken token_ = 0;
};
