// Name tables of the engine commands and the server instructions, for the log,
// made from the lists that also name them in code. Codes may repeat in the
// instruction table; the first row wins.

#include "engine/main/engine_name.h"

const Engine_Name_Row g_aCmdNames[] = {
#define TD_CMD(name, code, desc) {#name, code, desc},
#include "engine/bridge/TDEngineCmds.inc"
#undef TD_CMD
    {"", 0, ""},
};

const Engine_Name_Row g_aInsNames[] = {
#define TD_INS(name, code, desc) {#name, code, desc},
#include "engine/main/engine_ins.inc"
#undef TD_INS
    {"", 0, ""},
};
