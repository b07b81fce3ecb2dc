// What the app installs before it launches: the engine's modules, the theme's text defaults,
// the client's sources (display texts, commands, stickers) and the screens that features open
// by name. The executable calls it once; a test calls it to start the app the same way.
#pragma once

namespace TDXAppStart {

// Needs the app root; call before the application object launches.
void install();

}  // namespace TDXAppStart
