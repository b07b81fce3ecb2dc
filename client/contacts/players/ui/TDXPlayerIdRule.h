// The local rule for a user-visible ID before the server is asked whether it is free: 4 to 20
// UTF-16 units, an ASCII letter first, then letters, digits, "_", "-" or "+".
#pragma once

#include <optional>
#include <string>

namespace TDXPlayerIdRule {

// The refusal text with the edition's name for the ID put in, or nothing when `id` passes.
std::optional<std::string> refusal(const std::string& id, const std::string& idName);

}  // namespace TDXPlayerIdRule
