// Plugs the library picker's records into the image browser below it: a list of picked copies
// opens full screen like any other list of pictures.
#pragma once

namespace TDXLibraryHooks {
// Sets the image browser's picked-copy reader. Call once at start-up.
void install();
}  // namespace TDXLibraryHooks
