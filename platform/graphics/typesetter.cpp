#include "platform/graphics/typesetter.h"

#include <algorithm>
#include <cmath>
#include <list>
#include <map>
#include <tuple>

#include "platform/graphics/context.h"
#include "platform/graphics/graphics_internal.h"

namespace pf {

namespace {

constexpr double kPango = PANGO_SCALE;

guint16 c16(double v) {
    return static_cast<guint16>(std::lround(std::clamp(v, 0.0, 1.0) * 65535));
}

void addAttr(PangoAttrList* list, PangoAttribute* a, size_t b0, size_t b1) {
    a->start_index = static_cast<guint>(b0);
    a->end_index = static_cast<guint>(b1);
    pango_attr_list_insert(list, a);
}

void addColor(PangoAttrList* list, const UIColor& c, size_t b0, size_t b1, bool background) {
    if (background) {
        addAttr(list, pango_attr_background_new(c16(c.red), c16(c.green), c16(c.blue)), b0, b1);
        addAttr(list, pango_attr_background_alpha_new(std::max<guint16>(1, c16(c.alpha))), b0, b1);
    } else {
        addAttr(list, pango_attr_foreground_new(c16(c.red), c16(c.green), c16(c.blue)), b0, b1);
        addAttr(list, pango_attr_foreground_alpha_new(std::max<guint16>(1, c16(c.alpha))), b0, b1);
    }
}

const UIFont& defaultAttributedFont() {
    // Like the platform, text without a font is drawn in the system font at 12 points.
    static const UIFont font = UIFont::systemFontOfSize(12);
    return font;
}

PangoLayout* buildLayout(const NSAttributedString& text, const UIFont* defaultFont,
                         size_t byteEnd = std::string::npos) {
    PangoLayout* layout = pango_layout_new(gfx::textContext());
    const std::string& s = text.string();
    size_t len = std::min(byteEnd, s.size());
    pango_layout_set_text(layout, s.data(), static_cast<int>(len));
    pango_layout_set_font_description(
        layout, gfx::fontDescription(defaultFont ? *defaultFont : defaultAttributedFont()));
    PangoAttrList* list = pango_attr_list_new();
    text.enumerateAttributes([&](NSRange r, const TextAttributes& a) {
        size_t b0 = text.byteOffsetOfIndex(r.location), b1 = text.byteOffsetOfIndex(r.end());
        b1 = std::min(b1, len);
        if (b0 >= b1) return;
        if (a.font) addAttr(list, pango_attr_font_desc_new(gfx::fontDescription(*a.font)), b0, b1);
        if (a.foregroundColor) addColor(list, *a.foregroundColor, b0, b1, false);
        if (a.backgroundColor && a.backgroundColor->alpha > 0)
            addColor(list, *a.backgroundColor, b0, b1, true);
        if (a.underlineStyle && *a.underlineStyle != NSUnderlineStyleNone) {
            PangoUnderline u = *a.underlineStyle == NSUnderlineStyleDouble ? PANGO_UNDERLINE_DOUBLE
                                                                           : PANGO_UNDERLINE_SINGLE;
            addAttr(list, pango_attr_underline_new(u), b0, b1);
            if (a.underlineColor) {
                const UIColor& c = *a.underlineColor;
                addAttr(list, pango_attr_underline_color_new(c16(c.red), c16(c.green), c16(c.blue)),
                        b0, b1);
            }
        }
        if (a.strikethroughStyle && *a.strikethroughStyle != 0)
            addAttr(list, pango_attr_strikethrough_new(TRUE), b0, b1);
        if (a.kern && std::isfinite(*a.kern))
            addAttr(list, pango_attr_letter_spacing_new(static_cast<int>(*a.kern * kPango)), b0,
                    b1);
        if (a.baselineOffset && std::isfinite(*a.baselineOffset))
            addAttr(list, pango_attr_rise_new(static_cast<int>(*a.baselineOffset * kPango)), b0,
                    b1);
        if (a.placeholder) {
            const TextPlaceholder& p = *a.placeholder;
            PangoRectangle rect;
            rect.x = 0;
            rect.y = static_cast<int>(-p.ascent * kPango);
            rect.width = static_cast<int>(std::max(0.0, p.width) * kPango);
            rect.height = static_cast<int>(std::max(0.0, p.ascent - p.descent) * kPango);
            addAttr(list, pango_attr_shape_new(&rect, &rect), b0, b1);
        }
    });
    pango_layout_set_attributes(layout, list);
    pango_attr_list_unref(list);
    return layout;
}

const TextAttributes* strokeAttributes(const NSAttributedString& text) {
    const TextAttributes* found = nullptr;
    text.enumerateAttributes([&](NSRange, const TextAttributes& a) {
        if (!found && a.strokeWidth && *a.strokeWidth != 0) found = &a;
    });
    return found;
}

}  // namespace

PangoLayout* gfx::makeLayout(const NSAttributedString& text) {
    return buildLayout(text, nullptr);
}

// ---------------------------------------------------------------------------
// TextLayout

struct TextLayout::Impl {
    NSAttributedString text;
    TextLayoutOptions options;
    PangoLayout* layout = nullptr;
    int lineCount = 0;  // lines shown
    int totalLines = 0;
    bool truncated = false;
    CGSize size;
    std::vector<TextLineInfo> lines;
    UIFont font;

