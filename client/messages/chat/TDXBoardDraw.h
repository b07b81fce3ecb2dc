// The pieces the event cards are built from: labels, pictures, separators, texts drawn straight
// into the card, buttons carrying an action code, and rich texts that fetch missing names. Each
// adds itself to the card and returns what it added, so a card reads as a list of its rows.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "client/core/TDXDataText.h"
#include "platform/graphics/attributed_string.h"
#include "platform/graphics/color.h"
#include "platform/graphics/font.h"
#include "platform/graphics/geometry.h"

class TDXBoardBase;
class TDXRichTextView;
namespace pf {
class UIButton;
class UIImage;
class UIImageView;
class UILabel;
class UIView;
}  // namespace pf

namespace TDXBoardDraw {

// printf into a string.
std::string format(const char* f, ...) __attribute__((format(printf, 1, 2)));

std::shared_ptr<pf::UILabel> label(TDXBoardBase& board, const pf::CGRect& frame,
                                   const std::string& text, const pf::UIColor& color,
                                   const pf::UIFont& font,
                                   pf::NSTextAlignment align = pf::NSTextAlignment::Left);
// A picture of the app's resources by name; nothing shows when the app has none.
std::shared_ptr<pf::UIImageView> picture(TDXBoardBase& board, const pf::CGRect& frame,
                                         const std::string& name);
// The size of a named picture, zero when the app has none.
pf::CGSize pictureSize(const std::string& name);
// A line in the theme's separator colour.
void separator(TDXBoardBase& board, const pf::CGRect& frame);
// Text painted on the card itself under its views, with the app's alignment rule (below 100
// centred vertically, 100 and above from the top).
void drawnText(TDXBoardBase& board, const pf::CGRect& frame, const std::string& text,
               const pf::UIColor& color, const pf::UIFont& font, int64_t alignment = 0);
// A custom button with its action code as tag; the caller styles or wires it.
std::shared_ptr<pf::UIButton> button(TDXBoardBase& board, const pf::CGRect& frame,
                                     const std::string& title,
                                     const std::optional<pf::UIColor>& color,
                                     const pf::UIFont& font, int64_t tag);
// A rich text of the card; with `tappable` its names report taps to the card. A text still
// missing names fetches them and then asks the cell to lay the row out again.
std::shared_ptr<TDXRichTextView> richText(TDXBoardBase& board,
                                          const std::shared_ptr<TDXDataText>& text,
                                          const pf::CGRect& frame, bool tappable);
void pullNames(TDXBoardBase& board, const std::shared_ptr<TDXDataText>& text);
// One line of the theme's chat description font.
double lineDesc();
// Lays a text out for a width and returns its height.
double measure(const std::shared_ptr<TDXDataText>& text, double width);

}  // namespace TDXBoardDraw
