#include "engine/main/engine_cate.h"

#include <string.h>

#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/bridge/TDEngineNames.h"
#include "engine/main/engine_code.h"
#include "engine/main/engine_looper.h"
#include "engine/main/engine_main.h"
#include "engine/main/engine_packet.h"
#include "share/drive/drive_clock.h"
#include "share/drive/drive_log.h"
#include "share/drive/drive_mem.h"

CEngCate::CEngCate(uint32_t number, CEngLooper* looper)
    : m_nNumber(number), m_pLooper(looper), m_pAsk(looper->Ask()), m_pRet(looper->Ret()) {}

CEngCate::~CEngCate() = default;

void CEngCate::On_Push(const void*, uint32_t) {
    TD_LOG("父类调用");
}
void CEngCate::On_Action(const void*, uint32_t) {
    TD_LOG("父类调用");
}

void CEngCate::Begin_Cmd() {
    mAsk.Reset();
    mRsp.Reset();
    m_pAsk->Clear();
    Record_Engine_Ask* r = m_pLooper->Current();
    if (!r) return;
    if (r->len) mAsk.SetData(r->Data(), r->len);
    mAsk.m_nCmd = r->nCmd;
    mAsk.m_nSerial = r->serial;
}

void CEngCate::Run_Cmd() {
    if (g_nEngineMode == 2) {
        On_Ins();
        return;
    }
    m_bServer = (mAsk.m_nCmd & kCmdServerBit) ? 1 : 0;
    mAsk.m_nCmd &= ~kCmdServerBit;
    if (m_bServer)
        On_Ins();
    else
        On_Cmd();
}

void CEngCate::End_Cmd() {
    if (mRsp.m_bPost) Post_Rsp();
    mAsk.Reset();
    mRsp.Reset();
}

void CEngCate::Post_Rsp() {
    Engine_Post_Rsp(mAsk.m_nSerial, mRsp.m_nStatus, mRsp.GetLen() ? mRsp.GetBuf() : nullptr,
                    mRsp.GetLen());
}

int CEngCate::Get_Server() {
    uint32_t server = CTDCode(m_pAsk->Get_Code()).GetServer();
    if (server == 0) return 0;
    CEngTransport* t = Engine_Transport();
    if (server >= 128 && server <= 255) return t->Get_Center_Addr(m_strHost, m_nPort);
    uint32_t variant = server & 127;
    std::string local;
    uint32_t ports[3] = {};
    if (t->Get_Local_Addr(local, ports) && !local.empty()) {
        m_strHost = local;
        m_nPort = variant == 113 ? ports[2] : variant == 112 ? ports[1] : ports[0];
        return 1;
    }
    std::string hosts[2];
    uint32_t p[2] = {};
    if (!t->Get_Addr(server, hosts, p)) {
        TD_LOG("pZoneClient is null");
        return 0;
    }
    int i = variant == 112 ? 1 : 0;
    m_strHost = hosts[i];
    m_nPort = p[i];
    return 1;
}

uint32_t CEngCate::Send_Ask(bool allowUdp, void* user, const CEngRspHandler& handler) {
    CEngAskPacket* P = m_pAsk;
    uint32_t serial = Engine_Get_Serial();
    uint32_t plainLen = P->Get_Packet_Len();
    uint64_t own = m_pLooper->Code();
    if (P->Get_Code() == 0) P->Set_Code(own);
    if (P->Get_From() == 0) P->Set_From(own);
    uint32_t ins = P->Get_Ins();
    uint32_t cls = (ins >> 24) & 7;
    uint64_t target = P->Get_Code();

    bool fail = false;
    // A class-4 request about a plain account may only concern the user's own.
    if (cls == 4 && CTDCode(target).GetType() == 0 && ((own ^ target) & 0x7FFFFF800003FFFFull) != 0)
        fail = true;
    if (!fail && m_strHost.empty() && !Get_Server()) fail = true;
    if (!fail && cls == 4 && m_pLooper->Class4_Locked()) fail = true;
    if (fail) {
        m_strHost.clear();
        m_nPort = 0;
        m_nTransFlag[0] = m_nTransFlag[1] = 0;
        m_pRet->Clear();
        if (handler) handler(kStatusNotSent, m_pRet, user);
        return 0;
    }

    uint32_t flags = P->Get_Flags();
    bool tcp = !(allowUdp && plainLen < 481);
    flags = tcp ? (flags | 0x20u) : (flags & ~0x20u);
    switch (g_nEngineMode) {
        case 1:
            flags = (flags & ~0x1Cu & ~0x780u) | (2u << 2);
            break;
        case 2:
            flags = (flags & ~0x1Cu) | (1u << 2);
            break;
        case 3:
            flags = (flags & ~0x1Cu & ~0x780u) | (1u << 7);
            break;
        case 4:
            flags = (flags & ~0x1Cu & ~0x780u) | (2u << 7);
            break;
        default:
            break;
    }
    P->Set_Flags(flags);
    P->Set_Serial(serial);

    uint8_t key[16];
    if (cls == 3 || cls == 4) {
        m_pLooper->Key_A(key);
        P->Make_Check(key);
        if (ins & (1u << 22)) P->Encrypt_Body(key);
        explicit_bzero(key, sizeof key);
    } else if (cls == 1) {
        P->Set_Session_Byte(m_pLooper->Session_Byte());
        m_pLooper->Key_B(key);
        P->Make_Check(key);
        if (ins & (1u << 22)) P->Encrypt_Body(key);
        explicit_bzero(key, sizeof key);
    }

    mRsp.m_bPost = 0;
    auto ask = std::make_unique<CEngTransmitAsk>();
    ask->nSerial = serial;
    ask->nSendFlags = static_cast<uint8_t>((m_nTransFlag[0] ? 1 : 0) | (m_nTransFlag[1] ? 2 : 0));
    ask->strHost = m_strHost.substr(0, 63);
    ask->nPort = m_nPort;
    ask->bPost = 1;
    ask->nUISerial = mAsk.m_nSerial;
    ask->nIns = ins;
    ask->handler = handler;
    ask->nCode = own;
    ask->nLooperGen = m_pLooper->Generation();
    ask->bTcp = tcp;
    const unsigned char* bytes = P->Get_Packet();
    ask->packet.assign(bytes, bytes + P->Get_Packet_Len());
    m_strHost.clear();
    m_nPort = 0;
    m_nTransFlag[0] = m_nTransFlag[1] = 0;
    m_pLooper->Note_Sent(mAsk.m_nSerial);
    Engine_Transport()->Transmit(std::move(ask));
    return serial;
}

