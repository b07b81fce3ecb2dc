// Actions on circle posts (likes, assists, comments): kept in the send box as pending at once
// so the client shows them, then turned into sent actions or left failed for a resend.
#include <cstring>

#include "engine/cate/msg/msg_bytes.h"
#include "engine/cate/msg/msg_main.h"
#include "engine/cate/msg/msg_tags.h"
#include "engine/gable/gable_message.h"
#include "engine/grive/grive_message.h"
#include "engine/main/engine_code.h"
#include "engine/main/engine_ins.h"
#include "engine/main/engine_looper.h"
#include "engine/main/engine_packet.h"
#include "share/drive/drive_clock.h"
#include "share/drive/drive_log.h"

namespace {

constexpr uint32_t kAction_Record = 64;
constexpr uint32_t kPendingBit = 1u << 16;
// An action request carries only the low 21 bits of its count, the stored action 20.
constexpr uint32_t kRequestCountMask = 0x1FFFFF;
constexpr uint32_t kLocalCountMask = 0xFFFFF;

}  // namespace

void CMsgMain::Cmd_Msg_Set_Rank_Action() {
    GTDMessage* store = Store();
    if (!store) return;
    uint64_t own = Looper()->Code();
    uint64_t sendId = mAsk.SeekTLV(kTagMsg_SendId) ? mAsk.SeekLargeInt(kTagMsg_SendId)
                                                   : uint64_t{Drive_Now_Sec()} * 1000000;
    uint32_t kind = mAsk.SeekInt(kTagMsg_ActKind) & 0x7F;
    uint64_t post = mAsk.SeekLargeInt(kTagMsg_MsgCode);
    uint32_t count = mAsk.SeekInt(kTagMsg_Count);
    uint32_t zone = mAsk.SeekInt(kTagMsg_Zone) & 7;
    uint32_t hook = mAsk.SeekInt(kTagMsg_Barb) & 1;
    uint32_t bit = mAsk.SeekInt(kTagMsg_Bit28) & 1;
    uint64_t account = kind == 1 ? mAsk.SeekLargeInt(kTagMsg_Account) : 0;
    uint64_t owner = mAsk.SeekLargeInt(kTagMsg_Relate);

    uint8_t req[kAction_Record] = {};
    Msg_Put64(req, post);
    Msg_Put64(req + 8, (uint64_t{kind} << 1) | (uint64_t{count & kRequestCountMask} << 11) |
                           (uint64_t{hook} << 60) | (uint64_t{zone} << 61));
    Msg_Put64(req + 24, own);
    Msg_Put64(req + 32, sendId);
    std::memcpy(req + 40, &bit, 4);

    Record_AessageEx act{};
    act.nCode = post;
    act.nFlag = 1u | (kind << 1) | ((count & kLocalCountMask) << 12);
    act.nSender = own;
    act.nActCode = Gable_Local_Code(sendId);
    act.nWord32 = kPendingBit | (zone << 24) | (hook << 27) | (bit << 28);
    act.nStatus = kMsgSending;
    act.nSendID = sendId;
    act.nFrom = owner;
    act.nTarget = account;
    store->Asg_Process(&act, kAction_Record, 0, 1);

    uint32_t serial = mAsk.m_nSerial;
    uint32_t cmd = mAsk.m_nCmd;
    mAsk.Clear();
    mAsk.m_nSerial = serial;
    mAsk.m_nCmd = cmd;
    if (account) mAsk.AddLargeInt(kTagMsg_Account, account);
    mAsk.AddTLV(kTagMsg_Action, req, kAction_Record);
    mAsk.AddLargeInt(kTagMsg_Relate, owner);
    Ins_Chat_Set_Rank_Action([this, act](uint32_t status, CEngRetPacket* ret, void*) mutable {
        GTDMessage* store = Store();
        if (status != 0) {
            act.nStatus = kMsgFailed;
            act.nWord32 |= kPendingBit;
        } else {
            uint32_t n = 0;
            const unsigned char* v = ret ? ret->SeekData(kTagMsg_Code, &n) : nullptr;
            if (v && n == 16) act.nActCode = Msg_Get64(v + 8);
            act.nStatus = kMsgSent;
            act.nWord32 &= ~(0xFFu << 16);
        }
        if (store) store->Asg_Process(&act, kAction_Record, 0, 1);
        mRsp.m_nStatus = status;
        return mRsp;
    });
}

void CMsgMain::Cmd_Msg_Resend_Rank_Action() {
    GTDMessage* store = Store();
    if (!store) return;
    uint64_t sendId = mAsk.SeekLargeInt(kTagMsg_SendId);
    uint64_t owner = mAsk.SeekLargeInt(kTagMsg_Relate);
    uint64_t post = mAsk.SeekLargeInt(kTagMsg_MsgCode);
    Gable_Aessage* t = store->Action_Table();
    t->Set_Cache_Code(owner);
    if (!t->SelectEx(post, Gable_Local_Code(sendId), 1)) {
        TD_LOG("错误：找不到要重发的动作消息");
        return;
    }
    Record_AessageEx act = t->Cur();
    for (uint16_t tag : {kTagMsg_ActKind, kTagMsg_Zone, kTagMsg_Count, kTagMsg_Barb, kTagMsg_Relate,
                         kTagMsg_Account})
        mAsk.DeleteTag(tag);
    mAsk.AddInt(kTagMsg_ActKind, act.Kind());
    mAsk.AddInt(kTagMsg_Zone, act.Cycle());
    mAsk.AddInt(kTagMsg_Count, act.Counter());
    mAsk.AddChar(kTagMsg_Barb, act.Barb() ? 1 : 0);
    mAsk.AddLargeInt(kTagMsg_Relate, owner);
    if (act.Kind() == 1) mAsk.AddLargeInt(kTagMsg_Account, act.nTarget);
    Cmd_Msg_Set_Rank_Action();
}

void CMsgServer::Ins_Chat_Set_Rank_Action(const CEngRspHandler& cb) {
    uint64_t owner = mAsk.SeekLargeInt(kTagMsg_Relate);
    uint32_t n = 0;
    const unsigned char* rec = mAsk.SeekData(kTagMsg_Action, &n);
    if (!owner || !rec || n < 16) return;
    uint32_t kind = static_cast<uint32_t>(Msg_Get64(rec + 8) >> 1) & 0x7F;
    uint64_t account = mAsk.SeekLargeInt(kTagMsg_Account);
    uint32_t ins = _Ins_Chat_Set_Rank_Action;
    if (CTDCode(owner).GetType() == 5) {
        ins = _Ins_Chat_Set_Room_Rank_Action;
    } else if (kind == 1) {
        if (!account) return;
        ins = _Ins_Gift_Ins_Friend;
    }
    std::vector<uint8_t> copy(rec, rec + n);
    Begin_Ask(ins);
    Ask()->AddLargeInt(kTagMsg_Relate, owner);
    Ask()->AddTLV(kTagMsg_Action, copy.data(), static_cast<uint32_t>(copy.size()));
    if (ins == _Ins_Gift_Ins_Friend) Ask()->AddLargeInt(kTagMsg_Account, account);
    Send(true, cb);
}
