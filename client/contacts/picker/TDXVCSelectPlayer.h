// The one screen through which the app lets the user choose people: friends (or the opener's
// own candidates) listed with a search by name or pinyin initials, chosen one at a time or
// several with a strip of the chosen, and handed back through the opener's block. It doubles as
// a room's member list, grouped by when each member last spoke, where owners and administrators
// may remove members; the opener performs every change and reports it back.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/contacts/TDXDataFriend.h"
#include "client/contacts/friends/TDXVFriendCell.h"
#include "client/shell/TDXViewController.h"
#include "client/shell/search/TDXSearchDisplay.h"
#include "client/widgets/TDXTableViewCell.h"
#include "client/widgets/TDXVShowSelected.h"
#include "platform/ui/UITableView.h"

class TDXDataRoomMember;
class TDXMemberGroup;
class TDXVCSelectPlayerSearch;
namespace pf {
class UILabel;
}

class TDXVCSelectPlayer : public TDXViewController,
                          public pf::UITableViewDataSource,
                          public pf::UITableViewDelegate,
                          public TDXVFriendCellDelegate,
                          public TDXVShowSelectedDelegate,
                          public TDXSwipeTableCellDelegate,
                          public TDXTableViewCellDelegate {
public:
    using Records = std::vector<std::shared_ptr<TDXDataPlayer>>;
    // Every hand-back: the cancel flag, then the records (the picker's own objects).
    using ResultBlock =
        std::function<void(bool cancelled, const std::vector<std::shared_ptr<TDXData>>& records)>;
    // Room-member mode: (cancelled, isDelete, members); (NO, NO, none) asks to invite friends.
    using MemberBlock = std::function<void(bool cancelled, bool isDelete,
                                           const std::vector<std::shared_ptr<TDXDataRoomMember>>&)>;
    // What openers through the registry may give under mDicParam besides the options: a
    // ResultBlock under "block", or under "operation" a block of the chosen codes.
    using CodesBlock = std::function<void(const std::vector<uint64_t>& codes, bool cancelled)>;

    static void registerScreens();

    // ---- configuration, before the screen loads ----
    bool isMulti = false;
    uint32_t maxSelCount = 0;
    bool canSelectAll() const { return canSelectAll_ && maxSelCount == 0; }
    void setCanSelectAll(bool on) { canSelectAll_ = on; }
    bool isSelfConsider = false;
    bool isPresent = false;
    bool needSelRoom = false;
    bool needSendToAssistant = false;
    bool isAwards = false;
    Records mArrExclution;
    Records mArrOptions;
    Records mArrSelected;
    int8_t selectType = 0;
    void handleOperationUsingBlock(ResultBlock block) { result_ = std::move(block); }
    void setDismissBlock(std::function<void()> block) { dismissBlock_ = std::move(block); }
    void roomMemberShouldChangeUsingBlock(MemberBlock block);
    // After the opener's change succeeded: removed members leave the lists; otherwise the list
    // becomes the given members.
    void roomMemberChanged(bool removed, const std::vector<std::shared_ptr<TDXDataRoomMember>>& m);

    // ---- life cycle ----
    void viewDidLoad() override;
    void setup() override;
    void setupData() override;
    void cleanSelf() override;
    // Closes the picker: the dismiss block, else a pushed picker pops itself.
    void pullBack();
    void cancelBtnClicked();

    // ---- actions ----
    void sendSelData();
    void sendFish();
    void selectAll();
    void changeToSelRoom();
    void rightItemClicked();
    void groupStatusChanged(int64_t section);

    // ---- state, for the opener and tests ----
    const Records& mArrOrg() const { return mArrOrg_; }
    const Records& mArrFiltedPlayers() const { return filtered_; }
    const Records& mArrBack() const { return mArrBack_; }
    const std::vector<std::shared_ptr<TDXMemberGroup>>& mArrTime() const { return mArrTime_; }
    bool isRoomMemberLook() const { return roomMode_; }
    bool isOrderByTime() const { return orderByTime_; }
    bool isAllSelected() const { return allSelected_; }
    pf::UITableView* contentView() const { return table_.get(); }
    TDXSearchDisplay* searchDisplay() const { return searchDisplay_.get(); }
    pf::UISearchBar* searchBar() const { return searchBar_.get(); }
    TDXVShowSelected* viewShowSelected() const { return strip_.get(); }
    pf::UIButton* btnAwardsComfirm() const { return btnAwards_.get(); }
    pf::UIButton* btnRightItem() const { return btnConfirm_.get(); }
    pf::UIView* customNav() const { return customNav_.get(); }
    pf::UIControl* roomRow() const { return roomRow_.get(); }
    const std::string& sectionTitle() const { return sectionTitle_; }
    // The search as the search display runs it: a quick key "A".."Z" or none, and the text.
    void searchText(const std::optional<std::string>& text, const std::optional<std::string>& key);

    // ---- table ----
    int64_t numberOfSections(pf::UITableView& tv) override;
    int64_t numberOfRows(pf::UITableView& tv, int64_t section) override;
    std::shared_ptr<pf::UITableViewCell> cellForRow(pf::UITableView& tv,
                                                    pf::NSIndexPath ip) override;
    pf::CGFloat heightForRow(pf::UITableView& tv, pf::NSIndexPath ip) override;
    pf::CGFloat heightForHeader(pf::UITableView& tv, int64_t section) override;
    std::shared_ptr<pf::UIView> viewForHeader(pf::UITableView& tv, int64_t section) override;
    void didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) override;
    void scrollViewDidEndDragging(pf::UIScrollView& sv, bool willDecelerate) override;

    // ---- rows, strip and swipe ----
    void friendCell(TDXVFriendCell& cell, bool btnSelected) override;
    void sendData(const std::vector<std::shared_ptr<TDXData>>& records) override;
    void dataRemoved(const std::shared_ptr<TDXData>& record) override;
    bool swipeTableCellTappedButton(TDXSwipeTableCell& cell, int64_t index,
                                    Direction direction) override;
    void cellElementClicked(TDXTableViewCell& cell) override;

