// The numbers both sides of the bridge agree on: engine commands, TLV tags and
// the status words an answer carries. Commands and tags come from their lists
// (TDEngineCmds.inc, TDEngineTags.inc), which also give the log its names.
#pragma once

// The command a client posts through the bridge.
enum TDEngineCmd {
#define TD_CMD(name, code, desc) name = code,
#include "engine/bridge/TDEngineCmds.inc"
#undef TD_CMD
    // Commands the client posts that the catalogue (and so the log) has no row for.
    _Cmd_Public_Clean_RedDot = 0x35,
    _Cmd_Player_Get_Famous = 0x342,
    _Cmd_Room_Bit = 0xA1B,  // grabbing a bit fish in a room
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
    kStatusPhotoFailed = 0x10101,    // a picture upload failed
};

// Server statuses that something acts on; the others only carry a display text.
enum TDEngineServerStatus {
    kStatusSessionExpired = 81,  // the session is gone: log in again
    kStatusWrongPassword = 82,   // with _Tag_Status_Value = the failed tries so far
    kStatusLocked = 83,          // too many failed tries
    kStatusAbnormal = 84,        // the account must be verified before it logs in
    kStatusSessionTaken = 85,    // the session check failed: another device took it
    kStatusTryLater = 521,
    kStatusBadPhone = 546,
    kStatusSuspended = 605,
    kStatusLoginRefused = 606,
    kStatusRegistered = 1025,  // the phone, or the device of a guest, has a formal account
};

// Event kinds of the message channel: tag _Tag_Kind of each kStatusLocal answer
// to the registered channel command.
enum TDEngineEvent {
    kNotify_Ack = 0,  // an acknowledgement item the heartbeat received
    kNotify_Dialog_Ack = 1,
    kNotify_Dialog = 21,
    kNotify_Dialog_Deleted = 40,
    kNotify_Dialog_Other = 41,
    kNotify_Chat = 50,
    kNotify_History = 51,
    kNotify_Circle = 52,
    kNotify_Action = 53,
    kNotify_Feed = 54,
    kNotify_Waves = 55,
    kNotify_Circle_Work = 57,
    kNotify_System_Ack = 58,
    kNotify_Circle_Live = 59,
    kNotify_Mark = 60,
    kNotify_Tide = 61,
    kNotify_Login_Flag = 70,
    kNotify_Media_Progress = 100,
    kNotify_Msg_Status = 102,
    kNotify_Login_Other = 103,
    kNotify_Setting = 104,  // a red dot: {_Tag_Eg_Key = setting key, _Tag_Eg_Value = value}
    kNotify_Data_Cleared = 105,
    kNotify_Names_Changed = 106,
    kNotify_Network = 107,
};
