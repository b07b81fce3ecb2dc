// Pulling: what an acknowledgement announces (or the client asks for) is fetched one
// conversation at a time, stored, and handed to the client as channel events.
#include <cstring>
#include <memory>
#include <string>

#include "engine/cate/msg/msg_bytes.h"
#include "engine/cate/msg/msg_main.h"
#include "engine/cate/msg/msg_tags.h"
#include "engine/grive/grive_message.h"
#include "engine/grive/grive_msgproc_util.h"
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
    uint64_t start = mAsk.SeekLargeInt(kTagMsg_Begin);
    uint64_t end = mAsk.SeekLargeInt(kTagMsg_End);
    if (end == 0) end = kNoEnd;
    uint64_t placeholder = mAsk.SeekLargeInt(kTagMsg_Code);
    uint8_t retry = mAsk.SeekChar(kTagMsg_TaskRetry);
    mAsk.DeleteTag(kTagMsg_Begin);
    mAsk.DeleteTag(kTagMsg_End);
    uint8_t range[16];
    Msg_Put64(range, start);
    Msg_Put64(range + 8, end);
    mAsk.AddTLV(kTagMsg_Range, range, 16);
    TD_LOG("取消息的入参：start:%lld, end:%lld, sign:%d, msgcode:%lld",
           static_cast<long long>(start), static_cast<long long>(end), side,
           static_cast<long long>(placeholder));
    uint64_t target = 0;
    switch (side) {
        case kSideOwner:
            target = mAsk.SeekLargeInt(kTagMsg_Owner);
            break;
        case kSideGuest:
            target = mAsk.SeekLargeInt(_Tag_Code);
            break;
        case kSideRoom:
            target = mAsk.SeekLargeInt(kTagMsg_Room);
            break;
        case kSideCode:
            target = mAsk.SeekLargeInt(kTagMsg_Relate);
            break;
        default:
            return;
    }
    CEngRspHandler answer = [this, side, target, start, end, placeholder, retry](
                                uint32_t status, CEngRetPacket* ret, void*) {
        return Pull_Answer(status, ret, side, target, start, end, placeholder, retry);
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

CEngRspData CMsgMain::Pull_Answer(uint32_t status, CEngRetPacket* ret, uint8_t side,
                                  uint64_t target, uint64_t start, uint64_t end,
                                  uint64_t placeholder, uint8_t retry) {
    GTDMessage* store = Store();
    uint64_t own = Looper()->Code();
    if (!store) return mRsp;
    if (status == 0) {
        if (!ret || (!ret->SeekTLV(kTagMsg_Message) && !ret->SeekTLV(kTagMsg_Record))) {
            TD_LOG("错误：getMsg _Tag_CessageDat & _Tag_Data 都是空的..........");
            return mRsp;
        }
        CDriveTLV list;
        uint32_t count = 0;
        for (int ok = ret->SeekTLV(kTagMsg_Message); ok; ok = ret->NextTLV()) {
            uint32_t n = 0;
            const unsigned char* v = ret->GetData(&n);
            if (!v || n < kCessage_Head) continue;
            std::vector<uint8_t> rec(v, v + kCessage_Head);
            if (Msg_Get64(rec.data() + 48) && Msg_Get64(rec.data() + 24) != own)
                Msg_Put64(rec.data() + 48, 0);
            if (Msg_Get64(rec.data() + 40) == own) Msg_Put64(rec.data() + 40, target);
            CDriveTLV ext(v + kCessage_Head, static_cast<int>(n - kCessage_Head));
            uint32_t received = kMsgReceived;
            Tlv_Replace(ext, kTagMsg_MsgStatus, &received, 4);
            std::vector<uint8_t> full;
            if (!Csg_Build(rec.data(), ext, full)) continue;
            // Cursor of `ret` is unchanged by the store: each record is a copy.
            if (Store_Received(store, full, list)) ++count;
        }
        TD_LOG("nGetWho=%d nCode = %llu,消息Record_Cessage收取成功 %u 条", side,
               static_cast<unsigned long long>(target), count);
        uint32_t rn = 0;
        const unsigned char* span = ret->SeekData(kTagMsg_Time, &rn);
        if (ret->SeekTLV(kTagMsg_Flag) && span && rn == 16) {
            TD_LOG("消息模块：还有未收的消息数据，开始插入鱼酬哑消息");
            uint64_t first = Msg_Get64(span);
            uint8_t head[kCessage_Head] = {};
            uint32_t sec = static_cast<uint32_t>(first / 1000000) - 1;
            std::memcpy(head, &sec, 4);
            Msg_Put64(head + 8, uint64_t{MsgClassDummy} << 48);
            Msg_Put64(head + 16, start);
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
            if (placeholder) list.AddInt(kTagMsg_Flag, 3);
            store->Msg_Notify(kNotify_History, list.GetBuf(), list.GetLen(), 0);
            TD_LOG("抛鱼酬%u条", count);
        } else {
            list.AddInt(kTagMsg_Flag, 0);
            list.AddInt(kTagMsg_Count, count);
            list.AddLargeInt(kTagMsg_Targets, target);
            store->Msg_Notify(count == 1 ? kNotify_Circle : kNotify_Feed, list.GetBuf(),
                              list.GetLen(), 0);
        }
    } else {
        char text[128];
        std::snprintf(text, sizeof text, Pull_Error(side), status);
        TD_LOG("%s", text);
        CDriveTLV e;
        e.AddString(kTagMsg_Error, text);
        store->Msg_Notify(kNotify_Msg_Status, e.GetBuf(), e.GetLen(), 0);
    }
    if (placeholder) {
        if (status == 0) {
            TD_LOG("哑消息拉取消息，原先有哑消息，删除哑消息");
            store->Delete_Cessage(0, target, placeholder);
        }
        TD_LOG("哑消息拉取消息,msgcode:%llu,status:0x%x",
               static_cast<unsigned long long>(placeholder), status);
        CDriveTLV e;
        e.AddLargeInt(kTagMsg_Code, placeholder);
        e.AddInt(kTagMsg_Status, status);
        store->Msg_Notify(kNotify_Msg_Status, e.GetBuf(), e.GetLen(), 0);
    }
    if (status == 0 && retry) {
        store->Delete_MsgTask(target);
    } else if (status == kStatusNotSent && !placeholder && side != kSideCode) {
        if (retry)
            store->Failed_Msg_Task(target);
        else
            store->Insert_MsgTask(target, start, end);
    }
    mRsp.Clear();
    mRsp.m_nStatus = status;
    return mRsp;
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
