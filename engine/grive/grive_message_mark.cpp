// Circle marks and tide marks: merging the server's with the store's own, keeping them in
// step with saved circle items, and the paging and clean-up queries over them.
#include <cinttypes>
#include <cstring>

#include "engine/bridge/TDEngineNames.h"
#include "engine/grive/grive_message.h"
#include "engine/grive/grive_user.h"
#include "share/drive/drive_clock.h"
#include "share/drive/drive_store_log.h"
#include "share/drive/drive_tlv.h"

namespace {

constexpr uint32_t kMark_Size = sizeof(Cecord_Cycle_Mark);
constexpr uint32_t kTide_Size = sizeof(Cecord_Tide);
constexpr uint32_t kMarkAction_Size = sizeof(Record_AessageEx);
// The note-word flag by which a friend hides his circle from the user.
constexpr uint32_t kFriend_Hides_Circle = 1u << 7;

// The confirmation message of the hook circle.
bool Hook_Confirm(const Record_Cessage& m) {
    return m.Class() == 19 && m.Type() == 32 && m.Barb();
}

void Set_Bit(uint32_t& w, int bit, bool on) {
    w = on ? (w | (1u << bit)) : (w & ~(1u << bit));
}

void Post_Delete(GTDMessage& s, uint64_t nCode, uint64_t nFrom, uint32_t nCycle, bool bTide,
                 uint8_t nContent) {
    CDriveTLV t;
    t.AddLargeInt(_Tag_Msg_Main, nCode);
    t.AddLargeInt(_Tag_From, nFrom);
    t.AddInt(_Tag_Msg_Delete, 1);
    t.AddInt(_Tag_Zone, nCycle);
    if (bTide)
        t.AddChar(_Tag_Type, nContent);
    else
        t.AddInt(_Tag_Mark, 1);
    s.Post_Cmd(_Cmd_Msg_Del_Msg, t);
}

// A mark for a circle main post.
Cecord_Cycle_Mark Mark_For_Post(const Record_Cessage& m, bool bDel) {
    Cecord_Cycle_Mark k{};
    k.nCode = m.nCode;
    k.nSecond = static_cast<uint32_t>(m.nCode);
    uint32_t f = static_cast<uint32_t>((m.nCode >> 32) & 0xFFFFF) << 12;
    f |= (m.Zone() & 7) << 2;
    Set_Bit(f, 5, m.Barb());
    Set_Bit(f, 10, m.nFlag & 1);
    Set_Bit(f, 6, (m.nFlag >> 22) & 1);
    if (bDel && ((m.nFlag >> 29) & 1)) f |= 2u << 8;
    Set_Bit(f, 1, !Hook_Confirm(m));
    k.nFlag = f;
    k.nRecvTime = k.nUpdateTime = Gable_Code_Us(m.nCode);
    k.nFrom = m.nFrom;
    return k;
}

Cecord_Tide Tide_For_Post(const Record_Cessage& m, bool bDel) {
    Cecord_Tide t{};
    t.nCode = t.nContent = m.nCode;
    t.nCodeCopy = m.nCode;
    uint32_t f = 2;
    if (bDel && ((m.nFlag >> 29) & 1)) f |= 2u << 2;
    t.nFlag = f;
    t.nRecvTime = t.nUpdateTime = Gable_Code_Us(m.nCode);
    uint32_t nUsec = static_cast<uint32_t>((m.nCode >> 32) & 0xFFFFF);
    t.nTimeWord = 2 | (nUsec << 12);
    t.nSecond = static_cast<uint32_t>(m.nCode);
    t.nFrom = m.nFrom;
    t.nOwnSecond = t.nSecond;
    t.nOwnUsec4 = nUsec * 4;
    return t;
}

}  // namespace

