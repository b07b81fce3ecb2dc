// Pictures drawn in code: solid colours, gradients, tinted copies, plus and minus tiles,
// rounded and circle cuts, fitting and rotation. Each returns a new picture.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/color.h"
#include "platform/graphics/context.h"
#include "platform/graphics/image.h"

namespace TDXImageDraw {

using Image = std::shared_ptr<pf::UIImage>;

Image imageWithColor(const pf::UIColor& color, const pf::CGRect& frame);
Image imageWithColorString(const std::string& hex, const pf::CGRect& frame);
Image imageFromColors(const std::vector<pf::UIColor>& colors, const std::vector<double>& locations,
                      uint8_t gradientType, pf::CGSize size);
Image imageFromColors(const std::vector<std::string>& hexColors, uint8_t gradientType,
                      pf::CGSize size);
Image imageWithTintColor(const pf::UIImage& img, const pf::UIColor& color);
Image imageWithGradientTintColor(const pf::UIImage& img, const pf::UIColor& color);
Image imageWithTintColor(const pf::UIImage& img, const pf::UIColor& color, pf::CGBlendMode mode);
Image imageWithShape(int shape, pf::CGSize size, const pf::UIColor& bg, const pf::UIColor& sign,
                     double lineWidth, double linePadding, double radius, double edgeWidth,
                     bool isDashed);
Image imageWithShape(int shape, pf::CGSize size, bool isCircle, bool isDashed);
Image imageWithRoundedCornersSize(const pf::UIImage& img, float radius);
// Round (or square-framed) cut within a border; a non-zero shadow offset casts a soft shadow
// under the frame. Diameter 0: the picture's shorter side.
Image cutToCircle(const pf::UIImage& img, bool round, double diameter, const pf::UIColor& border,
                  double borderWidth, pf::CGSize shadowOffset = {0, 0});
// Rounded-rectangle cut inside a margin of 0.15 of the width; size 0: the picture's size.
Image cutToCorner(const pf::UIImage& img, double radius, pf::CGSize size, const pf::UIColor& border,
                  double borderWidth, pf::CGSize shadowOffset = {0, 0});
// The picture with small plus (shape 0) or minus tiles at the located places (bits: 1 top-left,
// 2 top-right, 4 bottom-left, 8 bottom-right, 16 centre); `autoRadius` makes a square picture
// round first.
Image imageAddShape(const pf::UIImage& img, int shape, pf::CGSize tileSize, const pf::UIColor& bg,
                    const pf::UIColor& sign, unsigned location, bool autoRadius);
// The picture reshaped to the container's aspect with the masked corners rounded (1 top-left,
// 2 top-right, 4 bottom-right, 8 bottom-left); radius in container points.
Image getCornerImageFromImage(const Image& img, const pf::CGRect& container, double radius,
                              unsigned cornerMask = 15);
pf::CGSize adaptSizeForImage(const pf::UIImage* img, double tagWidth, double tagHeight);
Image imageRotate(const pf::UIImage& img, double radians);
bool isValidImage(const std::string& data);
// All the app's windows on the main screen as one picture at the screen's scale. Main queue.
Image imageWithScreenShoot();

}  // namespace TDXImageDraw
