// The record-table base: one record type of a cell, a current record in its own buffer,
// an optional extension kept as a pool chunk, and a data version checked at every open.
#pragma once

#include <cstdint>

#include "share/drive/drive_cell.h"

// Stored record head: u64 key, u32 flags (bit 0 = extension stored), u32 extension address.
class Drive_Table {
public:
    static constexpr uint32_t kMaxRecords = 100000;
    static constexpr uint32_t kGuard = 16;
    static constexpr uint32_t kMinExtendAddr = 128;

    Drive_Table(Drive_Cell* pCell, int nType, uint32_t nExtendSize, uint32_t nRecordSize,
                int nVersion);
    virtual ~Drive_Table();
    Drive_Table(const Drive_Table&) = delete;
    Drive_Table& operator=(const Drive_Table&) = delete;

    virtual void Empty_Operation() {}
    virtual void Remove_All();
    virtual int Before_Save() { return Notify(1); }
    virtual int After_Delete() { return Notify(2); }
    virtual int Notify(int) { return 0; }
    virtual uint32_t Get_Size();
    virtual int Delete();

    uint32_t Open();
    int Get_Record(uint64_t nKey, Cell_Compare compare = nullptr);
    // The record of the key among the records of one sort key: for tables whose sort key is
    // not part of the key, a caller that knows it need not walk the whole table.
    int Get_Record_Sorted(uint64_t nKey, uint32_t nSort);
    uint8_t* Seek_First(uint64_t nKey);
    uint8_t* Seek_Next();
    uint8_t* Seek_Sort(uint32_t nSort);
    int Find_Insert(uint64_t nKey, uint32_t nSort, Cell_Compare compare = nullptr);
    int Append(uint64_t nKey, uint32_t nSort);
    int Append_Key(uint64_t nKey);
    uint32_t Read_Extend();
    uint32_t Save_Extend();
    int Save(int bChanged, int bNotify);
    void Clear();
    uint32_t Get_Count();
    void Flush();
    void Set_Cache_Code(uint64_t nCode) { m_nPage = static_cast<int32_t>((nCode >> 6) & 0xfff); }
    void Set_Cache_Index(int32_t nPage) { m_nPage = nPage; }
    int Set_Reverse(int bFlag);
    void Check_Guard();

    // The current record followed by its extension, as one structure.
    uint8_t* Record() { return m_pBuffer + 8; }
    const uint8_t* Record() const { return m_pBuffer + 8; }
    uint8_t* Extend() { return m_nExtendSize ? m_pBuffer + 8 + m_nRecordSize : nullptr; }
    uint64_t Key() const;
    uint32_t Flags() const;
    void Set_Flags(uint32_t nFlags);
    uint32_t Extend_Addr() const;
    bool Has_Stored_Extend() const {
        return m_nExtendSize && (Flags() & 1) && Extend_Addr() >= kMinExtendAddr;
    }
    void Mark_Changed() { m_bRecordChanged = true; }
    // A table that fills the extension marks it changed so the next save writes it.
    void Mark_Extend_Changed() {
        m_bExtendChanged = true;
        m_bExtendLoaded = true;
    }
    Drive_Cell* Cell() { return m_pCell; }
    int Type() const { return m_nType; }
    uint32_t Record_Size() const { return m_nRecordSize; }
    uint32_t Extend_Size() const { return m_nExtendSize; }
    uint32_t Full_Size() const { return m_nRecordSize + m_nExtendSize; }
    int32_t Page() const { return m_nPage; }
    uint64_t Code() const { return m_nCode; }
    void Set_Key_Mode(uint8_t nMode) { m_pType->nKeyMode = nMode; }
    void Set_Max(uint32_t nMax) { m_nMax = nMax; }

protected:
    void Take(const uint8_t* pCellRecord, bool bExtendLoaded);

    uint32_t m_nReserved = 0;
    uint32_t m_nMax = kMaxRecords;
    int m_nType;
    uint32_t m_nExtendSize;
    bool m_bExtendChanged = false;
    bool m_bRecordChanged = false;
    bool m_bExtendLoaded = false;
    uint32_t m_nRecordSize;
    uint32_t m_nOldExtend = 0;  // the extension chunk a save is replacing
    int32_t m_nVersion;
    uint64_t m_nCode = 0;
    int32_t m_nPage = -1;
    uint64_t m_nWalkKey = 0;
    Drive_Cell* m_pCell;
    Cell_Type* m_pType;
    uint8_t* m_pBuffer;
};