private:
    friend class TDXVCSelectPlayerSearch;
    void readParams();
    void buildPresentedBar();
    std::shared_ptr<pf::UIView> buildHeader();
    void friendsArrived(const TDXFriendList& friends, int32_t status);
    void applyOwnEntry();
    void applyExclusionsAndChoices();
    void loadMembers();
    void groupByTime();
    void recordToggled(const std::shared_ptr<TDXDataPlayer>& record, pf::UITableViewCell* cell);
    void setConfirmTitle();
    void setSelectAllItem();
    void handBack(bool cancelled, const std::vector<std::shared_ptr<TDXData>>& records);
    void choose(pf::UITableView& tv, const std::shared_ptr<TDXDataPlayer>& record,
                TDXVFriendCell* cell);
    void openMember(const std::shared_ptr<TDXDataPlayer>& record);
    bool canRemove(const TDXDataPlayer& record) const;
    void displayWillShow();
    void displayWillHide();
    const Records& listOf(const pf::UITableView& tv) const;
    std::shared_ptr<TDXDataPlayer> recordAt(pf::UITableView& tv, pf::NSIndexPath ip) const;
    std::optional<pf::NSIndexPath> pathOf(const TDXDataPlayer& record) const;
    std::shared_ptr<TDXVCSelectPlayer> me() {
        return std::static_pointer_cast<TDXVCSelectPlayer>(sharedController());
    }

    bool canSelectAll_ = false;
    bool roomMode_ = false;
    bool orderByTime_ = false;
    bool allSelected_ = false;
    bool fishRow_ = false;
    ResultBlock result_;
    MemberBlock memberBlock_;
    std::function<void()> dismissBlock_;
    Records mArrOrg_, filtered_, mArrBack_;
    std::vector<std::shared_ptr<TDXMemberGroup>> mArrTime_;
    std::shared_ptr<TDXDataRoomMember> ownMember_;
    std::string sectionTitle_;
    std::optional<std::string> lastKey_;
    std::shared_ptr<pf::UITableView> table_;
    std::shared_ptr<pf::UISearchBar> searchBar_;
    std::shared_ptr<TDXSearchDisplay> searchDisplay_;
    std::shared_ptr<TDXVCSelectPlayerSearch> searchDelegate_;
    std::shared_ptr<TDXVShowSelected> strip_;
    std::shared_ptr<pf::UIView> customNav_;
    std::shared_ptr<pf::UIButton> btnAwards_, btnConfirm_;
    std::shared_ptr<pf::UIControl> roomRow_;
};

// A small pushed list of recent chats with a row to choose more contacts; it hands a tapped
// row, or the wish for more, to its opener's block.
class TDXVCSelectRecent : public TDXViewController,
                          public pf::UITableViewDataSource,
                          public pf::UITableViewDelegate {
public:
    // (always NO, more contacts wanted, the tapped row's record).
    using Block =
        std::function<void(bool, bool more, const std::vector<std::shared_ptr<TDXDataPlayer>>&)>;
    // A nil block leaves the earlier one in place.
    void handleOprWithBlock(Block block) {
        if (block) block_ = std::move(block);
    }
    void viewDidLoad() override;
    void setup() override;
    void setupData() override {}
    void cleanSelf() override;
    void moreClicked();

    pf::UITableView* tableView() const { return table_.lock().get(); }
    pf::UIControl* moreRow() const { return more_.get(); }

    int64_t numberOfRows(pf::UITableView& tv, int64_t section) override { return 10; }
    std::string titleForHeader(pf::UITableView& tv, int64_t section) override {
        return "   最近聊天";
    }
    std::shared_ptr<pf::UITableViewCell> cellForRow(pf::UITableView& tv,
                                                    pf::NSIndexPath ip) override;
    pf::CGFloat heightForRow(pf::UITableView& tv, pf::NSIndexPath ip) override;
    void didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) override;

private:
    Block block_;
    std::weak_ptr<pf::UITableView> table_;
    std::weak_ptr<pf::UISearchBar> searchBar_;
    std::shared_ptr<TDXSearchDisplay> searchDisplay_;
    std::shared_ptr<pf::UIControl> more_;
};
