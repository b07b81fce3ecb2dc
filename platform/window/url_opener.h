// Opening addresses from the desktop window: web and mail addresses go to the desktop's opener
// program, started with the address as its one argument (never through a shell); telephone,
// message and settings links, which a desktop cannot follow, are written down instead, so the
// person at the desktop (and a test) can see what the app asked for.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/UIWindow.h"

namespace pf {

class DesktopURLOpener {
public:
    // The program run for web and mail addresses; "xdg-open" (looked up on PATH) by default.
    static void setProgram(const std::string& program);
    // The argument list that opens `url`, or empty when the address is refused: an unknown
    // scheme, a control character, a leading dash, or more than 8 KiB.
    static std::vector<std::string> command(const std::string& url);
    // Opens the address as its kind says; false when it is refused or the program cannot start.
    static bool open(const std::string& url);
    // The telephone, message and settings links asked for, oldest first.
    static const std::vector<std::string>& recorded();
    static void clearRecorded();
    // Makes open() the application's handler of openURL.
    static void install();
};

}  // namespace pf
