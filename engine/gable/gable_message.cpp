#include "engine/gable/gable_message.h"

#include <cinttypes>
#include <cstring>

#include "engine/bridge/TDEngineNames.h"
#include "engine/gable/gable_friend.h"
#include "share/drive/drive_clock.h"
#include "share/drive/drive_store_log.h"
#include "share/drive/drive_tlv.h"

namespace {

uint32_t Code_Type(uint64_t c) {
    return Gable_Code_Type(c);
}
uint32_t Code_Number(uint64_t c) {
    return static_cast<uint32_t>(c >> 22) & 0xFFF;
}
constexpr uint32_t kType_Room = 5;
constexpr uint32_t kType_System = 31;

// Flag bits 11-31 hold a body length; the rest of the word is the table's.
constexpr uint32_t kLenMask = 0x7FFu;
uint32_t With_Len(uint32_t nFlag, uint32_t nLen) {
    return (nFlag & kLenMask) | (nLen << 11);
}

// The message packet's status element, bounded by its length.
uint32_t Status_Of(const Record_Cessage* p, uint32_t nLen) {
    return Gable_Cessage_Status(reinterpret_cast<const uint8_t*>(p), nLen);
}

// Time of a message in microseconds: from the revoked message for a revoke notice.
uint64_t Msg_Time(const Record_Cessage* p) {
    return Gable_Code_Us(p->Type() == 2 ? p->nLinker : p->nCode);
}

// The message kept as element 0x8009 of a dialog body (at least a header), or null.
const uint8_t* Last_Message(const uint8_t* pBody, uint32_t nBody, uint32_t* pLen) {
    if (!pBody || !nBody) return nullptr;
    CDriveTLV t;
    t.Attach(const_cast<uint8_t*>(pBody), nBody);
    const uint8_t* v = t.SeekData(_Tag_Dialog_Last, pLen);
    return v && *pLen >= kCessage_Head ? v : nullptr;
}

// The select calls refuse to walk without a callback.
bool Has_Callback(const Gable_Stage_Fn& fn) {
    if (!fn) DRIVE_LOG("错误：没有传回调函数");
    return static_cast<bool>(fn);
}

// The stage-0 walk the select calls share: from the record at `r` on, each record goes to
// `fn` as a copy (with its extension when bExtend) until fn answers nonzero; `after` then
// runs on the record fn was given. Returns 0 when there is no first record, else 1.
template <class R, class After>
int Stage_Walk(Gable_Table<R>& t, uint8_t* r, const Gable_Stage_Fn& fn, bool bExtend, After after) {
    if (!r) {
        DRIVE_LOG("找不到记录=====>");
        return 0;
    }
    for (; r; r = t.Seek_Next()) {
        if (bExtend) t.Read_Extend();
        R e = t.Cur();
        int a = fn(0, reinterpret_cast<uint8_t*>(&e), sizeof e);
        after();
        if (a) {
            DRIVE_LOG("Select_Record while循环退出");
            break;
        }
    }
    return 1;
}
template <class R>
int Stage_Walk(Gable_Table<R>& t, uint8_t* r, const Gable_Stage_Fn& fn, bool bExtend) {
    return Stage_Walk(t, r, fn, bExtend, [] {});
}

}  // namespace

uint32_t Gable_Cessage_Status(const uint8_t* pMsg, uint32_t nLen) {
    if (!pMsg || nLen <= kCessage_Head) return 0;
    CDriveTLV t;
    t.Attach(const_cast<uint8_t*>(pMsg) + kCessage_Head, nLen - kCessage_Head);
    return t.SeekInt(_Tag_Msg_Status);
}

// ================= Gable_Message =================

Gable_Message::Gable_Message(Drive_Cell* pCell, int nType)
    : Gable_Table(pCell, nType, 64, kGable_Msg_Version) {
    m_bBodies = true;
    Set_Reverse(1);
}

void Gable_Message::Release(Cecord_Message& r) {
    if (r.nAddr && r.Body_Len()) Cell()->Free_Pool(r.nAddr, r.Body_Len());
}

void Gable_Message::Fill(const Record_Cessage* p, uint32_t nLen) {
    Cecord_Message& r = Cur();
    bool bCircle = p->Keyed_By_Linker();
    r.nKey = bCircle ? p->nLinker : p->nCode;
    r.nOther = bCircle ? p->nCode : p->nLinker;
    r.nFrom = p->nFrom;
    uint32_t f = static_cast<uint32_t>(p->nFlag);
    r.nFlag = (r.nFlag & ~((3u << 5) | (3u << 9))) | (((f >> 6) & 3) << 5) | (((f >> 9) & 3) << 9);
    r.nStatus = Status_Of(p, nLen);
    r.nSendID = p->nSendID;
    r.nSender = p->nSender;
    r.nBits = ((f >> 1) & 7) | (((f >> 4) & 3) << 3) | (((f >> 8) & 1) << 5) |
              (((f >> 19) & 7) << 6) | (((f >> 22) & 1) << 9) | (((f >> 23) & 1) << 10);
    r.nClass = p->Class();
    r.nType = p->Type();
}

