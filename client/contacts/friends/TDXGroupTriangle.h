// The small triangle of a collapsible friend-group header: pointing down while the group is
// open, right while it is closed. The friends list and the contact group screen both show it.
#pragma once

#include <memory>

#include "platform/graphics/image.h"

// A 15 x 15 pt picture at the screen's scale, one #666666 triangle on a clear ground.
std::shared_ptr<pf::UIImage> imageWithGroupStatus(bool open);