int GTDMessage::Deal_Mark(Cecord_Cycle_Mark* pMark, int nLen, int bNotify, int bServer) {
    if (!pMark || nLen < 1 || pMark->nCode == 0) return 0;
    if (static_cast<uint32_t>(nLen) < kMark_Size) {
        DRIVE_LOG("错误：mark长度不足，nLen=%d", nLen);
        return 0;
    }
    Gable_Cycle_Mark* t = Load_Mark_Table(pMark->Cycle(), pMark->Barb(), pMark->nFrom);
    if (!t) return 1;
    uint32_t nInCycle = pMark->Cycle();
    Cecord_Cycle_Mark stored{};
    stored.nCode = pMark->nCode;
    if (t->Get_Mark(&stored)) {
        DRIVE_LOG("找到了pMark->nCode:%" PRIu64, pMark->nCode);
        if (pMark->Del() == 1) {
            DRIVE_LOG("mark 是删除的，先删除mark，再删除msg");
            t->Delete_Mark(&pMark->nCode);
            Post_Delete(*this, pMark->nCode, pMark->nFrom, nInCycle, false, 0);
        } else {
            if (stored.Cycle() == kCycle_Friends && nInCycle == kCycle_Rank)
                pMark->Set_Cycle(kCycle_Friends);
            if (bServer) {
                if (pMark->nOrderTime <= stored.nOrderTime) {
                    DRIVE_LOG("错误：过滤掉了比本地时间还旧的mark nCycle=%d msgCode:%" PRIu64
                              ",新time：%" PRIu64 ",旧time：%" PRIu64 ",新from:%" PRIu64
                              ",旧from:%" PRIu64,
                              static_cast<int>(nInCycle), pMark->nCode, pMark->nOrderTime,
                              stored.nOrderTime, pMark->nFrom, stored.nFrom);
                    pMark->Set_Cycle(nInCycle);
                    return 0;
                }
                if (!pMark->Note()) Set_Bit(pMark->nFlag, 1, stored.Note());
                if (pMark->nRecvTime == 0) pMark->nRecvTime = stored.nRecvTime;
                Set_Bit(pMark->nFlag, 7, (stored.nFlag >> 7) & 1);
            } else {
                pMark->nOrderTime = stored.nOrderTime;
                if (pMark->Del() == 0) pMark->nFlag |= stored.nFlag & (3u << 8);
                pMark->nFlag |= stored.nFlag & ((1u << 7) | (1u << 6));
                DRIVE_LOG("发送更新mark");
            }
            t->Update_Mark(pMark, kMark_Size);
        }
    } else {
        if (pMark->Del() == 1) {
            DRIVE_LOG(" code:%" PRIu64 " 过滤掉 pMark->nDel＝＝＝》》》》", pMark->nCode);
            return 0;
        }
        DRIVE_LOG("没找到nCode:%" PRIu64 ",直接插入", pMark->nCode);
        t->Insert_Mark(pMark, kMark_Size);
    }
    if (bNotify) {
        pMark->Set_Cycle(nInCycle);
        DRIVE_LOG("获取到markCode:%" PRId64 "，开始更新抛mark,recvTime=%" PRId64
                  ",updateTime:%" PRId64,
                  static_cast<int64_t>(pMark->nCode), static_cast<int64_t>(pMark->nRecvTime),
                  static_cast<int64_t>(pMark->nUpdateTime));
        Msg_Notify(kNotify_Mark, pMark, kMark_Size, 0);
    }
    return 1;
}

