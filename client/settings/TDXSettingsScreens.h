// Registers the settings screens by class name, so the side panel and the me tab open them.
#pragma once

namespace TDXSettingsScreens {
void registerScreens();
}