uint32_t Gable_Message::Insert_Cessage(const Record_Cessage* p, uint32_t nLen) {
    if (!p || nLen < kCessage_Head) {
        DRIVE_LOG("错误：消息长度不足，nLen=%u", nLen);
        return 0;
    }
    if (nLen > kGable_Max_Body) {
        DRIVE_LOG("错误! 消息申请的空间太大！");
        return 0;
    }
    uint64_t nKey = p->Keyed_By_Linker() ? p->nLinker : p->nCode;
    if (Append_Key(nKey) != 0) return 0;
    Fill(p, nLen);
    Cecord_Message& r = Cur();
    r.nAccess = static_cast<uint32_t>(p->nCode);
    uint32_t nAddr = Cell()->Malloc_Pool(nLen);
    if (!nAddr || Cell()->Write_Pool(nAddr, p, nLen, 0) != nLen) {
        if (nAddr) Cell()->Free_Pool(nAddr, nLen);
        Delete();
        DRIVE_LOG("错误! 消息申请的空间太大！");
        return 0;
    }
    r.nAddr = nAddr;
    r.nFlag = With_Len(r.nFlag, nLen);
    if (p->Type() == 2) r.nFlag = (r.nFlag & ~(3u << 7)) | (1u << 7);
    Save(1, 0);
    return nLen;
}

bool Gable_Message::Find(uint64_t nCode, uint64_t nKey, uint32_t nKind) {
    if (nKind <= 1) return Get_Record(nCode) != 0;
    return SelectEx(nKey, nCode, 1) != 0;
}

int Gable_Message::Set_Cessage(const Record_Cessage* p, uint32_t nLen, uint32_t nRewrite) {
    if (!p || nLen < kCessage_Head || nLen > kGable_Max_Body) return 0;
    bool bFound =
        p->Keyed_By_Linker() ? SelectEx(p->nLinker, p->nCode, 1) != 0 : Get_Record(p->nCode) != 0;
    if (!bFound) return static_cast<int>(Insert_Cessage(p, nLen));
    return Save_Current(p, nLen, nRewrite);
}

int Gable_Message::Update_Cessage(const Record_Cessage* p, uint32_t nLen, uint32_t nRewrite) {
    if (!p || nLen < kCessage_Head || nLen > kGable_Max_Body) return 0;
    Fill(p, nLen);
    return Save_Current(p, nLen, nRewrite);
}

int Gable_Message::Save_Current(const Record_Cessage* p, uint32_t nLen, uint32_t nRewrite) {
    if (nRewrite & 1) {
        Cecord_Message& r = Cur();
        uint32_t nAddr = r.nAddr, nOld = r.Body_Len();
        if (Body_Save(nAddr, nOld, p, nLen)) {
            r.nAddr = nAddr;
            r.nFlag = With_Len(r.nFlag, nOld);
        }
    }
    Save(1, 0);
    return 1;
}

int Gable_Message::SelectEx(uint64_t nKey, uint64_t nOther, uint32_t nReverse) {
    Set_Reverse(static_cast<int>(nReverse));
    return Find_If(nKey, [&](const Cecord_Message& r) { return r.nOther == nOther; }) ? 1 : 0;
}

int Gable_Message::Read_CessageExt() {
    Cecord_Message& r = Cur();
    uint32_t n = r.Body_Len();
    if (n == 0 || !r.nAddr) {
        DRIVE_LOG("Read_CessageExt d_pCessage->nDataLen ＝ 0");
        return 0;
    }
    if (m_body.size() != n) {
        try {
            m_body.assign(n, 0);
        } catch (const std::bad_alloc&) {
            DRIVE_LOG("Read_CessageExt m_pBuffer ＝ NULL");
            m_body.clear();
            return 0;
        }
    }
    if (Cell()->Read_Pool(m_body.data(), r.nAddr, n, 0) != n) {
        m_body.clear();
        return 0;
    }
    r.nAccess = Drive_Now_Sec();
    Save(1, 0);
    return 1;
}

const Record_Cessage* Gable_Message::GetCessage(uint64_t nCode, uint64_t nKey, uint32_t nKind) {
    if (!Find(nCode, nKey, nKind) || !Read_CessageExt() || m_body.size() < kCessage_Head) {
        DRIVE_LOG("哦哦，GetCessage 找不到想要的Csg nCode:%" PRId64, static_cast<int64_t>(nCode));
        return nullptr;
    }
    return reinterpret_cast<const Record_Cessage*>(m_body.data());
}

int Gable_Message::Select_Cessage(uint32_t nReverse, uint64_t nKey, uint32_t nKind,
                                  const Gable_Stage_Fn& fn) {
    if (!fn) {
        DRIVE_LOG("错误：没有传回调函数");
        return 0;
    }
    Set_Reverse(static_cast<int>(nReverse));
    uint8_t* r = Seek_First(nKind <= 1 ? 0 : nKey);
    if (!r) {
        DRIVE_LOG("找不到消息=====>");
        return 0;
    }
    for (; r; r = Seek_Next()) {
        uint8_t rec[72] = {};
        std::memcpy(rec, &Cur(), 64);
        int a = fn(0, rec, sizeof rec);
        if (a == 2) return 1;
        if (a != 1) continue;
        if (!Read_CessageExt()) continue;
        if (fn(1, m_body.data(), static_cast<uint32_t>(m_body.size()))) return 1;
    }
    return 1;
}

