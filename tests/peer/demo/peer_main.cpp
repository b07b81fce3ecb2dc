// tidemar_peer: the loopback test peer with its account side, seeded with one account, serving
// until interrupted. With --conf it writes the engine settings that point an app root at it.
// It stands in for the service on a machine that cannot reach it; it is not the service.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/cate/account/account_server.h"
#include "engine/main/engine_config.h"
#include "tests/peer/peer_account.h"
#include "tests/peer/test_peer.h"

namespace {

volatile std::sig_atomic_t gStop = 0;
void onSignal(int) {
    gStop = 1;
}

struct Options {
    uint16_t port = 0;
    std::string conf;
    std::string account = "velto2026";
    std::string password = "tide2026";
};

void usage() {
    std::fprintf(
        stderr,
        "usage: tidemar_peer [--port N] [--conf ENGINE_CONF] [--account NAME] [--password TEXT]\n"
        "  --port      UDP and TCP port on 127.0.0.1 (default: any free port)\n"
        "  --conf      engine settings file to write for the app (read first when it exists)\n");
}

bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (i + 1 >= argc) return false;
        std::string v = argv[++i];
        if (a == "--port") {
            char* end = nullptr;
            long p = std::strtol(v.c_str(), &end, 10);
            if (!end || *end || p < 0 || p > 65535) return false;
            o.port = static_cast<uint16_t>(p);
        } else if (a == "--conf") {
            o.conf = v;
        } else if (a == "--account") {
            o.account = v;
        } else if (a == "--password") {
            o.password = v;
        } else {
            return false;
        }
    }
    return !o.account.empty() && !o.password.empty();
}

// Keeps what the file already says (keys, other settings) and points the endpoints at the peer.
bool writeConf(const std::string& path, uint16_t port) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    std::string kept;
    if (std::ifstream in(path); in) {
        for (std::string line; std::getline(in, line);) {
            auto key = line.substr(0, line.find('='));
            key.erase(key.find_last_not_of(" \t") + 1);
            if (key == "register_host" || key == "register_port" || key == "net_check_host")
                continue;
            kept += line + "\n";
        }
    }
    std::ofstream out(path, std::ios::trunc);
    out << kept << "register_host = 127.0.0.1\nregister_port = " << port
        << "\nnet_check_host = 127.0.0.1\n";
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) {
        usage();
        return 2;
    }
    // The peer derives the shared secrets from the same settings the app reads.
    Engine_Config_Reset();
    Engine_Config().logConsole = false;
    if (!o.conf.empty() && std::filesystem::exists(o.conf))
        Engine_Config_Load(std::filesystem::absolute(o.conf));
    CPeerAccount::Secrets secrets;
    if (!Account_PreLogin_Key(secrets.preKey.data())) {
        std::fprintf(stderr, "tidemar_peer: the account key settings are malformed\n");
        return 1;
    }
    Account_Check_Block(secrets.checkBlock.data());

    CTestPeer peer;
    if (!peer.Start(o.port, o.port)) {
        std::fprintf(stderr, "tidemar_peer: cannot listen on 127.0.0.1:%u\n", o.port);
        return 1;
    }
    constexpr uint32_t kServer = (5u << 7) | 1u;
    CPeerAccount accounts(peer, secrets, kServer);
    accounts.Add_Account(o.account, o.password);
    if (!o.conf.empty() && !writeConf(o.conf, peer.UdpPort())) {
        std::fprintf(stderr, "tidemar_peer: cannot write %s\n", o.conf.c_str());
        return 1;
    }

    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    std::printf(
        "tidemar_peer: a local stand-in for the service on 127.0.0.1:%u (UDP and TCP)\n"
        "tidemar_peer: log in with account \"%s\" and password \"%s\"\n",
        peer.UdpPort(), o.account.c_str(), o.password.c_str());
    std::fflush(stdout);
    while (!gStop) pause();
    peer.Stop();
    return 0;
}
