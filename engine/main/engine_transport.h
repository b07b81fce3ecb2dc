// The seam between the module base and the transport. The module base hands
// a finished (stamped and protected) request over with Transmit; the
// transport ends every request with exactly one Engine_Transmit_Done, which
// brings the outcome (answer bytes or a failure status) to the answer handler
// on the looper of the request's user.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/main/engine_data.h"

class CEngAskPacket;
class CEngRetPacket;

// A module's answer handler: (status, answer packet, user data) -> answer for the client.
using CEngRspHandler = std::function<CEngRspData(uint32_t status, CEngRetPacket* ret, void* user)>;

struct CEngTransmitAsk {
    uint32_t nSerial = 0;    // request serial (also in the packet header)
    uint8_t nSendFlags = 0;  // bits 0 and 1 from the module's transmit flag bytes
    std::string strHost;     // at most 63 characters
    uint32_t nPort = 0;
    uint8_t bPost = 1;
    uint32_t nUISerial = 0;  // the command that caused the request
    uint32_t nIns = 0;       // instruction code of the request
    CEngRspHandler handler;
    uint64_t nCode = 0;                 // user code: selects the looper
    uint64_t nLooperGen = 0;            // the looper's opening it was sent from
    bool bTcp = false;                  // flags bit 5
    std::vector<unsigned char> packet;  // after protection
    uint64_t nSendTime = 0;
    uint32_t nSendCount = 0;
};

class CEngTransport {
public:
    virtual ~CEngTransport() = default;

    // Engine start and stop. Stop must end every request still held with an outcome.
    virtual int Start() { return 0; }
    virtual void Stop() {}
    virtual void Pause_Udp() {}
    virtual void Resume_Udp() {}
    // Wake the network check.
    virtual void Check_Net() {}

    // The packets a looper shares between its modules.
    virtual CEngAskPacket* New_Ask_Packet();
    virtual CEngRetPacket* New_Ret_Packet();

    // Takes the request; finishes it later with exactly one Engine_Transmit_Done.
    // Without a transport every request ends at once as not delivered (0x10066).
    virtual void Transmit(std::unique_ptr<CEngTransmitAsk> ask);

    // Server addresses for the module base: 1 found, 0 not.
    virtual int Get_Center_Addr(std::string& host, uint32_t& port) { return 0; }
    // The local server host with its ports A, B and C, when one is set.
    virtual int Get_Local_Addr(std::string& host, uint32_t ports[3]) { return 0; }
    // The address entry of a server field (bits 39-62 of a code): first and second host and port.
    virtual int Get_Addr(uint32_t server, std::string hosts[2], uint32_t ports[2]) { return 0; }
    virtual void Set_Host(const char* host, uint32_t port) {}
    virtual void Set_Addr(const char* host, uint32_t port, uint32_t ackPort, uint32_t tidePort) {}
};

// Installs how Engine_Init makes its transport (none: the built-in default).
void Engine_Set_Transport_Factory(std::function<std::unique_ptr<CEngTransport>()> factory);
// The running transport; the built-in default while the engine is stopped.
CEngTransport* Engine_Transport();

// The one way back from the transport: hands the outcome to the answer handler
// on the looper of ask->nCode (dropped when that looper closed meanwhile; the
// looper then already answered the command 0x10066).
void Engine_Transmit_Done(std::unique_ptr<CEngTransmitAsk> ask, uint32_t status,
                          const unsigned char* bytes, uint32_t len);
