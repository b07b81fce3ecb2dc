#include "engine/cate/msg/msg_main.h"

#include <cstring>
#include <mutex>

#include "engine/bridge/TDEngineNames.h"
#include "engine/cate/msg/msg_tags.h"
#include "engine/grive/grive_message.h"
#include "engine/grive/grive_shared.h"
#include "engine/main/engine_code.h"
#include "engine/main/engine_ins.h"
#include "engine/main/engine_looper.h"
#include "engine/main/engine_main.h"
#include "engine/main/engine_store.h"
#include "engine/main/engine_transport.h"
#include "engine/transmit/eng_ack.h"
#include "engine/transmit/eng_exchange.h"
#include "engine/transmit/td_packet.h"
#include "share/drive/drive_crypto.h"
#include "share/drive/drive_log.h"
#include "share/drive/drive_tlv.h"

std::atomic<uint32_t> gnNotifySerial{0};

namespace {

constexpr uint32_t kAck_Item = 16;
constexpr uint32_t kPush_Token = 32;
constexpr uint32_t kAckPullCount = 3000;
// The ack server's kind in the server field of a code.
constexpr uint64_t kAckServerKind = 112;

std::mutex g_factoryLock;
Msg_Ack_Factory& factory() {
    static Msg_Ack_Factory f;
    return f;
}

CEngAckBase* Default_Ack(CEngLooper* looper, const std::string& host, uint16_t port) {
    CEngAck* ack = Eng_Ack_Create(looper);
    ack->Start(host, port);
    return ack;
}

// The user's code as the ack server's target: its server kind becomes the ack server's.
uint64_t Ack_Target(uint64_t user) {
    CTDCode c(user);
    c.SetServer((c.GetServer() & ~0x7Fu) | kAckServerKind);
    return c.GetData();
}

}  // namespace

void Msg_Set_Ack_Factory(Msg_Ack_Factory f) {
    std::lock_guard<std::mutex> g(g_factoryLock);
    factory() = std::move(f);
}

void CMsgDriver::MsgNotify(uint64_t nUserCode, uint32_t nKind, CDriveTLV* pTlv) {
    uint32_t serial = gnNotifySerial.load();
    if (serial == 0) {
        TD_LOG("错误：MsgNotify，gnNotifySerial为0");
        return;
    }
    if (!pTlv) {
        TD_LOG("错误：MsgNotify，pTLVData为NULL");
        return;
    }
    if (!pTlv->GetBuf() || pTlv->GetLen() == 0) {
        TD_LOG("待抛的消息是空 or 长度是空%d", static_cast<int>(pTlv->GetLen()));
        return;
    }
    // The caller's TLV stays as it was.
    CDriveTLV t(*pTlv);
    t.AddLargeInt(_Tag_Code, nUserCode);
    t.AddInt(_Tag_Kind, nKind);
    Engine_Post_Rsp(serial, kStatusLocal, t.GetBuf(), t.GetLen());
}

void CMsgMain::On_Cmd() {
    switch (mAsk.m_nCmd) {
        case _Cmd_Msg_RegisterCB:
            Cmd_RegisterCB();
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
        case _Cmd_Msg_AckFire:
            Cmd_AckFire();
            break;
        case _Cmd_Msg_AckNotify:
            Cmd_AckNotify();
            break;
        case _Cmd_Msg_AckPull:
            Cmd_AckPull();
            break;
        case _Cmd_Msg_Push_Set:
            // Push settings reach the server only through the bridge's push entry.
            break;
        case _Cmd_Msg_Set_Letter:
        case _Cmd_Msg_Barb_Read:
            Cmd_Msg_Set_Letter();
            break;
        case _Cmd_Msg_Resend:
            Cmd_Msg_Resend();
            break;
        case _Cmd_Msg_Set_Transfer:
            Cmd_Msg_Set_Transfer();
            break;
        case _Cmd_Msg_Set_Media:
            Cmd_Msg_Set_Media();
            break;
        case _Cmd_Msg_Set_Append:
            Cmd_Msg_Set_Append();
            break;
        case _Cmd_Msg_Get_Media:
            Cmd_Msg_Get_Media();
            break;
        case _Cmd_Msg_Get_Down:
            Cmd_Msg_Get_Down();
            break;
        case _Cmd_Msg_Get_Owner:
            GetMsg(kSideOwner);
            break;
        case _Cmd_Msg_Get_Guest:
            GetMsg(kSideGuest);
            break;
        case _Cmd_Msg_Get_Code:
            GetMsg(kSideCode);
            break;
        case _Cmd_Msg_Get_Task:
            Cmd_Msg_Get_Task();
            break;
        case _Cmd_Msg_Get_Timing:
            Cmd_Msg_Get_Timing();
            break;
        case _Cmd_Msg_Read:
            Cmd_Msg_Read();
            break;
        case _Cmd_Msg_Operator_Dialog:
            Cmd_Msg_Operator_Dialog();
            break;
        case _Cmd_Msg_Media_Clear:
            // Swapped under the media lock: no other looper is inside the store meanwhile.
            if (!GTD_Reset_Media()) mRsp.m_nStatus = kStatusFailed;
            break;
        default:
            Not_Support_Cmd();
            break;
    }
}

