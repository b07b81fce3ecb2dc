// The store base: up to nine storage cells with a mutex each, opened in the shared data
// directory (code 0) or in the user's own directory.
//
// Each cell has a sync policy (Drive_Sync). Cells that hold what exists nowhere else (own
// messages waiting to be sent, wallet records, session records) sync every commit; cells
// that cache server data sync at checkpoints and may lose their last commits, never part of
// one, to a power cut. A batch turns a burst of changes into one commit per cell.
#pragma once

#include <cstdint>
#include <string>

#include "share/drive/drive_cell.h"
#include "share/drive/drive_lock.h"

constexpr uint32_t kGTD_Cell_Version = 0x01234567;
constexpr uint32_t kGTD_Memory_Pool = 16384;

class GTDBase {
public:
    static constexpr int kCells = 9;

    // pOwner: the user's looper for per-user stores, null for the shared stores.
    explicit GTDBase(void* pOwner);
    virtual ~GTDBase();
    GTDBase(const GTDBase&) = delete;
    GTDBase& operator=(const GTDBase&) = delete;

    // Opens cell `name` into `slot` in the directory of `code`. Returns 1.
    int Open_Cell(const char* name, int nSlot, uint64_t nCode, uint32_t nVersion,
                  Drive_Sync policy = Drive_Sync::kCheckpoint);
    static Drive_Cell* Create_Cell(const char* dir, const char* name, uint32_t nPoolSize,
                                   uint32_t nVersion, Drive_Sync policy = Drive_Sync::kCheckpoint);

    // The changes until the matching End_Batch are committed (and synced, by each cell's
    // policy) together when it ends. Nests.
    void Begin_Batch();
    void End_Batch();
    class Batch {
    public:
        explicit Batch(GTDBase* pStore) : m_pStore(pStore) {
            if (m_pStore) m_pStore->Begin_Batch();
        }
        ~Batch() {
            if (m_pStore) m_pStore->End_Batch();
        }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        GTDBase* m_pStore;
    };
    // Makes every commit of the store's cells durable now (an idle looper, a logout).
    void Checkpoint();
    // Makes the commits of the group-commit cells durable, one sync per cell that has any
    // waiting: the owner calls it before it acknowledges what they hold.
    void Sync_Group();
    // "tidemar2.0/data/public" for code 0, "tidemar2.0/data/user%016llx" otherwise.
    static std::string Data_Dir(uint64_t nCode);

    Drive_Cell* Cell(int nSlot) const { return m_pCell[nSlot]; }
    CTDMutex& Mutex(int nSlot) { return m_mutex[nSlot]; }
    void* Owner() const { return m_pOwner; }
    uint32_t& Expired() { return m_bExpired; }

    // Whether stores of this user code are open; a user's directory is not removed then.
    static bool User_In_Use(uint64_t nCode);

protected:
    Drive_Cell* m_pCell[kCells] = {};
    CTDMutex m_mutex[kCells];
    uint32_t m_bExpired = 0;
    void* m_pOwner;

private:
    uint64_t m_aUserCode[kCells] = {};
};
