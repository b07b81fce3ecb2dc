// Messages and media through the engine against the loopback peer, with a raw UDP ping-pong
// on the same machine in the same run for scale: text sends between two accounts (rate and
// round trip) and a video's upload and download (MiB/s, 10 and 20 MiB for linearity).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <vector>

#include "bench/support/engine_bench.h"
#include "bench/support/udp_bench.h"
#include "engine/bridge/TDEngineNames.h"
#include "engine/cate/msg/msg_main.h"
#include "engine/cate/msg/msg_tags.h"
#include "engine/grive/grive_engine.h"
#include "engine/grive/grive_shared.h"
#include "engine/main/engine_main.h"
#include "engine/main/engine_store.h"
#include "engine/transmit/td_packet.h"
#include "share/drive/drive_crypto.h"
#include "share/drive/drive_file.h"
#include "tests/peer/peer_msg.h"

namespace {

using Clock = std::chrono::steady_clock;
// The peer with two accounts, and one engine logged in as the first with its channel open.
class World {
public:
    World() : eng_("tidemar-bench-msg", [] { Msg_Install(); }, {8}) {
        messages_ = std::make_unique<CPeerMsg>(eng_.peer(), eng_.keys());
        velto = eng_.accounts().Add_Account("velto2026", "tide2026");
        marlo = eng_.accounts().Add_Account("marlo2026", "tide2026");
        messages_->Seed({velto, marlo});
        ok = eng_.login("velto2026", "tide2026");
        Engine_Cmd(_Cmd_Msg_RegisterCB, nullptr, 0, velto, 0, 0, [this](TDEngineAnswer&& a) {
            CDriveTLV t(a.data.data(), static_cast<int>(a.data.size()));
            if (a.status != kStatusLocal || t.SeekInt(_Tag_Kind) != kNotify_Media_Progress) return;
            std::lock_guard<std::mutex> g(m_);
            lastPercent_ = t.SeekInt(kTagMsg_Percent);
            lastStatus_ = t.SeekInt(kTagMsg_Status);
            ++progress_;
            cv_.notify_all();
        });
    }
    ~World() { eng_.shut(); }

    // One command to its final answer.
    uint32_t Call(uint32_t cmd, uint64_t user, const CDriveTLV* t) {
        return eng_.call(cmd, user, t);
    }
    static CDriveTLV Text(uint64_t to, uint64_t id) {
        CDriveTLV t;
        t.AddTLV(kTagMsg_Targets, &to, 8);
        t.AddLargeInt(kTagMsg_SendId, id);
        t.AddChar(kTagMsg_Class, 100);
        t.AddChar(kTagMsg_Type, 32);
        CDriveTLV ext;
        ext.AddString(kTagMsg_Text, "a short line of chat, as most are");
        t.AddTLV(kTagMsg_Ext, ext.GetBuf(), ext.GetLen());
        return t;
    }
    // Waits for a media notice of 100 percent or a failure; false on a failure.
    bool Wait_Media() {
        std::unique_lock<std::mutex> g(m_);
        cv_.wait_for(g, std::chrono::seconds(120),
                     [&] { return lastPercent_ == 100 || lastStatus_ != 0; });
        bool good = lastPercent_ == 100 && lastStatus_ == 0;
        lastPercent_ = 0;
        lastStatus_ = 0;
        return good;
    }

