#include "engine/gable/gable_worktask.h"

#include <cstring>

#include "share/drive/drive_store_log.h"

// Work tasks.

void Gable_Work_Task::Release(Cecord_Work_Task& r) {
    Read_Extend();
    if (r.nAddr) Body_Free(r.nAddr, r.nLen);
}

int Gable_Work_Task::Insert_Work_Task(const Cecord_Work_Task* p, const void* pBody, uint32_t nLen) {
    if (!p) return -1;
    if (!p->nTask) return -2;
    if (nLen && !pBody) return -1;
    if (Select_Work_Task(p, nullptr)) {
        Cecord_Work_Task& r = Cur();
        uint32_t nAddr = r.nAddr, nOld = r.nLen;
        // An empty body is kept without a chunk.
        if (!Body_Save(nAddr, nOld, pBody, nLen)) {
            DRIVE_LOG("错误! 消息申请的空间太大！");
            return kWork_Task_No_Body_Space;
        }
        Copy_Keeping_Head(*p);
        Cur().nAddr = nAddr;
        Cur().nLen = nLen;
        Cur().nFlag |= 1u;
        Save(1, 0);
        return 0;
    }
    uint32_t nAddr = 0;
    if (nLen) {
        nAddr = Cell()->Malloc_Pool(nLen);
        if (!nAddr || Cell()->Write_Pool(nAddr, pBody, nLen, 0) != nLen) {
            if (nAddr) Cell()->Free_Pool(nAddr, 0);
            DRIVE_LOG("错误! 消息申请的空间太大！");
            return kWork_Task_No_Body_Space;
        }
    }
    if (Append_Key(p->nCompany) != 0) {
        if (nAddr) Cell()->Free_Pool(nAddr, 0);
        return kWork_Task_No_Body_Space;
    }
    Copy_Keeping_Head(*p);
    Cur().nAddr = nAddr;
    Cur().nLen = nLen;
    Cur().nFlag |= 1u;
    if (!Save(1, 0) && nAddr) {
        Cell()->Free_Pool(nAddr, 0);
        return kWork_Task_No_Body_Space;
    }
    return 0;
}

uint32_t Gable_Work_Task::Select_Work_Task(
    const Cecord_Work_Task* q, const std::function<void(const uint8_t*, uint32_t)>& callback) {
    if (!q) return 0;
    if (!callback) {
        if (!q->nTask) return 0;
        return Find_If(
                   q->nCompany,
                   [&](const Cecord_Work_Task& r) {
                       return r.nCompany == q->nCompany && r.nIdentity == q->nIdentity;
                   },
                   true)
                   ? 1
                   : 0;
    }
    uint64_t X = q->nServer;
    uint16_t nKind = q->nKind;
    if (!X && nKind != kWork_Task_NoCode_Kind && nKind != 1 && nKind != 0) return 0;
    uint32_t n = 0;
    for (uint8_t* p = Seek_First(q->nCompany); p; p = Seek_Next()) {
        Read_Extend();
        Cecord_Work_Task& r = Cur();
        if (r.nCompany != q->nCompany) continue;
        if (X) {
            if (r.nServer != X) continue;
            if (q->nMode == 3 ? r.nOwner != q->nOwner : r.nKind != nKind) continue;
        }
        uint32_t nBody = r.nAddr ? r.nLen : 0;
        uint32_t nTotal = sizeof(Cecord_Work_Task) + (nBody ? nBody : 4);
        m_aBody.assign(nTotal, 0);
        std::memcpy(m_aBody.data(), &r, sizeof r);
        if (nBody && Cell()->Read_Pool(m_aBody.data() + sizeof r, r.nAddr, nBody, 0) != nBody)
            nBody = 0;
        callback(m_aBody.data(), nBody);
        ++n;
    }
    return n;
}

uint32_t Gable_Work_Task::Delete_Work_Task_NoCode(const Cecord_Work_Task* p) {
    if (!p) return 0;
    return Delete_If(
        p->nCompany,
        [&](const Cecord_Work_Task& r) {
            return r.nCompany == p->nCompany && r.nServer == 0 && r.nKind == kWork_Task_NoCode_Kind;
        },
        true);
}

int Gable_Work_Task::Delete_Work_Task_OverTime(uint32_t nNow, uint32_t nAge) {
    return Delete_If(
               0, [&](const Cecord_Work_Task& r) { return Gable_Aged(nNow, r.nTime, nAge); }, true)
               ? 1
               : 0;
}

int Gable_Work_Task::Delete_Work_Task_NoCode_OverTime(uint64_t nNow, uint64_t nAge) {
    return Delete_If(
               0,
               [&](const Cecord_Work_Task& r) {
                   return r.nServer == 0 && r.nKind == kWork_Task_NoCode_Kind &&
                          Gable_Aged(nNow, r.nTime2, nAge);
               },
               true)
               ? 1
               : 0;
}

// Targets.

uint32_t Gable_Work_Target::Select_Work_Target(
    const Cecord_Work_Target* q, const std::function<void(const Cecord_Work_Target*)>& callback) {
    if (!q) return 0;
    if (!callback) return Delete_Company(q->nCompany);
    uint32_t n = 0;
    Walk(q->nCompany, [&](Cecord_Work_Target& r) {
        if (r.nCompany == q->nCompany && r.nKind == q->nKind) {
            callback(&r);
            ++n;
        }
        return kWalk_Next;
    });
    return n;
}

