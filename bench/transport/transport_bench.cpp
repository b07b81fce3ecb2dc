// Packet protection against raw OpenSSL, and a request round trip through the
// whole engine to a loopback echo server (and to the test peer, which also
// checks and records each request) against a raw UDP ping-pong.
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

#include "bench/support/udp_bench.h"
#include "engine/main/engine_cate.h"
#include "engine/main/engine_code.h"
#include "engine/main/engine_config.h"
#include "engine/main/engine_main.h"
#include "engine/transmit/td_packet.h"
#include "engine/transmit/transmit_engine.h"
#include "share/drive/drive_crypto.h"
#include "tests/peer/test_peer.h"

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
        EVP_EncryptUpdate(ctx, packet.data() + 56, &out, packet.data() + 56,
                          static_cast<int>(span));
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
    std::string root;
    uint64_t user = 0;
    explicit Engine(uint16_t port) {
        char tmpl[] = "/tmp/tidemar-bench-XXXXXX";
        root = mkdtemp(tmpl);
        Engine_Set_RootDir(root.c_str());
        std::filesystem::create_directories(root + "/tidemar2.0");
        std::ofstream(root + "/tidemar2.0/engine.conf")
            << "log_console = 0\nnet_check_host = 127.0.0.1\nregister_host = 127.0.0.1\n";
        Engine_Register_Cate(3, [](uint32_t n, CEngLooper* l) { return new BenchCate(n, l); });
        Transmit_Install();
        Engine_Init(4, 0, 100);
        Engine_Set_Addr("127.0.0.1", port, port, port);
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

double micros(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
}

double percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(static_cast<double>(v.size()) * p))];
}

// One command at a time through the engine, waiting for its answer.
class EngineCaller {
public:
    explicit EngineCaller(uint16_t port) : eng_(port) {}
    double once() {
        auto t0 = std::chrono::steady_clock::now();
        int want = done_ + 1;
        Engine_Cmd(kBenchCmd, nullptr, 0, eng_.user, 0, 0, [this](TDEngineAnswer&&) {
            std::lock_guard<std::mutex> g(m_);
            ++done_;
            cv_.notify_all();
        });
        std::unique_lock<std::mutex> g(m_);
        cv_.wait(g, [&] { return done_ >= want; });
        return micros(t0);
    }

private:
    Engine eng_;
    std::mutex m_;
    std::condition_variable cv_;
    int done_ = 0;
};

void report(benchmark::State& state, const std::vector<double>& us) {
    state.counters["p50_us"] = percentile(us, 0.5);
    state.counters["p99_us"] = percentile(us, 0.99);
}

void BM_EngineRoundTrip(benchmark::State& state) {
    bench::EchoServer echo;
    EngineCaller engine(echo.port());
    std::vector<double> us;
    for (auto _ : state) us.push_back(engine.once());
    report(state, us);
}

void BM_EnginePeerRoundTrip(benchmark::State& state) {
    CTestPeer peer;
    peer.OnAny([](const PeerRequest&) { return PeerReply::Status(0); });
    if (!peer.Start()) return state.SkipWithError("the test peer did not start");
    {
        EngineCaller engine(peer.UdpPort());
        std::vector<double> us;
        for (auto _ : state) us.push_back(engine.once());
        report(state, us);
    }
    peer.Stop();
}

// Both round trips taken in turn, so that a shared machine's changing load
// weighs on the two alike and the ratio stays meaningful.
void BM_RoundTripEngineVsRawInTurn(benchmark::State& state) {
    bench::EchoServer echo;
    EngineCaller engine(echo.port());
    bench::RawPinger raw;
    std::vector<double> e, r;
    for (auto _ : state) {
        e.push_back(engine.once());
        r.push_back(raw.once());
    }
    double pe = percentile(e, 0.5), pr = percentile(r, 0.5);
    state.counters["engine_p50_us"] = pe;
    state.counters["raw_p50_us"] = pr;
    state.counters["ratio_p50"] = pe / pr;
}

void BM_EngineThroughput1000InFlight(benchmark::State& state) {
    bench::EchoServer echo;
    Engine eng(echo.port());
    std::mutex m;
    std::condition_variable cv;
    int64_t done = 0, total = 0;
    for (auto _ : state) {
        int64_t want = done + 1000;
        for (int i = 0; i < 1000; ++i)
            Engine_Cmd(kBenchCmd, nullptr, 0, eng.user, 0, 0, [&](TDEngineAnswer&&) {
                std::lock_guard<std::mutex> g(m);
                ++done;
                cv.notify_all();
            });
        std::unique_lock<std::mutex> g(m);
        cv.wait(g, [&] { return done >= want; });
        total += 1000;
    }
    state.counters["requests_per_s"] =
        benchmark::Counter(static_cast<double>(total), benchmark::Counter::kIsRate);
}

void BM_RawUdpPingPong(benchmark::State& state) {
    bench::RawPinger raw;
    std::vector<double> us;
    for (auto _ : state) us.push_back(raw.once());
    report(state, us);
}

BENCHMARK(BM_EngineRoundTrip)->UseRealTime()->Iterations(3000);
BENCHMARK(BM_EnginePeerRoundTrip)->UseRealTime()->Iterations(3000);
BENCHMARK(BM_RawUdpPingPong)->UseRealTime()->Iterations(3000);
BENCHMARK(BM_RoundTripEngineVsRawInTurn)->UseRealTime()->Iterations(3000);
BENCHMARK(BM_EngineThroughput1000InFlight)->UseRealTime()->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