GTDMessage* CMsgServer::Store() {
    return Looper()->Code() ? Looper()->m_pMessage : nullptr;
}

void CMsgMain::Cmd_RegisterCB() {
    TD_LOG("Cmd_Msg_RegisterCB doing");
    uint8_t close = static_cast<uint8_t>(mAsk.SeekInt(_Tag_P1));
    TD_LOG("提示：Cmd_Msg_RegisterCB，nP1=%d", close);
    if (close) {
        Looper()->Post_Cmd(_Cmd_Msg_AckStop, nullptr, 0);
        uint32_t old = gnNotifySerial.exchange(0);
        if (old) Engine_Post_Rsp(old, 0, nullptr, 0);
        return;
    }
    if (mAsk.m_nSerial == 0) {
        TD_LOG("错误，ui参数传递错了，通知序列号不能为0");
        mRsp.m_nStatus = kStatusFailed;
        return;
    }
    // A replaced channel gets its final answer, so its completion is released.
    uint32_t old = gnNotifySerial.exchange(mAsk.m_nSerial);
    if (old && old != mAsk.m_nSerial) Engine_Post_Rsp(old, 0, nullptr, 0);
    mRsp.m_nStatus = kStatusLocal;
    TD_LOG("提示：Cmd_Msg_RegisterCB，函数结束");
    Looper()->Post_Cmd(_Cmd_Msg_AckStart, nullptr, 0);
}

void CMsgServer::Ins_Msg_RegisterCB() {
    if (mAsk.SeekInt(_Tag_P1)) {
        Looper()->Post_Cmd(_Cmd_Msg_AckStop, nullptr, 0);
        uint32_t old = gnNotifySerial.exchange(0);
        if (old) Engine_Post_Rsp(old, 0, nullptr, 0);
        return;
    }
    Looper()->Post_Cmd(_Cmd_Msg_AckStart, nullptr, 0);
    uint32_t old = gnNotifySerial.exchange(mAsk.m_nSerial);
    if (old && old != mAsk.m_nSerial) Engine_Post_Rsp(old, 0, nullptr, 0);
    mRsp.m_nStatus = kStatusLocal;
}

int Msg_Ack_Server(uint64_t nUserCode, std::string& host, uint16_t& port) {
    CEngTransport* t = Engine_Transport();
    uint32_t ports[3] = {};
    host.clear();
    port = 0;
    if (t->Get_Local_Addr(host, ports) && !host.empty()) {
        port = static_cast<uint16_t>(ports[1]);
    } else {
        std::string hosts[2];
        uint32_t p[2] = {};
        host.clear();
        if (t->Get_Addr(CTDCode(nUserCode).GetServer(), hosts, p)) {
            host = hosts[1];
            port = static_cast<uint16_t>(p[1]);
        }
    }
    return !host.empty() && port != 0;
}

