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
Image imageFromColors(const std::vector<std::string>& hexColors, uint8_t gradientType, pf::CGSize size);
Image imageWithTintColor(const pf::UIImage& img, const pf::UIColor& color);
Image imageWithGradientTintColor(const pf::UIImage& img, const pf::UIColor& color);
Image imageWithTintColor(const pf::UIImage& img, const pf::UIColor& color, pf::CGBlendMode mode);
Image imageWithShape(int shape, pf::CGSize size, const pf::UIColor& bg, const pf::UIColor& sign, double lineWidth,
                     double linePadding, double radius, double edgeWidth, bool isDashed);
Image imageWithShape(int shape, pf::CGSize size, bool isCircle, bool isDashed);
Image imageWithRoundedCornersSize(const pf::UIImage& img, float radius);
Image cutToCircle(const pf::UIImage& img, bool round, double diameter, const pf::UIColor& border, double borderWidth);
// The picture reshaped to the container's aspect with the masked corners rounded (1 top-left,
// 2 top-right, 4 bottom-right, 8 bottom-left); radius in container points.
Image getCornerImageFromImage(const Image& img, const pf::CGRect& container, double radius, unsigned cornerMask = 15);
pf::CGSize adaptSizeForImage(const pf::UIImage* img, double tagWidth, double tagHeight);
Image imageRotate(const pf::UIImage& img, double radians);
bool isValidImage(const std::string& data);

}  // namespace TDXImageDraw
