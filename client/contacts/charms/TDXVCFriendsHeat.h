// The fixed charm heat page ("鱼符详情"): two avatars either side of the compare sign and three
// rows, the heat value, the heat still needed and the link to the charms exchanged, which opens
// the charm show in its exchange mode. It takes nothing and sends nothing.
#pragma once

#include <memory>

#include "client/contacts/charms/TDXBattleLine.h"
#include "client/shell/TDXViewController.h"
#include "platform/ui/UITableView.h"

class TDXRichTextView;

class TDXVCFriendsHeat : public TDXViewController,
                         public pf::UITableViewDataSource,
                         public pf::UITableViewDelegate {
public:
    static constexpr const char* kClassName = "TDXVCFriendsHeat";
    static constexpr int64_t kLinkRow = 2;
    static void registerScreens();

    void viewDidLoad() override;
    void setup() override;
    void setupData() override;
    void cleanSelf() override;
    std::shared_ptr<pf::UIView> creatHeaderForTableView();

    int64_t numberOfRows(pf::UITableView& tv, int64_t section) override;
    std::shared_ptr<pf::UITableViewCell> cellForRow(pf::UITableView& tv,
                                                    pf::NSIndexPath ip) override;
    pf::CGFloat heightForRow(pf::UITableView& tv, pf::NSIndexPath ip) override;
    pf::CGFloat heightForHeader(pf::UITableView& tv, int64_t section) override { return 18; }
    std::shared_ptr<pf::UIView> viewForHeader(pf::UITableView& tv, int64_t section) override;
    bool shouldHighlightRow(pf::UITableView& tv, pf::NSIndexPath ip) override;
    void didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) override;

    const std::vector<TDXBattleRow>& rows() const { return rows_; }
    pf::UITableView* tableHeat() const { return tableHeat_.lock().get(); }

private:
    std::vector<TDXBattleRow> rows_;
    std::weak_ptr<pf::UITableView> tableHeat_;
    std::weak_ptr<TDXRichTextView> txtLeftName_, txtRightName_;
};