int GTDMessage::Deal_Tide(Cecord_Tide* pTide, int bNotify, int bServer) {
    if (!pTide || pTide->nCode == 0 || !m_pTide) return 0;
    Cecord_Tide stored{};
    stored.nCode = pTide->nCode;
    if (m_pTide->Get_Tide_Mark(&stored)) {
        if (pTide->Del() == 1) {
            DRIVE_LOG("pTide->nDel=1 收到删除的潮,先删除tide ，再删除内容");
            m_pTide->Delete_Tide_Mark(&pTide->nCode);
            if (pTide->Has_Content()) {
                Post_Delete(*this, pTide->nContent, pTide->nFrom, kCycle_Show, true, 1);
            } else if (GTDUser* u = User_Store()) {
                u->Delete_Wave(pTide->nCode);
            }
        } else {
            if (bServer) {
                if (pTide->Time_Us() <= stored.Time_Us()) {
                    DRIVE_LOG("娱乐圈过滤掉了比本地时间还旧的潮");
                    return 0;
                }
                if (!pTide->Note()) Set_Bit(pTide->nFlag, 1, stored.Note());
            } else {
                pTide->nSecond = stored.nSecond;
                pTide->nTimeWord = (stored.nTimeWord & ~0xFFFu) | (pTide->nTimeWord & 0xFFFu);
                if (pTide->Del() == 0) pTide->nFlag |= stored.nFlag & (3u << 2);
            }
            pTide->nRecvTime = stored.nRecvTime;
            if (!((pTide->nTimeWord >> 2) & 1)) pTide->nTimeWord |= stored.nTimeWord & 4u;
            m_pTide->Set_Current(pTide);
        }
    } else {
        if (pTide->Del() == 1) {
            DRIVE_LOG("pTide->nDel=1 直接过滤掉 ");
            return 0;
        }
        m_pTide->Insert_Tide_Mark(pTide);
    }
    if (bNotify) {
        DRIVE_LOG("获取到娱乐圈潮code＝%" PRId64 "，recvTime=%" PRId64 ", updateTime=%" PRId64,
                  static_cast<int64_t>(pTide->nCode), static_cast<int64_t>(pTide->nRecvTime),
                  static_cast<int64_t>(pTide->nUpdateTime));
        Msg_Notify(kNotify_Tide, pTide, kTide_Size, 0);
    }
    return 1;
}

void GTDMessage::Deal_Msg_Mark(const uint8_t* pRecord, uint32_t nLen, int bAction) {
    if (!pRecord) return;
    if (bAction) {
        if (nLen < kMarkAction_Size) return;
        Record_AessageEx a;
        std::memcpy(&a, pRecord, sizeof a);
        if (a.nStatus != kMsg_Status_Sent) return;
        if (a.Cycle() != kCycle_Show) {
            Gable_Cycle_Mark* t = Load_Mark_Table(a.Cycle(), a.Barb(), a.nFrom);
            Cecord_Cycle_Mark m{};
            m.nCode = a.nCode;
            if (!t || !t->Get_Mark(&m)) return;
            m.nFlag |= 2;
            Deal_Mark(&m, kMark_Size, 1, 0);
        } else {
            Cecord_Tide td{};
            td.nCode = a.nCode;
            if (!m_pTide->Get_Tide_Mark(&td)) return;
            td.nFlag |= 2;
            Deal_Tide(&td, 1, 0);
        }
        return;
    }
    if (nLen < kCessage_Head) return;
    Record_Cessage m;
    std::memcpy(&m, pRecord, sizeof m);
    uint32_t nStatus = Gable_Cessage_Status(pRecord, nLen);
    bool bMain = m.Rank() == 1;
    if (nStatus == kMsg_Status_Sent || nStatus == kMsg_Status_Server) {
        if (m.Zone() != kCycle_Show) {
            if (!bMain) {
                Gable_Cycle_Mark* t = Load_Mark_Table(m.Zone(), m.Barb(), m.nFrom);
                Cecord_Cycle_Mark k{};
                k.nCode = m.nLinker;
                if (!t || !t->Get_Mark(&k)) return;
                Set_Bit(k.nFlag, 1, !Hook_Confirm(m));
                Deal_Mark(&k, kMark_Size, 1, 0);
            } else {
                if (Gable_Cycle_Mark* t = Load_Mark_Table(m.Zone(), m.Barb(), m.nFrom)) {
                    uint64_t nLocal = Gable_Local_Code(m.nSendID);
                    if (m.nSendID && nLocal != m.nCode) t->Delete_Mark(&nLocal);
                }
                Cecord_Cycle_Mark k = Mark_For_Post(m, true);
                Deal_Mark(&k, kMark_Size, 1, 0);
            }
        } else {
            if (!bMain) {
                Cecord_Tide td{};
                td.nCode = m.nLinker;
                if (!m_pTide->Get_Tide_Mark(&td)) return;
                td.nFlag |= 2;
                Deal_Tide(&td, 1, 0);
            } else {
                uint64_t nLocal = Gable_Local_Code(m.nSendID);
                if (m.nSendID && nLocal != m.nCode) m_pTide->Delete_Tide_Mark(&nLocal);
                Cecord_Tide td = Tide_For_Post(m, true);
                Deal_Tide(&td, 1, 0);
            }
        }
        return;
    }
    if (bMain && nStatus == kMsg_Status_Sending) {
        if (m.Zone() != kCycle_Show) {
            Cecord_Cycle_Mark k = Mark_For_Post(m, false);
            Deal_Mark(&k, kMark_Size, 1, 0);
        } else {
            Cecord_Tide td = Tide_For_Post(m, false);
            Deal_Tide(&td, 1, 0);
        }
    }
}

