// Costs of the queue primitives: posting to a serial queue, a hand-off
// round trip between two threads, the main loop's pass, and the manual
// clock's timer wheel.
#include <benchmark/benchmark.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "platform/dispatch/dispatch.h"

namespace {

using namespace std::chrono_literals;

// Posts a batch to a serial queue and waits for it to finish.
void BM_SerialAsyncBatch(benchmark::State& state) {
    auto q = pf::makeSerialQueue("bench");
    const int batch = static_cast<int>(state.range(0));
    int64_t count = 0;
    for (auto _ : state) {
        for (int i = 0; i < batch; ++i) q->async([&count] { ++count; });
        q->sync([] {});
    }
    benchmark::DoNotOptimize(count);
    state.SetItemsProcessed(state.iterations() * batch);
}
BENCHMARK(BM_SerialAsyncBatch)->Arg(1000);

// One hop to a worker queue and one back to a second queue, waited for:
// the shape of a command and its answer.
void BM_HandOffRoundTrip(benchmark::State& state) {
    auto worker = pf::makeSerialQueue("worker");
    auto caller = pf::makeSerialQueue("caller");
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    for (auto _ : state) {
        done = false;
        worker->async([&] {
            caller->async([&] {
                std::lock_guard g(m);
                done = true;
                cv.notify_one();
            });
        });
        std::unique_lock l(m);
        cv.wait(l, [&] { return done; });
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HandOffRoundTrip)->UseRealTime();

void BM_SyncToSerial(benchmark::State& state) {
    auto q = pf::makeSerialQueue("sync");
    for (auto _ : state) q->sync([] {});
}
BENCHMARK(BM_SyncToSerial)->UseRealTime();

// Posting to the main queue and running it on the (bound) main thread.
void BM_MainQueuePostAndRun(benchmark::State& state) {
    pf::RunLoop::main().bindToCurrentThread();
    const int batch = static_cast<int>(state.range(0));
    int64_t count = 0;
    for (auto _ : state) {
        for (int i = 0; i < batch; ++i) pf::mainQueue()->async([&count] { ++count; });
        pf::RunLoop::main().runUntilIdle();
    }
    benchmark::DoNotOptimize(count);
    state.SetItemsProcessed(state.iterations() * batch);
}
BENCHMARK(BM_MainQueuePostAndRun)->Arg(1000);

// A second of a 60 Hz frame timer plus many delayed calls on the manual clock.
void BM_ManualClockSecondOfFrames(benchmark::State& state) {
    pf::ManualClock clock;
    const int calls = static_cast<int>(state.range(0));
    int64_t fired = 0;
    auto timer = pf::Timer::scheduled(
        pf::fromSeconds(1.0 / 60), true, [&](pf::Timer&) { ++fired; }, pf::TimerMode::Common);
    for (auto _ : state) {
        for (int i = 0; i < calls; ++i) pf::mainQueue()->after(1ms * (i % 1000), [&] { ++fired; });
        clock.advance(1s);
    }
    timer->invalidate();
    benchmark::DoNotOptimize(fired);
    state.SetItemsProcessed(state.iterations() * (calls + 60));
}
BENCHMARK(BM_ManualClockSecondOfFrames)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