int Gable_Message::Delete_Cessage(uint64_t nCode, uint64_t nLinker, uint32_t nKind) {
    DRIVE_LOG("Delete_Cessage的nLinker:%" PRId64 ", nCode:%" PRId64 "\n",
              static_cast<int64_t>(nLinker), static_cast<int64_t>(nCode));
    if (!Find(nCode, nLinker, nKind)) {
        DRIVE_LOG("可能错误：Delete_Cessage 找不到 到要删除的msg");
        return 0;
    }
    Erase();
    return 1;
}

uint32_t Gable_Message::Delete_Cessage_From(uint64_t nFrom, uint64_t nKey, uint32_t nKind) {
    uint64_t k = nKind <= 1 ? 0 : nKey;
    if (!Seek_First(k)) {
        DRIVE_LOG("找不到消息=====>");
        return 0;
    }
    uint32_t n = Delete_If(k, [&](const Cecord_Message& r) { return r.nFrom == nFrom; });
    DRIVE_LOG("对象删除总个数 %u", n);
    return n;
}

// ================= Gable_Aessage =================

uint32_t Gable_Aessage::Insert_Aessage(const Record_AessageEx* p, uint32_t nLen) {
    if (!p) return 0;
    DRIVE_LOG("Insert_Aessage nCode=%" PRId64, static_cast<int64_t>(p->nCode));
    if (Append_Key(p->nCode) != 0) return 0;
    Write_Current(p);
    return nLen;
}

uint32_t Gable_Aessage::Update_Aessage(const Record_AessageEx* p, uint32_t nLen) {
    if (!p) return 0;
    DRIVE_LOG("Update_Aessage nCode=%" PRId64, static_cast<int64_t>(p->nCode));
    Write_Current(p);
    return nLen;
}

void Gable_Aessage::Write_Current(const Record_AessageEx* p) {
    uint32_t f = Cur().nFlag, w = Cur().nWord12;
    Cur() = *p;
    Cur().nFlag = (p->nFlag & ~1u) | (f & 1u);
    Cur().nWord12 = w;
    Save(1, 0);
}

int Gable_Aessage::Delete_Aessage(const Record_AessageEx* p) {
    if (!p) return 0;
    DRIVE_LOG("Delete_Aessage nCode=%" PRId64, static_cast<int64_t>(p->nCode));
    Set_Cache_Code(p->nFrom);
    if (!Get_Record(p->nCode)) return 0;
    Erase();
    return 1;
}

int Gable_Aessage::Select_Aessage(uint64_t nKey, uint32_t nReverse, const Gable_Stage_Fn& fn) {
    if (!fn) {
        DRIVE_LOG("Aessage 错误：没有传回调函数");
        return 0;
    }
    Set_Reverse(static_cast<int>(nReverse));
    uint8_t* r = Seek_First(nKey);
    if (!r) {
        DRIVE_LOG("Aessage本地记录找不到消息=====>");
        return 0;
    }
    for (; r; r = Seek_Next()) {
        Record_AessageEx a = Cur();
        if (fn(0, reinterpret_cast<uint8_t*>(&a), sizeof a) == 1) return 1;
    }
    return 1;
}

int Gable_Aessage::SelectEx(uint64_t nKey, uint64_t nActCode, uint32_t nReverse) {
    Set_Reverse(static_cast<int>(nReverse));
    return Find_If(nKey, [&](const Record_AessageEx& r) { return r.nActCode == nActCode; }) ? 1 : 0;
}

// ================= Gable_Code_Time =================

uint32_t Gable_Code_Time::Insert_Code_Time(const Cecord_Code_Time* p, uint32_t nLen) {
    if (!p || !nLen || Append_Key(p->nCode) != 0) return 0;
    Cur().nTime = (p->nTime & ~1ull) | (Cur().nTime & 1ull);
    Save(1, 0);
    return nLen;
}

uint32_t Gable_Code_Time::Set_Current(const Cecord_Code_Time* p, uint32_t nLen) {
    if (!p || !nLen) return 0;
    Cur() = *p;
    Save(1, 0);
    return nLen;
}

// ================= Gable_Dialog =================

Gable_Dialog::Gable_Dialog(Drive_Cell* pCell, int nType) : Gable_Table(pCell, nType, 32, 0) {
    m_bBodies = true;
}

uint64_t Gable_Dialog::Assistant_Code() {
    return (uint64_t{kType_System} << 34) | (uint64_t{102} << 22);
}

void Gable_Dialog::Release(Cecord_Dialog& r) {
    if (r.nAddr && r.Body_Len()) Cell()->Free_Pool(r.nAddr, r.Body_Len());
}

bool Gable_Dialog::Seek_Dialog(uint64_t nCode) {
    return nCode && Get_Record(nCode);
}

int Gable_Dialog::Read_Body() {
    m_bodyBuf.clear();
    const Cecord_Dialog& r = Cur();
    if (!r.Body_Len() || !r.nAddr) return 0;
    try {
        if (!Body_Read(r.nAddr, r.Body_Len(), m_bodyBuf)) {
            m_bodyBuf.clear();
            return 0;
        }
    } catch (const std::bad_alloc&) {
        m_bodyBuf.clear();
        return 0;
    }
    return 1;
}

