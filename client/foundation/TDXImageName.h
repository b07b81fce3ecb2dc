// Pictures by short name: from the main resources with the screen's scale suffix, from the
// edition's folder of the "Issuer" bundle, from the "FullScreen" bundle, and from files outside
// the app; plus the stretchable chat bubbles.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/graphics/image.h"

using TDXImagePtr = std::shared_ptr<pf::UIImage>;

TDXImagePtr imageWithFileName(const std::string& name, int8_t type = 2);
std::optional<std::string> imagePathWithName(const std::string& name, int8_t type);
TDXImagePtr imageWithBundleName(const std::string& bundle, const std::string& name,
                                const std::string& categ, const std::string& ext);
TDXImagePtr imageWithFileNameFullScreen(const std::string& name);
TDXImagePtr imageWithFileNameIssuer(const std::string& name);
TDXImagePtr imageWithFileNameOutBundle(const std::string& path, int8_t type = 2);
TDXImagePtr imageWithFileNameFullScreenOutBundle(const std::string& path);
bool fileExistSuffix(const std::string& nameOrPath);
TDXImagePtr bubbleImageWithStype(int8_t style, int8_t direction, int8_t bubbleType, bool select);
TDXImagePtr makeStretchableWithStype(const pf::UIImage& image, int8_t style, int8_t direction,
                                     int8_t bubbleType);
pf::UIEdgeInsets bubbleCapInsets(int8_t direction, int8_t bubbleType);
std::string bubbleImageName(int8_t direction, int8_t bubbleType, bool select);
TDXImagePtr imageStretchedWithName(const std::string& name, pf::UIEdgeInsets capInsets);
