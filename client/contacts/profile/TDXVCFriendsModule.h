// The "功能" page of another player's profile: a grid of feature entries under a hint. A long
// press on an entry puts a delete badge on it (one badge at a time) and lets the finger drag it
// about the grid (on screen only), a tap on the badge removes
// the entry, a tap on any entry takes the badge away. Nothing is sent or stored; every opening
// starts from the same five entries.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "client/shell/TDXViewController.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UIControl.h"

class TDXLModeBranch;
class TDXVBranchCollectionCell;

// The delete badge of a grid entry. The grid finds it by this class, never by a number that some
// other subview could also carry.
class TDXVModuleBadge : public pf::UIButton {
public:
    static constexpr int64_t kTag = 1122;
    using pf::UIButton::UIButton;
};

class TDXVCFriendsModule : public TDXViewController,
                           public pf::UICollectionViewDataSource,
                           public pf::UICollectionViewDelegateFlowLayout {
public:
    static constexpr const char* kClassName = "TDXVCFriendsModule";
    static constexpr const char* kHint = "长按功能可添加到详细资料";
    static constexpr int kEntryCount = 5;
    static void registerScreens();

    // Columns at least 100 points wide across the screen: (W / n, 108), n = floor(W / 100).
    static pf::CGSize itemSize();

    void viewDidLoad() override;
    void setup() override;
    void setupData() override;
    void cleanSelf() override;

    int64_t numberOfItems(pf::UICollectionView& cv, int64_t section) override;
    std::shared_ptr<pf::UICollectionViewCell> cellForItem(pf::UICollectionView& cv,
                                                          pf::NSIndexPath ip) override;
    void didSelectItem(pf::UICollectionView& cv, pf::NSIndexPath ip) override;
    std::optional<pf::CGSize> sizeForItem(pf::UICollectionView& cv, pf::UICollectionViewLayout& l,
                                          pf::NSIndexPath ip) override;

    // A long press began on an entry: badges it (moving the badge from another entry). True, so
    // the entry may be dragged; no move is taken, so the next reload shows the entries' order.
    bool canMoveItemAtIndexPath(pf::UICollectionView& cv, pf::NSIndexPath ip) override;
    // The badge was tapped: removes its entry.
    void buttonClicked();

    const std::vector<std::shared_ptr<TDXLModeBranch>>& mArrModule() const { return modules_; }
    pf::UICollectionView* contentView() const { return contentView_.lock().get(); }
    std::shared_ptr<TDXVBranchCollectionCell> selectedCell() const { return selectedCell_.lock(); }

private:
    static void removeBadge(pf::UIView& cell);
    static bool hasBadge(pf::UIView& cell);

    std::vector<std::shared_ptr<TDXLModeBranch>> modules_;
    std::weak_ptr<pf::UICollectionView> contentView_;
    std::weak_ptr<TDXVBranchCollectionCell> selectedCell_;
    // The entry the badge stands on: a reused cell must not carry it to another entry.
    std::weak_ptr<TDXLModeBranch> badgedEntry_;
};
