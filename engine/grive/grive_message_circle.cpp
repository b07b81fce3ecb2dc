// Actions on circle posts, the send box of the user's own circle items, and the items of
// others on posts the user follows ("related to me").
#include <cinttypes>
#include <cstring>
#include <string>

#include "engine/bridge/TDEngineNames.h"
#include "engine/grive/grive_message.h"
#include "engine/grive/grive_public.h"
#include "engine/grive/grive_shared.h"
#include "engine/grive/grive_user.h"
#include "share/drive/drive_store_log.h"
#include "share/drive/drive_tlv.h"

namespace {

constexpr uint32_t kAction_Size = sizeof(Record_AessageEx);

bool Sending(uint32_t s) {
    return (s >= kMsg_Status_Sending && s < kMsg_Status_Sent) || s == kMsg_Status_Failed;
}

// The parts of a related item the store compares.
struct Related_Item {
    uint64_t nCode = 0, nSender = 0, nMain = 0, nFrom = 0;
    uint32_t nCycle = 0;
    bool bHook = false;
    uint8_t nClass = 0, nType = 0;
};

}  // namespace

// ================= related to self =================

uint64_t GTDMessage::First_Interaction(uint64_t nMain, uint64_t nFrom) {
    uint64_t nFirst = 0;
    auto take = [&](uint64_t t) {
        if (t && (!nFirst || t < nFirst)) nFirst = t;
    };
    Gable_Message* c = m_pCircle[2];
    c->Set_Cache_Code(nFrom);
    for (uint8_t* r = c->Seek_First(nMain); r; r = c->Seek_Next())
        if (c->Cur().nSender == m_nUser) take(Gable_Code_Us(c->Cur().nOther));
    m_pAction->Set_Cache_Code(nFrom);
    for (uint8_t* r = m_pAction->Seek_First(nMain); r; r = m_pAction->Seek_Next())
        if (m_pAction->Cur().nSender == m_nUser) take(Gable_Code_Us(m_pAction->Cur().nActCode));
    return nFirst;
}

