#include "engine/gable/gable_honor.h"

#include <cstring>

#include "share/drive/drive_clock.h"

namespace {
bool Matches(const Cecord_Honor& r, uint64_t nHonor, uint32_t nClass) {
    return r.nHonor == nHonor && (nClass == 1 || r.nClass == nClass);
}
}  // namespace

int Gable_Record_Honor::Find_Honor(uint64_t nCode, uint64_t nHonor, uint32_t nClass) {
    Set_Cache_Code(0);
    return Find_If(nCode, [&](const Cecord_Honor& r) { return Matches(r, nHonor, nClass); }) ? 1
                                                                                             : 0;
}

int Gable_Record_Honor::Insert_Honor(uint64_t nCode, uint64_t nHonor, uint32_t nClass,
                                     const void* data, int32_t nLen) {
    if (!data || nLen < 1) return 0;
    if (!Find_Honor(nCode, nHonor, nClass)) {
        if (Append_Key(nCode) != 0) return 0;
        Cur().nAddr = Cur().nLen = 0;
    }
    Cecord_Honor& r = Cur();
    if (!Body_Save(r.nAddr, r.nLen, data, static_cast<uint32_t>(nLen))) return 0;
    r.nCode = nCode;
    r.nHonor = nHonor;
    r.nClass = nClass;
    r.nTime = Drive_Now_Sec();
    Save(1, 0);
    return 1;
}

uint32_t Gable_Record_Honor::Select_Honor(
    uint64_t nCode, uint64_t nHonor, uint32_t nClass,
    const std::function<void(const Cecord_Honor*, const uint8_t*, uint32_t)>& callback) {
    Set_Cache_Code(0);
    m_nLastRead = 0;
    uint32_t n = 0;
    for (uint8_t* p = Seek_First(nCode); p; p = Seek_Next()) {
        Cecord_Honor& r = Cur();
        if (nHonor && !Matches(r, nHonor, nClass)) continue;
        ++n;
        if (m_aRead.size() < r.nLen) m_aRead.resize(r.nLen);
        m_nLastRead = r.nLen ? Cell()->Read_Pool(m_aRead.data(), r.nAddr, r.nLen, 0) : 0;
        if (m_nLastRead && callback) callback(&r, m_aRead.data(), m_nLastRead);
        if (nHonor) return 1;
    }
    return nHonor ? 0 : n;
}

uint32_t Gable_Record_Honor::Delete_Honor(uint64_t nCode, uint64_t nHonor, uint32_t nClass) {
    Set_Cache_Code(0);
    if (!nHonor) return Delete_If(nCode, [](const Cecord_Honor& r) { return r.nLen != 0; });
    if (!Find_Honor(nCode, nHonor, nClass)) return 0;
    Erase();
    return 1;
}

uint32_t Gable_Honor_Visitor::Get_Visitor(uint64_t nCode, uint64_t nFirst, uint64_t nSecond,
                                          uint32_t nClass) {
    Set_Cache_Code(0);
    Cecord_Honor_Visitor* r = Find_If(nCode, [&](const Cecord_Honor_Visitor& x) {
        return x.nFirst == nFirst && x.nSecond == nSecond && x.nClass == nClass;
    });
    return r ? r->nValue : 0;
}

int Gable_Honor_Visitor::Insert_Visitor(const Cecord_Honor_Visitor* p) {
    if (!p) return 0;
    if (!Get_Visitor(p->nCode, p->nFirst, p->nSecond, p->nClass) && Append_Key(p->nCode) != 0)
        return 0;
    Cur() = *p;
    Save(1, 0);
    return 1;
}

int Gable_Honor_Time::Get_Time(uint64_t nCode, uint8_t* pBuffer) {
    if (!pBuffer) return 0;
    Set_Cache_Code(0);
    Cecord_Honor_Time* r = Find_If(nCode, [](const Cecord_Honor_Time&) { return true; });
    if (!r) return 0;
    std::memcpy(pBuffer, r, sizeof *r);
    return 1;
}

int Gable_Honor_Time::Set_Time(uint64_t nCode, uint64_t nTime) {
    Set_Cache_Code(0);
    if (!Find_If(nCode, [](const Cecord_Honor_Time&) { return true; }) && Append_Key(nCode) != 0)
        return 0;
    Cur().nCode = nCode;
    Cur().nTime = nTime;
    Save(1, 0);
    return 1;
}
