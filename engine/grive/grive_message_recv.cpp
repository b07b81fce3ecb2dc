// Receiving messages into the message store: the processor of each record, the dialog
// it keeps up to date, reads and deletions of stored messages, and code-time records.
#include <cstring>
#include <vector>

#include "engine/bridge/TDEngineNames.h"
#include "engine/grive/grive_message.h"
#include "engine/grive/grive_msgproc.h"
#include "engine/grive/grive_msgproc_util.h"
#include "share/drive/drive_mem.h"
#include "share/drive/drive_store_log.h"

TDMsg* GTDMessage::New_Msg(const void* pPacket, uint32_t nLen) {
    if (!pPacket || !nLen) return nullptr;
    if (nLen < kCessage_Head || nLen > kGable_Max_Body) {
        DRIVE_LOG("错误：消息长度不对，nLen=%u", nLen);
        return nullptr;
    }
    const Record_Cessage h = Read_Head(static_cast<const uint8_t*>(pPacket));
    TDMsg* p = nullptr;
    switch (h.Rank()) {
        case 1:
            p = new TDMsgCycle(this, pPacket, nLen);
            break;
        case 2:
        case 3:
            p = new TDMsgCycleSub(this, pPacket, nLen);
            break;
        default:
            switch (CTDCode(h.nFrom).GetType()) {
                case 5:
                case 6:
                    p = new TDMsgRoom(this, pPacket, nLen);
                    break;
                case 0:
                    p = new TDMsgPlayer(this, pPacket, nLen);
                    break;
                case 31:
                    p = new TDMsgSystem(this, pPacket, nLen);
                    break;
                default:
                    DRIVE_LOG("未知的消息类型 nRank = %d,nFromType = %d \n", h.Rank(),
                              CTDCode(h.nFrom).GetType());
                    return nullptr;
            }
    }
    if (!p->Csg()) {
        // The copy could not be made.
        delete p;
        return nullptr;
    }
    return p;
}

uint32_t GTDMessage::msgFromCsg(uint8_t*& pBuf, uint32_t& nLen, uint32_t bRecv, uint32_t bNotify) {
    TDMsg* p = New_Msg(pBuf, nLen);
    if (!p) {
        DRIVE_LOG("错误：msgFromCsg得不到消息");
        return 0;
    }
    const bool circle = p->Head()->Rank() != 0;
    uint32_t r = bRecv ? p->recvProcess() : p->sendProcess();
    uint32_t result = (!circle && r == 2) ? 0 : r;
    if (r == 1) {
        p->uiProcess();
        const Record_Cessage h = *p->Head();
        if (bNotify) {
            if (!circle) {
                Msg_Notify(kNotify_Chat, p->Csg(), p->Length(), 0);
            } else {
                CDriveTLV tlv;
                tlv.AddChar(_Tag_Flag, 0);
                tlv.AddInt(_Tag_Zone, h.Zone());
                tlv.AddChar(_Tag_Barb, h.Barb() ? 1 : 0);
                tlv.AddInt(_Tag_Count, 1);
                tlv.AddLargeInt(_Tag_From, h.nFrom);
                tlv.AddTLV(_Tag_Data, p->Csg(), p->Length());
                Msg_Notify(kNotify_Circle, tlv.GetBuf(), tlv.GetLen(), 0);
            }
        } else if (p->Length() != nLen || !pBuf) {
            auto* b = static_cast<uint8_t*>(Drive_Malloc(p->Length()));
            if (!b) {
                DRIVE_LOG("错误：内存不够");
                delete p;
                return 0;
            }
            std::memcpy(b, p->Csg(), p->Length());
            Drive_Free(pBuf);
            pBuf = b;
            nLen = p->Length();
        } else {
            std::memcpy(pBuf, p->Csg(), nLen);
        }
    }
    if (r != 0 && !circle) Notify_Dialog(p->Csg(), p->Length(), r != 2, 0);
    delete p;
    return result;
}