int GTDMessage::RelatedSelf_Process(const uint8_t* pItem, uint32_t nLen, uint32_t nRank,
                                    uint64_t nCodeOld) {
    DRIVE_LOG("提示：开始RelatedSelf_Process函数处理,nRank=%d,nCodeOld=%" PRIu64,
              static_cast<int>(nRank), nCodeOld);
    if (nRank < 2) {
        DRIVE_LOG("错误：rank小于2");
        return 0;
    }
    if (!pItem) return 0;
    Related_Item it;
    if (nRank == 2 || nRank == 3) {
        if (nLen < kCessage_Head) return 0;
        Record_Cessage m;
        std::memcpy(&m, pItem, sizeof m);
        it = {m.nCode, m.nSender, m.nLinker, m.nFrom, m.Zone(), m.Barb(), m.Class(), m.Type()};
    } else if (nRank == 4) {
        if (nLen < kAction_Size) return 0;
        Record_AessageEx a;
        std::memcpy(&a, pItem, sizeof a);
        it = {a.nActCode, a.nSender, a.nCode, a.nFrom, a.Cycle(), a.Barb(), 0, 0};
    }
    if (it.nSender == m_nUser) {
        DRIVE_LOG("提示：发送者是自己，不加入与我相关");
        return 0;
    }
    if (it.nClass == 19 && it.nType == 32 && it.bHook) {
        DRIVE_LOG("提示：钩子圈的确认消息，不加入与我相关");
        return 0;
    }
    DRIVE_LOG("提示：准备插入记录，nCycle=%d,nCode=%" PRIu64 ",nMainCycle=%" PRIu64
              ",nFrom=%" PRIu64,
              static_cast<int>(it.nCycle), it.nCode, it.nMain, it.nFrom);
    Gable_RelatedSelf* table = nullptr;
    bool bFound = false, bNote = false;
    uint32_t nDel = 0;
    if (it.bHook || it.nCycle == kCycle_Friends || it.nCycle == kCycle_Work ||
        it.nCycle == kCycle_Home) {
        Gable_Cycle_Mark* marks = Load_Mark_Table(it.nCycle, it.bHook ? 1 : 0, 0);
        table = it.bHook ? m_pRelated[5] : m_pRelated[it.nCycle];
        Cecord_Cycle_Mark k{};
        k.nCode = it.nMain;
        if (marks && marks->Get_Mark(&k)) {
            bFound = true;
            bNote = k.Note();
            nDel = k.Del();
            DRIVE_LOG(it.bHook
                          ? "提示：钩子圈，筛选Mark成功，nCode=%" PRIu64 ",nNote=%d,nFrom=%" PRIu64
                          : "提示：朋友圈，筛选Mark成功，nCode=%" PRIu64 ",nNote=%d,nFrom=%" PRIu64,
                      k.nCode, static_cast<int>(bNote), k.nFrom);
        }
    } else if (it.nCycle == kCycle_Show) {
        table = m_pRelated[kCycle_Show];
        Cecord_Tide td{};
        td.nCode = it.nMain;
        if (m_pTide->Get_Tide_Mark(&td)) {
            bFound = true;
            if (td.Has_Content()) {
                bNote = td.Note();
                nDel = td.Del();
            }
            DRIVE_LOG("提示：娱乐圈，筛选Mark成功，nCode=%" PRIu64 ",nNote=%d,nFrom=%" PRIu64,
                      td.nCode, static_cast<int>(bNote), td.nFrom);
        }
    } else {
        DRIVE_LOG("错误：没有这样的cycle类型，nCycle=%d", static_cast<int>(it.nCycle));
        return 0;
    }
    if (nDel) {
        DRIVE_LOG("提示：主项已经删除或隐藏，不关注子项更新");
        return 0;
    }
    if (!bFound || !bNote) {
        DRIVE_LOG("提示：此子项的主项不是我关注的");
        return 0;
    }
    if (it.nFrom != m_nUser) {
        uint64_t nFirst = First_Interaction(it.nMain, it.nFrom);
        if (nFirst && nFirst > Gable_Code_Us(it.nCode)) {
            DRIVE_LOG("提示：消息比我关注这个主项的时间还晚，不加入与我相关");
            return 0;
        }
    }
    if (nCodeOld) {
        DRIVE_LOG("提示：删除旧消息");
        table->Delete_Record(nCodeOld, it.nMain, it.nFrom);
    }
    DRIVE_LOG("提示：插入记录");
    Cecord_RelatedSelf rec{};
    rec.nCode = it.nCode;
    rec.nFlag = (nRank & 0xFF) << 2;
    rec.nMainCycle = it.nMain;
    rec.nFrom = it.nFrom;
    table->Insert_Record(&rec, sizeof rec);
    CDriveTLV t;
    t.AddInt(_Tag_Eg_Key, kSetting_Related_Unread);
    t.AddInt(_Tag_Zone, it.bHook ? kCycle_Hook_Query : it.nCycle);
    Get_RelatedSelf_Unread(&t, it.nCycle, it.bHook ? 1 : 0);
    m_pHost->Notify(kNotify_Setting, &t);
    return 1;
}

void GTDMessage::Get_RelatedSelf_Unread(CDriveTLV* pOut, uint32_t nCycle, uint8_t nHook) {
    Gable_RelatedSelf* table = nHook ? m_pRelated[5] : Related_Table(nCycle);
    if (!pOut || !table) return;
    Cecord_RelatedSelf first{};
    bool bFirst = false;
    uint32_t nUnread = 0;
    table->Select_Record(1, [&](uint8_t, uint8_t* p, uint32_t) {
        Cecord_RelatedSelf r;
        std::memcpy(&r, p, sizeof r);
        if (!bFirst) {
            first = r;
            bFirst = true;
        }
        if (r.Read()) return 1;
        ++nUnread;
        return 0;
    });
    if (bFirst) pOut->AddLargeInt(_Tag_Relate, Select_Msg_By_RelatedSelf(&first, nullptr, table));
    pOut->AddInt(_Tag_Count, nUnread);
}

