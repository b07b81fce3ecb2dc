#include "client/feeds/brush/TDXTagListViewFlowLayout.h"

using namespace pf;

void TDXTagListViewFlowLayout::setupLayout() {
    itemSize = {100, 26};
    minimumInteritemSpacing = 10;
    minimumLineSpacing = 10;
    scrollDirection = UICollectionViewScrollDirection::Vertical;
    sectionInset = UIEdgeInsets{10, 10, 10, 10};
}

std::shared_ptr<TDXTagListViewFlowLayoutDelegate> TDXTagListViewFlowLayout::delegate() {
    if (auto d = delegate_.lock()) return d;
    if (!collectionView()) return nullptr;
    auto d = std::dynamic_pointer_cast<TDXTagListViewFlowLayoutDelegate>(
        collectionView()->collectionDelegate());
    if (d) delegate_ = d;
    return d;
}

CGSize TDXTagListViewFlowLayout::itemSizeForIndexPath(NSIndexPath ip) const {
    auto* cv = collectionView();
    if (cv) {
        auto flow =
            std::dynamic_pointer_cast<UICollectionViewDelegateFlowLayout>(cv->collectionDelegate());
        if (flow) {
            auto self = const_cast<TDXTagListViewFlowLayout*>(this);
            if (auto size = flow->sizeForItem(*cv, *self, ip)) return *size;
        }
    }
    return itemSize;
}

void TDXTagListViewFlowLayout::prepareLayout() {
    attributes_.clear();
    auto* cv = collectionView();
    const int64_t n = cv ? cv->numberOfItems(0) : 0;
    const CGFloat width = cv ? cv->bounds().size.width : 0;
    const UIEdgeInsets& in = sectionInset;
    CGFloat x = in.left, y = in.top;
    contentHeight = in.top + itemSize.height;
    for (int64_t i = 0; i < n; ++i) {
        const NSIndexPath ip = NSIndexPath::forItem(i, 0);
        const CGSize size = itemSizeForIndexPath(ip);
        if (x + size.width + in.right > width) {
            x = in.left;
            y += size.height + minimumLineSpacing;
            contentHeight += size.height + minimumLineSpacing;
        }
        UICollectionViewLayoutAttributes a;
        a.indexPath = ip;
        a.frame = CGRect{CGPoint{x, y}, size};
        attributes_.push_back(a);
        x += size.width + minimumInteritemSpacing;
    }
    contentHeight += in.bottom;
    if (!attributes_.empty())
        if (auto d = delegate()) d->layoutDidPrepareForContentSize(collectionViewContentSize());
}

CGSize TDXTagListViewFlowLayout::collectionViewContentSize() const {
    auto* cv = collectionView();
    return CGSize{cv ? cv->frame().size.width : 0, contentHeight};
}

std::vector<UICollectionViewLayoutAttributes>
TDXTagListViewFlowLayout::layoutAttributesForElementsInRect(const CGRect&) const {
    return attributes_;
}

std::optional<UICollectionViewLayoutAttributes> TDXTagListViewFlowLayout::layoutAttributesForItem(
    NSIndexPath ip) const {
    for (const auto& a : attributes_)
        if (a.indexPath == ip) return a;
    return std::nullopt;
}

bool TDXTagListViewFlowLayout::shouldInvalidateLayoutForBoundsChange(
    const CGRect& newBounds) const {
    auto* cv = collectionView();
    return !cv || newBounds.size.width != cv->bounds().size.width;
}
