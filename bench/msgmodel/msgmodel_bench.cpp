// Received message records parsed into display records, and the display properties (texts,
// kinds, text heights) of a mixed screenful of messages, first built and then read from the
// caches on the records. Items are records.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "client/core/TDXClientEnv.h"
#include "client/core/TDXRichTextLayout.h"
#include "client/messages/model/TDXDataMsg.h"

namespace {

constexpr double kWidth = 240;

TDXTLV record(uint64_t code, uint8_t cls, uint8_t type, uint64_t bits, const TDXTLV& ext) {
    TDXBytes rec;
    const uint64_t flags = (uint64_t{type} << 56) | (uint64_t{cls} << 48) | bits;
    for (uint64_t v :
         {code, flags, uint64_t{0}, 1000 + code % 50, uint64_t{0}, uint64_t{77}, code + 1})
        for (int k = 0; k < 8; ++k) rec.push_back(static_cast<uint8_t>(v >> (8 * k)));
    rec.insert(rec.end(), ext.data().begin(), ext.data().end());
    TDXTLV t;
    t.addTagWithData(0x28B, rec);
    t.addTagWithLargeInt(0x30, 1);
    return t;
}

// Texts, pictures with their media records, @-mention texts, links and revoke notices.
std::vector<TDXTLV> mixedRecords(int n) {
    static const char* texts[] = {"今天在鱼塘钓到一条大鱼😀", "明天一起去码头吧🎣🐟 see you",
                                  "渔获满满，收网回家，晚上一起吃饭吗？", "ok"};
    std::vector<TDXTLV> out;
    for (int i = 0; i < n; ++i) {
        TDXTLV ext;
        ext.addTagWithInt(0x8904, 0x1000);
        uint8_t type = 32;
        uint64_t bits = 0;
        switch (i % 5) {
            case 0:
            case 1:
                ext.addTagWithString(0x8004, texts[i % 4]);
                break;
            case 2: {
                bits = 1;
                TDXBytes media(18, 0);
                media[8] = 1 << 6;
                media[16] = 48;
                media[17] = 64;
                ext.addTagWithData(0x8408, media);
                ext.addTagWithString(0x860F, "0123456789abcdef0123456789abcdef");
                break;
            }
            case 3: {
                bits = 2;
                ext.addTagWithString(0x8004, texts[(i + 1) % 4]);
                TDXTLV at;
                at.addTagWithLargeInt(0x30, 1001);
                at.addTagWithString(0x100, "渔友");
                ext.addTagWithData(0x28B, at.data());
                break;
            }
            default:
                type = i % 10 == 4 ? 34 : 2;
                ext.addTagWithString(0x10A, "https://example.test/a");
                ext.addTagWithString(0x2B8, "链接标题");
                break;
        }
        out.push_back(record(1700000000 + static_cast<uint64_t>(i), 100, type, bits, ext));
    }
    return out;
}

void setUp() {
    TDXLoginAccount a;
    a.accountCode = 1;
    TDXClientEnv::setLoginAccount(a);
}

void BM_ParseReceivedMessages(benchmark::State& state) {
    setUp();
    auto records = mixedRecords(10000);
    for (auto _ : state) {
        for (auto& r : records) {
            auto msg = TDXDataMsg::initWithTlv(&r);
            TDXMsg typed;
            TDXDataMsg::getTargetMsg(msg, [&](TDXMsg m, const std::string&) { typed = m; });
            benchmark::DoNotOptimize(typed);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(records.size()));
}
BENCHMARK(BM_ParseReceivedMessages)->Unit(benchmark::kMillisecond);

// What a chat cell asks of its record, keeping the text height on the record.
double displayProperties(TDXDataMsg& m) {
    if (!m.isClean) {
        auto text = m.text();
        TDXRichTextLayout::sizeOfTDXDataText(*text, kWidth);
        m.textHeight = text->heightUsed;
        m.isClean = true;
    }
    return m.textHeight + m.dispType() + m.drawIcon() + m.drawBubble() + m.isSendBySelf() +
           m.isBubbleArrow();
}

std::vector<TDXMsg> mixedMessages() {
    std::vector<TDXMsg> msgs;
    for (auto& r : mixedRecords(1000)) {
        auto m = TDXDataMsg::initWithTlv(&r);
        TDXDataMsg::getTargetMsg(m,
                                 [&](TDXMsg typed, const std::string&) { msgs.push_back(typed); });
    }
    return msgs;
}

void BM_DisplayPropertiesFirstBuild(benchmark::State& state) {
    setUp();
    for (auto _ : state) {
        state.PauseTiming();
        auto msgs = mixedMessages();
        state.ResumeTiming();
        double sum = 0;
        for (auto& m : msgs) sum += displayProperties(*m);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_DisplayPropertiesFirstBuild)->Unit(benchmark::kMillisecond);

void BM_DisplayPropertiesFromCaches(benchmark::State& state) {
    setUp();
    auto msgs = mixedMessages();
    for (auto& m : msgs) displayProperties(*m);
    for (auto _ : state) {
        double sum = 0;
        for (auto& m : msgs) sum += displayProperties(*m);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_DisplayPropertiesFromCaches)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
