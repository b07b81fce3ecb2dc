// The messaging module (module 8): the message channel to the client, the heartbeat
// commands and the acknowledgement items the heartbeat receives. Sending, pulling and
// deleting messages are not served yet and are answered as unsupported.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/main/engine_cate.h"

class CDriveTLV;
class CEngAckBase;

// The UI serial of the registered message channel; 0 when none.
extern std::atomic<uint32_t> gnNotifySerial;

// How the heartbeat of a looper is made and started with its server (the transport's
// heartbeat by default; tests install their own).
using Msg_Ack_Factory =
    std::function<CEngAckBase*(CEngLooper* looper, const std::string& host, uint16_t port)>;
void Msg_Set_Ack_Factory(Msg_Ack_Factory factory);

// The heartbeat (acknowledgement) server of a user: the local server with its ack port
// when one is set, else the second host and port of the user's address entry. 1 found.
int Msg_Ack_Server(uint64_t nUserCode, std::string& host, uint16_t& port);

// Sends the push settings of the active account once to its ack server (on the caller's
// thread); nothing while that account's looper is closed or no server is known.
void Msg_Set_Push(const uint8_t* token, uint32_t len, uint8_t enabled, uint8_t device,
                  uint8_t sound, uint8_t text, const char* appId);

class CMsgDriver : public CEngCate {
public:
    using CEngCate::CEngCate;
    // Answers the registered channel once more (0x10065) with the event: the TLV gets
    // tag 48 = the user and tag 692 = the kind.
    static void MsgNotify(uint64_t nUserCode, uint32_t nKind, CDriveTLV* pTlv);
};

class CMsgServer : public CMsgDriver {
public:
    using CMsgDriver::CMsgDriver;
    void On_Ins() override { Not_Support_Cmd(); }
};

class CMsgMain : public CMsgServer {
public:
    using CMsgServer::CMsgServer;
    void On_Cmd() override;

private:
    void Cmd_RegisterCB();
    void Cmd_AckStart();
    void Cmd_AckStop();
    void Cmd_AckFire();
    void Cmd_AckNotify();
};

// Registers module 8 and makes it the engine's message channel.
void Msg_Install();