int GTDMessage::Select_Rank_Relate_Self(CDriveTLV* pAnswer, uint32_t nCycle, uint64_t nTime,
                                        uint8_t bNew, uint32_t nCount) {
    DRIVE_LOG("提示：Select_Rank_Relate_Self，开始函数调用，nCycle=%d,nTime=%" PRIu64
              ",bNew=%d,nCount=%d",
              static_cast<int>(nCycle), nTime, static_cast<int>(bNew), static_cast<int>(nCount));
    Gable_RelatedSelf* table = Related_Table(nCycle);
    if (!table) return 1;
    std::vector<Cecord_RelatedSelf> taken;
    table->Set_Reverse(bNew ? 0 : 1);
    for (uint8_t* r = table->Seek_First(0); r; r = table->Seek_Next()) {
        Cecord_RelatedSelf& rec = table->Cur();
        bool bRead = rec.Read();
        if (taken.size() >= nCount && bRead) break;
        uint64_t t = Gable_Code_Us(rec.nCode);
        if (taken.size() < nCount && ((bNew == 1 && t > nTime) || (bNew == 0 && t < nTime)))
            taken.push_back(rec);
        if (!bRead) {
            rec.nFlag |= 2;
            table->Save(1, 0);
        }
    }
    DRIVE_LOG("提示：查找完RelatedSelf数据，nRecordCount=%d", static_cast<int>(taken.size()));
    for (const auto& rec : taken) Select_Msg_By_RelatedSelf(&rec, pAnswer, table);
    return 1;
}

std::vector<uint8_t> GTDMessage::Read_Main_Post(uint64_t nMain, uint64_t nFrom) {
    Gable_Message* t = m_pCircle[0];
    t->Set_Cache_Code(nFrom);
    if (!t->GetCessage(nMain, nMain, 0)) return {};
    return std::vector<uint8_t>(t->Body(), t->Body() + t->Body_Size());
}

uint64_t GTDMessage::Select_Msg_By_RelatedSelf(const Cecord_RelatedSelf* pRecord,
                                               CDriveTLV* pAnswer, Gable_RelatedSelf* pTable) {
    if (!pRecord) {
        DRIVE_LOG("错误：Select_Msg_By_RelatedSelf，入参为null");
        return 0;
    }
    Cecord_RelatedSelf rec = *pRecord;
    uint32_t nRank = rec.Rank();
    DRIVE_LOG("提示：找到一条记录，nRank=%d,nCode=%" PRIu64 ",nMainCycle=%" PRIu64
              ",nFrom=%" PRIu64,
              static_cast<int>(nRank), rec.nCode, rec.nMainCycle, rec.nFrom);
    CDriveTLV e;
    uint64_t nSender = 0;
    bool bFound = false;
    if (nRank == 2 || nRank == 3) {
        Gable_Message* t = m_pCircle[nRank - 1];
        t->Set_Cache_Code(rec.nFrom);
        if (const Record_Cessage* m = t->GetCessage(rec.nCode, rec.nMainCycle, 2)) {
            nSender = m->nSender;
            e.AddTLV(_Tag_Data, t->Body(), t->Body_Size());
            bFound = true;
            DRIVE_LOG("提示：找到一条记录的真实数据，nRank=%d,nCode=%" PRIu64 ",nLinker=%" PRIu64
                      ",nFrom=%" PRIu64,
                      static_cast<int>(nRank), rec.nCode, rec.nMainCycle, rec.nFrom);
        } else {
            DRIVE_LOG("错误：找不到对应的子图、评论数据");
        }
    } else if (nRank == 4) {
        m_pAction->Set_Cache_Code(rec.nFrom);
        if (m_pAction->SelectEx(rec.nMainCycle, rec.nCode, 1)) {
            Record_AessageEx a = m_pAction->Cur();
            nSender = a.nSender;
            e.AddTLV(_Tag_Data, &a, sizeof a);
            bFound = true;
        } else {
            DRIVE_LOG("错误：找不到对应的Record_AessageEx数据");
        }
    }
    if (!bFound) {
        // The record points nowhere any more.
        if (pTable) pTable->Delete_Record(rec.nCode, rec.nMainCycle, rec.nFrom);
        return 0;
    }
    if (!pAnswer) return nSender;
    e.AddChar(_Tag_Rank, static_cast<uint8_t>(nRank));
    std::vector<uint8_t> post = Read_Main_Post(rec.nMainCycle, rec.nFrom);
    if (post.size() >= kCessage_Head) {
        Record_Cessage m;
        std::memcpy(&m, post.data(), sizeof m);
        CDriveTLV ext;
        if (post.size() > kCessage_Head)
            ext.SetData(post.data() + kCessage_Head,
                        static_cast<uint32_t>(post.size() - kCessage_Head));
        uint32_t n = 0;
        auto copy = [&](uint16_t to, uint16_t from, uint16_t alt, const char* missing) {
            const uint8_t* v = ext.SeekData(from, &n);
            if (!v && alt) v = ext.SeekData(alt, &n);
            if (v && n)
                e.AddTLV(to, v, n);
            else
                DRIVE_LOG("%s", missing);
        };
        if (m.nFlag & 1) {
            e.AddChar(_Tag_Type, 1);
            copy(_Tag_Msg_Media, _Tag_Msg_Media, 0,
                 "错误：Select_Msg_By_RelatedSelf，没有_Tag_Msg_Media数据");
        } else if (m.Class() == 10 && m.Type() == 32) {
            e.AddChar(_Tag_Type, 2);
            const uint8_t* v = ext.SeekData(_Tag_Gift, &n);
            if (v && n >= 12) {
                uint32_t w;
                std::memcpy(&w, v + 8, 4);
                e.AddChar(_Tag_Gift_Kind, static_cast<uint8_t>((w >> 1) & 7));
            } else {
                DRIVE_LOG("错误：Select_Msg_By_RelatedSelf，没有_Tag_Gift数据");
            }
        } else if (ext.SeekTLV(_Tag_Url) || (m.Class() == 7 && m.Type() == 32)) {
            e.AddChar(_Tag_Type, 4);
            copy(_Tag_SubmitText, _Tag_P1, _Tag_Text,
                 "错误：Select_Msg_By_RelatedSelf，没有_Tag_P1数据");
        } else {
            e.AddChar(_Tag_Type, 3);
            copy(_Tag_SubmitText, _Tag_SubmitText, _Tag_Text,
                 "错误：Select_Msg_By_RelatedSelf，没有_Tag_SubmitText数据");
        }
    }
    pAnswer->AddTLV(_Tag_Data, e.GetBuf(), e.GetLen());
    return nSender;
}

