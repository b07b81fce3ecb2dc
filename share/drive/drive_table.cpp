#include "share/drive/drive_table.h"

#include <cstdlib>
#include <cstring>

#include "share/drive/drive_store_log.h"

Drive_Table::Drive_Table(Drive_Cell* pCell, int nType, uint32_t nExtendSize, uint32_t nRecordSize,
                         int nVersion)
    : m_nType(nType),
      m_nExtendSize(nExtendSize),
      m_nRecordSize(nRecordSize),
      m_nVersion(nVersion),
      m_pCell(pCell) {
    DRIVE_CHECK(nRecordSize >= 16 && nRecordSize <= 64 && nRecordSize % 16 == 0, "nRecordSize");
    DRIVE_CHECK(m_nType >= 0, "m_nType>=0");
    DRIVE_CHECK(m_nType < 64, "m_nType<64");
    m_pType = pCell->Get_Type(nType);
    m_pType->nSize = static_cast<uint8_t>(nRecordSize);
    m_pType->nGrow = 4096;
    m_pBuffer = static_cast<uint8_t*>(std::calloc(1, 8 + nRecordSize + nExtendSize + kGuard));
    DRIVE_CHECK(m_pBuffer != nullptr, "buffer");
}

Drive_Table::~Drive_Table() {
    std::free(m_pBuffer);
}

uint64_t Drive_Table::Key() const {
    uint64_t k;
    std::memcpy(&k, Record(), 8);
    return k;
}

uint32_t Drive_Table::Flags() const {
    uint32_t f;
    std::memcpy(&f, Record() + 8, 4);
    return f;
}

void Drive_Table::Set_Flags(uint32_t nFlags) {
    std::memcpy(Record() + 8, &nFlags, 4);
}

uint32_t Drive_Table::Extend_Addr() const {
    uint32_t a;
    std::memcpy(&a, Record() + 12, 4);
    return a;
}

uint32_t Drive_Table::Open() {
    m_nCode = m_pCell->Get_Cache_Code();
    if (m_nPage >= 0) m_pCell->Set_Cache_Page(static_cast<uint32_t>(m_nPage), m_nType);
    uint32_t nSlot = m_pCell->Open_Type(m_nType);
    if (!nSlot) {
        DRIVE_LOG("表打开失败 : %s(%d)", m_pCell->Name().c_str(), m_nType);
        return 0;
    }
    uint32_t nWant = static_cast<uint32_t>(m_nVersion) & 0x1FFFF;
    uint32_t nStored = m_pCell->Get_Version(nSlot);
    if (nStored != nWant) {
        DRIVE_LOG("表数据版本变化 : %s(%d) From %d ~ %d CacheInex=%d", m_pCell->Name().c_str(),
                  m_nType, static_cast<int>(nStored), static_cast<int>(nWant),
                  static_cast<int>(nSlot));
        m_pCell->Set_Version(nSlot, nWant, 0);
        int bOpened = m_pCell->Get_Opened(nSlot);
        m_pCell->Set_Opened(nSlot, 1, 0);
        Remove_All();
        nSlot = m_pCell->Open_Type(m_nType);
        if (!nSlot) return 0;
        m_pCell->Set_Opened(nSlot, bOpened, 0);
        m_pCell->Set_Version(nSlot, nWant, 1);
    }
    if (!m_pCell->Get_Opened(nSlot)) m_pCell->Set_Opened(nSlot, 1, 1);
    return nSlot;
}

void Drive_Table::Take(const uint8_t* pCellRecord, bool bExtendLoaded) {
    std::memcpy(m_pBuffer, pCellRecord, 8 + m_nRecordSize);
    if (m_nExtendSize) std::memset(m_pBuffer + 8 + m_nRecordSize, 0, m_nExtendSize);
    m_bExtendLoaded = bExtendLoaded;
    m_bExtendChanged = false;
    m_bRecordChanged = false;
}

