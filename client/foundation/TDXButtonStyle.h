// Buttons styled the app's way: titles, images and backgrounds from display texts, the colour
// style with its darker pressed picture, border and radius, and icon-font glyphs in titles.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/graphics/color.h"

class TDXDataText;
namespace pf {
class UIButton;
class UIImage;
}  // namespace pf

void setDataText(pf::UIButton& button, std::shared_ptr<TDXDataText> text);
void setImageDataText(pf::UIButton& button, std::shared_ptr<TDXDataText> text);
std::shared_ptr<TDXDataText> backgroundImageDataText(const pf::UIButton& button);
void setBackgroundImageDataText(pf::UIButton& button, std::shared_ptr<TDXDataText> text);

void customStyleWithColor(pf::UIButton& button, const pf::UIColor& color, double cornerRadius,
                          double borderWidth = 0,
                          const std::optional<pf::UIColor>& borderColor = std::nullopt);
void customStyle(pf::UIButton& button, const std::string& hex, double cornerRadius,
                 double borderWidth = 0,
                 const std::optional<std::string>& borderHex = std::nullopt);
void customStyle(pf::UIButton& button, int red, int green, int blue, double alpha,
                 double cornerRadius);
std::shared_ptr<pf::UIImage> buttonImageFromColor(const pf::UIButton& button,
                                                  const pf::UIColor& color);
// The FontAwesome glyph of an icon number before or after the title.
void addAwesomeIcon(pf::UIButton& button, int32_t icon, bool beforeTitle);
// Image and title insets for the layout style (0 image left, 1 right, 2 above, 3 below the
// title; other values reset both). Reads the current frames, so lay the button out first.
void layoutButtonWithEdgeInsetsStyle(pf::UIButton& button, unsigned style, double space);
