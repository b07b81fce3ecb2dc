// Makes the seal screens known by class name, for the profile page and the other screens
// that open them.
#pragma once

namespace TDXSealScreens {
void registerScreens();
}