int GTDMessage::Delete_Mark(const Cecord_Cycle_Mark* pMark) {
    if (!pMark) return 0;
    if (Gable_Cycle_Mark* t = Load_Mark_Table(pMark->Cycle(), pMark->Barb(), pMark->nFrom))
        t->Delete_Mark(&pMark->nCode);
    return 0;
}

int GTDMessage::Delete_Tide_Mark(const Cecord_Tide* pTide) {
    if (!pTide) return 0;
    m_pTide->Delete_Tide_Mark(&pTide->nCode);
    return 1;
}

uint32_t GTDMessage::Select_Mark(CDriveTLV* pAnswer, uint32_t nCycle, uint8_t nHook, uint64_t nFrom,
                                 uint64_t nTime, int bNew, int nCount, int nMedia) {
    Gable_Cycle_Mark* t = Load_Mark_Table(nCycle, nHook, nFrom);
    if (!t || !pAnswer) return 0;
    DRIVE_LOG("数据库记录：%d", static_cast<int>(t->Get_Count()));
    GTDUser* u = User_Store();
    bool bHidden = false;
    if (!nHook && nFrom && (nCycle == kCycle_Room || nCycle == kCycle_Rank) && u) {
        const Cecord_Friend* f = u->Get_Friend(nFrom);
        bHidden = f && (f->nNote & kFriend_Hides_Circle);
    }
    uint32_t n = 0;
    t->Set_Reverse(bNew ? 0 : 1);
    for (uint8_t* r = t->Seek_Sort(static_cast<uint32_t>(nTime / 1000000)); r; r = t->Seek_Next()) {
        t->Read_Extend();
        Cecord_Cycle_Mark& k = t->Cur();
        if (k.Del()) {
            DRIVE_LOG("过滤：pMark->nDel 的 code:%" PRIu64, k.nCode);
            continue;
        }
        if ((nHook == 0 && k.Barb()) || (nHook == 1 && k.Barb() != 1)) {
            DRIVE_LOG("过滤掉nBarb不一样,pMark->nBarb:%d ,nBarb:%d", static_cast<int>(k.Barb()),
                      static_cast<int>(nHook));
            continue;
        }
        if (!nHook) {
            if (nCycle == kCycle_Rank) {
                if (k.Cycle() >= 1 && k.Cycle() <= 6) {
                    DRIVE_LOG("本地不是个榜");
                    continue;
                }
            } else if (k.Cycle() != nCycle) {
                DRIVE_LOG("过滤nCycleType 不是 %d 的mark", static_cast<int>(nCycle));
                continue;
            }
            if (nFrom) {
                if (nCycle == kCycle_Work || nCycle == kCycle_Home) {
                    if (k.nFrom != nFrom) {
                        DRIVE_LOG("工作圈，居住圈 过滤nFrom 不是nFrom=%" PRId64 "的mark",
                                  static_cast<int64_t>(nFrom));
                        continue;
                    }
                } else if (nCycle == kCycle_Room || nCycle == kCycle_Rank) {
                    if (k.nFrom != nFrom) {
                        DRIVE_LOG("个榜,群榜 过滤nFrom 不是nFrom=%" PRId64 "的mark",
                                  static_cast<int64_t>(nFrom));
                        continue;
                    }
                    if (nMedia == 1 && !k.Media()) {
                        DRIVE_LOG("直接过滤 ：nMedia == 1 && !pMark->nMedia");
                        continue;
                    }
                    if (bHidden) {
                        DRIVE_LOG("直接过滤：排除 好友禁止看他的朋圈 ");
                        continue;
                    }
                } else {
                    DRIVE_LOG("错误！nDestCode=%d", static_cast<int>(nFrom));
                    continue;
                }
            }
        }
        uint64_t nMsgTime = Gable_Code_Us(k.nCode);
        uint64_t nMarkTime = k.Time_Us();
        uint64_t nAt = (nMarkTime > nMsgTime || ((k.nFlag >> 6) & 1)) ? nMarkTime : nMsgTime;
        if (bNew == 1 && nAt <= nTime) {
            DRIVE_LOG("过滤bNew = 1 但是时间比nTime还小的消息");
            continue;
        }
        if (bNew == 0 && nAt >= nTime) {
            DRIVE_LOG("过滤bNew = 0 但是时间比nTime还大的消息");
            continue;
        }
        if (k.nUpdateTime == kMark_No_Message) DRIVE_LOG("只有mark 哑消息");
        k.nShown = Drive_Now_Sec();
        t->Save(1, 0);
        if (pAnswer->AddTLV(_Tag_Data, &k, kMark_Size)) ++n;
        if (static_cast<int>(n) >= nCount) {
            DRIVE_LOG("到达指定条数，退出循环");
            break;
        }
        DRIVE_LOG("加载%d条记录", static_cast<int>(n));
    }
    return n;
}

