// The loopback test peer: a server on 127.0.0.1 that speaks the packet format
// in mirror image over UDP and TCP. Tests register handlers by instruction and
// script answers, silence, delays, malformed packets, moves to TCP and pushes.
#pragma once

#include <netinet/in.h>

#include <array>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "share/drive/drive_tlv.h"

struct PeerRequest {
    uint32_t nIns = 0;
    uint32_t nSerial = 0;
    uint32_t nFlags = 0;
    uint32_t nParam = 0;
    uint64_t nCode = 0;
    uint64_t nFrom = 0;
    uint8_t nSessionByte = 0;
    bool bTcp = false;
    bool bCheckOk =
        false;  // check present and right for the class's key (true for unprotected classes)
    uint32_t nWireLen = 0;
    uint64_t nRecvMs = 0;   // engine time of arrival
    uint16_t nSrcPort = 0;  // UDP: the sender's port
    CDriveTLV body;         // decrypted
    std::array<uint8_t, 8> check{};
};

struct PeerReply {
    bool bSilent = false;
    uint16_t nStatus = 0;
    CDriveTLV body;
    int nDelayMs = 0;             // engine milliseconds before the answer leaves
    int nAnswerFrom = 1;          // UDP: withheld until this receipt of the serial (resends count)
    std::vector<uint8_t> raw;     // when set, sent exactly instead of an answer packet
    bool bFromOtherPort = false;  // UDP: answer from another socket (a wrong address)
    bool bWrongSerial = false;    // answer carries serial + 1
    int nTcpCutAfter = -1;        // TCP: send this many bytes of the answer, then close
    std::vector<uint8_t> tcpTrailer;  // TCP: bytes sent right behind the answer
    static PeerReply Silent() {
        PeerReply r;
        r.bSilent = true;
        return r;
    }
    static PeerReply Status(uint16_t s) {
        PeerReply r;
        r.nStatus = s;
        return r;
    }
};

class CTestPeer {
public:
    using Handler = std::function<PeerReply(const PeerRequest&)>;

    CTestPeer();
    ~CTestPeer();
    CTestPeer(const CTestPeer&) = delete;
    CTestPeer& operator=(const CTestPeer&) = delete;

    // Binds UDP and TCP on 127.0.0.1 (port 0 picks one) and starts serving.
    bool Start(uint16_t udpPort = 0, uint16_t tcpPort = 0);
    void Stop();
    uint16_t UdpPort() const { return m_nUdpPort; }
    uint16_t TcpPort() const { return m_nTcpPort; }

    void SetKeys(const uint8_t keyA[16], const uint8_t keyB[16]);
    // The keys of one account (by the request's second code), ahead of SetKeys' pair, so that
    // several accounts can be logged in at once. False when the code has none.
    using KeyLookup = std::function<bool(uint64_t code, std::array<uint8_t, 16>& keyA,
                                         std::array<uint8_t, 16>& keyB)>;
    void SetKeyLookup(KeyLookup lookup);
    // By instruction without its protection bits (bits 21-23); replaces an earlier handler.
    void On(uint32_t ins, Handler handler);
    // The handler of an instruction, or an empty one; lets a module answer part of another's.
    Handler HandlerOf(uint32_t ins);
    // Answers every request without a handler (default: silence).
    void OnAny(Handler handler);
    // Serves address lookups (instruction 0x001F8000) from this table.
    void AddServer(uint32_t serverValue, const std::string& host, uint16_t port,
                   const std::string& host2 = {}, uint16_t port2 = 0);

    // Sends raw bytes from the peer's UDP socket to the last sender of `ins` (or to a port).
    bool PushTo(uint32_t ins, const std::vector<uint8_t>& bytes);
    bool PushToPort(uint16_t port, const std::vector<uint8_t>& bytes, bool fromOtherPort = false);
    // A 24-byte acknowledgement datagram for a user code.
    static std::vector<uint8_t> Ack_Datagram(uint64_t userCode, const uint8_t record[16]);
    // An answer packet with that status, serial and body (unencrypted).
    static std::vector<uint8_t> Answer_Bytes(uint16_t status, uint32_t serial,
                                             const CDriveTLV* body);

    // Datagrams or TCP packets seen for a serial (resends included).
    int Received(uint32_t serial, bool tcp = false);
    // Requests by first arrival, copies.
    std::vector<PeerRequest> Requests();
    int Count_Ins(uint32_t ins);
    int Tcp_Accepts();
    // Waits (real time) until pred() holds; false on time-out.
    bool Wait_For(const std::function<bool()>& pred, int realMs = 5000);

private:
    struct Pending;
    void UdpLoop();
    void TcpLoop();
    void TcpConn(int fd);
    bool Parse(const uint8_t* data, size_t len, bool tcp, PeerRequest& out);
    std::vector<uint8_t> Build(const PeerRequest& req, PeerReply& reply);
    PeerReply Dispatch(const PeerRequest& req);
    void SendUdp(const std::vector<uint8_t>& bytes, const sockaddr_in& to, bool other);

    std::mutex m_lock;
    std::condition_variable m_cv;
    bool m_bStop = false;
    int m_nUdp = -1, m_nUdpOther = -1, m_nTcp = -1;
    uint16_t m_nUdpPort = 0, m_nTcpPort = 0;
    std::array<uint8_t, 16> m_keyA{}, m_keyB{};
    KeyLookup m_keyLookup;
    std::map<uint32_t, Handler> m_handlers;
    Handler m_any;
    std::map<uint32_t, std::array<uint8_t, 136>> m_servers;
    std::map<std::pair<uint32_t, bool>, int> m_received;
    struct Answered {
        std::vector<uint8_t> bytes;
        bool other = false;
        int from = 1;
        uint64_t sender = 0;  // the request's second code
    };
    std::map<std::pair<uint32_t, bool>, Answered> m_answered;
    std::map<uint32_t, sockaddr_in> m_lastSender;
    std::vector<PeerRequest> m_requests;
    int m_nAccepts = 0;
    std::thread m_udpThread, m_tcpThread;
    std::vector<std::thread> m_connThreads;
    std::vector<int> m_connFds;
};
