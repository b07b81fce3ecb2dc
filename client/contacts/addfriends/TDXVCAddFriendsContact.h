// The phone-book friends screen: the address book matched against the service on two pages,
// contacts who use the service ("添加好友", each with a request button) and contacts to invite
// by SMS ("邀请好友"), grouped under their initial letters and searchable; or, opened from the
// contacts ("手机通讯录好友"), one searchable list of the players behind the contacts who are
// friends already. Nothing leaves the device before the user agreed to "是否上传通讯录？".
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/contacts/addfriends/TDXLAPIAddFriend.h"
#include "client/contacts/addfriends/TDXVAddFriendSearchView.h"
#include "client/contacts/addfriends/TDXVAddFriendsCells.h"
#include "client/shell/TDXViewController.h"
#include "client/shell/search/TDXSearchDisplay.h"
#include "platform/ui/UITableView.h"

namespace pf {
class UIScrollView;
class UIButton;
}  // namespace pf

class TDXDataPlayer;

class TDXVCAddFriendsContact : public TDXViewController,
                               public pf::UITableViewDataSource,
                               public pf::UITableViewDelegate,
                               public TDXVAddFriendSearchViewDelegate,
                               public TDXVAddFriendsContactAddCellDelegate {
public:
    static void registerScreens();

    void viewDidLoad() override;
    void setup() override;
    void setupData() override;
    void setupWithNoAccess();
    void cleanSelf() override;

    // Files one entry under its key, keys ascending, arrival order within a key.
    static void sortoject(const std::shared_ptr<TDXDataAddFriend>& entry,
                          std::vector<int32_t>& keys, std::vector<TDXAddFriendList>& groups);
    void selectSegment(int64_t tag);
    void showSearchView();
    // Fills mArrFilter with the entries whose name (or its pinyin initials, for a Chinese
    // name) holds `text`, setting their highlight.
    void startSearch(const std::string& text, const std::vector<TDXAddFriendList>& groups);
    void invate(const std::string& phone);
    // The phone-book friends search: mArrFilted gets the players whose shown name holds the
    // text (or, for a Chinese name and a text without Chinese, whose full pinyin does).
    void searchBarTextDidChange(const std::optional<std::string>& text);
    // The player of a row of the phone-book friends list or of its search results.
    std::shared_ptr<TDXDataPlayer> friendAt(const pf::UITableView& tv, int64_t row) const;

    void searchViewTextDidChange(TDXVAddFriendSearchView& v, const std::string& text) override;
    void onClickAddFriendBtn(TDXVAddFriendsContactAddCell& cell,
                             const std::shared_ptr<TDXDataAddFriend>& data, bool isSearch) override;

    int64_t numberOfSections(pf::UITableView& tv) override;
    int64_t numberOfRows(pf::UITableView& tv, int64_t section) override;
    std::shared_ptr<pf::UITableViewCell> cellForRow(pf::UITableView& tv,
                                                    pf::NSIndexPath ip) override;
    pf::CGFloat heightForRow(pf::UITableView& tv, pf::NSIndexPath ip) override;
    pf::CGFloat heightForHeader(pf::UITableView& tv, int64_t section) override;
    std::shared_ptr<pf::UIView> viewForHeader(pf::UITableView& tv, int64_t section) override;
    void didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) override;
    std::shared_ptr<pf::NSAttributedString> titleForEmptyDataSet(pf::UIScrollView& list) override;
    std::shared_ptr<pf::UIImage> imageForEmptyDataSet(pf::UIScrollView&) override {
        return nullptr;
    }

    bool isFromPhoneBook = false;
    bool isLeft = true;
    std::vector<int32_t> mArrAddLetters, mArrInviteLetters;
    std::vector<TDXAddFriendList> mArrAddFriend, mArrInviteFriend;
    TDXAddFriendList mArrFilter;
    std::shared_ptr<TDXVAddFriendSearchView> searchView;
    std::shared_ptr<pf::UITableView> tableAddFriend, tableInviteFriend;
    std::shared_ptr<pf::UITableView> tableView;  // the phone-book friends list
    std::shared_ptr<TDXSearchDisplay> searchDisplay;

private:
    void load(const TDXAddFriendList& book);
    void askUpload(const TDXAddFriendList& book);
    void getInviteList(const TDXAddFriendList& book);
    void fill(const TDXAddFriendList& list, bool addPage);
    void setupPhoneBookFriends();
    // Fetches the player record of every matched friend; the list shows them once all have
    // answered. A later answer to the same query supersedes an earlier batch still open.
    void loadFriendPlayers(const TDXAddFriendList& friends);
    const std::vector<TDXAddFriendList>& groupsOf(const pf::UITableView& tv) const;
    bool isSearchList(const pf::UITableView& tv) const;
    bool isFriendsList(const pf::UITableView& tv) const;
    std::shared_ptr<pf::UITableViewCell> friendCell(pf::UITableView& tv, pf::NSIndexPath ip);
    void openPlayer(uint64_t code);
    bool searchShowsAdd() const { return isLeft; }

    bool hasUpload_ = false;
    uint32_t friendsBatch_ = 0;
    std::shared_ptr<pf::UISearchBar> searchBar_;
    std::shared_ptr<TDXSearchDisplayDelegate> searchDelegate_;
    std::weak_ptr<pf::UIView> viewSegment_;
    std::shared_ptr<pf::UIScrollView> scrollView_;
    std::vector<std::weak_ptr<pf::UIButton>> buttons_;
    std::weak_ptr<pf::UIView> indicator_;
};
