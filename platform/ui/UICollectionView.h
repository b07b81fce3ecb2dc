// Collection views: items placed by a layout object (a flow layout is built in),
// cells and supplementary views reused by identifier.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/UITableView.h"

namespace pf {

class UICollectionView;

extern const char* const UICollectionElementKindSectionHeader;
extern const char* const UICollectionElementKindSectionFooter;

struct UICollectionViewLayoutAttributes {
    NSIndexPath indexPath;
    std::string kind;  // empty for a cell, else the supplementary kind
    CGRect frame;
    double alpha = 1;
    bool hidden = false;
    int zIndex = 0;
};

// Places items. Subclasses (custom layouts) override the three virtuals.
class UICollectionViewLayout {
public:
    virtual ~UICollectionViewLayout() = default;
    UICollectionView* collectionView() const { return cv_; }
    virtual void prepareLayout() {}
    virtual CGSize collectionViewContentSize() const = 0;
    virtual std::vector<UICollectionViewLayoutAttributes> layoutAttributesForElementsInRect(
        const CGRect& rect) const = 0;
    virtual std::optional<UICollectionViewLayoutAttributes> layoutAttributesForItem(
        NSIndexPath ip) const;
    void invalidateLayout();
    // The collection view reloaded its data: anything a layout kept about the old data goes.
    virtual void dataReloaded() {}
    void setCollectionViewInternal(UICollectionView* cv) { cv_ = cv; }

private:
    UICollectionView* cv_ = nullptr;
};

enum class UICollectionViewScrollDirection { Vertical, Horizontal };

class UICollectionViewDelegateFlowLayout;

class UICollectionViewFlowLayout : public UICollectionViewLayout {
public:
    CGSize itemSize = {50, 50};
    CGFloat minimumLineSpacing = 10;
    CGFloat minimumInteritemSpacing = 10;
    UIEdgeInsets sectionInset;
    CGSize headerReferenceSize;
    CGSize footerReferenceSize;
    UICollectionViewScrollDirection scrollDirection = UICollectionViewScrollDirection::Vertical;

    void prepareLayout() override;
    CGSize collectionViewContentSize() const override { return content_; }
    std::vector<UICollectionViewLayoutAttributes> layoutAttributesForElementsInRect(
        const CGRect& rect) const override;
    std::optional<UICollectionViewLayoutAttributes> layoutAttributesForItem(
        NSIndexPath ip) const override;

private:
    std::vector<UICollectionViewLayoutAttributes> all_;  // sorted by the scrolling axis
    std::map<NSIndexPath, size_t> items_;
    CGSize content_;
};

class UILongPressGestureRecognizer;
class UIGestureRecognizer;

// A flow layout whose items a long press lifts and the finger drags: the lifted item follows the
// finger and the others make way as it passes them. On release the data source is told of the
// move; when it keeps its data as it is, the grid shows the new order until the next reload.
class UICollectionViewReorderableFlowLayout : public UICollectionViewFlowLayout {
public:
    void prepareLayout() override;
    std::vector<UICollectionViewLayoutAttributes> layoutAttributesForElementsInRect(
        const CGRect& rect) const override;
    std::optional<UICollectionViewLayoutAttributes> layoutAttributesForItem(
        NSIndexPath ip) const override;
    void dataReloaded() override;
    bool isDragging() const { return lifted_.has_value(); }

private:
    void pressed(UIGestureRecognizer& g);
    UICollectionViewLayoutAttributes placed(UICollectionViewLayoutAttributes a) const;
    int64_t slotOf(int64_t row) const;
    std::optional<int64_t> slotAt(CGPoint p) const;

