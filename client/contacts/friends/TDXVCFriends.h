// The user's friends list ("鱼友"): all friends in one list or arranged by friend group, chosen
// by a two-button segment in the navigation bar; a search bar and the entries "新友" and "鱼符"
// above the list, a count line below it. Every answer of the list commands is merged in by
// identity code, and the whole screen loads again when groups or a player change.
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
class UIButton;
class UIControl;
class UILabel;
class UISearchBar;
}  // namespace pf

class TDXVCFriends : public TDXViewController,
                     public pf::UITableViewDataSource,
                     public pf::UITableViewDelegate {
public:
    static constexpr const char* kClassName = "TDXVCFriends";
    static constexpr int64_t kTagAll = 100, kTagGroups = 101;
    static constexpr int64_t kTagNewFriends = 1000, kTagCharms = 1001;
    static constexpr int64_t kTagGroupBase = 1135, kTagTriangle = 1414;
    static void registerScreens();

    void viewDidLoad() override;
    void setup() override;
    void setupData() override;
    void cleanSelf() override;

    int32_t currentType() const { return currentType_; }
    void setCurrentType(int32_t type);
    void setRightItem();
    void rightItemClicked();
    void buttonClicked(pf::UIControl& sender);
    TDXFriendPtr getFriendWithCode(uint64_t code) const;
    TDXFriendGroupPtr getGroupWithCode(uint64_t code) const;
    bool canUpdateUI() const { return canUpdateUI_; }
    void setCanUpdateUI(bool on);

    const std::vector<TDXFriendPtr>& friends() const { return friends_; }
    const std::vector<TDXFriendGroupPtr>& groups() const { return groups_; }
    const std::vector<TDXFriendPtr>& filtered() const { return filtered_; }
    pf::UITableView* contentView() const { return table_.get(); }
    pf::UILabel* labelFriendCount() const { return labelCount_.get(); }
    pf::UIView* segment() const { return segment_.get(); }
    pf::UIView* header() const { return header_.get(); }
    TDXSearchDisplay* searchDisplay() const { return searchDisplay_.get(); }

    // The search (letter keys over the results): fills filtered().
    void searchBar(const std::optional<std::string>& text, const std::optional<std::string>& key);
    std::shared_ptr<pf::UITableViewCell> resultCell(pf::UITableView& tv, pf::NSIndexPath ip);
    void resultSelected(pf::UITableView& tv, pf::NSIndexPath ip);

    // The list table.
    int64_t numberOfSections(pf::UITableView& tv) override;
    int64_t numberOfRows(pf::UITableView& tv, int64_t section) override;
    std::shared_ptr<pf::UITableViewCell> cellForRow(pf::UITableView& tv,
                                                    pf::NSIndexPath ip) override;
    pf::CGFloat heightForRow(pf::UITableView& tv, pf::NSIndexPath ip) override;
    void didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) override;
    pf::CGFloat heightForHeader(pf::UITableView& tv, int64_t section) override;
    std::shared_ptr<pf::UIView> viewForHeader(pf::UITableView& tv, int64_t section) override;
    void scrollViewWillBeginDragging(pf::UIScrollView& sv) override { setCanUpdateUI(false); }
    void scrollViewDidEndDecelerating(pf::UIScrollView& sv) override { setCanUpdateUI(true); }

    // The list's placeholder: by mode.
    std::shared_ptr<pf::NSAttributedString> titleForEmptyDataSet(pf::UIScrollView& list) override;
    pf::CGFloat verticalOffsetForEmptyDataSet(pf::UIScrollView&) override { return 50; }

    // The friend shown at a row of the list table, or null.
    TDXFriendPtr friendAt(pf::NSIndexPath ip) const;

private:
    std::weak_ptr<TDXVCFriends> me();
    void friendsAnswered(const std::vector<TDXFriendPtr>& list, const TDXDataErrorPtr& e);
    void groupsAnswered(const std::vector<TDXFriendGroupPtr>& list, const TDXDataErrorPtr& e);
    void updateCount();
    std::shared_ptr<pf::UIView> customSegment();
    std::shared_ptr<pf::UIView> customHeader();
    std::shared_ptr<pf::UIView> customFooter();
    void openFriend(const TDXFriendPtr& f);

    int32_t currentType_ = 0;
    bool canUpdateUI_ = true;
    uint64_t load_ = 0;
    std::vector<TDXFriendPtr> friends_;
    std::vector<TDXFriendGroupPtr> groups_;
    std::vector<TDXFriendPtr> filtered_;
    TDXFriendSearch search_;
    std::shared_ptr<pf::UITableView> table_;
    std::shared_ptr<pf::UISearchBar> searchBar_;
    std::shared_ptr<TDXSearchDisplay> searchDisplay_;
    std::shared_ptr<TDXSearchDisplayDelegate> searchDelegate_;
    std::shared_ptr<pf::UILabel> labelCount_;
    std::shared_ptr<pf::UIView> segment_;
    std::shared_ptr<pf::UIView> header_;
};
