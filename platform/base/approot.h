// Where the app keeps its data: the app root, the engine's folder inside it and
// the client's folder inside that.
#pragma once

#include <string>
#include <string_view>

namespace pf {

// Resolution order: `cliRoot` (from --root DIR) when not empty, else the
// environment's TIDEMAR_ROOT, else $XDG_DATA_HOME/tidemar, else
// $HOME/.local/share/tidemar. Reads the environment; creates nothing.
std::string resolveAppRoot(std::string_view cliRoot = {});

// Fixes the root for the process (the app calls it once at start, tests with a
// fresh temporary folder). Until then appRoot() resolves without a --root.
void setAppRoot(std::string_view root);
std::string appRoot();

std::string engineFolder();  // <root>/tidemar2.0
std::string clientFolder();  // <root>/tidemar2.0/TDXUI

// Creates the root, engine and client folders, mode 0700 (an older engine or client
// folder is set to it).
// True when all exist afterwards.
bool makeAppFolders();

}  // namespace pf
