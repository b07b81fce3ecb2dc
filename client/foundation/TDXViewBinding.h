// Attributed strings of plain and display texts, and views bound to display texts: a label
// or image view given a display text shows it at once and refreshes itself when that same
// text's pull completes; images can be set from a background decode.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>

#include "platform/graphics/attributed_string.h"
#include "platform/graphics/color.h"
#include "platform/graphics/font.h"

class TDXDataText;
namespace pf {
class UIView;
class UILabel;
class UIImageView;
class UIImage;
}  // namespace pf

pf::UIColor colorFromTDXColor(uint32_t argb);
pf::UIFont fontFromSpec(const struct TDXFontSpec& spec);
// The reverse conversions, for records that keep theme colours and fonts as plain values.
uint32_t tdxColorFromColor(const pf::UIColor& color);
struct TDXFontSpec specFromFont(const pf::UIFont& font);

std::shared_ptr<pf::NSAttributedString> attributedStringWithText(
    const std::optional<std::string>& text, const std::optional<pf::UIColor>& color,
    const std::optional<pf::UIFont>& font);
// Nil for a missing text or one without parts.
std::shared_ptr<pf::NSAttributedString> attributedStringWithDataText(
    const std::shared_ptr<TDXDataText>& text);
// The icon a display text shows: its icon bytes, else its kind's default picture.
std::shared_ptr<pf::UIImage> imageIconOf(const std::shared_ptr<TDXDataText>& text);

// Attached properties of every view.
std::shared_ptr<void> aData(const pf::UIView& view);
void setAData(pf::UIView& view, std::shared_ptr<void> data);
std::shared_ptr<TDXDataText> dataText(const pf::UIView& view);
void setDataText(pf::UIView& view, std::shared_ptr<TDXDataText> text);  // stores only
std::shared_ptr<TDXDataText> imageDataText(const pf::UIView& view);
void setImageDataText(pf::UIView& view, std::shared_ptr<TDXDataText> text);  // stores only

// Labels and image views show what they are given.
void setDataText(pf::UILabel& label, std::shared_ptr<TDXDataText> text);
void setImageDataText(pf::UIImageView& view, std::shared_ptr<TDXDataText> text);
void setImageAsyncWithName(pf::UIImageView& view, const std::string& name, int8_t type = 2);
void setImageAsyncWithFileNameOutBundle(pf::UIImageView& view, const std::string& path,
                                        int8_t type = 2);
void setImageAsyncWithData(pf::UIImageView& view, std::shared_ptr<const std::string> data);
void verticalUpAlignmentWithText(pf::UILabel& label, const std::string& text, double maxHeight);

void removeAllSubView(pf::UIView& view);
void removeSubViewWithTag(pf::UIView& view, int64_t tag);
template <class T>
void removeSubViewWithClass(pf::UIView& view);

#include "platform/ui/UIView.h"

template <class T>
void removeSubViewWithClass(pf::UIView& view) {
    auto subs = view.subviews();
    for (auto& s : subs)
        if (dynamic_cast<T*>(s.get())) s->removeFromSuperview();
}