int Drive_Table::Get_Record(uint64_t nKey, Cell_Compare compare) {
    if (nKey == 0 || !Open()) return 0;
    uint8_t* r;
    if (m_pType->nKeyMode <= 1) {
        uint32_t nSort = m_pType->nKeyMode == 0 ? static_cast<uint32_t>(nKey)
                                                : static_cast<uint32_t>(nKey >> 32);
        r = m_pCell->Locate(nKey, nSort, m_nType, compare);
    } else {
        r = m_pCell->Find(nKey, m_nType, compare);
    }
    if (!r) return 0;
    Take(r, false);
    return 1;
}

int Drive_Table::Get_Record_Sorted(uint64_t nKey, uint32_t nSort) {
    if (m_pType->nKeyMode <= 1) return Get_Record(nKey);
    if (nKey == 0 || !Open()) return 0;
    uint8_t* r = m_pCell->Locate(nKey, nSort, m_nType, nullptr);
    if (!r) return 0;
    Take(r, false);
    return 1;
}

uint8_t* Drive_Table::Seek_First(uint64_t nKey) {
    m_nWalkKey = nKey;
    if (nKey == 0) {
        if (!Open()) return nullptr;
        uint8_t* r = m_pCell->First_Cell(m_nType);
        if (!r) return nullptr;
        Take(r, false);
        return Record();
    }
    if (m_pType->nKeyMode > 1) return nullptr;
    if (!Get_Record(nKey)) return nullptr;
    m_pType->nFlags |= Drive_Cell::kWalking;
    return Record();
}

uint8_t* Drive_Table::Seek_Next() {
    for (;;) {
        uint8_t* r = m_pCell->Next_Cell(m_nType);
        if (!r) return nullptr;
        if (m_nWalkKey) {
            uint64_t k;
            std::memcpy(&k, r + 8, 8);
            if (k != m_nWalkKey) {
                uint32_t nShift = m_pType->nKeyMode == 1 ? 32 : 0;
                if (static_cast<uint32_t>(k >> nShift) !=
                    static_cast<uint32_t>(m_nWalkKey >> nShift))
                    return nullptr;
                continue;
            }
        }
        Take(r, false);
        return Record();
    }
}

uint8_t* Drive_Table::Seek_Sort(uint32_t nSort) {
    m_nWalkKey = 0;
    if (!Open()) return nullptr;
    uint8_t* r = m_pCell->Locate(0, nSort, m_nType, nullptr);
    m_pType->nFlags |= Drive_Cell::kWalking;
    if (!r) return nullptr;
    Take(r, false);
    return Record();
}

int Drive_Table::Find_Insert(uint64_t nKey, uint32_t nSort, Cell_Compare compare) {
    if (nKey == 0 || !Open()) return -1;
    if (Get_Record(nKey, compare)) {
        m_bExtendLoaded = true;
        return 1;
    }
    return Append(nKey, nSort) == 0 ? 0 : -1;
}

int Drive_Table::Append(uint64_t nKey, uint32_t nSort) {
    if (nKey == 0 || !Open()) return -1;
    if (m_pCell->Count_Cell(m_nType) >= m_nMax) return -1;
    // The record is committed when it is saved, filled.
    uint8_t* r = m_pCell->Insert_Cell(nKey, nSort, m_nType, false);
    if (!r) return -1;
    Take(r, true);
    return 0;
}

int Drive_Table::Append_Key(uint64_t nKey) {
    if (m_pType->nKeyMode > 1) return -1;
    uint32_t nSort =
        m_pType->nKeyMode == 0 ? static_cast<uint32_t>(nKey) : static_cast<uint32_t>(nKey >> 32);
    return Append(nKey, nSort);
}

uint32_t Drive_Table::Read_Extend() {
    if (!m_nExtendSize) return 0;
    if (m_bExtendLoaded) return m_nExtendSize;
    if (Has_Stored_Extend()) {
        if (m_pCell->Read_Pool(Extend(), Extend_Addr(), m_nExtendSize, 0) != m_nExtendSize)
            DRIVE_LOG("Read Extend Error : %s(%d)", m_pCell->Name().c_str(), m_nType);
    } else {
        std::memset(Extend(), 0, m_nExtendSize);
    }
    m_bExtendLoaded = true;
    return m_nExtendSize;
}

