#include "platform/graphics/attributed_string.h"

#include <algorithm>

#include "platform/graphics/typesetter.h"

namespace pf {

namespace {

// Decodes one UTF-8 sequence at `i`; returns its byte length, or 0 when malformed.
size_t decodeUtf8(std::string_view s, size_t i, uint32_t* cp) {
    auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = b(i);
    size_t n;
    uint32_t v;
    if (c < 0x80) {
        *cp = c;
        return 1;
    } else if ((c & 0xE0) == 0xC0) {
        n = 2;
        v = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        n = 3;
        v = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        n = 4;
        v = c & 0x07;
    } else {
        return 0;
    }
    if (i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return 0;
        v = (v << 6) | (b(i + k) & 0x3F);
    }
    static constexpr uint32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (v < kMin[n] || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return 0;
    *cp = v;
    return n;
}

// Valid UTF-8 with each malformed byte replaced by U+FFFD (pango needs valid text).
std::string sanitize(std::string text) {
    size_t i = 0;
    while (i < text.size()) {
        uint32_t cp;
        size_t n = decodeUtf8(text, i, &cp);
        if (n == 0 || cp == 0) break;
        i += n;
    }
    if (i == text.size()) return text;
    std::string out;
    out.reserve(text.size() + 8);
    for (i = 0; i < text.size();) {
        uint32_t cp;
        size_t n = decodeUtf8(text, i, &cp);
        if (n == 0 || cp == 0) {
            out += "\xEF\xBF\xBD";
            i += n == 0 ? 1 : n;
        } else {
            out.append(text, i, n);
            i += n;
        }
    }
    return out;
}

// UTF-16 length of text made valid by sanitize().
size_t countUtf16(std::string_view s) {
    size_t units = 0;
    for (size_t i = 0; i < s.size();) {
        uint32_t cp;
        size_t n = decodeUtf8(s, i, &cp);
        if (n == 0) {
            ++units;
            ++i;
        } else {
            units += cp >= 0x10000 ? 2 : 1;
            i += n;
        }
    }
    return units;
}

}  // namespace

void TextAttributes::merge(const TextAttributes& p) {
    if (p.font) font = p.font;
    if (p.foregroundColor) foregroundColor = p.foregroundColor;
    if (p.backgroundColor) backgroundColor = p.backgroundColor;
    if (p.underlineStyle) underlineStyle = p.underlineStyle;
    if (p.underlineColor) underlineColor = p.underlineColor;
    if (p.strikethroughStyle) strikethroughStyle = p.strikethroughStyle;
    if (p.kern) kern = p.kern;
    if (p.strokeWidth) strokeWidth = p.strokeWidth;
    if (p.strokeColor) strokeColor = p.strokeColor;
    if (p.baselineOffset) baselineOffset = p.baselineOffset;
    if (p.paragraphStyle) paragraphStyle = p.paragraphStyle;
    if (p.placeholder) placeholder = p.placeholder;
    for (const auto& [k, v] : p.custom) custom[k] = v;
}

bool TextAttributes::operator==(const TextAttributes& o) const {
    return font == o.font && foregroundColor == o.foregroundColor &&
           backgroundColor == o.backgroundColor && underlineStyle == o.underlineStyle &&
           underlineColor == o.underlineColor && strikethroughStyle == o.strikethroughStyle &&
           kern == o.kern && strokeWidth == o.strokeWidth && strokeColor == o.strokeColor &&
           baselineOffset == o.baselineOffset && paragraphStyle == o.paragraphStyle &&
           placeholder == o.placeholder && custom == o.custom;
}

NSAttributedString::NSAttributedString(std::string text, TextAttributes attributes)
    : text_(sanitize(std::move(text))) {
    length16_ = countUtf16(text_);
    if (length16_ > 0) runs_.push_back({length16_, std::move(attributes)});
}

const TextAttributes& NSAttributedString::attributesAtIndex(size_t index, NSRange* eff) const {
    static const TextAttributes kEmpty;
    size_t pos = 0;
    for (const auto& r : runs_) {
        if (index < pos + r.length16) {
            if (eff) *eff = {pos, r.length16};
            return r.attrs;
        }
        pos += r.length16;
    }
    if (eff) *eff = {NSRange::NotFound, 0};
    return kEmpty;
}

void NSAttributedString::enumerateAttributes(
    const std::function<void(NSRange, const TextAttributes&)>& fn) const {
    size_t pos = 0;
    for (const auto& r : runs_) {
        fn({pos, r.length16}, r.attrs);
        pos += r.length16;
    }
}

size_t NSAttributedString::byteOffsetOfIndex(size_t index) const {
    if (index >= length16_) return text_.size();
    size_t units = 0;
    for (size_t i = 0; i < text_.size();) {
        uint32_t cp = 0;
        size_t n = decodeUtf8(text_, i, &cp);
        if (n == 0) n = 1;
        size_t w = cp >= 0x10000 ? 2 : 1;
        if (index < units + w) return i;
        units += w;
        i += n;
    }
    return text_.size();
}

size_t NSAttributedString::indexOfByteOffset(size_t offset) const {
    if (offset >= text_.size()) return length16_;
    size_t units = 0;
    for (size_t i = 0; i < text_.size();) {
        uint32_t cp = 0;
        size_t n = decodeUtf8(text_, i, &cp);
        if (n == 0) n = 1;
        if (offset < i + n) return units;
        units += cp >= 0x10000 ? 2 : 1;
        i += n;
    }
    return length16_;
}

NSAttributedString NSAttributedString::attributedSubstringFromRange(NSRange range) const {
    NSAttributedString out;
    size_t lo = std::min(range.location, length16_);
    size_t hi = std::min(lo + std::min(range.length, length16_ - lo), length16_);
    size_t b0 = byteOffsetOfIndex(lo), b1 = byteOffsetOfIndex(hi);
    out.text_ = text_.substr(b0, b1 - b0);
    out.length16_ = countUtf16(out.text_);
    // Snapping to whole characters may have moved the ends.
    lo = indexOfByteOffset(b0);
    hi = lo + out.length16_;
    size_t pos = 0;
    for (const auto& r : runs_) {
        size_t a = std::max(pos, lo), b = std::min(pos + r.length16, hi);
        if (a < b) out.runs_.push_back({b - a, r.attrs});
        pos += r.length16;
    }
    return out;
}

CGRect NSAttributedString::boundingRectWithSize(CGSize size) const {
    TextLayoutOptions o;
    o.width = size.width;
    CGSize s = TextLayout(*this, o).size();
    return CGRect(0, 0, s.width, s.height);
}

bool NSAttributedString::operator==(const NSAttributedString& o) const {
    if (text_ != o.text_ || runs_.size() != o.runs_.size()) return false;
    for (size_t i = 0; i < runs_.size(); ++i) {
        if (runs_[i].length16 != o.runs_[i].length16 || !(runs_[i].attrs == o.runs_[i].attrs))
            return false;
    }
    return true;
}

void NSAttributedString::rebuildIndex() {
    length16_ = countUtf16(text_);
}

void NSAttributedString::normalize() {
    std::vector<Run> out;
    for (auto& r : runs_) {
        if (r.length16 == 0) continue;
        if (!out.empty() && out.back().attrs == r.attrs) {
            out.back().length16 += r.length16;
        } else {
            out.push_back(std::move(r));
        }
    }
    runs_ = std::move(out);
}

namespace {

// Clamps a range to a string of `len` units; nullopt when it lies wholly outside.
std::optional<NSRange> clampRange(NSRange r, size_t len) {
    if (r.location > len) return std::nullopt;
    return NSRange{r.location, std::min(r.length, len - r.location)};
}

}  // namespace

void NSMutableAttributedString::restyle(
    NSRange range, const std::function<TextAttributes(const TextAttributes&)>& change) {
    auto r = clampRange(range, length16_);
    if (!r || r->length == 0) return;
    size_t pos = 0;
    std::vector<Run> out;
    for (auto& run : runs_) {
        size_t a = pos, b = pos + run.length16;
        size_t lo = std::max(a, r->location), hi = std::min(b, r->end());
        if (lo >= hi) {
            out.push_back(run);
        } else {
            if (a < lo) out.push_back({lo - a, run.attrs});
            out.push_back({hi - lo, change(run.attrs)});
            if (hi < b) out.push_back({b - hi, run.attrs});
        }
        pos = b;
    }
    runs_ = std::move(out);
    normalize();
}

void NSMutableAttributedString::setAttributes(const TextAttributes& attrs, NSRange range) {
    restyle(range, [&](const TextAttributes&) { return attrs; });
}

void NSMutableAttributedString::addAttributes(const TextAttributes& attrs, NSRange range) {
    restyle(range, [&](const TextAttributes& old) {
        TextAttributes merged = old;
        merged.merge(attrs);
        return merged;
    });
}

void NSMutableAttributedString::addAttribute(const std::string& name, std::shared_ptr<void> value,
                                             NSRange range) {
    TextAttributes a;
    a.custom[name] = std::move(value);
    addAttributes(a, range);
}

void NSMutableAttributedString::removeAttribute(const std::string& name, NSRange range) {
    restyle(range, [&](const TextAttributes& old) {
        TextAttributes changed = old;
        changed.custom.erase(name);
        return changed;
    });
}

void NSMutableAttributedString::setFont(const UIFont& font, NSRange range) {
    TextAttributes a;
    a.font = font;
    addAttributes(a, range);
}

void NSMutableAttributedString::setForegroundColor(const UIColor& color, NSRange range) {
    TextAttributes a;
    a.foregroundColor = color;
    addAttributes(a, range);
}

void NSMutableAttributedString::setUnderlineStyle(int style, NSRange range) {
    TextAttributes a;
    a.underlineStyle = style;
    addAttributes(a, range);
}

void NSMutableAttributedString::replaceCharactersInRange(NSRange range, std::string_view text) {
    auto r = clampRange(range, length16_);
    if (!r) return;
    // New characters take the attributes of the first replaced one, else the one before.
    TextAttributes attrs;
    if (r->length > 0) {
        attrs = attributesAtIndex(r->location);
    } else if (r->location > 0) {
        attrs = attributesAtIndex(r->location - 1);
    } else if (length16_ > 0) {
        attrs = attributesAtIndex(0);
    }
    replaceCharactersInRange(*r, NSAttributedString(std::string(text), attrs));
}

void NSMutableAttributedString::replaceCharactersInRange(NSRange range,
                                                         const NSAttributedString& s) {
    auto r = clampRange(range, length16_);
    if (!r) return;
    size_t b0 = byteOffsetOfIndex(r->location), b1 = byteOffsetOfIndex(r->end());
    // Work in whole characters: a range that cuts a surrogate pair takes the pair.
    size_t lo = indexOfByteOffset(b0), hi = b1 >= text_.size() ? length16_ : indexOfByteOffset(b1);
    if (hi < r->end() && b1 < text_.size()) {
        // The end fell inside a pair: extend past it.
        hi = indexOfByteOffset(b1) + 2;
        b1 = byteOffsetOfIndex(hi);
    }
    std::vector<Run> out;
    size_t pos = 0;
    bool inserted = false;
    auto insert = [&] {
        if (inserted) return;
        for (const auto& sr : s.runs_) out.push_back(sr);
        inserted = true;
    };
    for (auto& run : runs_) {
        size_t a = pos, b = pos + run.length16;
        if (b <= lo) {
            out.push_back(run);
        } else if (a >= hi) {
            insert();
            out.push_back(run);
        } else {
            if (a < lo) out.push_back({lo - a, run.attrs});
            insert();
            if (hi < b) out.push_back({b - hi, run.attrs});
        }
        pos = b;
    }
    insert();
    text_ = text_.substr(0, b0) + s.text_ + text_.substr(b1);
    runs_ = std::move(out);
    rebuildIndex();
    normalize();
}

void NSMutableAttributedString::insertAttributedString(const NSAttributedString& s, size_t index) {
    replaceCharactersInRange(NSRange{index, 0}, s);
}

void NSMutableAttributedString::appendAttributedString(const NSAttributedString& s) {
    replaceCharactersInRange(NSRange{length16_, 0}, s);
}

void NSMutableAttributedString::deleteCharactersInRange(NSRange range) {
    replaceCharactersInRange(range, NSAttributedString());
}

}  // namespace pf
