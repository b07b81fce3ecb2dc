// Registers the personal centre's screens by class name, so that the branch list, the message
// tab and the centre itself open them.
#pragma once

namespace TDXCentreScreens {
void registerScreens();
}  // namespace TDXCentreScreens
