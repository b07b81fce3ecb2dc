// Feed cell heights and binding on a 375x667@2 screen: 300 circle posts of mixed kinds (text of
// one to thirty lines, one to twelve pictures, links, likes and comments, some opened): the first
// measurement of every post, the cached height the table asks for while scrolling, and binding a
// reused cell to a post whose rows are all flagged.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/support/client_bench.h"
#include "client/core/TDXDataText.h"
#include "client/feeds/zone/TDXVZoneCell.h"
#include "client/foundation/TDXBundle.h"
#include "client/messages/model/TDXDataMedia.h"
#include "platform/ui/UITestDriver.h"

namespace {

constexpr int kPosts = 300;
constexpr uint64_t kSelf = (uint64_t{1} << 33) | 1;

TDXCircle makePost(int i) {
    auto p = TDXDataMsgCircle::init();
    p->setCircleType(TDXDataMsgCircle::kCircleMain);
    p->setZoneType(TDXDataMsgCircle::kZoneFriend);
    p->msgSender = kSelf + uint64_t(i % 7);
    p->msgCode = 0x7000 + uint64_t(i);
    p->media()->setMediaClass(TDXDataMedia::kText);
    std::string text = "今天的鱼塘很热闹 " + std::to_string(i);
    for (int l = 0; l < i % 30; ++l) text += "\n第" + std::to_string(l) + "行，大家一起来钓鱼";
    p->media()->text = text;
    p->media()->timeSecond = 1765843200 + uint32_t(i) * 60;
    for (int k = 0; k < (i % 4 == 0 ? 0 : i % 13); ++k) {
        auto item = TDXDataMsgCircle::init();
        item->setCircleType(TDXDataMsgCircle::kCirclePicture);
        item->msgCircleIndex = uint32_t(k);
        auto m = TDXDataMedia::initWithMediaClass(TDXDataMedia::kPicture, 0);
        m->width = 200;
        m->height = 150;
        item->setMedia(m);
        p->media()->mArrObj.push_back(item);
    }
    p->isURL = i % 11 == 0;
    p->isExpand_Circle_AC = i % 3 == 0;
    for (int k = 0; k < i % 9; ++k) {
        auto sub = TDXDataMsgCircle::init();
        sub->circleType = k % 2 ? TDXDataMsgCircle::kCircleComment : TDXDataMsgCircle::kCircleLike;
        sub->msgSender = kSelf + uint64_t(k);
        sub->msgRelated = p->msgCode;
        sub->msgCode = 0x90000 + uint64_t(i) * 16 + uint64_t(k);
        sub->media()->setMediaClass(TDXDataMedia::kText);
        sub->media()->text = "好鱼！";
        sub->media()->timeSecond = p->media()->timeSecond + uint32_t(k);
        sub->setMsgSenderName(TDXDataText::initWithText("渔友" + std::to_string(k)));
        p->appendSub(sub);
    }
    return p;
}

struct Feed {
    bench::ClientRoot root{"bench_zone_cells"};
    pf::UITestDriver driver{"375x667@2"};
    std::vector<TDXCircle> posts;
    Feed() {
        TDXBundle::setMainScreenScale(2);
        TDXBundle::setMainScreenBounds({375, 667, false});
        for (int i = 0; i < kPosts; ++i) posts.push_back(makePost(i));
    }
};

void BM_FirstHeights(benchmark::State& state) {
    Feed feed;
    for (auto _ : state) {
        for (auto& p : feed.posts) p->prepareUpdate();
        double sum = 0;
        for (auto& p : feed.posts) sum += TDXVZoneCell::getCellHeight(p);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kPosts);
}
BENCHMARK(BM_FirstHeights)->Unit(benchmark::kMillisecond);

void BM_CachedHeights(benchmark::State& state) {
    Feed feed;
    for (auto& p : feed.posts) TDXVZoneCell::getCellHeight(p);
    for (auto _ : state) {
        double sum = 0;
        for (auto& p : feed.posts) sum += TDXVZoneCell::getCellHeight(p);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kPosts);
}
BENCHMARK(BM_CachedHeights)->Unit(benchmark::kMicrosecond);

void BM_BindReusedCell(benchmark::State& state) {
    Feed feed;
    auto cell = TDXVZoneCell::initWithStyle(pf::UITableViewCellStyle::Default,
                                            TDXVZoneCell::kCellIdentifier);
    for (auto& p : feed.posts) TDXVZoneCell::getCellHeight(p);
    size_t i = 0;
    for (auto _ : state) {
        auto& p = feed.posts[i++ % feed.posts.size()];
        cell->prepareForReuse();
        p->prepareForReuse();
        TDXVZoneCell::getCellHeight(p);
        cell->setupData(p);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BindReusedCell)->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
