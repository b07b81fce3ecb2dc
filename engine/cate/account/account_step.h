// What the account module's command handlers share with their answer steps.
#pragma once

#include "engine/main/engine_cate.h"
#include "engine/main/engine_code.h"
#include "engine/main/engine_packet.h"
#include "engine/main/engine_transport.h"

// The system code: server field 129, every other field 0.
constexpr uint32_t kAcctSystemServer = 129;

// The code of a server alone: only its server field set.
inline uint64_t Acct_Server_Code(uint32_t server) {
    CTDCode c;
    c.SetServer(server);
    return c.GetData();
}

// A handler's step that answers with what the builder's step left in the module answer.
inline CEngRspHandler Acct_Pass(CEngCate* m) {
    return [m](uint32_t, CEngRetPacket*, void*) { return m->mRsp; };
}