// ================= actions =================

int GTDMessage::Store_Action(Record_AessageEx& act, bool& bStored, uint64_t& nReplaced) {
    bStored = false;
    nReplaced = 0;
    Gable_Aessage* t = m_pAction;
    t->Set_Cache_Code(act.nFrom);
    t->Set_Reverse(1);
    for (uint8_t* r = t->Seek_First(act.nCode); r; r = t->Seek_Next()) {
        Record_AessageEx s = t->Cur();
        if (s.nSender != act.nSender || s.Kind() != act.Kind()) continue;
        if (s.nStatus != kMsg_Status_Sent && s.nStatus != kMsg_Status_Server) continue;
        bool bNotOlder = act.nSendID ? s.nSendID >= act.nSendID
                                     : Gable_Code_Us(s.nActCode) >= Gable_Code_Us(act.nActCode);
        if (bNotOlder) {
            DRIVE_LOG("收到的点赞时间有问题：本地时间：%" PRId64 ",新消息时间：%" PRId64,
                      static_cast<int64_t>(Gable_Code_Us(s.nActCode)),
                      static_cast<int64_t>(Gable_Code_Us(act.nActCode)));
            act.Set_Counter(s.Counter());
            return 0;
        }
        act.Set_Counter(act.Counter() + s.Counter());
        nReplaced = s.nActCode;
        t->Erase();
        break;
    }
    if (!t->Insert_Aessage(&act, kAction_Size)) return 0;
    bStored = true;
    RelatedSelf_Process(reinterpret_cast<const uint8_t*>(&act), kAction_Size, 4, nReplaced);
    return 1;
}

void GTDMessage::Notify_Action(const Record_AessageEx& act) {
    std::vector<uint8_t> data(reinterpret_cast<const uint8_t*>(&act),
                              reinterpret_cast<const uint8_t*>(&act) + kAction_Size);
    if (GTDPublic* pub = GTD_Public()) {
        std::string name = pub->Get_Brief_Name(act.nSender);
        if (!name.empty()) {
            CDriveTLV n;
            n.AddString(_Tag_P1, name.c_str());
            data.insert(data.end(), n.GetBuf(), n.GetBuf() + n.GetLen());
        }
    }
    CDriveTLV t;
    t.AddChar(_Tag_Flag, 1);
    t.AddLargeInt(_Tag_From, act.nFrom);
    t.AddChar(_Tag_Barb, act.Barb() ? 1 : 0);
    t.AddInt(_Tag_Zone, act.Cycle());
    t.AddInt(_Tag_Count, 1);
    t.AddTLV(_Tag_Data, data.data(), static_cast<uint32_t>(data.size()));
    Msg_Notify(kNotify_Action, t.GetBuf(), t.GetLen(), 0);
}

