// Friend groups: the list where the user manages them ("分组管理"), the settings screen that
// creates or edits one (its name, a grid of members with add and delete items, deleting the
// group), and the contact group screen that shows each group as a collapsible section. After a
// change is saved the settings screen posts "friend_group_had_changed" and every group list
// loads its groups again.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/contacts/friends/TDXFriendsData.h"
#include "client/shell/TDXViewController.h"
#include "client/widgets/TDXVTextLimitInput.h"
#include "platform/ui/UITableView.h"

namespace pf {
class UIButton;
class UIControl;
class UILabel;
}  // namespace pf

// The players chosen in the shared player picker, or cancelled.
using TDXPickBlock =
    std::function<void(bool cancelled, const std::vector<std::shared_ptr<TDXDataPlayer>>& chosen)>;
// Opens the shared player picker (multi-choice; `excluded` shown but not choosable) above
// `from`; the block gets the choice. The picker's feature installs the real opener.
using TDXPickerOpener = std::function<void(
    pf::UIViewController& from, bool multi,
    const std::vector<std::shared_ptr<TDXDataPlayer>>& excluded, TDXPickBlock block)>;
void setFriendsPickerOpener(TDXPickerOpener opener);
void openFriendsPicker(pf::UIViewController& from, bool multi,
                       const std::vector<std::shared_ptr<TDXDataPlayer>>& excluded,
                       TDXPickBlock block);

class TDXVCFriendsGroup : public TDXViewController,
                          public pf::UITableViewDataSource,
                          public pf::UITableViewDelegate {
public:
    static constexpr const char* kClassName = "TDXVCFriendsGroup";

    void viewDidLoad() override;
    void setup() override;
    void setupData() override;
    void cleanSelf() override;
    // The header's "新建分组": pick the members, then name the group in the picker's place.
    void newFriendGroupClicked();
    // Puts the settings screen of a new group with these members where the picker stands.
    void pickedMembers(const std::vector<std::shared_ptr<TDXDataPlayer>>& chosen);

    const std::vector<TDXFriendGroupPtr>& groups() const { return groups_; }
    pf::UITableView* tableGroup() const { return table_.get(); }
    // The title line of a group row: its name and its member count.
    static std::string rowTitle(const TDXDataFriendGroup& g);

    int64_t numberOfRows(pf::UITableView&, int64_t) override {
        return static_cast<int64_t>(groups_.size());
    }
    std::shared_ptr<pf::UITableViewCell> cellForRow(pf::UITableView& tv,
                                                    pf::NSIndexPath ip) override;
    pf::CGFloat heightForRow(pf::UITableView& tv, pf::NSIndexPath ip) override;
    void didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) override;

private:
    std::shared_ptr<pf::UIView> creatHederView4Tableview();
    std::vector<TDXFriendGroupPtr> groups_;
    std::shared_ptr<pf::UITableView> table_;
};

// One entry of the member grid: a member, or one of the grid's own items, known by its kind.
struct TDXGroupGridEntry {
    enum class Kind { Member, Add, Delete, Back };
    Kind kind = Kind::Member;
    std::shared_ptr<TDXDataPlayer> player;
};

class TDXVFriendsGroupSettingItem;
class TDXVFriendsGroupSettingItemDelegate {
public:
    virtual ~TDXVFriendsGroupSettingItemDelegate() = default;
    virtual void itemClicked(TDXVFriendsGroupSettingItem& item) = 0;
    virtual void itemDeleteGroupMemberClicked(TDXVFriendsGroupSettingItem& item) = 0;
};

// An avatar with the name under it and, in delete mode, a red minus badge.
class TDXVFriendsGroupSettingItem : public pf::UIView {
public:
    static constexpr double kHeight = 70;
    explicit TDXVFriendsGroupSettingItem(const pf::CGRect& frame);
    // Items per row: 6 on a 1242 x 2208 screen mode, else 5.
    static int itemsPerRow();
    static pf::CGSize getItemSize();
    void setupData(const TDXGroupGridEntry& entry, bool deleting);

    std::weak_ptr<TDXVFriendsGroupSettingItemDelegate> delegate;
    size_t index = 0;
    pf::UIButton* btnIcon() const { return icon_.get(); }
    pf::UIButton* btnDeleteMember() const { return badge_.get(); }
    pf::UILabel* labName() const { return name_.get(); }

private:
    std::shared_ptr<pf::UIButton> icon_, badge_;
    std::shared_ptr<pf::UILabel> name_;
};

