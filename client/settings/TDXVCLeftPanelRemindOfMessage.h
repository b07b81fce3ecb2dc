// Message reminders: whether the system lets the app notify, and the account's reminder
// switches (message details, sound, vibration, night quiet), each written at once as the
// reminder group. Message settings: per associated account, whether its messages remind the
// logged-in user.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/settings/TDXVCLeftPanelRoot.h"
#include "client/widgets/TDXTableViewCell.h"

class TDXDataAccount;
namespace pf {
class UIControl;
}

class TDXVCLeftPanelRemindOfMessage : public TDXVCLeftPanelRoot {
public:
    static constexpr const char* kClassName = "TDXVCLeftPanelRemindOfMessage";
    static constexpr const char* kNotifyChanged = "Notification_AccountSetting_Changed";
    // Tags of the controls: a switch is section × 20 + row; the permission label 110.
    static constexpr int64_t kTagDetail = 20, kTagSound = 40, kTagVibrate = 41, kTagNight = 60,
                             kTagPermission = 110;

    void viewDidLoad() override;
    void setup() override;
    void setupData() override;
    std::shared_ptr<pf::UIView> customFooterView();
    void switchViewActionMessage(pf::UIControl& sender);

    std::shared_ptr<TDXDataAccount> player;
    std::vector<std::vector<std::string>> aryData;
    std::vector<std::string> aryDataSub;

    int64_t numberOfSections(pf::UITableView&) override;
    int64_t numberOfRows(pf::UITableView&, int64_t section) override;
    std::shared_ptr<pf::UITableViewCell> cellForRow(pf::UITableView&, pf::NSIndexPath ip) override;
    pf::CGFloat heightForRow(pf::UITableView&, pf::NSIndexPath) override;
    pf::CGFloat heightForHeader(pf::UITableView&, int64_t section) override;
    std::shared_ptr<pf::UIView> viewForHeader(pf::UITableView&, int64_t section) override;
    void didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) override {
        tv.deselectRow(ip, true);
    }
};

class TDXVCLeftPanelMessageSettings : public TDXVCLeftPanelRoot, public TDXTableViewCellDelegate {
public:
    static constexpr const char* kClassName = "TDXVCLeftPanelMessageSettings";

    void viewDidLoad() override;
    void setupData() override;

    // The associated accounts, set by the opener: playerCode is the account's code.
    std::vector<std::shared_ptr<TDXDataAccount>> mArrSubCode;
    // Rows in the order the reads answered, and each one's reminder state.
    std::vector<std::shared_ptr<TDXDataAccount>> rows;
    std::vector<bool> states;

    void cellItemOperation(TDXTableViewCell& cell) override;
    int64_t numberOfRows(pf::UITableView&, int64_t) override;
    std::shared_ptr<pf::UITableViewCell> cellForRow(pf::UITableView&, pf::NSIndexPath ip) override;
    pf::CGFloat heightForRow(pf::UITableView&, pf::NSIndexPath) override;
    pf::CGFloat heightForHeader(pf::UITableView&, int64_t) override { return 36; }
    std::shared_ptr<pf::UIView> viewForHeader(pf::UITableView&, int64_t) override;
    void didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) override {
        tv.deselectRow(ip, true);
    }

private:
    // Writes under way, so an older answer never turns back a newer flip.
    std::vector<uint64_t> serials_;
    uint64_t serial_ = 0;
};
