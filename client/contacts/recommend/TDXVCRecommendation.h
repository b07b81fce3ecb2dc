// The recommendations of the message tab: recommended friends (system conversation kind 4: from
// the phone book and from nearby) or recommended groups (kind 21). Rows are collected from the
// conversation's messages as they arrive; from a row the user opens a profile, sends a friend
// request, opens a group's chat or applies to join it. Nothing is stored by the screen.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/shell/TDXViewController.h"
#include "client/widgets/TDXTableViewCell.h"
#include "platform/base/notification.h"
#include "platform/ui/UITableView.h"

class TDXDataMsg;
class TDXDataMsgSysFriend;
class TDXDataPlayer;
class TDXDataRoom;
class TDXDataSession;
class TDXRefreshHeader;

class TDXVCRecommendation : public TDXViewController,
                            public pf::UITableViewDataSource,
                            public pf::UITableViewDelegate,
                            public TDXTableViewCellDelegate {
public:
    static constexpr const char* kClassName = "TDXVCRecommendation";

    // One address-book entry; `phone` as the book gives it ("+86" and the number).
    struct Contact {
        std::string name;
        std::string phone;
    };
    using AddressBook = std::function<void(std::function<void(std::vector<Contact>)>)>;
    // Reads the device's address book, answering on the main queue (the phone-book feature
    // installs it; without it no row gets a contact's name).
    static AddressBook& addressBookSource();
    static void registerScreens();

    bool isFriendRcm = true;
    std::shared_ptr<TDXDataSession> dataSession;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void setup() override;
    void setupData() override;
    void cleanSelf() override;

    void handleMessage(const pf::Notification& n);
    void updateMsg(const std::shared_ptr<TDXDataMsg>& msg);
    void loadNewData();
    std::shared_ptr<TDXDataPlayer> getPlayerWithCode(uint64_t code) const;
    std::shared_ptr<TDXDataRoom> getRoomWithCode(uint64_t code) const;
    // The message that carried a player or a group, or nullptr.
    std::shared_ptr<TDXDataMsgSysFriend> getMsgWithObject(const std::shared_ptr<TDXData>& o) const;
    void cellItemOperation(TDXTableViewCell& cell) override;

    const std::vector<std::shared_ptr<TDXData>>& rows() const { return rows_; }
    const std::vector<std::shared_ptr<TDXDataPlayer>>& phoneBookRows() const { return phoneBook_; }
    const std::vector<std::shared_ptr<TDXDataMsgSysFriend>>& messages() const { return msgs_; }
    size_t pendingGaps() const { return gaps_.size(); }
    pf::UITableView* tableView() const { return tableView_.get(); }

    int64_t numberOfSections(pf::UITableView&) override { return isFriendRcm ? 2 : 1; }
    int64_t numberOfRows(pf::UITableView& tv, int64_t section) override;
    std::shared_ptr<pf::UITableViewCell> cellForRow(pf::UITableView& tv,
                                                    pf::NSIndexPath ip) override;
    pf::CGFloat heightForRow(pf::UITableView& tv, pf::NSIndexPath ip) override;
    pf::CGFloat heightForHeader(pf::UITableView&, int64_t) override { return 0; }
    void didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) override;

private:
    std::weak_ptr<TDXVCRecommendation> me();
    uint64_t sessionCode() const;
    uint8_t sessionClass() const;
    void labelFromAddressBook(TDXDataPlayer& player) const;
    void checkFriendships();
    std::shared_ptr<TDXDataPlayer> playerAt(pf::NSIndexPath ip) const;
    std::shared_ptr<TDXDataRoom> roomAt(pf::NSIndexPath ip) const;
    void openRoom(const std::shared_ptr<TDXDataRoom>& room, bool chatWhenJoined);
    void askFriend(const std::shared_ptr<TDXDataPlayer>& player);

    std::vector<std::shared_ptr<TDXDataMsgSysFriend>> msgs_;
    std::vector<std::shared_ptr<TDXData>> rows_;
    std::vector<std::shared_ptr<TDXDataPlayer>> phoneBook_;
    std::vector<Contact> contacts_;
    std::vector<std::shared_ptr<TDXDataMsg>> gaps_;
    std::shared_ptr<pf::UITableView> tableView_;
    std::shared_ptr<TDXRefreshHeader> header_;
};