// ---- timer list ----

namespace {

struct Timer_Entry {
    uint64_t delay;
    uint64_t start;
    uint32_t cmd;
    uint32_t len;
    unsigned char* Data() { return reinterpret_cast<unsigned char*>(this + 1); }
};

}  // namespace

CEngTimerList::~CEngTimerList() {
    Clear();
}

int CEngTimerList::equal(void* key, void* data) {
    return static_cast<Timer_Entry*>(key)->cmd == static_cast<Timer_Entry*>(data)->cmd;
}

int CEngTimerList::Add_Timer(uint64_t delayMs, uint32_t cmd, const CDriveTLV* tlv) {
    if (cmd == 0) return 0;
    Timer_Entry key{};
    key.cmd = cmd;
    Drive_Free(remove(&key));
    if (count() >= kMaxEntries) return 0;
    uint32_t len = tlv ? tlv->GetLen() : 0;
    auto* e = static_cast<Timer_Entry*>(Drive_Calloc(sizeof(Timer_Entry) + len));
    if (!e) return 0;
    e->delay = delayMs;
    e->start = Drive_Now_Ms();
    e->cmd = cmd;
    e->len = len;
    if (len) std::memcpy(e->Data(), tlv->GetBuf(), len);
    push(e);
    return 1;
}

void CEngTimerList::Tick() {
    uint64_t now = Drive_Now_Ms();
    std::vector<Timer_Entry*> due;
    Lock();
    for (void* d = begin(0); d; d = next()) {
        auto* e = static_cast<Timer_Entry*>(d);
        if (e->start + e->delay <= now) {
            due.push_back(e);
            del();
        }
    }
    Unlock();
    for (Timer_Entry* e : due) {
        m_pLooper->Post_Cmd(e->cmd, e->len ? e->Data() : nullptr, e->len);
        Drive_Free(e);
    }
}

void CEngTimerList::Clear() {
    while (void* p = pop()) Drive_Free(p);
}

// ---- request serial ----

namespace {
CTDMutex g_serialLock;
uint32_t g_nSerial = 0;
}  // namespace

uint32_t Engine_Get_Serial() {
    CTDAutoLock g(g_serialLock);
    if (g_nSerial == 0) g_nSerial = Drive_Now_Sec();
    return g_nSerial++;
}

void Engine_Reset_Serial() {
    CTDAutoLock g(g_serialLock);
    g_nSerial = 0;
}

// ---- module factory ----

namespace {

const char* const kCateClass[32] = {
    "CPublicMain",
    "CAccountMain",
    "",
    "CPlayerMain",
    "CEntityMain",
    "CProductMain",
    "",
    "",
    "CMsgMain",
    "CPhotoMain",
    "CRoomMain",
    "",
    "",
    "",
    "CTimerMain",
    "CFriendMain",
    "CWeelMain",
    "",
    "CGiftMain",
    "CWorkMain",
    "CPoolMain",
    "CPhoneMain",
    "CTowerMain",
    "CNetMain",
    "",
    "CTideMain",
    "",
    "CBoatMain",
    "CHomeMain",
    "CRaceMain",
    "CHonorMain",
    "CChainMain",
};

std::mutex g_factoryLock;
CEngCateFactory g_factories[32];

}  // namespace

const char* Engine_Cate_Class(uint32_t number) {
    return number < 32 ? kCateClass[number] : "";
}

void Engine_Register_Cate(uint32_t number, CEngCateFactory factory) {
    if (number >= 32 || !kCateClass[number][0]) return;
    std::lock_guard<std::mutex> g(g_factoryLock);
    g_factories[number] = std::move(factory);
}

CEngCate* Engine_New_Cate(uint32_t number, CEngLooper* looper) {
    if (number >= 32) return nullptr;
    CEngCateFactory f;
    {
        std::lock_guard<std::mutex> g(g_factoryLock);
        f = g_factories[number];
    }
    return f ? f(number, looper) : nullptr;
}
