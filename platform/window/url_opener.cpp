#include "platform/window/url_opener.h"

#include <glib.h>

#include <cstdio>
#include <mutex>

namespace pf {

namespace {

constexpr size_t kMaxLength = 8192;

struct OpenerState {
    std::mutex m;
    std::string program = "xdg-open";
    std::vector<std::string> recorded;
};

OpenerState& state() {
    static OpenerState* s = new OpenerState;  // reached from the main thread until exit
    return *s;
}

}  // namespace

void DesktopURLOpener::setProgram(const std::string& program) {
    std::lock_guard g(state().m);
    state().program = program;
}

std::vector<std::string> DesktopURLOpener::command(const std::string& url) {
    if (url.empty() || url.size() > kMaxLength || url[0] == '-') return {};
    for (unsigned char c : url)
        if (c < 0x20 || c == 0x7f) return {};
    URLKind k = urlKind(url);
    if (k != URLKind::Web && k != URLKind::Mail) return {};
    std::lock_guard g(state().m);
    return {state().program, url};
}

bool DesktopURLOpener::open(const std::string& url) {
    switch (urlKind(url)) {
        case URLKind::Telephone:
        case URLKind::Message:
        case URLKind::Settings: {
            if (url.size() > kMaxLength) return false;
            {
                std::lock_guard g(state().m);
                state().recorded.push_back(url);
            }
            std::fprintf(stderr, "tidemar: the desktop cannot follow %s; it is noted\n",
                         url.c_str());
            return true;
        }
        case URLKind::Web:
        case URLKind::Mail:
            break;
        case URLKind::Unknown:
            return false;
    }
    std::vector<std::string> cmd = command(url);
    if (cmd.empty()) return false;
    std::vector<gchar*> argv;
    for (auto& a : cmd) argv.push_back(const_cast<gchar*>(a.c_str()));
    argv.push_back(nullptr);
    GError* error = nullptr;
    // Without a shell, and reaped by GLib: the child is not waited for.
    auto flags =
        GSpawnFlags(G_SPAWN_SEARCH_PATH | G_SPAWN_STDOUT_TO_DEV_NULL | G_SPAWN_STDERR_TO_DEV_NULL);
    bool ok =
        g_spawn_async(nullptr, argv.data(), nullptr, flags, nullptr, nullptr, nullptr, &error);
    if (!ok) {
        std::fprintf(stderr, "tidemar: cannot start %s: %s\n", cmd[0].c_str(),
                     error ? error->message : "unknown error");
        if (error) g_error_free(error);
    }
    return ok;
}

const std::vector<std::string>& DesktopURLOpener::recorded() {
    return state().recorded;
}

void DesktopURLOpener::clearRecorded() {
    std::lock_guard g(state().m);
    state().recorded.clear();
}

void DesktopURLOpener::install() {
    UIApplication::sharedApplication().setOpenURLHandler(
        [](const std::string& url) { return DesktopURLOpener::open(url); });
}

}  // namespace pf
