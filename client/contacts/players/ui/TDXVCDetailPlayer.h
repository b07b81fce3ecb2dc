// The page that shows one player: a header with picture, name, remark name and ID, the seal and
// honor wall, signature, region, further details and recent photos, and a footer whose button
// and "more" menu follow who the player is to the user (the user, a friend or a stranger).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/shell/TDXViewController.h"
#include "client/widgets/TDXMenuDrop.h"
#include "client/widgets/TDXTableViewCell.h"
#include "platform/base/notification.h"
#include "platform/ui/UITableView.h"

class TDXDataPlayer;
class TDXDataFriend;
class TDXDataMsgSysFriend;
class TDXDataMsgCircle;
class TDXDataMedia;
class TDXDataCell;
class TDXDataRoom;
class TDXRefreshHeader;

namespace pf {
class UIButton;
}

class TDXVCDetailPlayer : public TDXViewController,
                          public pf::UITableViewDataSource,
                          public pf::UITableViewDelegate,
                          public TDXTableViewCellDelegate,
                          public TDXMenuDropDelegate {
public:
    static constexpr const char* kClassName = "TDXVCDetailPlayer";
    static constexpr const char* kSignChanged = "kNotification_Sign_Changed";
    static constexpr const char* kCirclePhoto = "Notification_MSG_Circle_Phonto";
    static constexpr int64_t kMainButtonTag = 1125;
    static constexpr int64_t kTankTag = 10001;
    static constexpr int64_t kCharmTag = 10002;
    static constexpr int64_t kPhotoSlotTag = 1000;

    TDXVCDetailPlayer();
    ~TDXVCDetailPlayer() override;

    // ---- what the opener sets before the page loads ----
    // Openers through the registry may give instead: a player record as aData (a friend record
    // marks a friend), a room as aData (offers the invitation), and "playerCode", "dataPlayer",
    // "isVisitor", "needComfirm", "targetCode" and "msg" under mDicParam.
    uint64_t playerCode();
    void setPlayerCode(uint64_t code) { playerCode_ = code; }
    std::shared_ptr<TDXDataPlayer> dataPlayer();
    void setDataPlayer(std::shared_ptr<TDXDataPlayer> p) { dataPlayer_ = std::move(p); }
    bool needComfirm = false;
    uint64_t targetCode = 0;
    std::shared_ptr<TDXDataMsgSysFriend> msg;
    bool isVisitor = false;

    // ---- life cycle ----
    void viewDidLoad() override;
    void setup() override;
    void setupData() override;
    void setupApi();
    void updateData();
    void cleanSelf() override;

    // ---- relation ----
    bool isOwnPage();
    bool isFriend() const { return dataFriend_ != nullptr; }
    const std::shared_ptr<TDXDataFriend>& dataFriend() const { return dataFriend_; }
    const std::string& noteName() const { return noteName_; }
    uint32_t pullCount() const { return pullCount_; }
    // The room the page may invite the player into (aData when it is one).
    std::shared_ptr<TDXDataRoom> room() const;

    // ---- rows ----
    std::shared_ptr<TDXDataCell> rowWithTitle(const std::string& title) const;
    pf::UITableView* contentView() const { return contentView_.get(); }

    // ---- header and photo row ----
    std::shared_ptr<TDXTableViewCellOne> cellTop(const std::shared_ptr<TDXDataCell>& row);
    void handleCirclePhoto(const pf::Notification& n);
    void handleMedia(const std::shared_ptr<TDXDataMedia>& media);
    uint32_t photoCount() const { return photoCount_; }
    pf::UIView* photoSlot(int index) const;
    // The text lines the header shows, top down.
    std::vector<std::string> headerLines() const;
    // The header's profile picture, once the header was built.
    pf::UIImageView* headerIcon() const;

    // ---- footer and actions ----
    std::shared_ptr<pf::UIView> customFooter();
    double footerHeight() const;
    pf::UIButton* mainButton() const { return mainButton_.lock().get(); }
    void buttonClicked(int64_t tag);
    void changeToVC(int64_t tag);
    // The items of the "more" menu for this relation, in order.
    std::vector<std::string> menuTitles();
    void menuDropDidSelectItem(TDXMenuDrop& menu, TDXMenuDropItem& item) override;
    // Runs the action a menu position stands for (the stranger's menu starts at action 1).
    void menuAction(int64_t index);
    // Saves a remark name typed in the remark editor; a failed save restores the old name.
    void saveNoteName(const std::string& text, const std::shared_ptr<pf::UIViewController>& editor);
    void setBlack(bool adding);
    void deleteFriend();

    // ---- table ----
    int64_t numberOfSections(pf::UITableView&) override;
    int64_t numberOfRows(pf::UITableView&, int64_t section) override;
    std::shared_ptr<pf::UITableViewCell> cellForRow(pf::UITableView&, pf::NSIndexPath ip) override;
    pf::CGFloat heightForRow(pf::UITableView&, pf::NSIndexPath ip) override;
    pf::CGFloat heightForHeader(pf::UITableView&, int64_t) override { return 18; }
    std::shared_ptr<pf::UIView> viewForHeader(pf::UITableView&, int64_t section) override;
    void didSelectRow(pf::UITableView&, pf::NSIndexPath ip) override;
    void cellElementClicked(TDXTableViewCell& cell) override;

private:
    std::shared_ptr<TDXVCDetailPlayer> me() {
        return std::static_pointer_cast<TDXVCDetailPlayer>(sharedController());
    }
    void readOpenerParams();
    void relationSettled();
    void countDown();
    void fetchFriendExtras();
    void drawIdLine(TDXTableViewCellOne& cell);
    std::string nameLine(const std::string& name) const;
    void updatePhoto(const std::shared_ptr<TDXDataMsgCircle>& entry);
    std::shared_ptr<pf::UITableViewCell> photoCell(pf::UITableView& tv);
    std::string chooseMainTitle();
    void setMainTitle(const std::string& title);
    void sendCard();
    void chooseRoomToInvite();
    void inviteIntoRoom();
    void openApplication();

    uint64_t playerCode_ = 0;
    std::shared_ptr<TDXDataPlayer> dataPlayer_;
    std::shared_ptr<TDXDataFriend> dataFriend_;
    std::shared_ptr<pf::UITableView> contentView_;
    std::shared_ptr<TDXRefreshHeader> header_;
    std::shared_ptr<pf::UIView> customFooter_;
    std::weak_ptr<pf::UIButton> mainButton_;
    std::shared_ptr<TDXTableViewCellOne> cellTop_, cellPhoto_;
    std::vector<std::vector<std::shared_ptr<TDXDataCell>>> sections_;
    std::vector<std::shared_ptr<TDXDataMsgCircle>> mArrCircle_;
    uint32_t pullCount_ = 0;
    uint32_t photoCount_ = 0;
    std::string noteName_;
    bool hasNoteName_ = false;
    bool loadFailed_ = false;
    std::vector<pf::ObserverToken> observers_;
};
