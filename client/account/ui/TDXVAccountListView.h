// The saved-login pop-up of the login screen: a white panel whose arrow points at the control
// that opened it, one row per saved login (picture, name, delete button). Picks and finished
// deletions go to the delegate; the pop-up never decides what follows.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "client/foundation/TDXDataAccount.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITableView.h"

class TDXVAccountCell;
class TDXVAccountListView;

class TDXVAccountCellDelegate {
public:
    virtual ~TDXVAccountCellDelegate() = default;
    virtual void cellDidSelect(TDXVAccountCell& cell) {}
    virtual void cellDidDelete(TDXVAccountCell& cell) {}
};

class TDXVAccountListViewDelegate {
public:
    virtual ~TDXVAccountListViewDelegate() = default;
    virtual void accountListDidSelectIndex(TDXVAccountListView& list, int64_t index) {}
    virtual void accountListDidDeleteIndex(TDXVAccountListView& list, int64_t index) {}
};

class TDXVAccountCell : public pf::UITableViewCell {
public:
    static constexpr double kHeight = 81;
    static std::shared_ptr<TDXVAccountCell> cellForTableView(pf::UITableView& table,
                                                             const std::string& reuseId);
    TDXVAccountCell(pf::UITableView& table, const std::string& reuseId);

    void setupData(const std::shared_ptr<TDXDataAccount>& account);
    bool showBottomSeparator() const { return showBottomSeparator_; }
    void setShowBottomSeparator(bool on);

    std::weak_ptr<TDXVAccountCellDelegate> delegate;
    pf::UIButton* btnIcon() const { return btnIcon_.get(); }
    pf::UIButton* btnDelete() const { return btnDelete_.get(); }
    pf::UILabel* labAccount() const { return labAccount_.get(); }
    pf::CALayer* layerLine() const { return layerLine_.get(); }
    const std::shared_ptr<TDXDataAccount>& account() const { return account_; }

private:
    void build(double width);
    void actionClickedToSelect();
    void actionClickedToDelete();

    bool showBottomSeparator_ = false;
    std::shared_ptr<pf::UIButton> btnIcon_;
    std::shared_ptr<pf::UIButton> btnDelete_;
    std::shared_ptr<pf::UILabel> labAccount_;
    std::shared_ptr<pf::CALayer> layerLine_;
    std::shared_ptr<TDXDataAccount> account_;
};

class TDXVAccountListView : public pf::UIView,
                            public pf::UITableViewDataSource,
                            public pf::UITableViewDelegate,
                            public TDXVAccountCellDelegate {
public:
    static constexpr double kArrowHeight = 10;
    // Anchored with the arrow's tip at `point` (in the coordinates of the view it is added to),
    // holding its own copy of `accounts`.
    static std::shared_ptr<TDXVAccountListView> initWithPoint(
        pf::CGPoint point, const std::vector<std::shared_ptr<TDXDataAccount>>& accounts);
    // An empty pop-up anchored at the origin.
    static std::shared_ptr<TDXVAccountListView> initWithFrame(const pf::CGRect& frame);

    std::weak_ptr<TDXVAccountListViewDelegate> delegate;
    const std::vector<std::shared_ptr<TDXDataAccount>>& mArrAccounts() const { return accounts_; }
    pf::UITableView* tableView() const { return tableView_.get(); }
    pf::CGPoint point() const { return point_; }

    // Table.
    int64_t numberOfRows(pf::UITableView& tv, int64_t section) override;
    std::shared_ptr<pf::UITableViewCell> cellForRow(pf::UITableView& tv,
                                                    pf::NSIndexPath ip) override;
    pf::CGFloat heightForRow(pf::UITableView& tv, pf::NSIndexPath ip) override {
        return TDXVAccountCell::kHeight;
    }
    void didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) override;
    // Rows.
    void cellDidSelect(TDXVAccountCell& cell) override;
    void cellDidDelete(TDXVAccountCell& cell) override;

private:
    void layout();
    std::shared_ptr<pf::CALayer> layoutGradient(bool top, double width, double y);
    void layoutMask();

    pf::CGPoint point_{};
    std::vector<std::shared_ptr<TDXDataAccount>> accounts_;
    std::shared_ptr<pf::UIView> content_;
    std::shared_ptr<pf::UITableView> tableView_;
};
