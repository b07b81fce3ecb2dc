// The favourites ("收藏"): a sample list of nine saved items of several kinds, kept in memory
// only. Rows open the text page or a player page, copy text, or name the tapped part; a swipe
// removes a row. Nothing is sent or stored.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "client/feeds/circle/TDXVCollectCell.h"
#include "client/shell/TDXViewController.h"
#include "platform/ui/UITableView.h"

class TDXDataMsg;

class TDXVCCollect : public TDXViewController,
                     public pf::UITableViewDataSource,
                     public pf::UITableViewDelegate,
                     public TDXVCollectCellDelegate,
                     public TDXSwipeTableCellDelegate {
public:
    static constexpr const char* kClassName = "TDXVCCollect";
    static constexpr double kSwipeWidth = 60;
    static void registerScreens();

    void viewDidLoad() override;
    void setup() override;
    void setupData() override;
    void cleanSelf() override;

    // The text page reports an edited text of the item it shows.
    void didTextChanged(const std::string& text);
    const std::vector<std::shared_ptr<TDXDataMsg>>& entries() const { return rows; }

    std::vector<std::shared_ptr<TDXDataMsg>> rows;
    std::shared_ptr<TDXDataMsg> msgData;
    std::weak_ptr<pf::UITableView> tableView;

    int64_t numberOfRows(pf::UITableView& tv, int64_t section) override;
    std::shared_ptr<pf::UITableViewCell> cellForRow(pf::UITableView& tv,
                                                    pf::NSIndexPath ip) override;
    pf::CGFloat heightForRow(pf::UITableView& tv, pf::NSIndexPath ip) override;
    void willDisplayCell(pf::UITableView& tv, pf::UITableViewCell& cell,
                         pf::NSIndexPath ip) override;

    void actionIconWithMsg(const std::shared_ptr<TDXDataMsg>& msg) override;
    void scanTextWithMsg(const std::shared_ptr<TDXDataMsg>& msg) override;
    void scanImgWithMsg(const std::shared_ptr<TDXDataMsg>& msg) override;
    void scanVedioWithMsg(const std::shared_ptr<TDXDataMsg>& msg) override;
    void scanUrlWithMsg(const std::shared_ptr<TDXDataMsg>& msg) override;
    void longPressWithMsg(const std::shared_ptr<TDXDataMsg>& msg) override;

    bool swipeTableCellCanSwipe(TDXSwipeTableCell&, Direction direction) override {
        return direction == RightToLeft;
    }
    bool swipeTableCellTappedButton(TDXSwipeTableCell& cell, int64_t index,
                                    Direction direction) override;

private:
    void push(const std::string& name, std::map<std::string, std::any> params);
};
