#include "engine/gable/gable_gata.h"

#include <cstring>
#include <mutex>

#include "engine/bridge/TDEngineNames.h"
#include "share/drive/drive_clock.h"

Gable_Gata::Gable_Gata(Drive_Cell* pCell, int nType, uint32_t* pExpired, int32_t nPage)
    : Gable_Table(pCell, nType, 32, 0, nPage), m_pExpired(pExpired) {
    m_bBodies = true;
}

int Gable_Gata::Find(uint64_t nCode, uint8_t nClass, uint8_t nSlot) {
    return Find_If(
               nCode,
               [&](const Cecord_Gata& r) { return (r.nClass >> 1) == nClass && r.nSlot == nSlot; })
               ? 1
               : 0;
}

int Gable_Gata::Touch(uint64_t nCode, uint8_t nClass, uint8_t nSlot) {
    if (!Find(nCode, nClass, nSlot)) {
        if (Append_Key(nCode) != 0) return 0;
        Cur().nClass = static_cast<uint8_t>(nClass << 1);
        Cur().nSlot = nSlot;
    }
    Cur().nAccess = Drive_Now_Sec();
    return Save(1, 0) ? 1 : 0;
}

uint32_t Gable_Gata::Set_Data(uint64_t nCode, uint8_t nClass, uint8_t nSlot, const void* data,
                              uint32_t nLen) {
    if (nLen == 0 || !data) return 0;
    if (!Find(nCode, nClass, nSlot)) {
        if (Append_Key(nCode) != 0) return 0;
        Cur().nClass = static_cast<uint8_t>(nClass << 1);
        Cur().nSlot = nSlot;
    }
    Cecord_Gata& r = Cur();
    uint32_t a = r.nAddr, l = r.nLen;
    if (!Body_Save(a, l, data, nLen)) return 0;
    r.nAddr = a;
    r.nLen = l;
    r.nWrite = r.nAccess = Drive_Now_Sec();
    return Save(1, 0) ? nLen : 0;
}

int Gable_Gata::Save_Data(const void* data, uint32_t nLen, uint8_t nHours, uint8_t nKind) {
    if (nLen == 0 || !data || Key() == 0) return 0;
    Cecord_Gata& r = Cur();
    uint32_t a = r.nAddr, l = r.nLen;
    if (!Body_Save(a, l, data, nLen)) return 0;
    r.nAddr = a;
    r.nLen = l;
    r.nWrite = Drive_Now_Sec();
    r.nHours = nHours;
    r.nKind = nKind;
    return Save(1, 0) ? 1 : 0;
}

uint32_t Gable_Gata::Load_Blob() {
    Cecord_Gata& r = Cur();
    if (Key() == 0 || r.nLen == 0 || !Body_Read(r.nAddr, r.nLen, m_aBlob)) {
        m_aBlob.clear();
        if (m_pExpired) *m_pExpired = 1;
        return 0;
    }
    Check_Expired();
    return r.nLen;
}

uint32_t Gable_Gata::Check_Expired() {
    uint32_t now = Drive_Now_Sec();
    const Cecord_Gata& r = Cur();
    if (m_pExpired &&
        static_cast<int64_t>(r.nWrite) < static_cast<int64_t>(now) - int64_t{r.nHours} * 3600)
        *m_pExpired = 1;
    return m_pExpired ? *m_pExpired : 0;
}

uint32_t Gable_Gata::Get_Data(uint64_t nCode, uint8_t nClass, uint8_t nSlot, void* buffer,
                              uint32_t nLen) {
    if (!buffer) return 0;
    std::memset(buffer, 0, nLen);
    if (!Find(nCode, nClass, nSlot)) return 0;
    const Cecord_Gata& r = Cur();
    if (r.nLen == 0 || r.nLen != nLen) return 0;
    if (Cell()->Read_Pool(buffer, r.nAddr, nLen, 0) != nLen) {
        std::memset(buffer, 0, nLen);
        return 0;
    }
    return nLen;
}

int Gable_Gata::Delete_Data(uint64_t nCode, uint8_t nClass, uint8_t nSlot) {
    if (!Find(nCode, nClass, nSlot)) return 0;
    Erase();
    return 1;
}

namespace {

std::mutex g_spellLock;
std::function<std::string(const char*)>& spellRef() {
    static std::function<std::string(const char*)> fn;
    return fn;
}

}  // namespace

