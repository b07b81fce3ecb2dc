#include "engine/gable/gable_tide.h"

#include <cstring>

uint32_t Gable_Wave::Select(const Cecord_Wave* pKey,
                            const std::function<int(const Cecord_Wave*)>& callback) {
    if (!callback) {
        if (!pKey || pKey->nCode == 0) return 0;
        return Find_If(0,
                       [&](const Cecord_Wave& r) { return std::memcmp(&r, pKey, sizeof r) == 0; })
                   ? 1
                   : 0;
    }
    if (!pKey) {
        return Walk(0, [&](Cecord_Wave& r) {
            callback(&r);
            return kWalk_Next;
        });
    }
    Cecord_Wave* r =
        Find_If(0, [&](const Cecord_Wave& x) { return std::memcmp(&x, pKey, sizeof x) == 0; });
    if (!r) return 0;
    callback(r);
    return 1;
}

uint32_t Gable_Wave::Insert(const Cecord_Wave* pWave) {
    if (!pWave) return 0xFFFFFFFFu;
    if (pWave->nCode == 0) return 0xFFFFFFFEu;
    if (Find_If(pWave->nCode,
                [&](const Cecord_Wave& r) { return std::memcmp(&r, pWave, sizeof r) == 0; }))
        return 0;
    if (Append_Key(pWave->nCode) != 0) return 0;
    Cur() = *pWave;
    Save(1, 0);
    return 0;
}

uint32_t Gable_Wave::Delete(uint64_t nCode) {
    if (nCode == 0) return 0;
    return Delete_If(nCode, [](const Cecord_Wave&) { return true; });
}
