// The room picker: one flat list of the user's rooms with a search overlay that filters by name
// and by index key. Other features open it, pushed or presented, to let the user choose one
// room; the choice goes to their block and they close the picker themselves.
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

class TDXSearchDisplay;
class TDXVCSelectRoomSearch;
namespace pf {
class UISearchBar;
}

// Whether a room of that name is found by a search text or, when given, by an index key alone:
// a Chinese text is looked for in the name, anything else in the pinyin initials of a Chinese
// name, else in the name. An empty name is never found.
bool selectRoomMatches(const std::string& name, const std::optional<std::string>& text,
                       const std::optional<std::string>& key);

class TDXVCSelectRoom : public TDXViewController,
                        public pf::UITableViewDataSource,
                        public pf::UITableViewDelegate {
public:
    static constexpr const char* kClassName = "TDXVCSelectRoom";
    static constexpr const char* kDefaultTitle = "选择一个群";
    // (cancelled, the chosen room); the picker never reports a cancellation.
    using Block = std::function<void(bool, const std::vector<std::shared_ptr<TDXDataRoom>>&)>;
    static void registerScreens();

    void handleOperationUsingBlock(Block block) { block_ = std::move(block); }
    // Set before the picker is shown: YES when the opener presents it.
    void setIsPresent(bool on) { isPresent_ = on; }
    bool isPresent() const { return isPresent_; }

    void viewDidLoad() override;
    void setup() override;
    void setupData() override;
    void cleanSelf() override;
    // Closes the picker the way it was opened.
    void pullBack();

    std::shared_ptr<TDXDataRoom> getRoomWithCode(uint64_t code) const;
    // Every room received, once each, in order of arrival; and the overlay's results.
    std::vector<std::shared_ptr<TDXDataRoom>> rooms;
    std::vector<std::shared_ptr<TDXDataRoom>> filtered;
    // The overlay's search: neither text nor key lists every room.
    void searchTextDidChange(const std::optional<std::string>& text,
                             const std::optional<std::string>& key);

    pf::UITableView* contentView() const { return contentView_.get(); }
    pf::UIView* customNav() const { return customNav_.get(); }
    TDXSearchDisplay* searchDisplay() const { return searchDisplay_.get(); }
    pf::UISearchBar* searchBar() const { return searchBar_.get(); }

    int64_t numberOfRows(pf::UITableView&, int64_t section) override;
    std::shared_ptr<pf::UITableViewCell> cellForRow(pf::UITableView&, pf::NSIndexPath ip) override;
    pf::CGFloat heightForRow(pf::UITableView&, pf::NSIndexPath ip) override;
    void didSelectRow(pf::UITableView&, pf::NSIndexPath ip) override;
    void scrollViewDidEndDragging(pf::UIScrollView& sv, bool willDecelerate) override;

    // The overlay's showing and hiding move the picker's own bar when it is presented.
    void displayWillShow();
    void displayWillHide();

private:
    std::shared_ptr<TDXVCSelectRoom> me() {
        return std::static_pointer_cast<TDXVCSelectRoom>(sharedController());
    }
    const std::vector<std::shared_ptr<TDXDataRoom>>& listOf(pf::UITableView& tv) const;
    void buildCustomNav();

    Block block_;
    bool isPresent_ = false;
    std::shared_ptr<pf::UITableView> contentView_;
    std::shared_ptr<pf::UISearchBar> searchBar_;
    std::shared_ptr<TDXSearchDisplay> searchDisplay_;
    std::shared_ptr<TDXVCSelectRoomSearch> searchDelegate_;
    std::shared_ptr<pf::UIView> customNav_;
};
