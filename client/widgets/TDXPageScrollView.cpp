#include "client/widgets/TDXPageScrollView.h"

#include <algorithm>
#include <cstdlib>

#include "client/widgets/TDXWidgetSupport.h"

std::shared_ptr<TDXPageScrollView> TDXPageScrollView::initWithFrame(const pf::CGRect& frame) {
    auto v = std::make_shared<TDXPageScrollView>(frame);
    v->setCurrentPage(0);
    return v;
}

TDXPageScrollView::TDXPageScrollView(const pf::CGRect& frame) : pf::UIScrollView(frame) {
    setBackgroundColor(pf::UIColor::clearColor());
    showsHorizontalScrollIndicator = false;
    showsVerticalScrollIndicator = false;
    pagingEnabled = true;
}

void TDXPageScrollView::becomeOwnDelegate() {
    if (!delegate.lock())
        delegate =
            std::static_pointer_cast<pf::UIScrollViewDelegate>(sharedAs<TDXPageScrollView>());
}

void TDXPageScrollView::setNumberOfPage(int64_t count) {
    count_ = count;
    setContentSize({static_cast<double>(count) * pageWidth(), contentSize().height});
}

void TDXPageScrollView::setCurrentPage(int64_t page) {
    current_ = page;
    setContentOffset({static_cast<double>(page) * pageWidth(), 0}, false);
    delegate = std::static_pointer_cast<pf::UIScrollViewDelegate>(sharedAs<TDXPageScrollView>());
    if (auto d = datasource.lock()) d->pageChangeToIndex(*this, page);
    reloadData();
}

void TDXPageScrollView::reloadData() {
    auto d = datasource.lock();
    setNumberOfPage(d ? d->numberOfPage(*this) : 0);
    becomeOwnDelegate();
    setHidden(count_ <= 0);
    // The offset change brings the current page back in range through scrollViewDidScroll.
    if (count_ > 0 && current_ >= count_)
        setContentOffset({static_cast<double>(count_ - 1) * pageWidth(), 0}, false);
    for (auto& v : views_) v->removeFromSuperview();
    views_.clear();
    resetSubview(current_);
    resetSubview(current_ - 1);
    resetSubview(current_ + 1);
}

void TDXPageScrollView::resetSubview(int64_t page) {
    if (page < 0 || page >= count_) return;
    managing_ = page;
    auto d = datasource.lock();
    std::shared_ptr<pf::UIView> view = d ? d->viewForPage(*this, page) : nullptr;
    if (view) {
        view->setTag(page + kTagBase);
        pf::CGRect f = view->frame();
        f.origin.x = static_cast<double>(page) * pageWidth();
        view->setFrame(f);
    }
    // The old view of the page goes, the returned one too when it was already managed.
    for (auto it = views_.begin(); it != views_.end();) {
        if ((*it)->tag() == page + kTagBase) {
            (*it)->removeFromSuperview();
            it = views_.erase(it);
        } else {
            ++it;
        }
    }
    if (!view) return;
    addSubview(view);
    views_.push_back(view);
}

std::shared_ptr<pf::UIView> TDXPageScrollView::dequeue(
    const std::function<bool(const pf::UIView&)>& isKind) {
    for (auto& v : views_)
        if (isKind(*v) && v->tag() == managing_ + kTagBase) return v;
    for (auto& v : views_) {
        int32_t page = static_cast<int32_t>(v->tag() - kTagBase);
        if (isKind(*v) && std::abs(page - static_cast<int32_t>(current_)) >= 2) return v;
    }
    return nullptr;
}

std::shared_ptr<pf::UIView> TDXPageScrollView::viewForPage(int64_t page) const {
    for (auto& v : views_)
        if (v->tag() == page + kTagBase) return v;
    return nullptr;
}

void TDXPageScrollView::setLastPageView(const std::shared_ptr<pf::UIView>& view) {
    if (!view) return;
    setContentSize({static_cast<double>(count_ + 1) * pageWidth(), contentSize().height});
    pf::CGRect f = view->frame();
    f.origin = {static_cast<double>(count_) * pageWidth(), 0};
    view->setFrame(f);
    addSubview(view);
}

void TDXPageScrollView::scrollViewDidScroll(pf::UIScrollView&) {
    auto d = datasource.lock();
    if (d) d->pageScrollViewDidScroll(*this);
    // Measured against the screen's width: pagers span the screen.
    double q = contentOffset().x / tdxw::screenWidth();
    auto p = static_cast<int64_t>(q);
    if (q - static_cast<double>(p) > 0.5) ++p;
    if (p == current_) return;
    int64_t old = current_;
    current_ = p;
    if (d) d->pageChangeToIndex(*this, p);
    resetSubview(2 * p - old);
}

void TDXPageScrollView::scrollViewDidEndDragging(pf::UIScrollView&, bool willDecelerate) {
    if (auto d = datasource.lock()) d->pageScrollViewDidEndDragging(*this, willDecelerate);
}

void TDXPageScrollView::scrollViewDidEndDecelerating(pf::UIScrollView&) {
    if (auto d = datasource.lock()) d->pageScrollViewDidEndDecelerating(*this);
}

void TDXPageScrollView::drawRect(pf::CGContext& ctx, const pf::CGRect& rect) {
    auto d = datasource.lock();
    count_ = d ? d->numberOfPage(*this) : 0;
    becomeOwnDelegate();
    if (count_ > 0) {
        resetSubview(current_);
        resetSubview(current_ - 1);
        resetSubview(current_ + 1);
    }
    pf::UIScrollView::drawRect(ctx, rect);
}
