// The message module's server requests: each builds one request packet from the current
// command and sends it; the answer goes to the caller's handler, or unchanged to the
// command when the request runs in its direct form.
#include <cstring>

#include "engine/bridge/TDEngineNames.h"
#include "engine/cate/msg/msg_main.h"
#include "engine/cate/msg/msg_tags.h"
#include "engine/gable/gable_message.h"
#include "engine/main/engine_code.h"
#include "engine/main/engine_ins.h"
#include "engine/main/engine_looper.h"
#include "engine/main/engine_packet.h"
#include "engine/main/engine_task.h"
#include "share/drive/drive_log.h"

void CMsgServer::On_Ins() {
    switch (mAsk.m_nCmd) {
        case _Cmd_Msg_Set_Letter:
            Ins_Msg_Set_Letter({});
            break;
        case _Cmd_Msg_Set_Room:
            Ins_Msg_Set_Room({});
            break;
        case _Cmd_Msg_Set_Rank:
            Ins_Msg_Set_Rank({});
            break;
        case _Cmd_Msg_Barb_Read:
            Ins_Msg_Barb_Read({});
            break;
        case _Cmd_Msg_Set_Media:
            Ins_Msg_Set_Media({});
            break;
        case _Cmd_Msg_Set_Append:
            Ins_Msg_Set_Append({});
            break;
        case _Cmd_Msg_Get_Media:
            Ins_Msg_Get_Media({});
            break;
        case _Cmd_Msg_Get_Owner:
            Ins_Msg_Get_Owner({});
            break;
        case _Cmd_Msg_Get_Guest:
            Ins_Msg_Get_Guest({});
            break;
        case _Cmd_Msg_Get_Room:
            Ins_Msg_Get_Room({});
            break;
        case _Cmd_Msg_Get_Code:
            Ins_Msg_Get_Code({});
            break;
        case _Cmd_Msg_Read:
            Ins_Msg_Read({});
            break;
        case _Cmd_Msg_AckPull:
            Ins_Msg_AckPull({});
            break;
        case _Cmd_Msg_AckNotify:
            Ins_Msg_AckNotify();
            break;
        case _Cmd_Msg_RegisterCB:
            Ins_Msg_RegisterCB();
            break;
        case _Cmd_Msg_AckStart:
            Ins_Msg_AckStart();
            break;
        case _Cmd_Msg_AckStop:
            Ins_Msg_AckStop();
            break;
        case _Cmd_Msg_AckSend:
            Ins_Msg_AckSend();
            break;
        case _Cmd_Msg_Push_Set:
            Ins_Msg_Push_Set();
            break;
        default:
            Not_Support_Cmd();
            break;
    }
}

void CMsgServer::Begin_Ask(uint32_t ins, uint64_t target, uint32_t param) {
    Ask()->Clear();
    Ask()->Set_Ins(ins);
    Ask()->Set_Code(target);
    Ask()->Set_Param(param);
}

void CMsgServer::Copy_Tag(uint16_t tag) {
    uint32_t n = 0;
    if (mAsk.SeekTLV(tag) == 0) return;
    const unsigned char* v = mAsk.GetData(&n);
    Ask()->AddTLV(tag, v, n);
}

void CMsgServer::Send(bool udp, const CEngRspHandler& cb) {
    Send_Ask(udp, nullptr, [this, cb](uint32_t status, CEngRetPacket* ret, void* user) {
        mRsp.Clear();
        mRsp.m_nStatus = status;
        if (cb) return cb(status, ret, user);
        if (ret && ret->GetLen()) mRsp.Assign(*ret);
        return mRsp;
    });
}

void CMsgServer::Ins_Msg_Set_Letter(const CEngRspHandler& cb) {
    Begin_Ask(_Ins_Chat_Set_Letter);
    Copy_Tag(kTagMsg_Packet);
    Ask()->AddLargeInt(kTagMsg_Private, mAsk.SeekLargeInt(kTagMsg_Private));
    Send(true, cb);
}

void CMsgServer::Ins_Msg_Set_Room(const CEngRspHandler& cb) {
    Begin_Ask(_Ins_Chat_Set_Room);
    Copy_Tag(kTagMsg_Packet);
    Ask()->AddLargeInt(kTagMsg_Room, mAsk.SeekLargeInt(kTagMsg_Room));
    Send(true, cb);
}

void CMsgServer::Ins_Msg_Set_Rank(const CEngRspHandler& cb) {
    uint32_t n = 0;
    const unsigned char* v = mAsk.SeekData(kTagMsg_Packet, &n);
    if (!v || n < kCessage_Head) return;
    uint64_t from;
    std::memcpy(&from, v + 40, 8);
    bool room = CTDCode(from).GetType() == 5;
    Begin_Ask(room ? _Ins_Chat_Set_Room_Rank : _Ins_Chat_Set_Rank);
    Ask()->AddTLV(kTagMsg_Packet, v, n);
    if (room) Ask()->AddLargeInt(kTagMsg_Room, from);
    Send(true, cb);
}

void CMsgServer::Ins_Msg_Barb_Read(const CEngRspHandler& cb) {
    Begin_Ask(_Ins_Fish_Ins_Barb, mAsk.SeekLargeInt(kTagMsg_Relate));
    Ask()->AddLargeInt(kTagMsg_Code, mAsk.SeekLargeInt(kTagMsg_Code));
    Ask()->AddInt(kTagMsg_LetterArg, mAsk.SeekInt(kTagMsg_LetterArg));
    Ask()->AddLargeInt(kTagMsg_LetterSendId, mAsk.SeekLargeInt(kTagMsg_LetterSendId));
    Send(true, cb);
}

