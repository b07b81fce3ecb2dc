// Measuring and drawing a plain display text: analysis into runs, one attributed string, lines
// broken with the typesetter, and the rectangles of touchable runs. Measuring stores its results
// in the text so a text measured for a row height is not measured again when the row draws it;
// drawing reuses the measured line breaks for the same width.
#pragma once

#include <optional>
#include <vector>

#include "client/core/TDXDataText.h"
#include "client/core/TDXRichText.h"
#include "platform/graphics/geometry.h"

class TDXAttLabel;
namespace pf {
class CGContext;
}

// What a view lays over its text when drawing; unset values fall back to the text and theme.
struct TDXRichTextStyle {
    std::optional<pf::UIFont> font;
    std::optional<pf::UIColor> textColor;
    std::optional<pf::UIColor> htmlColor;
    std::optional<pf::UIColor> numberColor;
    std::optional<pf::UIColor> urlColor;
    double widthSupport = 0;
    double heightSupport = 0;
    int64_t textAlignment = 0;
    int64_t numberOfline = -1;  // below 0: the text's own limit
    double deltaPlay = 0;       // horizontal shift of a scrolling one-line text
    bool isDrawAsyc = false;
};

namespace TDXRichTextLayout {

pf::UIFont fontOf(const std::optional<TDXFontSpec>& spec);

// Analyses and lays out the text for a width and stores the attributed string, the runs, the
// used size and the line count in it.
void sizeOfTDXDataText(TDXDataText& text, double widthSupport);
// Builds the label of a text with embedded views for a width and stores it and its size in the
// text; a text analysed once keeps its runs for later builds.
std::shared_ptr<TDXAttLabel> getAttLabel(TDXDataText& text, double widthSupport);
// Measures a one-style string without a line limit.
pf::CGSize sizeOfText(const std::string& text, const TDXFontSpec& font, double width);
// Platform alignment (0 left, 1 centre, 2 right) to the typesetter's (0 left, 2 centre, 1 right).
int getCTAlignment(int64_t alignment);

// Draws a measured text into a view's bounds and records where its touchable runs went.
// Returns the frame the text was laid into.
pf::CGRect drawText(TDXDataText& text, pf::CGContext& ctx, const TDXRichTextStyle& style,
                    const pf::CGRect& bounds);
// The touchable runs drawn under a point of the view (all of them, in drawing order).
std::vector<TDXRun> runsAtPoint(const TDXDataText& text, pf::CGPoint p);

}  // namespace TDXRichTextLayout