void Msg_Set_Push(const uint8_t* token, uint32_t len, uint8_t enabled, uint8_t device,
                  uint8_t sound, uint8_t text, const char* appId) {
    uint64_t user = g_nActiveCode.load();
    if (!user || !CEngLooper::Find_Looper(user)) return;
    if (token && len < kPush_Token) {
        TD_LOG("错误：推送设置，设备token长度不足%d", static_cast<int>(len));
        return;
    }
    // The request is signed with the looper's key, so it is built on the looper's thread.
    CDriveTLV t;
    if (token) t.AddTLV(_Tag_Token, token, kPush_Token);
    t.AddChar(_Tag_P1, enabled);
    t.AddChar(_Tag_P2, device);
    t.AddChar(_Tag_P3, sound);
    t.AddChar(_Tag_P4, text);
    t.AddString(_Tag_Name, appId ? appId : "");
    Engine_Post_Cmd(_Cmd_Msg_Push_Set | kCmdServerBit, t.GetBuf(), t.GetLen(), user);
}

void CMsgServer::Ins_Msg_Push_Set() {
    uint64_t user = Looper()->Code();
    std::string host;
    uint16_t port = 0;
    if (!user || !Msg_Ack_Server(user, host, port)) return;
    CTDAsk ask;
    ask.Set_Ins(_Ins_Ack_Push_Set);
    ask.Set_Code(Ack_Target(user));
    ask.Set_From(user);
    uint8_t key[16];
    Looper()->Key_A(key);
    uint8_t code[8];
    TD_Put64(code, user);
    CTDCrypto crypto;
    crypto.Make_Check(code, 8, key, ask.Packet_Bytes() + 4);
    explicit_bzero(key, sizeof key);
    ask.Set_Serial(Engine_Get_Serial());
    uint32_t n = 0;
    if (const unsigned char* v = mAsk.SeekData(_Tag_Token, &n); v && n == kPush_Token)
        ask.AddTLV(_Tag_Token, v, n);
    ask.AddChar(_Tag_P1, mAsk.SeekChar(_Tag_P1));
    ask.AddChar(_Tag_P2, mAsk.SeekChar(_Tag_P2));
    ask.AddChar(_Tag_P3, mAsk.SeekChar(_Tag_P3));
    ask.AddChar(_Tag_P4, mAsk.SeekChar(_Tag_P4));
    ask.AddString(_Tag_Name, mAsk.SeekString(_Tag_Name));
    CTDRet ret;
    CEngExchange ex(&ask, &ret);
    ex.Set_Addr(host, port);
    ex.Send_Udp();
}

void CMsgServer::Ins_Msg_AckStart() {
    std::string host;
    uint16_t port = 0;
    if (!Msg_Ack_Server(Looper()->Code(), host, port)) {
        TD_LOG("错误：启动心跳包失败，找不到心跳服务器");
        mRsp.m_nStatus = kStatusNotSent;
        return;
    }
    CEngLooper* l = Looper();
    if (!l->m_pEngAck) {
        Msg_Ack_Factory make;
        {
            std::lock_guard<std::mutex> g(g_factoryLock);
            make = factory();
        }
        l->m_pEngAck = make ? make(l, host, port) : Default_Ack(l, host, port);
    } else if (auto* ack = dynamic_cast<CEngAck*>(l->m_pEngAck)) {
        ack->Start(host, port);
    }
    TD_LOG("启动心跳包成功222222\n");
}

void CMsgServer::Ins_Msg_AckStop() {
    if (Looper()->m_pEngAck) Looper()->m_pEngAck->Stop();
    TD_LOG("结束心跳包成功\n");
}

void CMsgServer::Ins_Msg_AckSend() {
    if (auto* ack = dynamic_cast<CEngAck*>(Looper()->m_pEngAck)) ack->Fire();
}

void CMsgMain::Cmd_AckFire() {
    if (gnNotifySerial.load() == 0) return;
    uint64_t user = Looper()->Code() ? Looper()->Code() : g_nActiveCode.load();
    if (user) Engine_Post_Cmd(_Cmd_Msg_AckPull, nullptr, 0, user);
}

