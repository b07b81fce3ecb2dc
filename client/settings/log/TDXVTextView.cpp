#include "client/settings/log/TDXVTextView.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "platform/base/utf16.h"
#include "platform/dispatch/clock.h"
#include "platform/graphics/bezier_path.h"
#include "platform/graphics/context.h"
#include "platform/ui/CALayer.h"

namespace {

// Delay after the last offset change before the final marking pass.
constexpr double kScrollEndDelay = 0.1;

pf::NSRange clip(pf::NSRange r, size_t length) {
    size_t loc = std::min(r.location, length);
    return {loc, std::min(r.length, length - loc)};
}

}  // namespace

TDXVTextView::TDXVTextView(const pf::CGRect& frame) : pf::UITextView(frame) {
    editable = false;
}

TDXVTextView::~TDXVTextView() {
    if (autoRefreshTimer_) autoRefreshTimer_->invalidate();
    if (scrollEndTimer_) scrollEndTimer_->invalidate();
}

bool TDXVTextView::scrollToString(const std::optional<std::string>& text, uint32_t options) {
    return scrollToString(text, options, {0, pf::utf16Length(this->text())});
}

bool TDXVTextView::scrollToString(const std::optional<std::string>& text, uint32_t options,
                                  pf::NSRange range) {
    if (!text) return false;
    return scrollToMatch(pf::Regex::escapedPattern(*text), options, range);
}

bool TDXVTextView::scrollToMatch(const std::string& pattern, uint32_t options, pf::NSRange range) {
    range = clip(range, pf::utf16Length(text()));
    initializePrimaryHighlights();
    initializeSecondaryHighlights();
    regex_ = pf::Regex::compile(pattern, options);
    matchCacheValid_ = false;
    rangeOfFoundString_ = {kNotFound, 0};
    for (const pf::NSRange& m : allMatches()) {
        if (m.location >= range.location && m.end() <= range.end()) {
            rangeOfFoundString_ = m;
            break;
        }
    }
    highlightOccurrencesInMaskedVisibleRange();
    scrollRangeToVisible(rangeOfFoundString_, true);
    return true;
}

const std::vector<pf::NSRange>& TDXVTextView::allMatches() {
    if (!regex_) {
        matchCache_.clear();
        return matchCache_;
    }
    if (!matchCacheValid_ || matchCacheText_ != text()) {
        matchCache_.clear();
        for (const pf::RegexMatch& m : regex_->matches(text()))
            if (m.range.found() && m.range.length > 0)
                matchCache_.push_back({m.range.location, m.range.length});
        matchCacheText_ = text();
        matchCacheValid_ = true;
    }
    return matchCache_;
}

void TDXVTextView::getAllHighlightRanges() {
    arrAllRanges_ = allMatches();
}

void TDXVTextView::highlightOccurrencesInMaskedVisibleRange() {
    if (!regex_) return;
    const pf::NSRange visible = visibleRangeConsideringInsets(true);
    const pf::NSRange v = clip(visible, pf::utf16Length(text()));
    std::vector<pf::NSRange> fresh;
    for (const pf::NSRange& m : allMatches()) {
        if (m.location < v.location || m.end() > v.end()) continue;
        if (!dicHightRang_.count(key(m))) fresh.push_back(m);
    }
    if (fresh.empty()) return;
    for (const pf::NSRange& m : fresh) dicHightRang_[key(m)] = addHighlightAtTextRange(m);
    trimHighlights(static_cast<int64_t>(visible.location), static_cast<int64_t>(visible.length));
}

void TDXVTextView::trimHighlights(int64_t visibleLocation, int64_t visibleLength) {
    if (dicHightRang_.size() <= kCacheLimit) return;
    int64_t low = visibleLocation - visibleLength;
    if (low < 1) low = 0;
    const int64_t high = low + 3 * visibleLength;
    for (auto it = dicHightRang_.begin(); it != dicHightRang_.end();) {
        const auto loc = static_cast<int64_t>(it->first.first);
        const bool inside = loc >= low && loc <= high;
        if (inside || it->first.first == rangeOfFoundString_.location) {
            ++it;
            continue;
        }
        for (const auto& v : it->second) removeMark(v);
        it = dicHightRang_.erase(it);
    }
}

std::vector<std::shared_ptr<pf::UIView>> TDXVTextView::addHighlightAtTextRange(pf::NSRange range) {
    std::vector<std::shared_ptr<pf::UIView>> out;
    std::optional<pf::CGRect> building;
    for (const pf::CGRect& r : selectionRectsForRange(range)) {
        if (building && r.origin.y == building->origin.y &&
            r.size.height == building->size.height &&
            r.origin.x == building->origin.x + building->size.width) {
            building->size.width += r.size.width;
            continue;
        }
        if (building) out.push_back(addHighlightAtRect(*building));
        building = r;
    }
    if (building) out.push_back(addHighlightAtRect(*building));
    return out;
}

