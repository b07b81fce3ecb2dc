// The group list: every room the user belongs to, in sections by room kind. The device's list
// shows first and the server's adds what it lacks; each room is completed (name, member count)
// the first time its row is drawn. Tapping a room opens its chat.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/rooms/TDXDataRoom.h"
#include "client/shell/TDXViewController.h"
#include "platform/ui/UITableView.h"

// The section title of a room kind, and the order of sections.
std::string roomSectionTitle(uint16_t kind);
struct TDXRoomSection {
    std::string title;
    std::vector<std::shared_ptr<TDXDataRoom>> rooms;
};
std::vector<TDXRoomSection> roomSections(const std::vector<std::shared_ptr<TDXDataRoom>>& rooms);

class TDXSearchDisplay;
class TDXTableViewCellOne;
class TDXVCRoomSearch;
namespace pf {
class UISearchBar;
}

class TDXVCRoom : public TDXViewController,
                  public pf::UITableViewDataSource,
                  public pf::UITableViewDelegate {
public:
    static constexpr const char* kClassName = "TDXVCRoom";
    static constexpr int64_t kOnlookerBadgeTag = 901;
    // The extended room role of a staff member who only looks on.
    static constexpr uint16_t kRoomRoleExOnlooker = 7;
    static void registerScreens();
    // The user's extended role in an organisation (its employee record), from the work
    // feature; nothing when there is no record. Unset, staff rooms keep the role they have.
    using WorkerRoleSource =
        std::function<void(uint64_t entity, std::function<void(std::optional<uint16_t>)>)>;
    static WorkerRoleSource& workerRole();

    void viewDidLoad() override;
    void setup() override;
    void setupData() override;
    void cleanSelf() override;
    std::string emptyTitleText() const { return "您还没有加入任何群哦..."; }
    std::shared_ptr<pf::NSAttributedString> titleForEmptyDataSet(pf::UIScrollView& list) override;
    pf::CGFloat verticalOffsetForEmptyDataSet(pf::UIScrollView&) override { return 60; }

    // Rebuilds the sections from the rooms received and reloads the list.
    void setupDataRoom();
    std::shared_ptr<TDXDataRoom> getRoomWithCode(uint64_t code) const;
    // The search's rooms for a text (room names, or their pinyin initials).
    void filter(const std::string& text);

    std::vector<std::shared_ptr<TDXDataRoom>> rooms;  // in order of arrival
    std::vector<TDXRoomSection> sections;
    std::vector<std::shared_ptr<TDXDataRoom>> filtered;
    pf::UITableView* tableView() const { return tableView_.get(); }
    TDXSearchDisplay* searchDisplay() const { return searchDisp_.get(); }
    int roomRequests() const { return roomRequests_; }

    int64_t numberOfSections(pf::UITableView&) override;
    int64_t numberOfRows(pf::UITableView&, int64_t section) override;
    std::shared_ptr<pf::UITableViewCell> cellForRow(pf::UITableView&, pf::NSIndexPath ip) override;
    pf::CGFloat heightForRow(pf::UITableView&, pf::NSIndexPath ip) override;
    pf::CGFloat heightForHeader(pf::UITableView&, int64_t) override { return 36; }
    std::shared_ptr<pf::UIView> viewForHeader(pf::UITableView&, int64_t section) override;
    void didSelectRow(pf::UITableView&, pf::NSIndexPath ip) override;

private:
    std::shared_ptr<TDXVCRoom> me() {
        return std::static_pointer_cast<TDXVCRoom>(sharedController());
    }
    void complete(const std::shared_ptr<TDXDataRoom>& room);
    void checkOnlooker(const std::shared_ptr<TDXDataRoom>& room);
    // The overlay's results table, which the overlay hands over with the same questions.
    bool isSearchTable(pf::UITableView& tv) const;
    std::shared_ptr<TDXTableViewCellOne> roomCell(pf::UITableView& tv, bool staff);

    std::shared_ptr<pf::UITableView> tableView_;
    std::shared_ptr<pf::UISearchBar> searchBar_;
    std::shared_ptr<TDXSearchDisplay> searchDisp_;
    std::shared_ptr<TDXVCRoomSearch> searchDelegate_;
    int roomRequests_ = 0;
};
