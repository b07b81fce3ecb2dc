// A read-only text view that finds a literal string in a long text, brings the first match to
// the top and marks the matches it shows. Only matches inside the visible part are marked, the
// marks are cached up to a window around it, and while the user drags a short timer adds the
// marks of what scrolls into view.
#pragma once

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/regex.h"
#include "platform/dispatch/timer.h"
#include "platform/ui/UITextField.h"

class TDXVTextView : public pf::UITextView {
public:
    // The location of a range that was not found.
    static constexpr size_t kNotFound = static_cast<size_t>(std::numeric_limits<int64_t>::max());
    // Marks beyond this many are trimmed to a window around the visible range.
    static constexpr size_t kCacheLimit = 100;

    explicit TDXVTextView(const pf::CGRect& frame);
    ~TDXVTextView() override;

    // Searches the whole text for `text` taken literally; NO (and no change) without a text.
    bool scrollToString(const std::optional<std::string>& text, uint32_t options);
    bool scrollToString(const std::optional<std::string>& text, uint32_t options,
                        pf::NSRange range);
    // Compiles `pattern`, finds its first match inside `range`, marks the visible matches and
    // scrolls the first one to the top. Answers YES whether or not it matched.
    bool scrollToMatch(const std::string& pattern, uint32_t options, pf::NSRange range);
    // Lists every match of the current pattern in the whole text, in text order.
    void getAllHighlightRanges();
    void highlightOccurrencesInMaskedVisibleRange();
    // One mark per line the range covers, side-by-side line pieces merged.
    std::vector<std::shared_ptr<pf::UIView>> addHighlightAtTextRange(pf::NSRange range);
    std::shared_ptr<pf::UIView> addHighlightAtRect(const pf::CGRect& rect);
    // Drops the marks of ranges outside [visible - length, visible + 2 * length] once more than
    // kCacheLimit are drawn; the found match always stays.
    void trimHighlights(int64_t visibleLocation, int64_t visibleLength);

    void scrollRangeToVisible(pf::NSRange range, bool consideringInsets);
    // Brings the rectangle's top to the top of the visible area.
    void scrollRectToVisible(const pf::CGRect& rect, bool animated, bool consideringInsets);
    pf::CGRect visibleRectConsideringInsets(bool consideringInsets) const;
    pf::NSRange visibleRangeConsideringInsets(bool consideringInsets) const;

    void scrollEnded();
    // Forgets the pattern and the found match; drawn marks and the match list stay.
    void resetSearch();
    void initializePrimaryHighlights();
    void initializeSecondaryHighlights();

    const std::optional<pf::Regex>& regex() const { return regex_; }
    pf::NSRange rangeOfFoundString() const { return rangeOfFoundString_; }
    std::vector<pf::NSRange>& arrAllRanges() { return arrAllRanges_; }
    const std::optional<pf::UIColor>& colorHighlite() const { return colorHighlite_; }
    void setColorHighlite(std::optional<pf::UIColor> c) { colorHighlite_ = std::move(c); }
    // Every mark currently placed, and the ranges drawn so far.
    const std::vector<std::shared_ptr<pf::UIView>>& setSecondHighlight() const {
        return secondHighlights_;
    }
    size_t drawnRangeCount() const { return dicHightRang_.size(); }
    bool isRangeDrawn(pf::NSRange r) const { return dicHightRang_.count(key(r)) != 0; }
    bool isRefreshing() const { return autoRefreshTimer_ != nullptr; }

    double highlightCornerRadius = -1;
    double delay = 0.2;

    void drawRect(pf::CGContext& ctx, const pf::CGRect& rect) override;

protected:
    void contentOffsetDidChange() override;

private:
    using Key = std::pair<size_t, size_t>;
    static Key key(pf::NSRange r) { return {r.location, r.length}; }
    // Matches of the current pattern over the whole text, kept until the text or pattern change.
    const std::vector<pf::NSRange>& allMatches();
    void removeMark(const std::shared_ptr<pf::UIView>& v);
    void stopRefresh();

    std::optional<pf::Regex> regex_;
    pf::NSRange rangeOfFoundString_{kNotFound, 0};
    std::vector<pf::NSRange> arrAllRanges_;
    std::optional<pf::UIColor> colorHighlite_;
    std::map<Key, std::vector<std::shared_ptr<pf::UIView>>> dicHightRang_;
    std::vector<std::shared_ptr<pf::UIView>> secondHighlights_;
    std::vector<std::shared_ptr<pf::UIView>> arrPrimaryHighlights_;
    std::shared_ptr<pf::Timer> autoRefreshTimer_;
    std::shared_ptr<pf::Timer> scrollEndTimer_;
    std::vector<pf::NSRange> matchCache_;
    std::string matchCacheText_;
    bool matchCacheValid_ = false;
};
