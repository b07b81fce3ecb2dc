// Sizes the chat's rows and cards share: the screen, the avatar column and the text line, and
// what kind of conversation a receiver record stands for.
#pragma once

#include <memory>

#include "client/core/TDXData.h"
#include "client/messages/model/TDXDataMsg.h"
#include "platform/graphics/color.h"
#include "platform/graphics/font.h"

namespace TDXChatMetrics {

double screenWidth();
double screenHeight();
// Screens of scale above 2 get slightly larger sizes.
bool isLargeScreen();
// The avatar column: 56, 59 on large screens.
double avatarColumn();
// One line of the theme's text font: 18, 19 on large screens.
double lineText();
// One line of a font of the theme, as the chat measures it.
double lineOf(const pf::UIFont& font);
// A one-to-one chat has a player record as receiver; any other record is a room.
bool isPlayerReceiver(const std::shared_ptr<TDXData>& receiver);
bool isRoomReceiver(const std::shared_ptr<TDXData>& receiver);

// Entries of a message's layout cache; a missing or other-typed entry reads as NO, 0 or unset.
bool cacheBool(const TDXDataMsg& msg, const char* key);
int64_t cacheInt(const TDXDataMsg& msg, const char* key);
double cacheDouble(const TDXDataMsg& msg, const char* key);
std::optional<pf::UIColor> cacheColor(const TDXDataMsg& msg, const char* key);
// The companion message a room event keeps under "msg".
TDXMsg cacheMsg(const TDXDataMsg& msg);

}  // namespace TDXChatMetrics
