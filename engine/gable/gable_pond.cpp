#include "engine/gable/gable_pond.h"

#include <cstring>

namespace {
uint32_t Gate_Of(uint64_t nPond) {
    return static_cast<uint32_t>(nPond & 0x3F);
}
uint32_t Gate_In(const Cecord_Pond_Item& r) {
    return (r.nFlag >> 1) & 0x3F;
}
}  // namespace

int Gable_Fishing::Insert_Fishing(uint64_t nPond, const uint8_t* pHook) {
    if (!pHook) return 0;
    uint64_t nKey;
    uint32_t nSort;
    std::memcpy(&nKey, pHook, 8);
    std::memcpy(&nSort, pHook + 16, 4);
    Set_Cache_Code(nPond);
    Set_Reverse(1);
    // Sorted by a field, so records of one key are found by a walk.
    Cecord_Pond_Item* r = Find_If(0, [&](const Cecord_Pond_Item& x) {
        return x.nKey == nKey && Gate_In(x) == Gate_Of(nPond);
    });
    if (!r) {
        if (Append(nKey, nSort) != 0) return 0;
        r = &Cur();
        r->nFlag = (r->nFlag & 1u) | (Gate_Of(nPond) << 1);
        r->nSort = nSort;
    }
    std::memcpy(r->aItem, pHook, 64);
    Mark_Extend_Changed();
    return Save(1, 0) ? 1 : 0;
}

int Gable_Fishing::Get_Fishing(uint64_t nPond, const std::function<int(const uint8_t*)>& callback) {
    if (!callback) return 0;
    Set_Cache_Code(nPond);
    Set_Reverse(1);
    Walk(0, [&](Cecord_Pond_Item& r) {
        if (Gate_In(r) != Gate_Of(nPond)) return kWalk_Next;
        return callback(r.aItem) ? kWalk_Next : kWalk_Stop;
    });
    return 1;
}

int Gable_Fishing::Delete_Fishing(uint64_t nPond) {
    Set_Cache_Code(nPond);
    Delete_If(0, [&](const Cecord_Pond_Item& r) { return Gate_In(r) == Gate_Of(nPond); });
    return 1;
}

int Gable_Rank::Select_Rank(uint64_t nPond, const std::function<void(const uint8_t*)>& callback) {
    if (!callback) return 0;
    Set_Cache_Code(nPond);
    Walk(0, [&](Cecord_Pond_Item& r) {
        if (Gate_In(r) == Gate_Of(nPond)) callback(r.aItem);
        return kWalk_Next;
    });
    return 1;
}
