// The transport as the engine sees it: installs the portal, the address list
// and the network check behind the module base's seam.
#pragma once

#include <memory>
#include <string>

#include "engine/main/engine_transport.h"

class CTransmitPortal;
class Drive_Addr;

class CTransmitEngine : public CEngTransport {
public:
    // `kind` and `localHost`: the deployment kind and local server host of the public settings.
    explicit CTransmitEngine(uint8_t kind = 0, std::string localHost = {});
    ~CTransmitEngine() override;

    int Start() override;
    void Stop() override;
    void Pause_Udp() override;
    void Resume_Udp() override;
    void Check_Net() override;

    CEngAskPacket* New_Ask_Packet() override;
    CEngRetPacket* New_Ret_Packet() override;
    void Transmit(std::unique_ptr<CEngTransmitAsk> ask) override;

    int Get_Center_Addr(std::string& host, uint32_t& port) override;
    int Get_Local_Addr(std::string& host, uint32_t ports[3]) override;
    int Get_Addr(uint32_t server, std::string hosts[2], uint32_t ports[2]) override;
    void Set_Host(const char* host, uint32_t port) override;
    void Set_Addr(const char* host, uint32_t port, uint32_t ackPort, uint32_t tidePort) override;

private:
    uint8_t m_nKind;
    std::string m_strLocalHost;
    std::unique_ptr<CTransmitPortal> m_pPortal;
    std::unique_ptr<Drive_Addr> m_pAddr;
};

// Makes Engine_Init start this transport.
void Transmit_Install();