    uint64_t velto = 0, marlo = 0;
    bool ok = false;
    CPeerMsg& Messages() { return *messages_; }

private:
    bench::PeerEngine eng_;
    std::unique_ptr<CPeerMsg> messages_;
    std::mutex m_;
    std::condition_variable cv_;
    uint32_t lastPercent_ = 0, lastStatus_ = 0;
    int progress_ = 0;
};

// The engine stops when the run ends, before the transport's own state goes.
World& The_World() {
    static World w;
    return w;
}

uint64_t g_nextId = 1'800'000'000'000'000ull;

// 10,000 texts from one account to the other, all in flight at once: the rate, and each
// message's time from its command to its answer.
void BM_SendTexts10000(benchmark::State& state) {
    World& w = The_World();
    if (!w.ok) return state.SkipWithError("no login against the peer");
    constexpr int kCount = 10000;
    int64_t total = 0;
    std::vector<double> rtt;
    for (auto _ : state) {
        std::mutex m;
        std::condition_variable cv;
        int done = 0, failed = 0;
        std::vector<Clock::time_point> start(kCount);
        std::vector<double> us(kCount);
        for (int i = 0; i < kCount; ++i) {
            CDriveTLV t = World::Text(w.marlo, g_nextId++);
            start[i] = Clock::now();
            Engine_Cmd(_Cmd_Msg_Set_Letter, t.GetBuf(), t.GetLen(), w.velto, 0, 0,
                       [&, i](TDEngineAnswer&& a) {
                           if (a.status >= kStatusMore && a.status <= kStatusLocal) return;
                           std::lock_guard<std::mutex> g(m);
                           us[i] = bench::microsSince(start[i]);
                           if (a.status) ++failed;
                           ++done;
                           cv.notify_all();
                       });
        }
        std::unique_lock<std::mutex> g(m);
        cv.wait(g, [&] { return done == kCount; });
        if (failed) state.SkipWithError("a send failed");
        rtt.insert(rtt.end(), us.begin(), us.end());
        total += kCount;
    }
    state.counters["msgs_per_s"] =
        benchmark::Counter(static_cast<double>(total), benchmark::Counter::kIsRate);
    state.counters["p50_in_flight_us"] = bench::percentile(rtt, 0.5);
}

// One text at a time, and a raw ping-pong after each: the round trips side by side.
void BM_TextVsRawRoundTripInTurn(benchmark::State& state) {
    World& w = The_World();
    if (!w.ok) return state.SkipWithError("no login against the peer");
    bench::RawPinger raw;
    std::vector<double> e, r;
    for (auto _ : state) {
        CDriveTLV t = World::Text(w.marlo, g_nextId++);
        auto t0 = Clock::now();
        if (w.Call(_Cmd_Msg_Set_Letter, w.velto, &t) != 0) return state.SkipWithError("failed");
        e.push_back(bench::microsSince(t0));
        r.push_back(raw.once());
    }
    state.counters["text_p50_us"] = bench::percentile(e, 0.5);
    state.counters["raw_udp_p50_us"] = bench::percentile(r, 0.5);
    state.counters["ratio_p50"] = bench::percentile(e, 0.5) / bench::percentile(r, 0.5);
}

// A video file of `size` bytes, distinct per call, in the engine's video folder.
std::string Make_Video(uint32_t size, uint8_t digest[16]) {
    static uint32_t seed = 1;
    std::vector<uint8_t> data(size);
    uint32_t x = ++seed * 2654435761u;
    for (auto& b : data) {
        x = x * 1103515245u + 12345u;
        b = static_cast<uint8_t>(x >> 24);
    }
    CTDCrypto().MD5(data.data(), size, digest);
    std::string md5 = Msg_Md5_Name(digest);
    std::ofstream(Drive_Full_Path(Msg_Video_File(digest)), std::ios::binary)
        .write(reinterpret_cast<const char*>(data.data()), size);
    return md5;
}

// Upload (sent as a video message) and download of one video; MiB/s each.
void BM_Video(benchmark::State& state) {
    World& w = The_World();
    if (!w.ok) return state.SkipWithError("no login against the peer");
    const uint32_t size = static_cast<uint32_t>(state.range(0)) << 20;
    double upSec = 0, downSec = 0;
    int64_t n = 0;
    for (auto _ : state) {
        uint8_t d[16];
        std::string md5 = Make_Video(size, d);
        CDriveTLV t = World::Text(w.marlo, g_nextId++);
        t.AddString(kTagMsg_Md5, md5.c_str());
        t.AddInt(kTagMsg_MediaClass, 3);
        t.AddInt(kTagMsg_Size, size);
        auto t0 = Clock::now();
        if (w.Call(_Cmd_Msg_Set_Letter, w.velto, &t) != 0 || !w.Wait_Media())
            return state.SkipWithError("the upload failed");
        double up = bench::microsSince(t0) / 1e6;
        // The device forgets it; the download brings it back from the peer.
        GTD_Reset_Media();
        uint8_t tag[32] = {};
        uint64_t code =
            (w.velto & ~(0xFFFFull << 18)) | (uint64_t{d[0]} << 18) | (uint64_t{d[1]} << 26);
        std::memcpy(tag, &code, 8);
        uint16_t bits = (1u << 4) | (3u << 6);
        std::memcpy(tag + 8, &bits, 2);
        std::memcpy(tag + 18, d + 2, 14);
        CDriveTLV get;
        get.AddTLV(kTagMsg_Media, tag, 32);
        get.AddChar(kTagMsg_Part, 2);
        t0 = Clock::now();
        if (w.Call(_Cmd_Msg_Get_Media, w.velto, &get) != 0 || !w.Wait_Media())
            return state.SkipWithError("the download failed");
        double down = bench::microsSince(t0) / 1e6;
        state.SetIterationTime(up + down);
        upSec += up;
        downSec += down;
        ++n;
    }
    double mib = static_cast<double>(size) / (1 << 20) * static_cast<double>(n);
    state.counters["up_MiB_per_s"] = mib / upSec;
    state.counters["down_MiB_per_s"] = mib / downSec;
    state.counters["up_s"] = upSec / static_cast<double>(n);
    state.counters["down_s"] = downSec / static_cast<double>(n);
}

BENCHMARK(BM_SendTexts10000)->UseRealTime()->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextVsRawRoundTripInTurn)->UseRealTime()->Iterations(2000);
BENCHMARK(BM_Video)->Arg(10)->Arg(20)->UseManualTime()->Iterations(3)->Unit(
    benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
