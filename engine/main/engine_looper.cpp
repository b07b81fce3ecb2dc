#include "engine/main/engine_looper.h"

#include <cstring>
#include <new>
#include <vector>

#include "engine/bridge/TDEngineNames.h"
#include "engine/main/engine_cate.h"
#include "engine/main/engine_main.h"
#include "engine/main/engine_name.h"
#include "engine/main/engine_packet.h"
#include "engine/main/engine_store.h"
#include "share/drive/drive_clock.h"
#include "share/drive/drive_log.h"
#include "share/drive/drive_mem.h"

namespace {

// The looper table and the loopers that closed themselves and wait to be joined.
CTDMutex g_tableLock;
// How deep this thread is inside the table lock: a command posted while it is
// held (a looper opening posts its clean-up timer) must not try to take it again.
thread_local int t_nTableDepth = 0;
struct TableGuard {
    TableGuard() {
        g_tableLock.Lock();
        ++t_nTableDepth;
    }
    ~TableGuard() {
        --t_nTableDepth;
        g_tableLock.Unlock();
    }
    TableGuard(const TableGuard&) = delete;
    TableGuard& operator=(const TableGuard&) = delete;
};
CEngLooper* g_apLooper[CEngLooper::kSlots] = {};
std::vector<CEngLooper*> g_zombies;
std::atomic<uint64_t> g_nGen{0};
thread_local CEngLooper* t_pLooper = nullptr;

// Slot 0 is the logged-out looper: only these modules, and of module 8 only
// 0x800 and the commands from 0x864 on.
bool looper0Admits(uint32_t cmd) {
    uint32_t cate = cmd & 0xFFFF00;
    return cate == 0x000 || cate == 0x100 || cate == 0x800 || cate == 0x900 || cate == 0xC00 ||
           cate == 0x1500;
}

// Newly arrived commands go ahead of everything but commands marked to keep their place.
int beforeFresh(void* existing, void*) {
    auto* item = static_cast<Record_Looper_Item*>(existing);
    return !(item->type == 0 && (static_cast<Record_Engine_Ask*>(existing)->nCmd & kCmdKeepBit));
}

// The open looper of `code`, table lock held.
CEngLooper* openLooperOf(uint64_t code) {
    for (CEngLooper* l : g_apLooper)
        if (l && l->Code() == code && l->Is_Open()) return l;
    return nullptr;
}

void freeItem(Record_Looper_Item* item) {
    if (!item) return;
    if (item->type == 0) {
        Engine_Ask_Free(static_cast<Record_Engine_Ask*>(item));
    } else {
        auto* r = static_cast<Record_Looper_Rsp*>(item);
        r->~Record_Looper_Rsp();
        Drive_Free(r);
    }
}

}  // namespace

CEngLooper::CEngLooper() : Drive_Chread("TidemarLooper") {
    m_pAsk = Engine_Transport()->New_Ask_Packet();
    m_pRet = Engine_Transport()->New_Ret_Packet();
    m_pTimers = new CEngTimerList(this);
}

CEngLooper::~CEngLooper() {
    if (m_bOpen.load() || Running()) Close();
    delete m_pTimers;
    delete m_pAsk;
    delete m_pRet;
    TD_LOG("CEngLooper 释放了");
}

int CEngLooper::Stop() {
    m_bStop = true;
    m_queue.Quit();
    return Drive_Chread::Stop();
}

// ---- table operations ----

CEngLooper* CEngLooper::Open_Locked(const uint8_t* session, uint64_t code) {
    int slot = -1;
    for (int i = 0; i < kSlots; ++i)
        if (g_apLooper[i] && g_apLooper[i]->m_nCode == code && g_apLooper[i]->m_bOpen.load()) {
            slot = i;
            break;
        }
    bool fresh = false;
    if (slot < 0) {
        int from = code == 0 ? 0 : 1, to = code == 0 ? 1 : kSlots;
        for (int i = from; i < to && slot < 0; ++i)
            if (!g_apLooper[i]) slot = i;
        if (slot < 0) return nullptr;
        g_apLooper[slot] = new (std::nothrow) CEngLooper;
        if (!g_apLooper[slot]) return nullptr;
        fresh = true;
    }
    CEngLooper* l = g_apLooper[slot];
    if (fresh) {
        l->m_nIndex = slot;
        l->Open(code);
    }
    if (session) {
        CTDAutoLock g(l->m_sessionLock);
        std::memcpy(l->m_session, session, kSessionSize);
    }
    if (fresh && slot != 0) {
        CDriveTLV tlv;
        tlv.AddLargeInt(_Tag_Interval, 3600000);
        tlv.AddInt(_Tag_Time, 172800);
        Engine_Post_Cmd(_Cmd_Public_Timer_ClearData, tlv.GetBuf(), tlv.GetLen(), code);
    }
    return l;
}

