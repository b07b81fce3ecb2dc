// The generic record table: a table whose record (and extension) is one packed struct R
// gets the common operations (find or append by key, copy, save, filtered walks to a
// callback or to TLV tag 651, delete-where, age clean-up, pooled bodies) from here.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "engine/bridge/TDEngineNames.h"
#include "share/drive/drive_table.h"
#include "share/drive/drive_tlv.h"

// Record layouts are packed structs whose offsets are checked against the stored format.
#define GABLE_AT(R, field, off) static_assert(offsetof(R, field) == (off), #R "::" #field " offset")
#define GABLE_SIZE(R, size) static_assert(sizeof(R) == (size), #R " size")

// Copies a string into a fixed field: NUL-terminated, cut on a UTF-8 character boundary.
void Gable_Copy_Str(char* pField, size_t nField, const char* pText);
// Length of a NUL-terminated field that may lack its NUL.
size_t Gable_Str_Len(const char* pField, size_t nField);

// Users whose stores are open; their data directories are not removed meanwhile.
void Gable_User_Open(uint64_t nCode);
void Gable_User_Close(uint64_t nCode);
bool Gable_User_In_Use(uint64_t nCode);

// True when a record stamped at `nTime` is `nAge` seconds or more before `nNow`. A stamp
// ahead of now (a server clock ahead of the device's, an end still to come) is never aged.
inline bool Gable_Aged(uint64_t nNow, uint64_t nTime, uint64_t nAge) {
    return nTime <= nNow && nNow - nTime >= nAge;
}

// Walk answers of the callbacks.
enum Gable_Walk : int { kWalk_Stop = 0, kWalk_Next = 1, kWalk_Delete = 2 };

template <class R>
class Gable_Table : public Drive_Table {
public:
    static_assert(std::is_trivially_copyable_v<R>, "records are plain bytes");
    static_assert(std::endian::native == std::endian::little, "records are stored little-endian");

    // nRecord: the part kept in the cell (16..64); the rest of R is the extension.
    Gable_Table(Drive_Cell* pCell, int nType, uint32_t nRecord, int nVersion, int32_t nPage = 0,
                uint8_t nKeyMode = 0)
        : Drive_Table(pCell, nType, static_cast<uint32_t>(sizeof(R)) - nRecord, nRecord, nVersion) {
        Set_Cache_Index(nPage);
        Set_Key_Mode(nKeyMode);
    }

    R& Cur() { return *reinterpret_cast<R*>(Record()); }

    // The record of the key with its extension, or null.
    R* Get(uint64_t nKey) {
        if (!Get_Record(nKey)) return nullptr;
        Read_Extend();
        return &Cur();
    }

    // First record (of the key, or of the table for key 0) that passes `pred`, positioned
    // and with its extension. `bExtend` loads the extension before the test.
    template <class P>
    R* Find_If(uint64_t nKey, P pred, bool bExtend = false) {
        for (uint8_t* r = Seek_First(nKey); r; r = Seek_Next()) {
            if (bExtend) Read_Extend();
            if (pred(Cur())) {
                Read_Extend();
                return &Cur();
            }
        }
        return nullptr;
    }

    // SET by the record's key: an existing record keeps its head words (flags bit 0 and the
    // extension address); the rest comes from `rec`. Returns 1, or 0 when nothing could be stored.
    int Put(const R& rec) { return Put_At(rec, Get(Key_Of(rec)) != nullptr); }

    // SET on a record found by `pred` among the key's records, else appended.
    template <class P>
    int Put_If(const R& rec, P pred, bool bExtend = false) {
        return Put_At(rec, Find_If(Key_Of(rec), pred, bExtend) != nullptr);
    }

    // Copies `rec` over the current record (bFound) or a newly appended one, then saves.
    int Put_At(const R& rec, bool bFound) {
        if (!bFound && Append_Key(Key_Of(rec)) != 0) return 0;
        Copy_Keeping_Head(rec);
        return Save(1, 0) ? 1 : 0;
    }

    void Copy_Keeping_Head(const R& rec) {
        uint32_t nFlags = Flags(), nAddr = Extend_Addr();
        std::memcpy(Record(), &rec, sizeof(R));
        if (Extend_Size()) {
            uint32_t f;
            std::memcpy(&f, Record() + 8, 4);
            f = (f & ~1u) | (nFlags & 1u);
            std::memcpy(Record() + 8, &f, 4);
            std::memcpy(Record() + 12, &nAddr, 4);
            Mark_Extend_Changed();
        }
    }

