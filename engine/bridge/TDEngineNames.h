// The numbers both sides of the bridge agree on: engine commands, TLV tags and
// the status words an answer carries. Commands and tags come from their lists
// (TDEngineCmds.inc, TDEngineTags.inc), which also give the log its names.
#pragma once

// The command a client posts through the bridge.
enum TDEngineCmd {
#define TD_CMD(name, code, desc) name = code,
#include "engine/bridge/TDEngineCmds.inc"
#undef TD_CMD
};

// A TLV element's tag, in command arguments, answers and packet bodies alike.
enum TDEngineTag {
#define TD_TAG(name, code) name = code,
#include "engine/bridge/TDEngineTags.inc"
#undef TD_TAG
};

// Status words. 0 is success; kStatusMore..kStatusLocal are intermediate (more
// answers follow for the same command); every other value is final, server
// statuses included.
enum TDEngineStatus {
    kStatusMore = 0x10000,           // the first intermediate status
    kStatusTransportMore = 0x10064,  // the last one the transport reports on its way
    kStatusLocal = 0x10065,          // local data before the server's, and channel events
    kStatusNotSent = 0x10066,        // request not delivered
    kStatusNoModule = 0x10067,       // no module has the command's module number
    kStatusNotSupport = 0x10068,     // the module does not handle the command
    kStatusNoLooper = 0x10070,       // no looper takes it, or the engine is stopping
    kStatusFailed = 0x100FF,         // a module's general failure
    kStatusNoData = 0x10100,         // nothing stored locally
};
