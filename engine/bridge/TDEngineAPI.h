// TDEngineAPI: the client layer's one door into the engine. Commands go in
// as a number and TLV bytes; every answer comes back as (status, TLV) to the
// completion, on the queue the caller named.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/dispatch/queue.h"

// (command code, long parameter, int parameter, status word, answer bytes or null, length)
using TDEngineBlock =
    std::function<void(int cmd, int64_t lParam, int nParam, int status, const char* data, int len)>;

class TDEngineAPI {
public:
    static TDEngineAPI& shareInstance();

    static void EngineInit(unsigned int logSwitch, unsigned int clientVersion);
    static void EngineShut();
    // Must come before EngineInit; cut to 256 characters.
    static void EngineRootDir(const char* path);
    // Queues the command; `block` runs on `queue` (the main queue when null) for
    // every answer, the last time with a final status.
    static void EngineCmd(int cmd, const char* tlvIn, int tlvLen, uint64_t code, int64_t lParam,
                          int nParam, pf::QueuePtr queue, TDEngineBlock block);
    static const char* EngineGetUUID();
    static void EngineSetCenterAddr(const char* host, int port) {}
    static void EngineSetLocalAddr(const char* host, int port, int ackPort, int tidePort) {}
    static void EngineEnterBackground();
    static void EngineEnterForeground();
    static void EngineSetPush(const std::vector<uint8_t>& token, unsigned char enabled,
                              unsigned char device, unsigned char sound, unsigned char text,
                              const std::string& appId);
    static void EngineLog(const char* text);
    static std::string EngineGetPath(int mode);
    static void EngineSetNetType(int type);

private:
    TDEngineAPI() = default;
};