bool Gable_Dialog::Assemble() {
    try {
        m_dialog.resize(sizeof(Cecord_Dialog) + m_bodyBuf.size());
    } catch (const std::bad_alloc&) {
        DRIVE_LOG("错误：内存不足");
        m_dialog.clear();
        return false;
    }
    std::memcpy(m_dialog.data(), &Cur(), sizeof(Cecord_Dialog));
    if (!m_bodyBuf.empty())
        std::memcpy(m_dialog.data() + sizeof(Cecord_Dialog), m_bodyBuf.data(), m_bodyBuf.size());
    return true;
}

const uint8_t* Gable_Dialog::Get_Dialog(uint64_t nCode) {
    if (!Seek_Dialog(nCode)) return nullptr;
    Read_Body();
    return Assemble() ? m_dialog.data() : nullptr;
}

const uint8_t* Gable_Dialog::Get_Or_Insert_Dialog(uint64_t nCode) {
    if (const uint8_t* p = Get_Dialog(nCode)) return p;
    if (!nCode || Append_Key(nCode) != 0) return nullptr;
    Cur().nInfo |= 1;
    Save(1, 0);
    m_bodyBuf.clear();
    return Assemble() ? m_dialog.data() : nullptr;
}

int Gable_Dialog::Write_Dialog(const Cecord_Dialog* pHead, const uint8_t* pBody, uint32_t nBody,
                               uint32_t nRewrite) {
    if (!pHead) {
        DRIVE_LOG("错误:pDlg 是空的");
        return 0;
    }
    Cecord_Dialog& r = Cur();
    uint32_t nAddr = r.nAddr, nLen = r.Body_Len();
    r = *pHead;
    r.nAddr = nAddr;
    r.nFlag = With_Len(r.nFlag, nLen);
    if (nRewrite & 1) {
        if (nBody > kGable_Max_Body) {
            DRIVE_LOG("错误! 消息申请的空间太大！");
            return 0;
        }
        if (!Body_Save(nAddr, nLen, pBody, pBody ? nBody : 0)) return 0;
        r.nAddr = nAddr;
        r.nFlag = With_Len(r.nFlag, nLen);
    }
    return Save(1, 0) ? 1 : 0;
}

uint32_t Gable_Dialog::Insert_Dialog(const Cecord_Dialog* pHead, const uint8_t* pBody,
                                     uint32_t nBody) {
    if (!pHead) {
        DRIVE_LOG("pDlg 是空的");
        return 0;
    }
    if (nBody > kGable_Max_Body || Append_Key(pHead->nCode) != 0) return 0;
    uint32_t nAddr = 0;
    if (pBody && nBody) {
        nAddr = Cell()->Malloc_Pool(nBody);
        if (!nAddr || Cell()->Write_Pool(nAddr, pBody, nBody, 0) != nBody) {
            if (nAddr) Cell()->Free_Pool(nAddr, nBody);
            Delete();
            DRIVE_LOG("错误! 消息申请的空间太大！");
            return 0;
        }
    } else {
        nBody = 0;
    }
    Cur() = *pHead;
    Cur().nAddr = nAddr;
    Cur().nFlag = With_Len(pHead->nFlag, nBody);
    Save(1, 0);
    return nBody ? nBody : 1;
}

int Gable_Dialog::Update_Dialog(const uint8_t* pDialog, uint32_t nSize, uint32_t nForce) {
    if (!pDialog || nSize < sizeof(Cecord_Dialog)) return 0;
    Cecord_Dialog h;
    std::memcpy(&h, pDialog, sizeof h);
    if (!Seek_Dialog(h.nCode)) return 0;
    return Write_Dialog(&h, pDialog + sizeof h, nSize - static_cast<uint32_t>(sizeof h),
                        nForce ? 1 : 0);
}

int Gable_Dialog::Update_Dialog_Fun(const uint64_t* pCode,
                                    const std::function<void(uint8_t*, uint32_t)>& fn) {
    if (!pCode || !Seek_Dialog(*pCode)) return 0;
    Read_Body();
    std::vector<uint8_t> buf;
    try {
        buf.resize(sizeof(Cecord_Dialog) + m_bodyBuf.size());
    } catch (const std::bad_alloc&) {
        DRIVE_LOG("错误：内存不足");
        return 0;
    }
    DRIVE_LOG("提示：Update_Dialog_Fun，m_nBuffer=%u", static_cast<uint32_t>(m_bodyBuf.size()));
    std::memcpy(buf.data(), &Cur(), sizeof(Cecord_Dialog));
    if (!m_bodyBuf.empty())
        std::memcpy(buf.data() + sizeof(Cecord_Dialog), m_bodyBuf.data(), m_bodyBuf.size());
    if (fn) fn(buf.data(), static_cast<uint32_t>(buf.size()));
    // The body stays as stored, so its address and length do too.
    Cecord_Dialog& r = Cur();
    uint32_t nAddr = r.nAddr, nLen = r.Body_Len();
    std::memcpy(&r, buf.data(), sizeof r);
    r.nCode = *pCode;
    r.nAddr = nAddr;
    r.nFlag = With_Len(r.nFlag, nLen);
    Save(1, 0);
    return 1;
}

