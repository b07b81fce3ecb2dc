#include "platform/ui/UICollectionView.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/UIGestureRecognizer.h"

namespace pf {

const char* const UICollectionElementKindSectionHeader = "UICollectionElementKindSectionHeader";
const char* const UICollectionElementKindSectionFooter = "UICollectionElementKindSectionFooter";

// ---- layouts

std::optional<UICollectionViewLayoutAttributes> UICollectionViewLayout::layoutAttributesForItem(
    NSIndexPath ip) const {
    CGSize s = collectionViewContentSize();
    for (auto& a : layoutAttributesForElementsInRect(CGRect(0, 0, s.width, s.height)))
        if (a.kind.empty() && a.indexPath == ip) return a;
    return std::nullopt;
}

void UICollectionViewLayout::invalidateLayout() {
    if (cv_) cv_->invalidateLayoutInternal();
}

void UICollectionViewFlowLayout::prepareLayout() {
    all_.clear();
    items_.clear();
    UICollectionView* cv = collectionView();
    if (!cv) return;
    auto fd =
        std::dynamic_pointer_cast<UICollectionViewDelegateFlowLayout>(cv->collectionDelegate());
    bool vertical = scrollDirection == UICollectionViewScrollDirection::Vertical;
    CGSize bs = cv->bounds().size;
    UIEdgeInsets ci = cv->contentInset();
    // Lines run across the scrolling axis; `extent` is the room for one line.
    CGFloat extent = vertical ? bs.width - ci.left - ci.right : bs.height - ci.top - ci.bottom;
    CGFloat pos = 0;  // along the scrolling axis
    for (int64_t s = 0; s < cv->numberOfSections(); ++s) {
        UIEdgeInsets in = sectionInset;
        if (fd)
            if (auto v = fd->insetForSection(*cv, *this, s)) in = *v;
        CGFloat lineGap = minimumLineSpacing, itemGap = minimumInteritemSpacing;
        if (fd) {
            CGFloat v = fd->minimumLineSpacingForSection(*cv, *this, s);
            if (v >= 0) lineGap = v;
            v = fd->minimumInteritemSpacingForSection(*cv, *this, s);
            if (v >= 0) itemGap = v;
        }
        CGSize hs = headerReferenceSize, fs = footerReferenceSize;
        if (fd) {
            if (auto v = fd->referenceSizeForHeader(*cv, *this, s)) hs = *v;
            if (auto v = fd->referenceSizeForFooter(*cv, *this, s)) fs = *v;
        }
        CGFloat hlen = vertical ? hs.height : hs.width;
        if (hlen > 0) {
            UICollectionViewLayoutAttributes a;
            a.indexPath = {s, 0};
            a.kind = UICollectionElementKindSectionHeader;
            a.frame = vertical ? CGRect(0, pos, extent, hlen) : CGRect(pos, 0, hlen, extent);
            all_.push_back(a);
            pos += hlen;
        }
        pos += vertical ? in.top : in.left;
        CGFloat lead = vertical ? in.left : in.top;
        CGFloat room = extent - lead - (vertical ? in.right : in.bottom);
        int64_t n = cv->numberOfItems(s);
        // Fill lines left to right (top to bottom), spreading the spare room between items.
        int64_t i = 0;
        while (i < n) {
            std::vector<CGSize> line;
            CGFloat used = 0;
            int64_t start = i;
            while (i < n) {
                CGSize sz = itemSize;
                if (fd)
                    if (auto v = fd->sizeForItem(*cv, *this, {s, i})) sz = *v;
                CGFloat len = vertical ? sz.width : sz.height;
                CGFloat need = line.empty() ? len : used + itemGap + len;
                if (!line.empty() && need > room + 0.001) break;
                line.push_back(sz);
                used = need;
                ++i;
            }
            CGFloat thick = 0;
            for (auto& sz : line) thick = std::max(thick, vertical ? sz.height : sz.width);
            CGFloat gap = itemGap;
            if (line.size() > 1 && (i < n || true)) {
                CGFloat items = 0;
                for (auto& sz : line) items += vertical ? sz.width : sz.height;
                if (i < n) gap = (room - items) / CGFloat(line.size() - 1);
            }
            CGFloat across = lead;
            for (size_t k = 0; k < line.size(); ++k) {
                CGSize sz = line[k];
                CGFloat len = vertical ? sz.width : sz.height;
                CGFloat th = vertical ? sz.height : sz.width;
                UICollectionViewLayoutAttributes a;
                a.indexPath = {s, start + int64_t(k)};
                CGFloat off = pos + (thick - th) / 2;
                a.frame = vertical ? CGRect(across, off, len, th) : CGRect(off, across, th, len);
                items_[a.indexPath] = all_.size();
                all_.push_back(a);
                across += len + gap;
            }
            pos += thick;
            if (i < n) pos += lineGap;
        }
        pos += vertical ? in.bottom : in.right;
        CGFloat flen = vertical ? fs.height : fs.width;
        if (flen > 0) {
            UICollectionViewLayoutAttributes a;
            a.indexPath = {s, 0};
            a.kind = UICollectionElementKindSectionFooter;
            a.frame = vertical ? CGRect(0, pos, extent, flen) : CGRect(pos, 0, flen, extent);
            all_.push_back(a);
            pos += flen;
        }
    }
    content_ = vertical ? CGSize{extent, pos} : CGSize{pos, extent};
}

std::vector<UICollectionViewLayoutAttributes>
UICollectionViewFlowLayout::layoutAttributesForElementsInRect(const CGRect& rect) const {
    std::vector<UICollectionViewLayoutAttributes> out;
    bool vertical = scrollDirection == UICollectionViewScrollDirection::Vertical;
    // Elements are in order along the scrolling axis: find the first that may reach the rect.
    auto lo = std::lower_bound(all_.begin(), all_.end(), rect, [&](const auto& a, const CGRect& r) {
        return vertical ? a.frame.maxY() + 1000 < r.minY() : a.frame.maxX() + 1000 < r.minX();
    });
    for (auto it = lo; it != all_.end(); ++it) {
        if (vertical ? it->frame.minY() > rect.maxY() : it->frame.minX() > rect.maxX()) break;
        if (it->frame.intersects(rect)) out.push_back(*it);
    }
    return out;
}

std::optional<UICollectionViewLayoutAttributes> UICollectionViewFlowLayout::layoutAttributesForItem(
    NSIndexPath ip) const {
    auto it = items_.find(ip);
    if (it == items_.end()) return std::nullopt;
    return all_[it->second];
}

// ---- cells

UICollectionViewCell::UICollectionViewCell() {
    content_ = std::make_shared<UIView>();
    addSubview(content_);
}

UICollectionViewCell::UICollectionViewCell(const CGRect& frame) : UICollectionViewCell() {
    setFrame(frame);
}

void UICollectionViewCell::setSelected(bool s) {
    selected_ = s;
    if (selectedBackground_) selectedBackground_->setHidden(!(selected_ || highlighted_));
}

void UICollectionViewCell::setHighlighted(bool h) {
    highlighted_ = h;
    if (selectedBackground_) selectedBackground_->setHidden(!(selected_ || highlighted_));
}

void UICollectionViewCell::setBackgroundView(std::shared_ptr<UIView> v) {
    if (background_) background_->removeFromSuperview();
    background_ = std::move(v);
    if (background_) insertSubview(background_, 0);
    setNeedsLayout();
}

void UICollectionViewCell::setSelectedBackgroundView(std::shared_ptr<UIView> v) {
    if (selectedBackground_) selectedBackground_->removeFromSuperview();
    selectedBackground_ = std::move(v);
    if (selectedBackground_) {
        insertSubview(selectedBackground_, background_ ? 1 : 0);
        selectedBackground_->setHidden(!(selected_ || highlighted_));
    }
    setNeedsLayout();
}

void UICollectionViewCell::layoutSubviews() {
    CGRect b = bounds();
    content_->setFrame(b);
    if (background_) background_->setFrame(b);
    if (selectedBackground_) selectedBackground_->setFrame(b);
}

std::string UICollectionViewCell::accessibilityText() const {
    return std::string();
}

// ---- reorderable flow layout

void UICollectionViewReorderableFlowLayout::prepareLayout() {
    UICollectionViewFlowLayout::prepareLayout();
    UICollectionView* cv = collectionView();
    if (!cv || cv == installedOn_) return;
    installedOn_ = cv;
    std::weak_ptr<int> alive = alive_;
    cv->addGestureRecognizer(
        std::make_shared<UILongPressGestureRecognizer>([this, alive](UIGestureRecognizer& g) {
            // The recognizer stays on the view when the layout is replaced or goes.
            if (alive.lock() && g.view() == collectionView()) pressed(g);
        }));
}

void UICollectionViewReorderableFlowLayout::dataReloaded() {
    order_.clear();
    lifted_.reset();
}

int64_t UICollectionViewReorderableFlowLayout::slotOf(int64_t row) const {
    auto it = std::find(order_.begin(), order_.end(), row);
    return it == order_.end() ? row : int64_t(it - order_.begin());
}

std::optional<int64_t> UICollectionViewReorderableFlowLayout::slotAt(CGPoint p) const {
    for (int64_t i = 0; i < int64_t(order_.size()); ++i)
        if (auto a = UICollectionViewFlowLayout::layoutAttributesForItem({section_, i}))
            if (a->frame.contains(p)) return i;
    return std::nullopt;
}

UICollectionViewLayoutAttributes UICollectionViewReorderableFlowLayout::placed(
    UICollectionViewLayoutAttributes a) const {
    if (!a.kind.empty() || a.indexPath.section != section_ || order_.empty()) return a;
    if (lifted_ && a.indexPath == *lifted_) {
        a.frame.origin = CGPoint{finger_.x - grab_.x - a.frame.size.width / 2,
                                 finger_.y - grab_.y - a.frame.size.height / 2};
        a.zIndex = 1;
        return a;
    }
    if (auto slot = UICollectionViewFlowLayout::layoutAttributesForItem(
            {section_, slotOf(a.indexPath.row)}))
        a.frame = slot->frame;
    return a;
}

std::vector<UICollectionViewLayoutAttributes>
UICollectionViewReorderableFlowLayout::layoutAttributesForElementsInRect(const CGRect& rect) const {
    if (order_.empty()) return UICollectionViewFlowLayout::layoutAttributesForElementsInRect(rect);
    // Items change places, so every one is placed before it is matched against the rect.
    CGSize s = collectionViewContentSize();
    std::vector<UICollectionViewLayoutAttributes> out;
    for (auto& a : UICollectionViewFlowLayout::layoutAttributesForElementsInRect(
             CGRect(0, 0, s.width, s.height))) {
        auto p = placed(a);
        if (p.frame.intersects(rect)) out.push_back(p);
    }
    return out;
}

std::optional<UICollectionViewLayoutAttributes>
UICollectionViewReorderableFlowLayout::layoutAttributesForItem(NSIndexPath ip) const {
    auto a = UICollectionViewFlowLayout::layoutAttributesForItem(ip);
    if (a) return placed(*a);
    return a;
}

void UICollectionViewReorderableFlowLayout::pressed(UIGestureRecognizer& g) {
    UICollectionView* cv = collectionView();
    auto ds = cv ? cv->dataSource.lock() : nullptr;
    if (!ds) return;
    CGPoint p = g.locationInView(cv);
    switch (g.state()) {
        case UIGestureRecognizerState::Began: {
            auto ip = cv->indexPathForItemAtPoint(p);
            if (!ip || !ds->canMoveItemAtIndexPath(*cv, *ip)) return;
            if (order_.empty() || section_ != ip->section) {
                section_ = ip->section;
                order_.clear();
                for (int64_t i = 0; i < cv->numberOfItems(section_); ++i) order_.push_back(i);
            }
            liftedFrom_ = slotOf(ip->row);
            auto a = layoutAttributesForItem(*ip);
            if (!a) return;
            lifted_ = *ip;
            finger_ = p;
            grab_ = CGPoint{p.x - a->frame.midX(), p.y - a->frame.midY()};
            if (auto cell = cv->cellForItem(*ip)) cv->bringSubviewToFront(cell.get());
            break;
        }
        case UIGestureRecognizerState::Changed: {
            if (!lifted_) return;
            finger_ = p;
            int64_t at = slotOf(lifted_->row);
            auto to = slotAt(p);
            if (to && *to != at &&
                ds->itemAtIndexPathCanMoveToIndexPath(*cv, {section_, at}, {section_, *to})) {
                order_.erase(order_.begin() + at);
                order_.insert(order_.begin() + *to, lifted_->row);
            }
            break;
        }
        case UIGestureRecognizerState::Ended:
        case UIGestureRecognizerState::Cancelled: {
            if (!lifted_) return;
            NSIndexPath from = *lifted_;
            int64_t to = slotOf(from.row);
            lifted_.reset();
            if (g.state() == UIGestureRecognizerState::Cancelled) {
                // A drag the system took away puts the item back where it was lifted from.
                order_.erase(order_.begin() + to);
                order_.insert(order_.begin() + liftedFrom_, from.row);
            } else if (to != liftedFrom_ &&
                       ds->moveItemAtIndexPath(*cv, {section_, liftedFrom_}, {section_, to})) {
                cv->reloadData();
                return;
            }
            break;
        }
        default:
            return;
    }
    cv->setNeedsLayout();
}

// ---- collection view

UICollectionView::UICollectionView(const CGRect& frame,
                                   std::shared_ptr<UICollectionViewLayout> layout)
    : layout_(std::move(layout)) {
    setFrame(frame);
    if (!layout_) layout_ = std::make_shared<UICollectionViewFlowLayout>();
    layout_->setCollectionViewInternal(this);
    panGestureRecognizer();
}

UICollectionView::~UICollectionView() {
    layout_->setCollectionViewInternal(nullptr);
}

void UICollectionView::setDelegate(const std::shared_ptr<UICollectionViewDelegate>& d) {
    cvDelegate_ = d;
    delegate = d;
    prepared_ = false;
}

void UICollectionView::setCollectionViewLayout(std::shared_ptr<UICollectionViewLayout> layout) {
    if (!layout) return;
    layout_->setCollectionViewInternal(nullptr);
    layout_ = std::move(layout);
    layout_->setCollectionViewInternal(this);
    prepared_ = false;
    setNeedsLayout();
}

void UICollectionView::setBackgroundView(std::shared_ptr<UIView> v) {
    if (backgroundView_) backgroundView_->removeFromSuperview();
    backgroundView_ = std::move(v);
    if (backgroundView_) insertSubview(backgroundView_, 0);
}

void UICollectionView::registerCell(const std::string& id,
                                    std::function<std::shared_ptr<UICollectionViewCell>()> maker) {
    makers_[id] = std::move(maker);
}

void UICollectionView::registerSupplementaryView(
    const std::string& kind, const std::string& id,
    std::function<std::shared_ptr<UICollectionReusableView>()> maker) {
    makers_[kind + "/" + id] = std::move(maker);
}

std::shared_ptr<UICollectionViewCell> UICollectionView::dequeueReusableCell(const std::string& id,
                                                                            NSIndexPath) {
    auto& pool = pool_[id];
    if (!pool.empty()) {
        auto c = pool.back();
        pool.pop_back();
        c->prepareForReuse();
        return c;
    }
    auto m = makers_.find(id);
    if (m == makers_.end() || !m->second) return nullptr;
    auto c = m->second();
    if (c) c->setReuseIdentifierInternal(id);
    return c;
}

std::shared_ptr<UICollectionReusableView> UICollectionView::dequeueReusableSupplementaryView(
    const std::string& kind, const std::string& id, NSIndexPath ip) {
    return dequeueReusableCell(kind + "/" + id, ip);
}

int64_t UICollectionView::numberOfItems(int64_t section) const {
    return section >= 0 && section < int64_t(counts_.size()) ? counts_[size_t(section)] : 0;
}

void UICollectionView::recycle(const std::shared_ptr<UICollectionViewCell>& c) {
    c->setHidden(true);
    c->setSelected(false);
    c->setHighlighted(false);
    if (!c->reuseIdentifier().empty())
        pool_[c->reuseIdentifier()].push_back(c);
    else
        c->removeFromSuperview();
}

void UICollectionView::prepare() {
    auto ds = dataSource.lock();
    counts_.clear();
    if (ds) {
        int64_t ns = std::max<int64_t>(0, ds->numberOfSections(*this));
        for (int64_t s = 0; s < ns; ++s)
            counts_.push_back(std::max<int64_t>(0, ds->numberOfItems(*this, s)));
    }
    layout_->prepareLayout();
    setContentSize(layout_->collectionViewContentSize());
    prepared_ = true;
    reloadEmptyDataSet();
}

void UICollectionView::reloadData() {
    for (auto& [k, c] : visible_) recycle(c);
    visible_.clear();
    selected_.clear();
    layout_->dataReloaded();
    prepared_ = false;
    setNeedsLayout();
    reloadEmptyDataSet();
}

int64_t UICollectionView::emptyDataSetItemCount() {
    // Asked of the source: the counts the layout holds may be older than a reload.
    auto ds = dataSource.lock();
    if (!ds) return 0;
    int64_t n = 0;
    for (int64_t s = 0, ns = std::max<int64_t>(0, ds->numberOfSections(*this)); s < ns; ++s)
        n += std::max<int64_t>(0, ds->numberOfItems(*this, s));
    return n;
}

void UICollectionView::insertItems(const std::vector<NSIndexPath>&) {
    reloadData();
}
void UICollectionView::deleteItems(const std::vector<NSIndexPath>&) {
    reloadData();
}

void UICollectionView::reloadItems(const std::vector<NSIndexPath>& items) {
    for (auto& ip : items) {
        auto it = visible_.find({std::string(), ip});
        if (it == visible_.end()) continue;
        recycle(it->second);
        visible_.erase(it);
    }
    setNeedsLayout();
}

void UICollectionView::tile() {
    if (!prepared_) prepare();
    auto ds = dataSource.lock();
    if (!ds) return;
    CGRect vis = bounds();
    auto attrs = layout_->layoutAttributesForElementsInRect(vis);
    std::map<Key, const UICollectionViewLayoutAttributes*> want;
    for (auto& a : attrs)
        if (!a.hidden) want[{a.kind, a.indexPath}] = &a;
    for (auto it = visible_.begin(); it != visible_.end();) {
        if (!want.count(it->first)) {
            recycle(it->second);
            it = visible_.erase(it);
        } else {
            ++it;
        }
    }
    auto d = collectionDelegate();
    for (auto& [key, a] : want) {
        auto it = visible_.find(key);
        std::shared_ptr<UICollectionViewCell> c;
        if (it != visible_.end()) {
            c = it->second;
        } else {
            c = key.first.empty() ? ds->cellForItem(*this, key.second)
                                  : ds->viewForSupplementaryElement(*this, key.first, key.second);
            if (!c) continue;
            c->setHidden(false);
            if (c->superview() != this) addSubview(c);
            if (key.first.empty())
                c->setSelected(std::find(selected_.begin(), selected_.end(), key.second) !=
                               selected_.end());
            visible_[key] = c;
            if (d && key.first.empty()) d->willDisplayCell(*this, *c, key.second);
        }
        c->setFrame(a->frame);
        c->setAlpha(a->alpha);
    }
}

void UICollectionView::layoutSubviews() {
    if (backgroundView_) backgroundView_->setFrame(bounds());
    tile();
}

std::vector<std::shared_ptr<UICollectionViewCell>> UICollectionView::visibleCells() {
    layoutIfNeeded();
    std::vector<std::shared_ptr<UICollectionViewCell>> out;
    for (auto& [k, c] : visible_)
        if (k.first.empty()) out.push_back(c);
    return out;
}

std::vector<NSIndexPath> UICollectionView::indexPathsForVisibleItems() {
    layoutIfNeeded();
    std::vector<NSIndexPath> out;
    for (auto& [k, c] : visible_)
        if (k.first.empty()) out.push_back(k.second);
    return out;
}

std::shared_ptr<UICollectionViewCell> UICollectionView::cellForItem(NSIndexPath ip) {
    layoutIfNeeded();
    auto it = visible_.find({std::string(), ip});
    return it == visible_.end() ? nullptr : it->second;
}

std::optional<NSIndexPath> UICollectionView::indexPathForCell(
    const UICollectionViewCell* cell) const {
    for (auto& [k, c] : visible_)
        if (c.get() == cell && k.first.empty()) return k.second;
    return std::nullopt;
}

std::optional<NSIndexPath> UICollectionView::indexPathForItemAtPoint(CGPoint p) const {
    for (auto& a : layout_->layoutAttributesForElementsInRect(CGRect(p.x - 1, p.y - 1, 2, 2)))
        if (a.kind.empty() && a.frame.contains(p)) return a.indexPath;
    return std::nullopt;
}

std::optional<UICollectionViewLayoutAttributes> UICollectionView::layoutAttributesForItem(
    NSIndexPath ip) const {
    return layout_->layoutAttributesForItem(ip);
}

void UICollectionView::scrollToItem(NSIndexPath ip, bool animated) {
    if (!prepared_) prepare();
    if (auto a = layout_->layoutAttributesForItem(ip)) scrollRectToVisible(a->frame, animated);
}

std::vector<NSIndexPath> UICollectionView::indexPathsForSelectedItems() const {
    return selected_;
}

void UICollectionView::selectItem(NSIndexPath ip, bool) {
    if (std::find(selected_.begin(), selected_.end(), ip) != selected_.end()) return;
    for (auto& old : selected_)
        if (auto c = cellForItem(old)) c->setSelected(false);
    selected_ = {ip};
    if (auto c = cellForItem(ip)) c->setSelected(true);
}

void UICollectionView::deselectItem(NSIndexPath ip, bool) {
    std::erase(selected_, ip);
    if (auto c = cellForItem(ip)) c->setSelected(false);
}

void UICollectionView::touchesBegan(const UITouchSet& t, UIEvent*) {
    pressed_.reset();
    if (t.empty() || !allowsSelection) return;
    pressed_ = indexPathForItemAtPoint(t[0]->locationInView(this));
    if (pressed_)
        if (auto c = cellForItem(*pressed_)) c->setHighlighted(true);
}

void UICollectionView::touchesEnded(const UITouchSet& t, UIEvent*) {
    if (t.empty() || !pressed_) return;
    auto ip = *pressed_;
    pressed_.reset();
    if (auto c = cellForItem(ip)) c->setHighlighted(false);
    auto at = indexPathForItemAtPoint(t[0]->locationInView(this));
    if (!at || *at != ip) return;
    auto keep = sharedView();
    auto d = collectionDelegate();
    if (d && !d->shouldSelectItem(*this, ip)) return;
    auto old = selected_;
    selectItem(ip, false);
    if (d)
        for (auto& o : old)
            if (o != ip) d->didDeselectItem(*this, o);
    if (d) d->didSelectItem(*this, ip);
}

void UICollectionView::touchesCancelled(const UITouchSet&, UIEvent*) {
    if (pressed_)
        if (auto c = cellForItem(*pressed_)) c->setHighlighted(false);
    pressed_.reset();
}

}  // namespace pf
