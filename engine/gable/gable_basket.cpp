#include "engine/gable/gable_basket.h"

#include <cstring>
#include <unordered_map>

#include "engine/bridge/TDEngineNames.h"
#include "share/drive/drive_bytes.h"
#include "share/drive/drive_clock.h"
#include "share/drive/drive_store_log.h"

// Catch records (the page is the caller's).

int Gable_Record::Insert_Record(uint8_t nPage, uint64_t nOwner, const uint8_t* pBody) {
    if (!pBody) return 0;
    Set_Cache_Index(nPage);
    uint64_t nKey = TD_Get64(pBody);
    uint32_t nSort = TD_Get32(pBody + 12);
    if (!Find_If(0, [&](const Cecord_Body64& r) { return r.nKey == nKey; }) &&
        Find_Insert(nKey, nSort) < 0)
        return 0;
    Cecord_Body64& r = Cur();
    r.nKey = nKey;
    r.nSort = nSort;
    r.nOwner = nOwner;
    r.nTime = Drive_Now_Sec();
    std::memcpy(r.aBody, pBody, 64);
    Mark_Extend_Changed();
    Save(1, 0);
    return 1;
}

int Gable_Record::Select_Record(uint8_t nPage, uint64_t nOwner,
                                const std::function<int(const uint8_t*)>& callback) {
    Set_Cache_Index(nPage);
    Set_Reverse(1);
    if (!callback) return 1;
    for (uint8_t* p = Seek_First(0); p; p = Seek_Next()) {
        if (!Cur().nKey || Cur().nOwner != nOwner) continue;
        Read_Extend();
        int a = callback(Cur().aBody);
        if (a == 1) continue;
        Cur().nTime = Drive_Now_Sec();
        Save(1, 0);
        if (a == 0) break;
    }
    return 1;
}

// Fish lists.

int Gable_Fish::Insert_Fish(const uint8_t* pBody) {
    if (!pBody) return 0;
    uint64_t nKey = TD_Get64(pBody);
    uint32_t nSort = TD_Get32(pBody + 20);
    if (!Find_If(0, [&](const Cecord_Fish& r) { return r.nKey == nKey; }) &&
        Find_Insert(nKey, nSort) < 0)
        return 0;
    return Fill_Fish(nSort, pBody);
}

// Looking each fish up by a walk of the whole table made a page cost the square of the basket;
// one walk learns where every stored fish sits, and each is then found by its sort key. The
// stored time of a fish is when it was last stored changed.
uint32_t Gable_Fish::Insert_Fish_Page(const std::vector<const uint8_t*>& aBodies) {
    std::unordered_map<uint64_t, uint32_t> stored;
    for (uint8_t* p = Seek_First(0); p; p = Seek_Next())
        if (Cur().nKey) stored.emplace(Cur().nKey, Cur().nSort);
    uint32_t n = 0;
    for (const uint8_t* pBody : aBodies) {
        if (!pBody) continue;
        uint64_t nKey = TD_Get64(pBody);
        uint32_t nSort = TD_Get32(pBody + 20);
        if (nKey == 0) continue;
        auto it = stored.find(nKey);
        bool bFound = it != stored.end() &&
                      (Get_Record_Sorted(nKey, it->second) ||
                       Find_If(0, [&](const Cecord_Fish& r) { return r.nKey == nKey; }));
        // A fish the server sends again unchanged is left as stored: rewriting it would only
        // move its body to a new chunk and give the commit something to sync.
        if (bFound && Cur().nSort == nSort && Read_Extend() &&
            std::memcmp(Cur().aBody, pBody, sizeof Cur().aBody) == 0) {
            ++n;
            continue;
        }
        if (!bFound && Append(nKey, nSort) != 0) continue;
        if (!Fill_Fish(nSort, pBody)) continue;
        stored[nKey] = nSort;
        ++n;
    }
    return n;
}

int Gable_Fish::Fill_Fish(uint32_t nSort, const uint8_t* pBody) {
    Cecord_Fish& r = Cur();
    r.nKey = TD_Get64(pBody);
    r.nSort = nSort;
    r.nTime = Drive_Now_Sec();
    std::memcpy(r.aBody, pBody, 96);
    Mark_Extend_Changed();
    Save(1, 0);
    return 1;
}

