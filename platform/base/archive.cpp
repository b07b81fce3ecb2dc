#include "platform/base/archive.h"

#include "platform/base/files.h"
#include "platform/base/json.h"
#include "platform/base/plist.h"

namespace pf {

namespace {
constexpr const char* kArchiver = "pf.KeyedArchive";
constexpr int kVersion = 1;
}  // namespace

std::optional<std::string> archive(const Json& value) {
    Json root = Json::object();
    root["$archiver"] = kArchiver;
    root["$version"] = kVersion;
    root["$top"] = value;
    return writePlistBinary(root);
}

std::optional<Json> unarchive(std::string_view bytes) {
    auto root = readPlist(bytes);
    if (!root || !root->is_object()) return std::nullopt;
    if (jsonString(*root, "$archiver") != kArchiver) return std::nullopt;
    if (jsonInt(*root, "$version") != kVersion) return std::nullopt;
    auto top = root->find("$top");
    if (top == root->end()) return std::nullopt;
    return std::move(*top);
}

bool archiveToFile(const std::string& path, const Json& value) {
    auto bytes = archive(value);
    return bytes && writeFileAtomic(path, *bytes);
}

std::optional<Json> unarchiveFromFile(const std::string& path) {
    if (!fileExists(path)) return std::nullopt;
    auto bytes = readFile(path);
    auto value = bytes ? unarchive(*bytes) : std::nullopt;
    if (!value) setAsideDamaged(path, "the archive");
    return value;
}

}  // namespace pf
