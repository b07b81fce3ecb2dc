// Makes the fish-charm screens known by class name, for the screens of other features that
// open them (the contacts, the friends list, the profile page).
#pragma once

namespace TDXCharmScreens {
void registerScreens();
}