void CMsgServer::Ins_Msg_Set_Media(const CEngRspHandler& cb) {
    Begin_Ask(_Ins_Chat_Set_Media, 0, 128);
    Copy_Tag(kTagMsg_Media);
    Send(true, cb);
}

void CMsgServer::Ins_Msg_Set_Append(const CEngRspHandler& cb) {
    Begin_Ask(_Ins_Chat_Set_Append);
    Copy_Tag(kTagMsg_Media);
    for (uint16_t t : {kTagMsg_ChunkStart, kTagMsg_ChunkEnd, kTagMsg_ChunkTotal})
        if (mAsk.SeekTLV(t)) Ask()->AddInt(t, mAsk.SeekInt(t));
    Copy_Tag(kTagMsg_Record);
    if (mAsk.SeekTLV(kTagMsg_Part)) Ask()->AddInt(kTagMsg_Part, mAsk.SeekInt(kTagMsg_Part));
    Send(false, cb);
}

void CMsgServer::Ins_Msg_Get_Media(const CEngRspHandler& cb) {
    uint64_t target = 0;
    uint32_t n = 0;
    if (const unsigned char* v = mAsk.SeekData(kTagMsg_Media, &n); v && n >= 8) {
        std::memcpy(&target, v, 8);
        // The code's serial field holds digest bytes; the rest names the sender.
        target &= ~(0xFFFFull << 18);
        TD_LOG("发送者code:%lld\n", static_cast<long long>(target));
    }
    Begin_Ask(_Ins_Chat_Get_Media, target);
    Copy_Tag(kTagMsg_Media);
    for (uint16_t t : {kTagMsg_ChunkStart, kTagMsg_ChunkEnd, kTagMsg_Part})
        if (mAsk.SeekTLV(t)) Ask()->AddInt(t, mAsk.SeekInt(t));
    Send(false, cb);
}

void CMsgServer::Pull_Body(uint16_t extraTag, bool extraLarge) {
    Copy_Tag(kTagMsg_Range);
    if (extraTag && mAsk.SeekTLV(extraTag)) {
        if (extraLarge)
            Ask()->AddLargeInt(extraTag, mAsk.SeekLargeInt(extraTag));
        else
            Ask()->AddChar(extraTag, mAsk.SeekChar(extraTag));
    }
    if (mAsk.SeekTLV(kTagMsg_Count)) Ask()->AddInt(kTagMsg_Count, mAsk.SeekInt(kTagMsg_Count));
}

void CMsgServer::Ins_Msg_Get_Owner(const CEngRspHandler& cb) {
    Begin_Ask(_Ins_Msg_Get_Owner);
    Pull_Body(0, false);
    Ask()->AddLargeInt(kTagMsg_Owner, mAsk.SeekLargeInt(kTagMsg_Owner));
    Send(mAsk.SeekChar(kTagMsg_Tcp) == 0, cb);
}

void CMsgServer::Ins_Msg_Get_Guest(const CEngRspHandler& cb) {
    Begin_Ask(_Ins_Msg_Get_Guest, mAsk.SeekLargeInt(_Tag_Code));
    Copy_Tag(kTagMsg_Range);
    if (mAsk.SeekTLV(kTagMsg_Issuer))
        Ask()->AddLargeInt(kTagMsg_Issuer, mAsk.SeekLargeInt(kTagMsg_Issuer));
    if (mAsk.SeekTLV(kTagMsg_Ack)) Ask()->AddChar(kTagMsg_Ack, mAsk.SeekChar(kTagMsg_Ack));
    if (mAsk.SeekTLV(kTagMsg_Count)) Ask()->AddInt(kTagMsg_Count, mAsk.SeekInt(kTagMsg_Count));
    Send(mAsk.SeekChar(kTagMsg_Tcp) == 0, cb);
}

void CMsgServer::Ins_Msg_Get_Room(const CEngRspHandler& cb) {
    Begin_Ask(_Ins_Room_Ins_Msg, mAsk.SeekLargeInt(kTagMsg_Room));
    Pull_Body(0, false);
    Send(mAsk.SeekChar(kTagMsg_Tcp) == 0, cb);
}

void CMsgServer::Ins_Msg_Get_Code(const CEngRspHandler& cb) {
    uint64_t target = mAsk.SeekLargeInt(kTagMsg_Relate);
    bool room = CTDCode(target).GetType() == 5;
    Begin_Ask(room ? _Ins_Room_Ins_Rank : _Ins_Msg_Get_Code, target, mAsk.SeekInt(kTagMsg_Flag));
    Ask()->AddLargeInt(_Tag_Code, mAsk.SeekLargeInt(_Tag_Code));
    Copy_Tag(kTagMsg_Range);
    Send(false, cb);
}

void CMsgServer::Ins_Msg_Read(const CEngRspHandler& cb) {
    Begin_Ask(_Ins_Room_Ins_Read, mAsk.SeekLargeInt(_Tag_Code));
    Ask()->AddLargeInt(kTagMsg_Code, mAsk.SeekLargeInt(kTagMsg_Code));
    Send(true, cb);
}
