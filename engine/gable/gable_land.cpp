#include "engine/gable/gable_land.h"

#include <cstddef>
#include <cstring>

namespace {

struct Land_Group {
    uint32_t nUpdate;
    uint32_t nPresence;
    size_t nOffset;
    size_t nSize;
};
constexpr Land_Group kGroups[] = {
    {0, 3, offsetof(Cecord_Land, nGroup0), 8},   {3, 6, offsetof(Cecord_Land, nGroup3), 8},
    {1, 4, offsetof(Cecord_Land, aGroup1), 32},  {4, 7, offsetof(Cecord_Land, nGroup4), 8},
    {2, 5, offsetof(Cecord_Land, aGroup2), 96},  {7, 10, offsetof(Cecord_Land, aGroup7), 64},
    {8, 11, offsetof(Cecord_Land, aGroup8), 64}, {5, 8, offsetof(Cecord_Land, aGroup5), 56},
};

}  // namespace

int Gable_Land::Update_Land(const Cecord_Land* p, uint32_t nMask) {
    if (!p) return 0;
    if (!Get(p->nCode) && Append_Key(p->nCode) != 0) return 0;
    Read_Extend();
    Cecord_Land& r = Cur();
    auto* dst = reinterpret_cast<uint8_t*>(&r);
    auto* src = reinterpret_cast<const uint8_t*>(p);
    for (const Land_Group& g : kGroups) {
        if (!(nMask & (1u << g.nUpdate))) continue;
        std::memcpy(dst + g.nOffset, src + g.nOffset, g.nSize);
        r.nFlag = (r.nFlag & ~(1u << g.nPresence)) | (p->nFlag & (1u << g.nPresence));
    }
    Mark_Extend_Changed();
    return Save(1, 0) ? 1 : 0;
}

int Gable_Land::Get_Land(const Cecord_Land* p,
                         const std::function<void(const Cecord_Land*)>& callback) {
    if (!p) return 0;
    Cecord_Land* r = Get(p->nCode);
    if (!r) return 0;
    if (callback) callback(r);
    return 1;
}

uint32_t Gable_Product::Insert_Product(const uint8_t* pRecord, uint32_t nLen) {
    if (!pRecord || nLen < 8) return 0;
    uint64_t nCode;
    std::memcpy(&nCode, pRecord, 8);
    if (nCode == 0 || Get_Record(nCode)) return 0;
    if (Append_Key(nCode) != 0) return 0;
    uint32_t n =
        nLen < sizeof(Cecord_Product) ? nLen : static_cast<uint32_t>(sizeof(Cecord_Product));
    uint32_t nFlag = Flags() & 1u, nAddr = Extend_Addr();
    std::memcpy(Record(), pRecord, n);
    Cur().nFlag = (Cur().nFlag & ~1u) | nFlag;
    Cur().nExtend = nAddr;
    Mark_Extend_Changed();
    return Save(1, 1) ? nLen : 0;
}

int Gable_Specs::Insert_Specs(const Cecord_Specs* p) {
    if (!p) return 0;
    bool bFound = Find_If(
                      p->nCode, [&](const Cecord_Specs& r) { return r.nSpecs == p->nSpecs; },
                      true) != nullptr;
    return Put_At(*p, bFound);
}

int Gable_Specs::Get_Specs(uint64_t nProduct, uint64_t nSpecs,
                           const std::function<void(const Cecord_Specs*)>& callback) {
    Cecord_Specs* r = Find_If(
        nProduct, [&](const Cecord_Specs& x) { return nSpecs == 0 || x.nSpecs == nSpecs; }, true);
    if (!r) return 0;
    if (callback) callback(r);
    return 1;
}
