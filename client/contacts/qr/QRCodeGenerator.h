// The app's one QR renderer: a text encoded by libqrencode (version 8 at least, level H, 8-bit,
// case-sensitive) drawn edge to edge in one colour; light modules stay transparent.
#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "platform/graphics/color.h"
#include "platform/graphics/geometry.h"

namespace pf {
class CGContext;
class UIImage;
struct QRSymbol;
}  // namespace pf

namespace QRCodeGenerator {

// The colour of a QR drawn without one.
inline constexpr pf::UIColor kDefaultColor{0, 0.4627, 0.6863, 1};

// side x side pixels; nullptr for an empty text or one that cannot be encoded.
std::shared_ptr<pf::UIImage> qrImageForString(std::string_view text,
                                              std::optional<pf::UIColor> color, double side);
// Fills the dark modules, each (size / width) points square, with no quiet zone.
void drawQRCode(const pf::QRSymbol& symbol, std::optional<pf::UIColor> color,
                pf::CGContext& context, double size);
// The background with the QR drawn into its bottom-right side x side square.
std::shared_ptr<pf::UIImage> qrImageForString(std::string_view text,
                                              std::optional<pf::UIColor> color, double side,
                                              const std::shared_ptr<pf::UIImage>& backImage);
// A white square of `outer` with the QR of `qrLength` centred in it. The background colour is
// taken as given (white when none).
std::shared_ptr<pf::UIImage> qrImageForString(std::string_view text,
                                              std::optional<pf::UIColor> color, double outer,
                                              double qrLength,
                                              std::optional<pf::UIColor> backColor);

}  // namespace QRCodeGenerator
