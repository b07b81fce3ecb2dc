// Scroll views: content size, offset and insets; dragging with rubber-band
// bounce, deceleration and paging on the clock; the scroll delegate's callbacks.
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/ui/UIView.h"

namespace pf {

class UIScrollView;
class UIPanGestureRecognizer;
class Timer;
class EmptyDataSetSource;
class EmptyDataSetDelegate;
class EmptyDataSetView;

class UIScrollViewDelegate {
public:
    virtual ~UIScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(UIScrollView& sv) {}
    virtual void scrollViewWillBeginDragging(UIScrollView& sv) {}
    // May move `targetContentOffset`, where deceleration will stop.
    virtual void scrollViewWillEndDragging(UIScrollView& sv, CGPoint velocity,
                                           CGPoint* targetContentOffset) {}
    virtual void scrollViewDidEndDragging(UIScrollView& sv, bool willDecelerate) {}
    virtual void scrollViewWillBeginDecelerating(UIScrollView& sv) {}
    virtual void scrollViewDidEndDecelerating(UIScrollView& sv) {}
    virtual void scrollViewDidEndScrollingAnimation(UIScrollView& sv) {}
    virtual bool scrollViewShouldScrollToTop(UIScrollView& sv) { return true; }
    virtual void scrollViewDidScrollToTop(UIScrollView& sv) {}
    // Zooming: the subview that zooms (none: the view does not zoom), and its progress.
    virtual UIView* viewForZooming(UIScrollView& sv) { return nullptr; }
    virtual void scrollViewWillBeginZooming(UIScrollView& sv, UIView* view) {}
    virtual void scrollViewDidZoom(UIScrollView& sv) {}
    virtual void scrollViewDidEndZooming(UIScrollView& sv, UIView* view, CGFloat scale) {}
};

class UIScrollView : public UIView {
public:
    UIScrollView();
    explicit UIScrollView(const CGRect& frame);
    ~UIScrollView() override;

    CGSize contentSize() const { return contentSize_; }
    void setContentSize(CGSize s);
    CGPoint contentOffset() const { return bounds().origin; }
    void setContentOffset(CGPoint p);
    void setContentOffset(CGPoint p, bool animated);
    UIEdgeInsets contentInset() const { return inset_; }
    void setContentInset(UIEdgeInsets in);
    UIEdgeInsets scrollIndicatorInsets;
    void scrollRectToVisible(const CGRect& r, bool animated);

    bool scrollEnabled = true;
    bool pagingEnabled = false;
    bool bounces = true;
    bool alwaysBounceVertical = false;
    bool alwaysBounceHorizontal = false;
    bool showsVerticalScrollIndicator = true;
    bool showsHorizontalScrollIndicator = true;
    bool scrollsToTop = true;
    bool delaysContentTouches = true;
    // Velocity kept per millisecond of deceleration (the platform's normal rate).
    double decelerationRate = 0.998;
    std::weak_ptr<UIScrollViewDelegate> delegate;

    // Zoom: the delegate's zooming view is scaled about its top left, which sits at the
    // content's origin, and the content size follows it. Scales stay within the limits.
    CGFloat minimumZoomScale = 1;
    CGFloat maximumZoomScale = 1;
    CGFloat zoomScale() const { return zoom_; }
    // Keeps the point at the middle of the view where it is, as far as the edges allow.
    void setZoomScale(CGFloat scale, bool animated = false);
    // Shows `rect` (in the zooming view's own coordinates) as large as fits, centred.
    void zoomToRect(const CGRect& rect, bool animated);
    bool isZooming() const { return zooming_; }

    // The empty-list placeholder (EmptyDataSet.h): shown by tables and collections without
    // rows while it has a source, refreshed whenever they reload.
    std::weak_ptr<EmptyDataSetSource> emptyDataSetSource;
    std::weak_ptr<EmptyDataSetDelegate> emptyDataSetDelegate;
    void reloadEmptyDataSet();
    bool isEmptyDataSetVisible() const;
    EmptyDataSetView* emptyDataSetView() const;

    // Told after every change of the content offset, size or inset and when dragging starts
    // or ends, besides the delegate: views that ride on the list (pull-to-refresh) watch so.
    using ScrollObserver = std::function<void(UIScrollView&)>;
    int addScrollObserver(ScrollObserver observer);
    void removeScrollObserver(int token);

    bool isDragging() const { return dragging_; }
    bool isDecelerating() const { return decelerating_; }
    bool isTracking() const { return tracking_; }
    UIPanGestureRecognizer* panGestureRecognizer();

    // Offsets the content can rest at (insets included).
    CGPoint minContentOffset() const;
    CGPoint maxContentOffset() const;
    bool canScrollVertically() const;
    bool canScrollHorizontally() const;
    // Stops a deceleration or scrolling animation where it is.
    void stopScrolling();
    // Scrolls to the top as a tap on the status bar does.
    void scrollToTop();

    void drawRect(CGContext& ctx, const CGRect& rect) override;
    // Moves the content by the wheel's distance within the resting offsets; a list that cannot
    // move in that direction passes the wheel on.
    bool scrollWheel(CGPoint at, CGFloat dx, CGFloat dy) override;

    // Internal: the pan recognizer drives these.
    void panChanged(UIPanGestureRecognizer& g);
    void touchDown();

protected:
    virtual void contentOffsetDidChange() {}
    // The rows or items the list holds; -1 for a plain scroll view, which never shows the
    // empty-list placeholder.
    virtual int64_t emptyDataSetItemCount() { return -1; }
    // Where the placeholder starts, below any header view of the list.
    virtual CGFloat emptyDataSetTop() const { return 0; }

private:
    void startScroll(CGPoint target, double duration, bool decelerating);
    UIView* zoomingView();
    // Sets the scale with the zooming view's point `focus` at the middle of the view.
    void applyZoom(CGFloat scale, CGPoint focus);
    void zoomTo(CGFloat scale, CGPoint focus, bool animated);
    void stepScroll();
    CGPoint clamp(CGPoint p) const;
    CGPoint rubberBand(CGPoint p) const;
    void ensurePan();

    CGSize contentSize_{};
    UIEdgeInsets inset_{};
    bool dragging_ = false;
    bool decelerating_ = false;
    bool tracking_ = false;
    bool animatingScroll_ = false;
    CGPoint dragStart_{};
    CGPoint scrollFrom_{}, scrollTo_{};
    double scrollStart_ = 0, scrollDuration_ = 0;
    CGFloat zoom_ = 1;
    bool zooming_ = false;
    std::shared_ptr<Timer> zoomTimer_;
    void notifyScrollObservers();
    std::vector<std::pair<int, ScrollObserver>> scrollObservers_;
    int nextScrollObserver_ = 1;
    std::shared_ptr<EmptyDataSetView> emptyView_;
    bool scrollEnabledBeforeEmpty_ = true;
    std::shared_ptr<UIPanGestureRecognizer> pan_;
    std::shared_ptr<Timer> timer_;
};

}  // namespace pf
