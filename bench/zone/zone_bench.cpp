// The friends zone with 300 posts (text, three to nine pictures, comments and likes) on a
// 375x667@2 screen: the first page merged into the table and drawn once its answer is in, and
// scrolling from the newest post to the oldest with the older pages loaded as the list nears
// its end, each frame laid out and drawn whole.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/support/client_bench.h"
#include "bench/support/frame_bench.h"
#include "client/core/TDXClientEnv.h"
#include "client/core/TDXDataText.h"
#include "client/core/TDXEnginePort.h"
#include "client/feeds/zone/TDXVCZoneFriend.h"
#include "client/messages/model/TDXDataMedia.h"
#include "client/messages/model/TDXMsgTags.h"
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
constexpr int kPosts = 300;
constexpr int kPage = 30;
constexpr uint32_t kBase = 1765843200;

// Commands go nowhere: the benchmark hands the zone its pages itself.
class SilentEngine : public TDXEnginePort {
public:
    void EngineCmd(int32_t, const uint8_t*, int32_t, uint64_t, uint64_t, uint32_t, TDXQueue,
                   TDEngineBlock) override {}
};

TDXBytes record(uint32_t sec, uint8_t circle, uint64_t sender, uint64_t related,
                const std::string& text) {
    const uint64_t flags =
        (uint64_t{32} << 56) | (uint64_t{100} << 48) | (uint64_t{circle & 3u} << 6);
    TDXBytes rec;
    for (uint64_t v : {uint64_t{sec}, flags, uint64_t{0}, sender, related, kPeer, uint64_t{sec}})
        for (int k = 0; k < 8; ++k) rec.push_back(static_cast<uint8_t>(v >> (8 * k)));
    TDXTLV ext;
    ext.addTagWithString(TDXMsgTag::kText, text);
    rec.insert(rec.end(), ext.data().begin(), ext.data().end());
    return rec;
}

// A like of the post as the 56-byte action record of the answers.
std::shared_ptr<TDXDataMsgCircleAction> like(uint64_t post, uint64_t sender, uint64_t code) {
    TDXBytes r;
    auto put = [&](uint64_t v, int n) {
        for (int k = 0; k < n; ++k) r.push_back(static_cast<uint8_t>(v >> (8 * k)));
    };
    put(post, 8);
    put(uint32_t{1} << 12, 4);
    put(0, 4);
    put(sender, 8);
    put(code, 8);
    put(0, 4);
    put(0, 4);
    put(0, 8);
    put(0, 8);
    TDXTLV t;
    t.addTagWithData(0x28B, r);
    return TDXDataMsgCircleAction::initWithTlv(&t);
}

// One post of the feed with its pictures, comments and likes, as the zone holds it after the
// page's answer was parsed.
TDXCircle post(int i) {
    const uint32_t sec = kBase + uint32_t(kPosts - i) * 600;
    std::string text = "今天在东湖钓到了 " + std::to_string(i) + " 条鱼";
    if (i % 3 == 0) text += "，天气很好，水面平静，朋友们一起来吧，晚上还有烧烤和比赛";
    TDXTLV t;
    t.addTagWithData(0x28B, record(sec, 1, i % 4 == 0 ? kSelf : kPeer, 0, text));
    auto p = TDXDataMsgCircle::initWithTlv(&t);
    p->setZoneType(TDXDataMsgCircle::kZoneFriend);
    auto composite = TDXDataMedia::init();
    composite->setMediaClass(TDXDataMedia::kComposite);
    composite->text = text;
    composite->timeSecond = sec;
    const int pictures = 3 + i % 7;
    for (int k = 0; k < pictures; ++k) {
        auto item = TDXDataMsgCircle::init();
        auto m = TDXDataMedia::init();
        m->setMediaClass(TDXDataMedia::kPicture);
        m->width = 94;
        m->height = 94;
        item->setMedia(m);
        item->msgCode = p->msgCode;
        item->msgCircleIndex = uint32_t(k);
        composite->mArrObj.push_back(item);
    }
    p->setMedia(composite);
    for (int k = 0; k < 1 + i % 4; ++k) {
        TDXTLV c;
        c.addTagWithData(0x28B, record(sec + 10 + k, 3, kPeer, p->msgCode, "不错，改天一起去"));
        p->appendSub(TDXDataMsgCircle::initWithTlv(&c));
    }
    for (int k = 0; k < 1 + i % 5; ++k)
        p->appendSub(like(p->msgCode, kPeer + k, p->msgCode + 100 + k));
    return p;
}

