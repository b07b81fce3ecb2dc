// Line layout of attributed strings. `TextLayout` is the view-side API (y down:
// labels, text fields, measuring); `CTTypesetter` and `CTLine` give the line and
// run measures of CoreText for code that lays out lines itself (y up when
// drawing, as CoreText draws). Both measure exactly what they draw.
#pragma once

#include <memory>
#include <vector>

#include "platform/graphics/attributed_string.h"
#include "platform/graphics/geometry.h"

namespace pf {

class CGContext;

struct TextLayoutOptions {
    CGFloat width = 0;  // <= 0: no wrapping
    int maxLines = 0;   // 0: no limit
    // > 0: only whole lines that fit this height are kept (at least one); with a
    // truncating break mode the last kept line ends in an ellipsis.
    CGFloat maxHeight = 0;
    // Defaults come from the paragraph style at index 0 when these are unset.
    std::optional<NSTextAlignment> alignment;
    std::optional<NSLineBreakMode> lineBreakMode;
    std::optional<CGFloat> lineSpacing;
};

struct TextLineInfo {
    // UTF-16 range of the line's characters (with its trailing break); a line cut
    // short with an ellipsis takes in the characters it hides.
    NSRange range;
    CGRect frame;      // the line's box, relative to the layout's top left
    CGFloat baseline;  // y of the baseline, relative to the layout's top left
};

class TextLayout {
public:
    TextLayout(const NSAttributedString& text, const TextLayoutOptions& options);
    ~TextLayout();
    TextLayout(TextLayout&&) noexcept;
    TextLayout& operator=(TextLayout&&) noexcept;

    // The used size: the widest line and the height of the lines drawn.
    CGSize size() const;
    int lineCount() const;     // lines drawn (after maxLines)
    bool isTruncated() const;  // maxLines or truncation cut text off
    std::vector<TextLineInfo> lines() const;
    CGFloat firstBaseline() const;

    // Draws with the layout's top left at `origin` (user space, y down).
    void draw(CGContext& ctx, CGPoint origin) const;

    // Editing support, in layout coordinates; indexes are UTF-16.
    CGRect caretRectForIndex(size_t index) const;
    size_t indexAtPoint(CGPoint p) const;  // nearest caret position
    std::vector<CGRect> selectionRectsForRange(NSRange range) const;

    struct Impl;

private:
    std::shared_ptr<const Impl> impl_;  // shared with the layout cache
};

// One glyph run of a line: characters of one set of attributes.
struct CTRun {
    NSRange range;        // UTF-16, in the whole string
    CGFloat offset = 0;   // x of the run's first character from the line's start
    CGFloat width = 0;    // typographic width
    CGFloat ascent = 0;   // positive
    CGFloat descent = 0;  // positive, as CoreText gives a run's descent
    CGRect imageBounds;   // ink box relative to the line's baseline origin, y up
    const TextAttributes* attributes = nullptr;  // valid while the line lives
};

class CTTypesetter;

class CTLine {
public:
    NSRange stringRange() const { return range_; }
    const std::vector<CTRun>& glyphRuns() const { return runs_; }
    // Width; ascent and descent (positive) of the tallest run.
    CGFloat typographicBounds(CGFloat* ascent, CGFloat* descent, CGFloat* leading) const;
    CGFloat width() const { return width_; }
    // x of the caret before a UTF-16 index (the end of the line past its last character).
    CGFloat offsetForStringIndex(size_t index) const;
    size_t stringIndexForPosition(CGFloat x) const;
    // Where the line starts for a flush factor (0 left, 0.5 centre, 1 right) in a width.
    CGFloat penOffsetForFlush(CGFloat flushFactor, CGFloat flushWidth) const;
    // Draws with the baseline origin at `p` in a y-up user space (a view flips its
    // context first), exactly like CoreText's line drawing.
    void draw(CGContext& ctx, CGPoint p) const;

    struct Impl;

private:
    friend class CTTypesetter;
    std::shared_ptr<const Impl> impl_;  // the laid-out line; keeps the text alive
    NSRange range_;
    std::vector<CTRun> runs_;
    CGFloat width_ = 0, ascent_ = 0, descent_ = 0;
};

class CTTypesetter {
public:
    explicit CTTypesetter(const NSAttributedString& text);
    ~CTTypesetter();
    CTTypesetter(const CTTypesetter&) = delete;
    CTTypesetter& operator=(const CTTypesetter&) = delete;

    const NSAttributedString& string() const;
    // How many UTF-16 units from `start` fit in `width`, breaking at word
    // boundaries where possible; at least one character while any remain.
    size_t suggestLineBreak(size_t start, CGFloat width) const;
    size_t suggestClusterBreak(size_t start, CGFloat width) const;
    // A line of the given characters, not wrapped.
    CTLine createLine(NSRange range) const;

    struct Impl;

private:
    std::shared_ptr<Impl> impl_;
};

}  // namespace pf
