// The chain-street module (module 31), as far as the engine uses it so far: the street check
// that keeps the street table in the shared store up to date. The account module's resource
// import calls it directly with an answer step of its own; every other code is refused.
#pragma once

#include <cstdint>

#include "engine/bridge/TDEngineNames.h"
#include "engine/main/engine_cate.h"
#include "engine/main/engine_ins.h"

// The street check's modes (tag _Tag_Flag): download the table, or compare versions first.
enum : uint8_t {
    kChain_Street_Download = 129,
    kChain_Street_Compare = 131,
};

class CChainDriver : public CEngCate {
public:
    using CEngCate::CEngCate;
};

class CChainServer : public CChainDriver {
public:
    using CChainDriver::CChainDriver;
    // The direct request path is not offered: no caller sets the direct-request bit.
    void On_Ins() override { Not_Support_Cmd(); }
    // Sends the command data as the request body, the mode as the parameter word; the
    // request's serial, 0 when it failed at once (the step has then run with 0x10066).
    uint32_t Ins_Chain_Street_Check(const CEngRspHandler& step);
};

class CChainMain : public CChainServer {
public:
    using CChainServer::CChainServer;
    void On_Cmd() override;
    // The check in the mode of tag 660; the callback's answer is what the looper posts.
    uint32_t Cmd_Chain_Street_Check(const CEngRspHandler& callback);
};

// Registers the module under number 31.
void Chain_Install();
