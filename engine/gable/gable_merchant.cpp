#include "engine/gable/gable_merchant.h"

#include <cmath>
#include <cstring>

#include "engine/bridge/TDEngineNames.h"

namespace {
constexpr double kGrid_Near = 100.0;
double Deg(uint32_t v) {
    return static_cast<double>(v) / 1000000.0;
}
double Dist(const Cecord_Topic_Grid& a, const Cecord_Topic_Grid& b) {
    return Gable_Grid::Distance(Deg(a.nLat), Deg(a.nLng), Deg(b.nLat), Deg(b.nLng));
}
}  // namespace

int Gable_Entity::Insert_Entity(uint64_t nOwner, const Record_Entity* p) {
    if (!p) return 0;
    Set_Cache_Code(nOwner);
    if (Append_Key(p->nKey) != 0) return 0;
    Cur() = *p;
    Save(1, 0);
    return 1;
}

uint32_t Gable_Entity::Select_Entity(uint64_t nOwner, CDriveTLV* pOut) {
    Set_Cache_Code(nOwner);
    return Select_Tlv(pOut, 0, [&](const Record_Entity& r) { return r.nOwner == nOwner; });
}

int Gable_Entity::Select_Entity_ByRange(uint64_t nOwner, uint64_t nLow, uint64_t nHigh,
                                        CDriveTLV* pOut) {
    Set_Cache_Code(nOwner);
    return Select_Tlv(pOut, 0,
                      [&](const Record_Entity& r) {
                          return r.nOwner == nOwner && r.nKey >= nLow && r.nKey <= nHigh;
                      })
               ? 1
               : 0;
}

void Gable_Entity::Delete_Entity(uint64_t nOwner) {
    Set_Cache_Code(nOwner);
    Delete_If(0, [&](const Record_Entity& r) { return r.nOwner == nOwner; });
}

int Gable_EntityScan::Insert_EntityScan(uint64_t, const Record_EntityScan* p) {
    if (!p) return 0;
    Set_Cache_Index(0);
    if (Append_Key(p->nCode) != 0) return 0;
    Cur() = *p;
    Save(1, 0);
    return 1;
}

int Gable_EntityScan::Select_EntityScan(uint64_t nCode, CDriveTLV* pOut) {
    Set_Cache_Index(0);
    return Select_Tlv(pOut, nCode, [&](const Record_EntityScan& r) { return r.nCode == nCode; })
               ? 1
               : 0;
}

int Gable_EntityScan::Select_EntityScan_ByRange(uint64_t nCode, uint64_t nLow, uint64_t nHigh,
                                                CDriveTLV* pOut) {
    Set_Cache_Index(0);
    return Select_Tlv(pOut, nCode,
                      [&](const Record_EntityScan& r) {
                          return r.nCode == nCode && r.nScan >= nLow && r.nScan <= nHigh;
                      })
               ? 1
               : 0;
}

int Gable_ChatCast::Find_ChatCast(uint64_t nCode, uint64_t nId) {
    Set_Cache_Index(0);
    return Find_If(
               nCode, [&](const Cecord_ChatCast& r) { return r.nCode == nCode && r.nId == nId; },
               true)
               ? 1
               : 0;
}

uint32_t Gable_ChatCast::Select_ChatCast(uint64_t nCode, CDriveTLV* pOut) {
    Set_Cache_Index(0);
    return Select_Tlv(pOut, nCode, [&](const Cecord_ChatCast& r) { return r.nCode == nCode; });
}

int Gable_ChatCast::Insert_ChatCast(uint64_t nCode, const uint8_t* pData) {
    if (!pData) return 0;
    uint64_t nId;
    std::memcpy(&nId, pData, 8);
    if (!Find_ChatCast(nCode, nId)) {
        if (Append_Key(nCode) != 0) return 0;
        Cur().nCode = nCode;
    }
    std::memcpy(&Cur().nId, pData, 160);
    Mark_Extend_Changed();
    Save(1, 0);
    return 1;
}

int Gable_Record_Hamlet::Get_Record_Hamlet(uint64_t nCode, uint8_t* pOut) {
    Set_Cache_Index(0);
    if (!pOut || !Get_Record(nCode)) return 0;
    std::memcpy(pOut, Record(), 64);
    return 1;
}

int Gable_Record_Hamlet::Select_Record_Hamlet_ByCode(uint64_t nCode, CDriveTLV* pOut) {
    Set_Cache_Index(0);
    if (!pOut || !Get_Record(nCode)) return 0;
    return pOut->AddTLV(_Tag_Data, Record(), 64) ? 1 : 0;
}

uint32_t Gable_Record_Hamlet::Select_Record_Hamlet(CDriveTLV* pOut) {
    Set_Cache_Index(0);
    return Select_Tlv(pOut);
}

int Gable_Record_Hamlet::Insert_Record_Hamlet(uint8_t* p) {
    if (!p) return 0;
    Set_Cache_Index(0);
    Record_Hamlet in;
    std::memcpy(&in, p, sizeof in);
    if (Get_Record(in.nCode)) {
        uint32_t nOld = (Cur().nWord >> 1) & 7, nNew = (in.nWord >> 1) & 7;
        uint32_t nMark = nNew > nOld ? 1u : nNew < nOld ? 2u : 0u;
        in.nWord = (in.nWord & ~(3u << 10)) | (nMark << 10);
        std::memcpy(p + 8, &in.nWord, 4);
    } else if (Append_Key(in.nCode) != 0) {
        return 0;
    }
    Cur() = in;
    Save(1, 0);
    return 1;
}

double Gable_Grid::Distance(double lat1, double lng1, double lat2, double lng2) {
    const double k = M_PI / 180.0;
    double a = lat1 * k, b = lat2 * k;
    double s1 = std::sin((a - b) / 2), s2 = std::sin((lng1 - lng2) * k / 2);
    return 2 * std::asin(std::sqrt(s1 * s1 + std::cos(a) * std::cos(b) * s2 * s2)) * 6378.137 *
           1000;
}

int Gable_Grid::Select_Grid(const Cecord_Topic_Grid* f,
                            const std::function<void(const Cecord_Topic_Grid*)>& callback) {
    if (!f) return 0;
    if (!callback) {
        return Find_If(
                   f->nCode,
                   [&](const Cecord_Topic_Grid& r) {
                       return r.nItem == f->nItem && (r.nSub & 0x3F) == (f->nSub & 0x3F);
                   },
                   true)
                   ? 1
                   : 0;
    }
    int nAny = 0;
    uint32_t t = f->nScope;
    Walk(f->nCode, [&](Cecord_Topic_Grid& r) {
        double d = Dist(r, *f);
        if ((r.nLow <= t && d <= kGrid_Near && r.nHigh > t) ||
            (r.nScope == t && t == 0 && d <= kGrid_Near)) {
            callback(&r);
            nAny = 1;
        }
        return kWalk_Next;
    });
    return nAny;
}

int Gable_Grid::Insert_Grid(const Cecord_Topic_Grid* p) {
    if (!p) return 0;
    if (!Select_Grid(p, nullptr) && Append_Key(p->nCode) != 0) return 0;
    Copy_Keeping_Head(*p);
    Cur().nFlag |= 1u;
    Save(1, 0);
    return 1;
}

uint32_t Gable_Grid::Clear_Grid(const Cecord_Topic_Grid* f) {
    if (!f) return 0;
    uint32_t t = f->nScope;
    return Delete_If(
        0,
        [&](const Cecord_Topic_Grid& r) {
            double d = Dist(r, *f);
            return !(r.nLow <= t && d <= kGrid_Near && r.nHigh >= t);
        },
        true);
}