    // Display order of the reordered section: slot -> data item; empty while it is the data's.
    std::vector<int64_t> order_;
    int64_t section_ = 0;
    std::optional<NSIndexPath> lifted_;  // the data path of the item under the finger
    int64_t liftedFrom_ = 0;             // the slot it was lifted from
    CGPoint finger_{}, grab_{};          // grab_: finger minus the item's centre
    UICollectionView* installedOn_ = nullptr;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

class UICollectionViewCell : public UIView {
public:
    UICollectionViewCell();
    explicit UICollectionViewCell(const CGRect& frame);
    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    UIView* contentView() const { return content_.get(); }
    bool isSelected() const { return selected_; }
    bool isHighlighted() const { return highlighted_; }
    virtual void setSelected(bool s);
    virtual void setHighlighted(bool h);
    virtual void prepareForReuse() {}
    void setBackgroundView(std::shared_ptr<UIView> v);
    void setSelectedBackgroundView(std::shared_ptr<UIView> v);
    void layoutSubviews() override;
    std::string accessibilityText() const override;
    void setReuseIdentifierInternal(std::string id) { reuseIdentifier_ = std::move(id); }

private:
    std::string reuseIdentifier_;
    std::shared_ptr<UIView> content_, background_, selectedBackground_;
    bool selected_ = false, highlighted_ = false;
};

// Supplementary views (headers and footers) are plain reusable views.
using UICollectionReusableView = UICollectionViewCell;

class UICollectionViewDataSource {
public:
    virtual ~UICollectionViewDataSource() = default;
    virtual int64_t numberOfSections(UICollectionView& cv) { return 1; }
    virtual int64_t numberOfItems(UICollectionView& cv, int64_t section) = 0;
    virtual std::shared_ptr<UICollectionViewCell> cellForItem(UICollectionView& cv,
                                                              NSIndexPath ip) = 0;
    virtual std::shared_ptr<UICollectionReusableView> viewForSupplementaryElement(
        UICollectionView& cv, const std::string& kind, NSIndexPath ip) {
        return nullptr;
    }
    // Reordering (see UICollectionViewReorderableFlowLayout). `moveItemAtIndexPath` answers true
    // when the data now holds the new order; the default keeps the data as it is.
    virtual bool canMoveItemAtIndexPath(UICollectionView& cv, NSIndexPath ip) { return false; }
    virtual bool itemAtIndexPathCanMoveToIndexPath(UICollectionView& cv, NSIndexPath from,
                                                   NSIndexPath to) {
        return true;
    }
    virtual bool moveItemAtIndexPath(UICollectionView& cv, NSIndexPath from, NSIndexPath to) {
        return false;
    }
};

class UICollectionViewDelegate : public UIScrollViewDelegate {
public:
    virtual bool shouldSelectItem(UICollectionView& cv, NSIndexPath ip) { return true; }
    virtual void didSelectItem(UICollectionView& cv, NSIndexPath ip) {}
    virtual void didDeselectItem(UICollectionView& cv, NSIndexPath ip) {}
    virtual void willDisplayCell(UICollectionView& cv, UICollectionViewCell& cell, NSIndexPath ip) {
    }
};

// Per-item sizes and per-section spacing for the flow layout; negative or empty
// answers fall back to the layout's own values.
class UICollectionViewDelegateFlowLayout : public UICollectionViewDelegate {
public:
    virtual std::optional<CGSize> sizeForItem(UICollectionView& cv, UICollectionViewLayout& l,
                                              NSIndexPath ip) {
        return std::nullopt;
    }
    virtual std::optional<UIEdgeInsets> insetForSection(UICollectionView& cv,
                                                        UICollectionViewLayout& l, int64_t s) {
        return std::nullopt;
    }
    virtual CGFloat minimumLineSpacingForSection(UICollectionView&, UICollectionViewLayout&,
                                                 int64_t) {
        return -1;
    }
    virtual CGFloat minimumInteritemSpacingForSection(UICollectionView&, UICollectionViewLayout&,
                                                      int64_t) {
        return -1;
    }
    virtual std::optional<CGSize> referenceSizeForHeader(UICollectionView&, UICollectionViewLayout&,
                                                         int64_t) {
        return std::nullopt;
    }
    virtual std::optional<CGSize> referenceSizeForFooter(UICollectionView&, UICollectionViewLayout&,
                                                         int64_t) {
        return std::nullopt;
    }
};

class UICollectionView : public UIScrollView {
public:
    UICollectionView(const CGRect& frame, std::shared_ptr<UICollectionViewLayout> layout);
    ~UICollectionView() override;

