// Hands the theme's text defaults and the foundation's services (placemark cache, edition
// switches, running mode, entity names and position names) to the display texts. The shell
// calls it once at start.
#pragma once

namespace TDXFoundationSetup {
void applyThemeToDisplayTexts();
void installDisplayTextSources();
// Gives the command layer what its commands read of the foundation: the edition's issuer code,
// the exception folder, the placemark model, the edition record, the crash of the account's
// settings and the position names. Call after the app root is set.
void installCommandSources();
// Gives the rich text the sticker dictionaries and the drawing of sticker pictures, so that
// codes such as "[微笑]" in a text show as pictures.
void installExpressionSources();
}  // namespace TDXFoundationSetup