const uint8_t* Gable_Fish::Get_Fish(uint64_t nKey) {
    Cecord_Fish* r = Find_If(0, [&](const Cecord_Fish& x) { return x.nKey == nKey; });
    return r ? r->aBody : nullptr;
}

int Gable_Fish::Select_Fish(
    const std::function<int(const Cecord_Fish*, const uint8_t*)>& callback) {
    if (!callback) return 0;
    Set_Reverse(1);
    Walk(0, [&](Cecord_Fish& r) {
        if (!r.nKey) return kWalk_Next;
        int a = callback(&r, r.aBody);
        return a == 2 ? kWalk_Delete : a == 0 ? kWalk_Stop : kWalk_Next;
    });
    Set_Reverse(0);
    return 1;
}

int Gable_Fish::Delete_Fish(uint64_t nKey) {
    if (Find_If(0, [&](const Cecord_Fish& r) { return r.nKey == nKey; })) Erase();
    return 1;
}

// Balance blobs.

int Gable_Balance::Set_Balance(const uint64_t* pKey, const void* data, uint32_t nLen) {
    if (!pKey || !*pKey || !data || !nLen) return 0;
    if (!Get_Record(*pKey)) {
        if (Append_Key(*pKey) != 0) return 0;
        Cur().nAddr = Cur().nLen = 0;
    }
    if (!Body_Save(Cur().nAddr, Cur().nLen, data, nLen)) return 0;
    Save(1, 0);
    return 1;
}

int Gable_Balance::Get_Balance(uint64_t nKey,
                               const std::function<void(const uint8_t*, uint32_t)>& callback) {
    if (!callback || !Get_Record(nKey)) return 0;
    std::vector<uint8_t> buf;
    Body_Read(Cur().nAddr, Cur().nLen, buf);
    callback(buf.data(), static_cast<uint32_t>(buf.size()));
    return 1;
}

// Captured counters.

int Gable_Captured::Insert_Captured(uint8_t* p) {
    if (!p) return 0;
    Record_Captured in;
    std::memcpy(&in, p, sizeof in);
    if (!Get_Record(in.nKey) && Append_Key(in.nKey) != 0) return 0;
    uint32_t nStored = Cur().nCounter & 0x7FFFFFFF;
    // The counter never goes down; the flag bit is always the caller's.
    if (nStored > (in.nCounter & 0x7FFFFFFF)) {
        in.nCounter = (in.nCounter & 0x80000000u) | nStored;
        std::memcpy(p + 28, &in.nCounter, 4);
    }
    Cur() = in;
    Save(1, 0);
    return 1;
}

int Gable_Captured::Select_Captured(const std::function<int(const Record_Captured*)>& callback) {
    if (!callback) return 0;
    Walk(0, [&](Record_Captured& r) { return callback(&r) ? kWalk_Next : kWalk_Stop; });
    return 1;
}

int Gable_Captured::Update_Captured(uint64_t nKey,
                                    const std::function<void(Record_Captured*)>& callback) {
    if (!callback || !Get_Record(nKey)) return 0;
    callback(&Cur());
    Save(1, 0);
    return 1;
}

// Salt.

int Gable_Salt::Insert_Salt(const uint8_t* p) {
    if (!p) return 0;
    Record_Salt r;
    std::memcpy(&r, p, sizeof r);
    return Put(r);
}

int Gable_Salt::Select_Salt(const std::function<int(const Record_Salt*)>& callback) {
    if (!callback) return 0;
    Walk(0, [&](Record_Salt& r) { return callback(&r) ? kWalk_Next : kWalk_Stop; });
    return 1;
}

// Food fish.

int Gable_FoodFish::Insert_FoodFish(const uint8_t* p) {
    if (!p) return 0;
    uint64_t nKey = TD_Get32(p);
    if (!Get_Record(nKey) && Append_Key(nKey) != 0) return 0;
    Cur().nKey = nKey;
    std::memcpy(Cur().aValue, p, 8);
    Save(1, 0);
    return 1;
}

