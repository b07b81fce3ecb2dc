// Loopers: one worker thread per user code (at most five) that runs the
// user's commands, the outcomes of its requests and its timer work one at a
// time, in module objects created by module number on first use.
#pragma once

#include <atomic>
#include <cstdint>
#include <unordered_map>

#include "engine/main/engine_task.h"
#include "engine/main/engine_transport.h"
#include "share/drive/drive_list.h"
#include "share/drive/drive_lock.h"
#include "share/drive/drive_thread.h"
#include "share/drive/drive_tlv.h"

class CEngCate;
class CEngTimerList;
class CEngAskPacket;
class CEngRetPacket;
class CEngAckBase;
class GTDMessage;
class GTDUser;
class GTDTask;
class GTDBoat;

// An outcome of a request, queued on its looper (type 1).
struct Record_Looper_Rsp : Record_Looper_Item {
    uint32_t nUISerial;
    uint32_t nStatus;
    uint32_t nIns;
    uint64_t nUser;
    CEngRspHandler handler;
    uint32_t len;
    unsigned char* Data() { return reinterpret_cast<unsigned char*>(this + 1); }
};

class CEngLooper : public Drive_Chread {
public:
    static constexpr int kSlots = 5;
    static constexpr int kCates = 32;
    static constexpr uint32_t kSessionSize = 192;

    // Looper table operations (any thread).
    // The looper of `code`, opened now when needed; null when no slot is free.
    // Slot 0 serves user code 0 only. `session` (192 bytes) refreshes the session block.
    static CEngLooper* Open_Looper(const uint8_t* session, uint64_t code);
    static CEngLooper* Find_Looper(uint64_t code);
    // Closes the loopers of slots first..4. Called from a looper's own thread,
    // that looper finishes its current record first and closes itself.
    static void Close_Loopers(int first);
    // Takes ownership of the record (command thread). A client command opens its
    // user's looper when needed; an internal one runs only on an open looper.
    static void Dispatch_Cmd(Record_Engine_Ask* r);
    // Queues the record on the looper of its user when that looper is already
    // open (slot 0 excepted: its commands are screened on the command thread).
    // Opens and joins nothing. False leaves the record to the caller.
    static bool Queue_On_Open(Record_Engine_Ask* r);
    // An outcome from the transport; dropped unless the looper of `code` is still
    // the opening `gen` that sent the request.
    static void Answer_To_Looper(uint32_t uiSerial, uint32_t ins, const CEngRspHandler& handler,
                                 uint64_t code, uint64_t gen, uint32_t status,
                                 const unsigned char* bytes, uint32_t len);
    static void Register_All(const int32_t filter[4]);
    static void Unregister_All(const int32_t filter[4]);
    static int Open_Count();

    // Operations on one looper (its own thread, unless said).
    CEngCate* Get_Cate(uint32_t moduleCode);
    CEngCate* Get_Cate_By_Cmd(uint32_t cmd) { return Get_Cate(cmd); }
    void Post_Cmd(uint32_t cmd, const void* bytes, uint32_t len);
    void Post_Cmd_TLV(uint32_t cmd, const CDriveTLV* tlv);
    void Post_Rsp(uint32_t serial, const CDriveTLV* tlv, uint32_t status);
    void Msg_Notify(uint32_t kind, CDriveTLV* tlv);
    // (module code, type, subtype, class); -1 = any. Any thread.
    int Register(const int32_t filter[4]);
    int Unregister(const int32_t filter[4]);
    // kind 0: a received message record; kind 1: an action record.
    void Dispatch_Push(const void* record, uint32_t len, int kind);

    uint64_t Code() const { return m_nCode; }
    int Index() const { return m_nIndex; }
    uint64_t Generation() const { return m_nGen; }
    bool Is_Open() const { return m_bOpen.load(); }
    // Records waiting in the queue (any thread).
    uint64_t Queued() { return m_queue.count(); }
    bool Class4_Locked() const { return m_bClass4Lock.load(); }
    // A new login lifts the lock that a status-85 answer set (any thread).
    void Clear_Class4_Lock() { m_bClass4Lock = false; }
    CEngAskPacket* Ask() { return m_pAsk; }
    CEngRetPacket* Ret() { return m_pRet; }
    CEngTimerList* Timers() { return m_pTimers; }
    Record_Engine_Ask* Current() { return m_pEngineAsk; }
    // Copies of the session block's parts.
    void Key_A(uint8_t out[16]);
    void Key_B(uint8_t out[16]);
    uint8_t Session_Byte();
    uint64_t Heartbeat_Value();
    void Set_Heartbeat_Value(uint64_t v);
    // The session's room-list time: the start of the next server room list.
    uint32_t Room_List_Time();
    void Set_Room_List_Time(uint32_t v);
    // The session's basket time: the server's time of the last complete basket download.
    uint32_t Basket_Time();
    void Set_Basket_Time(uint32_t v);
    void Session(uint8_t out[kSessionSize]);
    // A request of the current command left for the transport.
    void Note_Sent(uint32_t uiSerial) { ++m_inflight[uiSerial]; }

    // Per-user state, filled by the store hooks; null for user code 0.
    GTDMessage* m_pMessage = nullptr;
    GTDUser* m_pUser = nullptr;
    GTDTask* m_pTask = nullptr;
    GTDBoat* m_pBoat = nullptr;
    CEngAckBase* m_pEngAck = nullptr;
    uint8_t m_nRelate = 0;
    uint32_t m_nRelateMark = 0;

    ~CEngLooper() override;

private:
    CEngLooper();
    void Run() override;
    int Stop() override;
    void Open(uint64_t code);
    // Stops the thread (unless it is the caller) and releases everything per user.
    void Close();
    void Release_User();
    void Queue_Cmd(Record_Engine_Ask* r);
    void Run_Rsp(Record_Looper_Rsp* r);
    void Run_Cmd(Record_Engine_Ask* r);

    static CEngLooper* Open_Locked(const uint8_t* session, uint64_t code);
    static void Reap();

    CEngCate* m_apCate[kCates] = {};
    CEngAskPacket* m_pAsk = nullptr;
    CEngRetPacket* m_pRet = nullptr;
    CDriveTLV m_filters;
    CTDMutex m_filterLock;
    int m_nIndex = -1;
    uint8_t m_session[kSessionSize] = {};
    CTDMutex m_sessionLock;
    std::atomic<bool> m_bOpen{false};
    std::atomic<bool> m_bCloseSelf{false};
    std::atomic<bool> m_bClass4Lock{false};
    uint64_t m_nCode = 0;
    uint64_t m_nGen = 0;
    CTDListEx m_queue;
    Record_Engine_Ask* m_pEngineAsk = nullptr;
    CEngTimerList* m_pTimers = nullptr;
    bool m_bTimerPending = false;
    // UI serials with requests at the transport or outcomes not yet run.
    std::unordered_map<uint32_t, int> m_inflight;
};
