#include "platform/base/defaults.h"

#include <mutex>

#include "platform/base/approot.h"
#include "platform/base/files.h"
#include "platform/base/json.h"
#include "platform/base/plist.h"

namespace pf {

namespace {

constexpr size_t kMaxDefaultsBytes = 16u << 20;

// Property lists have no null, so a value holding one could never be saved.
bool holdsNull(const Json& v) {
    if (v.is_null()) return true;
    if (v.is_array() || v.is_object()) {
        for (const Json& item : v) {
            if (holdsNull(item)) return true;
        }
    }
    return false;
}

}  // namespace

struct UserDefaults::State {
    std::string path;
    mutable std::mutex mutex;
    Json values = Json::object();

    // REQUIRES: mutex held.
    bool save() {
        auto xml = writePlistXml(values);
        if (!xml) return false;
        size_t slash = path.find_last_of('/');
        if (slash != std::string::npos && slash > 0) makeDirectories(path.substr(0, slash));
        return writeFileAtomic(path, *xml);
    }
};

UserDefaults::UserDefaults(std::string path) : state_(std::make_unique<State>()) {
    state_->path = std::move(path);
    if (!fileExists(state_->path)) return;
    auto bytes = readFile(state_->path, kMaxDefaultsBytes);
    auto v = bytes ? readPlist(*bytes) : std::nullopt;
    if (v && v->is_object())
        state_->values = std::move(*v);
    else
        setAsideDamaged(state_->path, "the user defaults");
}

UserDefaults::~UserDefaults() = default;

UserDefaults& UserDefaults::standard() {
    static UserDefaults* instance =
        new UserDefaults(pathJoin(appRoot(), "Preferences/defaults.plist"));
    return *instance;
}

std::optional<std::string> UserDefaults::stringForKey(std::string_view key) const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    const Json* v = jsonMember(state_->values, key);
    if (!v || !(v->is_string() || v->is_number())) return std::nullopt;
    return jsonString(state_->values, key);
}

int64_t UserDefaults::integerForKey(std::string_view key, int64_t def) const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return jsonInt(state_->values, key, def);
}

double UserDefaults::doubleForKey(std::string_view key, double def) const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return jsonDouble(state_->values, key, def);
}

bool UserDefaults::boolForKey(std::string_view key, bool def) const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return jsonBool(state_->values, key, def);
}

std::optional<Json> UserDefaults::objectForKey(std::string_view key) const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    const Json* v = jsonMember(state_->values, key);
    if (!v) return std::nullopt;
    return *v;
}

bool UserDefaults::setObject(std::string_view key, const Json& value) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    if (value.is_null()) {
        auto it = state_->values.find(key);
        if (it != state_->values.end()) state_->values.erase(it);
    } else {
        if (holdsNull(value)) return false;
        state_->values[std::string(key)] = value;
    }
    return state_->save();
}

bool UserDefaults::setString(std::string_view key, std::string_view value) {
    return setObject(key, Json(std::string(value)));
}
bool UserDefaults::setInteger(std::string_view key, int64_t value) {
    return setObject(key, Json(value));
}
bool UserDefaults::setDouble(std::string_view key, double value) {
    return setObject(key, Json(value));
}
bool UserDefaults::setBool(std::string_view key, bool value) {
    return setObject(key, Json(value));
}
bool UserDefaults::remove(std::string_view key) {
    return setObject(key, Json());
}

bool UserDefaults::synchronize() {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->save();
}

const std::string& UserDefaults::path() const {
    return state_->path;
}

}  // namespace pf
