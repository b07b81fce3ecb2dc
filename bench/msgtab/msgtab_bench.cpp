// The message tab at 375x667@2: 1,000 conversations with mixed Chinese and Latin names built
// into the list from the engine's session records (parse, queue, merge batches, first frame);
// scrolling that list top to bottom, one whole-screen frame per step; and a search answer over
// the rows, 1,000 friends and 200 rooms with their members. Targets: built < 30 ms, frame
// p95 < 8 ms, search < 20 ms.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/support/client_bench.h"
#include "bench/support/frame_bench.h"
#include "client/core/TDXClientEnv.h"
#include "client/core/TDXTLV.h"
#include "client/foundation/TDXFoundationSetup.h"
#include "client/messages/model/TDXDataSession.h"
#include "client/messages/tab/TDXMessageSearch.h"
#include "client/messages/tab/TDXVCMessage.h"
#include "client/shell/TDXNavigationController.h"
#include "client/shell/TDXShellNotifications.h"
#include "platform/graphics/image.h"
#include "platform/ui/UITestDriver.h"
#include "platform/ui/UIWindow.h"

namespace {

using bench::Clock;
using bench::frame;
using bench::msSince;
using bench::report;

std::string name(int i) {
    static const char* family[] = {"王", "李", "张", "刘", "陈", "杨", "黄", "赵", "周", "吴"};
    static const char* given[] = {"小鱼", "海涛", "钓客", "渔夫", "明", "静", "浪花", "大川"};
    static const char* latin[] = {"Marlo", "Velto", "Anna", "Pier", "Tide"};
    switch (i % 4) {
        case 0:
            return std::string(family[i % 10]) + given[(i / 10) % 8];
        case 1:
            return std::string(latin[i % 5]) + " " + family[(i / 3) % 10] + given[i % 8];
        case 2:
            return std::string(given[i % 8]) + "钓鱼群" + std::to_string(i);
        default:
            return std::string(latin[(i / 7) % 5]) + std::to_string(i);
    }
}

uint64_t codeOf(uint8_t type, uint32_t serial) {
    return (uint64_t{type} << 34) | (uint64_t{serial & 0xFFF} << 6) |
           (uint64_t{serial >> 12} << 22);
}

// A session event as the engine sends it: the 32-byte dialog record.
TDXTLV sessionTlv(uint64_t target, uint32_t unread, uint32_t top, uint64_t ackMicro) {
    TDXBytes rec;
    auto put = [&](uint64_t v, int n) {
        for (int k = 0; k < n; ++k) rec.push_back(static_cast<uint8_t>(v >> (8 * k)));
    };
    put(target, 8);
    put(0, 4);
    put(0, 4);
    put(uint64_t{unread & 0x7F} << 5, 4);
    put(top, 4);
    put(ackMicro, 8);
    TDXTLV t;
    t.addTagWithData(0x28B, rec);
    t.addTagWithInt(0x2B4, 21);
    return t;
}

std::vector<TDXTLV> storeRecords(int n) {
    std::vector<TDXTLV> out;
    for (int i = 0; i < n; ++i)
        out.push_back(sessionTlv(codeOf(i % 5 == 0 ? 5 : 0, i + 1), i % 3 == 0 ? 1 : 0,
                                 i < 5 ? 1700000000 + i : 0,
                                 uint64_t(1765843200 + i * 37) * 1000000));
    return out;
}

struct Env {
    bench::ClientRoot root{"tdx_bench_msgtab"};
    std::unique_ptr<pf::UITestDriver> driver;
    Env() {
        TDXFoundationSetup::installCommandSources();
        driver = std::make_unique<pf::UITestDriver>("375x667@2");
        TDXClientEnv::setOffline(false);
    }
    ~Env() { driver.reset(); }
};

// Parses the records, pushes each as the shell does, lets the merge batches run, and lays out
// and draws the first screen.
double buildList(Env& env, std::shared_ptr<TDXVCMessage>& vc,
                 std::shared_ptr<pf::UINavigationController>& nav, pf::UIGraphicsImageContext& ic,
                 const std::vector<TDXTLV>& records) {
    vc = std::make_shared<TDXVCMessage>();
    nav = TDXNavigationController::withRoot(vc);
    env.driver->showRoot(nav);
    env.driver->settle(1);
    auto t0 = Clock::now();
    int i = 0;
    for (auto& r : records) {
        auto s = TDXDataSession::initWithTlv(&r);
        s->name = name(i++);
        postNotification("Notification_MSG_Session", s);
    }
    while (!vc->prepared().empty()) env.driver->advance(0.5);
    vc->reOrderSession();
    frame(ic);
    return msSince(t0);
}

void BM_ListBuiltFromStore(benchmark::State& state) {
    Env env;
    auto records = storeRecords(1000);
    pf::UIGraphicsImageContext ic(pf::UIScreen::mainScreen().bounds().size, true, 2);
    std::vector<double> ms;
    for (auto _ : state) {
        std::shared_ptr<TDXVCMessage> vc;
        std::shared_ptr<pf::UINavigationController> nav;
        double t = buildList(env, vc, nav, ic, records);
        ms.push_back(t);
        state.SetIterationTime(t / 1000);
        state.counters["rows"] = double(vc->rows().size());
        vc->cleanSelf();
    }
    report(state, ms, 30);
}
BENCHMARK(BM_ListBuiltFromStore)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ScrollTopToBottom(benchmark::State& state) {
    Env env;
    auto records = storeRecords(1000);
    pf::UIGraphicsImageContext ic(pf::UIScreen::mainScreen().bounds().size, true, 2);
    std::shared_ptr<TDXVCMessage> vc;
    std::shared_ptr<pf::UINavigationController> nav;
    buildList(env, vc, nav, ic, records);
    auto* table = vc->tableView();
    const pf::CGFloat step = 20;
    std::vector<double> ms;
    for (auto _ : state) {
        double t = bench::scrollFrame(*table, step, ic);
        ms.push_back(t);
        state.SetIterationTime(t / 1000);
    }
    report(state, ms, 8);
    bench::writeFrameIfAsked(ic);
    vc->cleanSelf();
}
// 65 000 points of rows at 20 points a frame: about 3,300 frames from top to bottom.
BENCHMARK(BM_ScrollTopToBottom)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3300);

