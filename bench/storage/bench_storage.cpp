// 100,000 fixed 64-byte records keyed by a 64-bit code: one record table of a cell against
// SQLite (WITHOUT ROWID, WAL, synchronous=NORMAL), each write committed on its own.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/gable/gable_table.h"
#include "share/drive/drive_cell.h"
#include "share/drive/drive_file.h"

namespace {

constexpr int kRecords = 100000;

#pragma pack(push, 1)
struct Bench_Rec {
    uint64_t nCode;
    uint8_t aData[56];
};
#pragma pack(pop)
GABLE_SIZE(Bench_Rec, 64);

class Gable_Bench : public Gable_Table<Bench_Rec> {
public:
    explicit Gable_Bench(Drive_Cell* c) : Gable_Table(c, 1, 64, 0, 0) {}
};

const std::vector<uint64_t>& Keys(bool bSequential) {
    static std::vector<uint64_t> random, sequential;
    std::vector<uint64_t>& k = bSequential ? sequential : random;
    if (k.empty()) {
        std::mt19937_64 rng(42);
        for (int i = 0; i < kRecords; ++i) {
            uint64_t hi = rng() << 32;
            k.push_back(bSequential ? (hi | (1000u + static_cast<uint32_t>(i)))
                                    : (hi | ((rng() & 0xFFFFFFFFu) | 1)));
        }
    }
    return k;
}

std::string Fresh_Root() {
    char tmpl[] = "/tmp/tidemar-bench-XXXXXX";
    std::string root = mkdtemp(tmpl);
    return root;
}

struct Cell_Db {
    std::unique_ptr<Drive_Cell> cell;
    std::unique_ptr<Gable_Bench> table;
    explicit Cell_Db(const std::string& root, uint32_t nCache = 2u << 20) {
        Drive_Set_Root(root.c_str());
        cell = std::make_unique<Drive_Cell>();
        cell->Set_Table("tidemar2.0/data/public/bench_table.dat", 128);
        cell->Set_Memory(nullptr, cell->Memory_Size(16384, 0));
        cell->Open_Pool("tidemar2.0/data/public/bench_storage.dat", 0, 0x01234567);
        cell->Set_Auto_Flush();
        cell->Check_Version();
        cell->Set_Block_Cache(nCache);
        table = std::make_unique<Gable_Bench>(cell.get());
    }
    bool Insert(uint64_t k) {
        Bench_Rec r{};
        r.nCode = k;
        std::memcpy(r.aData, &k, 8);
        return table->Put_At(r, false) == 1;
    }
};

struct Sql_Db {
    sqlite3* db = nullptr;
    sqlite3_stmt* ins = nullptr;
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* del = nullptr;
    explicit Sql_Db(const std::string& root, uint32_t nCache = 2u << 20) {
        sqlite3_open((root + "/bench.db").c_str(), &db);
        sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr,
                     nullptr);
        std::string size = "PRAGMA cache_size=-" + std::to_string(nCache / 1024) + ";";
        sqlite3_exec(db, size.c_str(), nullptr, nullptr, nullptr);
        sqlite3_exec(db,
                     "CREATE TABLE IF NOT EXISTS t(k INTEGER PRIMARY KEY, v BLOB) WITHOUT ROWID;",
                     nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(db, "INSERT INTO t(k, v) VALUES(?, ?)", -1, &ins, nullptr);
        sqlite3_prepare_v2(db, "SELECT v FROM t WHERE k = ?", -1, &get, nullptr);
        sqlite3_prepare_v2(db, "DELETE FROM t WHERE k = ?", -1, &del, nullptr);
    }
    ~Sql_Db() {
        sqlite3_finalize(ins);
        sqlite3_finalize(get);
        sqlite3_finalize(del);
        sqlite3_close(db);
    }
    bool Insert(uint64_t k) {
        uint8_t v[56] = {};
        std::memcpy(v, &k, 8);
        sqlite3_bind_int64(ins, 1, static_cast<sqlite3_int64>(k));
        sqlite3_bind_blob(ins, 2, v, sizeof v, SQLITE_STATIC);
        bool ok = sqlite3_step(ins) == SQLITE_DONE;
        sqlite3_reset(ins);
        return ok;
    }
    bool Get(uint64_t k) {
        sqlite3_bind_int64(get, 1, static_cast<sqlite3_int64>(k));
        bool ok = sqlite3_step(get) == SQLITE_ROW && sqlite3_column_bytes(get, 0) == 56;
        sqlite3_reset(get);
        return ok;
    }
    bool Delete(uint64_t k) {
        sqlite3_bind_int64(del, 1, static_cast<sqlite3_int64>(k));
        bool ok = sqlite3_step(del) == SQLITE_DONE;
        sqlite3_reset(del);
        return ok;
    }
};

// A filled store kept for the read benchmarks.
struct Filled {
    std::string root;
    std::unique_ptr<Cell_Db> cell;
    std::unique_ptr<Sql_Db> sql;
};
Filled& Shared() {
    static Filled f;
    if (f.root.empty()) {
        f.root = Fresh_Root();
        f.cell = std::make_unique<Cell_Db>(f.root);
        f.sql = std::make_unique<Sql_Db>(f.root);
        sqlite3_exec(f.sql->db, "BEGIN", nullptr, nullptr, nullptr);
        for (uint64_t k : Keys(false)) {
            f.cell->Insert(k);
            f.sql->Insert(k);
        }
        sqlite3_exec(f.sql->db, "COMMIT", nullptr, nullptr, nullptr);
    }
    return f;
}

void BM_Insert_Cell(benchmark::State& state) {
    const auto& keys = Keys(state.range(0) != 0);
    for (auto _ : state) {
        state.PauseTiming();
        std::string root = Fresh_Root();
        auto db = std::make_unique<Cell_Db>(root);
        state.ResumeTiming();
        for (uint64_t k : keys)
            if (!db->Insert(k)) state.SkipWithError("insert failed");
        state.PauseTiming();
        db.reset();
        std::filesystem::remove_all(root);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}

void BM_Insert_Sqlite(benchmark::State& state) {
    const auto& keys = Keys(state.range(0) != 0);
    for (auto _ : state) {
        state.PauseTiming();
        std::string root = Fresh_Root();
        auto db = std::make_unique<Sql_Db>(root);
        state.ResumeTiming();
        for (uint64_t k : keys)
            if (!db->Insert(k)) state.SkipWithError("insert failed");
        state.PauseTiming();
        db.reset();
        std::filesystem::remove_all(root);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}

// Random point lookups; the argument is the memory both sides may keep (MiB): 2 is each
// side's default (SQLite's page cache, the cell's block cache).
void BM_Lookup_Cell(benchmark::State& state) {
    Filled& f = Shared();
    f.cell->cell->Flush();
    Cell_Db db(f.root, static_cast<uint32_t>(state.range(0)) << 20);
    const auto& keys = Keys(false);
    std::mt19937 rng(7);
    for (auto _ : state) {
        uint64_t k = keys[rng() % kRecords];
        if (!db.table->Get(k)) state.SkipWithError("missing");
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_Lookup_Sqlite(benchmark::State& state) {
    Filled& f = Shared();
    Sql_Db db(f.root, static_cast<uint32_t>(state.range(0)) << 20);
    const auto& keys = Keys(false);
    std::mt19937 rng(7);
    for (auto _ : state) {
        uint64_t k = keys[rng() % kRecords];
        if (!db.Get(k)) state.SkipWithError("missing");
    }
    state.SetItemsProcessed(state.iterations());
}

// Random lookups by key with the table walking forward (arg 0 = 0) or backward (1), of
// stored keys (arg 1 = 0) or of keys next to them that are not stored (1).
void BM_Lookup_Cell_Order(benchmark::State& state) {
    Filled& f = Shared();
    f.cell->cell->Flush();
    Cell_Db db(f.root);
    db.table->Set_Reverse(static_cast<int>(state.range(0)));
    bool bMissing = state.range(1) != 0;
    const auto& keys = Keys(false);
    std::mt19937 rng(7);
    for (auto _ : state) {
        uint64_t k = keys[rng() % kRecords];
        if ((db.table->Get(bMissing ? k ^ 1 : k) != nullptr) == bMissing)
            state.SkipWithError("wrong answer");
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_Walk_Cell(benchmark::State& state) {
    Filled& f = Shared();
    for (auto _ : state) {
        uint64_t n = 0, sum = 0;
        for (uint8_t* r = f.cell->table->Seek_First(0); r; r = f.cell->table->Seek_Next(), ++n)
            sum += r[8];
        benchmark::DoNotOptimize(sum);
        if (n != kRecords) state.SkipWithError("short walk");
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}

void BM_Walk_Sqlite(benchmark::State& state) {
    Filled& f = Shared();
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(f.sql->db, "SELECT k, v FROM t ORDER BY k", -1, &st, nullptr);
    for (auto _ : state) {
        uint64_t n = 0, sum = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            sum += static_cast<const uint8_t*>(sqlite3_column_blob(st, 1))[0];
            ++n;
        }
        sqlite3_reset(st);
        benchmark::DoNotOptimize(sum);
        if (n != kRecords) state.SkipWithError("short walk");
    }
    sqlite3_finalize(st);
    state.SetItemsProcessed(state.iterations() * kRecords);
}

void BM_Delete_Cell(benchmark::State& state) {
    const auto& keys = Keys(false);
    for (auto _ : state) {
        state.PauseTiming();
        std::string root = Fresh_Root();
        auto db = std::make_unique<Cell_Db>(root);
        db->cell->Flush();
        for (uint64_t k : keys) db->Insert(k);
        std::vector<uint64_t> order = keys;
        std::shuffle(order.begin(), order.end(), std::mt19937(3));
        state.ResumeTiming();
        for (uint64_t k : order)
            if (!db->table->Delete_Key(k)) state.SkipWithError("delete failed");
        state.PauseTiming();
        db.reset();
        std::filesystem::remove_all(root);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}

void BM_Delete_Sqlite(benchmark::State& state) {
    const auto& keys = Keys(false);
    for (auto _ : state) {
        state.PauseTiming();
        std::string root = Fresh_Root();
        auto db = std::make_unique<Sql_Db>(root);
        sqlite3_exec(db->db, "BEGIN", nullptr, nullptr, nullptr);
        for (uint64_t k : keys) db->Insert(k);
        sqlite3_exec(db->db, "COMMIT", nullptr, nullptr, nullptr);
        std::vector<uint64_t> order = keys;
        std::shuffle(order.begin(), order.end(), std::mt19937(3));
        state.ResumeTiming();
        for (uint64_t k : order)
            if (!db->Delete(k)) state.SkipWithError("delete failed");
        state.PauseTiming();
        db.reset();
        std::filesystem::remove_all(root);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}

// Opening the files and answering the first lookup.
void BM_ColdOpen_Cell(benchmark::State& state) {
    Filled& f = Shared();
    f.cell->cell->Flush();
    uint64_t k = Keys(false)[kRecords / 2];
    for (auto _ : state) {
        Cell_Db db(f.root);
        if (!db.table->Get(k)) state.SkipWithError("missing");
    }
}

void BM_ColdOpen_Sqlite(benchmark::State& state) {
    Filled& f = Shared();
    uint64_t k = Keys(false)[kRecords / 2];
    for (auto _ : state) {
        Sql_Db db(f.root);
        if (!db.Get(k)) state.SkipWithError("missing");
    }
}

}  // namespace

BENCHMARK(BM_Insert_Cell)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Insert_Sqlite)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lookup_Cell)->Arg(2)->Arg(16);
BENCHMARK(BM_Lookup_Sqlite)->Arg(2)->Arg(16);
BENCHMARK(BM_Lookup_Cell_Order)->ArgsProduct({{0, 1}, {0, 1}});
BENCHMARK(BM_Walk_Cell)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Walk_Sqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Delete_Cell)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Delete_Sqlite)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColdOpen_Cell)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ColdOpen_Sqlite)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