int GTDMessage::Asg_Process(Record_AessageEx* pAction, int nLen, int bServer, int bNotify) {
    if (!pAction || nLen < static_cast<int>(kAction_Size)) {
        DRIVE_LOG("错误：动作消息长度不足，nLen=%d", nLen);
        return 0;
    }
    Record_AessageEx& act = *pAction;
    Gable_Aessage* t = m_pAction;
    t->Set_Cache_Code(act.nFrom);
    int nResult = 0;
    bool bStored = false;
    uint64_t nReplaced = 0;
    if (bServer) {
        // The user's own actions come back from the server too; only others must be friends.
        if (act.Cycle() == kCycle_Friends && act.nSender && act.nSender != m_nUser) {
            GTDUser* u = User_Store();
            if (u && !u->Get_Friend(act.nSender)) return 0;
        }
        if (t->SelectEx(act.nCode, act.nActCode, 1)) {
            DRIVE_LOG("收到了重复的动作消息，抛弃掉");
            return 0;
        }
        if (act.nSendID && act.nSender == m_nUser) {
            t->Set_Reverse(1);
            for (uint8_t* r = t->Seek_First(act.nCode); r; r = t->Seek_Next()) {
                Record_AessageEx s = t->Cur();
                if (s.nFrom != act.nFrom || s.nSender != act.nSender || s.nSendID != act.nSendID)
                    continue;
                if (Sending(s.nStatus)) {
                    DRIVE_LOG("4 后台消息来了，删除正在发送or发送失败的消息:%" PRIu64 ",nStatus:%d",
                              s.nSendID, static_cast<int>(s.nStatus));
                    t->Erase();
                    t->Flush();
                    if (m_pSendBox->Delete_SendBox(act.nSendID)) {
                        m_pSendBox->Flush();
                        DRIVE_LOG("4 先收到后台消息，删除发件箱:%" PRIu64, act.nSendID);
                    }
                } else if (s.nStatus == kMsg_Status_Sent) {
                    act.Set_Counter(s.Counter());
                    t->Erase();
                    t->Flush();
                    bStored = t->Insert_Aessage(&act, kAction_Size) != 0;
                    nResult = bStored ? 1 : 0;
                    DRIVE_LOG("5 后台消息来了，删除本条发送成功的消息nSendID:%" PRIu64,
                              act.nSendID);
                } else {
                    continue;
                }
                break;
            }
        }
        m_pHost->Dispatch_Push(&act, kAction_Size, 1);
        if (!bStored) nResult = Store_Action(act, bStored, nReplaced);
    } else {
        if (act.nStatus == kMsg_Status_Failed || act.nStatus == kMsg_Status_Sent) {
            t->Set_Reverse(1);
            for (uint8_t* r = t->Seek_First(act.nCode); r; r = t->Seek_Next()) {
                const Record_AessageEx& s = t->Cur();
                if (s.nFrom == act.nFrom && s.nSender == m_nUser && s.nSendID == act.nSendID &&
                    s.nStatus == kMsg_Status_Server) {
                    DRIVE_LOG("2 后台消息先于回调先过来了sendID:%" PRIu64, act.nSendID);
                    DRIVE_LOG("已经收到了后台的消息了，本次会掉取消");
                    return 0;
                }
            }
        }
        if (act.Pending()) {
            DRIVE_LOG("消息正在发送or发送失败 nSendID:%" PRIu64 ",nMsgCode:%" PRIu64 ",nStatus:%d",
                      act.nSendID, act.nActCode, static_cast<int>(act.nStatus));
            if (t->SelectEx(act.nCode, act.nActCode, 1)) {
                t->Update_Aessage(&act, kAction_Size);
                DRIVE_LOG("1 发送失败 nSendID:%" PRIu64, act.nSendID);
            } else {
                t->Insert_Aessage(&act, kAction_Size);
                DRIVE_LOG("1 正在发送 nSendID:%" PRIu64, act.nSendID);
            }
            Cecord_SendBox e{};
            e.nSendID = act.nSendID;
            e.nFlag = (4u << 1) | (act.Cycle() << 9) | ((act.Barb() ? 1u : 0u) << 12);
            e.nSender = act.nSender;
            e.nFrom = act.nFrom;
            e.nRelated = act.nCode;
            e.nStatus = act.nStatus;
            if (m_pSendBox->Get_Record(act.nSendID))
                m_pSendBox->Update_SendBox(&e, sizeof e);
            else
                m_pSendBox->Insert_SendBox(&e, sizeof e);
            nResult = 1;
        } else {
            Deal_Msg_Mark(reinterpret_cast<const uint8_t*>(&act), kAction_Size, 1);
            uint64_t nLocal = Gable_Local_Code(act.nSendID);
            DRIVE_LOG("3消息发送成功nSendID:%" PRIu64 " ,nSendIDCode=%" PRIu64
                      ",nMsgCode = %" PRIu64,
                      act.nSendID, nLocal, act.nActCode);
            t->Set_Cache_Code(act.nFrom);
            if (t->SelectEx(act.nCode, nLocal, 1)) {
                t->Erase();
                t->Flush();
                DRIVE_LOG(" 3 删除正在发送的消息sendID:%" PRIu64, act.nSendID);
            }
            if (m_pSendBox->Delete_SendBox(act.nSendID)) {
                m_pSendBox->Flush();
                DRIVE_LOG(" 3 删除发件箱记录sendID:%" PRIu64, act.nSendID);
            }
            nResult = Store_Action(act, bStored, nReplaced);
        }
    }
    if (bNotify && nResult == 1) Notify_Action(act);
    return nResult;
}