void Gable_Dialog::Select_Dialog_List(const std::function<int(const uint8_t*, uint32_t)>& fn) {
    for (uint8_t* r = Seek_First(0); r; r = Seek_Next()) {
        Read_Body();
        if (!Assemble()) return;
        if (fn && fn(m_dialog.data(), static_cast<uint32_t>(m_dialog.size()))) return;
    }
}

int Gable_Dialog::Update_With_Ack(const uint8_t* pAck) {
    if (!pAck) return 0;
    uint64_t nCode, w;
    std::memcpy(&nCode, pAck, 8);
    std::memcpy(&w, pAck + 8, 8);
    DRIVE_LOG("Update_With_Ack...\n");
    uint64_t nAckUs = (w & 0xFFFFFFFFFFFFull) * 1000;
    bool bRoom = Code_Type(nCode) == kType_Room;
    bool bSystem = Code_Type(nCode) == kType_System;
    bool bLetter = bSystem && Code_Number(nCode) == 19;
    bool bHasMsg = (w >> 48) & 1, bHasCircle = (w >> 49) & 1;
    uint32_t nClass = 0;
    if (Seek_Dialog(nCode)) {
        if (nAckUs <= Cur().nAckTime) {
            DRIVE_LOG("此Ack不是最新ack, ack time: %" PRId64 ", dialog time: %" PRIu64,
                      static_cast<int64_t>(w & 0xFFFFFFFFFFFFull), Cur().nAckTime);
            return 0;
        }
        Read_Body();
        nClass = (bRoom && !bHasCircle && Cur().Class() == 1) ? 1 : 0;
    } else {
        DRIVE_LOG("鱼酬数据库无此Ack，直接插入\n");
        if (Append_Key(nCode) != 0) return 0;
        m_bodyBuf.clear();
        nClass =
            (bHasMsg && bRoom && m_env.group_word && ((m_env.group_word(nCode) >> 5) & 1)) ? 1 : 0;
    }
    Cecord_Dialog& r = Cur();
    if (bLetter) r.nTop = Drive_Now_Sec();
    r.Set_Class(nClass);
    r.nAckTime = nAckUs;
    uint32_t info = r.nInfo;
    info = (info & ~7u) | static_cast<uint32_t>((w >> 48) & 7);
    info = (info & ~(0xFFu << 12)) | (static_cast<uint32_t>((w >> 53) & 0xFF) << 12);
    info = (info & ~(1u << 21)) | (static_cast<uint32_t>((w >> 62) & 1) << 21);
    if ((w >> 51) & 1) info |= 1u << 3;
    if ((w >> 52) & 1) info |= 1u << 4;
    if ((w >> 61) & 1) info |= 1u << 20;
    r.nInfo = info;
    r.Set_State(bSystem && Code_Number(nCode) == 22 ? kDialog_Hidden : kDialog_Shown);
    bool bNone = ((w >> 62) & 1) || (bLetter && bHasCircle && ((w >> 53) & 0xFF) == 2);
    r.Set_Unread(bNone ? 0 : 1);
    r.nFlag |= 2;
    Save(1, 0);
    if (!Assemble()) return 0;
    if (nClass == 1) {
        std::vector<uint8_t> copy = m_dialog;
        Update_Group_Dialog(copy.data(), static_cast<uint32_t>(copy.size()), 0);
        // The caller reads the acknowledged dialog, not the assistant.
        if (Seek_Dialog(nCode)) {
            Read_Body();
            Assemble();
        }
    }
    return 1;
}

