// Events for the client, acknowledgement items, red-dot settings, the other-terminal
// login flag, the daily clean-up gate and the message tasks.
#include <cinttypes>
#include <cstring>
#include <ctime>
#include <map>
#include <mutex>

#include "engine/bridge/TDEngineNames.h"
#include "engine/grive/grive_message.h"
#include "engine/grive/grive_user.h"
#include "engine/main/engine_code.h"
#include "share/drive/drive_clock.h"
#include "share/drive/drive_store_log.h"
#include "share/drive/drive_tlv.h"

namespace {

constexpr uint32_t kAck_Item = 16;

// The process-wide last clean-up date of each code.
std::mutex g_dayLock;
std::map<uint64_t, uint32_t>& Day_Map() {
    static std::map<uint64_t, uint32_t> m;
    return m;
}

}  // namespace

int GTDMessage::Msg_Notify(uint32_t nKind, const void* pData, uint32_t nLen, uint32_t nFlag) {
    bool bData = pData && nLen;
    if (m_pHost->Is_Active()) {
        CDriveTLV t;
        if (bData) {
            t.AddTLV(_Tag_Data, pData, nLen);
            if (nFlag) t.AddChar(_Tag_Mark, static_cast<uint8_t>(nFlag));
        }
        m_pHost->Notify(nKind, &t);
        return 1;
    }
    uint32_t& nMark = m_pHost->Relate_Mark();
    if (!m_pHost->Relate_Notify()) {
        DRIVE_LOG("错误：关联账号设置消息不提醒");
        return 0;
    }
    if (bData && nMark) {
        DRIVE_LOG(
            "错误：关联账号的新消息标记不为0，且pData不为空，即已提醒过UI（pData为空，表示是获取列"
            "表操作）");
        return 0;
    }
    if (!bData && !nMark) {
        DRIVE_LOG("错误：获取列表操作，且没有新消息标");
        return 0;
    }
    if (nKind != kNotify_Dialog) {
        DRIVE_LOG("非活跃账号过滤抛消息");
        return 0;
    }
    if (bData) {
        DRIVE_LOG("关联账号调试：开始更新新消息标志");
        nMark = 1;
        if (GTDUser* u = User_Store()) {
            uint64_t v = nMark;
            u->Set_Setting(kSetting_Relate_Mark, 0, &v, 8);
        }
        DRIVE_LOG("关联账号调试：结束更新新消息标志");
    }
    DRIVE_LOG("关联账号调试：开始组装返回数据");
    CDriveTLV t;
    t.AddLargeInt(_Tag_User, m_nUser);
    t.AddInt(_Tag_Class, 255);
    t.AddInt(_Tag_Relate_Mark, nMark);
    DRIVE_LOG("关联账号调试：结束组装返回数据");
    DRIVE_LOG("关联账号调试：class %d", 255);
    m_pHost->Notify(kNotify_Dialog, &t);
    return 1;
}

void GTDMessage::Notify_Setting(uint32_t nKey, uint64_t nValue) {
    CDriveTLV t;
    t.AddInt(_Tag_Eg_Key, nKey);
    t.AddLargeInt(_Tag_Eg_Value, nValue);
    m_pHost->Notify(kNotify_Setting, &t);
}

int GTDMessage::Store_Ack_Setting(uint32_t nKey, uint64_t nValue, const uint64_t* pTime) {
    GTDUser* u = User_Store();
    if (!u) return 0;
    Cecord_Setting s{};
    bool bFound = u->m_pSetting->Select_Setting(nKey, [&](const Cecord_Setting* r) {
        s = *r;
        return 1;
    }) != 0;
    if (bFound && pTime) {
        uint64_t nStored;
        std::memcpy(&nStored, s.aValue + 8, 8);
        if (nStored >= *pTime) {
            DRIVE_LOG("此Ack不是最新ack, ack time: %" PRId64 ", dialog time: %" PRId64,
                      static_cast<int64_t>(*pTime), static_cast<int64_t>(nStored));
            return 0;
        }
    }
    if (!bFound) {
        s = Cecord_Setting{};
        s.nKey = nKey;
        s.nFlag = (pTime ? 1u : 0u) << 1;
    }
    std::memcpy(s.aValue, &nValue, 8);
    if (pTime) std::memcpy(s.aValue + 8, pTime, 8);
    u->m_pSetting->Insert_Setting(&s);
    Notify_Setting(nKey, nValue);
    return 1;
}

int GTDMessage::Set_Ack_Setting(uint32_t nKey, uint64_t nValue, uint64_t nTime) {
    return Store_Ack_Setting(nKey, nValue, &nTime);
}

int GTDMessage::Set_Ack_Flag(uint32_t nKey, uint64_t nValue) {
    Store_Ack_Setting(nKey, nValue, nullptr);
    return 1;
}

