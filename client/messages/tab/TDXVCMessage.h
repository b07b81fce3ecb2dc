// The message tab: one row per conversation, kept current from the engine's session pushes.
// A push first updates its row object and is queued; a timer merges the queue into the table
// in small batches, never while the user drags the list, searches, or a row action runs.
// The same screen in the room-assistant mode lists the sessions folded under that assistant.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "client/messages/tab/TDXMessageSearch.h"
#include "client/shell/TDXViewController.h"
#include "client/shell/search/TDXSearchDisplay.h"
#include "client/widgets/TDXMenuDrop.h"
#include "client/widgets/TDXTableViewCell.h"
#include "platform/base/notification.h"
#include "platform/ui/UITableView.h"

class TDXDataSession;
class TDXDataVersion;
namespace pf {
class Timer;
class UISearchBar;
}  // namespace pf

// What the search caches are loaded from; a missing source finds nothing. Completions run on
// the main queue.
struct TDXMessageTabSources {
    // The app's cached names of one kind (1 notes, 3 employees, 5 merchants, 6 products,
    // 0 elements, 4 rooms, 2 room nicknames).
    std::function<void(uint8_t kind, std::function<void(std::vector<TDXPartion>)>)> cachedNames;
    // The account's rooms with their members' names.
    std::function<void(std::function<void(std::vector<TDXSearchRoom>)>)> rooms;
    // The friends; may answer several times (local data, then the server's); ok false ends it.
    std::function<void(std::function<void(std::vector<TDXSearchFriend>, bool ok)>)> friends;
    // The new-version answer of the service for the edition's client system.
    std::function<void(std::function<void(std::shared_ptr<TDXDataVersion>)>)> newVersion;
    // The room of the work-mission trace being recorded, or nothing when none is.
    std::function<std::optional<uint64_t>()> traceRoom;
    // Reports the current position for the players around (first login); ok and the text.
    std::function<void(std::function<void(bool ok, const std::string& errDesc)>)> reportLocation;
    // The number of contacts in the phone's address book (0 when it cannot be read).
    std::function<void(std::function<void(size_t)>)> addressBook;
    // Uploads the address book as new.
    std::function<void()> uploadPhoneBook;
    // Creates an ordinary room of a name; the new room's code (0 on failure) and the text.
    std::function<void(const std::string& name,
                       std::function<void(uint64_t room, const std::string& errDesc)>)>
        roomCreate;
    // The card of the new-user gift pack; the confirm block closes it (when missing, a plain
    // alert says the same).
    std::function<std::shared_ptr<pf::UIView>(std::function<void()> confirm)> newbieCard;
    // Invites players into a room.
    std::function<void(uint64_t room, const std::vector<uint64_t>& players,
                       std::function<void(bool ok, const std::string& errDesc)>)>
        roomInvite;
};

// What the player picker is given under mDicParam: "isMulti" (bool) and "operation", called
// with the chosen players' codes unless the picker was cancelled.
using TDXPickPlayers = std::function<void(const std::vector<uint64_t>& players, bool cancelled)>;

using TDXSessionPtr = std::shared_ptr<TDXDataSession>;

