// The friend list and the phone-book match through the engine, over a transport that
// answers at once from memory: a download of 2,000 friends with 40 fish-charm types each
// (element mode 2), the same list from the device, and an address book of 10,000 entries
// uploaded and matched (half of the numbers belong to players).
#include <benchmark/benchmark.h>

#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "bench/store_root.h"
#include "engine/bridge/TDEngineNames.h"
#include "engine/cate/friend/friend_main.h"
#include "engine/cate/phone/phone_main.h"
#include "engine/grive/grive_engine.h"
#include "engine/main/engine_config.h"
#include "engine/main/engine_main.h"
#include "engine/main/engine_transport.h"
#include "engine/transmit/td_packet.h"
#include "share/drive/drive_bytes.h"

namespace {

constexpr uint64_t kUser = (uint64_t(5) << 39) | (uint64_t(77) << 6) | 3;
constexpr uint32_t kFriends = 2000;
constexpr uint32_t kCharmTypes = 40;
constexpr uint32_t kPage = 500;
constexpr uint32_t kBook = 10000;

uint64_t Friend_Code(uint32_t i) {
    return (uint64_t(5) << 39) | (uint64_t(i + 1) << 18);
}

// The server's answers by instruction.
CDriveTLV Serve(uint32_t ins, CDriveTLV& body) {
    CDriveTLV rep;
    if (ins == _Ins_Friend_List_Friend) {
        uint32_t start = body.SeekInt(_Tag_Start);
        uint32_t end = std::min(start + kPage, kFriends);
        for (uint32_t i = start; i < end; ++i) {
            uint8_t r[64] = {};
            TD_Put64(r, Friend_Code(i));
            TD_Put32(r + 16, i);
            TD_Put32(r + 32, i * 10);
            rep.AddTLV(_Tag_Friend, r, sizeof r);
        }
        rep.AddInt(_Tag_Count, end < kFriends ? 1 : 0);
    } else if (ins == _Ins_Friend_List_Symbol) {
        uint64_t code = body.SeekLargeInt(_Tag_Friend);
        for (uint32_t t = 0; t < kCharmTypes; ++t) {
            uint8_t r[16] = {};
            TD_Put64(r, code);
            TD_Put16(r + 8, static_cast<uint16_t>((0x350 + (t / 10) * 0x10 + t % 10) << 1));
            TD_Put16(r + 10, 3);
            TD_Put16(r + 12, 4);
            rep.AddTLV(friend_tag::Flag9, r, sizeof r);
        }
    } else if (ins == _Ins_Phone_Get_Collect) {
        uint32_t len = 0;
        const unsigned char* keys = body.SeekData(_Tag_Phone, &len);
        for (uint32_t i = 0; keys && i + 8 <= len; i += 16) {  // every other number is owned
            uint8_t item[16];
            TD_Put64(item, TD_Get64(keys + i) | (uint64_t{1} << 48));
            TD_Put64(item + 8, Friend_Code(i / 16 % kFriends));
            rep.AddTLV(_Tag_P1, item, sizeof item);
        }
    }
    return rep;
}

struct MemoryTransport : CEngTransport {
    void Transmit(std::unique_ptr<CEngTransmitAsk> ask) override {
        std::vector<unsigned char> bytes = ask->packet;
        CTDAsk req(bytes.data(), static_cast<int>(bytes.size()));
        CDriveTLV body(req.GetBuf(), static_cast<int>(req.GetLen()));
        CDriveTLV answer = Serve(req.Get_Ins(), body);
        CTDRet ret;
        ret.Set_Status(0);
        ret.Set_Serial(ask->nSerial);
        if (answer.GetLen()) ret.SetData(answer.GetBuf(), answer.GetLen());
        ask->nIns &= ~TD_INS_RET_ENCRYPTED;
        Engine_Transmit_Done(std::move(ask), 0, ret.Get_Packet(), ret.Get_Packet_Len());
    }
    int Get_Center_Addr(std::string& host, uint32_t& port) override {
        host = "127.0.0.1";
        port = 9;
        return 1;
    }
    int Get_Addr(uint32_t, std::string hosts[2], uint32_t ports[2]) override {
        hosts[0] = hosts[1] = "127.0.0.1";
        ports[0] = ports[1] = 9;
        return 1;
    }
};

// Runs one command and waits for its final answer; the number of elements under `tag`.
uint32_t Run(uint32_t cmd, const CDriveTLV& args, uint16_t tag) {
    struct Done {
        std::mutex m;
        std::condition_variable cv;
        bool done = false;
        uint32_t count = 0;
    };
    auto d = std::make_shared<Done>();
    Engine_Cmd(cmd, args.GetBuf(), args.GetLen(), kUser, 0, 0, [d, tag](TDEngineAnswer&& a) {
        if (a.status >= kStatusMore && a.status <= kStatusLocal) return;
        CDriveTLV t(a.data.data(), static_cast<int>(a.data.size()));
        std::lock_guard<std::mutex> g(d->m);
        d->count = t.CountTag(tag);
        d->done = true;
        d->cv.notify_all();
    });
    std::unique_lock<std::mutex> g(d->m);
    d->cv.wait(g, [&] { return d->done; });
    return d->count;
}

struct Engine {
    Bench_Store_Root root;
    Engine() {
        Engine_Config_Reset();
        Engine_Set_RootDir(root.path.c_str());
        std::filesystem::create_directories(root.path + "/tidemar2.0");
        std::ofstream(root.path + "/tidemar2.0/engine.conf") << "log_console = 0\n";
        GTD_Install_Engine_Hooks();
        Friend_Install();
        Phone_Install();
        Engine_Set_Transport_Factory([] { return std::make_unique<MemoryTransport>(); });
        Engine_Init(4, 0, 100);
        CDriveTLV list;
        list.AddInt(_Tag_Mode, 2);
        Run(_Cmd_Friend_List_Friend, list, _Tag_Friend);
        for (uint32_t i = 0; i < kFriends; ++i) {
            CDriveTLV charms;
            charms.AddLargeInt(_Tag_Friend, Friend_Code(i));
            charms.AddInt(_Tag_Get_Type, 2);
            Run(_Cmd_Friend_List_Symbol, charms, friend_tag::Flag9);
        }
    }
    ~Engine() { Engine_Shut(); }
};

Engine& The_Engine() {
    static Engine e;
    return e;
}

CDriveTLV Friend_List(uint32_t kind) {
    CDriveTLV t;
    t.AddInt(_Tag_Mode, kind);
    t.AddInt(_Tag_Type, 2);
    return t;
}

void BM_FriendListDownload(benchmark::State& state) {
    The_Engine();
    CDriveTLV args = Friend_List(2);
    uint32_t n = 0;
    for (auto _ : state) n = Run(_Cmd_Friend_List_Friend, args, _Tag_Friend);
    if (n != kFriends) state.SkipWithError("friend list incomplete");
}
BENCHMARK(BM_FriendListDownload)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FriendListLocal(benchmark::State& state) {
    The_Engine();
    CDriveTLV args = Friend_List(1);
    uint32_t n = 0;
    for (auto _ : state) n = Run(_Cmd_Friend_List_Friend, args, _Tag_Friend);
    if (n != kFriends) state.SkipWithError("friend list incomplete");
}
BENCHMARK(BM_FriendListLocal)->Unit(benchmark::kMillisecond)->UseRealTime();

// Each round uploads and matches a book of numbers the device has not seen.
void BM_PhoneBookUploadAndMatch(benchmark::State& state) {
    The_Engine();
    static uint64_t round = 0;
    uint32_t matched = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++round;
        CDriveTLV book;
        book.AddInt(_Tag_Total, kBook);
        for (uint32_t i = 0; i < kBook; ++i) {
            CDriveTLV e;
            std::string phone = std::to_string(13000000000ull + round * kBook + i);
            e.AddString(_Tag_Phone, phone.c_str());
            e.AddString(_Tag_NickName, "钓友");
            e.AddInt(_Tag_Start, i % 32);
            book.AddTLV(_Tag_P1, e.GetBuf(), e.GetLen());
        }
        CDriveTLV match = book;
        match.AddInt(_Tag_Get_Type, 1);  // the owners are all friends
        state.ResumeTiming();
        Run(_Cmd_Phone_Phone_Set, book, _Tag_Data);
        matched = Run(_Cmd_Phone_Phone_Get, match, _Tag_Data);
    }
    if (matched != kBook / 2) state.SkipWithError("match incomplete");
}
BENCHMARK(BM_PhoneBookUploadAndMatch)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
