#include "engine/gable/gable_rank.h"

#include <cstring>

#include "engine/bridge/TDEngineNames.h"
#include "engine/gable/gable_day.h"
#include "share/drive/drive_store_log.h"

namespace {
bool Too_Old(uint64_t nKey, uint32_t t) {
    return nKey < t && t - nKey > kRank_Max_Age;
}
}  // namespace

// Operator roles.

int Gable_OperatorRole::Get_OperatorRole(
    const Cecord_Operator* p, int bDelete,
    const std::function<void(const Cecord_Operator*)>& callback) {
    if (!p) return 0;
    Cecord_Operator* r = Find_If(0, [&](const Cecord_Operator& x) {
        return x.nKey == p->nKey && (x.nWord >> 16) == (p->nWord >> 16);
    });
    if (!r) return 0;
    if (bDelete)
        Erase();
    else if (callback)
        callback(r);
    return 1;
}

int Gable_OperatorRole::Insert_OperatorRole(const Cecord_Operator* p) {
    if (!p) return 0;
    if (!Get_OperatorRole(p, 0, nullptr) && Append_Key(p->nKey) != 0) return 0;
    Cur() = *p;
    Save(1, 0);
    return 1;
}

int Gable_OperatorRole::Select_OperatorRole(
    uint64_t, const std::function<void(const Cecord_Operator*)>& callback) {
    uint32_t n = Walk(0, [&](Cecord_Operator& r) {
        if (callback) callback(&r);
        return kWalk_Next;
    });
    return n ? 1 : 0;
}

// Friend rankings of walking teams.

int Gable_Roads_FriendRank::Insert_FriendRank(uint64_t nCode, const void* data, uint32_t nLen) {
    if (!nLen || !data) return 0;
    Set_Cache_Code(nCode);
    if (!Get(nCode)) {
        if (Append_Key(nCode) != 0) return 0;
        Cur().nAddr = Cur().nLen = 0;
    }
    Cecord_Roads_FriendRank& r = Cur();
    if (!Body_Save(r.nAddr, r.nLen, data, nLen)) return 0;
    r.nCode = nCode;
    Mark_Extend_Changed();
    Save(1, 0);
    return 1;
}

int Gable_Roads_FriendRank::Get_FriendRank(
    uint64_t nCode, const std::function<void(const uint8_t*, uint32_t)>& callback) {
    Set_Cache_Code(nCode);
    Cecord_Roads_FriendRank* r = Get(nCode);
    if (!r) return 0;
    if (m_aRead.size() < r->nLen) m_aRead.resize(r->nLen);
    uint32_t n = r->nLen ? Cell()->Read_Pool(m_aRead.data(), r->nAddr, r->nLen, 0) : 0;
    if (callback) callback(m_aRead.data(), n);
    return 1;
}

// Five-element rankings.

int Gable_YuGou_FiveRank::Delete_OverTime(uint32_t nTime) {
    uint32_t n = Delete_If(0, [&](const Cecord_FiveRank& r) { return Too_Old(r.nTime, nTime); });
    if (n) Flush();
    return n ? 1 : 0;
}

int Gable_YuGou_FiveRank::Insert_FiveRank(const Cecord_FiveRank* p, const void* pBody,
                                          uint32_t nLen, uint32_t nKind) {
    if (!p) return 0;
    Delete_OverTime(static_cast<uint32_t>(p->nTime));
    // A ranking downloaded again replaces its element instead of adding a second copy.
    Set_Reverse(0);
    Cecord_FiveRank* r = Find_If(
        p->nTime, [&](const Cecord_FiveRank& x) { return x.nTime == p->nTime && x.nKind == nKind; },
        true);
    uint32_t nOldAddr = 0;
    if (r) {
        nOldAddr = r->nAddr;
    } else {
        if (Append_Key(p->nTime) != 0) return 0;
        std::memset(Record() + 16, 0, sizeof(Cecord_FiveRank) - 16);
    }
    Cecord_FiveRank& c = Cur();
    c.nTime = p->nTime;
    std::memcpy(c.a790, p->a790, sizeof c.a790);
    std::memcpy(c.a696, p->a696, sizeof c.a696);
    c.n662 = p->n662;
    std::memcpy(c.a647, p->a647, sizeof c.a647);
    c.n290 = p->n290;
    c.nKind = nKind;
    c.nLen = nLen;
    c.nAddr = nLen ? Cell()->Malloc_Pool(nLen) : 0;
    if (c.nAddr && pBody && nLen) Cell()->Write_Pool(c.nAddr, pBody, nLen, 0);
    Mark_Extend_Changed();
    int nSaved = Save(1, 0);
    if (nOldAddr) Cell()->Free_Pool(nOldAddr, 0);
    if (!nSaved) return 1;
    DRIVE_LOG("\n\n ** gable 风水本地保存成功\n");
    return 1;
}