class TDXVCMessage : public TDXViewController,
                     public pf::UITableViewDataSource,
                     public pf::UITableViewDelegate,
                     public TDXSwipeTableCellDelegate,
                     public TDXMenuDropDelegate {
public:
    enum : int8_t { kTypeTab = 0, kTypeAssistant = 2 };
    enum : uint8_t { kOprInsert = 0, kOprUpdate = 1, kOprRemove = 2 };
    static constexpr uint32_t kTopError = 0x7FFFFFFF;
    static constexpr uint32_t kTopDesktop = 0x7FFFFFFE;
    static constexpr uint32_t kTopTrace = 0x7FFFFFFD;

    static TDXMessageTabSources& sources();
    // Registers the screen by its class name.
    static void install();

    int8_t vcType = kTypeTab;
    std::weak_ptr<TDXDataSession> session;  // room-assistant mode: its parent session

    void viewDidLoad() override;
    void setup() override;
    void setupData() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void cleanSelf() override;

    // Session list.
    void handleSessionChanged(const pf::Notification& n);
    void updateSession(const TDXSessionPtr& s);
    void deelPrepared(const TDXSessionPtr& s, uint8_t oprType);
    void mergePrepared();
    void reOrderSession();
    void backPositionWithLasttime(const TDXSessionPtr& s, int64_t row);
    // The list already holds the row at `to`: its cell slides there on screen.
    void moveRowAnimated(int64_t from, int64_t to);
    void updateTopLine();
    void deelTabNotification();
    void deelVoice(const TDXSessionPtr& s);
    void handleCleanUnread(const pf::Notification& n);
    void handleElementChanged(const pf::Notification& n);
    // Entering the background saves the address cache; becoming active re-sorts the list.
    void handleAppActiveChanged(const pf::Notification& n);
    // A friend's or room's notice setting changed (the room record, the player record or the
    // code): that row is redrawn.
    void handleNoticeChanged(const pf::Notification& n);

    // Taps, swipes and the add menu.
    void selectSession(const TDXSessionPtr& s);
    void cleanUnread(const TDXSessionPtr& s);
    void handleCleanUnreadBarb();
    void btnClicked(int64_t tag);
    void menuDropDidSelectItemAtIndex(TDXMenuDrop& menu, int64_t row) override;
    std::vector<std::shared_ptr<pf::UIButton>> swipeButtons(const TDXDataSession& s) const;
    bool swipeTableCellTappedButton(TDXSwipeTableCell& cell, int64_t index,
                                    Direction direction) override;
    // Titles of the add menu, without the fish letters when the edition hides them.
    std::vector<std::string> menuTitles() const;
    // The picker's answer: one player opens the chat, several get a new group chat. Static, as
    // the app's own "发起聊天" shortcut answers the same way while no message tab is open.
    static void handlePickedPlayers(const std::vector<uint64_t>& players);
    static void createRoom(const std::vector<uint64_t>& players);

    // Status rows and tasks.
    void handleNetworkChanged(const pf::Notification& n);
    void handleQRLoginChanged(const pf::Notification& n);
    void setStatusRow(const TDXSessionPtr& row, bool shown);
    // At each appearance: stamps the daily check, and every two hours checks for a new version.
    void handleTask();
    // Once a day: the first login's location report, and the one offer to upload the
    // address book (asked again the next day when the book could not be read).
    void handleTaskDaily();
    // Every two hours: the placemark, the new-version check and the server's clock.
    void handleTaskHour();
    // The trace row follows the trace recorder.
    void refreshMission();
    // A trace left running when the app last ended is offered once.
    void checkUnfinishedTrace();
    // Two seconds after loading: the log upload and the address cache.
    void setupStatic();
    void checkNewVersion();
    // Opens an edition's download address: only an https address is handed on, to be shown.
    static bool openDownloadAddress(const std::string& url);

    // Search and its caches.
    void setupCache();
    void deelCacheInfo();
    TDXSearchSnapshot searchSnapshot();

    // Table (the list and the search overlay's results).
    int64_t numberOfSections(pf::UITableView& tv) override;
    int64_t numberOfRows(pf::UITableView& tv, int64_t section) override;
    std::shared_ptr<pf::UITableViewCell> cellForRow(pf::UITableView& tv,
                                                    pf::NSIndexPath ip) override;
    pf::CGFloat heightForRow(pf::UITableView& tv, pf::NSIndexPath ip) override;
    void didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) override;
    void scrollViewWillBeginDragging(pf::UIScrollView& sv) override;
    void scrollViewDidEndDragging(pf::UIScrollView& sv, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(pf::UIScrollView& sv) override;

    // Search overlay (through a small delegate object: its table questions share names with
    // the list's own).
    void displayWillShow();
    void displayWillHide();
    void searchTextDidChange(const std::optional<std::string>& text,
                             TDXSearchDisplayDelegate::Completion done);
    int64_t searchSections() const;
    int64_t searchRows(int64_t section) const;
    std::shared_ptr<pf::UITableViewCell> searchCell(pf::UITableView& table, pf::NSIndexPath ip);
    double searchHeaderHeight() const;
    std::shared_ptr<pf::UIView> searchHeader(int64_t section);
    void searchSelect(pf::UITableView& table, pf::NSIndexPath ip);
    std::shared_ptr<pf::UIView> customViewForEmptyDisplay();

    // State read by tests and the shell.
    const std::vector<TDXSessionPtr>& rows() const { return *rows_; }
    const std::vector<TDXSessionPtr>& prepared() const { return prepared_; }
    const TDXSearchGroups& searchResults() const { return search_; }
    const std::vector<TDXSessionPtr>& filtered() const { return filtered_; }
    pf::UITableView* tableView() const { return tableView_.get(); }
    TDXSearchDisplay* searchDisp() const { return searchDisp_.get(); }
    pf::Timer* timerDisp() const { return timer_.get(); }
    size_t friendCacheSize();
    size_t roomCacheSize();
    bool hasPullingCache() const { return hasPullingCache_; }
    bool isPullCache() const { return isPullCache_; }
    int reloadCount() const { return reloads_; }

    bool isFree = false;
    bool isAction = false;
    bool hasPullStatic = false;
    uint64_t lastSoundTime = 0;
    TDXSessionPtr dataError, dataStatus, dataTrace, sessionFamily;
    // Ring and vibration, replaceable in tests.
    std::function<void()> playRing, playShake;

private:
    std::weak_ptr<TDXVCMessage> weakMe() {
        return std::static_pointer_cast<TDXVCMessage>(sharedController());
    }
    bool isSearchTable(const pf::UITableView& tv) const { return &tv != tableView_.get(); }
    int64_t indexOf(const TDXDataSession& s) const;
    std::vector<TDXSessionPtr>::iterator findQueued(const TDXDataSession& s);
    bool errorRowShown() const;
    void reload();
    void scheduleMerge(double seconds);
    void observe(const std::string& name,
                 std::function<void(TDXVCMessage&, const pf::Notification&)> handler);
    std::shared_ptr<TDXDataSession> makeStatusRow(const std::string& name, uint32_t top,
                                                  uint64_t code, const std::string& icon);
    std::shared_ptr<pf::UITableViewCell> sessionCell(pf::UITableView& tv, const TDXSessionPtr& s,
                                                     bool swipe);
    std::shared_ptr<pf::UITableViewCell> statusCell(pf::UITableView& tv, const TDXSessionPtr& s);
    std::shared_ptr<pf::UITableViewCell> resultCell(pf::UITableView& tv, const TDXSearchResult& r);
    void openChat(const std::string& title, uint64_t code, const TDXSessionPtr& s);
    void pushScreen(const std::shared_ptr<pf::UIViewController>& vc);
    void loadCacheNames(size_t step);
    void loadCacheRooms();
    void loadCacheFriends();
    // One background step of the name caches; runs off the main queue.
    void cacheStep(size_t batch);

    std::shared_ptr<std::vector<TDXSessionPtr>> rows_ =
        std::make_shared<std::vector<TDXSessionPtr>>();
    std::vector<TDXSessionPtr> prepared_;
    std::unordered_multiset<uint64_t> queued_;  // the target codes in prepared_
    std::vector<TDXSessionPtr> filtered_;
    TDXSearchGroups search_;
    uint64_t searchSequence_ = 0;
    std::shared_ptr<pf::UITableView> tableView_;
    std::shared_ptr<pf::UISearchBar> searchBar_;
    std::shared_ptr<TDXSearchDisplay> searchDisp_;
    std::shared_ptr<TDXSearchDisplayDelegate> searchDelegate_;
    std::shared_ptr<pf::Timer> timer_;
    int reloads_ = 0;

    // Guarded by cacheLock_: the background name step reads and writes them.
    std::mutex cacheLock_;
    TDXSearchCache<TDXSearchFriend> friends_;
    TDXSearchCache<TDXSearchRoom> rooms_;
    std::vector<TDXPartion> other_;
    int friendCountdown_ = 3;
    std::atomic<bool> hasPullingCache_{false};
    std::atomic<bool> isPullCache_{false};
    std::atomic<bool> cleaned_{false};
};
