// Keyed archiving of simple values (texts, numbers, booleans, data, arrays and
// dictionaries) to bytes or files, for objects that save themselves by key.
//
// Format: a binary property list whose root dictionary is
//   { "$archiver": "pf.KeyedArchive", "$version": 1, "$top": <value> }
// Data is a property-list data item (a JSON binary value in memory).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/base/json_fwd.h"

namespace pf {

// Returns nullopt when `value` holds a null, which the format cannot carry.
std::optional<std::string> archive(const Json& value);
// Returns nullopt for bytes that are not an archive of this format.
std::optional<Json> unarchive(std::string_view bytes);

// Archives straight to a file, replacing it atomically.
bool archiveToFile(const std::string& path, const Json& value);
// Nullopt when the file is absent, or damaged (it is then set aside as `<path>.bad`).
std::optional<Json> unarchiveFromFile(const std::string& path);

}  // namespace pf
