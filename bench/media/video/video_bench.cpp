// Video costs the chat pays: the poster of a received 1080p film (first frame, upright), and
// converting a 10-second 720p film for sending (medium preset).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/base/files.h"
#include "platform/graphics/context.h"
#include "platform/graphics/image.h"
#include "platform/media/video/AVAsset.h"
#include "platform/media/video/AVAssetExportSession.h"
#include "platform/media/video/Mp4Writer.h"
#include "platform/media/video/private_folder.h"

namespace {

// A private folder with the two source films, made once and removed at exit.
struct Films {
    std::string folder, hd1080, hd720;
    Films() {
        folder = pf::makePrivateFolder("tidemar-video-bench-").value_or("");
        if (folder.empty()) abort();
        hd1080 = folder + "/1080p.mp4";
        hd720 = folder + "/720p.mp4";
        if (!write(hd1080, 1920, 1080, 2, true) || !write(hd720, 1280, 720, 10, false)) abort();
    }
    ~Films() { pf::removeTree(folder); }

    // A moving bar over a gradient at 30 frames per second, with a tone; turned upright
    // (rotation 90) as phones record.
    static bool write(const std::string& path, int w, int h, int seconds, bool turned) {
        pf::Mp4WriterOptions o;
        o.width = w;
        o.height = h;
        o.frameRate = 30;
        o.rotation = turned ? 90 : 0;
        o.audioSampleRate = 44100;
        o.audioChannels = 2;
        pf::Mp4Writer writer;
        if (!writer.open(path, o)) return false;
        std::vector<float> tone(44100 / 30 * 2);
        for (int i = 0; i < seconds * 30; ++i) {
            pf::UIGraphicsImageContext ctx(pf::CGSize{double(w), double(h)}, true, 1);
            auto& c = ctx.context();
            for (int band = 0; band < 8; ++band) {
                c.setFillColor(pf::UIColor(band / 8.0, 0.4, 1 - band / 8.0));
                c.fillRect(pf::CGRect(0, h * band / 8.0, w, h / 8.0));
            }
            c.setFillColor(pf::UIColor(1, 1, 1));
            c.fillRect(pf::CGRect(double(i * 16 % w), 0, 40, h));
            if (!writer.appendImage(*ctx.image())) return false;
            for (size_t s = 0; s < tone.size() / 2; ++s)
                tone[2 * s] = tone[2 * s + 1] =
                    0.2f *
                    float(std::sin(2 * M_PI * 440 * double(i * tone.size() / 2 + s) / 44100));
            if (!writer.appendAudio(tone.data(), tone.size() / 2)) return false;
        }
        return writer.finish();
    }
};

Films& films() {
    static Films f;
    return f;
}

void BM_FirstFrame1080p(benchmark::State& state) {
    const auto& path = films().hd1080;
    for (auto _ : state) {
        auto image = pf::AVAssetImageGenerator::firstFrame(path);
        if (!image) state.SkipWithError("no first frame");
        benchmark::DoNotOptimize(image);
    }
}
BENCHMARK(BM_FirstFrame1080p)->Unit(benchmark::kMillisecond);

void BM_Export720p10sMedium(benchmark::State& state) {
    const auto& source = films().hd720;
    int n = 0;
    for (auto _ : state) {
        pf::AVAssetExportSession session(pf::AVURLAsset::assetWithPath(source),
                                         pf::AVAssetExportPreset::MediumQuality);
        session.outputURL = films().folder + "/out" + std::to_string(n++) + ".mp4";
        if (!session.exportNow()) state.SkipWithError(session.error().c_str());
        state.PauseTiming();
        std::remove(session.outputURL.c_str());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Export720p10sMedium)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Export720p10sLow(benchmark::State& state) {
    const auto& source = films().hd720;
    int n = 0;
    for (auto _ : state) {
        pf::AVAssetExportSession session(pf::AVURLAsset::assetWithPath(source),
                                         pf::AVAssetExportPreset::LowQuality);
        session.outputURL = films().folder + "/low" + std::to_string(n++) + ".mp4";
        if (!session.exportNow()) state.SkipWithError(session.error().c_str());
        state.PauseTiming();
        std::remove(session.outputURL.c_str());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Export720p10sLow)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
