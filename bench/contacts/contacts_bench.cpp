// The friends list at 375x667@2 with 2,000 friends whose names are Chinese (with a few Latin
// ones), their initials spread over the letters: the list built from the friend-list answer
// (parse, merge, first frame); scrolling it top to bottom, one whole-screen frame per step; and
// a search answer by pinyin initials. Targets: built < 40 ms, frame p95 < 8 ms, search < 20 ms.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/support/client_bench.h"
#include "bench/support/frame_bench.h"
#include "client/contacts/TDXFriendTags.h"
#include "client/contacts/friends/TDXVCFriends.h"
#include "client/core/TDXClientEnv.h"
#include "client/core/TDXEnginePort.h"
#include "client/core/TDXTLV.h"
#include "client/foundation/TDXFoundationSetup.h"
#include "client/shell/TDXNavigationController.h"
#include "engine/bridge/TDEngineNames.h"
#include "platform/graphics/image.h"
#include "platform/ui/UITestDriver.h"
#include "platform/ui/UIWindow.h"

namespace {

using bench::Clock;
using bench::frame;
using bench::msSince;
using bench::report;
constexpr int kFriends = 2000;

// Family names whose initials run through the alphabet, and given names.
std::string name(int i) {
    static const char* family[] = {"安", "白", "陈", "邓", "鄂", "范", "高", "黄", "纪",
                                   "孔", "李", "马", "宁", "欧", "潘", "秦", "任", "孙",
                                   "田", "王", "夏", "杨", "张", "周", "曾", "吴"};
    static const char* given[] = {"小鱼", "海涛", "钓客", "渔夫", "明",
                                  "静",   "浪花", "大川", "一竿"};
    if (i % 25 == 0) return "Tide" + std::to_string(i);
    return std::string(family[i % 26]) + given[(i / 26) % 9] + (i % 3 ? "" : "鱼");
}

// The friend-list answer of the server: one friend element per friend.
TDXBytes listAnswer() {
    TDXTLV t;
    for (int i = 0; i < kFriends; ++i) {
        TDXTLV e;
        e.addTagWithLargeInt(friend_tags::kCode, (uint64_t{1} << 34) + uint64_t(i + 1));
        e.addTagWithString(friend_tags::kName, name(i));
        e.addTagWithInt(friend_tags::kIndexLetter, uint32_t(i % 26 + 1));
        t.addTagWithData(friend_tags::kFriend, e.data());
    }
    t.addTagWithByte(35105, 1);
    return t.data();
}

// Answers the friend list at once and leaves every other command unanswered.
class ListEngine : public TDXEnginePort {
public:
    TDXBytes answer = listAnswer();
    void EngineCmd(int32_t cmd, const uint8_t*, int32_t, uint64_t, uint64_t, uint32_t,
                   TDXQueue queue, TDEngineBlock block) override {
        if (cmd != _Cmd_Friend_List_Friend) return;
        TDXBytes bytes = answer;
        queue([cmd, block, bytes]() mutable {
            block({uint32_t(cmd), 0, 0, 0, 0, std::move(bytes)});
        });
    }
};

struct Env {
    bench::ClientRoot root{"tdx_bench_contacts"};
    std::unique_ptr<pf::UITestDriver> driver;
    std::shared_ptr<ListEngine> engine = std::make_shared<ListEngine>();
    Env() {
        TDXFoundationSetup::installCommandSources();
        driver = std::make_unique<pf::UITestDriver>("375x667@2");
        TDXClientEnv::setOffline(false);
        // Parsing runs where the command class puts it; here at once, so it is timed.
        TDXClientEnv::setGlobalQueue([](std::function<void()> task) { task(); });
        TDXEngine::setPort(engine);
    }
    ~Env() {
        TDXEngine::useBridge();
        driver.reset();
    }
};

// Opens the list, then times one load: the command, the answer parsed and merged, the table
// reloaded and the first screen drawn.
double buildList(Env& env, std::shared_ptr<TDXVCFriends>& vc,
                 std::shared_ptr<pf::UINavigationController>& nav, pf::UIGraphicsImageContext& ic) {
    vc = std::make_shared<TDXVCFriends>();
    nav = TDXNavigationController::withRoot(vc);
    env.driver->showRoot(nav);
    env.driver->settle(1);
    auto t0 = Clock::now();
    vc->setupData();
    env.driver->runUntilIdle();
    frame(ic);
    return msSince(t0);
}

void BM_ListBuiltFromStore(benchmark::State& state) {
    Env env;
    pf::UIGraphicsImageContext ic(pf::UIScreen::mainScreen().bounds().size, true, 2);
    std::vector<double> ms;
    for (auto _ : state) {
        std::shared_ptr<TDXVCFriends> vc;
        std::shared_ptr<pf::UINavigationController> nav;
        double t = buildList(env, vc, nav, ic);
        ms.push_back(t);
        state.SetIterationTime(t / 1000);
        state.counters["friends"] = double(vc->friends().size());
        vc->cleanSelf();
    }
    report(state, ms, 40);
}
BENCHMARK(BM_ListBuiltFromStore)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ScrollTopToBottom(benchmark::State& state) {
    Env env;
    pf::UIGraphicsImageContext ic(pf::UIScreen::mainScreen().bounds().size, true, 2);
    std::shared_ptr<TDXVCFriends> vc;
    std::shared_ptr<pf::UINavigationController> nav;
    buildList(env, vc, nav, ic);
    auto* table = vc->contentView();
    const pf::CGFloat step = 20;
    std::vector<double> ms;
    for (auto _ : state) {
        double t = bench::scrollFrame(*table, step, ic);
        ms.push_back(t);
        state.SetIterationTime(t / 1000);
    }
    state.counters["content_pt"] = table->maxContentOffset().y;
    report(state, ms, 8);
    bench::writeFrameIfAsked(ic);
    vc->cleanSelf();
}
// 2,000 rows of 53 points at 20 points a frame: about 5,300 frames from top to bottom.
BENCHMARK(BM_ScrollTopToBottom)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5300);

void BM_SearchByInitials(benchmark::State& state) {
    Env env;
    pf::UIGraphicsImageContext ic(pf::UIScreen::mainScreen().bounds().size, true, 2);
    std::shared_ptr<TDXVCFriends> vc;
    std::shared_ptr<pf::UINavigationController> nav;
    buildList(env, vc, nav, ic);
    // Typed initials and chosen letter keys, as a user searches.
    const std::pair<const char*, const char*> searches[] = {
        {"zxy", nullptr},   {"w", nullptr},    {"lhty", nullptr}, {nullptr, "S"},
        {"tide1", nullptr}, {"钓客", nullptr}, {"chd", nullptr},  {nullptr, "M"}};
    size_t k = 0, hits = 0;
    std::vector<double> ms;
    for (auto _ : state) {
        const auto& s = searches[k++ % std::size(searches)];
        std::optional<std::string> text, key;
        if (s.first) text = s.first;
        if (s.second) key = s.second;
        auto t0 = Clock::now();
        vc->searchBar(text, key);
        double t = msSince(t0);
        hits += vc->filtered().size();
        ms.push_back(t);
        state.SetIterationTime(t / 1000);
    }
    state.counters["hits_per_search"] = double(hits) / double(k);
    report(state, ms, 20);
    vc->cleanSelf();
}
BENCHMARK(BM_SearchByInitials)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace

BENCHMARK_MAIN();
