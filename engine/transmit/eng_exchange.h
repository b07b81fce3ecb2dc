// A blocking request/answer exchange over a datagram socket of its own: for
// the address lookup, which must know a server before anything else is sent,
// and for send-once requests that need no answer.
#pragma once

#include <memory>
#include <string>

#include "engine/transmit/drive_udpex.h"

class CTDAsk;
class CTDRet;

class CEngExchange {
public:
    // Both packets stay the caller's.
    CEngExchange(CTDAsk* request, CTDRet* answer);
    ~CEngExchange();
    CEngExchange(const CEngExchange&) = delete;
    CEngExchange& operator=(const CEngExchange&) = delete;

    void Set_Addr(const std::string& host, unsigned short port);
    // Up to three sends, 5 s each; 1 when `answer` holds the answer to the request.
    int Exchange();
    // One send without waiting; 0 only when the destination does not resolve.
    int Send_Udp();

private:
    std::unique_ptr<CDriveUDP> m_pUdp;
    std::string m_strHost;
    unsigned short m_nPort = 0;
    CTDAsk* m_pAsk;
    CTDRet* m_pRet;
};
