// tidemar_peer: the loopback test peer with its account side, seeded with one account, and the
// lists a device downloads at its first login, serving until interrupted. With --conf it writes
// the engine settings that point an app root at it. Every line it prints (the account to log in
// with, each SMS code it "sends") goes to its console and, with --log, to that file as well.
// It stands in for the service on a machine that cannot reach it; it is not the service.
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "engine/cate/account/account_server.h"
#include "engine/main/engine_config.h"
#include "tests/peer/peer_account.h"
#include "tests/peer/peer_chain.h"
#include "tests/peer/peer_friend.h"
#include "tests/peer/peer_home.h"
#include "tests/peer/peer_honor.h"
#include "tests/peer/peer_msg.h"
#include "tests/peer/peer_msg_circle.h"
#include "tests/peer/peer_omen.h"
#include "tests/peer/peer_phone.h"
#include "tests/peer/peer_photo.h"
#include "tests/peer/peer_player.h"
#include "tests/peer/peer_public.h"
#include "tests/peer/peer_room.h"
#include "tests/peer/peer_tower.h"
#include "tests/peer/peer_weel.h"
#include "tests/peer/peer_work.h"
#include "tests/peer/test_peer.h"

namespace {

volatile std::sig_atomic_t gStop = 0;
void onSignal(int) {
    gStop = 1;
}

struct Options {
    uint16_t port = 0;
    std::string conf;
    std::string log;
    std::string account = "velto2026";
    std::string password = "tide2026";
    std::string second = "marlo2026";
    std::string walletPassword = "147258";  // of both seeded wallets
};

void usage() {
    std::fprintf(
        stderr,
        "usage: tidemar_peer [--port N] [--conf ENGINE_CONF] [--log FILE] [--account NAME]\n"
        "                    [--second NAME] [--password TEXT]\n"
        "                    [--wallet-password TEXT]\n"
        "  --port      UDP and TCP port on 127.0.0.1 (default: any free port)\n"
        "  --conf      engine settings file to write for the app (read first when it exists)\n"
        "  --log       file that gets every line printed, SMS codes included\n");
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
        } else if (a == "--log") {
            o.log = v;
        } else if (a == "--account") {
            o.account = v;
        } else if (a == "--second") {
            o.second = v;
        } else if (a == "--password") {
            o.password = v;
        } else if (a == "--wallet-password") {
            o.walletPassword = v;
        } else {
            return false;
        }
    }
    return !o.account.empty() && !o.second.empty() && o.second != o.account &&
           !o.password.empty() && !o.walletPassword.empty();
}