int Gable_Work_Target::Delete_Work_Target_Record(const Cecord_Work_Target* p) {
    if (!p) return 0;
    Cecord_Work_Target* r = Find_If(
        p->nCompany,
        [&](const Cecord_Work_Target& x) {
            return x.nCompany == p->nCompany && x.n16 == p->n16 && x.n64 == p->n64 &&
                   x.n52 == p->n52 && x.n48 == p->n48;
        },
        true);
    if (!r) return 0;
    Erase();
    return 1;
}

uint32_t Gable_Work_TargetGet::Select_Work_TargetGet(
    const Cecord_Work_TargetGet* q,
    const std::function<void(const Cecord_Work_TargetGet*)>& callback) {
    if (!q) return 0;
    if (!callback) return Delete_Company(q->nCompany);
    uint32_t n = 0;
    Walk(q->nCompany, [&](Cecord_Work_TargetGet& r) {
        if (r.nCompany == q->nCompany && r.nTarget == q->nTarget && r.nIndex == q->nIndex) {
            callback(&r);
            ++n;
        }
        return kWalk_Next;
    });
    return n;
}

// Time stamps.

void Gable_Target_Time::Set_Time(const uint64_t& nCode, const uint32_t& nTime,
                                 const uint32_t& nKind) {
    if (!nCode || !nTime) return;
    if (!Find_If(nCode, [&](const Cecord_Target_Time& r) {
            return r.nCode == nCode && r.nKind == nKind;
        })) {
        if (Append_Key(nCode) != 0) return;
        Cur().nCode = nCode;
        Cur().nKind = nKind;
    }
    Cur().nTime = nTime;
    Save(1, 0);
}

uint32_t Gable_Target_Time::Get_Time(const uint64_t& nCode, const uint32_t& nKind) {
    if (!nCode) return 0;
    Cecord_Target_Time* r = Find_If(
        nCode, [&](const Cecord_Target_Time& x) { return x.nCode == nCode && x.nKind == nKind; });
    return r ? r->nTime : 0;
}

// Fire-safety equipment.

int Gable_WorkDevice::Set_Device(const uint64_t& nKey, const uint8_t* data, const uint32_t& nLen) {
    if (!data || !nKey || !nLen || nLen < 8) return 0;
    uint64_t nCode;
    std::memcpy(&nCode, data, 8);
    if (m_nKind > 3) return 0;
    if (!Find_If(nKey, [&](const Cecord_WorkDevice& r) {
            return r.nKey == nKey && r.nDevice == nCode;
        })) {
        if (Append_Key(nKey) != 0) return 0;
        Cur().nKey = nKey;
        Cur().nDevice = nCode;
        Cur().nAddr = Cur().nLen = 0;
    }
    DRIVE_LOG("消防表类型：%i，插入表的Code：%llu", static_cast<int>(m_nKind),
              static_cast<unsigned long long>(nCode));
    Cecord_WorkDevice& r = Cur();
    uint32_t w;
    if (m_nKind == 0 && nLen >= 64) std::memcpy(&r.n24, data + 60, 4);
    if ((m_nKind == 1 || m_nKind == 2) && nLen >= 12) {
        std::memcpy(&w, data + 8, 4);
        r.n28 = static_cast<uint16_t>(m_nKind == 1 ? (w >> 13) : ((w >> 1) & 0x7F));
    }
    if (!Body_Save(r.nAddr, r.nLen, data, nLen)) return 0;
    Save(1, 0);
    return 1;
}

int Gable_WorkDevice::Select_Device_List(
    const uint64_t& nKey, const std::function<uint32_t(int, uint8_t*, uint32_t)>& callback) {
    if (!nKey || !callback) return 0;
    for (uint8_t* p = Seek_First(nKey); p; p = Seek_Next()) {
        Cecord_WorkDevice& r = Cur();
        if (r.nKey != nKey) continue;
        if (callback(0, Record(), 32) == 0) continue;
        DRIVE_LOG("消防表类型：%i，查到的Code：%llu", static_cast<int>(m_nKind),
                  static_cast<unsigned long long>(r.nDevice));
        if (m_aData.size() < r.nLen) m_aData.resize(r.nLen);
        uint32_t n = r.nLen && r.nAddr ? Cell()->Read_Pool(m_aData.data(), r.nAddr, r.nLen, 0) : 0;
        if (!n) continue;
        uint32_t a = callback(1, m_aData.data(), n);
        if (a == 0) return 1;
        if (a >= 17) {
            // A callback may shorten the data but never lengthen it.
            uint32_t nKeep = std::min(a, n);
            if (Body_Save(r.nAddr, r.nLen, m_aData.data(), nKeep)) Save(1, 0);
            return 1;
        }
    }
    return 1;
}

int Gable_WorkDevice::Delete_Device(const uint64_t& nKey, const uint64_t& nCode) {
    uint32_t n = Delete_If(nKey, [&](const Cecord_WorkDevice& r) {
        return r.nKey == nKey && (!nCode || r.nDevice == nCode);
    });
    return nCode && n ? 1 : 0;
}
