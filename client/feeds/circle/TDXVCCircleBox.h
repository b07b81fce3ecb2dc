// The send box of one zone: the user's circle posts and actions the engine still holds because
// they were not delivered or failed. A failed entry can be sent again, any entry not being sent
// can be deleted, and the whole box can be emptied; the open feeds hear of entries that go.
#pragma once

#include <cstdint>
#include <memory>

#include "client/messages/model/TDXDataMsgCircle.h"
#include "client/shell/TDXViewController.h"
#include "platform/ui/UITableView.h"

class TDXVCCircleBox : public TDXViewController,
                       public pf::UITableViewDataSource,
                       public pf::UITableViewDelegate {
public:
    static constexpr const char* kClassName = "TDXVCCircleBox";
    static constexpr uint32_t kStatusFailed = 0x2000;
    static constexpr uint32_t kStatusSending = 256;

    static void registerScreens();

    void viewDidLoad() override;
    void setup() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void cleanSelf() override;

    void reloadList();
    TDXCircle getTargetMsg(bool ascending, bool needDefault) const;
    void btnClicked();
    // Row actions, as the action sheet offers them.
    void reSend(const TDXCircle& entry);
    void deleteEntry(const TDXCircle& entry);
    void cleanBox();
    // Tells the open feeds that an entry left the box.
    static void tellFeeds(const TDXCircle& entry);
    // The row's title: what the entry is and how its sending stands.
    static std::string stateText(const TDXDataMsgCircle& entry);

    int64_t numberOfRows(pf::UITableView& tv, int64_t section) override;
    std::shared_ptr<pf::UITableViewCell> cellForRow(pf::UITableView& tv,
                                                    pf::NSIndexPath ip) override;
    pf::CGFloat heightForRow(pf::UITableView& tv, pf::NSIndexPath ip) override;
    void didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) override;

    TDXCircle entryAt(size_t row) const;
    // Whether the clean button is still offered.
    bool canClean() const { return canClean_; }

    bool isActive = false;
    uint8_t zoneType = 0;
    std::weak_ptr<TDXDataMsg> scanMsg;
    std::weak_ptr<pf::UITableView> tableView;

private:
    std::weak_ptr<TDXVCCircleBox> weakBox();
    // Removes the entry's row when the entry is still listed.
    void removeEntry(const TDXCircle& entry);
    // Each list request carries its number; only the latest one's answer is applied.
    uint64_t listRequest_ = 0;
    bool canClean_ = true;
};
