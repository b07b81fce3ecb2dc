// The JSON value type by name only, for headers that pass values around without
// building them; include platform/base/json.h to work with the values.
#pragma once

#include <nlohmann/json_fwd.hpp>

namespace pf {
using Json = nlohmann::json;
}  // namespace pf