int Gable_Dialog::Update_Group_Dialog(const uint8_t* pDialog, uint32_t nSize, uint32_t nForce) {
    if (!pDialog || nSize < sizeof(Cecord_Dialog)) return 0;
    DRIVE_LOG("更新群助手Dialog");
    std::vector<uint8_t> given(pDialog, pDialog + nSize);
    Cecord_Dialog g;
    std::memcpy(&g, given.data(), sizeof g);
    uint32_t nLastLen = 0;
    const uint8_t* pLast =
        Last_Message(given.data() + sizeof g, nSize - static_cast<uint32_t>(sizeof g), &nLastLen);
    uint32_t nLastTimeMeta = 0;
    if (pLast) std::memcpy(&nLastTimeMeta, pLast, 4);
    uint64_t nAssistant = Assistant_Code();
    uint32_t nLastTime = 0;
    if (Seek_Dialog(nAssistant)) {
        Read_Body();
        uint32_t n = 0;
        if (const uint8_t* a =
                Last_Message(m_bodyBuf.data(), static_cast<uint32_t>(m_bodyBuf.size()), &n))
            std::memcpy(&nLastTime, a, 4);
        if (nLastTimeMeta <= nLastTime && !nForce && !g.Changed()) {
            DRIVE_LOG("提示：此Dialog不是群助手中最新的,nLastTimeMeta=%d,nLastTime=%d",
                      static_cast<int>(nLastTimeMeta), static_cast<int>(nLastTime));
            m_dialog = std::move(given);
            return 0;
        }
    } else {
        DRIVE_LOG("鱼酬数据库无此Dialog，直接插入\n");
        if (Append_Key(nAssistant) != 0) return 0;
        m_bodyBuf.clear();
    }
    bool bChanged = false;
    uint32_t nLocal = 0;
    if (pLast) {
        uint64_t fw;
        std::memcpy(&fw, pLast + 8, 8);
        nLocal = static_cast<uint32_t>(fw >> 9) & 3;
    }
    if ((nForce == 1 || nLastTimeMeta > nLastTime) && nLocal != 1) {
        DRIVE_LOG("更新群助手，nAckTime=%" PRIu64, g.nAckTime);
        Cecord_Dialog h = Cur();
        h.nAckTime = g.nAckTime;
        CDriveTLV body;
        if (!m_bodyBuf.empty())
            body.SetData(m_bodyBuf.data(), static_cast<uint32_t>(m_bodyBuf.size()));
        body.DeleteTag(_Tag_Dialog_Last);
        if (pLast) body.AddTLV(_Tag_Dialog_Last, pLast, nLastLen);
        if (!Write_Dialog(&h, body.GetBuf(), body.GetLen(), 1)) return 0;
        m_bodyBuf.assign(body.GetBuf(), body.GetBuf() + body.GetLen());
        if (pLast && nLastLen > kCessage_Head) {
            CDriveTLV ext;
            ext.Attach(const_cast<uint8_t*>(pLast) + kCessage_Head, nLastLen - kCessage_Head);
            if (ext.SeekTLV(_Tag_SubmitText))
                DRIVE_LOG("提示：消息文本为%s", ext.SeekString(_Tag_SubmitText));
            if (ext.SeekTLV(_Tag_Msg_Status))
                DRIVE_LOG("提示：消息的状态为0x%x", ext.SeekInt(_Tag_Msg_Status));
        }
        bChanged = true;
    }
    if (nForce != 1 && g.Changed()) {
        Cur().nFlag |= 2;
        Cur().Set_Unread(g.Unread());
        Save(1, 0);
        bChanged = true;
    }
    if (bChanged) {
        DRIVE_LOG("提示：群助手Dialog有改变，通知UI");
        if (Assemble() && m_env.notify_assistant) {
            std::vector<uint8_t> a = m_dialog;
            m_env.notify_assistant(a.data(), static_cast<uint32_t>(a.size()));
        }
    }
    m_dialog = std::move(given);
    return 1;
}

int Gable_Dialog::Update_Dialog_Msg(const Record_Cessage* p, uint32_t nLen, uint32_t nOption) {
    if (!p || nLen < kCessage_Head) {
        DRIVE_LOG("错误！消息空的，不能用来更新鱼酬列表");
        return 0;
    }
    if (nLen > kGable_Max_Body) return 0;
    uint64_t nTarget = p->nFrom;
    uint32_t nStatus = Status_Of(p, nLen);
    uint64_t t = Msg_Time(p);
    bool bRoom = Code_Type(nTarget) == kType_Room;
    bool bCircle = p->Rank() != 0;
    int nChanged = 0;
    if (!Seek_Dialog(nTarget)) {
        uint32_t nClass =
            (bRoom && !bCircle && m_env.group_word && ((m_env.group_word(nTarget) >> 5) & 1)) ? 1
                                                                                              : 0;
        Cecord_Dialog h{};
        h.nCode = nTarget;
        h.Set_Class(nClass);
        CDriveTLV body;
        body.AddLargeInt(_Tag_Time, t ? t - 1 : 0);
        body.AddTLV(_Tag_Dialog_Last, p, nLen);
        if (!Insert_Dialog(&h, body.GetBuf(), body.GetLen())) return 0;
        m_bodyBuf.assign(body.GetBuf(), body.GetBuf() + body.GetLen());
        nChanged = 1;
    } else {
        Read_Body();
        CDriveTLV body;
        if (!m_bodyBuf.empty())
            body.SetData(m_bodyBuf.data(), static_cast<uint32_t>(m_bodyBuf.size()));
        uint64_t nStored = m_bodyBuf.empty() ? 0 : body.SeekLargeInt(_Tag_Time);
        if (t != 0 && t <= nStored && nOption == 0) {
            DRIVE_LOG("提示：过滤收到的无效时间，nMaxTime=%" PRIu64 ",nMsgTime=%" PRIu64, nStored,
                      t);
            return 0;
        }
        Cecord_Dialog h = Cur();
        nChanged = (nOption != 0 || h.Changed() || p->nSender == m_env.nUser) ? 1 : 0;
        h.Set_Class((bRoom && !bCircle && h.Class() == 1) ? 1 : 0);
        if ((nStatus & kMsg_Status_Server) && t > nStored) {
            body.DeleteTag(_Tag_Time);
            body.AddLargeInt(_Tag_Time, t);
        }
        if (h.State() == kDialog_Deleted) {
            h.Set_State(kDialog_Shown);
            nChanged = 1;
        }
        body.DeleteTag(_Tag_Dialog_Last);
        body.AddTLV(_Tag_Dialog_Last, p, nLen);
        if (!Write_Dialog(&h, body.GetBuf(), body.GetLen(), 1)) return 0;
        m_bodyBuf.assign(body.GetBuf(), body.GetBuf() + body.GetLen());
    }
    if (!Assemble()) return 0;
    uint64_t nKey = Cur().nCode;
    if (Cur().Class() == 1) {
        std::vector<uint8_t> copy = m_dialog;
        Update_Group_Dialog(copy.data(), static_cast<uint32_t>(copy.size()), 0);
        if (!Seek_Dialog(nKey)) return 0;
        Read_Body();
    }
    if ((nStatus & kMsg_Status_Server) && ((Cur().nInfo >> 21) & 1) && p->Type() != 2) {
        Cur().Set_Unread(0);
        Save(1, 0);
        nChanged = 0;
    }
    if (!Assemble()) return 0;
    return Cur().State() != kDialog_Shown ? 0 : nChanged;
}

