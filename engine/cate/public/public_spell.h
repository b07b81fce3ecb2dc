// The spelling of a name, which lists sort and search by. This client converts no names: every
// name spells as the empty string, and callers keep a spelling they already have.
#pragma once

#include <string>

inline std::string Get_Name_Spell(const char*) {
    return {};
}