    ~Impl() {
        std::lock_guard lock(gfx::textLock());
        if (layout) g_object_unref(layout);
    }
};

namespace {

std::shared_ptr<const TextLayout::Impl> buildTextLayout(const NSAttributedString& text,
                                                        const TextLayoutOptions& options);

bool sameOptions(const TextLayoutOptions& a, const TextLayoutOptions& b) {
    return a.width == b.width && a.maxLines == b.maxLines && a.maxHeight == b.maxHeight &&
           a.alignment == b.alignment && a.lineBreakMode == b.lineBreakMode &&
           a.lineSpacing == b.lineSpacing;
}

// Recently made layouts: a view measures its text and then draws it, and table rows
// come back into sight, so the same layout is asked for again and again.
class LayoutCache {
public:
    std::shared_ptr<const TextLayout::Impl> get(const NSAttributedString& text,
                                                const TextLayoutOptions& options);

private:
    struct Entry {
        size_t hash;
        std::shared_ptr<const TextLayout::Impl> layout;
    };
    static constexpr size_t kCapacity = 256;
    std::list<Entry> entries_;  // most recent first
};

LayoutCache& layoutCache() {
    static LayoutCache cache;
    return cache;
}

}  // namespace

TextLayout::TextLayout(const NSAttributedString& text, const TextLayoutOptions& options) {
    std::lock_guard lock(gfx::textLock());
    impl_ = layoutCache().get(text, options);
}

namespace {

std::shared_ptr<const TextLayout::Impl> LayoutCache::get(const NSAttributedString& text,
                                                         const TextLayoutOptions& options) {
    // Client objects attached to runs are not kept alive by the cache.
    bool custom = false;
    text.enumerateAttributes(
        [&](NSRange, const TextAttributes& a) { custom |= !a.custom.empty(); });
    if (custom) return buildTextLayout(text, options);
    size_t h = std::hash<std::string>()(text.string());
    auto mix = [&](size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    mix(std::hash<double>()(options.width));
    mix(static_cast<size_t>(options.maxLines));
    mix(std::hash<double>()(options.maxHeight));
    text.enumerateAttributes([&](NSRange r, const TextAttributes& a) {
        mix(r.length);
        if (a.font) mix(std::hash<double>()(a.font->pointSize()));
    });
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->hash == h && sameOptions(it->layout->options, options) &&
            it->layout->text == text) {
            entries_.splice(entries_.begin(), entries_, it);
            return entries_.front().layout;
        }
    }
    auto built = buildTextLayout(text, options);
    entries_.push_front({h, built});
    if (entries_.size() > kCapacity) entries_.pop_back();
    return built;
}

std::shared_ptr<const TextLayout::Impl> buildTextLayout(const NSAttributedString& text,
                                                        const TextLayoutOptions& options) {
    auto impl = std::make_shared<TextLayout::Impl>();
    TextLayout::Impl& m = *impl;
    m.text = text;
    m.options = options;
    m.font = text.length() > 0 && text.attributesAtIndex(0).font ? *text.attributesAtIndex(0).font
                                                                 : defaultAttributedFont();
    NSParagraphStyle para;
    if (text.length() > 0 && text.attributesAtIndex(0).paragraphStyle)
        para = *text.attributesAtIndex(0).paragraphStyle;
    NSTextAlignment align = options.alignment.value_or(para.alignment);
    NSLineBreakMode mode = options.lineBreakMode.value_or(para.lineBreakMode);
    CGFloat spacing = options.lineSpacing.value_or(para.lineSpacing);

    m.layout = buildLayout(text, &m.font);
    PangoLayout* l = m.layout;
    bool wraps = options.width > 0 && std::isfinite(options.width);
    if (wraps) pango_layout_set_width(l, static_cast<int>(options.width * kPango));
    pango_layout_set_wrap(
        l, mode == NSLineBreakMode::ByCharWrapping ? PANGO_WRAP_CHAR : PANGO_WRAP_WORD_CHAR);
    switch (align) {
        case NSTextAlignment::Center:
            pango_layout_set_alignment(l, PANGO_ALIGN_CENTER);
            break;
        case NSTextAlignment::Right:
            pango_layout_set_alignment(l, PANGO_ALIGN_RIGHT);
            break;
        case NSTextAlignment::Justified:
            pango_layout_set_justify(l, TRUE);
            break;
        default:
            pango_layout_set_alignment(l, PANGO_ALIGN_LEFT);
            break;
    }
    if (spacing > 0 && std::isfinite(spacing))
        pango_layout_set_spacing(l, static_cast<int>(spacing * kPango));
    int maxLines = std::max(0, options.maxLines);
    bool truncating = mode == NSLineBreakMode::ByTruncatingTail ||
                      mode == NSLineBreakMode::ByTruncatingHead ||
                      mode == NSLineBreakMode::ByTruncatingMiddle;
    bool heightLimit = options.maxHeight > 0 && std::isfinite(options.maxHeight);
    // Bottoms of the lines of the untruncated layout, for the limits below.
    std::vector<double> bottoms;
    if (heightLimit || maxLines > 0) {
        PangoLayoutIter* it = pango_layout_get_iter(l);
        do {
            PangoRectangle logical;
            pango_layout_iter_get_line_extents(it, nullptr, &logical);
            bottoms.push_back((logical.y + logical.height) / kPango);
        } while (pango_layout_iter_next_line(it));
        pango_layout_iter_free(it);
    }
    if (heightLimit) {
        int fit = 0;
        while (fit < static_cast<int>(bottoms.size()) && bottoms[fit] <= options.maxHeight + 0.01)
            ++fit;
        fit = std::max(1, fit);
        maxLines = maxLines > 0 ? std::min(maxLines, fit) : fit;
    }
    if (truncating && wraps && maxLines > 0 && maxLines < static_cast<int>(bottoms.size())) {
        PangoEllipsizeMode e = mode == NSLineBreakMode::ByTruncatingHead ? PANGO_ELLIPSIZE_START
                               : mode == NSLineBreakMode::ByTruncatingMiddle
                                   ? PANGO_ELLIPSIZE_MIDDLE
                                   : PANGO_ELLIPSIZE_END;
        pango_layout_set_ellipsize(l, e);
        // A height in units (not lines) puts the ellipsis on the last line kept, across paragraphs.
        pango_layout_set_height(l, static_cast<int>((bottoms[maxLines - 1] + 0.25) * kPango));
    }
    if (text.length() == 0) {
        m.size = {0, 0};
        return impl;
    }
    m.truncated = pango_layout_is_ellipsized(l);
    m.totalLines = pango_layout_get_line_count(l);
    m.lineCount = maxLines > 0 ? std::min(maxLines, m.totalLines) : m.totalLines;
    if (m.lineCount < m.totalLines) m.truncated = true;

    PangoLayoutIter* it = pango_layout_get_iter(l);
    CGFloat width = 0, bottom = 0;
    int index = 0;
    do {
        if (index >= m.lineCount) break;
        PangoLayoutLine* line = pango_layout_iter_get_line_readonly(it);
        PangoRectangle logical;
        pango_layout_iter_get_line_extents(it, nullptr, &logical);
        TextLineInfo info;
        size_t b0 = static_cast<size_t>(line->start_index);
        size_t b1 = b0 + static_cast<size_t>(line->length);
        // The range takes in the paragraph break that ends the line.
        const std::string& s = text.string();
        if (b1 < s.size() && (s[b1] == '\n' || s[b1] == '\r')) {
            ++b1;
            if (s[b1 - 1] == '\r' && b1 < s.size() && s[b1] == '\n') ++b1;
        }
        size_t i0 = text.indexOfByteOffset(b0), i1 = text.indexOfByteOffset(b1);
        info.range = {i0, i1 - i0};
        info.frame = CGRect(logical.x / kPango, logical.y / kPango, logical.width / kPango,
                            logical.height / kPango);
        info.baseline = pango_layout_iter_get_baseline(it) / kPango;
        PangoRectangle lineLogical;
        pango_layout_line_get_extents(line, nullptr, &lineLogical);
        width = std::max(width, lineLogical.width / kPango);
        bottom = info.frame.maxY();
        m.lines.push_back(info);
        ++index;
    } while (pango_layout_iter_next_line(it));
    pango_layout_iter_free(it);
    m.size = {width, bottom};
    return impl;
}

}  // namespace

