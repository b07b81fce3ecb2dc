// The layout of the brush topic chips: items of varying width left-aligned in rows, wrapping
// when one does not fit, with the content height of the rows, reported to a delegate so the
// owner can grow to show every tag. One section, no headers or footers.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/UICollectionView.h"

class TDXTagListViewFlowLayout;

class TDXTagListViewFlowLayoutDelegate {
public:
    virtual ~TDXTagListViewFlowLayoutDelegate() = default;
    virtual void layoutDidPrepareForContentSize(const pf::CGSize&) {}
};

class TDXTagListViewFlowLayout : public pf::UICollectionViewFlowLayout {
public:
    TDXTagListViewFlowLayout() { setupLayout(); }

    // The set delegate, else the collection view's delegate when it speaks the protocol (kept).
    std::shared_ptr<TDXTagListViewFlowLayoutDelegate> delegate();
    void setDelegate(const std::shared_ptr<TDXTagListViewFlowLayoutDelegate>& d) { delegate_ = d; }

    void prepareLayout() override;
    pf::CGSize collectionViewContentSize() const override;
    // Every item, whatever the rect: the list is a handful of chips.
    std::vector<pf::UICollectionViewLayoutAttributes> layoutAttributesForElementsInRect(
        const pf::CGRect& rect) const override;
    std::optional<pf::UICollectionViewLayoutAttributes> layoutAttributesForItem(
        pf::NSIndexPath ip) const override;
    // Only a change of width moves chips between rows; scrolling never does.
    bool shouldInvalidateLayoutForBoundsChange(const pf::CGRect& newBounds) const;
    // The collection view's flow delegate's size for the item, else the layout's item size.
    pf::CGSize itemSizeForIndexPath(pf::NSIndexPath ip) const;

    const std::vector<pf::UICollectionViewLayoutAttributes>& mArrAttributes() const {
        return attributes_;
    }
    double contentHeight = 0;

private:
    void setupLayout();

    std::weak_ptr<TDXTagListViewFlowLayoutDelegate> delegate_;
    std::vector<pf::UICollectionViewLayoutAttributes> attributes_;
};
