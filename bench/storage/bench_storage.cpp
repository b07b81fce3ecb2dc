// Fixed 64-byte records keyed by a 64-bit code, at 25,000, 100,000 and 1,000,000 records: one
// record table of a cell against SQLite (WITHOUT ROWID, WAL), every write its own commit, on
// equal terms for durability: the cell syncing at checkpoints against synchronous=NORMAL (which
// syncs at WAL checkpoints), the cell syncing every commit against synchronous=FULL. Each side
// keeps its default memory. Inserts are timed by the clock on the wall, as the waits for the
// disk are part of them. The files go under TIDEMAR_BENCH_DIR (default /tmp); give
// it a disk folder, as syncs on tmpfs cost nothing.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/gable/gable_table.h"
#include "share/drive/drive_cell.h"
#include "share/drive/drive_file.h"

namespace {

// Inserts committed and synced one by one are timed for the last kSynced records.
constexpr int kSynced = 300;

#pragma pack(push, 1)
struct Bench_Rec {
    uint64_t nCode;
    uint8_t aData[56];
};
#pragma pack(pop)
GABLE_SIZE(Bench_Rec, 64);

class Gable_Bench : public Gable_Table<Bench_Rec> {
public:
    explicit Gable_Bench(Drive_Cell* c) : Gable_Table(c, 1, 64, 0, 0) { Set_Max(4000000); }
};

// Random codes, or codes whose sort key (the low half) grows with the insert order.
const std::vector<uint64_t>& Keys(bool bSequential, int n) {
    static std::map<std::pair<bool, int>, std::vector<uint64_t>> cache;
    std::vector<uint64_t>& k = cache[{bSequential, n}];
    if (k.empty()) {
        std::mt19937_64 rng(42);
        for (int i = 0; i < n; ++i) {
            uint64_t hi = rng() << 32;
            k.push_back(bSequential ? (hi | (1000u + static_cast<uint32_t>(i)))
                                    : (hi | ((rng() & 0xFFFFFFFFu) | 1)));
        }
    }
    return k;
}

std::string Fresh_Root() {
    const char* dir = getenv("TIDEMAR_BENCH_DIR");
    std::string tmpl = std::string(dir ? dir : "/tmp") + "/tidemar-bench-XXXXXX";
    if (!mkdtemp(tmpl.data())) abort();
    return tmpl;
}

struct Cell_Db {
    std::unique_ptr<Drive_Cell> cell;
    std::unique_ptr<Gable_Bench> table;
    Cell_Db(const std::string& root, Drive_Sync policy) {
        Drive_Set_Root(root.c_str());
        cell = std::make_unique<Drive_Cell>();
        cell->Set_Table("tidemar2.0/data/public/bench_table.dat", 128);
        cell->Set_Memory(nullptr, cell->Memory_Size(16384, 0));
        cell->Open_Pool("tidemar2.0/data/public/bench_storage.dat", 0, 0x01234567);
        cell->Set_Auto_Flush();
        cell->Check_Version();
        cell->Set_Sync(policy);
        table = std::make_unique<Gable_Bench>(cell.get());
    }
    ~Cell_Db() {
        table.reset();
        cell.reset();
    }
    bool Insert(uint64_t k) {
        Bench_Rec r{};
        r.nCode = k;
        std::memcpy(r.aData, &k, 8);
        return table->Put_At(r, false) == 1;
    }
    bool Get(uint64_t k) { return table->Get(k) != nullptr; }
};

struct Sql_Db {
    sqlite3* db = nullptr;
    sqlite3_stmt* ins = nullptr;
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* del = nullptr;
    Sql_Db(const std::string& root, bool bFull) {
        sqlite3_open((root + "/bench.db").c_str(), &db);
        sqlite3_exec(db,
                     bFull ? "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                           : "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;",
                     nullptr, nullptr, nullptr);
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

// Loads keys [0, n) in one batch or transaction: untimed set-up.
void Prefill(Cell_Db& db, const std::vector<uint64_t>& keys, int n) {
    db.cell->Begin_Batch();
    for (int i = 0; i < n; ++i) db.Insert(keys[i]);
    db.cell->End_Batch();
    db.cell->Checkpoint();
}
void Prefill(Sql_Db& db, const std::vector<uint64_t>& keys, int n) {
    sqlite3_exec(db.db, "BEGIN", nullptr, nullptr, nullptr);
    for (int i = 0; i < n; ++i) db.Insert(keys[i]);
    sqlite3_exec(db.db, "COMMIT", nullptr, nullptr, nullptr);
}

// Args: durability (0 checkpoints / NORMAL, 1 every commit / FULL), order (0 random,
// 1 sequential), records. With durability 0 a table of that size is built insert by insert;
// with 1 the last kSynced inserts are timed.
template <class Db>
void BM_Insert(benchmark::State& state) {
    bool bEach = state.range(0) != 0;
    int n = static_cast<int>(state.range(2));
    const auto& keys = Keys(state.range(1) != 0, n);
    int nFrom = bEach ? n - kSynced : 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::string root = Fresh_Root();
        std::unique_ptr<Db> db;
        if constexpr (std::is_same_v<Db, Cell_Db>)
            db = std::make_unique<Db>(root, bEach ? Drive_Sync::kEach : Drive_Sync::kCheckpoint);
        else
            db = std::make_unique<Db>(root, bEach);
        Prefill(*db, keys, nFrom);
        state.ResumeTiming();
        for (int i = nFrom; i < n; ++i)
            if (!db->Insert(keys[i])) state.SkipWithError("insert failed");
        state.PauseTiming();
        db.reset();
        std::filesystem::remove_all(root);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * (n - nFrom));
}

// Filled stores of each size, kept for the lookups.
template <class Db>
Db& Filled(int n) {
    static std::map<int, std::pair<std::string, std::unique_ptr<Db>>> stores;
    auto& [root, db] = stores[n];
    if (!db) {
        root = Fresh_Root();
        // Filled, closed and opened again: the lookups start from the files.
        if constexpr (std::is_same_v<Db, Cell_Db>) {
            Prefill(*std::make_unique<Cell_Db>(root, Drive_Sync::kCheckpoint), Keys(false, n), n);
            db = std::make_unique<Cell_Db>(root, Drive_Sync::kCheckpoint);
        } else {
            Prefill(*std::make_unique<Sql_Db>(root, false), Keys(false, n), n);
            db = std::make_unique<Sql_Db>(root, false);
        }
    }
    Drive_Set_Root(root.c_str());
    return *db;
}

// Random point lookups of stored keys; the arg is the record count.
template <class Db>
void BM_Lookup(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    Db& db = Filled<Db>(n);
    const auto& keys = Keys(false, n);
    std::mt19937 rng(7);
    for (auto _ : state) {
        uint64_t k = keys[rng() % n];
        if (!db.Get(k)) state.SkipWithError("missing");
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_Walk_Cell(benchmark::State& state) {
    Cell_Db& f = Filled<Cell_Db>(100000);
    for (auto _ : state) {
        uint64_t n = 0, sum = 0;
        for (uint8_t* r = f.table->Seek_First(0); r; r = f.table->Seek_Next(), ++n) sum += r[8];
        benchmark::DoNotOptimize(sum);
        if (n != 100000) state.SkipWithError("short walk");
    }
    state.SetItemsProcessed(state.iterations() * 100000);
}

void BM_Walk_Sqlite(benchmark::State& state) {
    Sql_Db& f = Filled<Sql_Db>(100000);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(f.db, "SELECT k, v FROM t ORDER BY k", -1, &st, nullptr);
    for (auto _ : state) {
        uint64_t n = 0, sum = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            sum += static_cast<const uint8_t*>(sqlite3_column_blob(st, 1))[0];
            ++n;
        }
        sqlite3_reset(st);
        benchmark::DoNotOptimize(sum);
        if (n != 100000) state.SkipWithError("short walk");
    }
    sqlite3_finalize(st);
    state.SetItemsProcessed(state.iterations() * 100000);
}

// Deleting every record in random order, each delete its own commit (checkpoints / NORMAL).
template <class Db>
void BM_Delete(benchmark::State& state) {
    constexpr int n = 100000;
    const auto& keys = Keys(false, n);
    for (auto _ : state) {
        state.PauseTiming();
        std::string root = Fresh_Root();
        std::unique_ptr<Db> db;
        if constexpr (std::is_same_v<Db, Cell_Db>)
            db = std::make_unique<Db>(root, Drive_Sync::kCheckpoint);
        else
            db = std::make_unique<Db>(root, false);
        Prefill(*db, keys, n);
        std::vector<uint64_t> order = keys;
        std::shuffle(order.begin(), order.end(), std::mt19937(3));
        state.ResumeTiming();
        for (uint64_t k : order) {
            bool ok;
            if constexpr (std::is_same_v<Db, Cell_Db>)
                ok = db->table->Delete_Key(k) == 1;
            else
                ok = db->Delete(k);
            if (!ok) state.SkipWithError("delete failed");
        }
        state.PauseTiming();
        db.reset();
        std::filesystem::remove_all(root);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
}

// Opening the files and answering the first lookup.
void BM_ColdOpen_Cell(benchmark::State& state) {
    Filled<Cell_Db>(100000);
    uint64_t k = Keys(false, 100000)[50000];
    for (auto _ : state) {
        Cell_Db db(Drive_Get_Root(), Drive_Sync::kCheckpoint);
        if (!db.Get(k)) state.SkipWithError("missing");
    }
}

void BM_ColdOpen_Sqlite(benchmark::State& state) {
    Filled<Sql_Db>(100000);
    uint64_t k = Keys(false, 100000)[50000];
    for (auto _ : state) {
        Sql_Db db(Drive_Get_Root(), false);
        if (!db.Get(k)) state.SkipWithError("missing");
    }
}

void Insert_Args(benchmark::internal::Benchmark* b) {
    for (int d : {0, 1})
        for (int o : {0, 1})
            for (int n : {25000, 100000, 1000000}) b->Args({d, o, n});
}

}  // namespace

BENCHMARK(BM_Insert<Cell_Db>)
    ->Name("BM_Insert_Cell")
    ->Apply(Insert_Args)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Insert<Sql_Db>)
    ->Name("BM_Insert_Sqlite")
    ->Apply(Insert_Args)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Lookup<Cell_Db>)->Name("BM_Lookup_Cell")->Arg(25000)->Arg(100000)->Arg(1000000);
BENCHMARK(BM_Lookup<Sql_Db>)->Name("BM_Lookup_Sqlite")->Arg(25000)->Arg(100000)->Arg(1000000);
BENCHMARK(BM_Walk_Cell)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Walk_Sqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Delete<Cell_Db>)->Name("BM_Delete_Cell")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Delete<Sql_Db>)
    ->Name("BM_Delete_Sqlite")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColdOpen_Cell)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ColdOpen_Sqlite)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
