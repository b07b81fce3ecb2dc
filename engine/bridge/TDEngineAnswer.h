// What a command's answer looks like on its way from the engine to whoever sent the command:
// one record and one callback shape, shared by the engine, its bridge and the client. Kept free
// of engine internals so the client may include it.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

struct TDEngineAnswer {
    uint32_t cmd = 0;    // the command answered
    uint64_t code = 0;   // the user code it ran for
    int64_t lParam = 0;  // the caller's two parameters, handed back
    int32_t nParam = 0;
    // 0x10000..0x10065 say that more answers follow; anything else is the last one.
    uint32_t status = 0;
    std::vector<uint8_t> data;  // the answer's TLV bytes, empty when it has none
};

// Called once per answer, the last time with a final status. The answer is the callee's to keep
// (move its bytes out rather than copy them).
using TDEngineBlock = std::function<void(TDEngineAnswer&& answer)>;

// Runs a task on some queue, in order with the queue's other tasks.
using TDEngineQueue = std::function<void(std::function<void()>)>;
