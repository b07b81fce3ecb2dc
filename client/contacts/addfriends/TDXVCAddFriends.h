// Where the user starts looking for new friends: a search strip (phone number or ID), rows to
// the phone-book friends and the scan screen, and a button showing the user's own QR card.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/contacts/addfriends/TDXVAddFriendSearchView.h"
#include "client/shell/TDXViewController.h"
#include "platform/ui/UITableView.h"

namespace pf {
class UIButton;
}

// The user's own account details the screen shows; the player feature answers them.
struct TDXAddFriendsOwnRecord {
    std::string tidemarID;
    std::string phone;
    std::string regionName;
};

class TDXVCAddFriends : public TDXViewController,
                        public pf::UITableViewDataSource,
                        public pf::UITableViewDelegate,
                        public TDXVAddFriendSearchViewDelegate {
public:
    static void registerScreens();
    // Reads the logged-in account's ID, phone and region; unset, the screen shows the account
    // text it has.
    using OwnRecordSource = std::function<void(
        uint64_t account, std::function<void(std::optional<TDXAddFriendsOwnRecord>)>)>;
    static OwnRecordSource& ownRecordSource();

    void viewDidLoad() override;
    void setup() override;
    void setupData() override;
    void cleanSelf() override;

    void changeBtnQRStr(const std::string& text);
    void showQR();
    std::shared_ptr<pf::UIView> creatAlertView();
    void showSearchView();
    static bool isPureInt(const std::string& text);
    void searchResultStr(const std::string& text);

    void searchViewTextDidChange(TDXVAddFriendSearchView& v, const std::string& text) override;
    void searchViewSearchResultText(TDXVAddFriendSearchView& v, const std::string& text) override;

    int64_t numberOfRows(pf::UITableView& tv, int64_t section) override;
    std::shared_ptr<pf::UITableViewCell> cellForRow(pf::UITableView& tv,
                                                    pf::NSIndexPath ip) override;
    pf::CGFloat heightForRow(pf::UITableView& tv, pf::NSIndexPath ip) override;
    void didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) override;

    std::weak_ptr<pf::UITableView> tableView;
    std::weak_ptr<pf::UIButton> btnQR;
    std::shared_ptr<TDXVAddFriendSearchView> viewSearch;
    std::optional<TDXAddFriendsOwnRecord> player;
    std::vector<std::map<std::string, std::string>> rows;

private:
    std::shared_ptr<pf::UITableView> table_;
};
