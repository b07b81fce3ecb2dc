// Hands the theme's text defaults and the foundation's services (placemark cache, edition
// switches, running mode, entity names and position names) to the display texts. The shell
// calls it once at start.
#pragma once

namespace TDXFoundationSetup {
void applyThemeToDisplayTexts();
void installDisplayTextSources();
}  // namespace TDXFoundationSetup
