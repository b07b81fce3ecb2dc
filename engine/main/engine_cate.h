// CEngCate: the base of every engine module. Runs one command at a time on
// its looper (begin, run, end), answers from mAsk/mRsp, and sends requests
// with Send_Ask. Also the per-looper timer list and the module factory.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/bridge/TDEngineNames.h"
#include "engine/main/engine_data.h"
#include "engine/main/engine_transport.h"
#include "share/drive/drive_list.h"

class CEngLooper;
class CEngAskPacket;
class CEngRetPacket;

class CEngCate {
public:
    CEngCate(uint32_t number, CEngLooper* looper);
    virtual ~CEngCate();
    CEngCate(const CEngCate&) = delete;
    CEngCate& operator=(const CEngCate&) = delete;

    // Handler slots: commands (Main), direct server handler (Server), pushes.
    virtual void On_Cmd() {}
    virtual void On_Ins() {}
    virtual void On_Push(const void* record, uint32_t len);
    virtual void On_Action(const void* record, uint32_t len);

    void Begin_Cmd();
    void Run_Cmd();
    void End_Cmd();
    void Post_Rsp();
    void Not_Support_Cmd() { mRsp.m_nStatus = kStatusNotSupport; }
    // Host and port for the request in the looper's request packet; 1 or 0.
    int Get_Server();
    // Sends the looper's request packet; the request's serial, or 0 when it
    // failed at once (the handler has then run with 0x10066).
    uint32_t Send_Ask(bool allowUdp, void* user, const CEngRspHandler& handler);

    uint32_t Number() const { return m_nNumber; }
    CEngLooper* Looper() { return m_pLooper; }
    CEngAskPacket* Ask() { return m_pAsk; }
    CEngRetPacket* Ret() { return m_pRet; }

    CEngAskData mAsk;
    CEngRspData mRsp;

protected:
    uint32_t m_nNumber;
    uint8_t m_bServer = 0;
    std::string m_strHost;
    uint32_t m_nPort = 0;
    uint8_t m_nTransFlag[2] = {};
    CEngLooper* m_pLooper;
    CEngAskPacket* m_pAsk;
    CEngRetPacket* m_pRet;
};

// Delayed commands of one looper; at most 100, one per command code.
class CEngTimerList : public CTDListEx {
public:
    static constexpr uint32_t kMaxEntries = 100;

    explicit CEngTimerList(CEngLooper* looper) : m_pLooper(looper) {}
    ~CEngTimerList() override;
    int equal(void* key, void* data) override;

    // Replaces an entry of the same command. 0 for command 0 or a full list.
    int Add_Timer(uint64_t delayMs, uint32_t cmd, const CDriveTLV* tlv);
    // Posts every entry that is due (engine clock) and forgets it.
    void Tick();
    void Clear();

private:
    CEngLooper* m_pLooper;
};

// The next request serial; the first one of a process is the Unix time.
uint32_t Engine_Get_Serial();
void Engine_Reset_Serial();

// Module factory by module number (0..31).
using CEngCateFactory = std::function<CEngCate*(uint32_t number, CEngLooper* looper)>;
// The class name of each module number; empty where the number has no module.
const char* Engine_Cate_Class(uint32_t number);
// Installs the constructor of a module (the module's own code does this);
// ignored for numbers without a module.
void Engine_Register_Cate(uint32_t number, CEngCateFactory factory);
// A new module object, or null when the number has no (installed) module.
CEngCate* Engine_New_Cate(uint32_t number, CEngLooper* looper);
