// The fish-charm home ("鱼符"): the user's friends in four pages by the heat of the friendship
// (鱼缘 10-49, 鱼邻 50-199, 鱼伴 200-999, 鱼亲 1000 and more); a row opens the charm detail with
// that friend, the navigation button the charm statistics.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "client/contacts/TDXLAPIFriends.h"
#include "client/shell/pages/TDXVCSegmented.h"
#include "platform/ui/UITableView.h"

class TDXVCSachet : public TDXVCSegmented,
                    public pf::UITableViewDataSource,
                    public pf::UITableViewDelegate {
public:
    static constexpr const char* kClassName = "TDXVCSachet";
    static void registerScreens();

    void viewDidLoad() override;
    void setup() override;
    void setupData() override;
    void cleanSelf() override;
    void setupTable();
    void setupTableView();
    void restSegIndex() { segIndex = 0; }
    // Files one answer's friends by heat and stops the indicator on the final answer or a
    // failure.
    void fileAnswer(const TDXFriendList& list, const TDXDataErrorPtr& e);
    void clickRightNav();

    int64_t numberOfRows(pf::UITableView& tv, int64_t section) override;
    std::shared_ptr<pf::UITableViewCell> cellForRow(pf::UITableView& tv,
                                                    pf::NSIndexPath ip) override;
    pf::CGFloat heightForRow(pf::UITableView& tv, pf::NSIndexPath ip) override;
    pf::CGFloat heightForHeader(pf::UITableView& tv, int64_t section) override { return 18; }
    std::shared_ptr<pf::UIView> viewForHeader(pf::UITableView& tv, int64_t section) override;
    void didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) override;
    pf::CGFloat verticalOffsetForEmptyDataSet(pf::UIScrollView& list) override { return -50; }

    // Pages in segment order: 鱼缘, 鱼邻, 鱼伴, 鱼亲.
    std::array<TDXFriendList, 4> lists;
    const TDXFriendList& dataYuyuan() const { return lists[0]; }
    const TDXFriendList& dataYulin() const { return lists[1]; }
    const TDXFriendList& dataYuban() const { return lists[2]; }
    const TDXFriendList& dataYuqing() const { return lists[3]; }
    pf::UITableView* table(int page) const;
    bool isLoading() const { return loading_; }
    int32_t segIndex = 0;

private:
    int pageOf(pf::UITableView& tv) const;
    std::array<std::weak_ptr<pf::UITableView>, 4> tables_;
    bool loading_ = false;
};
