// Pulling: what an acknowledgement announces (or the client asks for) is fetched one
// conversation at a time, stored, and handed to the client as channel events.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "engine/cate/msg/msg_bytes.h"
#include "engine/cate/msg/msg_main.h"
#include "engine/cate/msg/msg_tags.h"
#include "engine/gable/gable_message.h"
#include "engine/grive/grive_message.h"
#include "engine/grive/grive_msgproc_util.h"
#include "engine/grive/grive_public.h"
#include "engine/grive/grive_shared.h"
#include "engine/grive/grive_user.h"
#include "engine/main/engine_cate.h"
#include "engine/main/engine_code.h"
#include "engine/main/engine_looper.h"
#include "engine/main/engine_main.h"
#include "engine/main/engine_packet.h"
#include "engine/main/engine_task.h"
#include "share/drive/drive_log.h"
#include "share/drive/drive_mem.h"

namespace {

constexpr uint64_t kNoEnd = ~0ull;
constexpr uint32_t kRetryMs = 60000;
constexpr uint32_t kSetting_Service = 0x2047;
constexpr uint32_t kSetting_Issuer = 0x2050;
// The store's table kind of circle posts.
constexpr uint32_t kPullPostTable = 1;
// The fields of a pulled action that are read.
constexpr uint32_t kPulledAction = 40;

// Stores one received record (header and extension); the stored form is appended to `list`.
bool Store_Received(GTDMessage* store, const std::vector<uint8_t>& rec, CDriveTLV& list) {
    uint32_t len = static_cast<uint32_t>(rec.size());
    auto* buf = static_cast<uint8_t*>(Drive_Malloc(len));
    if (!buf) return false;
    std::memcpy(buf, rec.data(), len);
    bool ok = store->msgFromCsg(buf, len, 1, 0) != 0;
    if (ok) list.AddTLV(kTagMsg_Record, buf, len);
    Drive_Free(buf);
    return ok;
}

// The time of a code: seconds in bits 0-31, microseconds in bits 32-51.
uint64_t Code_Us(uint64_t code) {
    return (code & 0xFFFFFFFFu) * 1000000 + ((code >> 32) & 0xFFFFF);
}

// A one-post answer: the main post first, then its comments and the actions in time order.
void Sort_Cycle_Answer(std::vector<std::vector<uint8_t>>& msgs,
                       std::vector<std::vector<uint8_t>>& acts) {
    size_t from = 0;
    for (size_t i = 1; i < msgs.size(); ++i) {
        if (((Msg_Get64(msgs[i].data() + 8) >> 6) & 3) != 1) continue;
        std::rotate(msgs.begin(), msgs.begin() + static_cast<std::ptrdiff_t>(i),
                    msgs.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        from = 1;
        break;
    }
    std::stable_sort(msgs.begin() + static_cast<std::ptrdiff_t>(from), msgs.end(),
                     [](const auto& a, const auto& b) {
                         return Code_Us(Msg_Get64(a.data())) < Code_Us(Msg_Get64(b.data()));
                     });
    std::stable_sort(acts.begin(), acts.end(), [](const auto& a, const auto& b) {
        return Code_Us(Msg_Get64(a.data() + 16)) < Code_Us(Msg_Get64(b.data() + 16));
    });
}

const char* Pull_Error(uint8_t side) {
    switch (side) {
        case kSideOwner:
            return "错误：Ins_Msg_Get_Owner 接收错误,nstatus: 0x%x\n";
        case kSideGuest:
            return "错误：Ins_Msg_Get_Guest 接收错误,nstatus: 0x%x\n";
        case kSideRoom:
            return "错误：Ins_Msg_Get_Room  接收错误,nstatus: 0x%x\n";
        default:
            return "错误：Ins_Msg_Get_Code  接收错误,nstatus: 0x%x\n";
    }
}

}  // namespace

void CMsgMain::GetMsg(uint8_t side) {
    Msg_Pull_Context c;
    c.side = side;
    c.start = mAsk.SeekLargeInt(kTagMsg_Begin);
    c.end = mAsk.SeekLargeInt(kTagMsg_End);
    if (c.end == 0) c.end = kNoEnd;
    c.placeholder = mAsk.SeekLargeInt(kTagMsg_Code);
    c.retry = mAsk.SeekChar(kTagMsg_TaskRetry);
    if (side == kSideCode) {
        c.post = mAsk.SeekLargeInt(kTagMsg_Account);
        if (mAsk.SeekTLV(kTagMsg_Zone)) c.type = mAsk.SeekInt(kTagMsg_Zone);
        c.hook = mAsk.SeekChar(kTagMsg_Barb);
        c.hand = mAsk.SeekChar(kTagMsg_Hand);
    }
    mAsk.DeleteTag(kTagMsg_Begin);
    mAsk.DeleteTag(kTagMsg_End);
    uint8_t range[16];
    Msg_Put64(range, c.start);
    Msg_Put64(range + 8, c.end);
    mAsk.AddTLV(kTagMsg_Range, range, 16);
    TD_LOG("取消息的入参：start:%lld, end:%lld, sign:%d, msgcode:%lld, cyclemsgcode:%lld",
           static_cast<long long>(c.start), static_cast<long long>(c.end), side,
           static_cast<long long>(c.placeholder), static_cast<long long>(c.post));
    switch (side) {
        case kSideOwner:
            c.target = mAsk.SeekLargeInt(kTagMsg_Owner);
            break;
        case kSideGuest:
            c.target = mAsk.SeekLargeInt(_Tag_Code);
            break;
        case kSideRoom:
            c.target = mAsk.SeekLargeInt(kTagMsg_Room);
            break;
        case kSideCode: {
            c.target = mAsk.SeekLargeInt(kTagMsg_Relate);
            // The server sends the post itself only when it is not stored yet.
            std::vector<uint8_t> stored;
            GTDMessage* store = Store();
            bool have = store && store->Read_Cessage(kPullPostTable, c.target, c.post, 0, stored);
            mAsk.DeleteTag(kTagMsg_Flag);
            mAsk.AddInt(kTagMsg_Flag, have ? 2 : 3);
            TD_LOG("取圈子消息参数nCycleMsgCode ＝%llu,nCycleType:%d,nBarb:%d,nFrom:%llu",
                   static_cast<unsigned long long>(c.post), static_cast<int>(c.type),
                   static_cast<int>(c.hook), static_cast<unsigned long long>(c.target));
            break;
        }
        default:
            return;
    }
    CEngRspHandler answer = [this, c](uint32_t status, CEngRetPacket* ret, void*) {
        return Pull_Answer(status, ret, c);
    };
    switch (side) {
        case kSideOwner:
            Ins_Msg_Get_Owner(answer);
            break;
        case kSideGuest:
            Ins_Msg_Get_Guest(answer);
            break;
        case kSideRoom:
            Ins_Msg_Get_Room(answer);
            break;
        default:
            Ins_Msg_Get_Code(answer);
            break;
    }
}

CEngRspData CMsgMain::Pull_Answer(uint32_t status, CEngRetPacket* ret, const Msg_Pull_Context& c) {
    GTDMessage* store = Store();
    uint64_t own = Looper()->Code();
    if (!store) return mRsp;
    const uint8_t side = c.side;
    const uint64_t target = c.target;
    if (status == 0) {
        std::vector<std::vector<uint8_t>> msgs, acts;
        for (int ok = ret ? ret->SeekTLV(kTagMsg_Message) : 0; ok; ok = ret->NextTLV()) {
            uint32_t n = 0;
            const unsigned char* v = ret->GetData(&n);
            if (v && n >= kCessage_Head) msgs.emplace_back(v, v + n);
        }
        for (int ok = ret ? ret->SeekTLV(kTagMsg_Record) : 0; ok; ok = ret->NextTLV()) {
            uint32_t n = 0;
            const unsigned char* v = ret->GetData(&n);
            if (v && n >= kPulledAction) acts.emplace_back(v, v + n);
        }
        bool hadData = ret && (ret->SeekTLV(kTagMsg_Message) || ret->SeekTLV(kTagMsg_Record));
        uint32_t rn = 0;
        const unsigned char* span = ret ? ret->SeekData(kTagMsg_Time, &rn) : nullptr;
        if (rn != 16) span = nullptr;
        if (side == kSideCode && span) Update_Cycle_Mark(c, Msg_Get64(span + 8), hadData);
        if (!hadData) {
            TD_LOG("错误：getMsg _Tag_CessageDat & _Tag_Data 都是空的..........");
            return mRsp;
        }
        if (side == kSideCode) Sort_Cycle_Answer(msgs, acts);
        CDriveTLV list;
        uint32_t count = 0;
        for (const std::vector<uint8_t>& m : msgs) {
            std::vector<uint8_t> rec(m.begin(), m.begin() + kCessage_Head);
            if (Msg_Get64(rec.data() + 48) && Msg_Get64(rec.data() + 24) != own)
                Msg_Put64(rec.data() + 48, 0);
            if (Msg_Get64(rec.data() + 40) == own) Msg_Put64(rec.data() + 40, target);
            CDriveTLV ext(m.data() + kCessage_Head, static_cast<int>(m.size() - kCessage_Head));
            uint32_t received = kMsgReceived;
            Tlv_Replace(ext, kTagMsg_MsgStatus, &received, 4);
            std::vector<uint8_t> full;
            if (!Csg_Build(rec.data(), ext, full)) continue;
            if (Store_Received(store, full, list)) ++count;
        }
        TD_LOG("nGetWho=%d nCode = %llu,消息Record_Cessage收取成功 %u 条", side,
               static_cast<unsigned long long>(target), count);
        if (ret->SeekTLV(kTagMsg_Flag) && span) {
            TD_LOG("消息模块：还有未收的消息数据，开始插入鱼酬哑消息");
            uint64_t first = Msg_Get64(span);
            uint8_t head[kCessage_Head] = {};
            uint32_t sec = static_cast<uint32_t>(first / 1000000) - 1;
            std::memcpy(head, &sec, 4);
            Msg_Put64(head + 8, uint64_t{MsgClassDummy} << 48);
            Msg_Put64(head + 16, c.start);
            Msg_Put64(head + 24, side == kSideOwner ? own : target);
            Msg_Put64(head + 32, first);
            Msg_Put64(head + 40, target);
            if (Store_Received(store, std::vector<uint8_t>(head, head + kCessage_Head), list))
                ++count;
        }
        if (count == 0) {
            TD_LOG("没有一条记录符合，消息不抛");
        } else if (side != kSideCode) {
            list.AddInt(kTagMsg_Count, count);
            list.AddLargeInt(kTagMsg_Targets, target);
            if (c.placeholder) list.AddInt(kTagMsg_Flag, 3);
            store->Msg_Notify(kNotify_History, list.GetBuf(), list.GetLen(), 0);
            TD_LOG("抛鱼酬%u条", count);
        } else {
            list.AddInt(kTagMsg_Flag, 0);
            list.AddInt(kTagMsg_Zone, c.type);
            list.AddChar(kTagMsg_Barb, c.hook);
            list.AddInt(kTagMsg_Count, count);
            list.AddLargeInt(kTagMsg_Targets, target);
            list.AddChar(kTagMsg_Hand, c.hand);
            store->Msg_Notify(count == 1 ? kNotify_Circle : kNotify_Feed, list.GetBuf(),
                              list.GetLen(), 0);
            TD_LOG("开始抛圈子消息%u条,nCycleType:%d,nBarb:%d,nFrom:%llu", count,
                   static_cast<int>(c.type), static_cast<int>(c.hook),
                   static_cast<unsigned long long>(target));
        }
        if (!acts.empty()) Pull_Actions(acts, c);
    } else {
        char text[128];
        std::snprintf(text, sizeof text, Pull_Error(side), status);
        TD_LOG("%s", text);
        CDriveTLV e;
        e.AddString(kTagMsg_Error, text);
        store->Msg_Notify(kNotify_Msg_Status, e.GetBuf(), e.GetLen(), 0);
    }
    if (c.placeholder) {
        if (status == 0) {
            TD_LOG("哑消息拉取消息，原先有哑消息，删除哑消息");
            store->Delete_Cessage(0, target, c.placeholder);
        }
        TD_LOG("哑消息拉取消息,msgcode:%llu,status:0x%x",
               static_cast<unsigned long long>(c.placeholder), status);
        CDriveTLV e;
        e.AddLargeInt(kTagMsg_Code, c.placeholder);
        e.AddInt(kTagMsg_Status, status);
        store->Msg_Notify(kNotify_Msg_Status, e.GetBuf(), e.GetLen(), 0);
    }
    if (status == 0 && c.retry) {
        store->Delete_MsgTask(target);
    } else if (status == kStatusNotSent && !c.placeholder && side != kSideCode) {
        if (c.retry)
            store->Failed_Msg_Task(target);
        else
            store->Insert_MsgTask(target, c.start, c.end);
    }
    mRsp.Clear();
    mRsp.m_nStatus = status;
    return mRsp;
}

void CMsgMain::Pull_Actions(const std::vector<std::vector<uint8_t>>& actions,
                            const Msg_Pull_Context& c) {
    GTDMessage* store = Store();
    uint64_t own = Looper()->Code();
    TD_LOG("消息Record_Aessage收取成功%d条", static_cast<int>(actions.size()));
    CDriveTLV list;
    uint32_t count = 0;
    for (const std::vector<uint8_t>& v : actions) {
        const uint8_t* p = v.data();
        uint64_t word = Msg_Get64(p + 8);
        Record_AessageEx a{};
        a.nCode = Msg_Get64(p);
        a.nFlag = 1u | (static_cast<uint32_t>((word >> 1) & 0x7F) << 1) |
                  (static_cast<uint32_t>((word >> 8) & 3) << 8) |
                  (static_cast<uint32_t>((word >> 10) & 1) << 10) |
                  (static_cast<uint32_t>((word >> 11) & 0xFFFFF) << 12);
        a.nSender = Msg_Get64(p + 24);
        a.nActCode = Msg_Get64(p + 16);
        a.nWord32 = static_cast<uint32_t>((word >> 32) & 0xFFFF) |
                    (static_cast<uint32_t>((word >> 61) & 7) << 24) |
                    (static_cast<uint32_t>((word >> 60) & 1) << 27);
        a.nStatus = kMsgReceived;
        // Only the user's own actions keep their send identifier.
        a.nSendID = a.nSender == own ? Msg_Get64(p + 32) : 0;
        a.nFrom = c.target;
        if (store->Asg_Process(&a, sizeof a, 1, 0) != 1) continue;
        std::vector<uint8_t> el(reinterpret_cast<const uint8_t*>(&a),
                                reinterpret_cast<const uint8_t*>(&a) + sizeof a);
        GTDPublic* pub = GTD_Public();
        std::string name = pub ? pub->Get_Brief_Name(a.nSender) : std::string();
        if (!name.empty()) {
            CDriveTLV n;
            n.AddString(kTagMsg_Mode, name.c_str());
            el.insert(el.end(), n.GetBuf(), n.GetBuf() + n.GetLen());
        }
        list.AddTLV(kTagMsg_Record, el.data(), static_cast<uint32_t>(el.size()));
        ++count;
    }
    if (!count) return;
    list.AddInt(kTagMsg_Flag, 1);
    list.AddLargeInt(kTagMsg_Targets, c.target);
    list.AddChar(kTagMsg_Barb, c.hook);
    list.AddInt(kTagMsg_Zone, c.type);
    list.AddInt(kTagMsg_Count, count);
    list.AddChar(kTagMsg_Hand, c.hand);
    store->Msg_Notify(count == 1 ? kNotify_Action : kNotify_Feed, list.GetBuf(), list.GetLen(), 0);
}

void CMsgMain::Update_Cycle_Mark(const Msg_Pull_Context& c, uint64_t latest, bool hadData) {
    GTDMessage* store = Store();
    if (!store || !c.post || !latest) return;
    bool emptyFull = c.start == 0 && c.end == kNoEnd && !hadData;
    if (c.type != kCycle_Show) {
        TD_LOG("消息的最新时间：%lld", static_cast<long long>(latest));
        Gable_Cycle_Mark* t = store->Load_Mark_Table(c.type, c.hook, c.target);
        Cecord_Cycle_Mark m{};
        m.nCode = c.post;
        if (!t || !t->Get_Mark(&m) || m.nRecvTime >= latest) return;
        m.nRecvTime = latest;
        m.nUpdateTime = latest;
        if ((m.nFlag >> 6) & 1) {
            m.nSecond = static_cast<uint32_t>(latest / 1000000);
            m.nFlag = (m.nFlag & 0xFFFu) | (static_cast<uint32_t>(latest % 1000000) << 12);
        }
        t->Update_Mark(&m, sizeof m);
        if (emptyFull) {
            m.nFlag = (m.nFlag & ~(3u << 8)) | (1u << 8);
            if (c.type == kCycle_Rank) m.Set_Cycle(7);
            store->Msg_Notify(kNotify_Mark, &m, sizeof m, 0);
            t->Delete_Mark(&m.nCode);
            TD_LOG("取消息nCycleMsgCode:失败！");
        } else if (hadData) {
            if (c.type == kCycle_Rank) m.Set_Cycle(7);
            store->Msg_Notify(kNotify_Mark, &m, sizeof m, 0);
            TD_LOG("消息nCycleMsgCode:%llu 取回来了，直接抛送更新后的mark",
                   static_cast<unsigned long long>(c.post));
        }
        return;
    }
    TD_LOG("娱乐圈消息的最新时间：%lld", static_cast<long long>(latest));
    Gable_Tide_Mark* t = store->Tide_Table();
    Cecord_Tide tm{};
    tm.nCode = c.post;
    if (!t || !t->Get_Tide_Mark(&tm) || tm.nRecvTime >= latest) return;
    tm.nRecvTime = latest;
    tm.nUpdateTime = latest;
    if (emptyFull) {
        tm.nFlag = (tm.nFlag & ~(3u << 2)) | (1u << 2);
        store->Msg_Notify(kNotify_Tide, &tm, sizeof tm, 0);
        t->Delete_Tide_Mark(&tm.nCode);
    } else if (hadData) {
        t->Set_Current(&tm);
        store->Msg_Notify(kNotify_Tide, &tm, sizeof tm, 0);
    }
    TD_LOG("最新时间：%lld", static_cast<long long>(latest));
}

void CMsgMain::Cmd_Msg_Get_Task() {
    uint64_t conv = mAsk.SeekLargeInt(kTagMsg_Conversation);
    uint32_t type = CTDCode(conv).GetType();
    GTDUser* user = Looper()->m_pUser;
    uint64_t service = 0;
    if (type == 0 && user) {
        service = user->Select_Setting(kSetting_Service);
    } else if ((type == 5 || type == 6) && user) {
        if (const uint8_t* g = reinterpret_cast<const uint8_t*>(user->Get_Group(&conv))) {
            if (((Msg_Get32(g + 8) >> 13) & 3) == 2) {
                TD_LOG("提示：Cmd_Msg_Get_Task，屏蔽了该群的消息,nRoom=%llu",
                       static_cast<unsigned long long>(conv));
                return;
            }
        }
    }
    if (mAsk.SeekTLV(kTagMsg_Begin) || type == 31) {
        Get_Task_Help(conv, service);
        return;
    }
    uint64_t start = 0;
    if (type == 0) {
        if (const uint8_t* f =
                user ? reinterpret_cast<const uint8_t*>(user->Get_Friend(conv)) : nullptr) {
            uint32_t t = Msg_Get32(f + 52);
            start = uint64_t{t ? t : Msg_Get32(f + 48)} * 1000000;
        }
    } else if (type == 5 || type == 6) {
        const uint8_t* g =
            user ? reinterpret_cast<const uint8_t*>(user->Get_Group(&conv)) : nullptr;
        if (!g) {
            TD_LOG("提示：Cmd_Msg_Get_Task，本地没有group数据,nRoom=%llu",
                   static_cast<unsigned long long>(conv));
            Get_Task_Help(conv, service);
            return;
        }
        start = uint64_t{std::max(Msg_Get32(g + 12), Msg_Get32(g + 16))} * 1000000;
    } else {
        return;
    }
    mAsk.DeleteTag(kTagMsg_Begin);
    mAsk.AddLargeInt(kTagMsg_Begin, start);
    Get_Task_Help(conv, service);
}

void CMsgMain::Get_Task_Help(uint64_t conv, uint64_t service) {
    if (mAsk.SeekTLV(kTagMsg_Code)) mAsk.AddChar(kTagMsg_Tcp, 1);
    uint32_t type = CTDCode(conv).GetType();
    uint64_t own = Looper()->Code();
    if (type == 31) {
        mAsk.AddLargeInt(kTagMsg_Owner, conv);
        GetMsg(kSideOwner);
    } else if (type == 5 || type == 6) {
        mAsk.AddLargeInt(kTagMsg_Room, conv);
        GetMsg(kSideRoom);
    } else if (type == 0) {
        if (conv == service && service) {
            uint64_t issuer =
                Looper()->m_pUser ? Looper()->m_pUser->Select_Setting(kSetting_Issuer) : 0;
            if (issuer)
                mAsk.AddLargeInt(kTagMsg_Issuer, issuer);
            else
                TD_LOG(
                    "错误：Cmd_Msg_Get_Task_"
                    "Help，获取在线客服消息的时候，读取不到本地的issuer数据");
            mAsk.AddLargeInt(_Tag_Code, conv);
            GetMsg(kSideGuest);
        } else if (static_cast<uint64_t>(Pick_By_Parity(static_cast<int64_t>(conv),
                                                        static_cast<int64_t>(own))) != own) {
            mAsk.AddLargeInt(_Tag_Code, conv);
            GetMsg(kSideGuest);
        } else {
            mAsk.AddLargeInt(kTagMsg_Owner, conv);
            GetMsg(kSideOwner);
        }
    }
}

void CMsgMain::Cmd_Msg_Get_Timing() {
    GTDMessage* store = Store();
    CDriveTLV tasks;
    if (store && store->Select_Msg_Task(&tasks)) {
        uint32_t n = 0;
        const unsigned char* v = tasks.SeekData(kTagMsg_Record, &n);
        if (v && n >= 32) {
            CDriveTLV t;
            t.AddLargeInt(kTagMsg_Conversation, Msg_Get64(v));
            t.AddLargeInt(kTagMsg_Begin, Msg_Get64(v + 16));
            t.AddLargeInt(kTagMsg_End, Msg_Get64(v + 24));
            t.AddChar(kTagMsg_TaskRetry, 1);
            Looper()->Post_Cmd_TLV(_Cmd_Msg_Get_Task, &t);
        }
    }
    Looper()->Timers()->Add_Timer(kRetryMs, _Cmd_Msg_Get_Timing, nullptr);
}

void CMsgMain::Cmd_Msg_Read() {
    GTDMessage* store = Store();
    if (!store) return;
    uint64_t conv = mAsk.SeekLargeInt(_Tag_Code);
    uint64_t code = mAsk.SeekLargeInt(kTagMsg_Code);
    std::vector<uint8_t> rec;
    if (store->Read_Cessage(0, conv, code, 0, rec) && rec.size() >= kCessage_Head) {
        mRsp.AddTLV(kTagMsg_Record, rec.data(), static_cast<uint32_t>(rec.size()));
        return;
    }
    Ins_Msg_Read([this, conv](uint32_t status, CEngRetPacket* ret, void*) {
        GTDMessage* store = Store();
        uint32_t n = 0;
        const unsigned char* v = ret ? ret->SeekData(kTagMsg_Message, &n) : nullptr;
        if (status != 0 || !store || !v || n < kCessage_Head) return mRsp;
        std::vector<uint8_t> head(v, v + kCessage_Head);
        if (Msg_Get64(head.data() + 40) == Looper()->Code()) Msg_Put64(head.data() + 40, conv);
        CDriveTLV ext(v + kCessage_Head, static_cast<int>(n - kCessage_Head));
        uint32_t received = kMsgReceived;
        Tlv_Replace(ext, kTagMsg_MsgStatus, &received, 4);
        std::vector<uint8_t> full;
        CDriveTLV list;
        if (Csg_Build(head.data(), ext, full) && Store_Received(store, full, list)) {
            uint32_t ln = 0;
            if (const unsigned char* s = list.SeekData(kTagMsg_Record, &ln))
                mRsp.AddTLV(kTagMsg_Record, s, ln);
        }
        return mRsp;
    });
}
