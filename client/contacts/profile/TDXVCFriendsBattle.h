// The comparison page "比榜": three horizontally paged pages (levels, water, rankings), each a
// list under a header of two people side by side. Every value it shows is a fixed sample; it
// sends nothing and reads nothing.
#pragma once

#include <cstdint>
#include <memory>

#include "client/contacts/charms/TDXBattleLine.h"
#include "client/shell/TDXViewController.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UITableView.h"

class TDXRichTextView;

class TDXVCFriendsBattle : public TDXViewController,
                           public pf::UITableViewDataSource,
                           public pf::UITableViewDelegate {
public:
    static constexpr const char* kClassName = "TDXVCFriendsBattle";
    static constexpr double kHeaderSpacer = 18;
    static void registerScreens();

    void viewDidLoad() override;
    void setup() override;
    void setupData() override;
    void cleanSelf() override;

    void createAllEmptyPagesForScrollView();
    std::shared_ptr<pf::UIView> creatHeaderViewForPinYuAndWater();
    std::shared_ptr<pf::UIView> creatHeaderViewForCompare();
    std::shared_ptr<pf::UIView> creatHeaderViewForCompareTopAndBottomWithY(double y);
    void pageTurn();
    // The page nearest to the paging view's offset: floor((x - w/2) / w) + 1.
    static int64_t pageForOffset(double x, double w);

    int64_t numberOfRows(pf::UITableView& tv, int64_t section) override;
    std::shared_ptr<pf::UITableViewCell> cellForRow(pf::UITableView& tv,
                                                    pf::NSIndexPath ip) override;
    pf::CGFloat heightForRow(pf::UITableView& tv, pf::NSIndexPath ip) override;
    pf::CGFloat heightForHeader(pf::UITableView& tv, int64_t section) override;
    std::shared_ptr<pf::UIView> viewForHeader(pf::UITableView& tv, int64_t section) override;
    void scrollViewDidEndDecelerating(pf::UIScrollView& sv) override;

    int64_t pageIndex = 0;
    const std::vector<TDXBattleRow>& levelRows() const { return levelRows_; }
    const std::vector<TDXBattleRow>& waterRows() const { return waterRows_; }
    pf::UIPageControl* pageControl() const { return pageControl_.get(); }
    pf::UIScrollView* scrollView() const { return scrollView_.lock().get(); }
    pf::UITableView* tableviewPinYu() const { return tableviewPinYu_.lock().get(); }
    pf::UITableView* tableviewWater() const { return tableviewWater_.lock().get(); }
    pf::UITableView* tableviewCompare() const { return tableviewCompare_.lock().get(); }
    pf::UILabel* labResult() const { return labResult_.lock().get(); }

private:
    const std::vector<TDXBattleRow>* rowsOf(pf::UITableView& tv) const;
    std::shared_ptr<pf::UIView> winBadgeOn(pf::UIView& parent, const pf::CGRect& avatar);
    std::shared_ptr<pf::UILabel> resultLabel(const std::string& name, const std::string& amount,
                                             double centreX, double y, double height);

    std::vector<TDXBattleRow> levelRows_, waterRows_;
    std::shared_ptr<pf::UIPageControl> pageControl_;
    std::shared_ptr<pf::UIView> viewCompare_;
    std::weak_ptr<pf::UIScrollView> scrollView_;
    std::weak_ptr<pf::UITableView> tableviewPinYu_, tableviewWater_, tableviewCompare_;
    std::weak_ptr<pf::UIImageView> imgPeopleLeftIcon_, imgPeopleRightIcon_, imgYuIcon_;
    std::weak_ptr<TDXRichTextView> txtLeftName_, txtRightName_;
    std::weak_ptr<pf::UILabel> labLeftLevel_, labRightLevel_, labResult_, labYuName_, labYuSpecial_;
};