void Gable_YuGou_FiveRank::Add_Record(CDriveTLV& tlv, bool bHeader) {
    Read_Extend();
    Cecord_FiveRank& r = Cur();
    if (bHeader) {
        tlv.AddLargeInt(_Tag_Time, r.nTime);
        tlv.AddTLV(790, r.a790, sizeof r.a790);
        tlv.AddTLV(_Tag_P1, r.a696, sizeof r.a696);
        tlv.AddInt(_Tag_Type, r.n662);
        tlv.AddTLV(_Tag_Start, r.a647, sizeof r.a647);
        tlv.AddLargeInt(_Tag_From, r.n290);
    }
    if (r.nKind > 4) return;
    m_aBody.resize(r.nLen);
    uint32_t n = r.nLen && r.nAddr ? Cell()->Read_Pool(m_aBody.data(), r.nAddr, r.nLen, 0) : 0;
    tlv.AddTLV(static_cast<uint16_t>(_Tag_Data + r.nKind), m_aBody.data(), n);
}

int Gable_YuGou_FiveRank::Select_FiveRank(uint32_t nRankings,
                                          const std::function<void(CDriveTLV&)>& callback) {
    Set_Reverse(1);
    DRIVE_LOG("\n\n ** fiverank进入准备获取到数据\n");
    CDriveTLV tlv;
    uint64_t nCurrent = 0;
    uint32_t nOpen = 0;
    bool bAny = false;
    // A ranking is every record of one time, whatever their number.
    for (uint8_t* p = Seek_First(0); p; p = Seek_Next()) {
        uint64_t t = Cur().nTime;
        bool bFirst = !bAny || t != nCurrent;
        if (bFirst && bAny) {
            if (callback) callback(tlv);
            tlv.Clear();
        }
        if (bFirst) {
            if (nOpen == nRankings) {
                Set_Reverse(0);
                return 1;
            }
            ++nOpen;
            nCurrent = t;
        }
        bAny = true;
        DRIVE_LOG("\n\n ** fiverank获取到数据\n");
        Add_Record(tlv, bFirst);
    }
    if (bAny && callback) callback(tlv);
    Set_Reverse(0);
    return bAny ? 1 : 0;
}

int Gable_YuGou_FiveRank::Get_FiveRank_TLV(uint64_t nTime,
                                           const std::function<void(CDriveTLV&)>& callback) {
    CDriveTLV tlv;
    bool bAny = false;
    for (uint8_t* p = Seek_First(nTime); p; p = Seek_Next()) {
        if (Cur().nTime != nTime) continue;
        Add_Record(tlv, !bAny);
        bAny = true;
    }
    if (bAny && callback) callback(tlv);
    return bAny ? 1 : 0;
}

int Gable_YuGou_FiveRank::Delete_FiveRank(uint64_t nTime) {
    Set_Reverse(1);
    uint32_t n = Delete_If(nTime, [&](const Cecord_FiveRank& r) {
        if (r.nTime != nTime) return false;
        DRIVE_LOG("\n\n ** 成功删除五行记录\n");
        return true;
    });
    Set_Reverse(0);
    Flush();
    return n ? 1 : 0;
}

int Gable_YuGou_FiveRank::Clear_FiveRank() {
    Clear();
    return Get_Count() == 0 ? 1 : 0;
}

// Omen ranking.

int Gable_OmenRank::Insert_OmenRank(const Cecord_OmenRank* p) {
    if (!p) return 0;
    if (Get(p->nKey)) {
        std::memcpy(Cur().aData, p->aData, 376);
        Cur().nFlag |= 1u;
    } else {
        if (Append_Key(p->nKey) != 0) return 0;
        Copy_Keeping_Head(*p);
    }
    Mark_Extend_Changed();
    Save(1, 0);
    return 1;
}

int Gable_OmenRank::Get_OmenRank(uint64_t nCode,
                                 const std::function<void(const Cecord_OmenRank*)>& callback) {
    Cecord_OmenRank* r = Find_If(nCode, [&](const Cecord_OmenRank& x) { return x.nKey == nCode; });
    if (!r) return 0;
    if (callback) callback(r);
    return 1;
}

