// The branch tab: three horizontally paged sections whose names scroll along in the bar: four
// game squares, the reorderable grid of branch entries, and a banner over sixteen drawn
// pictures. Its bar carries the side-panel button and a scan button; pulling the first section
// past its left edge drags the side drawer open with the finger.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/shell/TDXViewController.h"
#include "client/shell/branch/TDXBranchCells.h"
#include "client/shell/branch/TDXLModeBranch.h"
#include "client/widgets/TDXPageControl.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UITableView.h"

class TDXVCBranch : public TDXViewController,
                    public pf::UITableViewDataSource,
                    public pf::UITableViewDelegate,
                    public pf::UICollectionViewDataSource,
                    public pf::UICollectionViewDelegateFlowLayout {
public:
    static constexpr int64_t kTagBranchGrid = 1000;
    static constexpr int64_t kTagPictureGrid = 1002;

    void viewDidLoad() override;
    std::shared_ptr<pf::UIView> setupNaviTitle();
    void setup() override;
    void setupData() override;
    void cleanSelf() override;

    void navBtnClicked(int64_t tag);
    void actionToggleLeftDrawer();
    void spcYutuBtnClicked();
    void moveNaviScroll(double position);
    // Moves a branch entry within the grid and saves the displayed list in its new order.
    void moveItem(size_t from, size_t to);

    // Scroll views: title tracking and the drawer drag.
    void scrollViewWillBeginDragging(pf::UIScrollView& sv) override;
    void scrollViewDidScroll(pf::UIScrollView& sv) override;
    void scrollViewDidEndDragging(pf::UIScrollView& sv, bool willDecelerate) override;

    // The squares.
    int64_t numberOfSections(pf::UITableView& tv) override { return int64_t(mArrSquare.size()); }
    int64_t numberOfRows(pf::UITableView& tv, int64_t section) override { return 1; }
    std::shared_ptr<pf::UITableViewCell> cellForRow(pf::UITableView& tv,
                                                    pf::NSIndexPath ip) override;
    pf::CGFloat heightForRow(pf::UITableView& tv, pf::NSIndexPath ip) override {
        return TDXVSquareCell::getCellHeight();
    }
    pf::CGFloat heightForHeader(pf::UITableView& tv, int64_t section) override { return 18; }
    std::shared_ptr<pf::UIView> viewForHeader(pf::UITableView& tv, int64_t section) override;
    void didSelectRow(pf::UITableView& tv, pf::NSIndexPath ip) override;

    // The two grids.
    int64_t numberOfItems(pf::UICollectionView& cv, int64_t section) override;
    std::shared_ptr<pf::UICollectionViewCell> cellForItem(pf::UICollectionView& cv,
                                                          pf::NSIndexPath ip) override;
    std::optional<pf::CGSize> sizeForItem(pf::UICollectionView& cv, pf::UICollectionViewLayout& l,
                                          pf::NSIndexPath ip) override;
    bool shouldSelectItem(pf::UICollectionView& cv, pf::NSIndexPath ip) override;
    void didSelectItem(pf::UICollectionView& cv, pf::NSIndexPath ip) override;

    std::vector<std::shared_ptr<TDXLModeBranch>> mArrSource;
    std::vector<std::shared_ptr<TDXLModeBranch>> mArrBranch;  // the displayed entries
    std::vector<TDXSquareRow> mArrSquare;
    std::vector<std::shared_ptr<TDXLModeBranch>> mArrPic;
    bool isBounce = false;

    pf::UIScrollView* pageScrollView() const { return pageScrollView_.get(); }
    pf::UITableView* tableView() const { return tableView_.lock().get(); }
    pf::UICollectionView* collection() const { return collection_.lock().get(); }
    pf::UICollectionView* collectionPic() const { return collectionPic_.lock().get(); }
    pf::UIScrollView* scrollViewNavi() const { return scrollViewNavi_.get(); }
    pf::UILabel* label(size_t i) const { return i < labels_.size() ? labels_[i].get() : nullptr; }
    TDXPageControl* pageControl() const { return pageControl_.get(); }

private:
    void openScreen(const std::string& vcClass, const std::string& title);
    void addReorderGesture(pf::UICollectionView& grid);
    std::shared_ptr<pf::UICollectionView> makeGrid(const pf::CGRect& frame, int64_t tag,
                                                   const std::string& reuse);

    std::shared_ptr<pf::UIScrollView> pageScrollView_;
    std::weak_ptr<pf::UITableView> tableView_;
    std::weak_ptr<pf::UICollectionView> collection_, collectionPic_;
    std::shared_ptr<pf::UIScrollView> scrollViewNavi_;
    std::vector<std::shared_ptr<pf::UILabel>> labels_;
    std::shared_ptr<TDXPageControl> pageControl_;
    double panStartX_ = 0;
    std::optional<size_t> dragFrom_;
};