CEngLooper* CEngLooper::Open_Looper(const uint8_t* session, uint64_t code) {
    Reap();
    TableGuard g;
    return Open_Locked(session, code);
}

CEngLooper* CEngLooper::Find_Looper(uint64_t code) {
    TableGuard g;
    return openLooperOf(code);
}

int CEngLooper::Open_Count() {
    TableGuard g;
    int n = 0;
    for (CEngLooper* l : g_apLooper) n += l && l->m_bOpen.load();
    return n;
}

void CEngLooper::Close_Loopers(int first) {
    std::vector<CEngLooper*> victims;
    {
        TableGuard g;
        for (int i = first < 0 ? 0 : first; i < kSlots; ++i) {
            if (!g_apLooper[i]) continue;
            victims.push_back(g_apLooper[i]);
            g_apLooper[i]->m_bOpen = false;  // no more outcomes or commands reach it
            g_apLooper[i] = nullptr;
        }
    }
    for (CEngLooper* l : victims) {
        if (l == t_pLooper) {
            // We run inside it: it closes itself after the current record; joined later.
            l->m_bCloseSelf = true;
            TableGuard g;
            g_zombies.push_back(l);
            continue;
        }
        l->Close();
        delete l;
    }
    Reap();
}

void CEngLooper::Reap() {
    std::vector<CEngLooper*> done;
    {
        TableGuard g;
        for (auto it = g_zombies.begin(); it != g_zombies.end();) {
            if (*it != t_pLooper) {
                done.push_back(*it);
                it = g_zombies.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (CEngLooper* l : done) {
        l->Stop();
        delete l;
    }
}

void CEngLooper::Dispatch_Cmd(Record_Engine_Ask* r) {
    if (!r) return;
    Reap();
    TableGuard g;
    // The engine's own posts for a user (its timer task, a clean-up timer, a
    // heartbeat event) outlive the looper that made them; only a client command
    // may open a user's looper, so a logout's close stays closed.
    if (r->bInternal && r->code != 0 && !openLooperOf(r->code)) {
        TD_LOG("looper of %llu closed, internal command 0x%X dropped",
               static_cast<unsigned long long>(r->code), r->nCmd);
        Engine_Post_Rsp(r->serial, kStatusNoLooper, nullptr, 0);
        Engine_Ask_Free(r);
        return;
    }
    CEngLooper* l = Open_Locked(nullptr, r->code);
    if (!l) {
        TD_LOG("未找到looper！");
        Engine_Post_Rsp(r->serial, kStatusNoLooper, nullptr, 0);
        Engine_Ask_Free(r);
        return;
    }
    if (l->m_nIndex == 0) {
        TD_LOG("looper0 going");
        uint32_t c = r->nCmd & 0xFFFFFF;
        bool refuse = true;
        if (r->code != 0)
            TD_LOG("错误：looper0 运行用户code:%llu的指令",
                   static_cast<unsigned long long>(r->code));
        else if (!looper0Admits(c))
            TD_LOG("错误：looper0执行nCate:%d 指令：0x%x", c & 0xFFFF00, r->nCmd);
        else if (c >= 0x801 && c <= 0x863)
            TD_LOG("错误：looper0 运行用户looper1 的消息指令0x%x,会导致各种错误！", r->nCmd);
        else
            refuse = false;
        if (refuse) {
            Engine_Post_Rsp(r->serial, kStatusNoLooper, nullptr, 0);
            Engine_Ask_Free(r);
            return;
        }
        TD_LOG("looper0执行nCate:%d 指令：0x%x", r->nCmd & 0xFFFF00, r->nCmd);
    }
    l->Queue_Cmd(r);
}

bool CEngLooper::Queue_On_Open(Record_Engine_Ask* r) {
    if (!r || r->code == 0 || t_nTableDepth) return false;
    TableGuard g;
    for (int i = 1; i < kSlots; ++i) {
        CEngLooper* l = g_apLooper[i];
        if (l && l->m_nCode == r->code && l->m_bOpen.load()) {
            l->Queue_Cmd(r);
            return true;
        }
    }
    return false;
}

void CEngLooper::Answer_To_Looper(uint32_t uiSerial, uint32_t ins, const CEngRspHandler& handler,
                                  uint64_t code, uint64_t gen, uint32_t status,
                                  const unsigned char* bytes, uint32_t len) {
    if (!bytes) len = 0;
    TableGuard g;
    CEngLooper* l = nullptr;
    for (CEngLooper* c : g_apLooper)
        if (c && c->m_nCode == code && c->m_nGen == gen && c->m_bOpen.load()) l = c;
    if (!l) {
        TD_LOG("looper of %llu gone, outcome 0x%X of serial %u dropped",
               static_cast<unsigned long long>(code), status, uiSerial);
        return;
    }
    void* block = Drive_Calloc(sizeof(Record_Looper_Rsp) + len);
    if (!block) return;
    auto* r = new (block) Record_Looper_Rsp{};
    r->type = 1;
    r->nUISerial = uiSerial;
    r->nStatus = status;
    r->nIns = ins;
    r->nUser = 0;
    r->handler = handler;
    r->len = len;
    if (len) std::memcpy(r->Data(), bytes, len);
    l->m_queue.push(r);
}

void CEngLooper::Register_All(const int32_t filter[4]) {
    TableGuard g;
    for (CEngLooper* l : g_apLooper)
        if (l && l->m_bOpen.load()) l->Register(filter);
}

void CEngLooper::Unregister_All(const int32_t filter[4]) {
    TableGuard g;
    for (CEngLooper* l : g_apLooper)
        if (l && l->m_bOpen.load()) l->Unregister(filter);
}

// ---- one looper ----

void CEngLooper::Open(uint64_t code) {
    m_nCode = code;
    m_nGen = ++g_nGen;
    if (code != 0 && Engine_Store_Hooks().open_user) Engine_Store_Hooks().open_user(*this, code);
    TD_LOG("looper first open.");
    if (code != 0 && Engine_Store_Hooks().select_setting) {
        uint32_t v = 0;
        if (Engine_Store_Hooks().select_setting(*this, 8196, v))
            m_nRelate = static_cast<uint8_t>(v);
        if (Engine_Store_Hooks().select_setting(*this, 8202, v)) m_nRelateMark = v;
    }
    m_bOpen = true;
    Start();
}

void CEngLooper::Queue_Cmd(Record_Engine_Ask* r) {
    m_queue.push(r, &beforeFresh);
}

void CEngLooper::Close() {
    TD_LOG("close looper of %lld", static_cast<long long>(m_nCode));
    m_bOpen = false;
    if (this != t_pLooper) Stop();
    Release_User();
}

// Everything still waiting gets its final answer: commands 0x10070, requests 0x10066.
void CEngLooper::Release_User() {
    if (m_pEngAck) {
        m_pEngAck->Stop();
        delete m_pEngAck;
        m_pEngAck = nullptr;
        TD_LOG("m_pEngAck 释放了");
    }
    while (auto* item = static_cast<Record_Looper_Item*>(m_queue.pop())) {
        if (item->type == 0) {
            Engine_Post_Rsp(static_cast<Record_Engine_Ask*>(item)->serial, kStatusNoLooper, nullptr,
                            0);
        } else {
            ++m_inflight[static_cast<Record_Looper_Rsp*>(item)->nUISerial];
        }
        freeItem(item);
    }
    for (auto& [serial, n] : m_inflight)
        if (n > 0) Engine_Post_Rsp(serial, kStatusNotSent, nullptr, 0);
    m_inflight.clear();
    for (CEngCate*& c : m_apCate) {
        delete c;
        c = nullptr;
    }
    if (m_nCode != 0 && Engine_Store_Hooks().close_user) Engine_Store_Hooks().close_user(*this);
    m_pMessage = nullptr;
    m_pUser = nullptr;
    m_pTask = nullptr;
    m_pBoat = nullptr;
    m_pTimers->Clear();
    {
        CTDAutoLock g(m_filterLock);
        m_filters.Clear();
    }
    m_nIndex = -1;
}

CEngCate* CEngLooper::Get_Cate(uint32_t moduleCode) {
    uint32_t n = (moduleCode >> 8) & 0xFFFF;
    if (n >= kCates) return nullptr;
    if (!m_apCate[n]) m_apCate[n] = Engine_New_Cate(n, this);
    return m_apCate[n];
}

void CEngLooper::Post_Cmd(uint32_t cmd, const void* bytes, uint32_t len) {
    Engine_Post_Cmd(cmd, bytes, len, m_nCode);
}

void CEngLooper::Post_Cmd_TLV(uint32_t cmd, const CDriveTLV* tlv) {
    Post_Cmd(cmd, tlv ? tlv->GetBuf() : nullptr, tlv ? tlv->GetLen() : 0);
}

void CEngLooper::Post_Rsp(uint32_t serial, const CDriveTLV* tlv, uint32_t status) {
    if (serial && tlv) Engine_Post_Rsp(serial, status, tlv->GetBuf(), tlv->GetLen());
}

void CEngLooper::Msg_Notify(uint32_t kind, CDriveTLV* tlv) {
    Engine_Msg_Notify(m_nCode, kind, tlv);
}

namespace {

void readFilter(const unsigned char* p, int32_t f[4]) {
    for (int i = 0; i < 4; ++i) std::memcpy(&f[i], p + 4 * i, 4);
}

}  // namespace

int CEngLooper::Register(const int32_t filter[4]) {
    CTDAutoLock g(m_filterLock);
    for (int ok = m_filters.SeekTLV(_Tag_P1); ok; ok = m_filters.NextTLV()) {
        if (m_filters.GetTagLen() != 16) continue;
        int32_t f[4];
        readFilter(m_filters.GetValue(), f);
        if (f[0] == filter[0] && f[1] == filter[1] && f[2] == filter[2]) {
            TD_LOG("错误：重复了注册了！");
            return 0;
        }
    }
    return m_filters.AddTLV(_Tag_P1, filter, 16);
}

int CEngLooper::Unregister(const int32_t filter[4]) {
    CTDAutoLock g(m_filterLock);
    for (int ok = m_filters.SeekTLV(_Tag_P1); ok; ok = m_filters.NextTLV()) {
        int32_t f[4];
        readFilter(m_filters.GetValue(), f);
        if (f[0] == filter[0] && f[1] == filter[1] && f[2] == filter[2])
            return m_filters.DeleteValue(m_filters.GetValue(), 16);
    }
    return 0;
}

void CEngLooper::Dispatch_Push(const void* record, uint32_t len, int kind) {
    if (!record || !len) {
        TD_LOG("错误：数据参数错误！");
        return;
    }
    std::vector<int32_t> filters;
    {
        CTDAutoLock g(m_filterLock);
        for (int ok = m_filters.SeekTLV(_Tag_P1); ok; ok = m_filters.NextTLV()) {
            int32_t f[4];
            readFilter(m_filters.GetValue(), f);
            filters.insert(filters.end(), f, f + 4);
        }
    }
    auto* b = static_cast<const unsigned char*>(record);
    for (size_t i = 0; i + 4 <= filters.size(); i += 4) {
        const int32_t* f = &filters[i];
        CEngCate* cate = Get_Cate(static_cast<uint32_t>(f[0]));
        if (!cate) continue;
        if (kind == 0) {
            // Type and subtype sit at record bytes 14 and 15.
            if (len < 16) continue;
            if (f[1] != -1 && f[1] != b[14]) continue;
            if (f[2] != -1 && f[2] != b[15]) continue;
            cate->On_Push(record, len);
        } else if (kind == 1) {
            if (len < 12) continue;
            uint32_t word;
            std::memcpy(&word, b + 8, 4);
            if (f[3] != -1 && static_cast<uint32_t>(f[3] - 1) != ((word >> 1) & 0x7F)) continue;
            cate->On_Action(record, len);
        } else {
            TD_LOG("错误：暂时不支持的类型");
        }
    }
}

void CEngLooper::Key_A(uint8_t out[16]) {
    CTDAutoLock g(m_sessionLock);
    std::memcpy(out, m_session + 8, 16);
}

void CEngLooper::Key_B(uint8_t out[16]) {
    CTDAutoLock g(m_sessionLock);
    std::memcpy(out, m_session + 24, 16);
}

uint8_t CEngLooper::Session_Byte() {
    CTDAutoLock g(m_sessionLock);
    return m_session[81];
}

uint64_t CEngLooper::Heartbeat_Value() {
    CTDAutoLock g(m_sessionLock);
    uint64_t v;
    std::memcpy(&v, m_session + 56, 8);
    return v;
}

void CEngLooper::Set_Heartbeat_Value(uint64_t v) {
    CTDAutoLock g(m_sessionLock);
    std::memcpy(m_session + 56, &v, 8);
}

uint32_t CEngLooper::Room_List_Time() {
    CTDAutoLock g(m_sessionLock);
    uint32_t v;
    std::memcpy(&v, m_session + 152, 4);
    return v;
}

void CEngLooper::Set_Room_List_Time(uint32_t v) {
    CTDAutoLock g(m_sessionLock);
    std::memcpy(m_session + 152, &v, 4);
}

uint32_t CEngLooper::Basket_Time() {
    CTDAutoLock g(m_sessionLock);
    uint32_t v;
    std::memcpy(&v, m_session + 148, 4);
    return v;
}

void CEngLooper::Set_Basket_Time(uint32_t v) {
    CTDAutoLock g(m_sessionLock);
    std::memcpy(m_session + 148, &v, 4);
}

void CEngLooper::Session(uint8_t out[kSessionSize]) {
    CTDAutoLock g(m_sessionLock);
    std::memcpy(out, m_session, kSessionSize);
}

void CEngLooper::Run() {
    t_pLooper = this;
    uint32_t lastTick = Drive_Now_Sec();
    uint32_t lastTask = lastTick;
    m_bTimerPending = false;
    // Message store changes are synced as a group: once the queue runs dry, or after a
    // burst of answers, one sync per cell covers everything done since the last one, and
    // only then are the answers and notices about those changes let out.
    CEngHeldAnswers held;
    constexpr size_t kHeld_Max = 256;
    auto durable = [&] {
        if (m_nCode != 0 && Engine_Store_Hooks().sync_user) Engine_Store_Hooks().sync_user(*this);
        held.Release();
    };
    // A looper taken out of the table runs nothing more; its closer answers what is left.
    while (!Stopping() && m_bOpen.load()) {
        if (m_queue.count() == 0 || held.Size() >= kHeld_Max) durable();
        if (!m_queue.Wait(1000)) break;
        if (Stopping()) break;
        uint32_t now = Drive_Now_Sec();
        if (now - lastTick >= 2) {
            m_pTimers->Tick();
            lastTick = now;
        }
        if (m_pTask && !m_bTimerPending && now - lastTask >= 2) {
            Engine_Post_Cmd(_Cmd_Timer_Task, nullptr, 0, m_nCode);
            m_bTimerPending = true;
            lastTask = now;
        }
        auto* item = static_cast<Record_Looper_Item*>(m_queue.pop());
        if (!item) continue;
        if (item->type == 1) {
            Run_Rsp(static_cast<Record_Looper_Rsp*>(item));
        } else if (item->type == 0) {
            m_pEngineAsk = static_cast<Record_Engine_Ask*>(item);
            Run_Cmd(m_pEngineAsk);
            m_pEngineAsk = nullptr;
        }
        freeItem(item);
    }
    durable();
    if (m_bCloseSelf.load()) {
        TD_LOG("close looper of %lld", static_cast<long long>(m_nCode));
        Release_User();
    }
    t_pLooper = nullptr;
}

void CEngLooper::Run_Rsp(Record_Looper_Rsp* r) {
    auto it = m_inflight.find(r->nUISerial);
    if (it != m_inflight.end() && --it->second <= 0) m_inflight.erase(it);
    if (r->nStatus == kStatusSessionTaken) m_bClass4Lock = true;
    if (r->len > 0)
        m_pRet->Set_Packet(r->Data(), r->len);
    else
        m_pRet->Clear();
    if (r->nIns & (1u << 21)) {
        uint32_t cls = (r->nIns >> 24) & 7;
        uint8_t key[16];
        if (cls == 3 || cls == 4) {
            Key_A(key);
            m_pRet->Decrypt_Body(key);
        } else if (cls == 1) {
            Key_B(key);
            m_pRet->Decrypt_Body(key);
        }
    }
    if (!r->handler) return;
    CEngRspData rsp = r->handler(r->nStatus, m_pRet, nullptr);
    if (rsp.m_bPost)
        Engine_Post_Rsp(r->nUISerial, rsp.m_nStatus, rsp.GetLen() ? rsp.GetBuf() : nullptr,
                        rsp.GetLen());
    else
        TD_LOG("Skip Response : %u", r->nUISerial);
}

void CEngLooper::Run_Cmd(Record_Engine_Ask* r) {
    uint32_t cmd = r->nCmd & ~(kCmdServerBit | kCmdKeepBit);
    if (cmd == _Cmd_Timer_Task) {
        m_bTimerPending = false;
    } else if (g_nLogSwitch) {
        const char* desc = nullptr;
        Engine_Cmd_Name(cmd, nullptr, &desc);
        TD_LOG("Engine Command(%04X/%s) : Code=%lld Serial=%u Looper=%d", cmd, desc,
               static_cast<long long>(m_nCode), r->serial, m_nIndex);
    }
    uint32_t n = (r->nCmd >> 8) & 0xFFFF;
    CEngCate* cate = n < kCates ? Get_Cate(r->nCmd) : nullptr;
    if (!cate) {
        TD_LOG("\n\n ** 没有此cmd, m_pEngineAsk->nCmd = %u\n", r->nCmd);
        Engine_Post_Rsp(r->serial, kStatusNoModule, nullptr, 0);
        return;
    }
    cate->Begin_Cmd();
    cate->Run_Cmd();
    cate->End_Cmd();
}
