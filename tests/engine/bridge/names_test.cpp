// The bridge's numbers are named once: a second name for a tag compiles, so it is caught here.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/bridge/TDEngineNames.h"

namespace {

TEST(EngineNames, EveryTagNumberHasOneName) {
    std::map<int, std::string> seen;
#define TD_TAG(name, code)                 \
    if (!seen.emplace(code, #name).second) \
        ADD_FAILURE() << "tag " << code << " is named both " << seen[code] << " and " << #name;
#include "engine/bridge/TDEngineTags.inc"
#undef TD_TAG
}

}  // namespace
