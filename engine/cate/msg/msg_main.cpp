#include "engine/cate/msg/msg_main.h"

#include <mutex>

#include "engine/bridge/TDEngineNames.h"
#include "engine/main/engine_code.h"
#include "engine/main/engine_ins.h"
#include "engine/main/engine_looper.h"
#include "engine/main/engine_main.h"
#include "engine/main/engine_store.h"
#include "engine/main/engine_transport.h"
#include "engine/transmit/eng_ack.h"
#include "engine/transmit/eng_exchange.h"
#include "engine/transmit/td_packet.h"
#include "share/drive/drive_log.h"
#include "share/drive/drive_tlv.h"

std::atomic<uint32_t> gnNotifySerial{0};

namespace {

constexpr uint32_t kAck_Item = 16;
constexpr uint32_t kPush_Token = 32;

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
            Cmd_AckStart();
            break;
        case _Cmd_Msg_AckStop:
            Cmd_AckStop();
            break;
        case _Cmd_Msg_AckFire:
            Cmd_AckFire();
            break;
        case _Cmd_Msg_AckNotify:
            Cmd_AckNotify();
            break;
        default:
            Not_Support_Cmd();
            break;
    }
}

void CMsgMain::Cmd_RegisterCB() {
    if (mAsk.SeekInt(_Tag_P1) == 0) {
        Looper()->Post_Cmd(_Cmd_Msg_AckStart, nullptr, 0);
        gnNotifySerial = mAsk.m_nSerial;
        mRsp.m_nStatus = kStatusLocal;
        return;
    }
    Looper()->Post_Cmd(_Cmd_Msg_AckStop, nullptr, 0);
    uint32_t old = gnNotifySerial.exchange(0);
    if (old) Engine_Post_Rsp(old, 0, nullptr, 0);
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
    std::string host;
    uint16_t port = 0;
    if (!user || !CEngLooper::Find_Looper(user) || !Msg_Ack_Server(user, host, port)) return;
    if (!token || len < kPush_Token) {
        TD_LOG("错误：推送设置，设备token长度不足%d", static_cast<int>(len));
        return;
    }
    CTDAsk ask;
    ask.Set_Ins(_Ins_Ack_Push_Set);
    ask.Set_Code(user);
    ask.Set_From(user);
    ask.Set_Serial(Engine_Get_Serial());
    ask.AddTLV(_Tag_Token, token, kPush_Token);
    ask.AddChar(_Tag_P1, enabled);
    ask.AddChar(_Tag_P2, device);
    ask.AddChar(_Tag_P3, sound);
    ask.AddChar(_Tag_P4, text);
    ask.AddString(_Tag_Name, appId ? appId : "");
    CTDRet ret;
    CEngExchange ex(&ask, &ret);
    ex.Set_Addr(host, port);
    ex.Send_Udp();
}

void CMsgMain::Cmd_AckStart() {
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

void CMsgMain::Cmd_AckStop() {
    if (Looper()->m_pEngAck) Looper()->m_pEngAck->Stop();
    TD_LOG("结束心跳包成功\n");
}

void CMsgMain::Cmd_AckFire() {
    if (auto* ack = dynamic_cast<CEngAck*>(Looper()->m_pEngAck)) ack->Fire();
}

void CMsgMain::Cmd_AckNotify() {
    CEngLooper* l = Looper();
    for (int ok = mAsk.SeekTLV(_Tag_Ack_Record); ok; ok = mAsk.NextTLV()) {
        uint32_t n = 0;
        const unsigned char* v = mAsk.GetData(&n);
        if (!v || n < kAck_Item) {
            TD_LOG("错误：ack记录长度不足，nLen=%d", static_cast<int>(n));
            continue;
        }
        CDriveTLV e;
        e.AddTLV(_Tag_Ack_Record, v, kAck_Item);
        l->Msg_Notify(kNotify_Ack, &e);
    }
    uint64_t heart = mAsk.SeekLargeInt(_Tag_Time);
    if (heart) l->Set_Heartbeat_Value(heart);
    if (mAsk.SeekInt(_Tag_Pull)) {
        CDriveTLV p;
        p.AddLargeInt(_Tag_Time, l->Heartbeat_Value());
        p.AddInt(_Tag_Count, 3000);
        l->Post_Cmd_TLV(_Cmd_Msg_AckPull | kCmdServerBit, &p);
    }
}

void Msg_Install() {
    Engine_Register_Cate(8, [](uint32_t n, CEngLooper* l) { return new CMsgMain(n, l); });
    Engine_Set_Notify_Hook(&CMsgDriver::MsgNotify);
    Engine_Set_Push_Hook(&Msg_Set_Push);
}
