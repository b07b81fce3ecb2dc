// The contacts screen ("好友"): two entry rows (friend groups, phone-book friends) above all the
// user's friends in one flat list, searched by name or pinyin initials with a bar of letter
// keys. Each answer of the list command is merged in by player code; a player change removes a
// deleted friend or renames one, and a seal change redraws the seal lines.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/contacts/friends/TDXFriendSearch.h"
#include "client/contacts/friends/TDXFriendsData.h"
#include "client/shell/TDXViewController.h"
#include "client/shell/search/TDXSearchDisplay.h"
#include "platform/ui/UITableView.h"

namespace pf {
class UILabel;
class UISearchBar;
struct Notification;
}  // namespace pf
class TDXRefreshHeader;

class TDXVCContact : public TDXViewController,
                     public pf::UITableViewDataSource,
                     public pf::UITableViewDelegate {
public:
    static constexpr const char* kClassName = "TDXVCContact";
    static void registerScreens();

    void viewDidLoad() override;
    void setup() override;
    void setupData() override;
    void cleanSelf() override;

    void rightItemClicked();
    // The first friend with that code and its index, or null (index untouched).
    TDXFriendPtr getFriendWithCode(uint64_t code, int64_t* index) const;
    void handleNotification(const pf::Notification& n);

    // The search: fills filtered() by the letter key or the text.
    void searchBar(const std::optional<std::string>& text, const std::optional<std::string>& key);
    std::shared_ptr<pf::UITableViewCell> resultCell(pf::UITableView& tv, pf::NSIndexPath ip);
    void resultSelected(pf::UITableView& tv, pf::NSIndexPath ip);

    const std::vector<TDXFriendPtr>& friends() const { return friends_; }
    const std::vector<TDXFriendPtr>& filtered() const { return filtered_; }
    pf::UITableView* tableView() const { return table_.get(); }
    pf::UILabel* labelCount();
    pf::UISearchBar* searchBarView() const { return searchBar_.get(); }
    TDXSearchDisplay* searchDisplay() const { return searchDisplay_.get(); }
    TDXRefreshHeader* header() const { return header_.get(); }
    int answers() const { return answers_; }

    int64_t numberOfSections(pf::UITableView& tv) override { return 2; }
    int64_t numberOfRows(pf::UITableView& tv, int64_t section) override;
    std::shared_ptr<pf::UITableViewCell> cellForRow(pf::UITableView& tv,
                                                    pf::NSIndexPath ip) override;
    pf::CGFloat heightForRow(pf::UITableView& tv, pf::NSIndexPath ip) override;
    pf::CGFloat heightForHeader(pf::UITableView& tv, int64_t section) override {
        return section == 0 ? 0 : 18;
    }
    std::shared_ptr<pf::UIView> viewForHeader(pf::UITableView& tv, int64_t section) override;
    void didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) override;

    std::shared_ptr<pf::NSAttributedString> titleForEmptyDataSet(pf::UIScrollView& list) override;
    pf::CGFloat verticalOffsetForEmptyDataSet(pf::UIScrollView&) override { return 60; }

    static std::shared_ptr<pf::UIView> sectionHeaderView();

private:
    std::weak_ptr<TDXVCContact> me();
    void friendsAnswered(const std::vector<TDXFriendPtr>& list, const TDXDataErrorPtr& e);
    void updateCount();
    std::shared_ptr<pf::UITableViewCell> friendRow(pf::UITableView& tv,
                                                   const std::vector<TDXFriendPtr>& list,
                                                   int64_t row);

    std::vector<TDXFriendPtr> friends_;
    std::vector<TDXFriendPtr> filtered_;
    std::optional<std::string> shortLookHis_;
    TDXFriendSearch search_;
    int answers_ = 0;
    std::shared_ptr<pf::UITableView> table_;
    std::shared_ptr<pf::UISearchBar> searchBar_;
    std::shared_ptr<TDXSearchDisplay> searchDisplay_;
    std::shared_ptr<TDXSearchDisplayDelegate> searchDelegate_;
    std::shared_ptr<pf::UILabel> labelCount_;
    std::shared_ptr<TDXRefreshHeader> header_;
};