// Praises of rankings.

int Gable_FiveRank_Up::Delete_OverTime(uint32_t nTime) {
    uint32_t n =
        Delete_If(0, [&](const Cecord_FiveRank_Up& r) { return Too_Old(r.nRankTime, nTime); });
    if (n) Flush();
    return n ? 1 : 0;
}

int Gable_FiveRank_Up::Find_FiveRank_Up(const Cecord_FiveRank_Up* p) {
    if (!p) return 0;
    Set_Reverse(1);
    return Find_If(p->nRankTime, [&](const Cecord_FiveRank_Up& x) {
               return x.nRankTime == p->nRankTime && x.nRecesiver == p->nRecesiver &&
                      x.nSender == p->nSender && (x.nWord & 0xFF) == (p->nWord & 0xFF);
           }) != nullptr;
}

int Gable_FiveRank_Up::Insert_FiveRank_Up(const Cecord_FiveRank_Up* p) {
    if (!p) return 0;
    Delete_OverTime(static_cast<uint32_t>(p->nRankTime));
    if (Find_FiveRank_Up(p)) return 0;
    if (Append_Key(p->nRankTime) != 0) return 0;
    Cur() = *p;
    DRIVE_LOG(
        "\n\n ** 风水榜点赞数据存储 nRankTime = %lld, nRecesiver = %lld, nSender = %lld, nUpTime = "
        "%d, nRankType = %d\n",
        static_cast<long long>(p->nRankTime), static_cast<long long>(p->nRecesiver),
        static_cast<long long>(p->nSender), static_cast<int>(p->nUpTime),
        static_cast<int>(p->nWord & 0xFF));
    Save(1, 0);
    return 1;
}

int Gable_FiveRank_Up::Select_Received(uint32_t nFlag, uint32_t nTime, uint64_t nReceiver,
                                       const std::function<void(const Cecord_FiveRank_Up*)>& cb) {
    Set_Reverse(1);
    uint32_t nDay = Gable_Local_Day(nTime);
    int nAny = 0;
    Walk(
        0,
        [&](Cecord_FiveRank_Up& r) {
            if (r.nRankTime < nTime) return kWalk_Stop;
            if (r.nRecesiver == nReceiver &&
                ((nFlag & 1) || Gable_Local_Day(static_cast<uint32_t>(r.nRankTime)) == nDay)) {
                if (cb) cb(&r);
                nAny = 1;
            }
            return kWalk_Next;
        },
        false);
    return nAny;
}

int Gable_FiveRank_Up::Select_Sent(uint32_t nTime, uint32_t nType, uint64_t nSender,
                                   const std::function<void(const Cecord_FiveRank_Up*)>& cb) {
    Set_Reverse(1);
    uint32_t nDay = Gable_Local_Day(nTime);
    int nAny = 0;
    Walk(
        0,
        [&](Cecord_FiveRank_Up& r) {
            uint32_t d = Gable_Local_Day(static_cast<uint32_t>(r.nRankTime));
            // Ends at the first record of an earlier local day (whole dates compared).
            if (d < nDay) return kWalk_Stop;
            if (d == nDay && r.nSender == nSender && r.nWord == nType) {
                if (cb) cb(&r);
                nAny = 1;
            }
            return kWalk_Next;
        },
        false);
    return nAny;
}

int Gable_FiveRank_Up::Mark_Rank(uint64_t nTime) {
    Set_Reverse(1);
    int nAny = 0;
    for (uint8_t* p = Seek_First(0); p; p = Seek_Next()) {
        Cecord_FiveRank_Up& r = Cur();
        if (r.nRankTime < nTime) break;
        if (r.nRankTime != nTime) continue;
        r.nWord |= 1u << 8;
        Save(1, 0);
        nAny = 1;
    }
    return nAny;
}

int Gable_FiveRank_Up::Mark_Sender(uint32_t nUpTime, uint64_t nSender) {
    Set_Reverse(1);
    int nAny = 0;
    for (uint8_t* p = Seek_First(0); p; p = Seek_Next()) {
        Cecord_FiveRank_Up& r = Cur();
        if (r.nUpTime < nUpTime) break;
        if (r.nUpTime != nUpTime || r.nSender != nSender) continue;
        r.nWord |= 1u << 8;
        Save(1, 0);
        nAny = 1;
    }
    return nAny;
}