    // SELECT-CALLBACK / UPDATE-WALK: f(R&) answers kWalk_Stop, kWalk_Next or kWalk_Delete;
    // a record f changed is saved when f sets `changed`. Returns the records handed over.
    template <class F>
    uint32_t Walk(uint64_t nKey, F f, bool bExtend = true) {
        uint32_t n = 0;
        for (uint8_t* r = Seek_First(nKey); r;) {
            if (bExtend) Read_Extend();
            ++n;
            int a = f(Cur());
            if (a == kWalk_Delete) {
                Erase();
                r = Seek_Next();
                continue;
            }
            if (a == kWalk_Stop) break;
            r = Seek_Next();
        }
        return n;
    }

    // UPDATE-WALK: f(R&) returns true when it changed the record, which is then saved.
    template <class F>
    uint32_t Update_Walk(uint64_t nKey, F f) {
        uint32_t n = 0;
        for (uint8_t* r = Seek_First(nKey); r; r = Seek_Next()) {
            Read_Extend();
            if (f(Cur())) {
                Save(1, 0);
                ++n;
            }
        }
        return n;
    }

    // SELECT-TLV: every record passing `pred` as one tag-651 element (record and extension).
    template <class P>
    uint32_t Select_Tlv(CDriveTLV* pTlv, uint64_t nKey, P pred) {
        if (!pTlv) return 0;
        uint32_t n = 0;
        for (uint8_t* r = Seek_First(nKey); r; r = Seek_Next()) {
            Read_Extend();
            if (!pred(Cur())) continue;
            if (pTlv->AddTLV(_Tag_Data, Record(), Full_Size())) ++n;
        }
        return n;
    }
    uint32_t Select_Tlv(CDriveTLV* pTlv, uint64_t nKey = 0) {
        return Select_Tlv(pTlv, nKey, [](const R&) { return true; });
    }

    // DELETE-WHERE: removes every record (of the key) passing `pred`, with its bodies.
    template <class P>
    uint32_t Delete_If(uint64_t nKey, P pred, bool bExtend = false) {
        uint32_t n = 0;
        for (uint8_t* r = Seek_First(nKey); r;) {
            if (bExtend) Read_Extend();
            if (pred(Cur())) {
                Erase();
                ++n;
            }
            r = Seek_Next();
        }
        return n;
    }
    uint32_t Delete_Key(uint64_t nKey) {
        if (!Get_Record(nKey)) return 0;
        Erase();
        return 1;
    }

    // OVERTIME: deletes each record whose time word is `nAge` seconds or more before `nNow`;
    // a time ahead of `nNow` keeps its record.
    template <class T>
    uint32_t Delete_Older(T R::*pTime, uint32_t nNow, uint32_t nAge) {
        // The time word may lie in the record's extension.
        return Delete_If(
            0, [&](const R& r) { return Gable_Aged(nNow, static_cast<uint32_t>(r.*pTime), nAge); },
            true);
    }

    template <class P>
    uint32_t Count_If(uint64_t nKey, P pred) {
        uint32_t n = 0;
        for (uint8_t* r = Seek_First(nKey); r; r = Seek_Next())
            if (pred(Cur())) ++n;
        return n;
    }

    // The current record's own pooled bodies are freed before it is deleted.
    void Erase() {
        Release(Cur());
        Delete();
    }

    void Remove_All() override {
        if (m_bBodies && Open()) {
            for (uint8_t* r = Seek_First(0); r; r = Seek_Next()) Release(Cur());
        }
        Drive_Table::Remove_All();
    }

    // POOLED-BODY helpers over a record's address and length words.
    // True when the body was stored; on failure the words keep the old body.
    bool Body_Save(uint32_t& nAddr, uint32_t& nLen, const void* data, uint32_t n) {
        Cell()->Save_Pool(&nAddr, &nLen, data, n);
        return Cell()->Pool_Saved();
    }
    bool Body_Read(uint32_t nAddr, uint32_t nLen, std::vector<uint8_t>& out) {
        out.resize(nLen);
        return nLen && Cell()->Read_Pool(out.data(), nAddr, nLen, 0) == nLen;
    }
    void Body_Free(uint32_t& nAddr, uint32_t& nLen) {
        Cell()->Free_Pool(nAddr, 0);
        nAddr = 0;
        nLen = 0;
    }

    static uint64_t Key_Of(const R& rec) {
        uint64_t k;
        std::memcpy(&k, &rec, 8);
        return k;
    }

protected:
    // Tables with pooled bodies override Release and set m_bBodies.
    virtual void Release(R&) {}
    bool m_bBodies = false;
};
