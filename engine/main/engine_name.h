// Names and descriptions of engine commands and server instructions, for the log.
#pragma once

#include <cstdint>

struct Engine_Name_Row {
    const char* name;
    uint32_t code;
    const char* desc;
};

// Both tables end with a row whose name is empty and code is 0.
extern const Engine_Name_Row g_aCmdNames[];
extern const Engine_Name_Row g_aInsNames[];

// First row with the code; "_Cmd_Unkown" / "未知引擎指令" when none.
void Engine_Cmd_Name(uint32_t cmd, const char** name, const char** desc);
// First row with the code; "_Ins_Unkown" / "未知指令" when none.
void Engine_Ins_Name(uint32_t ins, const char** name, const char** desc);
// Number of rows before the end row.
uint32_t Engine_Cmd_Count();
uint32_t Engine_Ins_Count();