// A saved extension is never written over: the new one goes to a new chunk and the old
// chunk is given back once the record naming the new one is committed.
uint32_t Drive_Table::Save_Extend() {
    if (!m_nExtendSize || !m_bExtendLoaded) return 0;
    uint32_t a = m_pCell->Malloc_Pool(m_nExtendSize);
    if (a < kMinExtendAddr) {
        if (a) m_pCell->Free_Pool(a, m_nExtendSize);
        return 0;
    }
    if (m_pCell->Write_Pool(a, Extend(), m_nExtendSize, 0) != m_nExtendSize) {
        DRIVE_LOG("Save Extend Error : %s(%d)", m_pCell->Name().c_str(), m_nType);
        m_pCell->Free_Pool(a, m_nExtendSize);
        return 0;
    }
    m_nOldExtend = Has_Stored_Extend() ? Extend_Addr() : 0;
    std::memcpy(Record() + 12, &a, 4);
    Set_Flags(Flags() | 1);
    m_bRecordChanged = true;
    m_bExtendChanged = false;
    return m_nExtendSize;
}

int Drive_Table::Save(int bChanged, int bNotify) {
    if (Key() == 0) return 0;
    if (bChanged) {
        m_bRecordChanged = true;
        if (Has_Stored_Extend()) m_bExtendChanged = true;
    }
    Check_Guard();
    if (bNotify && (m_bRecordChanged || m_bExtendChanged)) Before_Save();
    if (!Open()) return 0;
    m_nOldExtend = 0;
    if (m_bExtendChanged) Save_Extend();
    if (!m_bRecordChanged) return 1;
    int n = m_pCell->Update_Cell(m_pBuffer, m_nType);
    m_bRecordChanged = false;
    if (m_nOldExtend) {
        // The stored record names the old extension until the update is in.
        uint32_t nNew = Extend_Addr();
        if (!n) std::memcpy(Record() + 12, &m_nOldExtend, 4);
        m_pCell->Free_Pool(n ? m_nOldExtend : nNew, m_nExtendSize);
        m_nOldExtend = 0;
    }
    return n;
}

int Drive_Table::Delete() {
    if (Has_Stored_Extend()) m_pCell->Free_Pool(Extend_Addr(), m_nExtendSize);
    m_pCell->Delete_Cell(m_nType);
    int n = After_Delete();
    m_bExtendChanged = m_bRecordChanged = m_bExtendLoaded = false;
    return n;
}

void Drive_Table::Remove_All() {
    if (!Open()) return;
    if (m_nExtendSize) {
        for (uint8_t* r = m_pCell->First_Cell(m_nType); r; r = m_pCell->Next_Cell(m_nType)) {
            uint32_t f, a;
            std::memcpy(&f, r + 8 + 8, 4);
            std::memcpy(&a, r + 8 + 12, 4);
            if ((f & 1) && a >= kMinExtendAddr) m_pCell->Free_Pool(a, 0);
        }
    }
    m_pCell->Remove_Type(m_nType);
}

void Drive_Table::Clear() {
    for (uint8_t* r = Seek_First(0); r; r = Seek_Next()) Delete();
}

uint32_t Drive_Table::Get_Count() {
    if (!Open()) return 0;
    uint32_t n = m_pCell->Count_Cell(m_nType);
    return n == 0xFFFFFFFFu ? 0 : n;
}

void Drive_Table::Flush() {
    m_pCell->Flush();
}

int Drive_Table::Set_Reverse(int bFlag) {
    return m_pCell->Set_Reverse(bFlag, m_nType);
}

uint32_t Drive_Table::Get_Size() {
    return m_nRecordSize + ((Flags() & 1) ? m_nExtendSize : 0);
}

void Drive_Table::Check_Guard() {
    const uint8_t* g = m_pBuffer + 8 + m_nRecordSize + m_nExtendSize;
    for (uint32_t i = 0; i < kGuard; ++i) {
        if (g[i]) {
            DRIVE_LOG("表操作内存越界 : %s(%d)", m_pCell->Name().c_str(), m_nType);
            return;
        }
    }
}
