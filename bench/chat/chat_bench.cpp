// The chat screen with 500 mixed messages (text, picture, voice, video, cards, notice lines)
// on a 375x667@2 screen: opening it (the screen's set-up, ten history pages merged into the
// table and the first frame), then scrolling from the newest message to the oldest, each
// frame laid out and drawn whole.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/support/client_bench.h"
#include "bench/support/frame_bench.h"
#include "client/core/TDXClientEnv.h"
#include "client/core/TDXEnginePort.h"
#include "client/messages/chat/TDXVCChat.h"
#include "client/messages/model/TDXMsgTags.h"
#include "client/shell/TDXShellNotifications.h"
#include "platform/graphics/image.h"
#include "platform/ui/UITestDriver.h"
#include "platform/ui/UIWindow.h"

namespace {

using bench::Clock;
using bench::frame;
using bench::msSince;
using bench::report;
constexpr uint64_t kSelf = (uint64_t{1} << 39) | 7;
constexpr uint64_t kPeer = (uint64_t{1} << 39) | 5;
constexpr int kMessages = 500;
constexpr int kPage = 50;

// Commands go nowhere: the benchmark hands the screen its pages itself.
class SilentEngine : public TDXEnginePort {
public:
    void EngineCmd(int32_t, const uint8_t*, int32_t, uint64_t, uint64_t, uint32_t, TDXQueue,
                   TDEngineBlock) override {}
};

TDXBytes record(int i) {
    const uint32_t sec = 1765843200 + uint32_t(i) * 97;
    const uint64_t code = sec | (uint64_t(i % 1000) << 32);
    static const uint8_t classes[] = {100, 100, 100, 100, 100, 200};
    const uint8_t msgClass = classes[i % 6];
    const uint64_t flags = (uint64_t{32} << 56) | (uint64_t{msgClass} << 48);
    TDXTLV ext;
    std::string text = "消息 " + std::to_string(i) + ": 今天的鱼塘很热闹";
    if (i % 7 == 0) text += "，大家一起来钓鱼吧，记得带上鱼竿和鱼饵，晚上还有比赛";
    ext.addTagWithString(TDXMsgTag::kText, text);
    TDXBytes bytes;
    const uint64_t sender = (i % 3 == 0) ? kSelf : kPeer;
    for (uint64_t v : {code, flags, uint64_t{0}, sender, uint64_t{0}, kPeer, code})
        for (int k = 0; k < 8; ++k) bytes.push_back(uint8_t(v >> (8 * k)));
    bytes.insert(bytes.end(), ext.data().begin(), ext.data().end());
    return bytes;
}

std::vector<std::shared_ptr<TDXTLV>> pages() {
    std::vector<std::shared_ptr<TDXTLV>> out;
    // Newest page first, as the screen asks for them.
    for (int start = kMessages - kPage; start >= 0; start -= kPage) {
        auto b = std::make_shared<TDXTLV>();
        b->addTagWithLargeInt(0x122, kPeer);
        b->addTagWithByte(0x294, 2);
        for (int i = start; i < start + kPage; ++i)
            b->addTagWithData(TDXMsgTag::kRecord, record(i));
        out.push_back(b);
    }
    return out;
}

struct World {
    bench::ClientRoot root{"tdx_bench_chat"};
    World() {
        TDXLoginAccount a;
        a.accountCode = kSelf;
        TDXClientEnv::setLoginAccount(a);
        TDXEngine::setPort(std::make_shared<SilentEngine>());
    }
};

std::shared_ptr<TDXVCChat> open(pf::UITestDriver& driver,
                                const std::vector<std::shared_ptr<TDXTLV>>& history) {
    auto chat = std::make_shared<TDXVCChat>();
    chat->receiverCode = kPeer;
    chat->navTitle = "marlo";
    auto nav = std::make_shared<pf::UINavigationController>(chat);
    driver.showRoot(nav);
    for (auto& page : history)
        postNotification("Notification_MSG_Chat", std::vector<std::any>{std::any(), page});
    return chat;
}

void BM_ChatOpen500(benchmark::State& state) {
    World world;
    pf::UITestDriver driver("375x667@2");
    auto history = pages();
    pf::UIGraphicsImageContext ic(pf::UIScreen::mainScreen().bounds().size, true, 2);
    std::vector<double> ms;
    for (auto _ : state) {
        auto t0 = Clock::now();
        auto chat = open(driver, history);
        double t = msSince(t0) + frame(ic);
        if (chat->msgCount() != kMessages) state.SkipWithError("not every message was shown");
        ms.push_back(t);
        state.SetIterationTime(t / 1000);
        chat->cleanSelf();
    }
    report(state, ms);
}
BENCHMARK(BM_ChatOpen500)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ChatScrollToTop(benchmark::State& state) {
    World world;
    pf::UITestDriver driver("375x667@2");
    auto chat = open(driver, pages());
    pf::UIGraphicsImageContext ic(pf::UIScreen::mainScreen().bounds().size, true, 2);
    auto* table = chat->tableView();
    table->setContentOffset({0, table->maxContentOffset().y});
    frame(ic);
    const pf::CGFloat step = 20;
    std::vector<double> ms;
    for (auto _ : state) {
        double t = bench::scrollFrame(*table, -step, ic);
        ms.push_back(t);
        state.SetIterationTime(t / 1000);
    }
    state.counters["rows"] = double(chat->msgCount());
    report(state, ms);
    bench::writeFrameIfAsked(ic);
    chat->cleanSelf();
}
BENCHMARK(BM_ChatScrollToTop)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2000);

}  // namespace

BENCHMARK_MAIN();