    std::weak_ptr<UICollectionViewDataSource> dataSource;
    void setDelegate(const std::shared_ptr<UICollectionViewDelegate>& d);
    std::shared_ptr<UICollectionViewDelegate> collectionDelegate() const {
        return cvDelegate_.lock();
    }
    UICollectionViewLayout& collectionViewLayout() const { return *layout_; }
    void setCollectionViewLayout(std::shared_ptr<UICollectionViewLayout> layout);
    bool allowsSelection = true;
    void setBackgroundView(std::shared_ptr<UIView> v);

    void registerCell(const std::string& identifier,
                      std::function<std::shared_ptr<UICollectionViewCell>()> maker);
    void registerSupplementaryView(
        const std::string& kind, const std::string& identifier,
        std::function<std::shared_ptr<UICollectionReusableView>()> maker);
    // Pooled or newly made (a maker must be registered); nullptr for an unknown identifier.
    std::shared_ptr<UICollectionViewCell> dequeueReusableCell(const std::string& identifier,
                                                              NSIndexPath ip);
    std::shared_ptr<UICollectionReusableView> dequeueReusableSupplementaryView(
        const std::string& kind, const std::string& identifier, NSIndexPath ip);
    template <class T>
    std::shared_ptr<T> dequeue(const std::string& identifier, NSIndexPath ip) {
        return std::dynamic_pointer_cast<T>(dequeueReusableCell(identifier, ip));
    }

    void reloadData();
    void insertItems(const std::vector<NSIndexPath>& items);
    void deleteItems(const std::vector<NSIndexPath>& items);
    void reloadItems(const std::vector<NSIndexPath>& items);
    int64_t numberOfSections() const { return int64_t(counts_.size()); }
    int64_t numberOfItems(int64_t section) const;
    std::vector<std::shared_ptr<UICollectionViewCell>> visibleCells();
    std::vector<NSIndexPath> indexPathsForVisibleItems();
    std::shared_ptr<UICollectionViewCell> cellForItem(NSIndexPath ip);
    std::optional<NSIndexPath> indexPathForCell(const UICollectionViewCell* cell) const;
    std::optional<NSIndexPath> indexPathForItemAtPoint(CGPoint p) const;
    std::optional<UICollectionViewLayoutAttributes> layoutAttributesForItem(NSIndexPath ip) const;
    void scrollToItem(NSIndexPath ip, bool animated);
    std::vector<NSIndexPath> indexPathsForSelectedItems() const;
    void selectItem(NSIndexPath ip, bool animated);
    void deselectItem(NSIndexPath ip, bool animated);

    void layoutSubviews() override;
    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    void touchesCancelled(const UITouchSet& touches, UIEvent* event) override;
    void invalidateLayoutInternal() {
        prepared_ = false;
        setNeedsLayout();
    }

protected:
    int64_t emptyDataSetItemCount() override;

private:
    void prepare();
    void tile();
    void recycle(const std::shared_ptr<UICollectionViewCell>& c);
    using Key = std::pair<std::string, NSIndexPath>;  // kind ("" for cells) and path

    std::shared_ptr<UICollectionViewLayout> layout_;
    std::weak_ptr<UICollectionViewDelegate> cvDelegate_;
    std::shared_ptr<UIView> backgroundView_;
    std::vector<int64_t> counts_;
    std::map<Key, std::shared_ptr<UICollectionViewCell>> visible_;
    std::map<std::string, std::vector<std::shared_ptr<UICollectionViewCell>>> pool_;
    std::map<std::string, std::function<std::shared_ptr<UICollectionViewCell>()>> makers_;
    std::vector<NSIndexPath> selected_;
    std::optional<NSIndexPath> pressed_;
    bool prepared_ = false;
};

}  // namespace pf
