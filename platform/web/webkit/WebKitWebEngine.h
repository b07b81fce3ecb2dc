// The desktop web engine: a WebKitGTK view placed over the web view's frame in the desktop
// window. Native functions are offered through a script-message handler, only to pages of the
// admitted origin, and each call must carry the page's own secret so frames cannot forge one.
#pragma once

namespace pf {

// New web views get the WebKitGTK engine from now on (needs GTK to be initialised).
void installWebKitEngine();

}  // namespace pf
