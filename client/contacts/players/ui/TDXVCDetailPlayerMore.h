// "更多资料": a player's surname, zodiac animal, star sign and registration date, read-only;
// the surname is fetched when the record has none.
#pragma once

#include <memory>

#include "client/shell/TDXViewController.h"
#include "platform/ui/UITableView.h"

class TDXDataPlayer;
class TDXDataCell;

class TDXVCDetailPlayerMore : public TDXViewController,
                              public pf::UITableViewDataSource,
                              public pf::UITableViewDelegate {
public:
    static constexpr const char* kClassName = "TDXVCDetailPlayerMore";

    // Set by the opener (or handed over as aData) before the page loads.
    std::shared_ptr<TDXDataPlayer> dataPlayer;

    void viewDidLoad() override;
    void setup() override;
    void setupData() override;
    void pullData();
    void updateData();
    void cleanSelf() override;

    // The value shown on a row ("未设置" for none).
    std::string shownValue(int64_t row) const;
    pf::UITableView* tableView() const { return tableView_.get(); }

    int64_t numberOfRows(pf::UITableView&, int64_t section) override;
    std::shared_ptr<pf::UITableViewCell> cellForRow(pf::UITableView&, pf::NSIndexPath ip) override;
    pf::CGFloat heightForRow(pf::UITableView&, pf::NSIndexPath ip) override;

private:
    std::shared_ptr<TDXVCDetailPlayerMore> me() {
        return std::static_pointer_cast<TDXVCDetailPlayerMore>(sharedController());
    }
    std::shared_ptr<pf::UITableView> tableView_;
    std::vector<std::shared_ptr<TDXDataCell>> rows_;
};