uint32_t GTDMessage::Select_Mark_For_Clear(CDriveTLV* pAnswer, uint32_t nKeep, uint32_t nCycle,
                                           uint8_t nHook, uint64_t nFrom, uint64_t nTime) {
    Gable_Cycle_Mark* t = Load_Mark_Table(nCycle, nHook, nFrom);
    if (!t || !pAnswer) return 0;
    uint32_t nLeft = t->Get_Count();
    if (nLeft <= nKeep) return 0;
    uint32_t n = 0;
    t->Set_Reverse(0);
    for (uint8_t* r = t->Seek_Sort(0); r && nLeft > nKeep; r = t->Seek_Next()) {
        t->Read_Extend();
        const Cecord_Cycle_Mark& k = t->Cur();
        if ((nHook == 0 && k.Barb()) || (nHook == 1 && k.Barb() != 1)) continue;
        if (!nHook) {
            if (nCycle == kCycle_Rank) {
                if (k.Cycle() >= 1 && k.Cycle() <= 6) {
                    DRIVE_LOG("本地不是个榜，但是取到的是朋友圈");
                    continue;
                }
            } else if (k.Cycle() != nCycle) {
                continue;
            }
            if (nFrom && (nCycle == kCycle_Room || nCycle == kCycle_Rank) && k.nFrom != nFrom) {
                DRIVE_LOG("过滤nFrom 不是nFrom=%" PRId64 "的mark", static_cast<int64_t>(nFrom));
                continue;
            }
        }
        if (k.nShown > nTime || k.nRecvTime != k.nUpdateTime || k.nUpdateTime == kMark_No_Message)
            continue;
        if (pAnswer->AddTLV(_Tag_Data, &k, kMark_Size)) {
            ++n;
            --nLeft;
            DRIVE_LOG("塞选了%d条记录用来删除", static_cast<int>(n));
        }
    }
    return n;
}

