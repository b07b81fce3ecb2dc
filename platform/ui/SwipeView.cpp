#include "platform/ui/SwipeView.h"

#include <algorithm>
#include <cmath>

namespace pf {

CGSize SwipeViewDelegate::swipeViewItemSize(SwipeView& sv) {
    return sv.bounds().size;
}

// Settles drags on an item and passes the scroll's end on as the pager's own.
class SwipeView::Pager : public UIScrollViewDelegate {
public:
    explicit Pager(SwipeView* owner) : owner_(owner) {}

    void scrollViewWillEndDragging(UIScrollView& sv, CGPoint velocity, CGPoint* target) override {
        const CGFloat w = owner_->itemWidth();
        if (w <= 0 || !target) return;
        const CGFloat at = sv.contentOffset().x / w;
        CGFloat page = std::round(at);
        if (velocity.x > 0.2) page = std::floor(at) + 1;
        if (velocity.x < -0.2) page = std::ceil(at) - 1;
        // One item per flick, however fast.
        page =
            std::clamp<CGFloat>(page, CGFloat(owner_->current_ - 1), CGFloat(owner_->current_ + 1));
        page = std::clamp<CGFloat>(page, 0, CGFloat(std::max<int64_t>(0, owner_->count_ - 1)));
        target->x = std::min(page * w, sv.maxContentOffset().x);
        target->y = sv.contentOffset().y;
    }
    void scrollViewDidEndDragging(UIScrollView& sv, bool willDecelerate) override {
        if (!willDecelerate) ended();
    }
    void scrollViewDidEndDecelerating(UIScrollView&) override { ended(); }
    void scrollViewDidEndScrollingAnimation(UIScrollView&) override { owner_->updateCurrent(); }

private:
    void ended() {
        owner_->updateCurrent();
        if (auto d = owner_->swipeDelegate.lock()) d->swipeViewDidEndDecelerating(*owner_);
    }
    SwipeView* owner_;
};

SwipeView::SwipeView(const CGRect& frame) : UIScrollView(frame) {
    pager_ = std::make_shared<Pager>(this);
    delegate = pager_;
    showsHorizontalScrollIndicator = false;
    showsVerticalScrollIndicator = false;
    setClipsToBounds(true);
}

SwipeView::~SwipeView() = default;

CGFloat SwipeView::itemWidth() const {
    auto d = swipeDelegate.lock();
    CGFloat w = d ? d->swipeViewItemSize(const_cast<SwipeView&>(*this)).width : bounds().size.width;
    return w > 0 ? w : bounds().size.width;
}

int64_t SwipeView::indexAtOffset(CGFloat x) const {
    const CGFloat w = itemWidth();
    if (w <= 0 || count_ == 0) return 0;
    return std::clamp<int64_t>(int64_t(std::lround(x / w)), 0, count_ - 1);
}

void SwipeView::reloadData() {
    for (auto& [i, v] : items_) {
        v->removeFromSuperview();
        reuse_.push_back(v);
    }
    items_.clear();
    auto ds = dataSource.lock();
    count_ = ds ? std::max<int64_t>(0, ds->numberOfItemsInSwipeView(*this)) : 0;
    setContentSize({itemWidth() * CGFloat(count_), bounds().size.height});
    current_ = indexAtOffset(contentOffset().x);
    loadVisible();
}

void SwipeView::scrollToItemAtIndex(int64_t index, double duration) {
    if (count_ == 0) return;
    index = std::clamp<int64_t>(index, 0, count_ - 1);
    const CGPoint to{std::min(CGFloat(index) * itemWidth(), maxContentOffset().x), 0};
    setContentOffset(to, duration > 0);
    if (duration <= 0) updateCurrent();
}

std::shared_ptr<UIView> SwipeView::itemViewAtIndex(int64_t index) const {
    auto it = items_.find(index);
    return it == items_.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<UIView>> SwipeView::visibleItemViews() const {
    std::vector<std::shared_ptr<UIView>> out;
    for (auto& [i, v] : items_) out.push_back(v);
    return out;
}

void SwipeView::layoutSubviews() {
    UIScrollView::layoutSubviews();
    setContentSize({itemWidth() * CGFloat(count_), bounds().size.height});
    loadVisible();
}

void SwipeView::contentOffsetDidChange() {
    loadVisible();
    // The current item follows the middle of the view while the content moves.
    const CGFloat w = itemWidth();
    if (w <= 0 || count_ == 0) return;
    const int64_t now = indexAtOffset(contentOffset().x);
    if (now != current_) {
        current_ = now;
        if (auto d = swipeDelegate.lock()) d->swipeViewCurrentItemIndexDidChange(*this);
    }
}

void SwipeView::updateCurrent() {
    const int64_t now = indexAtOffset(contentOffset().x);
    loadVisible();
    if (now == current_) return;
    current_ = now;
    if (auto d = swipeDelegate.lock()) d->swipeViewCurrentItemIndexDidChange(*this);
}

void SwipeView::loadVisible() {
    if (loading_) return;
    auto ds = dataSource.lock();
    const CGFloat w = itemWidth();
    if (!ds || w <= 0 || count_ == 0) return;
    loading_ = true;
    const CGFloat x = contentOffset().x;
    const int64_t first = std::clamp<int64_t>(int64_t(std::floor(x / w)), 0, count_ - 1);
    const int64_t last =
        std::clamp<int64_t>(int64_t(std::ceil((x + bounds().size.width) / w)) - 1, 0, count_ - 1);
    for (auto it = items_.begin(); it != items_.end();) {
        if (it->first < first || it->first > last) {
            it->second->removeFromSuperview();
            reuse_.push_back(it->second);
            it = items_.erase(it);
        } else {
            ++it;
        }
    }
    for (int64_t i = first; i <= last; ++i) {
        if (items_.count(i)) continue;
        std::shared_ptr<UIView> reusing;
        if (!reuse_.empty()) {
            reusing = reuse_.back();
            reuse_.pop_back();
        }
        auto v = ds->viewForItemAtIndex(*this, i, reusing);
        if (!v) continue;
        CGRect f = v->frame();
        f.origin = {CGFloat(i) * w, 0};
        v->setFrame(f);
        addSubview(v);
        items_[i] = v;
    }
    loading_ = false;
}

}  // namespace pf