// One line to the console and to the log file; whole lines, flushed, from any thread.
class Console {
public:
    bool Open(const std::string& path) {
        if (path.empty()) return true;
        m_log = std::fopen(path.c_str(), "w");
        return m_log != nullptr;
    }
    ~Console() {
        if (m_log) std::fclose(m_log);
    }
    void Line(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        char buf[512];
        va_list ap;
        va_start(ap, format);
        std::vsnprintf(buf, sizeof buf, format, ap);
        va_end(ap);
        std::lock_guard<std::mutex> g(m_lock);
        for (std::FILE* f : {stdout, m_log}) {
            if (!f) continue;
            std::fprintf(f, "tidemar_peer: %s\n", buf);
            std::fflush(f);
        }
    }

private:
    std::mutex m_lock;
    std::FILE* m_log = nullptr;
};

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

    Console console;
    if (!console.Open(o.log)) {
        std::fprintf(stderr, "tidemar_peer: cannot write %s\n", o.log.c_str());
        return 1;
    }
    CTestPeer peer;
    if (!peer.Start(o.port, o.port)) {
        std::fprintf(stderr, "tidemar_peer: cannot listen on 127.0.0.1:%u\n", o.port);
        return 1;
    }
    constexpr uint32_t kServer = (5u << 7) | 1u;
    CPeerAccount accounts(peer, secrets, kServer);
    uint64_t seeded = accounts.Add_Account(o.account, o.password);
    uint64_t other = accounts.Add_Account(o.second, o.password);
    CPeerMsg messages(peer,
                      [&accounts](uint64_t c, auto& a, auto& b) { return accounts.Keys(c, a, b); });
    messages.Seed({seeded, other});
    for (uint64_t a : {seeded, other})
        messages.Deliver_System(CPeerMsg::System_Sender(a, 28), a, 28, 32, "新手礼包 100g 已到账");
    // Each account's daily rankings with the other as champion, and a praise from the other.
    for (auto [a, friendCode] : {std::pair{seeded, other}, std::pair{other, seeded}}) {
        constexpr uint8_t kRankClass = 20, kRankDay = 32, kRankPraise = 34;
        messages.Deliver_Rank(CPeerMsg::System_Sender(a, kRankClass), a, kRankDay,
                              CPeerOmen::Rank_Day_Body(a, friendCode, 1, a == seeded ? 1 : 2));
        messages.Deliver_Rank(
            friendCode, a, kRankPraise,
            CPeerOmen::Rank_Praise_Body(1, static_cast<uint32_t>(std::time(nullptr))));
    }
    CPeerMsgCircle circles(
        peer, [&accounts](uint64_t c, auto& a, auto& b) { return accounts.Keys(c, a, b); });
    circles.Seed({seeded, other});
    circles.Serve_Post_Deletes();
    peer.SetKeyLookup([&accounts](uint64_t c, auto& a, auto& b) { return accounts.Keys(c, a, b); });
    // Registration and password recovery are finished with these codes by hand.
    accounts.On_Code_Sent([&console](const std::string& name, const std::string& code) {
        console.Line("SMS code for \"%s\": %s", name.c_str(), code.c_str());
    });
    CPeerPublic publicData(peer);
    publicData.Seed({{seeded, o.account}, {other, o.second}});
    CPeerPhoto photos(peer);
    photos.Seed({seeded, other});
    photos.Set_Start_Photo(0);
    CPeerChain streets(peer);
    CPeerPlayer players(peer);
    players.Seed({seeded, other});
    CPeerOmen omens(peer);
    omens.Seed({seeded, other});
    CPeerFriend friends(peer);
    friends.Seed({seeded, other});
    friends.Seed_Charms(seeded, other);
    circles.Set_Friends([&friends](uint64_t a, uint64_t b) { return friends.Are_Friends(a, b); });
    publicData.Set_Seal_Source([&friends](uint64_t c) { return friends.Seals_Of(c); });
    CPeerPhone phones(peer);
    phones.Seed({{seeded, "13800000001"}, {other, "13800000002"}});
    CPeerHome home(peer, kServer);
    home.Seed({seeded, other});
    CPeerHonor honor(peer);
    honor.Seed({seeded, other});
    CPeerRoom rooms(peer, kServer);
    uint64_t room = rooms.Seed({seeded, other});
    messages.Set_Room_Members([&rooms](uint64_t r) { return rooms.Members(r); });
    rooms.Set_Push_Sink([&messages](uint64_t a, const auto& rec) { messages.Room_Event(a, rec); });
    // A third account, friend of both, so that a room of three can be made in the app.
    uint64_t third = accounts.Add_Account("sanmu2026", o.password);
    messages.Seed({third});
    players.Seed({third});
    publicData.Seed({{third, "sanmu2026"}});
    friends.Seed({seeded, third});
    friends.Seed({other, third});
    // A fourth account, friend of nobody yet, whose requests wait under new friends.
    friends.Set_Notice_Sink(
        [&messages](uint64_t p, uint64_t to, uint8_t type, const std::string& w) {
            messages.Deliver_Friend_Notice(p, to, type, w);
        });
    uint64_t fourth = accounts.Add_Account("yuhan2026", o.password);
    messages.Seed({fourth});
    players.Seed({fourth});
    publicData.Seed({{fourth, "yuhan2026"}});
    for (uint64_t a : {seeded, other}) friends.Request(fourth, a, "一起去钓鱼吧");
    // Each seeded account has an opened wallet with one card and a basket of a few fish.
    CPeerWeel weel(peer);
    weel.Seed_Wallet(seeded, 100000, o.walletPassword, "6222020000000001");
    weel.Seed_Wallet(other, 50000, o.walletPassword, "6222020000000002");
    for (uint64_t a : {seeded, other}) {
        std::vector<std::array<uint8_t, 96>> fish;
        for (uint64_t i = 1; i <= 5; ++i) fish.push_back(CPeerWeel::Fish((a << 8) | i, 1700000000));
        weel.Seed_Basket(a, fish);
    }
    // The diary book's figures of the day.
    for (uint64_t a : {seeded, other}) {
        CPeerWeel::Daily d;
        d.days = a == seeded ? 128 : 64;
        d.harvest = 2400;
        d.tank = 6;
        weel.Seed_Daily(a, d);
    }
    // Both work in one company: its branches, a mission, an inspection target, score subjects
    // and a fire device; routes walked for the mission are kept.
    CPeerWork work(peer, players, kServer);
    uint64_t company = work.Seed({seeded, other});
    work.Seed_Task(company, seeded, "巡查东港航道",
                   static_cast<uint32_t>(time(nullptr)) + 7 * 86400, {other});
    work.Seed_Target(company, 121490000, 31240000, 1);
    CPeerTower routes(peer);
    // A name changed with the profile picture is the name the others see.
    photos.Set_Name_Sink(
        [&publicData, seeded, other, third, fourth](uint64_t photo, const std::string& name) {
            for (uint64_t a : {seeded, other, third, fourth})
                if (CPeerPhoto::Avatar_Photo_Code(a) == photo) publicData.Seed({{a, name}});
        });
    if (!o.conf.empty() && !writeConf(o.conf, peer.UdpPort())) {
        std::fprintf(stderr, "tidemar_peer: cannot write %s\n", o.conf.c_str());
        return 1;
    }

    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    console.Line("a local stand-in for the service on 127.0.0.1:%u (UDP and TCP)", peer.UdpPort());
    console.Line("log in with account \"%s\" and password \"%s\"", o.account.c_str(),
                 o.password.c_str());
    console.Line("room \"%s\" (%llu) has %zu member(s)", rooms.Name(room).c_str(),
                 static_cast<unsigned long long>(room), rooms.Members(room).size());
    console.Line("a second window logs in with account \"%s\" and password \"%s\"",
                 o.second.c_str(), o.password.c_str());
    console.Line("\"yuhan2026\" has asked both to be friends (see 新友)");
    console.Line("both wallets pay with the payment password \"%s\"; SMS code %s",
                 o.walletPassword.c_str(), CPeerWeel::kSmsCode);
    console.Line(
        "both work in company %llu with a mission, an inspection target, score "
        "subjects and a fire device",
        static_cast<unsigned long long>(company));
    while (!gStop) pause();
    peer.Stop();
    return 0;
}