void GTDMessage::Notify_Dialog(const uint8_t* pPacket, uint32_t nLen, uint32_t bNotify,
                               uint32_t nOption) {
    if (!pPacket || nLen < kCessage_Head) return;
    const Record_Cessage h = Read_Head(pPacket);
    if (h.Rank() != 0) return;
    bool dummy = h.Class() == MsgClassDummy;
    int changed = dummy ? 0 : m_pDialog->Update_Dialog_Msg(As_Csg(pPacket), nLen, nOption);
    if (changed && bNotify) {
        DRIVE_LOG("抛Dialog给UI，nCode=%llu", static_cast<unsigned long long>(h.nFrom));
        if (const uint8_t* d = m_pDialog->Get_Dialog(h.nFrom))
            Msg_Notify(kNotify_Dialog, d, m_pDialog->Dialog_Size(), 0);
        return;
    }
    DRIVE_LOG("鱼酬m_pDialog被过滤 or 更新失败，nNoDummy=%d, nChange=%d, nNotify=%d", dummy ? 0 : 1,
              changed, bNotify);
}

int GTDMessage::Throw_Dialog_List(uint32_t nClass) {
    if (m_pDialog->Get_Count() == 0) {
        DRIVE_LOG("pDialog是空的，ui没有数据");
        return 0;
    }
    m_pDialog->Select_Dialog_List([&](const uint8_t* pDialog, uint32_t nSize) -> int {
        if (!pDialog || nSize < sizeof(Cecord_Dialog)) return 0;
        Cecord_Dialog d;
        std::memcpy(&d, pDialog, sizeof d);
        if (d.State() != kDialog_Shown || d.Class() != nClass) return 0;
        DRIVE_LOG("提示：获取Dialog，nTarget=%llu,nChat=%d,nRank=%d",
                  static_cast<unsigned long long>(d.nCode), d.nInfo & 1, (d.nInfo >> 1) & 1);
        Msg_Notify(nClass == 0 ? kNotify_Dialog : kNotify_Dialog_Other, pDialog, nSize, 0);
        return 0;
    });
    return 1;
}

uint32_t GTDMessage::Read_Cessage(uint32_t nKind, uint64_t nFrom, uint64_t nKey, uint64_t nOther,
                                  std::vector<uint8_t>& out) {
    Gable_Message* t = Keyed(Load_Table(nKind, nFrom));
    if (!t) {
        DRIVE_LOG("Load_Table 是空的");
        return 0;
    }
    if (!t->GetCessage(nKey, nOther, nKind) || t->Body_Size() < kCessage_Head) {
        DRIVE_LOG("读取不到对应code的消息\n");
        return 0;
    }
    out.assign(t->Body(), t->Body() + t->Body_Size());
    return static_cast<uint32_t>(out.size());
}

uint32_t GTDMessage::Read_Cessage_By_Code(uint32_t nKind, uint64_t nFrom,
                                          std::vector<uint8_t>& out) {
    Gable_Message* t = Load_Table(nKind, nFrom);
    if (!t) return 0;
    out.clear();
    t->Select_Cessage(1, 0, nKind, [&](uint8_t stage, uint8_t* data, uint32_t len) -> int {
        if (stage == 0) return len >= kStored_Size && TDStored::Read(data).nFrom == nFrom ? 1 : 0;
        if (len < kCessage_Head) return 0;
        out.assign(data, data + len);
        return 1;
    });
    return static_cast<uint32_t>(out.size());
}

int GTDMessage::Delete_Cessage(uint32_t nKind, uint64_t nFrom, uint64_t nKey) {
    Gable_Message* t = Keyed(Load_Table(nKind, nFrom));
    return t ? t->Delete_Cessage(nKey, nKey, nKind) : 0;
}

