#include "engine/gable/gable_report.h"

#include <cstring>

#include "share/drive/drive_store_log.h"

int Gable_Report_Base::Find(uint64_t a, uint64_t b) {
    return Find_If(a, [&](const Record_Chat_Report& r) { return r.nFirst == a && r.nSecond == b; })
               ? 1
               : 0;
}

int Gable_Report_Base::Insert(const Record_Chat_Report* p) {
    if (!p) return 0;
    // A repeated report replaces the old one and moves to the end of its sort position.
    if (Find(p->nFirst, p->nSecond)) Erase();
    if (Append_Key(p->nFirst) != 0) return 0;
    Cur() = *p;
    Save(1, 0);
    return 1;
}

int Gable_Report_Base::Remove(uint64_t a, uint64_t b) {
    if (!Find(a, b)) return 0;
    Erase();
    return 1;
}

uint32_t Gable_Report_Base::Select(const std::function<void(uint64_t, uint64_t)>& callback) {
    Set_Reverse(1);
    uint32_t n = Walk(
        0,
        [&](Record_Chat_Report& r) {
            if (callback) callback(r.nFirst, r.nSecond);
            return kWalk_Next;
        },
        false);
    Set_Reverse(0);
    return n;
}

int Gable_Report_Base::Get(uint64_t a, uint64_t b,
                           const std::function<void(const Record_Chat_Report*)>& callback) {
    if (!Find(a, b)) return 0;
    if (callback) callback(&Cur());
    return 1;
}

int Gable_PoliceData::Insert_PoliceData(int nMode, const Cecord_Police_Data* p) {
    if (!p) return 0;
    bool bFound = Get(p->nCode) != nullptr;
    if (!bFound) {
        if (Append_Key(p->nCode) != 0) return 0;
        std::memset(Record() + 16, 0, sizeof(Cecord_Police_Data) - 16);
    }
    Cecord_Police_Data& r = Cur();
    r.nCode = p->nCode;
    if (nMode == 1) {
        std::memcpy(reinterpret_cast<uint8_t*>(&r) + 40, reinterpret_cast<const uint8_t*>(p) + 40,
                    64);
        DRIVE_LOG("INSERT_POLICEDATA : Beported : nMessagecode : %lld",
                  static_cast<long long>(p->nMessagecode));
        DRIVE_LOG("INSERT_POLICEDATA : Beported : nCreaterCode : %lld",
                  static_cast<long long>(p->nCreaterCode));
        for (int i = 0; i < 8; ++i) {
            r.nReports[i] = p->nReports[i];
            DRIVE_LOG("INSERT_POLICEDATA:nReports :%d. :%d", i, static_cast<int>(p->nReports[i]));
        }
        r.nSerious = p->nSerious;
        DRIVE_LOG("INSERT_POLICEDATA:nSerious:%d", static_cast<int>(p->nSerious));
        r.nClass = p->nClass;
        DRIVE_LOG("INSERT_POLICEDATA:nClass:%d", static_cast<int>(p->nClass));
    }
    if (bFound) r.nFlag |= 1u;
    Mark_Extend_Changed();
    Save(1, 0);
    return 1;
}

int Gable_PoliceData::Get_PoliceData(
    uint64_t nCode, const std::function<void(const Cecord_Police_Data*)>& callback) {
    Cecord_Police_Data* r =
        Find_If(0, [&](const Cecord_Police_Data& x) { return x.nCode == nCode; });
    if (!r) return 0;
    if (nCode && callback) callback(r);
    return 1;
}

uint32_t Gable_PoliceData::Select_PoliceData(
    const std::function<void(uint64_t, uint64_t, uint64_t, uint8_t)>& callback) {
    Set_Reverse(1);
    uint32_t n = Walk(0, [&](Cecord_Police_Data& r) {
        if (callback) callback(r.nCode, r.nMessagecode, r.nCreaterCode, r.nClass);
        return kWalk_Next;
    });
    Set_Reverse(0);
    return n;
}