void Gable_Dialog::Hide_All_Dialogs() {
    uint64_t nKeep = m_env.kept_code ? m_env.kept_code() : 0;
    for (uint8_t* p = Seek_First(0); p; p = Seek_Next()) {
        Cecord_Dialog h = Cur();
        if (nKeep && h.nCode == nKeep) continue;
        h.Set_State(kDialog_Hidden);
        if (h.Body_Len() && Read_Body()) {
            CDriveTLV body;
            body.SetData(m_bodyBuf.data(), static_cast<uint32_t>(m_bodyBuf.size()));
            body.DeleteTag(_Tag_Time);
            Write_Dialog(&h, body.GetBuf(), body.GetLen(), 1);
        } else {
            Cur() = h;
            Save(1, 0);
        }
    }
}

// ================= Gable_SendBox =================

Gable_SendBox::Gable_SendBox(Drive_Cell* pCell, int nType)
    : Gable_Table(pCell, nType, 32, kGable_Msg_Version) {
    Set_Reverse(1);
}

int Gable_SendBox::Insert_SendBox(const Cecord_SendBox* p, uint32_t nLen) {
    if (!p || Append_Key(p->nSendID) != 0) return 0;
    return Update_SendBox(p, nLen);
}

int Gable_SendBox::Update_SendBox(const Cecord_SendBox* p, uint32_t) {
    if (!p) return 0;
    Read_Extend();
    Copy_Keeping_Head(*p);
    Cur().nFlag |= 1;
    return Save(1, 0) ? 1 : 0;
}

int Gable_SendBox::Select_Record(uint32_t nReverse, const Gable_Stage_Fn& fn) {
    if (!Has_Callback(fn)) return 0;
    Set_Reverse(static_cast<int>(nReverse));
    return Stage_Walk(*this, Seek_First(0), fn, true);
}

int Gable_SendBox::Delete_SendBox(uint64_t nSendID) {
    if (!Get_Record(nSendID)) return 0;
    Read_Extend();
    Erase();
    return 1;
}

// ================= Gable_RelatedSelf =================

int Gable_RelatedSelf::Insert_Record(const Cecord_RelatedSelf* p, uint32_t) {
    if (!p || Append_Key(p->nCode) != 0) return 0;
    Cur() = *p;
    return Save(1, 0) ? 1 : 0;
}

int Gable_RelatedSelf::Select_Record(uint32_t nReverse, const Gable_Stage_Fn& fn) {
    if (!Has_Callback(fn)) return 0;
    Set_Reverse(static_cast<int>(nReverse));
    return Stage_Walk(*this, Seek_First(0), fn, false);
}

int Gable_RelatedSelf::Delete_Record(uint64_t nCode, uint64_t nMainCycle, uint64_t nFrom) {
    uint8_t* r = Seek_First(nCode);
    if (!r) {
        DRIVE_LOG("调试：找不到记录");
        return 0;
    }
    for (; r; r = Seek_Next()) {
        const Cecord_RelatedSelf& e = Cur();
        DRIVE_LOG("提示：找到一条记录，nCode=%" PRIu64 ",nMainCycle=%" PRIu64 ",nFrom=%" PRIu64,
                  e.nCode, e.nMainCycle, e.nFrom);
        if (e.nMainCycle == nMainCycle && e.nFrom == nFrom) {
            DRIVE_LOG("提示：找到一条符合的记录");
            Erase();
            return 1;
        }
    }
    return 0;
}

// ================= Gable_Msg_Task =================

int Gable_Msg_Task::Insert_MsgTask(const Cecord_Msg_Task* p, int32_t) {
    if (!p || !p->nCode) return 0;
    if (Get_Record(p->nCode)) {
        DRIVE_LOG("提示：Insert_MsgTask，已经存在此任务");
        return 0;
    }
    if (Append_Key(p->nCode) != 0) return 0;
    uint32_t f = Cur().nFlag;
    Cur() = *p;
    Cur().nFlag = (p->nFlag & ~1u) | (f & 1u);
    return Save(1, 0) ? 1 : 0;
}

int Gable_Msg_Task::Select_Msg_Task(const Gable_Stage_Fn& fn) {
    if (!Has_Callback(fn)) return 0;
    // A task handed over is marked as seen.
    return Stage_Walk(*this, Seek_First(0), fn, false, [this] {
        Cur().nFlag |= 2;
        Save(1, 0);
    });
}

