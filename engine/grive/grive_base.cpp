#include "engine/grive/grive_base.h"

#include <cinttypes>
#include <cstdio>

#include "engine/gable/gable_table.h"
#include "share/drive/drive_cell.h"
#include "share/drive/drive_file.h"

GTDBase::GTDBase(void* pOwner) : m_pOwner(pOwner) {}

GTDBase::~GTDBase() {
    for (int i = 0; i < kCells; ++i) {
        delete m_pCell[i];
        m_pCell[i] = nullptr;
        if (m_aUserCode[i]) Gable_User_Close(m_aUserCode[i]);
    }
}

std::string GTDBase::Data_Dir(uint64_t nCode) {
    if (nCode == 0) return "tidemar2.0/data/public";
    char buf[64];
    snprintf(buf, sizeof buf, "tidemar2.0/data/user%016" PRIx64, nCode);
    return buf;
}

bool GTDBase::User_In_Use(uint64_t nCode) {
    return Gable_User_In_Use(nCode);
}

int GTDBase::Open_Cell(const char* name, int nSlot, uint64_t nCode, uint32_t nVersion,
                       Drive_Sync policy) {
    std::string dir = Data_Dir(nCode);
    Make_File_Dir(dir);
    delete m_pCell[nSlot];
    m_pCell[nSlot] = Create_Cell(dir.c_str(), name, kGTD_Memory_Pool, nVersion, policy);
    if (nCode && !m_aUserCode[nSlot]) {
        m_aUserCode[nSlot] = nCode;
        Gable_User_Open(nCode);
    }
    return 1;
}

Drive_Cell* GTDBase::Create_Cell(const char* dir, const char* name, uint32_t nPoolSize,
                                 uint32_t nVersion, Drive_Sync policy) {
    auto* c = new Drive_Cell();
    std::string d = dir ? dir : "";
    std::string table =
        d.empty() ? "tidemar2.0/data/public/table.dat" : d + "/" + name + "_table.dat";
    std::string storage =
        d.empty() ? "tidemar2.0/data/public/storage.dat" : d + "/" + name + "_storage.dat";
    c->Set_Table(table.c_str(), 128);
    c->Set_Memory(nullptr, c->Memory_Size(nPoolSize, 0));
    c->Open_Pool(storage.c_str(), 0, nVersion);
    c->Set_Auto_Flush();
    c->Check_Version();
    c->Set_Sync(policy);
    return c;
}

void GTDBase::Begin_Batch() {
    for (Drive_Cell* c : m_pCell)
        if (c) c->Begin_Batch();
}

void GTDBase::End_Batch() {
    for (Drive_Cell* c : m_pCell)
        if (c) c->End_Batch();
}

void GTDBase::Sync_Group() {
    for (Drive_Cell* c : m_pCell)
        if (c && c->Sync_Policy() == Drive_Sync::kGroup) c->Sync_Commits();
}

void GTDBase::Checkpoint() {
    for (Drive_Cell* c : m_pCell)
        if (c) c->Checkpoint();
}
