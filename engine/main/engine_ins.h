// Server instruction codes by name (the list is engine_ins.inc). A code that
// carries two names means the same number in two servers.
#pragma once

enum Engine_Ins {
#define TD_INS(name, code, desc) name = code,
#include "engine/main/engine_ins.inc"
#undef TD_INS
};
