#include "platform/base/approot.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>

#include "platform/base/files.h"

namespace pf {

namespace {

std::mutex gMutex;
std::string gRoot;

std::string envValue(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

}  // namespace

std::string resolveAppRoot(std::string_view cliRoot) {
    if (!cliRoot.empty()) return std::string(cliRoot);
    std::string root = envValue("TIDEMAR_ROOT");
    if (!root.empty()) return root;
    // XDG asks that a relative XDG_DATA_HOME be ignored.
    std::string xdg = envValue("XDG_DATA_HOME");
    if (!xdg.empty() && xdg.front() == '/') return pathJoin(xdg, "tidemar");
    std::string home = envValue("HOME");
    if (home.empty()) {
        const passwd* pw = ::getpwuid(::getuid());
        home = pw && pw->pw_dir ? pw->pw_dir : "/tmp";
    }
    return pathJoin(home, ".local/share/tidemar");
}

void setAppRoot(std::string_view root) {
    std::lock_guard<std::mutex> lock(gMutex);
    gRoot = resolveAppRoot(root);
}

std::string appRoot() {
    std::lock_guard<std::mutex> lock(gMutex);
    if (gRoot.empty()) gRoot = resolveAppRoot();
    return gRoot;
}

std::string engineFolder() {
    return pathJoin(appRoot(), "tidemar2.0");
}

std::string clientFolder() {
    return pathJoin(engineFolder(), "TDXUI");
}

bool makeAppFolders() {
    if (!makeDirectories(clientFolder())) return false;
    // Folders an older version made open to others are closed again; what lies below
    // them is then out of others' reach too. The root may be the user's own choice of
    // folder and is left as it is.
    for (const std::string& dir : {engineFolder(), clientFolder()})
        if (::chmod(dir.c_str(), 0700) != 0) return false;
    return true;
}

}  // namespace pf
