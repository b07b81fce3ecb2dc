// Packet protection against raw OpenSSL, and a request round trip through the
// whole engine to a loopback echo server against a raw UDP ping-pong.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/main/engine_cate.h"
#include "engine/main/engine_code.h"
#include "engine/main/engine_config.h"
#include "engine/main/engine_main.h"
#include "engine/transmit/td_crypto.h"
#include "engine/transmit/td_packet.h"
#include "engine/transmit/transmit_engine.h"

namespace {

const unsigned char kKey[16] = {7, 1, 7, 2, 7, 3, 7, 4, 7, 5, 7, 6, 7, 7, 7, 8};

// ---- protection ----

void BM_PacketProtect(benchmark::State& state) {
    std::vector<unsigned char> body(static_cast<size_t>(state.range(0)), 0x42);
    CTDAsk ask;
    CTDCrypto crypto;
    for (auto _ : state) {
        ask.Clear();
        ask.Set_Ins(0x04400001);  // class 4, encrypted body
        ask.Set_Serial(1);
        ask.AddTLV(1, body.data(), static_cast<uint32_t>(body.size()));
        ask.Make_Check(kKey, &crypto);
        ask.Encrypt_Body(kKey, &crypto);
        benchmark::DoNotOptimize(ask.Get_Packet()[4]);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}

// The same work done directly: MD5 over the packet, one block for the check, the body encrypted.
void BM_RawOpenSSL(benchmark::State& state) {
    size_t n = static_cast<size_t>(state.range(0));
    size_t len = 56 + n + 4;
    std::vector<unsigned char> packet(len + 16, 0x42);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    EVP_EncryptInit_ex(ctx, EVP_aes_128_ecb(), nullptr, kKey, nullptr);
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    EVP_MD_CTX* md = EVP_MD_CTX_new();
    for (auto _ : state) {
        unsigned char d[16], e[16];
        unsigned int dl = 0;
        EVP_DigestInit_ex(md, EVP_md5(), nullptr);
        EVP_DigestUpdate(md, packet.data() + 12, len - 12);
        EVP_DigestFinal_ex(md, d, &dl);
        int out = 0;
        EVP_EncryptUpdate(ctx, e, &out, d, 16);
        size_t span = (len - 56 + 15) & ~size_t(15);
        EVP_EncryptUpdate(ctx, packet.data() + 56, &out, packet.data() + 56, static_cast<int>(span));
        benchmark::DoNotOptimize(e[0]);
        benchmark::DoNotOptimize(packet[56]);
    }
    EVP_MD_CTX_free(md);
    EVP_CIPHER_CTX_free(ctx);
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}

BENCHMARK(BM_PacketProtect)->Arg(64)->Arg(1024)->Arg(16384);
BENCHMARK(BM_RawOpenSSL)->Arg(64)->Arg(1024)->Arg(16384);

// ---- round trip ----

int udpSocket(uint16_t& port) {
    int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    int size = 2 * 1024 * 1024;
    setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
    socklen_t l = sizeof sa;
    getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &l);
    port = ntohs(sa.sin_port);
    return fd;
}

// Answers every request packet with an empty answer of the same serial.
class EchoServer {
public:
    EchoServer() {
        fd_ = udpSocket(port_);
        thread_ = std::thread([this] {
            std::vector<unsigned char> buf(65536);
            while (!stop_) {
                pollfd p{fd_, POLLIN, 0};
                if (poll(&p, 1, 20) <= 0) continue;
                sockaddr_in from{};
                socklen_t fl = sizeof from;
                ssize_t n = recvfrom(fd_, buf.data(), buf.size(), 0, reinterpret_cast<sockaddr*>(&from), &fl);
                if (n < 56 || TD_Get16(buf.data()) != TD_ASK_MAGIC) continue;
                unsigned char ans[24] = {};
                TD_Put16(ans, TD_RET_MAGIC);
                std::memcpy(ans + 16, buf.data() + 20, 4);
                sendto(fd_, ans, sizeof ans, 0, reinterpret_cast<sockaddr*>(&from), fl);
            }
        });
    }
    ~EchoServer() {
        stop_ = true;
        thread_.join();
        close(fd_);
    }
    uint16_t port() const { return port_; }

private:
    int fd_;
    uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

constexpr uint32_t kBenchCmd = 0x301;

class BenchCate : public CEngCate {
public:
    using CEngCate::CEngCate;
    void On_Cmd() override {
        if (mAsk.m_nCmd != kBenchCmd) return Not_Support_Cmd();
        m_pAsk->Set_Ins(0x00050010);
        m_pAsk->AddInt(1, 1);
        Send_Ask(true, nullptr, [](uint32_t st, CEngRetPacket*, void*) {
            CEngRspData r;
            r.m_nStatus = st;
            return r;
        });
    }
};

struct Engine {
    EchoServer echo;
    std::string root;
    uint64_t user = 0;
    Engine() {
        char tmpl[] = "/tmp/tidemar-bench-XXXXXX";
        root = mkdtemp(tmpl);
        Engine_Set_RootDir(root.c_str());
        std::filesystem::create_directories(root + "/tidemar2.0");
        std::ofstream(root + "/tidemar2.0/engine.conf")
            << "log_console = 0\nnet_check_host = 127.0.0.1\nregister_host = 127.0.0.1\n";
        Engine_Register_Cate(3, [](uint32_t n, CEngLooper* l) { return new BenchCate(n, l); });
        Transmit_Install();
        Engine_Init(4, 0, 100);
        Engine_Set_Addr("127.0.0.1", echo.port(), echo.port(), echo.port());
        CTDCode c;
        c.SetCode(1);
        c.SetServer((5u << 7) | 1u);
        user = c.GetData();
    }
    ~Engine() {
        Engine_Shut();
        Engine_Set_Transport_Factory(nullptr);
        Engine_Register_Cate(3, nullptr);
        std::filesystem::remove_all(root);
    }
};

void BM_EngineRoundTrip(benchmark::State& state) {
    Engine eng;
    std::mutex m;
    std::condition_variable cv;
    int done = 0;
    std::vector<double> us;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        int want = done + 1;
        Engine_Cmd(kBenchCmd, nullptr, 0, eng.user, 0, 0,
                   [&](uint32_t, int64_t, int32_t, uint64_t, uint32_t, const unsigned char*, uint32_t) {
                       std::lock_guard<std::mutex> g(m);
                       ++done;
                       cv.notify_all();
                   });
        std::unique_lock<std::mutex> g(m);
        cv.wait(g, [&] { return done >= want; });
        us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(us.begin(), us.end());
    state.counters["p50_us"] = us[us.size() / 2];
    state.counters["p99_us"] = us[us.size() * 99 / 100];
}

void BM_EngineThroughput1000InFlight(benchmark::State& state) {
    Engine eng;
    std::mutex m;
    std::condition_variable cv;
    int64_t done = 0, total = 0;
    for (auto _ : state) {
        int64_t want = done + 1000;
        for (int i = 0; i < 1000; ++i)
            Engine_Cmd(kBenchCmd, nullptr, 0, eng.user, 0, 0,
                       [&](uint32_t, int64_t, int32_t, uint64_t, uint32_t, const unsigned char*, uint32_t) {
                           std::lock_guard<std::mutex> g(m);
                           ++done;
                           cv.notify_all();
                       });
        std::unique_lock<std::mutex> g(m);
        cv.wait(g, [&] { return done >= want; });
        total += 1000;
    }
    state.counters["requests_per_s"] = benchmark::Counter(static_cast<double>(total), benchmark::Counter::kIsRate);
}

void BM_RawUdpPingPong(benchmark::State& state) {
    EchoServer echo;
    uint16_t port = 0;
    int fd = udpSocket(port);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port = htons(echo.port());
    unsigned char req[63] = {};
    TD_Put16(req, TD_ASK_MAGIC);
    TD_Put32(req + 24, 7u << 4);
    unsigned char buf[256];
    std::vector<double> us;
    uint32_t serial = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        TD_Put32(req + 20, ++serial);
        sendto(fd, req, sizeof req, 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
        recv(fd, buf, sizeof buf, 0);
        us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    close(fd);
    std::sort(us.begin(), us.end());
    state.counters["p50_us"] = us[us.size() / 2];
    state.counters["p99_us"] = us[us.size() * 99 / 100];
}

BENCHMARK(BM_EngineRoundTrip)->UseRealTime()->Iterations(3000);
BENCHMARK(BM_RawUdpPingPong)->UseRealTime()->Iterations(3000);
BENCHMARK(BM_EngineThroughput1000InFlight)->UseRealTime()->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
