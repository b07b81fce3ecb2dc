// TDEngineAPI: the client layer's one door into the engine. Commands go in
// as a number and TLV bytes; every answer comes back as a TDEngineAnswer to the
// completion, on the queue the caller named.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/bridge/TDEngineAnswer.h"

class TDEngineAPI {
public:
    static TDEngineAPI& shareInstance();

    static void EngineInit(unsigned int logSwitch, unsigned int clientVersion);
    static void EngineShut();
    // Must come before EngineInit; cut to 256 characters.
    static void EngineRootDir(const char* path);
    // Queues the command; `block` runs on `queue` (the platform's main queue when
    // null) for every answer, the last time with a final status. Each answer is
    // posted to the queue straight from the engine thread that made it.
    static void EngineCmd(int cmd, const char* tlvIn, int tlvLen, uint64_t code, int64_t lParam,
                          int nParam, TDEngineQueue queue, TDEngineBlock block);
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
