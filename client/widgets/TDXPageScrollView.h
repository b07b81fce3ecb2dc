// The horizontal pager: one view per page from a data source, with only the current page and
// its two neighbours loaded; views two or more pages away are handed back for reuse.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ui/UIScrollView.h"

class TDXPageScrollView;

class TDXPageScrollViewDatasource {
public:
    virtual ~TDXPageScrollViewDatasource() = default;
    virtual int64_t numberOfPage(TDXPageScrollView& pager) = 0;
    // May return a view from dequeueReusableView; null puts nothing on the page.
    virtual std::shared_ptr<pf::UIView> viewForPage(TDXPageScrollView& pager, int64_t page) = 0;
    virtual void pageScrollViewDidScroll(TDXPageScrollView& pager) {}
    virtual void pageScrollViewDidEndDragging(TDXPageScrollView& pager, bool willDecelerate) {}
    virtual void pageScrollViewDidEndDecelerating(TDXPageScrollView& pager) {}
    virtual void pageChangeToIndex(TDXPageScrollView& pager, int64_t page) {}
};

class TDXPageScrollView : public pf::UIScrollView, public pf::UIScrollViewDelegate {
public:
    static constexpr int64_t kTagBase = 1000;

    // Hidden until a data source gives it pages.
    static std::shared_ptr<TDXPageScrollView> initWithFrame(const pf::CGRect& frame);
    explicit TDXPageScrollView(const pf::CGRect& frame);

    std::weak_ptr<TDXPageScrollViewDatasource> datasource;

    int64_t numberOfPage() const { return count_; }
    // Also sets the content width to count pages.
    void setNumberOfPage(int64_t count);
    int64_t currentPage() const { return current_; }
    // Scrolls there at once, reports the page and reloads around it.
    void setCurrentPage(int64_t page);
    int64_t currentManagePage() const { return managing_; }
    const std::vector<std::shared_ptr<pf::UIView>>& mArrViews() const { return views_; }

    void reloadData();
    void reloadCenterData() { resetSubview(current_); }
    void reloadLeftData() { resetSubview(current_ - 1); }
    void reloadRightData() { resetSubview(current_ + 1); }
    // Asks the data source for the page's view and puts it in place; pages out of range are
    // ignored.
    void resetSubview(int64_t page);
    // The view already on the page being loaded, else one two or more pages from the current page.
    template <class T>
    std::shared_ptr<T> dequeueReusableView() {
        return std::dynamic_pointer_cast<T>(
            dequeue([](const pf::UIView& v) { return dynamic_cast<const T*>(&v) != nullptr; }));
    }
    std::shared_ptr<pf::UIView> viewForPage(int64_t page) const;
    std::shared_ptr<pf::UIView> centerView() const { return viewForPage(current_); }
    // One unmanaged view after the last page.
    void setLastPageView(const std::shared_ptr<pf::UIView>& view);

    void scrollViewDidScroll(pf::UIScrollView& sv) override;
    void scrollViewDidEndDragging(pf::UIScrollView& sv, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(pf::UIScrollView& sv) override;
    void scrollViewWillBeginDragging(pf::UIScrollView& sv) override {}

    // Drawing loads the current page and its neighbours again (without dropping other views).
    void drawRect(pf::CGContext& ctx, const pf::CGRect& rect) override;

private:
    std::shared_ptr<pf::UIView> dequeue(const std::function<bool(const pf::UIView&)>& isKind);
    void becomeOwnDelegate();
    double pageWidth() const { return frame().size.width; }

    int64_t count_ = 0;
    int64_t current_ = 0;
    int64_t managing_ = 0;
    std::vector<std::shared_ptr<pf::UIView>> views_;
};