void Gable_Pame::Set_Name_Spell(std::function<std::string(const char*)> fn) {
    std::lock_guard<std::mutex> g(g_spellLock);
    spellRef() = std::move(fn);
}

Gable_Pame::Gable_Pame(Drive_Cell* pCell, int nType) : Gable_Table(pCell, nType, 32, 0, -1) {}

Cecord_Pame* Gable_Pame::Seek_Card(uint64_t nPageCode, uint64_t nOwner, uint64_t nCard) {
    // Players of type 5 share page 0.
    uint64_t nPage = ((nOwner >> 34) & 0x1F) == 5 ? 0 : nPageCode;
    Set_Cache_Code(nPage);
    return Find_If(nOwner, [&](const Cecord_Pame& r) { return r.nCard == nCard; });
}

int Gable_Pame::Get_Pame(uint64_t nPageCode, uint64_t nOwner, uint64_t nCard, uint8_t* pOut) {
    Cecord_Pame* r = Seek_Card(nPageCode, nOwner, nCard);
    if (!r) return 0;
    r->nAccess = Drive_Now_Sec();
    Save(1, 0);
    if (!pOut) return 1;
    Gable_Copy_Str(reinterpret_cast<char*>(pOut), 52,
                   std::string(r->aName, Gable_Str_Len(r->aName, 52)).c_str());
    Gable_Copy_Str(reinterpret_cast<char*>(pOut) + 52, 106,
                   std::string(r->aText, Gable_Str_Len(r->aText, 106)).c_str());
    std::memset(pOut + 158, 0, 8);
    std::memcpy(pOut + 158, r->aTag, Gable_Str_Len(r->aTag, 8));
    if (nPageCode == 7) return 1;
    return pOut[0] != 0 ? 1 : 0;
}

int Gable_Pame::Set_Pame(uint64_t nPageCode, uint64_t nOwner, uint64_t nCard, const char* name,
                         const char* text, const char* tag) {
    Cecord_Pame* r = Seek_Card(nPageCode, nOwner, nCard);
    if (!r) {
        if (Append_Key(nOwner) != 0) return 0;
        r = &Cur();
        r->nCard = nCard;
    }
    r->nAccess = Drive_Now_Sec();
    bool bName = name && *name;
    if (bName) Gable_Copy_Str(r->aName, 52, name);
    if (text && *text) Gable_Copy_Str(r->aText, 106, text);
    if (bName) {
        std::memset(r->aTag, 0, 8);
        if (tag && *tag)
            std::memcpy(r->aTag, tag, std::min<size_t>(std::strlen(tag), 8));
        else
            r->aTag[0] = '#';
    }
    Mark_Extend_Changed();
    return Save(1, 0) ? 1 : 0;
}

uint32_t Gable_Pame::Select_Pame_List(uint64_t nPageCode, CDriveTLV* pTlv) {
    Set_Cache_Code(nPageCode);
    uint32_t n = 0;
    uint32_t now = Drive_Now_Sec();
    for (uint8_t* p = Seek_First(0); p; p = Seek_Next()) {
        Read_Extend();
        Cecord_Pame& r = Cur();
        if (r.nCard != r.nOwner) continue;
        r.nAccess = now;
        Save(1, 0);
        if (!r.aName[0] || !pTlv) continue;
        uint8_t item[48] = {};
        std::memcpy(item, &r.nOwner, 8);
        std::memcpy(item + 8, r.aName, 32);
        size_t nTag = Gable_Str_Len(r.aTag, 8);
        if (nTag) {
            std::memcpy(item + 40, r.aTag, nTag);
        } else {
            std::string name(r.aName, Gable_Str_Len(r.aName, 52));
            std::string spell = name;
            {
                std::lock_guard<std::mutex> g(g_spellLock);
                if (spellRef()) spell = spellRef()(name.c_str());
            }
            std::memcpy(item + 40, spell.data(), std::min<size_t>(spell.size(), 8));
        }
        if (pTlv->AddTLV(_Tag_Player, item, sizeof item)) ++n;
    }
    return n;
}

int Gable_Pame::Delete_Pame(uint64_t nPageCode, uint64_t nOwner, uint64_t nCard) {
    if (!Seek_Card(nPageCode, nOwner, nCard)) return 0;
    Erase();
    return 1;
}