struct World {
    bench::ClientRoot root{"tdx_bench_zone"};
    World() {
        TDXLoginAccount a;
        a.accountCode = kSelf;
        TDXClientEnv::setLoginAccount(a);
        TDXEngine::setPort(std::make_shared<SilentEngine>());
    }
};

std::vector<std::vector<TDXCircle>> pages() {
    std::vector<std::vector<TDXCircle>> out;
    for (int start = 0; start < kPosts; start += kPage) {
        std::vector<TDXCircle> page;
        for (int i = start; i < start + kPage; ++i) page.push_back(post(i));
        out.push_back(page);
    }
    return out;
}

std::shared_ptr<TDXVCZoneFriend> open(pf::UITestDriver& driver) {
    auto zone = std::make_shared<TDXVCZoneFriend>();
    auto nav = std::make_shared<pf::UINavigationController>(zone);
    driver.showRoot(nav);
    driver.settle();
    return zone;
}

// The zone takes a page as its history answer does, then merges it pass by pass.
void deliver(TDXVCZone& zone, const std::vector<TDXCircle>& page) {
    zone.feed->isLoading = true;
    for (auto& p : page) zone.feed->deelPrepared(p, TDXZoneFeed::kOprInsert);
    zone.feed->isLoading = false;
    while (!zone.feed->mArrPrepared.empty()) zone.mergePrepared();
}

void BM_ZoneFirstPage(benchmark::State& state) {
    World world;
    pf::UITestDriver driver("375x667@2");
    pf::UIGraphicsImageContext ic(pf::UIScreen::mainScreen().bounds().size, true, 2);
    std::vector<double> ms;
    for (auto _ : state) {
        state.PauseTiming();
        auto first = pages().front();
        auto zone = open(driver);
        state.ResumeTiming();
        auto t0 = Clock::now();
        deliver(*zone, first);
        zone->view()->layoutIfNeeded();
        double t = msSince(t0) + frame(ic);
        if (zone->feed->mArrData.size() != size_t(kPage))
            state.SkipWithError("the first page was not shown whole");
        ms.push_back(t);
        state.SetIterationTime(t / 1000);
        zone->cleanSelf();
    }
    report(state, ms, 50);
}
BENCHMARK(BM_ZoneFirstPage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ZoneScrollWithPaging(benchmark::State& state) {
    World world;
    pf::UITestDriver driver("375x667@2");
    pf::UIGraphicsImageContext ic(pf::UIScreen::mainScreen().bounds().size, true, 2);
    auto all = pages();
    auto zone = open(driver);
    size_t next = 0;
    deliver(*zone, all[next++]);
    auto table = zone->tableView.lock();
    frame(ic);
    const pf::CGFloat step = 20;
    std::vector<double> ms;
    for (auto _ : state) {
        auto t0 = Clock::now();
        // Nearing the end asks for the next page, which arrives within the frame.
        if (next < all.size() && table->contentOffset().y + 2 * table->bounds().size.height >
                                     table->contentSize().height)
            deliver(*zone, all[next++]);
        double t = msSince(t0) + bench::scrollFrame(*table, step, ic);
        ms.push_back(t);
        state.SetIterationTime(t / 1000);
    }
    state.counters["rows"] = double(zone->feed->mArrData.size());
    report(state, ms, 8);
    bench::writeFrameIfAsked(ic);
    zone->cleanSelf();
}
BENCHMARK(BM_ZoneScrollWithPaging)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(8000);

}  // namespace

BENCHMARK_MAIN();