uint32_t GTDMessage::Select_DeleteMark_Friend(CDriveTLV* pAnswer, uint32_t nCycle, uint8_t nHook,
                                              uint64_t nFrom) {
    Gable_Cycle_Mark* t = Load_Mark_Table(nCycle, nHook, nFrom);
    if (!t || !pAnswer) return 0;
    DRIVE_LOG("数据库记录：%d", static_cast<int>(t->Get_Count()));
    uint32_t n = 0;
    t->Select_Cycle_Mark(1, [&](uint8_t, uint8_t* p, uint32_t len) {
        Cecord_Cycle_Mark k;
        std::memcpy(&k, p, sizeof k);
        if (k.Barb() != (nHook != 0)) return 0;
        if (k.nFrom != nFrom) {
            DRIVE_LOG("过滤nFrom 不是nFrom=%" PRId64 "的mark", static_cast<int64_t>(nFrom));
            return 0;
        }
        if (pAnswer->AddTLV(_Tag_Data, p, len)) ++n;
        return 0;
    });
    return n;
}

int GTDMessage::Update_Mark_DelStatus(uint32_t nCycle, uint8_t nState, uint64_t nFrom) {
    Gable_Cycle_Mark* t = Load_Mark_Table(nCycle, 0, 0);
    if (!t) return 0;
    for (uint8_t* r = t->Seek_First(0); r; r = t->Seek_Next()) {
        t->Read_Extend();
        Cecord_Cycle_Mark& k = t->Cur();
        if (k.nFrom != nFrom) continue;
        k.nFlag = (k.nFlag & ~(3u << 8)) | (static_cast<uint32_t>(nState & 3) << 8);
        t->Save(1, 0);
    }
    return 1;
}

uint32_t GTDMessage::Select_Tide(CDriveTLV* pAnswer, uint8_t, uint64_t, uint64_t nTime, int bNew,
                                 int nCount) {
    if (!pAnswer) return 0;
    DRIVE_LOG("数据库记录：%d", static_cast<int>(m_pTide->Get_Count()));
    uint32_t n = 0;
    m_pTide->Select_Tide_Mark(1, [&](Cecord_Tide* td) {
        if (td->Del()) return 0;
        uint64_t nAt = Gable_Code_Us(td->nCodeCopy);
        if (bNew == 1 && nAt <= nTime) {
            DRIVE_LOG("过滤娱乐圈bNew = 1 但是时间比nTime还小的潮");
            return 0;
        }
        if (bNew == 0 && nAt >= nTime) {
            DRIVE_LOG("过滤娱乐圈bNew = 0 但是时间比nTime还大的潮");
            return 0;
        }
        DRIVE_LOG("bNew = %d msgTime=%" PRId64 " nTime=%" PRId64, bNew, static_cast<int64_t>(nAt),
                  static_cast<int64_t>(nTime));
        DRIVE_LOG("mark Recvtime:%" PRId64, static_cast<int64_t>(td->nRecvTime));
        if (pAnswer->AddTLV(_Tag_Data, td, kTide_Size)) ++n;
        if (static_cast<int>(n) >= nCount) {
            DRIVE_LOG("到达指定条数，退出循环");
            return 1;
        }
        return 0;
    });
    return n;
}

uint32_t GTDMessage::Select_Tide_For_Clear(CDriveTLV* pAnswer, uint32_t nKeep, uint32_t, uint8_t,
                                           uint64_t, uint64_t nTime) {
    if (!pAnswer) return 0;
    uint32_t nLeft = m_pTide->Get_Count();
    if (nLeft <= nKeep) return 0;
    uint32_t n = 0;
    m_pTide->Select_Tide_Mark(0, [&](Cecord_Tide* td) {
        if (nLeft <= nKeep) return 1;
        if (!td->Has_Content()) return 0;
        uint64_t nAt = static_cast<uint32_t>(td->nContent);
        DRIVE_LOG("msgTime=%" PRId64 " nTime=%" PRId64, static_cast<int64_t>(nAt),
                  static_cast<int64_t>(nTime));
        if (nAt > nTime) return 1;
        if (pAnswer->AddTLV(_Tag_Data, td, kTide_Size)) {
            ++n;
            --nLeft;
            DRIVE_LOG("加载%d条记录", static_cast<int>(n));
        }
        return 0;
    });
    return n;
}
