// The account safety menu: changing the login password and the bound phone number. It asks
// the service for the bound number once, when it opens, and shows it in the phone row.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "client/shell/TDXViewController.h"
#include "platform/ui/UITableView.h"

class TDXDataPlayer;

class TDXVCLeftPanelAccountSafe : public TDXViewController,
                                  public pf::UITableViewDataSource,
                                  public pf::UITableViewDelegate {
public:
    static constexpr const char* kClassName = "TDXVCLeftPanelAccountSafe";
    static constexpr const char* kRowPassword = "修改密码";
    static constexpr const char* kRowPhone = "手机号";
    // The vice accounts have no other menu; they sit with the account's own safety rows.
    static constexpr const char* kRowAssociated = "关联账号";

    TDXVCLeftPanelAccountSafe();
    ~TDXVCLeftPanelAccountSafe() override;

    void viewDidLoad() override;
    void setup() override;
    void setupData() override;
    void setupEng();
    void cleanSelf() override;

    std::shared_ptr<TDXDataPlayer> player;
    std::vector<std::string> mDataInfo;
    pf::UITableView* tableView() const { return tableView_.lock().get(); }

    int64_t numberOfSections(pf::UITableView&) override { return 1; }
    int64_t numberOfRows(pf::UITableView&, int64_t) override {
        return static_cast<int64_t>(mDataInfo.size());
    }
    pf::CGFloat heightForRow(pf::UITableView&, pf::NSIndexPath) override;
    pf::CGFloat heightForHeader(pf::UITableView&, int64_t) override { return 18; }
    std::shared_ptr<pf::UITableViewCell> cellForRow(pf::UITableView& tv,
                                                    pf::NSIndexPath ip) override;
    void didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) override;

private:
    std::weak_ptr<pf::UITableView> tableView_;
};