int GTDMessage::Dialog_Ack(uint64_t nCode, const uint8_t* pItem, bool bQuiet, bool bNotify) {
    bool bHad = m_pDialog->Get_Dialog(nCode) != nullptr;
    uint64_t nStart = 0;
    if (bHad && !m_pDialog->Body_Buffer().empty()) {
        CDriveTLV b;
        b.SetData(m_pDialog->Body_Buffer().data(),
                  static_cast<uint32_t>(m_pDialog->Body_Buffer().size()));
        nStart = b.SeekLargeInt(_Tag_Time);
    }
    if (!m_pDialog->Update_With_Ack(pItem)) return 0;
    if (!bQuiet && bNotify) {
        const uint8_t* d = m_pDialog->Get_Dialog(nCode);
        Cecord_Dialog h{};
        if (d) std::memcpy(&h, d, sizeof h);
        if (d && h.State() == kDialog_Shown)
            Msg_Notify(kNotify_Dialog_Ack, d, m_pDialog->Dialog_Size(), 0);
    }
    if (!bHad) {
        uint64_t w;
        std::memcpy(&w, pItem + 8, 8);
        nStart = (w & 0xFFFFFFFFFFFFull) * 1000;
    }
    DRIVE_LOG("收到ack后 启动拉取鱼酬消息任务........");
    CDriveTLV t;
    t.AddLargeInt(_Tag_User, nCode);
    t.AddLargeInt(_Tag_Begin, nStart);
    t.AddLargeInt(_Tag_End, ~0ull);
    Post_Cmd(_Cmd_Msg_Get_Task, t);
    return 1;
}

bool GTDMessage::Mark_Table_Empty(uint32_t nCircle, bool bHook) {
    if (nCircle == kCycle_Show && !bHook) return m_pTide->Get_Count() == 0;
    Gable_Cycle_Mark* t = Load_Mark_Table(nCircle, bHook ? 1 : 0, 0);
    return t && t->Get_Count() == 0;
}

int GTDMessage::Deal_Ack_Logic(const uint8_t* pItem, uint32_t nLen) {
    if (!pItem) {
        DRIVE_LOG("错误：Deal_Ack_Logic  pItem 空的！！！！");
        return 0;
    }
    if (nLen < kAck_Item) {
        DRIVE_LOG("错误：Deal_Ack_Logic ack长度不足，nLen=%u", nLen);
        return 0;
    }
    uint8_t item[kAck_Item];
    std::memcpy(item, pItem, kAck_Item);
    uint64_t nCode, w;
    std::memcpy(&nCode, item, 8);
    std::memcpy(&w, item + 8, 8);
    if (nCode == m_nUser && ((w >> 62) & 1)) {
        w &= ~(1ull << 62);
        std::memcpy(item + 8, &w, 8);
    }
    bool bQuiet = (w >> 62) & 1;
    uint32_t nType = CTDCode(nCode).GetType(), nNumber = CTDCode(nCode).GetNumber();
    uint32_t nSub = static_cast<uint32_t>(w >> 53) & 0xFF;
    if (nType == 31) {
        if (nNumber == 24 && nSub == 1) {
            Msg_Notify(kNotify_System_Ack, item, kAck_Item, 0);
            return 1;
        }
        if (nNumber == 16 && nSub == 3) return Set_Ack_Flag(kSetting_Flag_8242, 1);
        if (nNumber == 1 && nSub == 6) return Set_Ack_Flag(kSetting_Flag_8243, 1);
        if (nNumber == 4 && nSub == 7) return 1;
    }
    bool bChanged = false;
    if ((w >> 48) & 1) bChanged = Dialog_Ack(nCode, item, bQuiet, true) != 0;

    bool bNumberChange = false, bHook = false;
    uint32_t nCircle = 0;
    if ((w >> 49) & 1) {
        uint64_t nTime = w & 0xFFFFFFFFFFFFull;
        if (nType == 5) {
            nCircle = kCycle_Room;
            // A quiet item writes no red dot but still pulls.
            bNumberChange = bQuiet || Set_Ack_Setting(kSetting_Room_Mark, 1, nTime);
        } else if (nType == 31) {
            DRIVE_LOG("nNumberType=%d", static_cast<int>(nNumber));
            uint32_t nKey = 0;
            switch (nNumber) {
                case 15:
                    nKey = kSetting_Friends_Mark;
                    nCircle = kCycle_Friends;
                    break;
                case 17:
                    nKey = kSetting_Show_Tide;
                    nCircle = kCycle_Show;
                    break;
                case 18:
                    nKey = kSetting_Work_Mark;
                    nCircle = kCycle_Work;
                    break;
                case 30:
                    nKey = kSetting_Home_Mark;
                    nCircle = kCycle_Home;
                    break;
                case 19: {
                    bHook = true;
                    if (!bQuiet && nSub != 2) Set_Ack_Setting(kSetting_Hook_Mark, 1, nTime);
                    int nDlg = Dialog_Ack(nCode, item, bQuiet, nSub != 2);
                    bNumberChange = !(nSub == 2 && !nDlg);
                    break;
                }
                default:
                    DRIVE_LOG("nNumberType 未知的类型");
                    break;
            }
            if (nKey) {
                if (!bQuiet) Set_Ack_Setting(nKey, 1, nTime);
                bNumberChange = true;
            }
        }
    }
    if (!bChanged && !bNumberChange) {
        DRIVE_LOG(" 无变化的抛弃此ack ");
        return 0;
    }
    if (bNumberChange) {
        DRIVE_LOG("收到ack后 启动拉取mark任务........");
        CDriveTLV t;
        t.AddLargeInt(_Tag_From, nCode);
        if (bHook)
            t.AddChar(_Tag_Barb, 1);
        else
            t.AddInt(_Tag_Zone, nCircle);
        if (Mark_Table_Empty(nCircle, bHook)) t.AddInt(_Tag_Count, 10);
        Post_Cmd(_Cmd_Msg_Get_Rank_Mark, t);
    }
    return 1;
}

