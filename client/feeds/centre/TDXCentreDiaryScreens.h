// Registers the personal centre's diary, hot-spots and ranking screens with the screen
// registry, so the message tab, the dashboard and the rankings open them by class name.
#pragma once

namespace TDXCentreDiaryScreens {
void registerScreens();
}
