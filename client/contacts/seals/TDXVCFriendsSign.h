// The seals of one player. For a friend ("鱼章"): the seven days of the friend's week with the
// seal on each; a tap on a day stamps one of the user's seals there, within the rules (friends
// only, one day of a friend's week, only over a lower seal, never over the fish emperor, only
// seals the user holds). For the user ("我的鱼章"): the days friends stamped and who did.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/contacts/TDXLAPIFriends.h"
#include "client/shell/TDXViewController.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITableView.h"

class TDXRichTextView;

class TDXVFriendSignCell : public pf::UICollectionViewCell {
public:
    explicit TDXVFriendSignCell(const pf::CGRect& frame = pf::CGRect());
    pf::UILabel* labDate() const { return labDate_.get(); }
    pf::UIButton* imgBtn() const { return imgBtn_.get(); }

private:
    std::shared_ptr<pf::UILabel> labDate_;
    std::shared_ptr<pf::UIButton> imgBtn_;
};

// A row of the own page: the weekday, and in a bubble the stamping friend and the seal.
struct TDXSealRow {
    std::string weekName;
    uint64_t code = 0;
    uint8_t seal = 0;
};

class TDXVMySealCell : public pf::UITableViewCell {
public:
    explicit TDXVMySealCell(const std::string& reuseIdentifier);
    static double getCellHeight() { return 90; }
    void setupData(const TDXSealRow& row);
    pf::UILabel* labelWeek() const { return labelWeek_.get(); }
    TDXRichTextView* txtViewInfo() const { return txtViewInfo_.get(); }
    pf::UIImageView* imgVIcon() const { return imgVIcon_.get(); }

private:
    std::shared_ptr<pf::UILabel> labelWeek_;
    std::shared_ptr<pf::UIImageView> imgVIcon_;
    std::shared_ptr<TDXRichTextView> txtViewInfo_;
};

class TDXVCFriendsSign : public TDXViewController,
                         public pf::UICollectionViewDataSource,
                         public pf::UICollectionViewDelegateFlowLayout,
                         public pf::UITableViewDataSource,
                         public pf::UITableViewDelegate {
public:
    static constexpr const char* kClassName = "TDXVCFriendsSign";
    static constexpr int64_t kChooserTagBase = 10000;
    // The alerts: the top seal, no higher seal held, the chooser, no seal at all, one day only.
    enum Alert : int8_t {
        kAlertTop = 0,
        kAlertNoHigher,
        kAlertChooser,
        kAlertNoSeals,
        kAlertOneDay
    };
    static void registerScreens();

    void viewDidLoad() override;
    void setup() override;
    void setupData() override;
    void cleanSelf() override;

    uint64_t friendCode();
    void setFriendCode(uint64_t code) { friendCode_ = code; }
    TDXFriendPtr dataFriend();
    void setDataFriend(TDXFriendPtr f) { dataFriend_ = std::move(f); }
    bool isOwnPage();

    void updateData(bool withHud);
    void clickRightNav();
    // What a tap on a day (item 0..6) leads to; nothing when only the hint shows.
    std::optional<Alert> alertForDay(int64_t item);
    void tapDay(int64_t item);
    void showAlert(Alert kind);
    std::shared_ptr<pf::UIView> creatAlertForUseYuzhang();
    void choseYuzhang(pf::UIButton& button);
    // The chooser's stamp button.
    void stamp();

    int64_t numberOfItems(pf::UICollectionView& cv, int64_t section) override { return 7; }
    std::shared_ptr<pf::UICollectionViewCell> cellForItem(pf::UICollectionView& cv,
                                                          pf::NSIndexPath ip) override;
    std::shared_ptr<pf::UICollectionReusableView> viewForSupplementaryElement(
        pf::UICollectionView& cv, const std::string& kind, pf::NSIndexPath ip) override;
    void didSelectItem(pf::UICollectionView& cv, pf::NSIndexPath ip) override;
    std::optional<pf::CGSize> sizeForItem(pf::UICollectionView& cv, pf::UICollectionViewLayout& l,
                                          pf::NSIndexPath ip) override;
    std::optional<pf::CGSize> referenceSizeForHeader(pf::UICollectionView& cv,
                                                     pf::UICollectionViewLayout& l,
                                                     int64_t section) override;
    int64_t numberOfRows(pf::UITableView& tv, int64_t section) override;
    std::shared_ptr<pf::UITableViewCell> cellForRow(pf::UITableView& tv,
                                                    pf::NSIndexPath ip) override;
    pf::CGFloat heightForRow(pf::UITableView& tv, pf::NSIndexPath ip) override { return 90; }
    bool shouldHighlightRow(pf::UITableView& tv, pf::NSIndexPath ip) override { return false; }
    std::shared_ptr<pf::NSAttributedString> titleForEmptyDataSet(pf::UIScrollView& list) override;

    // The seal on a day (item 0..6), 0 past the list's end.
    uint8_t sealOnDay(int64_t item) const;
    // Seals held of a type 1..8, 0 past the counts' end.
    uint32_t held(int type) const;

    std::vector<uint8_t> mArrSign;
    std::vector<uint32_t> bagCounts;
    std::vector<TDXSealRow> rows;
    std::optional<int64_t> path;
    uint32_t curtSealType = 0;
    uint32_t curtSelectType = 0;
    bool isFriend = false;
    bool hasNoSeals = false;
    std::optional<Alert> lastAlert;
    pf::UICollectionView* collectionView() const { return collectionView_.lock().get(); }
    pf::UITableView* tableView() const { return tableView_.lock().get(); }
    pf::UIButton* btnSelected() const { return btnSelected_.get(); }
    pf::UIView* chooser() const { return chooser_.get(); }

private:
    std::shared_ptr<TDXVCFriendsSign> me() {
        return std::dynamic_pointer_cast<TDXVCFriendsSign>(sharedController());
    }
    void paintChooserButton(pf::UIButton& b, int index, bool chosen);

    uint64_t friendCode_ = 0;
    TDXFriendPtr dataFriend_;
    std::vector<std::shared_ptr<pf::UIImage>> mArrImg_;
    std::weak_ptr<pf::UICollectionView> collectionView_;
    std::weak_ptr<pf::UITableView> tableView_;
    std::shared_ptr<pf::UIView> topView_, chooser_;
    std::shared_ptr<pf::UIButton> btnSelected_;
};