int Gable_Msg_Task::Delete_MsgTask(uint64_t nCode) {
    if (!Get_Record(nCode)) {
        DRIVE_LOG("提示：Delete_MsgTask，找不到对应的数据，nCode=%" PRIu64, nCode);
        return 0;
    }
    Erase();
    return 1;
}

int Gable_Msg_Task::Failed_Msg_Task(uint64_t nCode, const Gable_Stage_Fn& fn) {
    if (!Get_Record(nCode)) {
        DRIVE_LOG("提示：Delete_MsgTask，找不到对应的数据，nCode=%" PRIu64, nCode);
        return 0;
    }
    Cecord_Msg_Task t = Cur();
    if (fn) fn(0, reinterpret_cast<uint8_t*>(&t), sizeof t);
    t.nCode = nCode;
    Cur() = t;
    Save(1, 0);
    return 1;
}

// ================= Gable_Cycle_Mark =================

Gable_Cycle_Mark::Gable_Cycle_Mark(Drive_Cell* pCell, int nType)
    : Gable_Table(pCell, nType, 32, kGable_Msg_Version, 0, 4) {
    Set_Reverse(1);
}

void Gable_Cycle_Mark::Write(const Cecord_Cycle_Mark* p, bool bKeepShown) {
    Read_Extend();
    Cecord_Cycle_Mark& r = Cur();
    uint32_t nShown = r.nShown;
    constexpr uint32_t kOwn = 1u | (1u << 7) | (1u << 11);
    uint32_t f = (r.nFlag & kOwn) | (p->nFlag & ~kOwn);
    uint32_t nAddr = r.nAddr;
    r = *p;
    r.nFlag = f;
    r.nAddr = nAddr;
    r.nShown = bKeepShown ? nShown : p->nSecond;
    Mark_Extend_Changed();
    Save(1, 0);
}

uint32_t Gable_Cycle_Mark::Insert_Mark(const Cecord_Cycle_Mark* p, uint32_t nLen) {
    if (!p || Append(p->nCode, p->nSecond) != 0) return 0;
    Write(p, false);
    return nLen;
}

int Gable_Cycle_Mark::Update_Mark(const Cecord_Cycle_Mark* p, uint32_t) {
    if (!p) return 0;
    Write(p, true);
    return 1;
}

int Gable_Cycle_Mark::Get_Mark(Cecord_Cycle_Mark* p) {
    if (!p || !Get(p->nCode)) return 0;
    *p = Cur();
    return 1;
}

int Gable_Cycle_Mark::Delete_Mark(const uint64_t* pKey) {
    if (!pKey || !Get_Record(*pKey)) return 0;
    Erase();
    return 1;
}

int Gable_Cycle_Mark::Select_Cycle_Mark(uint32_t nReverse, const Gable_Stage_Fn& fn) {
    return Select_Cycle_Mark_From(nReverse, nReverse ? 0xFFFFFFFFu : 0, fn);
}

int Gable_Cycle_Mark::Select_Cycle_Mark_From(uint32_t nReverse, uint32_t nSort,
                                             const Gable_Stage_Fn& fn) {
    if (!Has_Callback(fn)) return 0;
    Set_Reverse(static_cast<int>(nReverse));
    return Stage_Walk(*this, Seek_Sort(nSort), fn, true);
}

// ================= Gable_Tide_Mark =================

Gable_Tide_Mark::Gable_Tide_Mark(Drive_Cell* pCell, int nType)
    : Gable_Table(pCell, nType, 32, kGable_Msg_Version, 0, 4) {
    Set_Cache_Code(0);
    Set_Reverse(1);
}

int Gable_Tide_Mark::Insert_Tide_Mark(const Cecord_Tide* p) {
    if (!p) return 0;
    if (Get(p->nCode)) {
        if (p->Del() == 0) return 0;
    } else if (Append(p->nCode, static_cast<uint32_t>(p->nCodeCopy)) != 0) {
        return 0;
    }
    return Set_Current(p);
}

int Gable_Tide_Mark::Set_Current(const Cecord_Tide* p) {
    if (!p) return 0;
    Read_Extend();
    uint32_t nAddr = Cur().nAddr, f = Cur().nFlag;
    Cur() = *p;
    Cur().nAddr = nAddr;
    Cur().nFlag = (p->nFlag & ~1u) | (f & 1u);
    Mark_Extend_Changed();
    return Save(1, 0) ? 1 : 0;
}

int Gable_Tide_Mark::Get_Tide_Mark(Cecord_Tide* p) {
    if (!p || !Get(p->nCode)) return 0;
    *p = Cur();
    return 1;
}

int Gable_Tide_Mark::Delete_Tide_Mark(const uint64_t* pKey) {
    if (!pKey || !Get_Record(*pKey)) return 0;
    Erase();
    return 1;
}

int Gable_Tide_Mark::Select_Tide_Mark(uint32_t nReverse,
                                      const std::function<int(Cecord_Tide*)>& fn) {
    if (!fn) {
        DRIVE_LOG("错误：没有传回调函数");
        return 0;
    }
    Set_Reverse(nReverse ? 1 : 0);
    for (uint8_t* r = Seek_First(0); r; r = Seek_Next()) {
        Read_Extend();
        Cecord_Tide t = Cur();
        if (fn(&t)) return 1;
    }
    return 1;
}
