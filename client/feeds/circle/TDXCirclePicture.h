// One picture as a circle item's media: a 138-point JPEG thumbnail named by the MD5 of the
// full picture, and one JPEG variant (the full picture when the user asked for the original,
// else the full-screen one). Shared by the picture editor and the fish-letter composer.
#pragma once

#include "client/media/PhotoListCellModel.h"
#include "client/messages/model/TDXDataMsgCircle.h"

namespace TDXCirclePicture {
// Fills `item`'s media and variant from `photo`; false when the photo holds no picture.
bool fill(TDXDataMsgCircle& item, PhotoListCellModel& photo);
}  // namespace TDXCirclePicture
