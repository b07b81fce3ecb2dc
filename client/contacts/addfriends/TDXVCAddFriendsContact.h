// The phone-book friends screen: the address book matched against the service on two pages,
// contacts who use the service ("添加好友", each with a request button) and contacts to invite
// by SMS ("邀请好友"), grouped under their initial letters and searchable. Nothing leaves the
// device before the user agreed to "是否上传通讯录？".
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/contacts/addfriends/TDXLAPIAddFriend.h"
#include "client/contacts/addfriends/TDXVAddFriendSearchView.h"
#include "client/contacts/addfriends/TDXVAddFriendsCells.h"
#include "client/shell/TDXViewController.h"
#include "platform/ui/UITableView.h"

namespace pf {
class UIScrollView;
class UIButton;
}  // namespace pf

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

    bool isFromPhoneBook = false;
    bool isLeft = true;
    std::vector<int32_t> mArrAddLetters, mArrInviteLetters;
    std::vector<TDXAddFriendList> mArrAddFriend, mArrInviteFriend;
    TDXAddFriendList mArrFilter;
    std::shared_ptr<TDXVAddFriendSearchView> searchView;
    std::shared_ptr<pf::UITableView> tableAddFriend, tableInviteFriend;

private:
    void load(const TDXAddFriendList& book);
    void askUpload(const TDXAddFriendList& book);
    void getInviteList(const TDXAddFriendList& book);
    void fill(const TDXAddFriendList& list, bool addPage);
    const std::vector<TDXAddFriendList>& groupsOf(const pf::UITableView& tv) const;
    bool isSearchList(const pf::UITableView& tv) const;
    bool searchShowsAdd() const { return isLeft; }

    bool hasUpload_ = false;
    std::weak_ptr<pf::UIView> viewSegment_;
    std::shared_ptr<pf::UIScrollView> scrollView_;
    std::vector<std::weak_ptr<pf::UIButton>> buttons_;
    std::weak_ptr<pf::UIView> indicator_;
};
