// What the account module's command handlers share with their answer steps.
#pragma once

#include "engine/main/engine_cate.h"
#include "engine/main/engine_packet.h"
#include "engine/main/engine_transport.h"

// A read from the device that found nothing, or not every requested part.
constexpr uint32_t kAcctStatusNoData = 0x10100;

// A handler's step that answers with what the builder's step left in the module answer.
inline CEngRspHandler Acct_Pass(CEngCate* m) {
    return [m](uint32_t, CEngRetPacket*, void*) { return m->mRsp; };
}