void BM_SearchFriendsRoomsRows(benchmark::State& state) {
    Env env;
    auto records = storeRecords(1000);
    TDXVCMessage::sources().friends = [](auto done) {
        std::vector<TDXSearchFriend> f;
        for (int i = 0; i < 1000; ++i)
            f.push_back({codeOf(0, 5000 + i), name(i + 3), name(i + 7), nullptr});
        done(std::move(f), false);
    };
    TDXVCMessage::sources().rooms = [](auto done) {
        std::vector<TDXSearchRoom> rooms;
        for (int i = 0; i < 200; ++i) {
            TDXSearchRoom r;
            r.code = codeOf(5, 9000 + i);
            r.name = name(i + 2) + "群";
            for (int m = 0; m < 30; ++m) r.members.push_back(name(i * 31 + m));
            r.memberIndex = r.members;
            rooms.push_back(std::move(r));
        }
        done(std::move(rooms));
    };
    pf::UIGraphicsImageContext ic(pf::UIScreen::mainScreen().bounds().size, true, 2);
    std::shared_ptr<TDXVCMessage> vc;
    std::shared_ptr<pf::UINavigationController> nav;
    buildList(env, vc, nav, ic, records);
    const char* texts[] = {"钓", "ma", "王小", "tide1", "群"};
    size_t k = 0, hits = 0;
    std::vector<double> ms;
    for (auto _ : state) {
        const std::string text = texts[k++ % std::size(texts)];
        auto t0 = Clock::now();
        // The answer: the copy on the main queue, then the match.
        auto snap = vc->searchSnapshot();
        auto groups = TDXMessageSearch::searchTab(text, snap);
        double t = msSince(t0);
        for (auto& g : groups.groups) hits += g.size();
        ms.push_back(t);
        state.SetIterationTime(t / 1000);
    }
    state.counters["friends"] = double(vc->friendCacheSize());
    state.counters["rooms"] = double(vc->roomCacheSize());
    state.counters["hits_per_search"] = double(hits) / double(k);
    report(state, ms, 20);
    vc->cleanSelf();
    TDXVCMessage::sources() = {};
}
BENCHMARK(BM_SearchFriendsRoomsRows)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50);

}  // namespace

BENCHMARK_MAIN();
