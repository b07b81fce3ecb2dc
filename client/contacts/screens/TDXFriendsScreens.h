// Installs the friend screens: each by the class name other features open it with, and the
// shared player picker as the member chooser of the friend groups.
#pragma once

namespace TDXFriendsScreens {
void install();
}  // namespace TDXFriendsScreens
