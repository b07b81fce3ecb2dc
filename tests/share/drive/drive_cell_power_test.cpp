// A power cut at any point of a cell's life keeps every record acknowledged before the last
// sync, and the files open cleanly. The files' writes and syncs are recorded while a workload
// runs; then each cut is replayed from the empty files: the writes up to each file's last
// sync stand, the later ones are dropped, kept or torn at sector boundaries.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "share/drive/drive_file.h"
#include "share/drive/drive_store_log.h"
#include "tests/share/drive/drive_cell_model.h"
#include "tests/share/drive/drive_fixture.h"

namespace {

using cell_model::Op;
using cell_model::State;

struct Event {
    enum Kind { kWrite, kTruncate, kSync, kBegin, kAck } nKind;
    int nFile = -1;  // 0 table, 1 storage
    uint64_t nOffset = 0;
    std::vector<uint8_t> aData;
    int nOps = 0;  // kBegin: ops started, kAck: ops acknowledged
};

class Recorder : public Drive_File_Watch {
public:
    explicit Recorder(const std::string& dir)
        : m_table(dir + "/cell_table.dat"), m_storage(dir + "/cell_storage.dat") {}
    void On_Write(const std::string& path, uint64_t off, const void* data, uint32_t n) override {
        if (int f = File(path); f >= 0) {
            auto* p = static_cast<const uint8_t*>(data);
            events.push_back({Event::kWrite, f, off, {p, p + n}, 0});
        }
    }
    void On_Truncate(const std::string& path, uint64_t len) override {
        if (int f = File(path); f >= 0) events.push_back({Event::kTruncate, f, len, {}, 0});
    }
    void On_Sync(const std::string& path) override {
        if (int f = File(path); f >= 0) events.push_back({Event::kSync, f, 0, {}, 0});
    }
    void Mark(Event::Kind k, int nOps) { events.push_back({k, -1, 0, {}, nOps}); }
    std::vector<Event> events;

private:
    int File(const std::string& p) const { return p == m_table ? 0 : p == m_storage ? 1 : -1; }
    std::string m_table, m_storage;
};

void Apply_Write(std::vector<uint8_t>& img, uint64_t off, const uint8_t* p, size_t n) {
    if (img.size() < off + n) img.resize(off + n, 0);
    std::memcpy(img.data() + off, p, n);
}

void Apply(std::vector<uint8_t>& img, const Event& e) {
    if (e.nKind == Event::kWrite)
        Apply_Write(img, e.nOffset, e.aData.data(), e.aData.size());
    else
        img.resize(e.nOffset);
}

// An unsynced write as a power cut may leave it: gone, whole, or only some of its sectors.
void Apply_Unsynced(std::vector<uint8_t>& img, const Event& e, int nVariant, std::mt19937& rng) {
    int how = nVariant == 0 ? 0 : nVariant == 1 ? 1 : static_cast<int>(rng() % 3);
    if (how == 0) return;
    if (how == 1 || e.nKind == Event::kTruncate) {
        Apply(img, e);
        return;
    }
    for (uint64_t at = e.nOffset, end = e.nOffset + e.aData.size(); at < end;) {
        uint64_t next = std::min<uint64_t>(end, (at / 512 + 1) * 512);
        if (rng() % 2) Apply_Write(img, at, e.aData.data() + (at - e.nOffset), next - at);
        at = next;
    }
}

struct Workload {
    const char* name;
    Drive_Sync policy;
    int nOps;
    int nBatch;  // ops per commit
    int nKeys1;
    int nKeys2;
    uint32_t nPages;
    uint32_t nCache;
    int nCheckpoint;  // kCheckpoint: ops between Checkpoint calls; kGroup: per group sync
    int nCutStep;
    uint64_t seed;
};

void PrintTo(const Workload& w, std::ostream* os) {
    *os << w.name;
}

class PowerCutTest : public DriveRootTest, public ::testing::WithParamInterface<Workload> {
protected:
    void SetUp() override {
        DriveRootTest::SetUp();
        Drive_Store_Log_Hook([this](const std::string& s) {
            if (s.find("rror") != std::string::npos) errors_.push_back(s);
        });
    }
    void TearDown() override {
        Drive_Store_Log_Hook(nullptr);
        DriveRootTest::TearDown();
    }
    std::vector<std::string> errors_;
};

TEST_P(PowerCutTest, EveryCutKeepsWhatWasAcknowledgedBeforeTheLastSync) {
    const Workload& w = GetParam();
    const std::vector<Op> ops = cell_model::Make_Ops(w.seed, w.nOps, w.nKeys1, w.nKeys2, 0);
    Recorder rec("pc");
    Drive_Set_File_Watch(&rec);
    {
        auto cell = cell_model::Open_Cell("pc", w.policy, w.nCache);
        cell_model::Tables t(cell.get(), w.nPages);
        for (int i = 0; i < w.nOps; i += w.nBatch) {
            int end = std::min(w.nOps, i + w.nBatch);
            rec.Mark(Event::kBegin, end);
            cell->Begin_Batch();
            for (int j = i; j < end; ++j) ASSERT_TRUE(t.Run(ops[j])) << j;
            cell->End_Batch();
            if (w.policy == Drive_Sync::kGroup) {
                // A group of commits is acknowledged once its one sync is done.
                if (end % w.nCheckpoint != 0 && end != w.nOps) continue;
                cell->Sync_Commits();
            }
            rec.Mark(Event::kAck, end);
            if (w.nCheckpoint && end % w.nCheckpoint == 0) cell->Checkpoint();
        }
    }
    Drive_Set_File_Watch(nullptr);
    ASSERT_TRUE(errors_.empty()) << errors_[0];

    const std::vector<Event>& ev = rec.events;
    std::vector<uint8_t> base[2];
    size_t nBase[2] = {0, 0};  // events applied to base[f]
    State required;
    int nRequired = 0, nAcked = 0, nStarted = 0, nAckedAtSync = 0;
    int nCuts = 0, nFailures = 0;
    for (size_t k = 0; k <= ev.size() && nFailures < 3; ++k) {
        if (k > 0) {
            const Event& e = ev[k - 1];
            if (e.nKind == Event::kAck) nAcked = e.nOps;
            if (e.nKind == Event::kBegin) nStarted = e.nOps;
            if (e.nKind == Event::kSync && e.nFile == 1) nAckedAtSync = nAcked;
            if (e.nKind == Event::kSync) {
                for (size_t i = nBase[e.nFile]; i < k; ++i)
                    if (ev[i].nFile == e.nFile && ev[i].nKind != Event::kSync)
                        Apply(base[e.nFile], ev[i]);
                nBase[e.nFile] = k;
            }
        }
        if (k % w.nCutStep != 0 && k != ev.size()) continue;
        ++nCuts;
        // Acknowledged with kEach or kGroup means synced; with kCheckpoint only up to the
        // last sync.
        int nNeed = w.policy != Drive_Sync::kCheckpoint ? nAcked : nAckedAtSync;
        while (nRequired < nNeed) cell_model::Apply(required, ops[nRequired++]);

        int nVariant = static_cast<int>(k % 3);
        std::mt19937 rng(static_cast<uint32_t>(k));
        for (int f = 0; f < 2; ++f) {
            std::vector<uint8_t> img = base[f];
            for (size_t i = nBase[f]; i < k; ++i)
                if (ev[i].nFile == f && ev[i].nKind != Event::kSync)
                    Apply_Unsynced(img, ev[i], nVariant, rng);
            CDriveFile out(f ? "rp/cell_storage.dat" : "rp/cell_table.dat");
            if (!img.empty()) out.Write(0, img.data(), static_cast<uint32_t>(img.size()));
            out.Truncate(img.size());
        }
        errors_.clear();
        State got;
        std::string why;
        bool bRead;
        {
            auto cell = cell_model::Open_Cell("rp", w.policy, w.nCache);
            cell_model::Tables t(cell.get(), w.nPages);
            bRead = t.Read(got, why);
            // Now and then the cell goes on working: its free space must be sound.
            if (bRead && k % (7 * w.nCutStep) == 0) {
                std::vector<Op> more = cell_model::Make_Ops(k, 20, 5, 0, 1u << 30);
                State after = got;
                for (Op op : more) {
                    op.nKey += 1000000;
                    ASSERT_TRUE(t.Run(op));
                    cell_model::Apply(after, op);
                }
                State again;
                ASSERT_TRUE(t.Read(again, why)) << "cut " << k << ": " << why;
                ASSERT_EQ(again, after) << "cut " << k;
            }
        }
        // The state must be that after some operation between the last required one and
        // the last one begun: whole operations, in order.
        bool bMatch = false;
        if (bRead) {
            State s = required;
            for (int at = nRequired;; cell_model::Apply(s, ops[at++])) {
                if (s == got) {
                    bMatch = true;
                    break;
                }
                if (at >= nStarted) break;
            }
        }
        if (!bRead || !bMatch || !errors_.empty()) {
            ++nFailures;
            ADD_FAILURE() << w.name << " cut " << k << " of " << ev.size() << " (variant "
                          << nVariant << ", " << nRequired << " required, " << nStarted
                          << " started): "
                          << (!bRead             ? why
                              : !errors_.empty() ? errors_[0]
                                                 : "not the state of any commit");
        }
    }
    EXPECT_GT(nCuts, 100);
}

// Every workload ends with closing the cell, so cuts land in the close too.
const Workload kWorkloads[] = {
    {"EachCommit", Drive_Sync::kEach, 160, 1, 24, 0, 1, 128, 0, 2, 11},
    {"Batches", Drive_Sync::kEach, 200, 5, 24, 40, 1, 128, 0, 1, 12},
    {"Checkpoints", Drive_Sync::kCheckpoint, 200, 1, 24, 40, 1, 128, 20, 2, 13},
    // Single commits synced together in groups of seven, each group acknowledged after it.
    {"GroupCommits", Drive_Sync::kGroup, 140, 1, 24, 40, 1, 128, 7, 2, 16},
    // Thousands of plain records: blocks split, the index lives in a chunk and is patched.
    {"SplitBlocks", Drive_Sync::kEach, 1600, 20, 0, 2000, 1, 128, 0, 8, 14},
    // More pages than cache slots: entries leave the cache between sync points.
    {"EvictedPages", Drive_Sync::kCheckpoint, 300, 3, 30, 60, 40, 66, 30, 5, 15},
};

INSTANTIATE_TEST_SUITE_P(Workloads, PowerCutTest, ::testing::ValuesIn(kWorkloads),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