TextLayout::~TextLayout() = default;
TextLayout::TextLayout(TextLayout&&) noexcept = default;
TextLayout& TextLayout::operator=(TextLayout&&) noexcept = default;

CGSize TextLayout::size() const {
    return impl_->size;
}
int TextLayout::lineCount() const {
    return impl_->lineCount;
}
bool TextLayout::isTruncated() const {
    return impl_->truncated;
}
std::vector<TextLineInfo> TextLayout::lines() const {
    return impl_->lines;
}
CGFloat TextLayout::firstBaseline() const {
    if (!impl_->lines.empty()) return impl_->lines.front().baseline;
    return impl_->font.ascender();
}

void TextLayout::draw(CGContext& ctx, CGPoint origin) const {
    const Impl& m = *impl_;
    if (m.lines.empty()) return;
    const TextAttributes* stroke = strokeAttributes(m.text);
    ctx.paintCairo([&](cairo_t* cr, CGFloat alpha) {
        std::lock_guard lock(gfx::textLock());
        if (alpha < 1) cairo_push_group(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        PangoLayoutIter* it = pango_layout_get_iter(m.layout);
        int index = 0;
        do {
            if (index >= m.lineCount) break;
            PangoLayoutLine* line = pango_layout_iter_get_line_readonly(it);
            PangoRectangle logical;
            pango_layout_iter_get_line_extents(it, nullptr, &logical);
            double x = origin.x + logical.x / kPango;
            double y = origin.y + pango_layout_iter_get_baseline(it) / kPango;
            bool fill = !stroke || *stroke->strokeWidth < 0;
            if (fill) {
                cairo_move_to(cr, x, y);
                pango_cairo_show_layout_line(cr, line);
            }
            if (stroke) {
                cairo_new_path(cr);
                cairo_move_to(cr, x, y);
                pango_cairo_layout_line_path(cr, line);
                UIColor sc = stroke->strokeColor.value_or(
                    stroke->foregroundColor.value_or(UIColor::blackColor()));
                gfx::setSource(cr, sc);
                CGFloat size = stroke->font ? stroke->font->pointSize() : m.font.pointSize();
                cairo_set_line_width(cr, std::fabs(*stroke->strokeWidth) / 100.0 * size);
                cairo_stroke(cr);
                cairo_set_source_rgb(cr, 0, 0, 0);
            }
            ++index;
        } while (pango_layout_iter_next_line(it));
        pango_layout_iter_free(it);
        if (alpha < 1) {
            cairo_pop_group_to_source(cr);
            cairo_paint_with_alpha(cr, alpha);
        }
    });
}

CGRect TextLayout::caretRectForIndex(size_t index) const {
    std::lock_guard lock(gfx::textLock());
    const Impl& m = *impl_;
    index = std::min(index, m.text.length());
    PangoRectangle strong;
    int byte = static_cast<int>(m.text.byteOffsetOfIndex(index));
    pango_layout_get_cursor_pos(m.layout, byte, &strong, nullptr);
    CGFloat h = strong.height / kPango;
    if (h <= 0) h = m.font.lineHeight();
    return CGRect(strong.x / kPango, strong.y / kPango, 0, h);
}

size_t TextLayout::indexAtPoint(CGPoint p) const {
    std::lock_guard lock(gfx::textLock());
    const Impl& m = *impl_;
    if (m.text.length() == 0) return 0;
    int byte = 0, trailing = 0;
    CGFloat maxY = m.size.height > 0 ? m.size.height - 0.01 : 0;
    double y = std::clamp(p.y, 0.0, std::max(0.0, maxY));
    pango_layout_xy_to_index(m.layout, static_cast<int>(p.x * kPango), static_cast<int>(y * kPango),
                             &byte, &trailing);
    size_t idx = m.text.indexOfByteOffset(static_cast<size_t>(byte));
    if (trailing > 0) {
        // Past the middle of the character: the caret goes after it.
        const char* s = m.text.string().c_str();
        const char* next = g_utf8_offset_to_pointer(s + byte, trailing);
        idx = m.text.indexOfByteOffset(static_cast<size_t>(next - s));
    }
    return idx;
}

std::vector<CGRect> TextLayout::selectionRectsForRange(NSRange range) const {
    std::vector<CGRect> out;
    const Impl& m = *impl_;
    size_t lo = std::min(range.location, m.text.length());
    size_t hi = std::min(lo + std::min(range.length, m.text.length() - lo), m.text.length());
    if (lo >= hi) return out;
    for (const auto& line : m.lines) {
        size_t a = std::max(lo, line.range.location), b = std::min(hi, line.range.end());
        if (a >= b) continue;
        CGRect ca = caretRectForIndex(a), cb = caretRectForIndex(b);
        CGFloat x0 = ca.origin.x;
        // A selection that runs on past the line reaches its end.
        CGFloat x1 =
            (b == line.range.end() && b < hi)
                ? line.frame.maxX()
                : (std::fabs(cb.origin.y - ca.origin.y) > 0.01 ? line.frame.maxX() : cb.origin.x);
        out.push_back(CGRect(std::min(x0, x1), line.frame.origin.y, std::fabs(x1 - x0),
                             line.frame.size.height));
    }
    return out;
}

// ---------------------------------------------------------------------------
// CTTypesetter and CTLine

struct CTTypesetter::Impl {
    NSAttributedString text;
    // Line lengths already found, by (wrap mode, width, line start): one layout of a
    // paragraph answers for every line of it.
    std::map<std::tuple<int, double, size_t>, size_t> breaks;
};

struct CTLine::Impl {
    NSAttributedString text;  // the line's characters only
    PangoLayout* layout = nullptr;
    ~Impl() {
        std::lock_guard lock(gfx::textLock());
        if (layout) g_object_unref(layout);
    }
};

CTTypesetter::CTTypesetter(const NSAttributedString& text) : impl_(std::make_shared<Impl>()) {
    impl_->text = text;
}
CTTypesetter::~CTTypesetter() = default;

const NSAttributedString& CTTypesetter::string() const {
    return impl_->text;
}

namespace {

bool isParagraphBreak(char c) {
    return c == '\n' || c == '\r';
}

size_t suggestBreak(CTTypesetter::Impl& ts, size_t start, CGFloat width, PangoWrapMode wrap) {
    const NSAttributedString& text = ts.text;
    size_t len = text.length();
    if (start >= len) return 0;
    const std::string& s = text.string();
    size_t b0 = text.byteOffsetOfIndex(start);
    // The paragraph ends after its break characters.
    size_t end = b0;
    while (end < s.size() && !isParagraphBreak(s[end])) ++end;
    size_t textEnd = end;
    if (end < s.size()) {
        ++end;
        if (s[end - 1] == '\r' && end < s.size() && s[end] == '\n') ++end;
    }
    size_t i1 = text.indexOfByteOffset(end);
    if (!(width > 0) || textEnd == b0) return i1 - start;
    std::lock_guard lock(gfx::textLock());
    auto key = std::make_tuple(static_cast<int>(wrap), width, start);
    if (auto it = ts.breaks.find(key); it != ts.breaks.end()) return it->second;
    NSAttributedString para =
        text.attributedSubstringFromRange({start, text.indexOfByteOffset(textEnd) - start});
    PangoLayout* l = buildLayout(para, nullptr);
    pango_layout_set_width(l, static_cast<int>(width * kPango));
    pango_layout_set_wrap(l, wrap);
    // Every line of the paragraph goes into the cache; the last takes the break characters.
    int lines = pango_layout_get_line_count(l);
    size_t result = i1 - start;
    for (int i = 0; i < lines; ++i) {
        PangoLayoutLine* line = pango_layout_get_line_readonly(l, i);
        size_t a = para.indexOfByteOffset(static_cast<size_t>(line->start_index));
        size_t b =
            i + 1 < lines
                ? para.indexOfByteOffset(static_cast<size_t>(line->start_index + line->length))
                : i1 - start;
        size_t n = std::max<size_t>(1, b - a);
        ts.breaks[std::make_tuple(static_cast<int>(wrap), width, start + a)] = n;
        if (i == 0) result = n;
    }
    g_object_unref(l);
    return result;
}

// A run's ink and logical boxes relative to its baseline origin; placeholders
// take their box from the shape attribute, glyphs from their font.
void runExtents(PangoGlyphItem* run, PangoRectangle* ink, PangoRectangle* logical) {
    pango_glyph_string_extents(run->glyphs, run->item->analysis.font, ink, logical);
    for (GSList* a = run->item->analysis.extra_attrs; a; a = a->next) {
        auto* attr = static_cast<PangoAttribute*>(a->data);
        if (attr->klass->type == PANGO_ATTR_SHAPE) {
            auto* shape = reinterpret_cast<PangoAttrShape*>(attr);
            int count = run->glyphs->num_glyphs;
            *logical = shape->logical_rect;
            logical->width = shape->logical_rect.width * count;
            *ink = *logical;
            // Glyph widths already carry any letter spacing.
            logical->width = pango_glyph_string_get_width(run->glyphs);
        }
    }
}

}  // namespace

size_t CTTypesetter::suggestLineBreak(size_t start, CGFloat width) const {
    return suggestBreak(*impl_, start, width, PANGO_WRAP_WORD_CHAR);
}

size_t CTTypesetter::suggestClusterBreak(size_t start, CGFloat width) const {
    return suggestBreak(*impl_, start, width, PANGO_WRAP_CHAR);
}

CTLine CTTypesetter::createLine(NSRange range) const {
    std::lock_guard lock(gfx::textLock());
    const NSAttributedString& text = impl_->text;
    size_t lo = std::min(range.location, text.length());
    size_t hi = range.length == 0
                    ? text.length()  // 0 means to the end, as CoreText
                    : std::min(lo + std::min(range.length, text.length() - lo), text.length());
    CTLine line;
    auto li = std::make_shared<CTLine::Impl>();
    li->text = text.attributedSubstringFromRange({lo, hi - lo});
    line.range_ = {lo, li->text.length()};
    // Paragraph breaks at the end belong to the line but draw nothing.
    const std::string& s = li->text.string();
    size_t bytes = s.size();
    while (bytes > 0 && isParagraphBreak(s[bytes - 1])) --bytes;
    li->layout = buildLayout(li->text, nullptr, bytes);
    pango_layout_set_single_paragraph_mode(li->layout, TRUE);
    PangoLayoutLine* pl = pango_layout_get_line_readonly(li->layout, 0);
    if (pl) {
        PangoRectangle logical;
        pango_layout_line_get_extents(pl, nullptr, &logical);
        line.width_ = logical.width / kPango;
        double x = 0;
        for (GSList* r = pl->runs; r; r = r->next) {
            auto* run = static_cast<PangoGlyphItem*>(r->data);
            PangoRectangle ink, lg;
            runExtents(run, &ink, &lg);
            size_t rb0 = static_cast<size_t>(run->item->offset);
            size_t rb1 = rb0 + static_cast<size_t>(run->item->length);
            size_t ri0 = li->text.indexOfByteOffset(rb0), ri1 = li->text.indexOfByteOffset(rb1);
            double w = lg.width / kPango;
            double asc = -lg.y / kPango, desc = (lg.y + lg.height) / kPango;
            CGRect inkRect(x + ink.x / kPango, -(ink.y + ink.height) / kPango, ink.width / kPango,
                           ink.height / kPango);
            // Attribute runs that pango kept together (custom attributes only) split here,
            // by the caret positions of the boundary.
            size_t a = ri0;
            while (a < ri1) {
                NSRange eff;
                const TextAttributes& attrs = li->text.attributesAtIndex(a, &eff);
                size_t b = std::min(ri1, eff.location == NSRange::NotFound ? ri1 : eff.end());
                if (b <= a) b = ri1;
                CTRun cr;
                cr.range = {lo + a, b - a};
                cr.attributes = &attrs;
                cr.ascent = asc;
                cr.descent = desc;
                if (a == ri0 && b == ri1) {
                    cr.offset = x;
                    cr.width = w;
                    cr.imageBounds = inkRect;
                } else {
                    int xa, xb;
                    pango_layout_line_index_to_x(
                        pl, static_cast<int>(li->text.byteOffsetOfIndex(a)), FALSE, &xa);
                    pango_layout_line_index_to_x(
                        pl, static_cast<int>(li->text.byteOffsetOfIndex(b)), FALSE, &xb);
                    if (b == ri1) xb = static_cast<int>((x + w) * kPango);
                    cr.offset = xa / kPango;
                    cr.width = (xb - xa) / kPango;
                    cr.imageBounds =
                        CGRect(cr.offset, inkRect.origin.y, cr.width, inkRect.size.height);
                }
                line.ascent_ = std::max(line.ascent_, cr.ascent);
                line.descent_ = std::max(line.descent_, cr.descent);
                line.runs_.push_back(cr);
                a = b;
            }
            x += w;
        }
    }
    line.impl_ = li;
    return line;
}

CGFloat CTLine::typographicBounds(CGFloat* ascent, CGFloat* descent, CGFloat* leading) const {
    if (ascent) *ascent = ascent_;
    if (descent) *descent = descent_;
    if (leading) *leading = 0;
    return width_;
}

CGFloat CTLine::offsetForStringIndex(size_t index) const {
    if (!impl_ || index <= range_.location) return 0;
    std::lock_guard lock(gfx::textLock());
    size_t local = std::min(index - range_.location, impl_->text.length());
    PangoLayoutLine* pl = pango_layout_get_line_readonly(impl_->layout, 0);
    if (!pl) return 0;
    size_t byte = impl_->text.byteOffsetOfIndex(local);
    if (byte >= static_cast<size_t>(pl->length)) return width_;
    int x = 0;
    pango_layout_line_index_to_x(pl, static_cast<int>(byte), FALSE, &x);
    return x / kPango;
}

size_t CTLine::stringIndexForPosition(CGFloat x) const {
    if (!impl_) return range_.location;
    std::lock_guard lock(gfx::textLock());
    PangoLayoutLine* pl = pango_layout_get_line_readonly(impl_->layout, 0);
    if (!pl || x <= 0) return range_.location;
    int byte = 0, trailing = 0;
    if (!pango_layout_line_x_to_index(pl, static_cast<int>(x * kPango), &byte, &trailing))
        return range_.location + impl_->text.length();
    const char* s = impl_->text.string().c_str();
    const char* p = g_utf8_offset_to_pointer(s + byte, trailing);
    return range_.location + impl_->text.indexOfByteOffset(static_cast<size_t>(p - s));
}

CGFloat CTLine::penOffsetForFlush(CGFloat flush, CGFloat flushWidth) const {
    flush = std::clamp(flush, 0.0, 1.0);
    // Trailing white space does not count, as CoreText flushes.
    CGFloat w = width_;
    if (impl_) {
        const std::string& s = impl_->text.string();
        size_t end = s.size();
        while (end > 0 && (s[end - 1] == ' ' || s[end - 1] == '\t' || isParagraphBreak(s[end - 1])))
            --end;
        if (end < s.size())
            w = offsetForStringIndex(range_.location + impl_->text.indexOfByteOffset(end));
    }
    return std::max(0.0, (flushWidth - w) * flush);
}

void CTLine::draw(CGContext& ctx, CGPoint p) const {
    if (!impl_) return;
    auto li = impl_;
    ctx.paintCairo([&](cairo_t* cr, CGFloat alpha) {
        std::lock_guard lock(gfx::textLock());
        PangoLayoutLine* pl = pango_layout_get_line_readonly(li->layout, 0);
        if (!pl) return;
        if (alpha < 1) cairo_push_group(cr);
        // The user space is y up here: glyphs are flipped back at the baseline.
        cairo_save(cr);
        cairo_translate(cr, p.x, p.y);
        cairo_scale(cr, 1, -1);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_move_to(cr, 0, 0);
        pango_cairo_show_layout_line(cr, pl);
        cairo_restore(cr);
        if (alpha < 1) {
            cairo_pop_group_to_source(cr);
            cairo_paint_with_alpha(cr, alpha);
        }
    });
}

}  // namespace pf
