// A horizontal pager of item views from a data source. Items may be wider than the view (a
// gap between pages); a drag settles on one item. Only the items in sight are loaded; the
// others are handed back to the data source for reuse.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/ui/UIScrollView.h"

namespace pf {

class SwipeView;

class SwipeViewDataSource {
public:
    virtual ~SwipeViewDataSource() = default;
    virtual int64_t numberOfItemsInSwipeView(SwipeView& sv) = 0;
    // `reusing` is a view handed back earlier, or null.
    virtual std::shared_ptr<UIView> viewForItemAtIndex(SwipeView& sv, int64_t index,
                                                       std::shared_ptr<UIView> reusing) = 0;
};

class SwipeViewDelegate {
public:
    virtual ~SwipeViewDelegate() = default;
    // The item size; the view's own size unless answered.
    virtual CGSize swipeViewItemSize(SwipeView& sv);
    virtual void swipeViewCurrentItemIndexDidChange(SwipeView& sv) {}
    virtual void swipeViewDidEndDecelerating(SwipeView& sv) {}
};

class SwipeView : public UIScrollView {
public:
    explicit SwipeView(const CGRect& frame);
    ~SwipeView() override;

    std::weak_ptr<SwipeViewDataSource> dataSource;
    std::weak_ptr<SwipeViewDelegate> swipeDelegate;

    // Asks the data source again for the count and the items in sight.
    void reloadData();
    int64_t numberOfItems() const { return count_; }
    int64_t currentItemIndex() const { return current_; }
    // Duration 0 moves at once.
    void scrollToItemAtIndex(int64_t index, double duration);
    std::shared_ptr<UIView> itemViewAtIndex(int64_t index) const;
    std::vector<std::shared_ptr<UIView>> visibleItemViews() const;
    CGFloat itemWidth() const;

    void layoutSubviews() override;

protected:
    void contentOffsetDidChange() override;

private:
    class Pager;
    void loadVisible();
    void updateCurrent();
    int64_t indexAtOffset(CGFloat x) const;

    int64_t count_ = 0;
    int64_t current_ = 0;
    bool loading_ = false;
    std::map<int64_t, std::shared_ptr<UIView>> items_;
    std::vector<std::shared_ptr<UIView>> reuse_;
    std::shared_ptr<Pager> pager_;
};

}  // namespace pf
