#include "engine/transmit/eng_ack.h"

#include <cstring>
#include <vector>

#include "engine/bridge/TDEngineNames.h"
#include "engine/main/engine_cate.h"
#include "engine/main/engine_ins.h"
#include "engine/main/engine_looper.h"
#include "engine/main/engine_main.h"
#include "engine/transmit/transmit_env.h"

namespace {

constexpr uint32_t kBeatEverySec = 30;
constexpr uint32_t kBeatCheckMs = 2000;
constexpr int kRecvWaitMs = 2000;
constexpr uint32_t kRecvBuf = 65536;
constexpr uint16_t kAckMagic = 0x66AB;

}  // namespace

CEngAckSendTask::CEngAckSendTask(CEngAck* ack)
    : Drive_Chread("TidemarAckSendTask"), m_pAck(ack), m_wake(false, false) {}

int CEngAckSendTask::Start() {
    m_nLastBeat = 0;
    m_wake.Reset();
    return Drive_Chread::Start();
}

int CEngAckSendTask::Stop() {
    m_bStop.store(true, std::memory_order_release);
    m_wake.Set();
    return Drive_Chread::Stop();
}

void CEngAckSendTask::Fire() {
    m_nLastBeat = 0;
    m_wake.Set();
}

void CEngAckSendTask::Run() {
    while (!Stopping()) {
        uint32_t now = Trans_Now_Sec();
        if (m_nLastBeat == 0 || now - m_nLastBeat >= kBeatEverySec) {
            m_nLastBeat = now;
            TRANS_LOG("发送心跳包....");
            m_pAck->Send_Heartbeat();
        }
        m_wake.Wait(kBeatCheckMs);
    }
}

CEngAckRecvTask::CEngAckRecvTask(CEngAck* ack) : Drive_Chread("TidemarAckRecvTask"), m_pAck(ack) {}

int CEngAckRecvTask::Stop() {
    m_bStop.store(true, std::memory_order_release);
    m_pAck->m_udp.Close();
    return Drive_Chread::Stop();
}

void CEngAckRecvTask::Run() {
    std::vector<uint8_t> buf(kRecvBuf);
    while (!Stopping()) {
        int n = m_pAck->m_udp.Recv(buf.data(), kRecvBuf, kRecvWaitMs);
        if (Stopping()) return;
        // Whatever arrives must come from the ack server the heartbeat went to.
        if (n > 0 && Trans_Same_Addr(m_pAck->m_udp.SrcAddr(), m_pAck->m_udp.DstAddr().addr))
            m_pAck->On_Datagram(buf.data(), n);
    }
}

CEngAck::CEngAck(CEngAckOwner owner)
    : m_owner(std::move(owner)),
      m_pSend(std::make_unique<CEngAckSendTask>(this)),
      m_pRecv(std::make_unique<CEngAckRecvTask>(this)) {}

CEngAck::~CEngAck() {
    Stop();
}

void CEngAck::Start(const std::string& host, unsigned short port) {
    if (m_bStarted) return;
    m_bStarted = true;
    {
        std::lock_guard<std::mutex> g(m_lock);
        m_strHost = host;
        m_nPort = port;
    }
    m_pSend->Start();
    m_pRecv->Start();
}

void CEngAck::Stop() {
    if (!m_bStarted) return;
    m_pSend->Stop();
    m_pRecv->Stop();
    m_bStarted = false;
}

void CEngAck::Fire() {
    m_pSend->Fire();
}

void CEngAck::Send_Heartbeat() {
    m_ask.Clear();
    m_ask.Set_Ins(_Ins_Ack_Pull);
    m_ask.Set_Param(1);
    m_ask.Set_Code(m_owner.nUserCode);
    m_ask.Set_From(m_owner.nUserCode);
    uint32_t serial = m_owner.nextSerial ? m_owner.nextSerial() : 0;
    m_ask.Set_Serial(serial);
    {
        std::lock_guard<std::mutex> g(m_lock);
        m_nLastSerial.store(serial);
        m_bBeatAnswered = false;
    }
    m_ask.AddLargeInt(_Tag_Time, m_owner.heartValue ? m_owner.heartValue() : 0);
    m_ask.AddInt(_Tag_Count, 16);
    // The heartbeat's check is over the user code alone.
    uint8_t key[16] = {};
    if (m_owner.keyA) m_owner.keyA(key);
    uint8_t code[8];
    TD_Put64(code, m_owner.nUserCode);
    m_crypto.Make_Check(code, 8, key, m_ask.Packet_Bytes() + 4);
    std::memset(key, 0, sizeof key);
    std::string host;
    unsigned short port;
    {
        std::lock_guard<std::mutex> g(m_lock);
        host = m_strHost;
        port = m_nPort;
    }
    if (!m_udp.SetDstAddr(host, port)) return;
    m_udp.Send(m_ask.Get_Packet(), m_ask.Get_Packet_Len());
}

