#include "engine/main/engine_name.h"

#include <unordered_map>

namespace {

// Lookups come with every logged command; index the tables once.
struct Index {
    explicit Index(const Engine_Name_Row* rows) {
        for (; rows[count].name[0] || rows[count].code; ++count)
            byCode.emplace(rows[count].code, &rows[count]);
    }
    std::unordered_map<uint32_t, const Engine_Name_Row*> byCode;  // emplace keeps the first row
    uint32_t count = 0;
};

const Index& cmdIndex() {
    static const Index i(g_aCmdNames);
    return i;
}
const Index& insIndex() {
    static const Index i(g_aInsNames);
    return i;
}

void lookup(const Index& idx, uint32_t code, const char** name, const char** desc, const char* n0,
            const char* d0) {
    auto it = idx.byCode.find(code);
    if (name) *name = it == idx.byCode.end() ? n0 : it->second->name;
    if (desc) *desc = it == idx.byCode.end() ? d0 : it->second->desc;
}

}  // namespace

void Engine_Cmd_Name(uint32_t cmd, const char** name, const char** desc) {
    lookup(cmdIndex(), cmd, name, desc, "_Cmd_Unkown", "未知引擎指令");
}

void Engine_Ins_Name(uint32_t ins, const char** name, const char** desc) {
    lookup(insIndex(), ins, name, desc, "_Ins_Unkown", "未知指令");
}

uint32_t Engine_Cmd_Count() {
    return cmdIndex().count;
}
uint32_t Engine_Ins_Count() {
    return insIndex().count;
}
