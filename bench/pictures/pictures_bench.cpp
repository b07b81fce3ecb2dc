// Drawing each picture type from seeded omen records on a 375-point-wide screen at scale 2: what
// the friends-picture page waits for before it shows a picture.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "client/core/TDXTLV.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/games/pictures/TDXPictureDrawer.h"
#include "platform/ui/UIWindow.h"

namespace {

std::vector<uint8_t> words(int count, size_t size, int seed) {
    std::vector<uint8_t> out(size, 0);
    for (int i = 0; i < count && 4 * i + 4 <= static_cast<int>(size); ++i)
        out[4 * i] = static_cast<uint8_t>((i * 37 + seed) % 200);
    return out;
}

struct Inputs {
    std::shared_ptr<TDXTLV> omen = std::make_shared<TDXTLV>();
    std::shared_ptr<TDXTLV> wuxing = std::make_shared<TDXTLV>();
    TDXPictureDrawer::Surnames surnames;

    Inputs() {
        pf::UIScreen::selectProfile("375x667@2");
        TDXThemeConfig::sharedInstance();
        omen->addTagWithData(TDXOmenTag::Tidemar, words(28, 112, 1));
        omen->addTagWithData(TDXOmenTag::Animals, words(12, 64, 2));
        omen->addTagWithData(TDXOmenTag::StarAtlas, words(12, 64, 3));
        omen->addTagWithData(TDXOmenTag::Consumption, words(24, 96, 4));
        for (int n = 0; n < 5; ++n) omen->addTagWithData(TDXOmenTag::Blessing, words(60, 240, n));
        std::vector<uint8_t> grid(512, 0);
        for (int i = 0; i < 128; ++i) grid[2 * i] = static_cast<uint8_t>(i % 40);
        omen->addTagWithData(TDXOmenTag::Surname, grid);
        wuxing->addTagWithData(TDXOmenTag::Wuxing, words(5, 64, 5));
        const char* names[] = {"赵", "钱", "孙", "李", "周", "吴", "郑", "王"};
        for (int i = 0; i < 40; ++i) surnames.emplace_back(names[i % 8]);
    }
};

const Inputs& inputs() {
    static Inputs in;
    return in;
}

void BM_DrawPicture(benchmark::State& state) {
    const Inputs& in = inputs();
    const int32_t type = static_cast<int32_t>(state.range(0));
    // Named images are decoded on the first draw and kept; time the draws after it.
    TDXPictureDrawer::imageWithPictureType(type, in.omen, in.wuxing, in.surnames);
    for (auto _ : state) {
        auto result = TDXPictureDrawer::imageWithPictureType(type, in.omen, in.wuxing, in.surnames);
        if (result.empty()) state.SkipWithError("nothing drawn");
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_DrawPicture)
    ->ArgName("type")
    ->Arg(TDXPictureType::Tidemar)
    ->Arg(TDXPictureType::Animals)
    ->Arg(TDXPictureType::StarAtlas)
    ->Arg(TDXPictureType::Surname)
    ->Arg(TDXPictureType::Diagram)
    ->Arg(TDXPictureType::Baifu)
    ->Arg(TDXPictureType::Baigong)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
