// Connects the friend feature to the screens that reached it through hooks before it existed:
// the player picker and the recent-chats picker in the screen registry, the icons of the chosen
// players' strip, and the friend entries of the message tab, its cells, notices and
// applications, all served by the friend command class; the scan screens and the address QR
// texts carry.
#pragma once

namespace TDXFriendHooks {
void install();
}  // namespace TDXFriendHooks