int Gable_FoodFish::Select_FoodFish(const std::function<void(uint8_t*)>& callback) {
    if (!callback) return 0;
    Walk(0, [&](Cecord_FoodFish& r) {
        callback(r.aValue);
        return kWalk_Next;
    });
    return 1;
}

int Gable_FoodFish::Update_FoodFish(uint64_t nKey, const std::function<void(uint8_t*)>& callback) {
    if (!callback) return 0;
    if (!Get_Record(nKey)) return 1;
    callback(Cur().aValue);
    Save(1, 0);
    return 1;
}

// Settlements.

int Gable_Settle_Entity::Insert_Settle_Entity(uint64_t nKey, const uint8_t* p) {
    if (!p) return 0;
    if (!Get_Record(nKey) && Append_Key(nKey) != 0) return 0;
    std::memcpy(Cur().aData, p, 24);
    Save(1, 0);
    return 1;
}

const uint8_t* Gable_Settle_Entity::Get_Settle_Entity(uint64_t nKey) {
    return Get_Record(nKey) ? Cur().aData : nullptr;
}

// Tank feedings.

int Gable_TankFecord::Find_TankFecord(uint32_t nFish, uint64_t nFeeder) {
    Set_Cache_Index(0);
    return Find_If(0,
                   [&](const Cecord_TankFecord& r) {
                       return (r.nFish & 0xFFFFFF) == (nFish & 0xFFFFFF) && r.nFeeder == nFeeder;
                   })
               ? 1
               : 0;
}

int Gable_TankFecord::Select_TankFecord(uint32_t nFish, CDriveTLV* pOut) {
    if (!pOut) return 0;
    Set_Cache_Index(0);
    uint32_t n = 0;
    Walk(
        0,
        [&](Cecord_TankFecord& r) {
            if ((r.nFish & 0xFFFFFF) != (nFish & 0xFFFFFF)) return kWalk_Next;
            if (pOut->AddTLV(_Tag_Data, &r, sizeof r)) ++n;
            DRIVE_LOG("1110返回到UI得第%d条被喂养的鱼的code是：%llu 一共被%llu喂养",
                      static_cast<int>(n), static_cast<unsigned long long>(nFish & 0xFFFFFF),
                      static_cast<unsigned long long>(r.nFeeder));
            return kWalk_Next;
        },
        false);
    return n ? 1 : 0;
}

int Gable_TankFecord::Insert_TankFecord(const uint8_t* p) {
    if (!p) return 0;
    Cecord_TankFecord in;
    std::memcpy(&in, p, sizeof in);
    if (!Find_TankFecord(in.nFish, in.nFeeder) && Append_Key(in.nFish & 0xFFFFFF) != 0) return 0;
    Cur() = in;
    Save(1, 0);
    return 1;
}

// Bit owners.

int Gable_BitOwner::Update_BitOwner(int32_t nPage, const uint8_t* pBody) {
    if (!pBody) return 0;
    Set_Cache_Index(nPage);
    Set_Reverse(1);
    uint64_t nKey = TD_Get64(pBody);
    uint32_t nSort = TD_Get32(pBody + 12);
    if (!Find_If(0, [&](const Cecord_BitOwner& r) { return r.nKey == nKey; }) &&
        Append(nKey, nSort) != 0)
        return 0;
    Cecord_BitOwner& r = Cur();
    r.nKey = nKey;
    r.nSort = nSort;
    r.nTime = Drive_Now_Sec();
    std::memcpy(r.aBody, pBody, 32);
    Mark_Extend_Changed();
    Save(1, 0);
    return 1;
}

void Gable_BitOwner::Select_BitOwner(int32_t nPage,
                                     const std::function<int(int, uint8_t*)>& callback) {
    if (!callback) return;
    Set_Cache_Index(nPage);
    Set_Reverse(1);
    for (uint8_t* p = Seek_First(0); p; p = Seek_Next()) {
        int a = callback(0, Cur().aBody);
        if (a == 1) continue;
        if (a == 0) break;
        Read_Extend();
        a = callback(1, Cur().aBody);
        Cur().nTime = Drive_Now_Sec();
        Save(1, 0);
        if (a == 0) break;
    }
}