void CEngAck::Post_Ack(const uint8_t (*records)[16], int count, uint32_t pull,
                       uint64_t heartValue) {
    CDriveTLV tlv;
    tlv.AddInt(_Tag_Pull, pull);
    tlv.AddLargeInt(_Tag_Time, heartValue);
    for (int i = 0; i < count; ++i) tlv.AddTLV(_Tag_Ack_Record, records[i], 16);
    TRANS_LOG("收到%d条ack", count);
    if (m_owner.postCmd) m_owner.postCmd(_Cmd_Msg_AckNotify, &tlv);
}

bool CEngAck::Fresh_Record(const uint8_t record[16]) {
    for (int i = 0; i < m_nRecent; ++i)
        if (std::memcmp(m_recent[i], record, 16) == 0) return false;
    std::memcpy(m_recent[m_nRecentNext], record, 16);
    m_nRecentNext = (m_nRecentNext + 1) % kRecentRecords;
    if (m_nRecent < kRecentRecords) ++m_nRecent;
    return true;
}

void CEngAck::On_Datagram(const uint8_t* data, int n) {
    if (!data || n < 2) return;
    uint16_t magic = TD_Get16(data);
    if (magic == kAckMagic) {
        if (n != 24) return;
        uint64_t w = TD_Get64(data);
        uint64_t u = m_owner.nUserCode;
        bool same = ((w >> 16) & 0xFFFFFF) == ((u >> 39) & 0xFFFFFF) &&
                    ((w >> 40) & 0x3F) == (u & 0x3F) && ((w >> 46) & 0xFFF) == ((u >> 6) & 0xFFF);
        if (!same) return;
        {
            std::lock_guard<std::mutex> g(m_lock);
            if (!Fresh_Record(data + 8)) return;
        }
        const uint8_t(*rec)[16] = reinterpret_cast<const uint8_t(*)[16]>(data + 8);
        Post_Ack(rec, 1, 0, 0);
        return;
    }
    if (magic != TD_RET_MAGIC || !CTDRet::Is_Answer(data, static_cast<uint64_t>(n))) return;
    {
        std::lock_guard<std::mutex> g(m_lock);
        if (m_bBeatAnswered || TD_Get32(data + 16) != m_nLastSerial.load()) return;
        m_bBeatAnswered = true;
    }
    uint16_t status = TD_Get16(data + 12);
    if (status != 0) {
        TRANS_LOG("错误：ack error statusword = %x ", status);
        if (m_owner.postCmd) m_owner.postCmd(_Cmd_Acct_SyncAck, nullptr);
        return;
    }
    CTDRet ret;
    if (!ret.Set_Packet(data, static_cast<uint32_t>(n))) return;
    uint32_t pull = ret.SeekInt(_Tag_Pull);
    uint64_t heart = ret.SeekLargeInt(_Tag_Time);
    uint8_t records[kMaxRecords][16];
    int count = 0;
    {
        std::lock_guard<std::mutex> g(m_lock);
        for (int found = ret.SeekTLV(_Tag_Ack_Record); found && count < kMaxRecords;
             found = ret.NextTLV()) {
            uint32_t len = 0;
            const unsigned char* v = ret.GetData(&len);
            if (len != 16 || !v || !Fresh_Record(v)) continue;
            std::memcpy(records[count++], v, 16);
        }
    }
    Post_Ack(records, count, pull, heart);
}

CEngAck* Eng_Ack_Create(CEngLooper* looper) {
    CEngAckOwner o;
    uint64_t code = looper->Code();
    o.nUserCode = code;
    o.keyA = [looper](uint8_t key[16]) { looper->Key_A(key); };
    o.heartValue = [looper] { return looper->Heartbeat_Value(); };
    o.nextSerial = [] { return Engine_Get_Serial(); };
    o.postCmd = [code](uint32_t cmd, const CDriveTLV* tlv) {
        Engine_Post_Cmd(cmd, tlv ? tlv->GetBuf() : nullptr, tlv ? tlv->GetLen() : 0, code);
    };
    return new CEngAck(std::move(o));
}