void CMsgMain::Cmd_AckNotify() {
    TD_LOG("有ack通知....");
    CEngLooper* l = Looper();
    GTDMessage* store = Store();
    for (int ok = mAsk.SeekTLV(_Tag_Ack_Record); ok; ok = mAsk.NextTLV()) {
        uint32_t n = 0;
        const unsigned char* v = mAsk.GetData(&n);
        if (!v || n != kAck_Item) {
            TD_LOG("错误：ack记录长度不足，nLen=%d", static_cast<int>(n));
            continue;
        }
        uint8_t item[kAck_Item];
        std::memcpy(item, v, kAck_Item);
        TD_LOG("对象:%lld 有ack通知了,同时处理拉消息逻辑 ", static_cast<long long>(TD_Get64(item)));
        if (store) {
            store->Deal_Ack_Logic(item, kAck_Item);
        } else {
            CDriveTLV e;
            e.AddTLV(_Tag_Ack_Record, item, kAck_Item);
            l->Msg_Notify(kNotify_Ack, &e);
        }
    }
    uint64_t heart = mAsk.SeekLargeInt(_Tag_Time);
    if (heart) l->Set_Heartbeat_Value(heart);
    if (mAsk.SeekInt(_Tag_Pull)) l->Post_Cmd(_Cmd_Msg_AckPull, nullptr, 0);
}

void CMsgServer::Ins_Msg_AckNotify() {
    CEngLooper* l = Looper();
    for (int ok = mAsk.SeekTLV(_Tag_Ack_Record); ok; ok = mAsk.NextTLV()) {
        uint32_t n = 0;
        const unsigned char* v = mAsk.GetData(&n);
        if (!v || n != kAck_Item) continue;
        CDriveTLV e;
        e.AddTLV(_Tag_Ack_Record, v, kAck_Item);
        l->Msg_Notify(kNotify_Ack, &e);
    }
    uint64_t heart = mAsk.SeekLargeInt(_Tag_Time);
    if (heart) l->Set_Heartbeat_Value(heart);
    if (mAsk.SeekInt(_Tag_Pull)) {
        CDriveTLV p;
        p.AddLargeInt(_Tag_Time, l->Heartbeat_Value());
        p.AddInt(_Tag_Count, kAckPullCount);
        l->Post_Cmd_TLV(_Cmd_Msg_AckPull | kCmdServerBit, &p);
    }
}

void CMsgMain::Cmd_AckPull() {
    CEngLooper* l = Looper();
    mAsk.AddLargeInt(_Tag_Time, l->Heartbeat_Value());
    mAsk.AddInt(_Tag_Count, kAckPullCount);
    Ins_Msg_AckPull([this](uint32_t status, CEngRetPacket* ret, void*) {
        if (status == 0 && ret && ret->GetLen()) Looper()->Post_Cmd_TLV(_Cmd_Msg_AckNotify, ret);
        return mRsp;
    });
}

void CMsgServer::Ins_Msg_AckPull(const CEngRspHandler& cb) {
    TD_LOG("取新消息通知....\n");
    uint64_t user = Looper()->Code();
    if (!user) return;
    uint64_t since = mAsk.SeekLargeInt(_Tag_Time);
    uint32_t count = mAsk.SeekInt(_Tag_Count);
    if (count == 0) return;
    Begin_Ask(_Ins_Ack_Pull, Ack_Target(user));
    Ask()->Set_From(user);
    Ask()->AddLargeInt(kTagMsg_Own, user);
    Ask()->AddLargeInt(_Tag_Time, since);
    Ask()->AddInt(_Tag_Count, count);
    // Class 0: the transport adds no check, so the pull carries the heartbeat's check.
    if (auto* ask = dynamic_cast<CTDAsk*>(Ask())) {
        uint8_t key[16];
        Looper()->Key_A(key);
        uint8_t code[8];
        TD_Put64(code, user);
        CTDCrypto crypto;
        crypto.Make_Check(code, 8, key, ask->Packet_Bytes() + 4);
        explicit_bzero(key, sizeof key);
    }
    CEngRspHandler handler = cb;
    if (!handler) {
        handler = [this](uint32_t status, CEngRetPacket* ret, void*) {
            if (status == 0 && ret && ret->GetLen())
                Looper()->Post_Cmd_TLV(_Cmd_Msg_AckNotify | kCmdServerBit, ret);
            return mRsp;
        };
    }
    Send(false, handler);
}

void Msg_Install() {
    Engine_Register_Cate(8, [](uint32_t n, CEngLooper* l) { return new CMsgMain(n, l); });
    Engine_Set_Notify_Hook(&CMsgDriver::MsgNotify);
    Engine_Set_Push_Hook(&Msg_Set_Push);
}