// ================= send box =================

bool GTDMessage::Take_SendBox(const Cecord_SendBox& e, uint8_t nHook, uint32_t nCycle) const {
    if (nHook == 0) return !e.Barb() && e.Cycle() == nCycle;
    if (nHook == 1) return e.Barb();
    return true;
}

uint32_t GTDMessage::Select_SendBox(CDriveTLV* pAnswer, uint64_t nTime, int bNew, uint32_t nCount,
                                    int nCycle, uint8_t nHook) {
    DRIVE_LOG("nTime = %" PRId64 ",nCount = %d,nCycleType = %d,nBarb = %d",
              static_cast<int64_t>(nTime), static_cast<int>(nCount), nCycle,
              static_cast<int>(nHook));
    if (!pAnswer) return 0;
    std::vector<Cecord_SendBox> entries;
    m_pSendBox->Select_Record(bNew ? 1 : 0, [&](uint8_t, uint8_t* p, uint32_t) {
        Cecord_SendBox e;
        std::memcpy(&e, p, sizeof e);
        if (!Take_SendBox(e, nHook, static_cast<uint32_t>(nCycle))) return 0;
        if (bNew == 1 && e.nSendID <= nTime) {
            DRIVE_LOG("过滤bNew = 1 但是时间比nTime还小的消息");
            return 0;
        }
        if (bNew == 0 && e.nSendID >= nTime) {
            DRIVE_LOG("过滤bNew = 0 但是时间比nTime还大的消息");
            return 0;
        }
        entries.push_back(e);
        return 0;
    });
    uint32_t n = 0;
    for (const Cecord_SendBox& e : entries) {
        if (n >= nCount) {
            DRIVE_LOG("已经达到了指定的条数%d", static_cast<int>(nCount));
            break;
        }
        uint64_t nLocal = e.Local_Code();
        CDriveTLV el;
        el.AddTLV(_Tag_P1, &e, sizeof e);
        uint32_t nKind = e.Kind();
        if (nKind == 2 || nKind == 3) {
            Gable_Message* t = m_pCircle[nKind - 1];
            t->Set_Cache_Code(e.nFrom);
            if (t->GetCessage(nLocal, e.nRelated, 2)) el.AddTLV(_Tag_P3, t->Body(), t->Body_Size());
        } else if (nKind == 4) {
            m_pAction->Set_Cache_Code(e.nFrom);
            if (m_pAction->SelectEx(e.nRelated, nLocal, 1)) {
                Record_AessageEx a = m_pAction->Cur();
                el.AddTLV(_Tag_P2, &a, sizeof a);
            }
        }
        std::vector<uint8_t> post = Read_Main_Post(nKind == 1 ? nLocal : e.nRelated, e.nFrom);
        if (post.empty()) continue;
        el.AddTLV(_Tag_P4, post.data(), static_cast<uint32_t>(post.size()));
        if (pAnswer->AddTLV(_Tag_Data, el.GetBuf(), el.GetLen())) ++n;
    }
    pAnswer->AddInt(_Tag_Count, n);
    return n;
}

