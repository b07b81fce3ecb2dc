#include "client/contacts/qr/QRCodeGenerator.h"

#include <cstdint>

#include "platform/graphics/context.h"
#include "platform/graphics/image.h"
#include "platform/media/qr/QRSymbol.h"

namespace QRCodeGenerator {

namespace {
constexpr int kMinVersion = 8;
}

std::shared_ptr<pf::UIImage> qrImageForString(std::string_view text,
                                              std::optional<pf::UIColor> color, double side) {
    if (text.empty()) return nullptr;
    auto symbol = pf::QRSymbol::encodeString(text, kMinVersion, pf::QRErrorLevel::H, true);
    if (!symbol) return nullptr;
    const auto pixels = static_cast<uint32_t>(side > 0 ? side : 0);
    if (pixels == 0) return nullptr;
    pf::UIGraphicsImageContext ctx(pf::CGSize{double(pixels), double(pixels)}, false, 1.0);
    drawQRCode(*symbol, color, ctx.context(), pixels);
    return ctx.image();
}

void drawQRCode(const pf::QRSymbol& symbol, std::optional<pf::UIColor> color,
                pf::CGContext& context, double size) {
    if (symbol.width <= 0) return;
    context.setFillColor(color ? *color : kDefaultColor);
    const double module = size / symbol.width;
    context.beginPath();
    for (int y = 0; y < symbol.width; ++y)
        for (int x = 0; x < symbol.width; ++x)
            if (symbol.isDark(x, y))
                context.addRect(
                    pf::CGRect{pf::CGPoint{x * module, y * module}, pf::CGSize{module, module}});
    context.fillPath();
}

std::shared_ptr<pf::UIImage> qrImageForString(std::string_view text,
                                              std::optional<pf::UIColor> color, double side,
                                              const std::shared_ptr<pf::UIImage>& backImage) {
    if (!backImage) return nullptr;
    const pf::CGSize bg = backImage->size();
    pf::UIGraphicsImageContext ctx(bg, false, 0);
    backImage->drawInRect(ctx.context(), pf::CGRect{pf::CGPoint{0, 0}, bg});
    if (auto qr = qrImageForString(text, color, side * 2))
        qr->drawInRect(ctx.context(), pf::CGRect{pf::CGPoint{bg.width - side, bg.height - side},
                                                 pf::CGSize{side, side}});
    return ctx.image();
}

std::shared_ptr<pf::UIImage> qrImageForString(std::string_view text,
                                              std::optional<pf::UIColor> color, double outer,
                                              double qrLength,
                                              std::optional<pf::UIColor> backColor) {
    pf::UIGraphicsImageContext ctx(pf::CGSize{outer, outer}, false, 0);
    ctx.context().setFillColor(backColor ? *backColor : pf::UIColor::whiteColor());
    ctx.context().fillRect(pf::CGRect{pf::CGPoint{0, 0}, pf::CGSize{outer, outer}});
    if (auto qr = qrImageForString(text, color, qrLength)) {
        const double at = (outer - qrLength) / 2;
        qr->drawInRect(ctx.context(),
                       pf::CGRect{pf::CGPoint{at, at}, pf::CGSize{qrLength, qrLength}});
    }
    return ctx.image();
}

}  // namespace QRCodeGenerator