int GTDMessage::Set_Setting_Cmd(uint8_t nValue, uint32_t nTime) {
    GTDUser* u = User_Store();
    if (u) {
        uint64_t v = nValue;
        u->Set_Setting(kSetting_Other_Login, 0, &v, 8);
    }
    CDriveTLV t;
    t.AddChar(_Tag_Status, nValue);
    m_pHost->Notify(kNotify_Login_Flag, &t);
    if (!m_pDialog->Get_Or_Insert_Dialog(m_nUser)) return 1;
    uint64_t nCode = m_nUser;
    m_pDialog->Update_Dialog_Fun(&nCode, [&](uint8_t* d, uint32_t) {
        Cecord_Dialog h;
        std::memcpy(&h, d, sizeof h);
        h.nTop = nValue ? Drive_Now_Sec() : 0;
        if (h.nAckTime == 0) h.nAckTime = uint64_t{nTime} * 1000000;
        std::memcpy(d, &h, sizeof h);
    });
    if (const uint8_t* d = m_pDialog->Get_Dialog(m_nUser))
        Msg_Notify(kNotify_Dialog, d, m_pDialog->Dialog_Size(), 0);
    return 1;
}

void GTDMessage::Post_Setting_Cmd() {
    GTDUser* u = User_Store();
    uint64_t v = u ? u->Select_Setting(kSetting_Other_Login) : 0;
    CDriveTLV t;
    t.AddChar(_Tag_Status, static_cast<uint8_t>(v));
    m_pHost->Notify(kNotify_Login_Flag, &t);
}

int GTDMessage::Check_Day_Change(uint64_t nCode, GTDUser* pUser) {
    time_t now = static_cast<time_t>(Drive_Now_Sec());
    struct tm tmNow;
    gmtime_r(&now, &tmNow);
    uint32_t nToday =
        static_cast<uint32_t>(tmNow.tm_year * 10000 + tmNow.tm_mon * 100 + tmNow.tm_mday);
    std::lock_guard<std::mutex> g(g_dayLock);
    auto& m = Day_Map();
    auto it = m.find(nCode);
    uint32_t nLast = 0;
    if (it != m.end()) {
        nLast = it->second;
    } else if (pUser) {
        nLast = static_cast<uint32_t>(pUser->Select_Setting(kSetting_Clean_Day));
    }
    if (nLast == nToday) {
        if (it == m.end() && m.empty()) m[nCode] = nLast;
        return 0;
    }
    m[nCode] = nToday;
    if (pUser) {
        uint64_t v = nToday;
        pUser->Set_Setting(kSetting_Clean_Day, 0, &v, 8);
    }
    return 1;
}

void GTDMessage::Insert_MsgTask(uint64_t nCode, uint64_t nValueA, uint64_t nValueB) {
    m_bTaskChanged = 1;
    Cecord_Msg_Task t{};
    t.nCode = nCode;
    t.nValueA = nValueA;
    t.nValueB = nValueB;
    m_pMsgTask->Insert_MsgTask(&t, sizeof t);
}

uint32_t GTDMessage::Select_Msg_Task(CDriveTLV* pAnswer) {
    if (!m_bTaskChanged) return 0;
    m_bTaskChanged = 0;
    uint32_t n = 0;
    m_pMsgTask->Select_Msg_Task([&](uint8_t, uint8_t* p, uint32_t len) {
        Cecord_Msg_Task t;
        std::memcpy(&t, p, sizeof t);
        if (!(t.nFlag & 2) && pAnswer && pAnswer->AddTLV(_Tag_Data, p, len)) ++n;
        return 0;
    });
    return n;
}

int GTDMessage::Delete_MsgTask(uint64_t nCode) {
    return m_pMsgTask->Delete_MsgTask(nCode);
}

int GTDMessage::Failed_Msg_Task(uint64_t nCode) {
    m_bTaskChanged = 1;
    return m_pMsgTask->Failed_Msg_Task(nCode, [](uint8_t, uint8_t* p, uint32_t) {
        Cecord_Msg_Task t;
        std::memcpy(&t, p, sizeof t);
        t.nFlag &= ~2u;
        std::memcpy(p, &t, sizeof t);
        return 0;
    });
}