int GTDMessage::Delete_SendBox_Items(const Cecord_SendBox& e) {
    uint64_t nLocal = e.Local_Code();
    uint32_t nKind = e.Kind();
    int nResult = 1;
    if (nKind == 1) {
        int nMark = 0;
        if (e.Barb()) {
            m_pHookMark->Set_Cache_Code(0);
            nMark = m_pHookMark->Delete_Mark(&nLocal);
        } else {
            switch (e.Cycle()) {
                case kCycle_Friends:
                    nMark = m_pFriendsMark->Delete_Mark(&nLocal);
                    DRIVE_LOG("Cecord_Mark success ! ret = %d", nMark);
                    break;
                case kCycle_Show:
                    nMark = m_pTide->Delete_Tide_Mark(&nLocal);
                    break;
                case kCycle_Work:
                    nMark = m_pWorkMark->Delete_Mark(&nLocal);
                    break;
                case kCycle_Home:
                    nMark = m_pHomeMark->Delete_Mark(&nLocal);
                    break;
                default:
                    break;
            }
        }
        if (nMark) {
            if (!e.Barb() && e.Cycle() == kCycle_Show && !(e.nFlag & 1)) {
                GTDUser* u = User_Store();
                nResult = u && u->Delete_Wave(nLocal) ? 1 : 0;
                DRIVE_LOG(nResult ? "浪 delete success !" : "浪 delete false !");
            } else {
                m_pCircle[0]->Set_Cache_Code(e.nFrom);
                nResult = m_pCircle[0]->Delete_Cessage(nLocal, nLocal, 0);
                DRIVE_LOG(nResult ? "主鱼圈 delete success !" : "主鱼圈 delete false !");
            }
        }
    } else if (nKind == 4) {
        // Only the user's own action goes, never another action on the same post.
        m_pAction->Set_Cache_Code(e.nFrom);
        nResult = 0;
        if (m_pAction->SelectEx(e.nRelated, nLocal, 1)) {
            m_pAction->Erase();
            nResult = 1;
        }
        DRIVE_LOG(nResult ? "点赞 、抚摸 delete success !" : "点赞 、抚摸 delete false !");
    } else if (nKind == 2 || nKind == 3) {
        Gable_Message* t = m_pCircle[nKind - 1];
        t->Set_Cache_Code(e.nFrom);
        nResult = t->Delete_Cessage(nLocal, e.nRelated, nKind);
        if (nKind == 3)
            DRIVE_LOG(nResult ? "评论 delete success !" : "评论 delete false !");
        else
            DRIVE_LOG(nResult ? "子鱼圈 delete success !" : "子鱼圈 delete  false !");
    }
    return nResult;
}

int GTDMessage::Delete_Msg(const Cecord_SendBox* pEntry) {
    if (!pEntry || !m_pSendBox->Delete_SendBox(pEntry->nSendID)) return 0;
    DRIVE_LOG("Delete_SendBox success !");
    return Delete_SendBox_Items(*pEntry);
}

int GTDMessage::DeleteAll_SendBox(uint8_t nHook, uint32_t nCycle) {
    std::vector<Cecord_SendBox> entries;
    m_pSendBox->Select_Record(1, [&](uint8_t, uint8_t* p, uint32_t) {
        Cecord_SendBox e;
        std::memcpy(&e, p, sizeof e);
        if (Take_SendBox(e, nHook, nCycle)) entries.push_back(e);
        return 0;
    });
    for (const auto& e : entries) Delete_Msg(&e);
    return 0;
}
