// Command round trip: EngineCmd -> command thread -> looper -> a module's local
// handler -> completion on a caller queue, against the same three thread
// hand-offs: two through the engine's own queue (CTDListEx threads), one onto
// the caller queue.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <vector>

#include "engine/bridge/TDEngineAPI.h"
#include "engine/main/engine_cate.h"
#include "engine/main/engine_config.h"
#include "platform/dispatch/queue.h"
#include "share/drive/drive_file.h"
#include "share/drive/drive_list.h"
#include "share/drive/drive_log.h"
#include "share/drive/drive_thread.h"

namespace {

using Clock = std::chrono::steady_clock;

// Answers from local data: echoes one tag.
class LocalCate : public CEngCate {
public:
    using CEngCate::CEngCate;
    void On_Cmd() override { mRsp.AddInt(1, mAsk.SeekInt(1) + 1); }
};

struct Done {
    std::mutex m;
    std::condition_variable cv;
    int64_t count = 0;
    void add() {
        std::lock_guard<std::mutex> g(m);
        ++count;
        cv.notify_all();
    }
    void waitFor(int64_t n) {
        std::unique_lock<std::mutex> g(m);
        cv.wait(g, [&] { return count >= n; });
    }
};

// Two relay threads on CTDListEx queues, then the caller's queue: three hand-offs.
struct Relay : Drive_Chread {
    CTDListEx q;
    std::function<void(void*)> next;
    Relay() : Drive_Chread("BenchRelay") {}
    void Run() override {
        while (!Stopping()) {
            if (!q.Wait(-1) || Stopping()) break;
            while (void* p = q.pop()) next(p);
        }
    }
    int Stop() override {
        m_bStop = true;
        q.Quit();
        return Drive_Chread::Stop();
    }
};

struct Item {
    Clock::time_point t0;
    std::function<void()> done;
};

struct Result {
    double perSec = 0, p50 = 0, p99 = 0;
};

double pct(std::vector<double>& v, double p) {
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(p * (v.size() - 1))];
}

template <typename Post>
Result measure(Post post, int throughputN, int latencyN) {
    Result r;
    Done done;
    auto t0 = Clock::now();
    for (int i = 0; i < throughputN; ++i) post([&done](Clock::time_point) { done.add(); });
    done.waitFor(throughputN);
    r.perSec = throughputN / std::chrono::duration<double>(Clock::now() - t0).count();

    std::vector<double> lat;
    lat.reserve(latencyN);
    std::mutex m;
    for (int i = 0; i < latencyN; ++i) {
        Done one;
        auto start = Clock::now();
        post([&](Clock::time_point) {
            {
                std::lock_guard<std::mutex> g(m);
                lat.push_back(
                    std::chrono::duration<double, std::micro>(Clock::now() - start).count());
            }
            one.add();
        });
        one.waitFor(1);
    }
    r.p50 = pct(lat, 0.5);
    r.p99 = pct(lat, 0.99);
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    const int kThroughput = 200000, kLatency = 20000;
    char tmpl[] = "/tmp/tidemar-bench-XXXXXX";
    if (!mkdtemp(tmpl)) return 1;
    std::string root = tmpl;
    TDEngineAPI::EngineRootDir(root.c_str());
    Make_Dir("tidemar2.0/");
    std::ofstream(root + "/tidemar2.0/engine.conf") << "log_console = 0\n";
    Engine_Register_Cate(1, [](uint32_t n, CEngLooper* l) { return new LocalCate(n, l); });
    TDEngineAPI::EngineInit(0, 1);
    auto caller = pf::makeSerialQueue("caller");

    CDriveTLV arg;
    arg.AddInt(1, 41);
    Result engine = measure(
        [&](std::function<void(Clock::time_point)> f) {
            TDEngineAPI::EngineCmd(
                0x101, reinterpret_cast<const char*>(arg.GetBuf()), static_cast<int>(arg.GetLen()),
                0, 0, 0, [&](std::function<void()> task) { caller->async(std::move(task)); },
                [f](TDEngineAnswer&& a) {
                    if (a.status == 0) f(Clock::now());
                });
        },
        kThroughput, kLatency);
    TDEngineAPI::EngineShut();

    Relay a, b;
    a.next = [&](void* p) { b.q.push(p); };
    b.next = [&](void* p) {
        auto* it = static_cast<Item*>(p);
        caller->async([it] {
            it->done();
            delete it;
        });
    };
    a.Start();
    b.Start();
    Result base = measure(
        [&](std::function<void(Clock::time_point)> f) {
            a.q.push(new Item{Clock::now(), [f] { f(Clock::now()); }});
        },
        kThroughput, kLatency);
    a.Stop();
    b.Stop();
    std::filesystem::remove_all(root);

    std::printf("\ncommand round trip (%d commands for throughput, %d one at a time for latency)\n",
                kThroughput, kLatency);
    std::printf("%-24s %14s %14s %8s\n", "", "engine", "3 hand-offs", "ratio");
    std::printf("%-24s %14.0f %14.0f %7.2fx\n", "commands per second", engine.perSec, base.perSec,
                engine.perSec / base.perSec);
    std::printf("%-24s %14.1f %14.1f %7.2fx\n", "p50 latency (us)", engine.p50, base.p50,
                engine.p50 / base.p50);
    std::printf("%-24s %14.1f %14.1f %7.2fx\n", "p99 latency (us)", engine.p99, base.p99,
                engine.p99 / base.p99);
    benchmark::DoNotOptimize(argc);
    (void)argv;
    return 0;
}
