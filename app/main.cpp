// The tidemar executable: fixes the app root, installs the engine's modules, starts the
// application object with the app delegate and shows it in a desktop window, or runs it
// headless with --headless (optionally writing the screen to a PNG after a number of seconds).
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "app/app_start.h"
#include "client/core/TDXClientEnv.h"
#include "client/shell/AppDelegate.h"
#include "engine/main/engine_keychain.h"
#include "platform/base/approot.h"
#include "platform/device/secret_store.h"
#include "platform/dispatch/dispatch.h"
#include "platform/net/reachability.h"
#include "platform/web/webkit/WebKitWebEngine.h"
#include "platform/window/application_screen.h"
#include "platform/window/headless.h"

namespace {

struct Options {
    bool headless = false;
    std::string root;
    std::string snapshot;
    double seconds = 0;
};

void usage() {
    std::fprintf(stderr,
                 "usage: tidemar [--root DIR] [--headless [--snapshot FILE.png] [--seconds N]]\n");
}

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--headless")
            o.headless = true;
        else if (a == "--root" && value(o.root))
            continue;
        else if (a == "--snapshot" && value(o.snapshot))
            continue;
        else if (a == "--seconds" && value(v))
            o.seconds = std::atof(v.c_str());
        else
            return false;
    }
    return true;
}

// The desktop's keyring keeps the device key whenever one runs; items are scoped by the
// app root, so two installations never share a key.
void installSecretService() {
    std::string scope = pf::appRoot();
    TDSecretService service;
    service.lookup = [scope](const std::string& name, std::optional<std::string>& out) {
        std::string secret;
        auto found = pf::SecretStore::lookup(scope, name, secret);
        if (found == pf::SecretStore::Lookup::Found) out = std::move(secret);
        return found != pf::SecretStore::Lookup::NoService;
    };
    service.store = [scope](const std::string& name, const std::string& secret) {
        return pf::SecretStore::store(scope, name, "Tidemar " + name, secret);
    };
    TDKeyChainManager::setSecretService(std::move(service));
}

uint8_t networkStatusNow() {
    auto s = pf::currentNetworkStatus();
    if (!s.reachable) return 0;
    return s.type == pf::NetworkType::Cellular ? 2 : 1;
}

void stopOnSignal(int) {
    pf::RunLoop::main().stop();
}

}  // namespace

int main(int argc, char** argv) {
    // Console lines go out whole as they are written, also into a file or a pipe, so that an
    // interrupted run keeps them.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    Options o;
    if (!parse(argc, argv, o)) {
        usage();
        return 2;
    }
    pf::setAppRoot(pf::resolveAppRoot(o.root));
    if (!pf::makeAppFolders()) {
        std::fprintf(stderr, "tidemar: cannot create the app folders under %s\n",
                     pf::appRoot().c_str());
        return 1;
    }
    pf::UIScreen::selectProfileFromEnvironment();
    installSecretService();
    TDXAppStart::install();

    // Engine calls the client hands off go through one queue, so the exit can wait for the
    // shutdown to finish before the process tears down what the engine's threads still use.
    auto engineCalls = pf::makeSerialQueue("engine-calls");
    TDXClientEnv::setGlobalQueue(
        [engineCalls](std::function<void()> work) { engineCalls->async(std::move(work)); });
    auto waitForEngine = [engineCalls] { engineCalls->sync([] {}); };

    if (!o.headless) pf::installWebKitEngine();

    auto delegate = std::make_shared<AppDelegate>();
    delegate->reachabilityStatus = networkStatusNow;
    delegate->reachabilityInterval = 5.0;
    auto& app = pf::UIApplication::sharedApplication();
    app.setDelegate(delegate);

    if (!o.headless) {
        int rc = pf::runDesktopApplication("Tidemar");
        waitForEngine();
        return rc;
    }

    pf::RunLoop::main().bindToCurrentThread();
    std::signal(SIGINT, stopOnSignal);
    std::signal(SIGTERM, stopOnSignal);
    app.launch();
    app.becomeActive();
    if (o.seconds > 0) {
        pf::mainQueue()->after(pf::fromSeconds(o.seconds), [&o] {
            if (!o.snapshot.empty()) {
                pf::ApplicationScreen screen;
                bool ok = pf::renderScreenToPNG(screen, o.snapshot);
                std::fprintf(stderr,
                             ok ? "tidemar: screen written to %s\n" : "tidemar: cannot write %s\n",
                             o.snapshot.c_str());
            }
            pf::RunLoop::main().stop();
        });
    }
    pf::RunLoop::main().run();
    app.terminate();
    waitForEngine();
    return 0;
}
