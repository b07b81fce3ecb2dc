// Attributed strings: UTF-8 text whose attribute ranges count UTF-16 units, as
// the platform counts characters. Attributes cover font, colours, underline,
// strike-through, kerning, stroke, paragraph settings, inline placeholders of a
// given size (run delegates) and custom run attributes by name.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/utf16.h"  // utf16Length and friends
#include "platform/graphics/color.h"
#include "platform/graphics/font.h"
#include "platform/graphics/geometry.h"

namespace pf {

enum class NSTextAlignment { Left, Center, Right, Justified, Natural };
enum class NSLineBreakMode {
    ByWordWrapping,
    ByCharWrapping,
    ByClipping,
    ByTruncatingHead,
    ByTruncatingTail,
    ByTruncatingMiddle,
};
enum NSUnderlineStyle : int {
    NSUnderlineStyleNone = 0,
    NSUnderlineStyleSingle = 1,
    NSUnderlineStyleThick = 2,
    NSUnderlineStyleDouble = 9
};

struct NSParagraphStyle {
    NSTextAlignment alignment = NSTextAlignment::Left;
    NSLineBreakMode lineBreakMode = NSLineBreakMode::ByWordWrapping;
    CGFloat lineSpacing = 0;  // extra space between lines
    bool operator==(const NSParagraphStyle&) const = default;
};

// A box that stands in for characters (a picture inside text): width, and the
// height above (ascent) and below (descent, negative) the baseline.
struct TextPlaceholder {
    CGFloat width = 0, ascent = 0, descent = 0;
    bool operator==(const TextPlaceholder&) const = default;
};

// Unset fields are not applied; merging takes the set fields of the patch.
struct TextAttributes {
    std::optional<UIFont> font;
    std::optional<UIColor> foregroundColor;
    std::optional<UIColor> backgroundColor;
    std::optional<int> underlineStyle;  // NSUnderlineStyle
    std::optional<UIColor> underlineColor;
    std::optional<int> strikethroughStyle;
    std::optional<CGFloat> kern;  // extra space after each character, points
    // Outline: positive width strokes only, negative strokes and fills (percent of
    // the font size, as on the platform).
    std::optional<CGFloat> strokeWidth;
    std::optional<UIColor> strokeColor;
    std::optional<CGFloat> baselineOffset;
    std::optional<NSParagraphStyle> paragraphStyle;
    std::optional<TextPlaceholder> placeholder;
    // Objects a client attaches to a run (a tappable element, say), by name; they
    // compare by identity.
    std::map<std::string, std::shared_ptr<void>> custom;

    template <class T>
    std::shared_ptr<T> customAttribute(const std::string& name) const {
        auto it = custom.find(name);
        return it == custom.end() ? nullptr : std::static_pointer_cast<T>(it->second);
    }
    void merge(const TextAttributes& patch);
    bool operator==(const TextAttributes& o) const;
};

class NSAttributedString {
public:
    NSAttributedString() = default;
    explicit NSAttributedString(std::string text, TextAttributes attributes = {});

    const std::string& string() const { return text_; }
    size_t length() const { return length16_; }  // UTF-16 units

    // The attributes at a UTF-16 index and the range over which they hold.
    // An index at or past the end gives empty attributes and a NotFound range.
    const TextAttributes& attributesAtIndex(size_t index, NSRange* effectiveRange = nullptr) const;
    // Runs of equal attributes covering the whole string, in order.
    void enumerateAttributes(
        const std::function<void(NSRange range, const TextAttributes& attrs)>& fn) const;
    NSAttributedString attributedSubstringFromRange(NSRange range) const;

    // Conversions between UTF-16 indexes and byte offsets in string(); an index inside a
    // surrogate pair snaps to the pair's start. Indexes past the end clamp to the end.
    size_t byteOffsetOfIndex(size_t utf16Index) const;
    size_t indexOfByteOffset(size_t byteOffset) const;

    // Bounding box of the text laid out for `size.width` (<= 0: unlimited); the
    // height is not limited by `size.height`, as with line-fragment layout.
    CGRect boundingRectWithSize(CGSize size) const;

    bool operator==(const NSAttributedString& o) const;

protected:
    struct Run {
        size_t length16;
        TextAttributes attrs;
    };
    void rebuildIndex();
    void normalize();  // merges equal neighbours, drops empty runs

    std::string text_;
    size_t length16_ = 0;
    std::vector<Run> runs_;
    friend class NSMutableAttributedString;
};

class NSMutableAttributedString : public NSAttributedString {
public:
    using NSAttributedString::NSAttributedString;
    NSMutableAttributedString(const NSAttributedString& s) : NSAttributedString(s) {}

    // Ranges are clamped to the string; those entirely outside do nothing.
    void setAttributes(const TextAttributes& attrs, NSRange range);  // replaces
    void addAttributes(const TextAttributes& attrs, NSRange range);  // merges
    void addAttribute(const std::string& customName, std::shared_ptr<void> value, NSRange range);
    void removeAttribute(const std::string& customName, NSRange range);

    // Convenience setters over a range.
    void setFont(const UIFont& font, NSRange range);
    void setForegroundColor(const UIColor& color, NSRange range);
    void setUnderlineStyle(int style, NSRange range);

    // Inserted text takes the attributes of the character before it (or after, at 0).
    void replaceCharactersInRange(NSRange range, std::string_view text);
    void replaceCharactersInRange(NSRange range, const NSAttributedString& text);
    void insertAttributedString(const NSAttributedString& text, size_t index);
    void appendAttributedString(const NSAttributedString& text);
    void deleteCharactersInRange(NSRange range);

private:
    // Splits the runs at the range's edges and gives each run inside it `change(old attributes)`.
    void restyle(NSRange range, const std::function<TextAttributes(const TextAttributes&)>& change);
};

}  // namespace pf
