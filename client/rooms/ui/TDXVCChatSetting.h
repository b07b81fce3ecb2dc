// The settings of one conversation, opened from the chat's settings button: a one-to-one chat
// with a player or a room chat. Its sections depend on the kind, the room type and the user's
// role; it shows the members as a strip of tiles, the conversation switches and the room's
// profile values, and starts membership changes.
//
// The member list is fetched when the screen opens and after every membership change, never
// while the strip is drawn; local data shows first and the server's list replaces it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/core/TDXDataPlayer.h"
#include "client/rooms/TDXDataRoom.h"
#include "client/rooms/TDXLAPIRoom.h"
#include "client/rooms/ui/TDXChatSettingModel.h"
#include "client/rooms/ui/TDXRoomFishDialogs.h"
#include "client/shell/TDXViewController.h"
#include "platform/base/notification.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UITableView.h"

namespace pf {
class UIImage;
class UITextField;
class UITextFieldDelegate;
}
class TDXDataCell;
class TDXDataSession;

class TDXVCChatSetting : public TDXViewController,
                         public pf::UITableViewDataSource,
                         public pf::UITableViewDelegate {
public:
    static constexpr const char* kClassName = "TDXVCChatSetting";
    // Registers the room screens (chat settings, silence, group list, administrators, chat
    // background).
    static void registerScreens();

    TDXVCChatSetting();
    ~TDXVCChatSetting() override;

    void viewDidLoad() override;
    void cleanSelf() override;

    // Set by the opener (the chat hands its receiver over as aData when this is not set).
    std::shared_ptr<TDXData> dataChat;
    std::weak_ptr<TDXDataSession> session;

    // The conversation as the screen holds it.
    std::shared_ptr<TDXDataRoom> dataRoom;
    std::shared_ptr<TDXDataPlayer> dataPlayer;
    std::shared_ptr<TDXDataRoomMember> dataMemberOwn, dataMemberMain;
    std::vector<TDXMemberTile> mArrMember;
    std::vector<std::shared_ptr<TDXDataRoomMember>> mArrMembers, mArrAdmins;
    std::vector<std::vector<std::shared_ptr<TDXDataCell>>> sections;
    uint32_t roomTopTime = 0;
    std::string roomSign;
    double heightMember = 90;
    bool isCallFromServer = false;

    // Membership changes, once the player picker has returned its choice.
    // `changed` runs once the service has made the change.
    void addMembers(const std::vector<TDXRoomPlayer>& players,
                    std::function<void()> changed = nullptr);
    void removeMembers(const std::vector<TDXRoomPlayer>& players,
                       std::function<void()> changed = nullptr);
    // The full member list, from the strip's header.
    void openMemberList();

    // Conversation operations.
    void toggleTop();
    void chooseNotice();
    void clearHistory();
    void clearHistoryConfirmed();
    // Leaves the room, or dissolves it for its owner, after the user confirms.
    void leaveRoom();
    void leaveConfirmed();
    std::string exitTitle() const;
    pf::UIButton* exitButton() const { return exitButton_.lock().get(); }

    // Room profile: each sends a copy and writes back only what the service accepted.
    void renameRoom(const std::string& name, std::function<void()> done = nullptr);
    void setOwnNickname(const std::string& name, std::function<void()> done = nullptr);
    void setSign(const std::string& sign, std::function<void()> done = nullptr);
    void openSignEditor();
    // The room switches: each sends a copy turned over and turns the room over on success.
    void toggleFreeEntry();
    void toggleRoomHelp();
    void uploadPicture(const std::shared_ptr<pf::UIImage>& picture);
    // The sponsor screens (owner), the room's QR card, and the room picture: the picker for
    // managers, the picture itself for everybody else.
    void openSponsor();
    void openQRCard();
    void openPicturePicker();
    void openPictureBrowser();

    // Bubble fish (managers) and donations (everybody), with the checks of their dialogs.
    void openBubbleFishDialog();
    void confirmBubbleFish(const std::string& text);
    void openDonateDialog();
    void donate(const std::string& text);
    // The account's fish balance in grams for the donation dialog, from the basket feature;
    // nothing when it cannot be read.
    using FishSurplusSource = std::function<void(std::function<void(std::optional<uint64_t>)>)>;
    static FishSurplusSource& fishSurplus();
    pf::UITextField* bubbleField() const { return bubbleField_.lock().get(); }

    // The row of a title, or nothing.
    std::shared_ptr<TDXDataCell> rowWithTitle(const std::string& title) const;
    // Member-list requests sent, and failures shown for them, since the screen opened.
    int memberFetches() const { return memberFetches_; }
    int memberFetchFailures() const { return memberFetchFailures_; }
    pf::UITableView* tableView() const { return tableView_.get(); }
    // The tile views of the strip, in tile order.
    const std::vector<std::shared_ptr<pf::UIView>>& tileViews() const { return tileViews_; }
    // Runs a tile's tap as the strip does.
    void tileTapped(size_t index);

    // Table.
    int64_t numberOfSections(pf::UITableView&) override;
    int64_t numberOfRows(pf::UITableView&, int64_t section) override;
    std::shared_ptr<pf::UITableViewCell> cellForRow(pf::UITableView&, pf::NSIndexPath ip) override;
    pf::CGFloat heightForRow(pf::UITableView&, pf::NSIndexPath ip) override;
    pf::CGFloat heightForHeader(pf::UITableView&, int64_t) override { return 18; }
    std::shared_ptr<pf::UIView> viewForHeader(pf::UITableView&, int64_t section) override;
    void didSelectRow(pf::UITableView&, pf::NSIndexPath ip) override;

private:
    std::shared_ptr<TDXVCChatSetting> me() {
        return std::static_pointer_cast<TDXVCChatSetting>(sharedController());
    }
    bool isManager() const { return dataRoom && dataRoom->roleType() >= kRoomRoleAdmin; }
    TDXChatSettingKind kind() const;
    void buildRows();
    void refreshValues();
    void fetchRoom();
    void applyRoom(const std::shared_ptr<TDXDataRoom>& room);
    void fetchMembers();
    // After a membership change: the next answers apply again.
    void membershipChanged();
    void applyMembers(const std::vector<std::shared_ptr<TDXDataRoomMember>>& list, bool server);
    void fetchTopTime();
    uint64_t conversationCode() const;
    void backToRoot(double delay);
    void openNameEditor(bool roomName);
    void openPicker(const std::string& title);
    std::shared_ptr<pf::UITableViewCell> membersCell();
    std::shared_ptr<pf::UITableViewCell> pictureCell(pf::UITableView& tv, pf::NSIndexPath ip);
    void reloadDonateRow();
    void sendSwitch(const std::shared_ptr<TDXDataRoom>& copy, uint8_t type,
                    std::function<void(TDXDataRoom&)> turnOver);
    std::shared_ptr<pf::UITableViewCell> donateCell(double width);
    void drawTiles();
    int64_t sectionOf(const std::string& title) const;

    std::shared_ptr<pf::UITableView> tableView_;
    std::shared_ptr<pf::UITableViewCell> viewMembers_;
    std::weak_ptr<pf::UIButton> exitButton_;
    std::weak_ptr<pf::UITextField> bubbleField_;
    std::shared_ptr<pf::UITextFieldDelegate> bubbleFieldDelegate_;
    std::shared_ptr<TDXRoomFishDialogs::DonatePanel> donatePanel_;
    std::vector<std::shared_ptr<pf::UIView>> tileViews_;
    std::vector<pf::ObserverToken> observers_;
    int memberFetches_ = 0, memberFetchFailures_ = 0;
    // Counts fetches, so that a fetch's failure is shown once and stale answers are known.
    uint64_t fetchSerial_ = 0;
    int maxTiles_ = 0;
};
