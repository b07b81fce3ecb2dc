// Message store: receiving into one conversation while many dialogs exist, a chat history
// page out of a large conversation, and a circle feed page over many friends' posts. The
// stores sync as they do in the engine, so the files go under TIDEMAR_BENCH_DIR (default
// /tmp): give it a disk folder.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/store_root.h"
#include "engine/bridge/TDEngineNames.h"
#include "engine/grive/grive_message.h"
#include "engine/grive/grive_msgproc.h"
#include "engine/grive/grive_public.h"
#include "engine/grive/grive_user.h"
#include "share/drive/drive_file.h"
#include "share/drive/drive_mem.h"

namespace {

constexpr uint64_t kUser = (uint64_t{1} << 40) | 0x1000;

uint64_t Person(uint64_t n) {
    return (uint64_t{1} << 40) | (n << 6);
}

using Root = Bench_Store_Root;

// Counts what the store sends; the client side costs nothing here.
struct Host : GTDMessage_Host {
    GTDUser* pUser = nullptr;
    uint64_t events = 0, bytes = 0;
    uint32_t mark = 0;
    GTDUser* User() override { return pUser; }
    void Post_Cmd(uint32_t, const CDriveTLV*) override {}
    void Notify(uint32_t, CDriveTLV* p) override {
        ++events;
        bytes += p ? p->GetLen() : 0;
    }
    void Dispatch_Push(const void*, uint32_t, int) override {}
    bool Is_Active() override { return true; }
    bool Relate_Notify() override { return true; }
    uint32_t& Relate_Mark() override { return mark; }
};

struct Stores {
    Root root;
    Host host;
    std::unique_ptr<GTDUser> user{new GTDUser(nullptr, kUser)};
    std::unique_ptr<GTDMessage> msg;
    Stores() {
        host.pUser = user.get();
        msg = std::make_unique<GTDMessage>(&host, kUser);
    }
};

// A text message of about 60 bytes of content, as chats mostly carry.
std::vector<uint8_t> Chat(uint64_t code, uint64_t sender, uint64_t from, uint32_t rank = 0,
                          uint64_t linker = 0) {
    Record_Cessage h{};
    h.nCode = code;
    h.nFlag = (uint64_t{100} << 48) | (uint64_t{32} << 56) | (uint64_t{rank} << 6);
    h.nSender = sender;
    h.nFrom = from;
    h.nLinker = linker;
    CDriveTLV ext;
    ext.AddInt(_Tag_Msg_Status, 16);
    ext.AddString(_Tag_SubmitText, "今天的鱼塘很热闹，大家都来钓鱼吧！see you at the pond");
    std::vector<uint8_t> b(sizeof h + ext.GetLen());
    std::memcpy(b.data(), &h, sizeof h);
    std::memcpy(b.data() + sizeof h, ext.GetBuf(), ext.GetLen());
    return b;
}

uint32_t Receive(GTDMessage& m, const std::vector<uint8_t>& rec) {
    uint32_t n = static_cast<uint32_t>(rec.size());
    auto* p = static_cast<uint8_t*>(Drive_Malloc(n));
    std::memcpy(p, rec.data(), n);
    uint32_t r = m.msgFromCsg(p, n, 1, 1);
    Drive_Free(p);
    return r;
}

// Receives `n` messages, each batch of `nBatch` as one store commit (a pushed batch).
void Receive_Batches(Stores& s, uint64_t& sec, uint64_t from, int n, int nBatch,
                     benchmark::State* state = nullptr) {
    for (int i = 0; i < n; i += nBatch) {
        GTDBase::Batch batch(s.msg.get());
        for (int j = i; j < n && j < i + nBatch; ++j)
            if (Receive(*s.msg, Chat(sec++, from, from)) != 1 && state)
                state->SkipWithError("not stored");
    }
}

// Each iteration receives 10,000 new messages from one peer while 1,000 dialogs exist, in
// batches of `state.range(0)`.
void BM_Receive_Into_Conversation(benchmark::State& state) {
    Stores s;
    {
        GTDBase::Batch batch(s.msg.get());
        for (uint64_t i = 1; i <= 1000; ++i) Receive(*s.msg, Chat(1000 + i, Person(i), Person(i)));
    }
    uint64_t sec = 100000;
    for (auto _ : state)
        Receive_Batches(s, sec, Person(7), 10000, static_cast<int>(state.range(0)), &state);
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Receive_Into_Conversation)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

// 50,000 messages in one conversation; a page of 20 older than a message `state.range(0)`
// from the newest.
void BM_History_Page(benchmark::State& state) {
    static Stores* s = [] {
        auto* st = new Stores;
        uint64_t sec = 1000000;
        Receive_Batches(*st, sec, Person(7), 50000, 1000);
        return st;
    }();
    Record_Cessage h{};
    h.nFrom = Person(7);
    std::unique_ptr<TDMsg> p(s->msg->New_Msg(&h, sizeof h));
    uint64_t nTime = (1000000ull + 50000 - state.range(0)) * 1000000;
    for (auto _ : state) {
        if (p->loadMsg(nTime, 0, 20) != 20) state.SkipWithError("short page");
    }
}
BENCHMARK(BM_History_Page)->Arg(0)->Arg(25000)->Unit(benchmark::kMicrosecond);

// The user's own message into that conversation: the local echo, then the send completion.
void BM_Send_Into_Large_Conversation(benchmark::State& state) {
    static Stores* s = [] {
        auto* st = new Stores;
        uint64_t sec = 1000000;
        Receive_Batches(*st, sec, Person(7), 50000, 1000);
        return st;
    }();
    uint64_t sendID = 1100000ull * 1000000;
    for (auto _ : state) {
        ++sendID;
        uint64_t local = Gable_Local_Code(sendID);
        for (uint32_t status : {256u, 4096u}) {
            std::vector<uint8_t> rec = Chat(local, kUser, Person(7));
            Record_Cessage h;
            std::memcpy(&h, rec.data(), sizeof h);
            h.nSendID = sendID;
            if (status == 256) h.nFlag |= 1u << 9;
            std::memcpy(rec.data(), &h, sizeof h);
            std::memcpy(rec.data() + sizeof h + 3, &status, 4);  // the status is the first element
            uint32_t n = static_cast<uint32_t>(rec.size());
            auto* p = static_cast<uint8_t*>(Drive_Malloc(n));
            std::memcpy(p, rec.data(), n);
            s->msg->msgFromCsg(p, n, 0, 1);
            Drive_Free(p);
        }
    }
}
BENCHMARK(BM_Send_Into_Large_Conversation)->Unit(benchmark::kMicrosecond);

// 1,000 friends with one post each (two comments, two likes); a feed page of 20.
void BM_Feed_Page(benchmark::State& state) {
    Stores s;
    {
        GTDBase::Batch user(s.user.get());
        GTDBase::Batch msg(s.msg.get());
        for (uint64_t i = 1; i <= 1000; ++i) {
            uint8_t f[64] = {};
            uint64_t c = Person(i);
            std::memcpy(f, &c, 8);
            s.user->Insert_Friend(c, f, 0, 1);
            uint64_t post = 5000000 + i;
            std::vector<uint8_t> rec = Chat(post, c, c, 1);
            Receive(*s.msg, rec);
            for (uint64_t k = 1; k <= 2; ++k)
                Receive(*s.msg, Chat(post + 1000 * k + 100000, Person(i % 1000 + 1), c, 3, post));
            Cecord_Cycle_Mark m{};
            m.nCode = post;
            m.nSecond = static_cast<uint32_t>(post);
            m.nRecvTime = m.nUpdateTime = Gable_Code_Us(post);
            m.nOrderTime = 1;
            m.nFrom = c;
            s.msg->Deal_Mark(&m, sizeof m, 0, 1);
            for (uint64_t k = 1; k <= 2; ++k) {
                Record_AessageEx a{};
                a.nCode = post;
                a.nFlag = 2 | (1u << 12);
                a.nSender = Person((i + k) % 1000 + 1);
                a.nActCode = post + k;
                a.nStatus = 16;
                a.nFrom = c;
                s.msg->Action_Table()->Set_Cache_Code(c);
                s.msg->Action_Table()->Insert_Aessage(&a, sizeof a);
            }
        }
    }
    Record_Cessage h{};
    h.nFlag = uint64_t{1} << 6;
    std::unique_ptr<TDMsg> p(s.msg->New_Msg(&h, sizeof h));
    for (auto _ : state) {
        if (p->loadMsg(Gable_Code_Us(6000000), 0, 20) != 20) state.SkipWithError("short page");
    }
}
BENCHMARK(BM_Feed_Page)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