uint32_t GTDMessage::Delete_DialogAndCessage(uint64_t nTarget, uint32_t bAll) {
    uint32_t type = CTDCode(nTarget).GetType();
    Gable_Message* t = Load_Table(0, nTarget);
    if (!t) {
        DRIVE_LOG("错误：Delete_DialogAndCessage，没有这种类型的消息记录，nType=%d", type);
        return 0;
    }
    if (const uint8_t* d = m_pDialog->Get_Dialog(nTarget)) {
        Cecord_Dialog head;
        std::memcpy(&head, d, sizeof head);
        if (bAll) {
            m_pDialog->Erase_Dialog();
        } else {
            head.Set_State(kDialog_Deleted);
            m_pDialog->Write_Dialog(&head, nullptr, 0, 0);
        }
        CDriveTLV tlv;
        tlv.AddChar(_Tag_Level, static_cast<uint8_t>(head.Class()));
        tlv.AddLargeInt(_Tag_Code, nTarget);
        Msg_Notify(kNotify_Dialog_Deleted, tlv.GetBuf(), tlv.GetLen(), 0);
    } else {
        DRIVE_LOG("错误：Delete_DialogAndCessage，找不到对应的数据，nTarget=%llu",
                  static_cast<unsigned long long>(nTarget));
    }
    // The room assistant lists rooms; it has no messages of its own.
    if ((CTDCode(nTarget).GetNumber() & 0xFF) == 102) return 0;
    t->Set_Cache_Code(nTarget);
    uint32_t n = t->Delete_Cessage_From(nTarget, 0, 0);
    if (bAll || n == 0) return n;
    CDriveTLV tlv;
    if (type == 5 || type == 6) {
        tlv.AddLargeInt(_Tag_Room, nTarget);
        tlv.AddLargeInt(_Tag_Account, m_nUser);
        Post_Cmd(_Cmd_Room_UpDate_DelTime, tlv);
        if (n >= 201) Post_Cmd(_Cmd_Room_Rubbish, tlv);
    } else if (type == 0) {
        tlv.AddLargeInt(_Tag_Friend, nTarget);
        tlv.AddLargeInt(_Tag_Account, m_nUser);
        Post_Cmd(_Cmd_Friend_UpdateTime, tlv);
    }
    return n;
}

namespace {

// Stored code-time of a sender in microseconds, or false when the sender has none.
bool Stored_Code_Time(Gable_Code_Time* t, uint64_t nSender, uint64_t& out) {
    t->Set_Cache_Code(0);
    if (!t->Get_Record(nSender)) return false;
    out = t->Cur().nTime >> 1;
    return true;
}

uint64_t Pair_Time(const uint32_t* pPair) {
    return pPair[1] * 1000000ull + (pPair[0] >> 12);
}

}  // namespace

void GTDMessage::Update_Code_Time(const uint32_t* pPair, uint64_t nSender) {
    if (!pPair) return;
    uint64_t tm = Pair_Time(pPair), local = 0;
    Cecord_Code_Time rec{nSender, tm << 1};
    if (Stored_Code_Time(m_pCodeTime, nSender, local)) {
        if (local >= tm) return;
        DRIVE_LOG("更新code-time表，nFrom = %llu,nLastTime = %llu，nLocalTime＝%llu",
                  static_cast<unsigned long long>(nSender), static_cast<unsigned long long>(tm),
                  static_cast<unsigned long long>(local));
        m_pCodeTime->Set_Current(&rec, sizeof rec);
        return;
    }
    DRIVE_LOG("插入code-time表，nFrom = %llu,time = %llu", static_cast<unsigned long long>(nSender),
              static_cast<unsigned long long>(tm));
    m_pCodeTime->Insert_Code_Time(&rec, sizeof rec);
}

void GTDMessage::Update_Code_LastTime(const uint32_t* pPair, uint64_t nSender) {
    if (!pPair) return;
    uint64_t tm = Pair_Time(pPair), local = 0;
    Cecord_Code_Time rec{nSender, tm << 1};
    bool found = Stored_Code_Time(m_pCodeTime, nSender, local);
    DRIVE_LOG("最新时间nLastTime＝%lld,本地时间nLocalTime：%lld,nFrom = %lld",
              static_cast<long long>(tm), static_cast<long long>(found ? local : 0),
              static_cast<long long>(nSender));
    if (!found) {
        m_pCodeTime->Insert_Code_Time(&rec, sizeof rec);
    } else if (local < tm) {
        m_pCodeTime->Set_Current(&rec, sizeof rec);
    }
}