class TDXVCFriendsGroupSetting : public TDXViewController,
                                 public pf::UITableViewDataSource,
                                 public pf::UITableViewDelegate,
                                 public TDXVFriendsGroupSettingItemDelegate,
                                 public TDXVLimitTextFieldDelegate {
public:
    // Edit: the group; new: the players chosen in the picker.
    TDXFriendGroupPtr dataFriendGroup;
    std::vector<std::shared_ptr<TDXDataPlayer>> arrSelected;
    bool isNew = false;

    void viewDidLoad() override;
    void setup() override;
    void setupData() override;
    void cleanSelf() override;

    // The finish button: sends the changes; see save().
    void saveGroupName();
    // The back button: leaves when nothing changed, else asks whether to save.
    void askToLeave();
    // The footer's "删除分组".
    void deleteFriendGroup();
    // Posts the change and returns to the friend groups list.
    void updateVC();

    const std::vector<TDXGroupGridEntry>& grid() const { return grid_; }
    bool isDeleteing() const { return deleting_; }
    const std::vector<std::shared_ptr<TDXDataPlayer>>& arrSelect() const { return added_; }
    const std::vector<std::shared_ptr<TDXDataPlayer>>& arrDelete() const { return removed_; }
    const std::string& strGroupName() const { return name_; }
    TDXVTextLimitInput* textGroupName() const { return input_.get(); }
    pf::UIView* gridView() const { return gridView_.get(); }
    pf::UIButton* deleteButton() const { return deleteButton_.get(); }
    bool saving() const { return pending_ > 0; }

    // Grid taps (by entry index) and the badge.
    void itemClicked(TDXVFriendsGroupSettingItem& item) override;
    void itemDeleteGroupMemberClicked(TDXVFriendsGroupSettingItem& item) override;
    void tapEntry(size_t index);
    void removeEntry(size_t index);
    // The picker's confirmed choice of members to add.
    void addMembers(const std::vector<std::shared_ptr<TDXDataPlayer>>& chosen);
    void limitTextLimitInputText(TDXVTextLimitInput& input, const std::string& text) override {
        name_ = text;
    }

    int64_t numberOfRows(pf::UITableView&, int64_t) override { return 1; }
    std::shared_ptr<pf::UITableViewCell> cellForRow(pf::UITableView& tv,
                                                    pf::NSIndexPath ip) override;
    pf::CGFloat heightForRow(pf::UITableView& tv, pf::NSIndexPath ip) override;
    void scrollViewDidScroll(pf::UIScrollView&) override;

private:
    std::weak_ptr<TDXVCFriendsGroupSetting> me();
    std::vector<std::shared_ptr<TDXDataPlayer>> members() const;
    bool changed() const;
    // One save: every request it needs goes out at once; the screen leaves only when all of
    // them succeeded and otherwise stays with the first failure shown. `leaveWhenIdle`: with
    // nothing to send, leave at once.
    void save(bool leaveWhenIdle);
    void requestAnswered(const TDXDataErrorPtr& e);
    void updateOpr();
    void updataCollection();
    double gridHeight() const;
    std::shared_ptr<pf::UIView> customHeader();
    std::shared_ptr<pf::UIView> customFooter();

    std::vector<TDXGroupGridEntry> grid_;
    std::vector<std::shared_ptr<TDXDataPlayer>> added_, removed_;
    std::string name_;
    bool deleting_ = false;
    int pending_ = 0;
    std::string failure_;
    std::shared_ptr<pf::UITableView> table_;
    std::shared_ptr<pf::UIView> gridView_;
    std::shared_ptr<TDXVTextLimitInput> input_;
    std::shared_ptr<pf::UIButton> deleteButton_;
};

class TDXVCContactGroup : public TDXViewController,
                          public pf::UITableViewDataSource,
                          public pf::UITableViewDelegate {
public:
    static constexpr const char* kClassName = "TDXVCContactGroup";
    static constexpr int64_t kTagHeaderBase = 1700, kTagTriangle = 1414;

    void viewDidLoad() override;
    void setup() override;
    void setupData() override;
    void cleanSelf() override;
    void modifyGroup();
    void buttonClicked(pf::UIControl& sender);

    const std::vector<TDXFriendGroupPtr>& groups() const { return groups_; }
    pf::UITableView* tableView() const { return table_.get(); }

    int64_t numberOfSections(pf::UITableView&) override {
        return static_cast<int64_t>(groups_.size());
    }
    int64_t numberOfRows(pf::UITableView& tv, int64_t section) override;
    std::shared_ptr<pf::UITableViewCell> cellForRow(pf::UITableView& tv,
                                                    pf::NSIndexPath ip) override;
    pf::CGFloat heightForRow(pf::UITableView& tv, pf::NSIndexPath ip) override;
    pf::CGFloat heightForHeader(pf::UITableView& tv, int64_t section) override;
    std::shared_ptr<pf::UIView> viewForHeader(pf::UITableView& tv, int64_t section) override;
    void didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) override;
    std::shared_ptr<pf::NSAttributedString> titleForEmptyDataSet(pf::UIScrollView& list) override;
    pf::CGFloat verticalOffsetForEmptyDataSet(pf::UIScrollView&) override { return 0; }

private:
    std::vector<TDXFriendGroupPtr> groups_;
    std::shared_ptr<pf::UITableView> table_;
};