std::shared_ptr<pf::UIView> TDXVTextView::addHighlightAtRect(const pf::CGRect& rect) {
    auto v = std::make_shared<pf::UIView>(rect);
    v->layer().cornerRadius =
        highlightCornerRadius >= 0 ? highlightCornerRadius : 0.2 * rect.size.height;
    v->setBackgroundColor(colorHighlite_.value_or(pf::UIColor::grayColor()));
    // The text is this view's own drawing, so a subview would cover the glyphs: the marks are
    // kept as hidden views and painted under the text by drawRect.
    v->setHidden(true);
    v->setUserInteractionEnabled(false);
    insertSubview(v, 0);
    secondHighlights_.push_back(v);
    setNeedsDisplay();
    return v;
}

void TDXVTextView::removeMark(const std::shared_ptr<pf::UIView>& v) {
    v->removeFromSuperview();
    secondHighlights_.erase(std::remove(secondHighlights_.begin(), secondHighlights_.end(), v),
                            secondHighlights_.end());
}

void TDXVTextView::drawRect(pf::CGContext& ctx, const pf::CGRect& rect) {
    for (const auto& v : secondHighlights_) {
        ctx.setFillColor(v->backgroundColor().value_or(pf::UIColor::grayColor()));
        ctx.fillPath(
            pf::UIBezierPath::bezierPathWithRoundedRect(v->frame(), v->layer().cornerRadius));
    }
    pf::UITextView::drawRect(ctx, rect);
}

void TDXVTextView::scrollRangeToVisible(pf::NSRange range, bool consideringInsets) {
    if (range.location == kNotFound) return;
    pf::CGRect r = firstRectForRange(range);
    if (r.isNull()) return;
    scrollRectToVisible(r, true, consideringInsets);
}

void TDXVTextView::scrollRectToVisible(const pf::CGRect& rect, bool animated, bool) {
    setContentOffset({contentOffset().x, rect.origin.y - contentInset().top}, animated);
}

pf::CGRect TDXVTextView::visibleRectConsideringInsets(bool consideringInsets) const {
    pf::CGRect b = bounds();
    if (!consideringInsets) return b;
    pf::UIEdgeInsets in = contentInset();
    return {{b.origin.x + in.left, b.origin.y + in.top},
            {b.size.width - in.left - in.right, b.size.height - in.top - in.bottom}};
}

pf::NSRange TDXVTextView::visibleRangeConsideringInsets(bool consideringInsets) const {
    pf::CGRect r = visibleRectConsideringInsets(consideringInsets);
    size_t start = closestPositionToPoint(r.origin);
    size_t end = closestPositionToPoint({r.origin.x + r.size.width, r.origin.y + r.size.height});
    if (end < start) end = start;
    return {start, end - start};
}

void TDXVTextView::contentOffsetDidChange() {
    pf::UITextView::contentOffsetDidChange();
    std::weak_ptr<TDXVTextView> weak = sharedAs<TDXVTextView>();
    if (regex_ && delay != 0 && !autoRefreshTimer_) {
        autoRefreshTimer_ = pf::Timer::scheduled(
            pf::fromSeconds(delay), true,
            [weak](pf::Timer&) {
                if (auto s = weak.lock()) s->highlightOccurrencesInMaskedVisibleRange();
            },
            pf::TimerMode::Tracking);
    }
    if (scrollEndTimer_) scrollEndTimer_->invalidate();
    scrollEndTimer_ =
        pf::Timer::scheduled(pf::fromSeconds(kScrollEndDelay), false, [weak](pf::Timer&) {
            if (auto s = weak.lock()) s->scrollEnded();
        });
}

void TDXVTextView::stopRefresh() {
    if (autoRefreshTimer_) autoRefreshTimer_->invalidate();
    autoRefreshTimer_.reset();
}

void TDXVTextView::scrollEnded() {
    highlightOccurrencesInMaskedVisibleRange();
    stopRefresh();
}

void TDXVTextView::resetSearch() {
    stopRefresh();
    rangeOfFoundString_ = {kNotFound, 0};
    regex_.reset();
    matchCacheValid_ = false;
}

void TDXVTextView::initializePrimaryHighlights() {
    for (const auto& v : arrPrimaryHighlights_) {
        v->setBackgroundColor(textColor());
        secondHighlights_.push_back(v);
    }
    arrPrimaryHighlights_.clear();
}

void TDXVTextView::initializeSecondaryHighlights() {
    for (const auto& v : secondHighlights_) v->removeFromSuperview();
    secondHighlights_.clear();
    dicHightRang_.clear();
    setNeedsDisplay();
}
