// The wardrobe: the user's picture and name over a drawn cabinet of five shelves, each a
// horizontally scrolling row of clothes with the number owned. Its contents are built in; any
// item opens the wardrobe display screen.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/shell/TDXViewController.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITableView.h"

struct TDXWardrobeItem {
    std::string imageName;
    int64_t count = 0;
};
using TDXWardrobeShelf = std::vector<TDXWardrobeItem>;

class TDXVWardrobeCell;

class TDXVWardrobeCollectionCell : public pf::UICollectionViewCell {
public:
    explicit TDXVWardrobeCollectionCell(const pf::CGRect& frame);
    void refreshCell(const TDXWardrobeItem& item);

    std::shared_ptr<pf::UIImageView> imgV;
    std::shared_ptr<pf::UILabel> lblTitle;
};

class TDXVWardrobeCellDelegate {
public:
    virtual ~TDXVWardrobeCellDelegate() = default;
    virtual void didSelectTableItem(TDXVWardrobeCell& cell, TDXVWardrobeCollectionCell& item) = 0;
};

// One shelf.
class TDXVWardrobeCell : public pf::UITableViewCell,
                         public pf::UICollectionViewDataSource,
                         public pf::UICollectionViewDelegate {
public:
    static constexpr const char* kReuse = "cellIdentifier";
    TDXVWardrobeCell();
    // Call once the cell is owned by a shared pointer: its collection reaches it weakly.
    void setup();
    void refreshCell(bool isLast, const TDXWardrobeShelf& items);
    static double getCellHeight();
    static double getCellWidth();

    int64_t numberOfItems(pf::UICollectionView&, int64_t) override {
        return static_cast<int64_t>(array.size());
    }
    std::shared_ptr<pf::UICollectionViewCell> cellForItem(pf::UICollectionView& cv,
                                                          pf::NSIndexPath ip) override;
    void didSelectItem(pf::UICollectionView& cv, pf::NSIndexPath ip) override;

    std::shared_ptr<pf::UICollectionViewFlowLayout> layout;
    std::shared_ptr<pf::UICollectionView> collectionView;
    TDXWardrobeShelf array;
    std::weak_ptr<TDXVWardrobeCellDelegate> cellDelegate;
};

class TDXVCWardrobe : public TDXViewController,
                      public pf::UITableViewDataSource,
                      public pf::UITableViewDelegate,
                      public TDXVWardrobeCellDelegate {
public:
    static constexpr const char* kClassName = "TDXVCWardrobe";
    static void registerScreens();
    // The cabinet's width and left edge, the header's and the footer's heights.
    static double cabinetWidth();
    static double cabinetX();
    static double headerHeight() { return cabinetWidth() * 105 / 320; }
    static double footerHeight() { return cabinetWidth() * 47 / 320; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void setupData() override;
    void setup() override;
    void backClick();
    // The shop has nowhere to go yet.
    void displayClick() {}

    int64_t numberOfRows(pf::UITableView&, int64_t) override {
        return static_cast<int64_t>(shelves.size());
    }
    std::shared_ptr<pf::UITableViewCell> cellForRow(pf::UITableView& tv,
                                                    pf::NSIndexPath ip) override;
    pf::CGFloat heightForRow(pf::UITableView&, pf::NSIndexPath) override {
        return TDXVWardrobeCell::getCellHeight();
    }
    void didSelectTableItem(TDXVWardrobeCell& cell, TDXVWardrobeCollectionCell& item) override;

    std::vector<TDXWardrobeShelf> shelves;
    std::shared_ptr<pf::UITableView> tableView;
};
